// qorda-cli print: what is refused before anything is written, with its one-line reason.

#include "CliProcess.h"
#include "FichierGestion.h"
#include "TQuery.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qtest::FichierGestion;

namespace {

// Puts the print subcommand in front, so each case below lists only what follows it: the file, the
// document type, then the options.
qtest::CliResult imprimer(const QStringList& args) {
    return qtest::runCli(QStringList{"print"} + args);
}

} // namespace

TEST(PrintCli, RefusedRequestsSayWhyOnOneLine) {
    FichierGestion f;
    const QString fichier = f.chemin();
    // Closed before the first run, because qorda-cli opens the same file from a process of its
    // own.
    f.fermer();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("doc.pdf");
    struct Cas {
        QStringList args;
        const char* raison;
    };
    // Each reason is looked for as a part of the error text, so a case may quote only the start of
    // it: the one for "0" leaves out the "(1 to 21)" that the one for "22" checks. Apart from the
    // fault it is about, a case gives what its type needs; type 10, for example, gets --facture
    // when --fournisseur is the option left out.
    const Cas cas[] = {
        {{fichier, "6", "--pdf", pdf}, "document type 6 is not a printed-layout document"},
        {{fichier, "10", "--modele", "1", "--fournisseur", "1", "--facture", "1", "--pdf", pdf},
         "document type 10 with this --modele is not a printed-layout document"},
        {{fichier, "17", "--modele", "2", "--pdf", pdf},
         "document type 17 with this --modele is not a printed-layout document"},
        {{fichier, "10", "--facture", "1", "--pdf", pdf}, "document type 10 needs --fournisseur N"},
        {{fichier, "10", "--fournisseur", "1", "--pdf", pdf}, "document type 10 needs --facture N"},
        {{fichier, "18", "--pdf", pdf}, "document type 18 needs --fournisseur N"},
        {{fichier, "2"}, "document type 2 needs --pdf OUT"},
        {{fichier, "22", "--pdf", pdf},
         "\"22\" is not a document type of the print menu (1 to 21)"},
        // 0 is the menu's separator line, no document.
        {{fichier, "0", "--pdf", pdf}, "\"0\" is not a document type of the print menu"},
        {{fichier, "stock", "--pdf", pdf}, "\"stock\" is not a document type of the print menu"},
        {{fichier, "14", "--journee", "31/02/2009", "--pdf", pdf},
         "--journee \"31/02/2009\" is not a date"},
        {{fichier, "13", "--article", "riz", "--pdf", pdf}, "--article \"riz\" is not a number"},
        {{fichier, "2", "--pdf"}, "--pdf needs a value"},
        {{fichier, "2", "--copies", "2", "--pdf", pdf}, "unknown option --copies"},
        {{fichier, "8", "--out", dir.filePath("cantine.xlsx")},
         "document type 8 is kept for organisation type 4"},
        // Written in the document's own format only.
        {{fichier, "17", "--modele", "1", "--out", dir.filePath("menu.rtf")},
         "document type 17 is written as a .docx file"},
        {{fichier, "6", "--out", dir.filePath("feuille.xls")},
         "document type 6 is written as a .xlsx file"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const qtest::CliResult r = imprimer(c.args);
        // 2 is the exit code for a request refused as written; the run on an absent file at the
        // end expects 3 instead.
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.raison)) << r.err.toStdString();
        // One line of ours (Qt may add its own platform notices).
        EXPECT_EQ(r.err.count("qorda-cli:"), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // The cases that give --pdf a value share this one path, so a file left by one of them
        // would fail the later cases as well.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // A file that cannot be used exits with its state's code, as for the other commands.
    const qtest::CliResult absent = imprimer({dir.filePath("absent.mdb"), "2", "--pdf", pdf});
    EXPECT_EQ(absent.code, 3);
    EXPECT_TRUE(absent.err.contains("no such file")) << absent.err.toStdString();
}

TEST(PrintCli, ProgramDocumentsComeOutAsPdf) {
    FichierGestion f;
    f.article(1, QStringLiteral("RIZ"), 10, 2);
    // Movement 1 buys 5 of article 1 at 3 on 2 March: nature 10 is a purchase. Both invoice cases
    // need it, since they look for RIZ in the printed text.
    f.mouvement(1, 1, 10, qtest::J(2, 3), 5, 3);
    // The purchase is supplier 1's, billed on invoice 7.
    f.sql(QStringLiteral("update stock set code_four=1"));
    f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (1, 'BENALI')"));
    // The invoice's period, 1 to 31 March, takes in the purchase of 2 March.
    f.sql(QStringLiteral("insert into factures (code_four, num_facture, date_facture, periode_du,"
                         " periode_au) values (1, 7, '2009-03-05', '2009-03-01', '2009-03-31')"));
    const QString fichier = f.chemin();
    f.fermer();
    QTemporaryDir dir;
    struct Cas {
        const char* type;
        const char* titre;
        QStringList options;
    } cas[] = {
        {"1", "STOCK DU MAGASIN", {}},
        {"4", "FEUILLE DE CONSOMMATION JOURNALIERE", {}},
        // Models other than the spreadsheet's give the printed invoice.
        {"10", "FACTURE", {"--fournisseur", "1", "--facture", "7"}},
        {"10", "FACTURE", {"--fournisseur", "1", "--facture", "7", "--modele", "0"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.type, c.options.join(' ')).toStdString());
        const QString pdf = dir.filePath(QStringLiteral("t%1.pdf").arg(c.type));
        // The two type 10 cases both write t10.pdf. Without this removal the second could pass on
        // the page left by the first.
        QFile::remove(pdf);
        const qtest::CliResult r =
            imprimer(QStringList{fichier, c.type, "--journee", "02/03/2009"} + c.options +
                     QStringList{"--pdf", pdf});
        // Stops the whole test, since without a PDF the text checks below would have nothing to
        // read.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(pdf + ": 1 page")) << r.out.toStdString();
        QProcess texte;
        // "-" sends the text to standard output. The test needs pdftotext on the path; when it
        // cannot be started, waitForFinished returns false and the next line fails.
        texte.start("pdftotext", {pdf, "-"});
        ASSERT_TRUE(texte.waitForFinished(30000));
        const QString t = QString::fromUtf8(texte.readAllStandardOutput());
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titre))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("RIZ"))) << t.toStdString();
    }
}

// The monthly statement from the command line prints the month's figures computed now, as the
// program's window does, even though the file is opened for reading; they are written into the
// file only when asked. Each day's expense is printed to the cent and the month adds those.
TEST(PrintCli, MonthlyStatementPrintsTheComputedBudgetBlock) {
    FichierGestion f;
    f.article(1, QStringLiteral("RIZ"), 100, 2.5);
    f.mouvement(1, 1, 10, qtest::J(1, 3), 10, 2);
    // Two lunches of 1.005 each: 1.01 a day as printed, 2.02 for the month.
    f.mouvement(2, 1, 22, qtest::J(2, 3), 1, 1.005);
    // 1.005 is chosen to tell the two ways of rounding apart: rounding each day gives 1.01 + 1.01
    // = 2.02, while rounding only the month's sum would give 2.01.
    f.mouvement(3, 1, 22, qtest::J(3, 3), 1, 1.005);
    // Four persons on the 2nd and three on the 3rd, in the second of the four groups: the 7 that
    // divides the month's expense.
    f.effectif(qtest::J(2, 3), 1, 0, 4, 0, 0);
    f.effectif(qtest::J(3, 3), 1, 0, 3, 0, 0);
    const QString fichier = f.chemin();
    f.fermer();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("etat.pdf");
    // -layout keeps the cells of a table row on one line, and simplified() reduces the gaps
    // between columns to single spaces. A row can then be compared as plain text whatever the
    // column widths.
    const auto texte = [&] {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    };
    // Reads March's stored figures straight from the file, as expense, persons and store value; an
    // empty list means there is no row for the month. It reopens the file for the query and closes
    // it again, so the next qorda-cli run finds it closed.
    const auto ligneStockee = [&] {
        f.rouvrir();
        std::unique_ptr<TQuery> q = f.module().Requete(
            QStringLiteral("select dep_mois, nbr_mois, valeur_31dec from etat_mensuel"
                           " where mois=3"));
        QList<double> l;
        if (q && !q->IsEmpty()) {
            q->First();
            for (const char* c : {"dep_mois", "nbr_mois", "valeur_31dec"}) {
                l << q->FieldByName(QString::fromLatin1(c)).AsFloat();
            }
        }
        f.fermer();
        return l;
    };

    // The plain run has to come first: both use the same file, and a row kept by --enregistrer
    // would still be there when the other run expects none.
    for (const bool enregistrer : {false, true}) {
        SCOPED_TRACE(enregistrer ? "--enregistrer" : "read only");
        QStringList args{fichier, "14", "--journee", "15/03/2009", "--pdf", pdf};
        if (enregistrer) {
            args << "--enregistrer";
        }
        const qtest::CliResult r = imprimer(args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QString t = texte();
        // 2.02 / 7 persons fed = 0.29; the store at 31 December: 100 × 2.50.
        EXPECT_TRUE(t.contains("2.02 / 7 = 0.29")) << t.toStdString();
        // The row reads: the four groups (0, 7, 0, 0), their sum 7, the expense 2.02, and the cost
        // per person, 2.02 / 7 = 0.2886, printed as 0.29.
        EXPECT_TRUE(t.contains("Totaux du mois 0 7 0 0 7 2.02 0.29")) << t.toStdString();
        EXPECT_TRUE(t.contains("250.00")) << t.toStdString();
        if (enregistrer) {
            EXPECT_EQ(ligneStockee(), (QList<double>{2.02, 7, 250}));
        } else {
            EXPECT_TRUE(ligneStockee().isEmpty());
        }
    }
}
