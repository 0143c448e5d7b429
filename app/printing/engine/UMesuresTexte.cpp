/*
 * Measures text and draws single lines of it, remembering the results by font so that repeated
 * texts are not laid out again. For a font that keeps meeting new texts, Chiffres checks that its
 * figures always keep the same glyphs and advances; Composer then builds such texts by adding up
 * 64ths of a pixel. Avance and Ligne look in their store first, then try Composer, and fall back
 * on Qt's own measuring or layout. Dessiner places the line that Ligne gives and hands it to the
 * group or to the painter. The stores share the members of one object, and the references they
 * return are for immediate use.
 */
#include "UMesuresTexte.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Enough for the distinct texts of a long table; past it a font's texts start again, so
// a year of lines does not keep every text it ever printed.
constexpr qsizetype kTextesMax = 50000;
// Checking a font's figures costs a few hundred layouts: only a font that keeps meeting new
// texts pays it.
constexpr int kManquesAvantChiffres = 64;

// A coordinate as the text engine takes it, in 64ths of a pixel (cut, not rounded).
int Fixe(double v) {
    // The conversion cuts toward zero: 1.999 gives 127, where rounding would give 128.
    return int(v * 64);
}

// A length the text engine gave, in 64ths of a pixel: exact.
int En64(double v) {
    return qRound(v * 64);
}

// One line of `texte` as drawText lays out a line that is not wrapped: left to right, aligned
// left (the frame's alignment moves the whole line afterwards).
struct TMiseEnLigne {
    // The line refers to the layout's data, so it can be read only while this object lives.
    QTextLayout layout;
    QTextLine ligne;
    bool uneLigne = false;

    TMiseEnLigne(const QString& texte, const QFont& police) : layout(texte, police) {
        QTextOption o(Qt::AlignLeft);
        o.setTextDirection(Qt::LeftToRight);
        o.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(o);
        layout.beginLayout();
        ligne = layout.createLine();
        if (ligne.isValid()) {
            // A width far beyond any page, so that it never limits the line.
            ligne.setLineWidth(0x01000000);
            ligne.setPosition(QPointF(0, 0));
        }
        // A second line can be asked for only before endLayout; getting one means that the text
        // holds a line break and is not a single line.
        uneLigne = ligne.isValid() && !layout.createLine().isValid();
        layout.endLayout();
    }
    // Distance from the top of the line to its baseline. Hauteur counts the leading by the same
    // rule, so the two stay consistent.
    double Base() const {
        return ligne.ascent() + (ligne.leadingIncluded() ? std::max(0.0, ligne.leading()) : 0.0);
    }
    double Hauteur() const {
        return ligne.ascent() + ligne.descent() +
               (ligne.leadingIncluded() ? std::max(0.0, ligne.leading()) : 0.0);
    }
};

// Every ordered pair of figures once, side by side, starting and ending with a zero.
QString SuiteDesPaires() {
    constexpr int n = TMesuresTexte::kNombreChiffres;
    // Index 0 only seeds the recursion; the word being built sits in 1 and 2.
    std::vector<int> a(3, 0);
    std::vector<int> suite;
    // The classic de Bruijn construction for words of length 2.
    const std::function<void(int, int)> db = [&](int t, int p) {
        if (t > 2) {
            // Only words whose length divides 2 are written out. With two symbols this gives 0,
            // then 01, then 1: the cycle 0011.
            if (2 % p == 0) {
                for (int j = 1; j <= p; ++j) {
                    suite.push_back(a[size_t(j)]);
                }
            }
            return;
        }
        a[size_t(t)] = a[size_t(t - p)];
        db(t + 1, p);
        for (int j = a[size_t(t - p)] + 1; j < n; ++j) {
            a[size_t(t)] = j;
            db(t + 1, t);
        }
    };
    db(1, 1);
    // The cycle is closed by repeating its first figure, or the pair across its ends would be
    // missing: 0011 becomes 00110, which holds 00, 01, 11 and 10.
    suite.push_back(suite.front());
    QString texte;
    for (const int i : suite) {
        texte += QChar(TMesuresTexte::kChiffres[i]);
    }
    return texte;
}

// Gives -1 for a character outside kChiffres, which is how Composer recognises a text it cannot
// build.
int IndiceChiffre(QChar c) {
    for (int i = 0; i < TMesuresTexte::kNombreChiffres; ++i) {
        if (TMesuresTexte::kChiffres[i] == c.unicode()) {
            return i;
        }
    }
    return -1;
}

} // namespace

// Finds the font's entry or adds an empty one. Emptying a full entry clears its texts alone: the
// count of misses and the verdict on the figures stay. The reference must not be kept across
// another call on the same vector, since adding a font may move the entries.
template <class T>
TMesuresTexte::TParPolice<T>& TMesuresTexte::Entree(std::vector<TParPolice<T>>& v,
                                                    const QFont& police) {
    for (auto& e : v) {
        if (e.police == police) {
            if (e.textes.size() >= kTextesMax) {
                e.textes.clear();
            }
            return e;
        }
    }
    v.push_back({police, {}, 0, std::nullopt});
    return v.back();
}

// Builds the table of figures for one font, or gives up at the first check that fails; `valides`
// is set only after the last one. With avecMetriques the advances must also agree with
// QFontMetricsF, because Avance falls back on it and both ways must give the same width.
TMesuresTexte::TChiffres TMesuresTexte::Chiffres(const QFont& police, bool avecMetriques) {
    TChiffres c;
    const QFontMetricsF fm(police);
    // Each figure's glyph and advance, from the figure followed by a zero: a blank alone at
    // the end of a line has no advance.
    double ascent = 0;
    double descent = 0;
    for (int i = 0; i < kNombreChiffres; ++i) {
        const QString paire = QString(QChar(kChiffres[i])) + u'0';
        TMiseEnLigne m(paire, police);
        const QList<QGlyphRun> runs = m.layout.glyphRuns();
        // Anything but one run of two glyphs means that a figure is drawn with another font or
        // merges with its neighbour, so adding advances would not hold.
        if (!m.uneLigne || runs.size() != 1 || runs.front().glyphIndexes().size() != 2) {
            return c;
        }
        // The first figure sets the raw font, baseline and height; the others must match them, as
        // a composed line has just one of each.
        if (i == 0) {
            c.brute = runs.front().rawFont();
            c.base = En64(m.Base());
            c.hauteur = m.Hauteur();
            ascent = m.ligne.ascent();
            descent = m.ligne.descent();
        } else if (runs.front().rawFont() != c.brute || En64(m.Base()) != c.base ||
                   m.Hauteur() != c.hauteur) {
            return c;
        }
        const QList<QPointF> places = runs.front().positions();
        c.glyphes[size_t(i)] = runs.front().glyphIndexes().front();
        // Whole 64ths let sums stay exact: an advance of 7.5 pixels is kept as 480.
        c.avances[size_t(i)] = En64(places[1].x() - places[0].x());
    }
    // One line holding every pair of figures side by side (a de Bruijn sequence) shapes to the
    // figures' own glyphs at their own advances: no kerning, ligature or substitution among
    // them, alone or in a run.
    const QString suite = SuiteDesPaires();
    const double base = c.base / 64.0;
    // Gives how far the natural width passes the advance, in 64ths, or -1 when the layout differs
    // from the table. A natural width below the advance also comes out negative and refuses the
    // font. The text must hold only characters of kChiffres, as their index is used unchecked.
    auto glyphesDeLaSuite = [&](const QString& texte, int* avance) {
        TMiseEnLigne m(texte, police);
        const QList<QGlyphRun> runs = m.layout.glyphRuns();
        if (!m.uneLigne || runs.size() != 1 || runs.front().rawFont() != c.brute ||
            m.ligne.ascent() != ascent || m.ligne.descent() != descent) {
            return -1;
        }
        const QList<quint32> glyphes = runs.front().glyphIndexes();
        const QList<QPointF> places = runs.front().positions();
        if (glyphes.size() != texte.size()) {
            return -1;
        }
        int x = 0;
        for (qsizetype k = 0; k < texte.size(); ++k) {
            const int i = IndiceChiffre(texte[k]);
            // The exact comparison is sound because dividing a whole number by 64 loses nothing in
            // a double.
            if (glyphes[k] != c.glyphes[size_t(i)] || places[k] != QPointF(x / 64.0, base)) {
                return -1;
            }
            x += c.avances[size_t(i)];
        }
        *avance = x;
        if (En64(m.ligne.horizontalAdvance()) != x ||
            (avecMetriques && En64(fm.horizontalAdvance(texte)) != x)) {
            return -1;
        }
        return En64(m.ligne.naturalTextWidth()) - x;
    };
    int avance = 0;
    if (glyphesDeLaSuite(suite, &avance) < 0) {
        return c;
    }
    // The line's natural width takes in the ink of its last glyph past its advance, whatever
    // stands before it.
    for (int i = 0; i < kNombreChiffres; ++i) {
        // Composer refuses a text ending with a blank, so the overshoot of a blank is never read.
        if (kChiffres[i] == u' ') {
            continue;
        }
        const QChar ch(kChiffres[i]);
        // The same last figure is measured after one zero and after the whole set; equal results
        // show that its overshoot does not depend on what precedes it. fromUtf16 is given no
        // length, so kChiffres must end with a null character.
        const int court = glyphesDeLaSuite(QString(u'0') + ch, &avance);
        const int long_ = glyphesDeLaSuite(QString::fromUtf16(kChiffres) + ch, &avance);
        if (court < 0 || long_ != court) {
            return c;
        }
        c.depassements[size_t(i)] = court;
    }
    c.valides = true;
    return c;
}

// To be called only when a text was not found in the store, since each call counts as a miss until
// the check has run. The first 63 misses give null and the 64th runs Chiffres. The verdict is kept
// even when it is a refusal, so a font is checked once.
template <class T>
const TMesuresTexte::TChiffres* TMesuresTexte::ChiffresDe(TParPolice<T>& e, bool avecMetriques) {
    if (!e.chiffres) {
        if (++e.manques < kManquesAvantChiffres) {
            return nullptr;
        }
        e.chiffres = Chiffres(e.police, avecMetriques);
    }
    return e.chiffres->valides ? &*e.chiffres : nullptr;
}

// Adds up the figures' advances: two figures of 480 make 960, or 15 pixels. Both lists are given
// or neither. They may be partly filled when a later character is refused, so they count only when
// the result is true.
bool TMesuresTexte::Composer(const TChiffres& c, const QString& texte, QList<quint32>* glyphes,
                             QList<QPointF>* places, int* avance, int* naturelle) {
    // A blank at the end of a line has no advance of its own, so the sum would be too wide; a
    // blank at either end is left to the full layout.
    if (texte.isEmpty() || texte.front() == u' ' || texte.back() == u' ') {
        return false;
    }
    int x = 0;
    for (const QChar ch : texte) {
        const int i = IndiceChiffre(ch);
        if (i < 0) {
            return false;
        }
        if (glyphes) {
            glyphes->append(c.glyphes[size_t(i)]);
            places->append(QPointF(x / 64.0, 0));
        }
        x += c.avances[size_t(i)];
    }
    *avance = x;
    // Only the last figure's ink can widen the line, as Chiffres has checked.
    if (naturelle) {
        *naturelle = x + c.depassements[size_t(IndiceChiffre(texte.back()))];
    }
    return true;
}

// Unlike Ligne, this keeps the composed widths as well as the measured ones.
double TMesuresTexte::Avance(const QFont& police, const QString& texte) {
    TParPolice<double>& e = Entree(m_avances, police);
    auto it = e.textes.constFind(texte);
    if (it != e.textes.constEnd()) {
        return *it;
    }
    int avance = 0;
    const TChiffres* c = ChiffresDe(e, true);
    const double a = c && Composer(*c, texte, nullptr, nullptr, &avance, nullptr)
                         ? avance / 64.0
                         : QFontMetricsF(police).horizontalAdvance(texte);
    e.textes.insert(texte, a);
    return a;
}

// Height of the text wrapped to `largeur`. The device counts only through its vertical resolution,
// with 0 standing for no device, and the width must match exactly to reuse an entry.
double TMesuresTexte::HauteurLignes(const QFont& police, QPaintDevice* d, double largeur,
                                    const QString& texte) {
    const int dpi = d ? d->logicalDpiY() : 0;
    THauteurs* h = nullptr;
    for (THauteurs& e : m_hauteurs) {
        if (e.dpi == dpi && e.largeur == largeur && e.police == police) {
            h = &e;
            break;
        }
    }
    if (!h) {
        m_hauteurs.push_back({police, dpi, largeur, {}});
        h = &m_hauteurs.back();
    } else if (h->textes.size() >= kTextesMax) {
        h->textes.clear();
    }
    auto it = h->textes.constFind(texte);
    if (it == h->textes.constEnd()) {
        const QFontMetricsF fm(police, d);
        // The frame is made so tall that only its width shapes the result.
        const QRectF b =
            fm.boundingRect(QRectF(0, 0, largeur, 1e6), Qt::AlignLeft | Qt::TextWordWrap, texte);
        it = h->textes.insert(texte, b.height());
    }
    return *it;
}

// Entries are kept by font and frame size. QSizeF compares approximately, so sizes that differ by
// rounding noise share an entry.
TMesuresTexte::TAjustements& TMesuresTexte::Ajustements(const QFont& police, const QSizeF& cadre) {
    for (TAjustements& e : m_ajustements) {
        if (e.cadre == cadre && e.police == police) {
            if (e.textes.size() >= kTextesMax) {
                e.textes.clear();
            }
            return e;
        }
    }
    m_ajustements.push_back({police, cadre, {}});
    return m_ajustements.back();
}

// Null means that the text must be worked out and given to RetenirAjustement. Looking into a full
// entry empties it first, so even a remembered text can come back as null. The pointer must be
// used before the next addition.
const TMesuresTexte::TAjustement*
TMesuresTexte::AjustementRetenu(const QFont& police, const QSizeF& cadre, const QString& texte) {
    const TAjustements& e = Ajustements(police, cadre);
    auto it = e.textes.constFind(texte);
    return it == e.textes.constEnd() ? nullptr : &*it;
}

void TMesuresTexte::RetenirAjustement(const QFont& police, const QSizeF& cadre,
                                      const QString& texte, const TAjustement& a) {
    Ajustements(police, cadre).textes.insert(texte, a);
}

const TMesuresTexte::TEncre& TMesuresTexte::Encre(QChar c, const QFont& police) {
    TEncres* e = nullptr;
    for (TEncres& x : m_encres) {
        if (x.police == police) {
            e = &x;
            break;
        }
    }
    if (!e) {
        m_encres.push_back({police, QRawFont::fromFont(police), {}});
        e = &m_encres.back();
    }
    auto it = e->caracteres.find(c.unicode());
    if (it == e->caracteres.end()) {
        TEncre encre;
        const QList<quint32> glyphes = e->brute.glyphIndexesForString(QString(c));
        if (glyphes.size() == 1) {
            const QRectF b = e->brute.pathForGlyph(glyphes.front()).boundingRect();
            encre.gauche = b.left();
            // The space right of the ink, negative when the ink passes the advance: an advance of
            // 8 with ink up to 8.5 gives -0.5. A character that does not map to exactly one glyph
            // keeps the initial values of TEncre.
            encre.droite = QFontMetricsF(police).horizontalAdvance(c) - b.right();
            encre.haut = b.top();
            encre.bas = b.bottom();
        }
        it = e->caracteres.insert(c.unicode(), encre);
    }
    return *it;
}

const TMesuresTexte::TMetriques& TMesuresTexte::Metriques(const QFont& police) {
    for (const auto& [f, m] : m_metriques) {
        if (f == police) {
            return m;
        }
    }
    const QFontMetricsF fm(police);
    // The ascent is kept twice, fractional from QFontMetricsF and whole from QFontMetrics.
    m_metriques.emplace_back(police,
                             TMetriques{fm.height(), fm.ascent(), QFontMetrics(police).ascent()});
    return m_metriques.back().second;
}

// `calcul` is not part of the key: for the same font and resolutions the first result is returned
// whatever function is passed. The font needs a size in points, as pointSizeF gives -1 for one set
// in pixels.
const QFont& TMesuresTexte::PoliceAuMemePixel(const QFont& police, double dpi, int dpiPeripherique,
                                              double (*calcul)(double, double, int)) {
    for (const TPoliceAuPixel& e : m_policesAuPixel) {
        if (e.dpi == dpi && e.dpiPeripherique == dpiPeripherique && e.police == police) {
            return e.resultat;
        }
    }
    QFont g = police;
    g.setPointSizeF(calcul(police.pointSizeF(), dpi, dpiPeripherique));
    m_policesAuPixel.push_back({police, dpi, dpiPeripherique, g});
    return m_policesAuPixel.back().resultat;
}

// Gives the font as the painter holds it once set. Only the first request for a font calls
// setFont, so the painter's current font cannot be relied on afterwards; later painters receive
// the font obtained from the first.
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

// The result is either a stored entry or m_composee, which the next composed line overwrites, so
// it must be used before another call.
const TMesuresTexte::TLigne& TMesuresTexte::Ligne(const QFont& police, const QString& texte) {
    TParPolice<TLigne>& e = Entree(m_lignes, police);
    auto it = e.textes.find(texte);
    if (it != e.textes.end()) {
        return *it;
    }
    TLigne l;
    QList<quint32> glyphes;
    QList<QPointF> places;
    int avance = 0;
    int naturelle = 0;
    if (const TChiffres* c = ChiffresDe(e, false);
        c && Composer(*c, texte, &glyphes, &places, &avance, &naturelle)) {
        // Composing costs less than keeping: the figures' line is not remembered.
        m_composee.glyphes.setRawFont(c->brute);
        m_composee.glyphes.setGlyphIndexes(glyphes);
        m_composee.glyphes.setPositions(places);
        m_composee.avance = avance / 64.0;
        m_composee.largeurNaturelle = naturelle / 64.0;
        m_composee.hauteur = c->hauteur;
        m_composee.base = c->base;
        m_composee.simple = true;
        return m_composee;
    }
    TMiseEnLigne m(texte, police);
    // A text that fails here or has several runs is stored too, so its layout is not tried again
    // at each drawing.
    if (m.uneLigne) {
        const QList<QGlyphRun> runs = m.layout.glyphRuns();
        l.simple = runs.size() == 1;
        if (l.simple) {
            l.glyphes = runs.front();
            l.largeurNaturelle = std::max(0.0, m.ligne.naturalTextWidth());
            l.avance = m.ligne.horizontalAdvance();
            l.hauteur = m.Hauteur();
            const double base = m.Base();
            l.base = En64(base);
            // Places from the line's left end and baseline.
            places = l.glyphes.positions();
            // Taking the baseline out gives these glyphs the same origin as those from Composer,
            // so Dessiner adds l.base for both.
            for (QPointF& pt : places) {
                pt.ry() -= base;
            }
            l.glyphes.setPositions(places);
        }
    }
    return *e.textes.insert(texte, l);
}

// False means that nothing was drawn and the text has to be drawn another way: it is not a simple
// line, or it does not fit in `r`.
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
    // The fit is judged on the natural width, the place on the advance. Aligned right in 100
    // pixels, a line with natural width 42 and advance 40 is checked from 58 but drawn from 60.
    if (!r.contains(QRectF(r.x() + xoff, r.y() + yoff, l.largeurNaturelle, l.hauteur))) {
        return false;
    }
    xoff = 0;
    if (alignement & Qt::AlignRight) {
        xoff = r.width() - l.avance;
    } else if (alignement & Qt::AlignHCenter) {
        xoff = (r.width() - l.avance) / 2;
    }
    // The corner is cut to 64ths before the baseline is added: 10.03 becomes 641/64, or 10.015625.
    // Adding first could land on another 64th.
    const QPointF origine(Fixe(r.x() + xoff) / 64.0, (Fixe(r.y() + yoff) + l.base) / 64.0);
    const QList<QPointF> places = l.glyphes.positions();
    m_places.resize(places.size());
    for (qsizetype i = 0; i < places.size(); ++i) {
        m_places[i] = origine + places[i];
    }
    QGlyphRun run = l.glyphes;
    const QList<quint32> glyphes = l.glyphes.glyphIndexes();
    // setRawData keeps pointers and copies nothing, so `glyphes` and m_places must stay unchanged
    // until the run is drawn. The next call reuses m_places.
    run.setRawData(glyphes.constData(), m_places.constData(), int(glyphes.size()));
    // When the group takes the text, drawing it here as well would print it twice.
    if (!m_groupe.Texte(p, run, m_places.constData())) {
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    return true;
}
