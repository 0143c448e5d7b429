#include "UControlesEtat.h"
#include "UEtat.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTextOption>
#include <gtest/gtest.h>

namespace {

// Pages are kept as pictures and replayed onto the printer: a text replayed from its page must
// look exactly as the same text laid out and drawn directly.
struct Cas {
    const char* nom;
    const char* texte;
    bool droiteAGauche;
};

void PrintTo(const Cas& c, std::ostream* os) {
    *os << c.nom;
}

constexpr QRectF kCadreMm(2, 1, 150, 7);

QImage Blanche() {
    QImage img(1240, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

bool Encre(const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
}

// Ink of `a` that `b` has nowhere within one pixel: glyphs placed a fraction of a pixel apart
// still match, a word moved by a blank does not.
int EncreSansPendant(const QImage& a, const QImage& b) {
    int seules = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!Encre(a, x, y)) {
                continue;
            }
            bool trouve = false;
            for (int dy = -1; dy <= 1 && !trouve; ++dy) {
                for (int dx = -1; dx <= 1 && !trouve; ++dx) {
                    trouve = Encre(b, x + dx, y + dy);
                }
            }
            seules += !trouve;
        }
    }
    return seules;
}

class TexteRejoue : public testing::TestWithParam<Cas> {};

TEST_P(TexteRejoue, UnTexteRejoueDepuisSaPageEstCeluiQueQtDessine) {
    const Cas& c = GetParam();
    const QString texte = QString::fromUtf8(c.texte);
    const QFont police(QStringLiteral("DejaVu Sans"), 9);
    const double dpi = QPicture().logicalDpiX();

    TEtat etat;
    QImage peripherique = Blanche();
    const TContexteImpression ctx{etat, peripherique, dpi, {}};
    TLibelle libelle(kCadreMm, texte);
    libelle.droiteAGauche = c.droiteAGauche;
    libelle.Preparer(ctx);
    QPicture page;
    {
        QPainter p(&page);
        libelle.Dessiner(p, ctx, police, 0, kCadreMm.height());
    }
    QImage rejoue = Blanche();
    {
        QPainter p(&rejoue);
        p.scale(2, 2);
        p.drawPicture(0, 0, page);
    }

    QImage attendu = Blanche();
    {
        QPainter p(&attendu);
        p.scale(2, 2);
        p.setFont(police);
        const double f = dpi / 25.4;
        QTextOption o(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
        o.setTextDirection(c.droiteAGauche ? Qt::RightToLeft : Qt::LeftToRight);
        o.setWrapMode(QTextOption::NoWrap);
        p.drawText(
            QRectF(kCadreMm.x() * f, kCadreMm.y() * f, kCadreMm.width() * f, kCadreMm.height() * f),
            texte, o);
    }
    ASSERT_GT(EncreSansPendant(attendu, Blanche()), 0) << "nothing drawn";
    const int differents = EncreSansPendant(attendu, rejoue) + EncreSansPendant(rejoue, attendu);
    EXPECT_EQ(differents, 0) << c.nom;
    if (differents != 0) {
        attendu.save(QStringLiteral("/tmp/texte-attendu-%1.png").arg(c.nom));
        rejoue.save(QStringLiteral("/tmp/texte-rejoue-%1.png").arg(c.nom));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controles, TexteRejoue,
    testing::Values(
        // a supplier's Arabic name and address in a left-to-right cell
        Cas{"adresse_arabe", "مؤسسة النور 2000 / حي 500 مسكن عمارة 12", false},
        Cas{"adresse_arabe_rtl", "مؤسسة النور 2000 / حي 500 مسكن عمارة 12", true},
        Cas{"francais_puis_arabe", "BENALI AHMED / حي 500 مسكن", false},
        // French words inside an Arabic label keep their order
        Cas{"francais_dans_arabe", "الهاتف Tel Fax 021 45", true},
        // an amount kept left to right inside Arabic text
        Cas{"montant_isole", "المبلغ \u2066125 000.50\u2069 دج", true},
        Cas{"francais", "CITE 500 LOGTS BT 4", false}),
    [](const testing::TestParamInfo<Cas>& info) { return std::string(info.param.nom); });

} // namespace
