#pragma once

#include "UDessinGroupe.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

// Texts measured and shaped once for a whole preparation: a table repeats the same figures,
// dates and prices on every page, and shaping them was most of drawing a page.
class TMesuresTexte {
public:
    // The advance of a line of `texte` in `police` (no device: the layout's resolution), as
    // QFontMetricsF::horizontalAdvance gives it.
    double Avance(const QFont& police, const QString& texte);

    // A line laid out as QPainter::drawText lays out one line without wrapping: its glyphs and
    // their places from the line's left end and baseline, its box, in 64ths of a pixel.
    struct TLigne {
        QGlyphRun glyphes;
        double largeurNaturelle = 0;
        double avance = 0;
        double hauteur = 0;
        int base = 0;
        bool simple = false; // one run of one font, on one line
    };
    // `police` as the painter holds it once set on its device. Valid until the next call.
    const TLigne& Ligne(const QFont& police, const QString& texte);

    // The height of `texte` broken into lines `largeur` wide, as QFontMetricsF(police, d)
    // ::boundingRect gives it for a word-wrapped left-aligned text.
    double HauteurLignes(const QFont& police, QPaintDevice* d, double largeur,
                         const QString& texte);

    // How a text was fitted to a frame of this size (a smaller font, two lines), remembered:
    // a table's column fits the same dates again and again.
    struct TAjustement {
        QFont police;
        bool deuxLignes = false;
    };
    const TAjustement* AjustementRetenu(const QFont& police, const QSizeF& cadre,
                                        const QString& texte);
    void RetenirAjustement(const QFont& police, const QSizeF& cadre, const QString& texte,
                           const TAjustement& a);

    // A character's ink inside its advance, exactly: the boxes a font reports are whole pixels.
    struct TEncre {
        double gauche = 0; // from the pen to the ink
        double droite = 0; // from the ink to the advance's end
        double haut = 0;   // from the baseline, downwards
        double bas = 0;
    };
    const TEncre& Encre(QChar c, const QFont& police);

    // A font's line metrics at the layout's resolution.
    struct TMetriques {
        double hauteur = 0;
        double ascent = 0;
        int ascentEntier = 0; // QFontMetrics's, rounded to a pixel
    };
    const TMetriques& Metriques(const QFont& police);

    // `police` at the point size that gives, at `dpiPeripherique`, the pixel size it has at
    // `dpi` (`calcul` works it out the first time).
    const QFont& PoliceAuMemePixel(const QFont& police, double dpi, int dpiPeripherique,
                                   double (*calcul)(double points, double dpi,
                                                    int dpiPeripherique));

    // `police` bound to the painter's device as QPainter::setFont binds it.
    const QFont& PoliceDuPeintre(QPainter& p, const QFont& police);

    // Draws `texte` on one line in `r` as p.drawText(r, texte, option) would with that
    // alignment, left to right and without wrapping, and the painter's font set to `police`:
    // the same glyphs at the same places, without shaping the text again. False, and nothing
    // drawn, for a text that is not one run of one font or whose line passes `r` (drawText
    // clips those).
    bool Dessiner(QPainter& p, const QFont& police, const QString& texte, const QRectF& r,
                  Qt::Alignment alignement);

    // Texts and frames held back to be drawn together (a PDF page drawn straight).
    TDessinGroupe& Groupe() { return m_groupe; }

    // Figures and dates: characters that a font shapes one by one, each to its own glyph and
    // advance, whatever stands beside it (checked for each font on every pair of them).
    static constexpr char16_t kChiffres[] = u"0123456789 .,/-";
    static constexpr int kNombreChiffres = int(std::size(kChiffres)) - 1;

private:
    // A font's figures as shaped alone, when no pair of them shapes otherwise.
    struct TChiffres {
        bool valides = false;
        QRawFont brute;
        std::array<quint32, kNombreChiffres> glyphes{};
        std::array<int, kNombreChiffres> avances{}; // 64ths of a pixel
        // Ink past the advance, when the figure ends a line.
        std::array<int, kNombreChiffres> depassements{};
        double hauteur = 0;
        int base = 0;
    };
    template <class T>
    struct TParPolice {
        QFont police;
        QHash<QString, T> textes;
        int manques = 0;
        std::optional<TChiffres> chiffres;
    };
    template <class T>
    static TParPolice<T>& Entree(std::vector<TParPolice<T>>& v, const QFont& police);
    static TChiffres Chiffres(const QFont& police, bool avecMetriques);
    // The figures of `texte` (no blank at either end), or nothing when one is not a figure.
    static bool Composer(const TChiffres& c, const QString& texte, QList<quint32>* glyphes,
                         QList<QPointF>* places, int* avance, int* naturelle);
    template <class T>
    static const TChiffres* ChiffresDe(TParPolice<T>& e, bool avecMetriques);

    std::vector<TParPolice<double>> m_avances;
    std::vector<TParPolice<TLigne>> m_lignes;
    std::vector<std::pair<QFont, QFont>> m_policesPeintre;
    struct TPoliceAuPixel {
        QFont police;
        double dpi;
        int dpiPeripherique;
        QFont resultat;
    };
    std::vector<TPoliceAuPixel> m_policesAuPixel;
    std::vector<std::pair<QFont, TMetriques>> m_metriques;
    struct THauteurs {
        QFont police;
        int dpi = 0;
        double largeur = 0;
        QHash<QString, double> textes;
    };
    std::vector<THauteurs> m_hauteurs;
    struct TAjustements {
        QFont police;
        QSizeF cadre;
        QHash<QString, TAjustement> textes;
    };
    std::vector<TAjustements> m_ajustements;
    struct TEncres {
        QFont police;
        QRawFont brute;
        QHash<char16_t, TEncre> caracteres;
    };
    std::vector<TEncres> m_encres;
    TAjustements& Ajustements(const QFont& police, const QSizeF& cadre);
    QList<QPointF> m_places;
    TLigne m_composee;
    TDessinGroupe m_groupe;
};
