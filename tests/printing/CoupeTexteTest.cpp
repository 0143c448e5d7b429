// A text is drawn without a clip only where its ink stays inside its frame: drawn with or
// without a clip to the frame, every text gives the same pixels, on a page and scaled up as a
// PDF page is.

#include "UControlesEtat.h"
#include "UEtat.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

namespace {

struct CasCoupe {
    const char* texte;
    TAlignement alignement;
    bool italique;
    double plusLarge; // the frame beside the line's box, in pixels
    double plusHaut;
};

QImage Dessin(TLibelle& l, const QFont& f, double echelle, bool coupe) {
    QImage image(int(260 * echelle), int(90 * echelle), QImage::Format_ARGB32_Premultiplied);
    // The resolution pages are laid out at, that of their recordings.
    const int dpm = qRound(QPicture().logicalDpiY() / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    TEtat etat;
    const double dpi = image.logicalDpiY();
    TContexteImpression ctx{etat, image, dpi, {}};
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(echelle, echelle);
    if (coupe) {
        p.setClipRect(QRectF(
            etat::MmVersPoints(l.cadre.x(), dpi), etat::MmVersPoints(l.cadre.y(), dpi),
            etat::MmVersPoints(l.cadre.width(), dpi), etat::MmVersPoints(l.cadre.height(), dpi)));
    }
    l.Preparer(ctx);
    l.Dessiner(p, ctx, f, 0, l.cadre.height());
    return image;
}

TEST(CoupeTexte, UnTexteSansCoupeNeDepassePasSonCadre) {
    // Frames a little larger than the line's box: Qt clips a line that passes its frame, the
    // report engine must clip the ink that passes the line's box.
    const CasCoupe cas[] = {
        // Table cells whose line fills the frame: the ink is well inside.
        {"0.00", TAlignement::Droite, false, 2.5, 1.0},
        {"02/06/2009", TAlignement::Gauche, false, 3.0, 0.0},
        {"17", TAlignement::Centre, false, 2.5, 0.5},
        // Ink at the frame's edge: a T's bar starts at the pen.
        {"THE, DATTES", TAlignement::Gauche, false, 2.5, 0.5},
        // Ink past the line's box: slanted glyphs past their advances, marks stacked past the
        // ascent.
        {"AV", TAlignement::Gauche, true, 2.05, 0.5},
        {"]10", TAlignement::Gauche, true, 2.05, 0.5},
        {"fief", TAlignement::Droite, true, 2.2, 1.5},
        {"A\u030A\u0302\u0301", TAlignement::Centre, false, 4.0, 0.5},
        {"g\u0323\u0324\u0325", TAlignement::Centre, false, 4.0, 0.5},
    };
    for (const CasCoupe& c : cas) {
        QFont f;
        f.setPointSizeF(20);
        f.setItalic(c.italique);
        f.setHintingPreference(QFont::PreferNoHinting);
        const QString texte = QString::fromUtf8(c.texte);
        const QFontMetricsF fm(f);
        for (const double echelle : {1.0, 6.25}) {
            SCOPED_TRACE(std::string(c.texte) + " at " + std::to_string(echelle));
            const double mmParPixel = 25.4 / QPicture().logicalDpiY();
            TLibelle l(QRectF(17.3 * mmParPixel, 19.6 * mmParPixel,
                              (fm.horizontalAdvance(texte) + c.plusLarge) * mmParPixel,
                              (fm.height() + c.plusHaut) * mmParPixel),
                       texte);
            l.alignement = c.alignement;
            l.ajuster = false;
            const QImage libre = Dessin(l, f, echelle, false);
            const QImage coupe = Dessin(l, f, echelle, true);
            int differents = 0;
            int encre = 0;
            for (int y = 0; y < libre.height(); ++y) {
                for (int x = 0; x < libre.width(); ++x) {
                    differents += libre.pixel(x, y) != coupe.pixel(x, y);
                    encre += coupe.pixel(x, y) != qRgb(255, 255, 255);
                }
            }
            EXPECT_EQ(differents, 0);
            EXPECT_GT(encre, 0);
        }
    }
}

} // namespace
