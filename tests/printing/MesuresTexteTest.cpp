// Lines drawn from the shaping kept for a preparation write the PDF that drawText writes,
// figures composed glyph by glyph measure what shaping the whole text measures, and a table drawn
// with the measures kept is the table drawn without them.

#include "UControlesEtat.h"
#include "UEtat.h"
#include "UMesuresTexte.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The streams of a PDF, inflated, without the metadata (it holds the time of writing).
QList<QByteArray> Flux(const QByteArray& pdf) {
    QList<QByteArray> flux;
    qsizetype i = 0;
    for (;;) {
        const qsizetype dict = pdf.indexOf(">>\nstream\n", i);
        if (dict < 0) {
            break;
        }
        const qsizetype d = dict + 10;
        const qsizetype f = pdf.indexOf("\nendstream", d);
        if (f < 0) {
            break;
        }
        const QByteArray brut = pdf.mid(d, f - d);
        const qsizetype objet = pdf.lastIndexOf(" obj", dict);
        const bool deflate = pdf.mid(objet, dict - objet).contains("FlateDecode");
        // qUncompress wants the inflated size first; a generous one is enough.
        const QByteArray contenu =
            deflate ? qUncompress(QByteArray::fromHex("04000000") + brut) : brut;
        EXPECT_FALSE(contenu.isEmpty());
        if (!contenu.contains("xmp:CreateDate")) {
            flux << contenu;
        }
        i = f + 10;
    }
    return flux;
}

// A page drawn as the engine draws straight into a PDF: laid out at 96 dpi, scaled to the
// writer's resolution.
QByteArray Page(const std::function<void(QPainter&)>& dessiner) {
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&tampon);
        pdf.setResolution(600);
        QPainter p(&pdf);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(600 / 96.0, 600 / 96.0);
        p.setPen(Qt::black);
        dessiner(p);
    }
    return tampon.data();
}

QFont Police(const char* famille, double points, bool gras, bool italique) {
    QFont f(QString::fromLatin1(famille));
    f.setPointSizeF(points);
    f.setBold(gras);
    f.setItalic(italique);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

struct CasLigne {
    const char* texte;
    Qt::Alignment alignement;
    double largeur; // of the frame; its height is the line's and a little
};

TEST(MesuresTexte, UneLigneDessineeEstCelleDeDrawText) {
    const CasLigne cas[] = {
        {"0.00", Qt::AlignRight | Qt::AlignVCenter, 90.3},
        {"12 345.67", Qt::AlignRight | Qt::AlignVCenter, 120.3},
        {"24/06/2009", Qt::AlignHCenter | Qt::AlignVCenter, 120.6},
        {"Article : 12 - BEURRE (suite)", Qt::AlignLeft | Qt::AlignTop, 400},
        {"Quantités", Qt::AlignHCenter | Qt::AlignVCenter, 120.1},
        // Kerning and ligatures: the kept line is the shaped one, not its characters.
        {"AV Té fi ffl", Qt::AlignLeft | Qt::AlignVCenter, 150.7},
        // Blanks at the ends of the line.
        {"TOTAUX ", Qt::AlignRight | Qt::AlignVCenter, 120.4},
        {" 15.00", Qt::AlignHCenter | Qt::AlignVCenter, 120.4},
        // Too wide: drawText clips it, the kept line is not used.
        {"TOTAUX DU MOIS DE JUIN", Qt::AlignRight | Qt::AlignVCenter, 20},
    };
    // Different fonts, same texts: each font's own glyphs and places. Sized, as the engine
    // sizes them, to the pixels they have at the layout's resolution.
    const QFont polices[] = {Police("DejaVu Sans", 9 * 96 / 600.0, false, false),
                             Police("DejaVu Sans", 8.5 * 96 / 600.0, true, false),
                             Police("DejaVu Serif", 14 * 96 / 600.0, false, true)};
    // Enough different figures before the cases that the figures are composed glyph by glyph.
    QStringList figures;
    for (int i = 0; i < 150; ++i) {
        figures << QString::number(i * 1234.5678 / 7, 'f', 2)
                << QStringLiteral("%1/06/2009").arg(i);
    }
    TMesuresTexte mesures;
    int dessinees = 0;
    auto dessiner = [&](QPainter& p, bool garde) {
        double y = 20.37;
        for (const QFont& f : polices) {
            QFont aLaMiseEnPage = f;
            aLaMiseEnPage.setPointSizeF(f.pointSizeF() * 600 / 96);
            const double hauteur = QFontMetricsF(aLaMiseEnPage).height() + 0.61;
            for (const QString& t : figures + figures) {
                const QRectF r(31.7, y, 160.2, hauteur);
                if (!garde || !mesures.Dessiner(p, f, t, r, Qt::AlignRight | Qt::AlignVCenter)) {
                    p.setFont(f);
                    p.drawText(r, t, QTextOption(Qt::AlignRight | Qt::AlignVCenter));
                } else {
                    ++dessinees;
                }
                y += 0.173;
            }
            for (const CasLigne& c : cas) {
                const QRectF r(17.13, y, c.largeur, hauteur);
                const QString t = QString::fromUtf8(c.texte);
                if (!garde || !mesures.Dessiner(p, f, t, r, c.alignement)) {
                    p.setFont(f);
                    p.drawText(r, t, QTextOption(c.alignement));
                } else {
                    ++dessinees;
                }
                y += hauteur;
            }
        }
    };
    const QList<QByteArray> attendus = Flux(Page([&](QPainter& p) { dessiner(p, false); }));
    const QList<QByteArray> obtenus = Flux(Page([&](QPainter& p) { dessiner(p, true); }));
    ASSERT_FALSE(attendus.isEmpty());
    ASSERT_EQ(attendus.size(), obtenus.size());
    for (qsizetype i = 0; i < attendus.size(); ++i) {
        EXPECT_EQ(attendus[i], obtenus[i]) << "stream " << i;
    }
    // Everything but the too wide line went through the kept lines.
    const int lignes = int(std::size(polices)) * int(figures.size() * 2 + std::size(cas));
    EXPECT_EQ(dessinees, lignes - int(std::size(polices)));
}

TEST(MesuresTexte, LesChiffresComposesMesurentCommeLeTexteEntier) {
    for (const QFont& f :
         {Police("DejaVu Sans", 9, false, false), Police("DejaVu Sans", 8.5, true, false),
          Police("DejaVu Serif", 14, false, true)}) {
        SCOPED_TRACE(f.toString().toStdString());
        TMesuresTexte mesures;
        const QFontMetricsF fm(f);
        for (int i = 0; i < 600; ++i) {
            const QString t = i % 3 == 0   ? QString::number(i * 98765.4321 / 13, 'f', 2)
                              : i % 3 == 1 ? QStringLiteral("%1/%2/2009").arg(i % 28).arg(i % 12)
                                           : QStringLiteral("1 %1 %2,-5").arg(i).arg(i * 7);
            ASSERT_EQ(mesures.Avance(f, t), fm.horizontalAdvance(t)) << t.toStdString();
        }
        // Not figures: measured whole, kerning included.
        EXPECT_EQ(mesures.Avance(f, QStringLiteral("AVA")), fm.horizontalAdvance(u"AVA"_qs));
    }
}

} // namespace

namespace {

// Frames of one table drawn through the report's controls, the page scaled as when it is drawn
// straight into a PDF.
QByteArray Tableau(TMesuresTexte* mesures) {
    const QFont polices[] = {Police("DejaVu Sans", 9, false, false),
                             Police("DejaVu Sans", 8.5, true, false),
                             Police("DejaVu Serif", 10, false, false)};
    QStringList textes;
    for (int i = 0; i < 90; ++i) {
        textes << QStringLiteral("%1/06/2009").arg(i % 30 + 1, 2, 10, QLatin1Char('0'))
               << QString::number(i * 731.37, 'f', 2) << QStringLiteral("Article %1").arg(i % 7);
    }
    return Page([&](QPainter& p) {
        TEtat etat;
        QPicture enregistrement;
        const double dpi = enregistrement.logicalDpiY();
        const TContexteImpression ctx{etat, enregistrement, dpi, {}, mesures};
        double y = 5.3;
        for (const QString& t : textes) {
            for (const QFont& f : polices) {
                // A date column too narrow for its dates at full size, and a wider one.
                for (const double largeur : {18.0, 30.0}) {
                    TLibelle l(QRectF(4.2, y, largeur, 5.5), t);
                    l.alignement = largeur < 20 ? TAlignement::Centre : TAlignement::Droite;
                    l.bordures = BordTous;
                    l.Preparer(ctx);
                    l.Dessiner(p, ctx, f, 0, 5.5);
                    y += 0.37;
                }
            }
        }
    });
}

} // namespace

TEST(MesuresTexte, UnTableauDessineAvecSesMesuresEstLeMeme) {
    // Each text in several fonts and frames: what is remembered for one never serves another.
    TMesuresTexte mesures;
    const QList<QByteArray> sans = Flux(Tableau(nullptr));
    const QList<QByteArray> avec = Flux(Tableau(&mesures));
    ASSERT_FALSE(sans.isEmpty());
    ASSERT_EQ(sans.size(), avec.size());
    for (qsizetype i = 0; i < sans.size(); ++i) {
        EXPECT_EQ(sans[i], avec[i]) << "stream " << i;
    }
}

TEST(MesuresTexte, LaHauteurDesLignesEstCelleDeBoundingRect) {
    TMesuresTexte mesures;
    QPicture enregistrement;
    const QStringList textes = {QStringLiteral("12"), QStringLiteral("BEURRE DOUX EN PLAQUETTE"),
                                QStringLiteral("LAIT DEMI ECREME UHT 1 L"), QStringLiteral("")};
    for (int tour = 0; tour < 2; ++tour) {
        for (const QFont& f :
             {Police("DejaVu Sans", 9, false, false), Police("DejaVu Sans", 14, true, false)}) {
            const QFontMetricsF fm(f, &enregistrement);
            for (const double largeur : {40.0, 120.0}) {
                for (const QString& t : textes) {
                    EXPECT_EQ(mesures.HauteurLignes(f, &enregistrement, largeur, t),
                              fm.boundingRect(QRectF(0, 0, largeur, 1e6),
                                              Qt::AlignLeft | Qt::TextWordWrap, t)
                                  .height())
                        << t.toStdString() << " " << largeur;
                }
            }
        }
    }
}
