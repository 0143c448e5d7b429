#pragma once

#include "UControlesEtat.h"

#include <vector>

// A column of a ruled table: one line of text per row, each row `pas` millimetres tall, so
// the figures of every column stay on the row of their label.
class TMemoLignes final : public TMemo {
public:
    TMemoLignes(QRectF cadreMm, double pasMm) : TMemo(cadreMm), pas(pasMm) { retourLigne = false; }
    double pas;
    // Space kept between the text and the column's rules.
    double retraitMm = 0.5;

    void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f, double hautBandeMm,
                  double hauteurBandeMm) override;
};

// The rules of a table: its frame, a vertical rule at each column edge and a horizontal rule
// at each row edge (offsets in millimetres from the frame's left and top).
class TGrilleTableau final : public TControle {
public:
    explicit TGrilleTableau(QRectF cadreMm) : TControle(cadreMm) {}
    std::vector<double> verticales;
    // Where the vertical rules start (the headings above draw their own frames).
    double hautVerticales = 0;
    std::vector<double> horizontales;
    // Thin rules between rows, the heavier ones for the frame and the header's edges.
    std::vector<double> horizontalesFortes;
    double epaisseurMm = 0.15;
    double epaisseurForteMm = 0.35;

    void Dessiner(QPainter& p, const TContexteImpression& ctx, const QFont& f, double hautBandeMm,
                  double hauteurBandeMm) override;
};
