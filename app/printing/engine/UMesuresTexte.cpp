#include "UMesuresTexte.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// Enough for the distinct texts of a long table; past it a font's texts start again, so
// a year of lines does not keep every text it ever printed.
constexpr qsizetype kTextesMax = 50000;

// A coordinate as the text engine takes it, in 64ths of a pixel (cut, not rounded).
int Fixe(double v) {
    return int(v * 64);
}

} // namespace

template <class T>
QHash<QString, T>& TMesuresTexte::Textes(std::vector<TParPolice<T>>& v, const QFont& police) {
    for (auto& e : v) {
        if (e.police == police) {
            if (e.textes.size() >= kTextesMax) {
                e.textes.clear();
            }
            return e.textes;
        }
    }
    v.push_back({police, {}});
    return v.back().textes;
}

double TMesuresTexte::Avance(const QFont& police, const QString& texte) {
    QHash<QString, double>& textes = Textes(m_avances, police);
    auto it = textes.constFind(texte);
    if (it != textes.constEnd()) {
        return *it;
    }
    const double a = QFontMetricsF(police).horizontalAdvance(texte);
    textes.insert(texte, a);
    return a;
}

const QFont& TMesuresTexte::PoliceDuPeintre(QPainter& p, const QFont& police) {
    for (const auto& [demandee, liee] : m_policesPeintre) {
        if (demandee == police) {
            return liee;
        }
    }
    p.setFont(police);
    m_policesPeintre.emplace_back(police, p.font());
    return m_policesPeintre.back().second;
}

const TMesuresTexte::TLigne& TMesuresTexte::Ligne(const QFont& police, const QString& texte) {
    QHash<QString, TLigne>& textes = Textes(m_lignes, police);
    auto it = textes.find(texte);
    if (it != textes.end()) {
        return *it;
    }
    TLigne l;
    // The layout drawText makes of one line: left to right, aligned left (the frame's
    // alignment is applied to the whole line afterwards), no wrapping.
    QTextLayout layout(texte, police);
    QTextOption o(Qt::AlignLeft);
    o.setTextDirection(Qt::LeftToRight);
    o.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    QTextLine ligne = layout.createLine();
    if (ligne.isValid()) {
        ligne.setLineWidth(0x01000000);
        ligne.setPosition(QPointF(0, 0));
    }
    const bool uneLigne = ligne.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (uneLigne) {
        const QList<QGlyphRun> runs = layout.glyphRuns();
        l.simple = runs.size() == 1;
        if (l.simple) {
            l.glyphes = runs.front();
            l.largeurNaturelle = std::max(0.0, ligne.naturalTextWidth());
            l.avance = ligne.horizontalAdvance();
            l.hauteur = ligne.ascent() + ligne.descent() +
                        (ligne.leadingIncluded() ? std::max(0.0, ligne.leading()) : 0.0);
            const double base =
                ligne.ascent() + (ligne.leadingIncluded() ? std::max(0.0, ligne.leading()) : 0.0);
            l.base = qRound(base * 64);
            // Places from the line's left end and baseline.
            QList<QPointF> places = l.glyphes.positions();
            for (QPointF& pt : places) {
                pt.ry() -= base;
            }
            l.glyphes.setPositions(places);
        }
    }
    return *textes.insert(texte, l);
}

bool TMesuresTexte::Dessiner(QPainter& p, const QFont& police, const QString& texte,
                             const QRectF& r, Qt::Alignment alignement) {
    const TLigne& l = Ligne(PoliceDuPeintre(p, police), texte);
    if (!l.simple) {
        return false;
    }
    // The line's box and its place, computed as drawText computes them.
    double yoff = 0;
    if (alignement & Qt::AlignBottom) {
        yoff = r.height() - l.hauteur;
    } else if (alignement & Qt::AlignVCenter) {
        yoff = (r.height() - l.hauteur) / 2;
    }
    double xoff = 0;
    if (alignement & Qt::AlignRight) {
        xoff = r.width() - l.largeurNaturelle;
    } else if (alignement & Qt::AlignHCenter) {
        xoff = (r.width() - l.largeurNaturelle) / 2;
    }
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, l.largeurNaturelle, l.hauteur))) {
        return false;
    }
    xoff = 0;
    if (alignement & Qt::AlignRight) {
        xoff = r.width() - l.avance;
    } else if (alignement & Qt::AlignHCenter) {
        xoff = (r.width() - l.avance) / 2;
    }
    const QPointF origine(Fixe(r.x() + xoff) / 64.0, (Fixe(r.y() + yoff) + l.base) / 64.0);
    const QList<QPointF> places = l.glyphes.positions();
    m_places.resize(places.size());
    for (qsizetype i = 0; i < places.size(); ++i) {
        m_places[i] = origine + places[i];
    }
    QGlyphRun run = l.glyphes;
    const QList<quint32> glyphes = l.glyphes.glyphIndexes();
    run.setRawData(glyphes.constData(), m_places.constData(), int(glyphes.size()));
    p.drawGlyphRun(QPointF(0, 0), run);
    return true;
}
