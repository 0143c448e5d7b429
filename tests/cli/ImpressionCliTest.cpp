// The print command's core with documents of the test's own: the parameters a document gets
// (the menu page's defaults), the PDF written, and what is said when nothing comes out.

#include "CliImpression.h"
#include "EchantillonEtat.h"
#include "EtatOutils.h"
#include "FichierGestion.h"
#include "UCVDates.h"
#include "UDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

using TD = TTypeDocument;

// What one run of the print command returned. The code starts at -1 so that an unset result cannot
// pass for success.
struct SortieImpression {
    int code = -1;
    QString out;
    QString err;
};

// Calls the print core directly, with a catalogue whose producers are small stand-alone functions.
// They record the parameters they receive, so a test can check both the files written and the
// values that reached the document.
class ImpressionCliTest : public testing::Test {
protected:
    // The path is taken first and the management file then closed, so the command opens it by
    // itself. Document types not registered below are unknown to this catalogue, which is how the
    // "not available in this build" case arises.
    void SetUp() override {
        fichier = f.chemin();
        f.fermer();
        // A printed layout for every printed type; the spreadsheet sheet writes the file it is
        // given.
        for (TTypeDocument type :
             {TD::FeuilleMouvementsA4, TD::FeuilleGlobaleA3, TD::FactureAchat, TD::StockParArticle,
              TD::EtatMensuelAlimentation, TD::MenuHebdomadaire}) {
            catalogue.Enregistrer(type,
                                  [this](const TParametresEdition& p, TContexteDocument& ctx) {
                                      // Copied into the fixture because the test reads the
                                      // parameters after the command has returned.
                                      recu = p;
                                      TEtat etat;
                                      auto source = SourceEchantillon(40, 6);
                                      ConstruireEchantillon(etat, *source);
                                      return ctx.Montrer(etat);
                                  });
        }
        // Succeeds only if the output file opens and the 4 bytes of "xlsx" are written. The
        // content is no real workbook; the tests only look at whether the file exists.
        catalogue.Enregistrer(TD::FeuilleGlobaleExcel,
                              [this](const TParametresEdition& p, TContexteDocument& ctx) {
                                  recu = p;
                                  QFile out(ctx.FichierSortie());
                                  return out.open(QIODevice::WriteOnly) && out.write("xlsx") == 4;
                              });
        // Returning false stands for a document that produced nothing. It does not set recu and is
        // reached through type 7.
        catalogue.Enregistrer(TD::FeuilleCredence,
                              [](const TParametresEdition&, TContexteDocument&) { return false; });
    }

    // Takes the arguments by value since the management file's path is put in front of them, where
    // the command expects it. Callers therefore pass only the type and its options.
    SortieImpression imprimer(QStringList args) {
        QString out;
        QString err;
        QTextStream sOut(&out);
        QTextStream sErr(&err);
        cli::Io io{sOut, sErr};
        args.prepend(fichier);
        SortieImpression s;
        s.code = cli::ImprimerDocument(args, io, catalogue);
        // The streams may still hold buffered text, so they are flushed before the strings are
        // copied into the result.
        sOut.flush();
        sErr.flush();
        s.out = out;
        s.err = err;
        return s;
    }

    FichierGestion f;
    QString fichier;
    QTemporaryDir dir;
    TCatalogueDocuments catalogue;
    // Empty until a producer that records its parameters has run, which lets a test tell "never
    // called" from "called with defaults".
    std::optional<TParametresEdition> recu;
};

} // namespace

TEST_F(ImpressionCliTest, PrintedDocumentGetsTheMenuDefaultsAndWritesThePdf) {
    const QDate aujourdhui = QDate::currentDate();
    const QString pdf = dir.filePath("feuille.pdf");
    // 16/06/2030 lies after the file's year, so the day becomes 31/12/2009 and the default period
    // becomes 1 to 31 December 2009. The requested June plays no part in the period.
    const SortieImpression s = imprimer({"5", "--journee", "16/06/2030", "--pdf", pdf});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    // A day outside the file's year is told, and the nearest day of the year is used.
    EXPECT_TRUE(s.err.contains("outside the management year 2009")) << s.err.toStdString();
    ASSERT_TRUE(recu.has_value());
    EXPECT_EQ(recu->type, TD::FeuilleGlobaleA3);
    EXPECT_EQ(recu->journee, J(31, 12));
    // The period's default is the month of the sheet's day, inside the file's year.
    EXPECT_EQ(recu->periode_du, J(1, 12));
    EXPECT_EQ(recu->periode_au, J(31, 12));
    EXPECT_EQ(recu->fait_le, aujourdhui);
    // Without --modele this type receives -1, whereas the weekly menu gets model 0 by default.
    EXPECT_EQ(recu->modele, -1);
    const int pages = qtest::PagesPdf(pdf);
    EXPECT_GT(pages, 1);
    // The page count announced on stdout must be the one read back from the PDF itself.
    EXPECT_EQ(s.out, pdf + QStringLiteral(": %1 pages\n").arg(pages));
    EXPECT_FALSE(qtest::TextePdf(pdf, 1).trimmed().isEmpty());
}

TEST_F(ImpressionCliTest, GivenParametersReachTheDocument) {
    struct Cas {
        QStringList args;
        std::function<void(const TParametresEdition&)> verifier;
    };
    // The first case mixes three date forms: day/month/year without leading zeros, ISO, and a
    // two-digit year, where 5/3/09 means 5 March 2009. In the menu case, 4 March 2009 is a
    // Wednesday and the expected week runs from Sunday 1 to Saturday 7 March.
    const Cas cas[] = {
        {{"13", "--article", "12", "--du", "1/2/2009", "--au", "2009-02-28", "--fait-le", "5/3/09"},
         [](const TParametresEdition& p) {
             EXPECT_EQ(p.code_art, 12);
             EXPECT_EQ(p.periode_du, J(1, 2));
             EXPECT_EQ(p.periode_au, J(28, 2));
             EXPECT_EQ(p.fait_le, J(5, 3));
         }},
        // The weekly menu: the French printed model and the week of the day.
        {{"17", "--journee", "04/03/2009"},
         [](const TParametresEdition& p) {
             EXPECT_EQ(p.modele, 0);
             EXPECT_EQ(p.periode_du, J(1, 3));
             EXPECT_EQ(p.periode_au, J(7, 3));
         }},
        {{"10", "--fournisseur", "3", "--facture", "41", "--modele", "0"},
         [](const TParametresEdition& p) {
             EXPECT_EQ(p.code_four, 3);
             EXPECT_EQ(p.num_facture, 41);
             EXPECT_EQ(p.modele, 0);
         }},
        {{"14", "--journee", "15/02/2009"},
         [](const TParametresEdition& p) { EXPECT_EQ(p.journee, J(15, 2)); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Cases share recu and the PDF path, so both are cleared; otherwise a run that did nothing
        // could pass on the previous case's results.
        recu.reset();
        const QString pdf = dir.filePath("doc.pdf");
        QFile::remove(pdf);
        const SortieImpression s = imprimer(c.args + QStringList{"--pdf", pdf});
        ASSERT_EQ(s.code, 0) << s.err.toStdString();
        ASSERT_TRUE(recu.has_value());
        c.verifier(*recu);
        EXPECT_GE(qtest::PagesPdf(pdf), 1);
    }
}

TEST_F(ImpressionCliTest, OfficeDocumentsWriteTheFileGivenWithOut) {
    const QString sortie = dir.filePath("feuille.xlsx");
    const SortieImpression s = imprimer({"6", "--out", sortie});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(QFile::exists(sortie));
    // A document written through --out reports its path alone, with no page count.
    EXPECT_EQ(s.out, sortie + "\n");
}

TEST_F(ImpressionCliTest, NothingProducedOrNotBuiltIsRefused) {
    struct Cas {
        QStringList args;
        const char* raison;
    } cas[] = {
        {{"7"}, "document type 7 produced nothing"},
        {{"1"}, "document type 1 is not available in this build"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.raison);
        const QString pdf = dir.filePath("rien.pdf");
        const SortieImpression s = imprimer(c.args + QStringList{"--pdf", pdf});
        EXPECT_EQ(s.code, 2);
        EXPECT_TRUE(s.err.contains(c.raison)) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty());
        // A refused document must not leave an empty or partial PDF behind.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}
