// qorda-cli print: what is refused before anything is written, with its one-line reason.

#include "FichierGestion.h"
#include "TestDirs.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using qtest::FichierGestion;

namespace {

struct Resultat {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Resultat imprimer(const QStringList& args) {
    QProcess p;
    p.start(qtest::binDir() + "/qorda-cli", QStringList{"print"} + args);
    Resultat r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        ADD_FAILURE() << "qorda-cli did not run: " << p.errorString().toStdString();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

TEST(PrintCli, RefusedRequestsSayWhyOnOneLine) {
    FichierGestion f;
    const QString fichier = f.chemin();
    f.fermer();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("doc.pdf");
    struct Cas {
        QStringList args;
        const char* raison;
    };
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
        {{fichier, "19", "--pdf", pdf}, "\"19\" is not a document type of the print menu"},
        {{fichier, "stock", "--pdf", pdf}, "\"stock\" is not a document type of the print menu"},
        {{fichier, "14", "--journee", "31/02/2009", "--pdf", pdf},
         "--journee \"31/02/2009\" is not a date"},
        {{fichier, "13", "--article", "riz", "--pdf", pdf}, "--article \"riz\" is not a number"},
        {{fichier, "2", "--pdf"}, "--pdf needs a value"},
        {{fichier, "2", "--copies", "2", "--pdf", pdf}, "unknown option --copies"},
        {{fichier, "8", "--out", dir.filePath("cantine.xlsx")},
         "document type 8 is kept for organisation type 4"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Resultat r = imprimer(c.args);
        EXPECT_EQ(r.code, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.raison)) << r.err.toStdString();
        // One line of ours (Qt may add its own platform notices).
        EXPECT_EQ(r.err.count("qorda-cli:"), 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // A file that cannot be used exits with its state's code, as for the other commands.
    const Resultat absent = imprimer({dir.filePath("absent.mdb"), "2", "--pdf", pdf});
    EXPECT_EQ(absent.code, 3);
    EXPECT_TRUE(absent.err.contains("no such file")) << absent.err.toStdString();
}

TEST(PrintCli, ProgramDocumentsComeOutAsPdf) {
    FichierGestion f;
    f.article(1, QStringLiteral("RIZ"), 10, 2);
    f.mouvement(1, 1, 10, qtest::J(2, 3), 5, 3);
    // The purchase is supplier 1's, billed on invoice 7.
    f.sql(QStringLiteral("update stock set code_four=1"));
    f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (1, 'BENALI')"));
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
        QFile::remove(pdf);
        const Resultat r = imprimer(QStringList{fichier, c.type, "--journee", "02/03/2009"} +
                                    c.options + QStringList{"--pdf", pdf});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith((pdf + ": 1 page").toUtf8())) << r.out.toStdString();
        QProcess texte;
        texte.start("pdftotext", {pdf, "-"});
        ASSERT_TRUE(texte.waitForFinished(30000));
        const QString t = QString::fromUtf8(texte.readAllStandardOutput());
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titre))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("RIZ"))) << t.toStdString();
    }
}
