/*
 * Checks how a report's bands are laid out on pages, grouped and summed. Each test builds a TEtat,
 * calls Preparer to fill a TPagesEtat, then compares page counts, page sizes, recorded values or
 * the text of the exported PDF with figures worked out by hand. Most records come from hooks:
 * AvantImpression sees a band before it prints and can suppress it, SurImpression sees a control's
 * text and can replace it. The hooks run inside Preparer, so they must be set before it, and
 * appended records grow again on a second call. EtatMesure serves the page-break tests,
 * EtatGroupes the tests on groups and sums.
 */
#include "EchantillonEtat.h"
#include "EtatOutils.h"
#include "UEtat.h"
#include "UPagesEtat.h"

#include <QPicture>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A4 portrait, 10 mm margins: page header 20 mm, title 15 mm (page 1), column header 10 mm,
// page footer 10 mm, detail lines 5 mm. Page 1 holds (277 − 55) / 5 = 44 lines, the next
// pages (277 − 40) / 5 = 47.
struct EtatMesure {
    TEtat etat;
    int lignes = 0;
    // Counts the calls to BesoinDonnees: for 3 lines the answers are true, true, true, then false.
    int donnees = 0;
    QList<std::pair<int, int>> lignePage; // (line number, page) of each detail printed
    QStringList numerosPage;
    // Still 0 after Preparer means that no summary was printed.
    int pageResume = 0;

    // The hooks keep this, so a fixture must stay where it was built: in a copy they would still
    // write to the first object. The summary's height is a parameter because it decides whether
    // the summary still fits under the last line.
    explicit EtatMesure(int n, double hauteurResume = 12) : lignes(n) {
        etat.AjouterBande(TTypeBande::EnTetePage, 20)
            .Ajouter<TDonneeSysteme>(QRectF(0, 0, 60, 6), TDonneeSysteme::NumeroPage,
                                     QStringLiteral("Page : "))
            .SurImpression = [this](QString& t) { numerosPage << t; };
        etat.AjouterBande(TTypeBande::Titre, 15).Ajouter<TLibelle>(QRectF(0, 0, 100, 8), "TITRE");
        etat.AjouterBande(TTypeBande::EnTeteColonnes, 10);
        etat.AjouterBande(TTypeBande::PiedPage, 10);
        etat.AjouterBande(TTypeBande::Detail, 5)
            .Ajouter<TLibelle>(QRectF(0, 0, 50, 5), QString())
            .SurImpression = [this](QString& t) {
            // The label is created empty and gets its text here, at print time, so that the PDF
            // names each line and can be checked against lignePage.
            t = QStringLiteral("Ligne %1").arg(etat.NumeroLigne());
            lignePage << std::pair{etat.NumeroLigne(), etat.PageCourante()};
        };
        etat.AjouterBande(TTypeBande::Resume, hauteurResume)
            .Ajouter<TLibelle>(QRectF(0, 0, 50, 5), "TOTAL")
            .SurImpression = [this](QString&) { pageResume = etat.PageCourante(); };
        etat.BesoinDonnees = [this](TEtat&) { return donnees++ < lignes; };
    }
};

TEST(Pagination, LesLignesDeDetailRemplissentLesPagesSelonLaHauteurDesBandes) {
    EtatMesure m(100);
    TPagesEtat pages;
    m.etat.Preparer(pages);
    ASSERT_EQ(pages.NombrePages(), 3);
    ASSERT_EQ(m.lignePage.size(), 100);
    EXPECT_EQ(m.lignePage[43], std::pair(44, 1)) << "last line of page 1";
    EXPECT_EQ(m.lignePage[44], std::pair(45, 2)) << "first line of page 2";
    EXPECT_EQ(m.lignePage[90], std::pair(91, 2)) << "last line of page 2";
    EXPECT_EQ(m.lignePage[91], std::pair(92, 3));
    EXPECT_EQ(m.pageResume, 3);
    EXPECT_EQ(m.numerosPage, (QStringList{"Page : 1", "Page : 2", "Page : 3"}));
    EXPECT_TRUE(pages.Termine());

    // The same pages as the reader sees them.
    QTemporaryDir dir;
    // The hooks tell what the engine meant to print; pdfinfo and pdftotext tell what the file
    // really holds.
    const QString pdf = dir.filePath("pages.pdf");
    ASSERT_TRUE(pages.ExporterPdf(pdf));
    ASSERT_EQ(qtest::PagesPdf(pdf), 3);
    const QString page2 = qtest::TextePdf(pdf, 2);
    EXPECT_TRUE(page2.contains("Page : 2"));
    EXPECT_TRUE(page2.contains("Ligne 45"));
    EXPECT_TRUE(page2.contains("Ligne 91"));
    EXPECT_FALSE(page2.contains("Ligne 44\n"));
    EXPECT_FALSE(page2.contains("TITRE")) << "the title band is on page 1 only";
    EXPECT_TRUE(qtest::TextePdf(pdf, 3).contains("TOTAL"));
}

TEST(Pagination, LeResumeVaSurUneNouvellePageQuandIlNeTientPlus) {
    // 42 lines end at 265 mm: a 12 mm summary ends exactly at the footer (277 mm).
    const struct {
        // The other limits follow from the same sums. 43 lines end at 270 mm and the summary would
        // reach 282, so it moves to page 2. On page 2 the lines start at 40 mm: 89 lines put 45
        // there, ending at 265, and the summary just fits; with 90 they end at 270 and it goes to
        // page 3. With no line at all there is still one page, carrying the summary.
        int lignes;
        int pages;
        int pageResume;
    } cas[] = {{0, 1, 1},  {41, 1, 1}, {42, 1, 1}, {43, 2, 2}, {44, 2, 2},
               {45, 2, 2}, {89, 2, 2}, {90, 3, 3}, {91, 3, 3}};
    for (const auto& c : cas) {
        EtatMesure m(c.lignes);
        TPagesEtat pages;
        m.etat.Preparer(pages);
        EXPECT_EQ(pages.NombrePages(), c.pages) << c.lignes << " lines";
        EXPECT_EQ(m.pageResume, c.pageResume) << c.lignes << " lines";
    }
}

// Articles of 2, 3 and 1 lines: each footer shows its own article's sum, the summary all.
struct EtatGroupes {
    // Declared before etat, which keeps a pointer to it, so the table is destroyed after the
    // report.
    TSourceTable source{{"code_art", "designation", "quantite", "pu"}};
    TEtat etat;
    // One letter for each band about to print: H group header, D detail, F group footer, S
    // summary.
    QStringList suite;
    QStringList totauxArticles;
    QStringList designationsPied;
    QString totalGeneral;
    // These point to bands inside etat, so that a test can change a band or its hook between
    // construction and Preparer.
    TBande* entete = nullptr;
    TBande* detail = nullptr;

    EtatGroupes() {
        const QList<QVariantList> lignes = {{1, "Riz", 2.0, 10.0},  {1, "Riz", 1.0, 12.0},
                                            {2, "Sucre", 3.0, 5.0}, {2, "Sucre", 1.0, 5.5},
                                            {2, "Sucre", 2.0, 6.0}, {3, "Huile", 4.0, 150.0}};
        for (const auto& l : lignes) {
            source.AjouterLigne(l);
        }
        etat.source = &source;
        // Makes a hook that records a letter and leaves the bool alone, so the band prints. The
        // name is captured by value because the hook outlives this call.
        auto marque = [this](const QString& nom) {
            return [this, nom](TBande&, bool&) { suite << nom; };
        };
        entete = &etat.AjouterGroupe("QPrint.code_art", 8);
        entete->AvantImpression = marque("H");
        TBande& pied = etat.AjouterPiedGroupe(*entete, 8);
        pied.AvantImpression = marque("F");
        pied.Ajouter<TChampDonnees>(QRectF(0, 0, 50, 6), "QPrint.designation").SurImpression =
            [this](QString& t) { designationsPied << t; };
        // Same expression as in the summary, but reset after each print: the footer's sum starts
        // again with the next article, while the summary's runs over the whole report.
        auto& somme = pied.Ajouter<TExpression>(QRectF(100, 0, 40, 6),
                                                "sum(QPrint.quantite*QPrint.pu)", "0.00");
        somme.reinitialiserApresImpression = true;
        somme.SurImpression = [this](QString& t) { totauxArticles << t; };
        detail = &etat.AjouterBande(TTypeBande::Detail, 5);
        detail->AvantImpression = marque("D");
        TBande& resume = etat.AjouterBande(TTypeBande::Resume, 10);
        resume.AvantImpression = marque("S");
        resume.Ajouter<TExpression>(QRectF(100, 0, 40, 6), "sum(QPrint.quantite*QPrint.pu)", "0.00")
            .SurImpression = [this](QString& t) { totalGeneral = t; };
    }
};

TEST(Pagination, LesPiedsDeGroupeFermentChaqueArticleAvecSesPropresSommes) {
    EtatGroupes g;
    TPagesEtat pages;
    g.etat.Preparer(pages);
    EXPECT_EQ(g.suite.join(' '), "H D D F H D D D F H D F S");
    // Riz 2 x 10 + 1 x 12 = 32; Sucre 3 x 5 + 1 x 5.5 + 2 x 6 = 32.5; Huile 4 x 150 = 600.
    // Together they make the 664.50 of the summary.
    EXPECT_EQ(g.totauxArticles, (QStringList{"32.00", "32.50", "600.00"}));
    EXPECT_EQ(g.designationsPied, (QStringList{"Riz", "Sucre", "Huile"}))
        << "a footer reads the last row of its own group";
    EXPECT_EQ(g.totalGeneral, "664.50");
    EXPECT_EQ(pages.NombrePages(), 1);

    // Prepared twice: the sums start again from nothing.
    g.totauxArticles.clear();
    // totalGeneral needs no clearing, since its hook assigns instead of appending. The sequence
    // and the designations do grow on this second run, and are not compared again.
    g.etat.Preparer(pages);
    EXPECT_EQ(g.totauxArticles, (QStringList{"32.00", "32.50", "600.00"}));
    EXPECT_EQ(g.totalGeneral, "664.50");
}

TEST(Pagination, UneBandeSupprimeeNeCompteNiDansLesSommesNiDansLesLignes) {
    EtatGroupes g;
    QList<int> numeros;
    // Takes the place of the fixture's "D" marker. It drops the two rows with a quantity of 1, Riz
    // at 12 and Sucre at 5.5, so the four rows left are numbered 1 to 4 without gaps and the sums
    // become 20, 15 + 12 = 27 and 600.
    g.detail->AvantImpression = [&](TBande&, bool& imprimer) {
        imprimer = g.etat.Valeur("QPrint.quantite").toDouble() != 1.0;
        if (imprimer) {
            numeros << g.etat.NumeroLigne();
        }
    };
    TPagesEtat pages;
    g.etat.Preparer(pages);
    EXPECT_EQ(numeros, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.totauxArticles, (QStringList{"20.00", "27.00", "600.00"}));
    EXPECT_EQ(g.totalGeneral, "647.00");
}

TEST(Pagination, UnGroupeQuiForceUneNouvellePageCommenceChaqueArticleEnHautDePage) {
    EtatGroupes g;
    g.entete->forcerNouvellePage = true;
    // The fixture's detail band has no control of its own; without this one only the footers would
    // name the articles in the PDF.
    g.detail->Ajouter<TChampDonnees>(QRectF(0, 0, 50, 5), "QPrint.designation");
    TPagesEtat pages;
    g.etat.Preparer(pages);
    EXPECT_EQ(pages.NombrePages(), 3) << "no empty first page";
    // The lines show where each article went.
    QTemporaryDir dir;
    ASSERT_TRUE(pages.ExporterPdf(dir.filePath("g.pdf")));
    EXPECT_TRUE(qtest::TextePdf(dir.filePath("g.pdf"), 2).contains("Sucre"));
    // Riz's footer prints its designation too, so this also shows that the footer stayed on page 1
    // with its lines.
    EXPECT_FALSE(qtest::TextePdf(dir.filePath("g.pdf"), 2).contains("Riz"));
}

TEST(Pagination, UnMemoEtirableAgranditSaBandeEtLesBandesEnfantsSuivent) {
    const struct {
        bool etirer;
        int pages;
    } cas[] = {{false, 1}, {true, 2}};
    for (const auto& c : cas) {
        TEtat etat;
        int n = 0;
        // Three rows, each with a 6 mm detail and a 5 mm child: 33 mm when nothing stretches, well
        // within one page. Stretched to thirty memo lines, the three details need a second page.
        etat.BesoinDonnees = [&](TEtat&) { return n++ < 3; };
        TBande& detail = etat.AjouterBande(TTypeBande::Detail, 6);
        auto& memo = detail.Ajouter<TMemo>(QRectF(0, 0, 80, 6));
        memo.etirer = c.etirer;
        for (int i = 0; i < 30; ++i) {
            memo.lignes << QStringLiteral("Ligne de mémo %1").arg(i + 1);
        }
        QList<int> pagesEnfant;
        TBande& enfant = etat.AjouterEnfant(detail, 5);
        enfant.AvantImpression = [&](TBande&, bool&) { pagesEnfant << etat.PageCourante(); };
        TPagesEtat pages;
        etat.Preparer(pages);
        EXPECT_EQ(pages.NombrePages(), c.pages) << "etirer=" << c.etirer;
        // The count is 3 in both cases: a page break between parent and child neither loses nor
        // repeats the child.
        EXPECT_EQ(pagesEnfant.size(), 3) << "a child follows each of its parent's prints";
    }
}

TEST(Pagination, UneBandePlusHauteQueLaPageNeBouclePas) {
    TEtat etat;
    int n = 0;
    etat.BesoinDonnees = [&](TEtat&) { return n++ < 2; };
    // 400 mm exceeds the 297 mm of an A4 page, so a new page can never make enough room. The band
    // has to be printed anyway, one page for each of the two rows, or the engine would go on
    // opening pages.
    etat.AjouterBande(TTypeBande::Detail, 400);
    TPagesEtat pages;
    etat.Preparer(pages);
    EXPECT_EQ(pages.NombrePages(), 2);
}

TEST(Pagination, LeFormatEtLOrientationDonnentLaTailleDesPages) {
    const struct {
        TEtat::TPapier papier;
        QPageLayout::Orientation orientation;
        QSizeF taille;
    } cas[] = {{TEtat::TPapier::A4, QPageLayout::Portrait, {210, 297}},
               {TEtat::TPapier::A4, QPageLayout::Landscape, {297, 210}},
               {TEtat::TPapier::A3, QPageLayout::Portrait, {297, 420}},
               {TEtat::TPapier::A3, QPageLayout::Landscape, {420, 297}}};
    QTemporaryDir dir;
    for (const auto& c : cas) {
        TEtat etat;
        etat.papier = c.papier;
        etat.orientation = c.orientation;
        etat.AjouterBande(TTypeBande::Titre, 10).Ajouter<TLibelle>(QRectF(0, 0, 50, 6), "X");
        TPagesEtat pages;
        etat.Preparer(pages);
        EXPECT_EQ(pages.TailleMm(), c.taille);
        const QPageLayout mise = pages.MiseEnPage();
        EXPECT_EQ(mise.orientation(), c.orientation);
        // Half a millimetre leaves room for a size rounded to whole points, about 0.35 mm each.
        EXPECT_NEAR(mise.fullRect(QPageLayout::Millimeter).width(), c.taille.width(), 0.5);
        const QString pdf = dir.filePath("f.pdf");
        ASSERT_TRUE(pages.ExporterPdf(pdf));
    }
}

// A label too long for its frame prints whole: smaller, or on two lines when the frame is tall
// enough, never cut.
TEST(Pagination, UnTexteTropLongSAjusteASonCadre) {
    const QString texte = QStringLiteral("02-SEMOULE MOYENNE EXTRA (KG)");
    // 4 mm leaves room for a single line, so the text has to shrink; 9 mm is tall enough for two
    // lines.
    for (const double hauteurMm : {4.0, 9.0}) {
        SCOPED_TRACE(hauteurMm);
        TEtat etat;
        etat.police = QFont(QStringLiteral("DejaVu Sans"), 9);
        etat.AjouterBande(TTypeBande::Titre, 10)
            .Ajouter<TLibelle>(QRectF(5, 0, 22, hauteurMm), texte);
        TPagesEtat pages;
        etat.Preparer(pages);
        ASSERT_EQ(pages.NombrePages(), 1);
        int vus = 0;
        EXPECT_EQ(qtest::TextesCoupes(*pages.Page(1), &vus), QStringList());
        // A page without text would also give an empty list of cut texts, so the check above means
        // something only if texts were seen.
        EXPECT_GT(vus, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
        ASSERT_TRUE(pages.ExporterPdf(pdf));
        // simplified() turns a line break into a space, so one expected string serves for one line
        // or two and shows that no character was lost.
        EXPECT_EQ(qtest::TextePdf(pdf).simplified(), texte);
    }
}

} // namespace

#include "TDatabase.h"
#include "TQuery.h"
#include "TestDirs.h"
#include "UEtatDataSet.h"

namespace {

// The shared print query as the report's data set: fields by name, with or without "QPrint.".
TEST(Pagination, LaRequeteDImpressionFournitLesLignesEtLesGroupes) {
    QTemporaryDir dir;
    const QString fichier = dir.filePath("etat.MDB");
    qtest::writeFile(fichier, QByteArray());
    TDatabase db;
    db.SetDatabaseName(fichier);
    db.Open();
    db.ExecSQL("create table stock(code_art integer, quantite real, pu real)");
    db.ExecSQL("insert into stock values (1, 2, 10), (1, 1, 12), (2, 3, 5), (3, 4, 150)");
    TQuery QPrint;
    QPrint.SetDatabase(&db);
    // The order by keeps an article's rows together, which the group on code_art relies on.
    QPrint.SetSQL("select * from stock order by code_art");
    QPrint.Open();
    // Built on QPrint itself, so the query must stay open and alive while the report reads it. The
    // order of declaration sees to that: the report goes first, then the source, the query, the
    // database and last the folder.
    TSourceDataSet source(QPrint);

    TEtat etat;
    etat.source = &source;
    TBande& groupe = etat.AjouterGroupe("QPrint.code_art", 6);
    TBande& pied = etat.AjouterPiedGroupe(groupe, 6);
    QStringList totaux;
    auto& somme =
        pied.Ajouter<TExpression>(QRectF(0, 0, 40, 6), "sum(QPrint.quantite*QPrint.pu)", "0.00");
    somme.reinitialiserApresImpression = true;
    somme.SurImpression = [&](QString& t) { totaux << t; };
    QStringList codes;
    etat.AjouterBande(TTypeBande::Detail, 5)
        .Ajouter<TChampDonnees>(QRectF(0, 0, 20, 5), "code_art")
        .SurImpression = [&](QString& t) { codes << t; };
    TPagesEtat pages;
    etat.Preparer(pages);
    EXPECT_EQ(codes, (QStringList{"1", "1", "2", "3"}));
    // 2 x 10 + 1 x 12 = 32, 3 x 5 = 15 and 4 x 150 = 600.
    EXPECT_EQ(totaux, (QStringList{"32.00", "15.00", "600.00"}));
    // An unknown field gives an invalid QVariant instead of an exception.
    EXPECT_EQ(source.Valeur("QPrint.inconnu"), QVariant());
}

} // namespace

namespace {

// The check the documents' tests use to find cut texts: a text wider than its frame is reported,
// one that fits is not.
TEST(Pagination, UnTexteQuiDepasseSonCadreEstSignale) {
    const QString texte = QStringLiteral("N° 123456 DU 30/12/2009");
    // The same text at the same size in both frames: only the width decides, 12 mm being too
    // narrow and 80 mm wide enough.
    for (const auto& [largeurMm, coupe] : {std::pair{12.0, true}, std::pair{80.0, false}}) {
        TEtat etat;
        etat.police = QFont(QStringLiteral("DejaVu Sans"), 9);
        // A label that does not fit itself to its frame: the check must see it run over.
        etat.AjouterBande(TTypeBande::Titre, 10)
            .Ajouter<TLibelle>(QRectF(5, 0, largeurMm, 6), texte)
            .ajuster = false;
        TPagesEtat pages;
        etat.Preparer(pages);
        ASSERT_EQ(pages.NombrePages(), 1);
        int vus = 0;
        const QStringList coupes = qtest::TextesCoupes(*pages.Page(1), &vus);
        // Without this the 80 mm case would also pass on a page where no text was drawn.
        EXPECT_GT(vus, 0);
        EXPECT_EQ(!coupes.isEmpty(), coupe)
            << largeurMm << " mm: " << coupes.join(u' ').toStdString();
    }
}

} // namespace
