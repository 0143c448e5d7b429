/*
 * Builds a demonstration file with the program itself, then prints office documents from it and
 * reads single cells of the results back. Each step is a separate run of the command line, and the
 * runs share nothing but that file and the temporary folder, so the demo run comes first and its
 * ASSERT ends the test when it fails. A table of command lines that must be refused closes the
 * test, each with its exit code and a part of its error text.
 */
#include "CliProcess.h"
#include "LectureOffice.h"
#include "TestDirs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qtest::runCli;

// The office documents from the command line, on a demo year of a canteen (organisation 4).
TEST(PrintOfficeCli, DocumentsDUneAnneeDeDemonstration) {
    // Has to exist before the first run: the child process inherits the environment of this one,
    // and so works in the private folder.
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString f = dir.filePath("D4.MDB");
    ASSERT_EQ(runCli({"demo", f, "--year", "2009", "--organisme", "4", "--articles", "20",
                      "--movements", "1500"})
                  .code,
              0);
    const QString fc = dir.filePath("fc.xlsx");
    ASSERT_EQ(runCli({"print", f, "6", "--jour", "17/03/2009", "--out", fc}).code, 0);
    const TClasseurLu lu = LireClasseur(fc, "PAGE01");
    EXPECT_EQ(lu.cellules.value("L3"), "17/03/2009");
    EXPECT_EQ(lu.cellules.value("A7"), "1");

    const QString fj = dir.filePath("fj.xlsx");
    // The same day as above, this time in ISO form; the sheet shows it as 17/03/2009 either way.
    ASSERT_EQ(runCli({"print", f, "8", "--jour", "2009-03-17", "--out", fj}).code, 0);
    EXPECT_EQ(LireClasseur(fj, "PAGE1").cellules.value("J2"), "17/03/2009");

    const QString menu = dir.filePath("menu.docx");
    // 15 March 2009 is a Sunday and 21 March the Saturday after it, so the range is one whole
    // week.
    ASSERT_EQ(runCli({"print", f, "17", "--modele", "2", "--du", "15/03/2009", "--au", "21/03/2009",
                      "--out", menu})
                  .code,
              0);
    EXPECT_EQ(LireCelluleWord(menu, 2, 1, 2).texte, "15/03/2009");
    EXPECT_FALSE(LireCelluleWord(menu, 3, 2, 3).texte.isEmpty()); // the stored breakfast

    const QString pdf = dir.filePath("menu.pdf");
    ASSERT_EQ(runCli({"print", f, "17", "--modele", "0", "--du", "15/03/2009", "--au", "21/03/2009",
                      "--pdf", pdf})
                  .code,
              0);
    // The PDF is not read back; its size tells a real document from an empty file.
    EXPECT_TRUE(QFileInfo(pdf).size() > 1000);

    const QString facture = dir.filePath("facture.xlsx");
    ASSERT_EQ(runCli({"print", f, "10", "--modele", "1", "--four", "1", "--facture", "1", "--out",
                      facture})
                  .code,
              0);
    EXPECT_EQ(LireClasseur(facture, "FACTURE").cellules.value("V8"), "N°1/2009");

    // Refused before anything is opened or written.
    const struct {
        QStringList args;
        // 2 for a refused command line or a document with nothing to print, 3 for a file that is
        // not there.
        int code;
        const char* message;
    } refus[] = {
        {{"print", f, "10", "--four", "1", "--facture", "1", "--out", facture},
         2,
         "document type 10 needs --pdf OUT"},
        {{"print", f, "6"}, 2, "write it with --out FILE"},
        {{"print", f, "17", "--modele", "0", "--du", "1/3/2009", "--au", "7/3/2009"}, 2, "--pdf"},
        {{"print", f, "6", "--jour", "32/13/2009", "--out", fc}, 2, "is not a date"},
        {{"print", f, "10", "--modele", "1", "--four", "1", "--facture", "999", "--out",
          dir.filePath("x.xlsx")},
         2,
         "produced nothing (no purchase of supplier 1 for invoice 999)"},
        {{"print", dir.filePath("absent.MDB"), "6", "--out", fc}, 3, "no such file"},
    };
    for (const auto& r : refus) {
        const qtest::CliResult s = runCli(r.args);
        EXPECT_EQ(s.code, r.code) << r.args.join(' ').toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromLatin1(r.message))) << s.err.toStdString();
    }
    // This is the output named in the row for invoice 999: the exit code alone would not show that
    // an empty workbook had been left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.xlsx")));
}

} // namespace
