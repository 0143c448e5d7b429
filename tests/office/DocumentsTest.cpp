/*
 * Checks the Word and Excel writers by producing real files from the templates and reading them
 * back. The first tests read the saved parts directly through LireCelluleWord and LireClasseur,
 * which tells what was written. The last one lets LibreOffice convert the files to PDF and
 * searches the extracted text, which tells whether another program accepts them and calculates
 * their formulas. Files go to temporary folders that vanish with the test.
 */
#include "LectureOffice.h"
#include "ScriptedDialogs.h"
#include "TestDirs.h"
#include "UAffichageBureau.h"
#include "UMSExcel.h"
#include "UMSWinWord.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The templates are looked up in the modeles folder under the directory given by binDir, not in
// the source tree.
QString Modele(const char* nom) {
    return qtest::binDir() + QStringLiteral("/modeles/") + QString::fromLatin1(nom);
}

TEST(Word, CellulesDeTableauEnArabeEtEnFrancais) {
    QTemporaryDir dir;
    TMSWinWord ar;
    ASSERT_TRUE(ar.OuvrirDocument(Modele("menuh.docx")));
    // The arguments are table, row, text and column, all counted from 1: the column comes after
    // the text here, but right after the row in LireCelluleWord.
    ar.EcrireCelluleTableau(3, 2, QStringLiteral("حليب\nخبز"), 2);
    ar.EcrireCelluleTableau(1, 1, QStringLiteral("وزارة التربية الوطنية"), 1);
    // U+0002 is not allowed in XML 1.0 and would make the whole document unreadable, so it must be
    // dropped: xy is expected below.
    ar.EcrireCelluleTableau(3, 3, QStringLiteral("x\x02y"), 2);
    ar.EcrireCelluleTableau(9, 1, QStringLiteral("absent"), 1); // no such table
    // A row beyond the table; the document must still save after both of these writes.
    ar.EcrireCelluleTableau(3, 20, QStringLiteral("absent"), 1);
    const QString fichierAr = dir.filePath(QStringLiteral("ar.docx"));
    ASSERT_TRUE(ar.Enregistrer(fichierAr));
    const TCelluleWord c = LireCelluleWord(fichierAr, 3, 2, 2);
    EXPECT_EQ(c.texte, QStringLiteral("حليب\nخبز"));
    EXPECT_TRUE(c.bidi);
    EXPECT_TRUE(c.rtl);
    EXPECT_EQ(LireCelluleWord(fichierAr, 1, 1, 1).texte, QStringLiteral("وزارة التربية الوطنية"));
    EXPECT_EQ(LireCelluleWord(fichierAr, 3, 3, 2).texte, QStringLiteral("xy"));
    // The day label of the row is untouched.
    EXPECT_EQ(LireCelluleWord(fichierAr, 3, 2, 1).texte, QStringLiteral("1 - الأحد"));

    TMSWinWord fr;
    ASSERT_TRUE(fr.OuvrirDocument(Modele("menuh_fr.docx")));
    fr.EcrireCelluleTableau(3, 2, QStringLiteral("Café au lait"), 3);
    const QString fichierFr = dir.filePath(QStringLiteral("fr.docx"));
    ASSERT_TRUE(fr.Enregistrer(fichierFr));
    const TCelluleWord f = LireCelluleWord(fichierFr, 3, 2, 3);
    EXPECT_EQ(f.texte, QStringLiteral("Café au lait"));
    EXPECT_FALSE(f.bidi);
    EXPECT_FALSE(f.rtl);
    EXPECT_FALSE(fr.OuvrirDocument(dir.filePath(QStringLiteral("absent.docx"))));
    EXPECT_FALSE(fr.OuvrirDocument(Modele("FC_A3.xlsx"))); // a workbook is no document
}

// Afficher writes into the documents folder under the title and day, never over a file, and says
// where the file is when no application opens it.
TEST(Afficher, NomClairSansEcraserEtMessageSansApplication) {
    QTemporaryDir home;
    const QByteArray ancienHome = qgetenv("HOME");
    // The documents folder is derived from HOME, so the files land in the temporary directory and
    // the first name is sure to be free.
    qputenv("HOME", home.path().toUtf8());
    QStringList ouverts;
    bool accepte = false;
    DefinirOuvreurBureau([&](const QString& f) {
        ouverts << f;
        return accepte;
    });
    {
        qtest::ScriptedDialogs dialogs;
        dialogs.answer(QMessageBox::Ok);
        TMSExcel xl;
        ASSERT_TRUE(xl.OuvrirModele(Modele("FC_A3.xlsx")));
        ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("PAGE01")));
        xl.TitreFenetre(QStringLiteral("FEUILLE CONSOMMATION: JOURNALIERE"));
        xl.DefinirJournee(QDate(2009, 3, 4));
        // The opener refuses this first file, so the one scripted answer is used up by the
        // message; the second call succeeds and must ask nothing.
        const QString premier = xl.Afficher();
        accepte = true;
        const QString second = xl.Afficher();
        // The colon of the title becomes a hyphen and the day is appended; the second file gets
        // (2) because the first one is still there.
        EXPECT_EQ(QFileInfo(premier).fileName(),
                  QStringLiteral("FEUILLE CONSOMMATION- JOURNALIERE 04-03-2009.xlsx"));
        EXPECT_EQ(QFileInfo(second).fileName(),
                  QStringLiteral("FEUILLE CONSOMMATION- JOURNALIERE 04-03-2009 (2).xlsx"));
        EXPECT_TRUE(premier.startsWith(home.path()));
        EXPECT_EQ(ouverts, (QStringList{premier, second}));
        ASSERT_EQ(dialogs.asked().size(), 1) << dialogs.transcript().toStdString();
        EXPECT_TRUE(dialogs.asked()[0].text.contains(QDir::toNativeSeparators(premier)));
        EXPECT_TRUE(LireClasseur(second, QStringLiteral("PAGE01")).ok);
    }
    // The opener refers to locals of this test, so it has to be removed before they go out of
    // scope.
    DefinirOuvreurBureau({});
    qputenv("HOME", ancienHome);
}

// LibreOffice loads every kind of file the layer writes and shows what was written: a file it
// repaired or dropped content from would lose the texts.
TEST(LibreOffice, ChargeLesFichiersProduits) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice or pdftotext missing";
    }
    QTemporaryDir dir;
    TMSExcel xl;
    ASSERT_TRUE(xl.OuvrirModele(Modele("facture.xlsx")));
    ASSERT_TRUE(xl.ChoisirFeuille(QStringLiteral("FACTURE")));
    // The tax rate goes into row 25 before rows 24 to 33 are copied, so the copy at row 38 has it
    // too.
    xl.Cellule(25, 22, 0.17);
    // Row 23 is the pattern of an article line; its copies fill rows 34 to 36 with 100, 200 and
    // 300.
    for (int i = 0; i < 3; ++i) {
        xl.CopierLignes(QStringLiteral("23:23"), 34 + i);
        xl.Cellule(34 + i, 7, QStringLiteral("Article numéro %1").arg(i + 1));
        xl.Cellule(34 + i, 24, 100.0 * (i + 1));
    }
    xl.CopierLignes(QStringLiteral("24:33"), 37);
    // The foot now starts at row 37, and 600 is the sum of the three articles.
    xl.Cellule(37, 24, 600.0);
    xl.Cellule(41, 2, QStringLiteral("Sept cent deux dinars"));
    // The lower block goes first so that the numbers 20 and 21 are still right for the second
    // call. In all 13 rows disappear: the articles move from 34-36 to 21-23 and the foot from 37
    // to 24.
    xl.SupprimerLignes(QStringLiteral("23:33"));
    xl.SupprimerLignes(QStringLiteral("20:21"));
    xl.ZoneImpression(QStringLiteral("$A$1:$AB$29"));
    const QString facture = dir.filePath(QStringLiteral("facture-essai.xlsx"));
    ASSERT_TRUE(xl.Enregistrer(facture));
    const QString texte = TexteViaLibreOffice(facture, dir.path());
    EXPECT_TRUE(texte.contains(QStringLiteral("Article numéro 3"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Sept cent deux dinars"))) << texte.toStdString();
    // The formulas of the foot follow the copied rows: tax and total with tax.
    EXPECT_TRUE(texte.contains(QStringLiteral("102.00")) ||
                texte.contains(QStringLiteral("102,00")))
        << texte.toStdString();
    // 600 x 0.17 = 102 and 600 + 102 = 702. Point and comma are both accepted because the decimal
    // sign depends on LibreOffice's locale.
    EXPECT_TRUE(texte.contains(QStringLiteral("702.00")) ||
                texte.contains(QStringLiteral("702,00")))
        << texte.toStdString();

    TMSWinWord ar;
    ASSERT_TRUE(ar.OuvrirDocument(Modele("menuh.docx")));
    ar.EcrireCelluleTableau(3, 2, QStringLiteral("حليب وخبز"), 2);
    const QString menu = dir.filePath(QStringLiteral("menu-essai.docx"));
    ASSERT_TRUE(ar.Enregistrer(menu));
    const QString texteMenu = TexteViaLibreOffice(menu, dir.path());
    // The extracted text is already in form KC, so the expected word is also tried in that form.
    EXPECT_TRUE(texteMenu.contains(QStringLiteral("حليب")) ||
                texteMenu.contains(
                    QString(QStringLiteral("حليب")).normalized(QString::NormalizationForm_KC)))
        << texteMenu.toStdString();
}

} // namespace
