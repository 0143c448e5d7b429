// A report that is not previewed is drawn straight into its PDF: the pages are those the
// preview keeps and exports, in French and Arabic, on every page.

#include "EchantillonEtat.h"
#include "EtatOutils.h"
#include "UPagesEtat.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CasPdfDirect {
    const char* nom;
    int lignes;
    bool groupes;
    TEtat::TPapier papier;
    QPageLayout::Orientation orientation;
};

TEST(PdfDirect, LesPagesDessineesDirectementSontCellesDeLApercu) {
    const CasPdfDirect cas[] = {
        {"A4 with groups", 160, true, TEtat::TPapier::A4, QPageLayout::Portrait},
        {"A3 landscape list", 90, false, TEtat::TPapier::A3, QPageLayout::Landscape},
    };
    for (const CasPdfDirect& c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dir;
        const auto construire = [&c](TEtat& e, TSourceEtat& s) {
            ConstruireEchantillon(e, s, c.groupes);
            e.papier = c.papier;
            e.orientation = c.orientation;
        };
        // Recorded for the preview, then exported.
        auto sourceA = SourceEchantillon(c.lignes, 9);
        TEtat a;
        construire(a, *sourceA);
        TPagesEtat pagesA;
        a.Preparer(pagesA);
        const QString pdfA = dir.filePath(QStringLiteral("apercu.pdf"));
        ASSERT_TRUE(pagesA.ExporterPdf(pdfA));
        // Drawn straight.
        auto sourceB = SourceEchantillon(c.lignes, 9);
        TEtat b;
        construire(b, *sourceB);
        TPagesEtat pagesB;
        const QString pdfB = dir.filePath(QStringLiteral("direct.pdf"));
        QString erreur;
        ASSERT_TRUE(b.PreparerPdf(pagesB, pdfB, &erreur)) << erreur.toStdString();
        EXPECT_EQ(pagesB.NombrePages(), 0) << "no page is kept";
        EXPECT_EQ(b.PagesDessinees(), pagesA.NombrePages());
        ASSERT_GE(pagesA.NombrePages(), 2);
        EXPECT_EQ(qtest::PagesPdf(pdfB), pagesA.NombrePages());
        EXPECT_EQ(qtest::TextePdf(pdfB), qtest::TextePdf(pdfA));

        const QList<QImage> rendusA =
            qtest::PagesRendues(pdfA, dir.filePath(QStringLiteral("a")), 60, false);
        const QList<QImage> rendusB =
            qtest::PagesRendues(pdfB, dir.filePath(QStringLiteral("b")), 60, false);
        ASSERT_EQ(rendusA.size(), pagesA.NombrePages());
        ASSERT_EQ(rendusB.size(), rendusA.size());
        // The same pixels, but for a glyph of a fallback font inside a line of another script
        // (the dash of the Arabic header), which a recorded page placed up to half a pixel off:
        // a few pixels of a page, where a wrong size or place of anything gives thousands.
        for (int i = 0; i < rendusA.size(); ++i) {
            ASSERT_FALSE(rendusA[i].isNull());
            const int tolerance = rendusA[i].width() * rendusA[i].height() / 2000;
            EXPECT_LE(qtest::PixelsDifferents(rendusA[i], rendusB[i]), tolerance)
                << "page " << i + 1;
        }
    }
}

TEST(PdfDirect, UnFichierQuiNePeutPasEtreEcritEstDit) {
    auto source = SourceEchantillon(20, 9);
    TEtat e;
    ConstruireEchantillon(e, *source);
    TPagesEtat pages;
    QTemporaryDir dir;
    QString erreur;
    EXPECT_FALSE(e.PreparerPdf(pages, dir.filePath(QStringLiteral("absent/etat.pdf")), &erreur));
    EXPECT_TRUE(erreur.contains(QStringLiteral("ne peut pas être écrit"))) << erreur.toStdString();
    EXPECT_EQ(e.PagesDessinees(), 0);
}

} // namespace
