/*
 * Draws a ruled table in two parts: columns of text whose row i starts exactly i row heights below
 * the frame's top, and the rules that surround them. Both controls shift their frame by the band's
 * top before converting millimetres to device units. Text and rules therefore meet as long as both
 * are given the same row height.
 */
#include "UControlesFeuille.h"

#include <QPainter>
#include <QPen>

using etat::MmVersPoints;

void TMemoLignes::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f,
                           double hautBandeMm, double) {
    const QRectF r = cadre.translated(0, hautBandeMm);
    for (int i = 0; i < lignes.size(); ++i) {
        const QRectF ligne(r.x() + retraitMm, r.y() + i * pas, r.width() - 2 * retraitMm, pas);
        DessinerTexte(p, lignes[i], ligne, ctx.dpi, f, false, ctx.mesures);
    }
    DessinerBordures(p, r, ctx.dpi);
}

void TGrilleTableau::Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont&,
                              double hautBandeMm, double) {
    const QRectF r = cadre.translated(0, hautBandeMm);
    const double dpi = ctx.dpi;
    auto x = [&](double mm) { return MmVersPoints(r.x() + mm, dpi); };
    auto y = [&](double mm) { return MmVersPoints(r.y() + mm, dpi); };
    p.save();
    p.setPen(QPen(couleur, MmVersPoints(epaisseurMm, dpi)));
    for (double h : horizontales) {
        p.drawLine(QPointF(x(0), y(h)), QPointF(x(r.width()), y(h)));
    }
    for (double v : verticales) {
        p.drawLine(QPointF(x(v), y(hautVerticales)), QPointF(x(v), y(r.height())));
    }
    // The heavier pen stays set for the frame, drawn last so that it covers the ends of the thin
    // rules.
    p.setPen(QPen(couleur, MmVersPoints(epaisseurForteMm, dpi)));
    for (double h : horizontalesFortes) {
        p.drawLine(QPointF(x(0), y(h)), QPointF(x(r.width()), y(h)));
    }
    p.drawRect(QRectF(x(0), y(0), MmVersPoints(r.width(), dpi), MmVersPoints(r.height(), dpi)));
    p.restore();
}
