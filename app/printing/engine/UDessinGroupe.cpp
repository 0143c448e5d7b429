#include "UDessinGroupe.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A number as the PDF writer prints it: nine figures, the rest cut.
double CommeEcrit(double v) {
    const double a = std::fabs(v);
    if (a >= 4e9) {
        return std::nan("");
    }
    auto entier = quint64(a);
    qint64 fraction = qint64((a - double(entier)) * 1e9);
    if (fraction == 1000000000) {
        ++entier;
        fraction = 0;
    }
    int chiffres = 0;
    for (quint64 e = entier; e; e /= 10) {
        ++chiffres;
    }
    double unite = 1e-9;
    for (int i = 0; i < chiffres; ++i) {
        fraction /= 10;
        unite *= 10;
    }
    const double r = double(entier) + double(fraction) * unite;
    return v < 0 ? -r : r;
}

} // namespace

bool TDessinGroupe::Accepter(QPainter& p, const QColor& couleur) {
    if (!m_differer) {
        return false;
    }
    if (p.hasClipping() || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver) {
        Vider(p);
        return false;
    }
    // Frames and texts of another colour cross over each other in the order they come.
    if (!m_vide && (couleur != m_couleur || p.transform() != m_transformee)) {
        Vider(p);
    }
    if (m_vide) {
        m_couleur = couleur;
        m_transformee = p.transform();
        m_vide = false;
    }
    return true;
}

bool TDessinGroupe::Texte(QPainter& p, const QGlyphRun& run, const QPointF* places) {
    // Lines under or through a run would join its cells.
    const auto traits = QGlyphRun::Overline | QGlyphRun::Underline | QGlyphRun::StrikeOut;
    const QPen& stylo = p.pen();
    if (!m_differer) {
        return false;
    }
    if ((run.flags() & traits) || stylo.style() == Qt::NoPen ||
        stylo.brush().style() != Qt::SolidPattern) {
        Vider(p);
        return false;
    }
    if (!Accepter(p, stylo.color())) {
        return false;
    }
    const QRawFont police = run.rawFont();
    // Texts keep their order, which readers of the PDF take as the reading order. A text
    // whose start the writer would print cut keeps a text object of its own, so that it and
    // the next ones are read at the very places they were.
    const QList<quint32> glyphes = run.glyphIndexes();
    const bool exact = glyphes.isEmpty() || (CommeEcrit(places[0].x()) == places[0].x() &&
                                             CommeEcrit(places[0].y()) == places[0].y());
    auto it = m_polices.end() - (m_polices.empty() ? 0 : 1);
    if (it == m_polices.end() || it->police != police || it->drapeaux != run.flags() || it->seul ||
        !exact) {
        if (m_polices.empty()) {
            m_styloTexte = stylo;
        }
        m_polices.push_back({police, run.flags(), {}, {}, !exact});
        it = m_polices.end() - 1;
    }
    it->glyphes.append(glyphes);
    for (qsizetype i = 0; i < glyphes.size(); ++i) {
        it->places.append(places[i]);
    }
    return true;
}

bool TDessinGroupe::Traits(QPainter& p, const QLineF* traits, int n) {
    const QPen& stylo = p.pen();
    if (!m_differer) {
        return false;
    }
    if (n > 4 || stylo.brush().style() != Qt::SolidPattern) {
        Vider(p);
        return false;
    }
    if (!Accepter(p, stylo.color())) {
        return false;
    }
    TCadre c{stylo, {}, n};
    std::copy(traits, traits + n, c.traits.begin());
    m_cadres.push_back(c);
    return true;
}

void TDessinGroupe::Vider(QPainter& p) {
    if (m_vide) {
        return;
    }
    m_vide = true;
    const QPen stylo = p.pen();
    const QTransform t = p.transform();
    if (t != m_transformee) {
        p.setTransform(m_transformee);
    }
    for (const TCadre& c : m_cadres) {
        p.setPen(c.stylo);
        p.drawLines(c.traits.data(), c.n);
    }
    if (!m_polices.empty()) {
        // A frame's pen of the texts' colour fills their glyphs alike.
        if (m_cadres.empty()) {
            p.setPen(m_styloTexte);
        }
        for (const TPolice& e : m_polices) {
            QGlyphRun run;
            run.setRawFont(e.police);
            run.setFlags(e.drapeaux);
            run.setRawData(e.glyphes.constData(), e.places.constData(), int(e.glyphes.size()));
            p.drawGlyphRun(QPointF(0, 0), run);
        }
    }
    m_cadres.clear();
    m_polices.clear();
    if (t != m_transformee) {
        p.setTransform(t);
    }
    p.setPen(stylo);
}
