/*
 * Builds a demo file, asks qorda-cli for one day's balances as JSON, then prints three kinds of
 * daily sheet for that day and compares them with those balances. The JSON figures are first put
 * in the sheet's column order and formatted as it prints them, so rows are compared as text. The
 * totals of the last page are checked against sums of the same texts. The file has to be connected
 * before a document is produced, because ProduireDocument is given no database and works on the
 * open one.
 */
#include "CliProcess.h"
#include "JourneeTestUtil.h"

#include "UCVMontant.h"
#include "UDB.h"
#include "UDemo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using TD = TTypeDocument;

struct Attendu {
    QString code;
    QStringList valeurs;
    bool bouge = false;
};

// The day's balances as `qorda-cli sheet --json` prints them, turned into the sheet's eight
// figures.
std::vector<Attendu> SelonQordaCli(const QString& fichier, const QDate& jour) {
    const qtest::CliResult cli =
        qtest::runCli({QStringLiteral("sheet"), fichier,
                       jour.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("--json")});
    std::vector<Attendu> attendus;
    // gtest's ASSERT macros need a void function, so the failure is recorded and an empty list
    // returned, which the caller's ASSERT_FALSE turns into a stop.
    if (cli.code != 0) {
        ADD_FAILURE() << "qorda-cli sheet failed: " << cli.err.toStdString();
        return attendus;
    }
    const QJsonObject o = QJsonDocument::fromJson(cli.out.toUtf8()).object();
    for (const QJsonValue& a : o.value(QStringLiteral("articles")).toArray()) {
        const QJsonObject article = a.toObject();
        const QJsonArray v = article.value(QStringLiteral("values")).toArray();
        const double veille = article.value(QStringLiteral("veille")).toDouble();
        // In sheet order: stock before the day, entries and their price, the sum of stock and
        // entries, exits with price and value, then what remains. The fourth figure is worked out
        // here: 10 before the day and 4 in give 14.
        const double figures[] = {
            veille,           v[3].toDouble(),
            v[10].toDouble(), veille + v[3].toDouble(),
            v[4].toDouble(),  v[11].toDouble(),
            v[9].toDouble(),  article.value(QStringLiteral("restes")).toDouble()};
        Attendu e;
        // Two digits at least, like the sheet's labels: 7 gives "07", 123 stays "123".
        e.code = QStringLiteral("%1").arg(article.value(QStringLiteral("code")).toInt(), 2, 10,
                                          QLatin1Char('0'));
        for (double f : figures) {
            e.valeurs << FormatMontantBrut(f);
        }
        for (int i = 0; i < 5; ++i) {
            e.bouge = e.bouge || v[i].toDouble() != 0;
        }
        attendus.push_back(e);
    }
    return attendus;
}

} // namespace

// The sheets of a demo year print, row by row and in their totals, the figures of
// `qorda-cli sheet` for the same day.
TEST(FeuilleDemo, FiguresEqualThoseOfQordaCliSheet) {
    qtest::ScopedHome home;
    qtest::IdentiteDeTest();
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    ParametresDemo p;
    p.annee = 2009;
    p.mouvements = 6000;
    ASSERT_EQ(CreerDossierDemo(chemin, p, QDir(qtest::binDir()).filePath(QStringLiteral("fc.new"))),
              QString());
    const QDate jour(2009, 3, 16);
    const auto attendus = SelonQordaCli(chemin, jour);
    ASSERT_FALSE(attendus.empty());

    qtest::ScriptedDialogs dialogues;
    Tfdb module;
    ASSERT_EQ(module.Connecter(chemin), QString());
    module.LoadOptions();
    module.CreerListeCategories();

    struct Cas {
        TTypeDocument type;
        double table;
        bool mouvementSeul;
    } cas[] = {{TD::FeuilleMouvementsA3, 8 + 34 + 8 * 19 + 1, true},
               {TD::FeuilleGlobaleA4, 8 + 22 + 8 * 14.5 + 1, false},
               {TD::FeuilleGlobaleA3, 8 + 34 + 8 * 19 + 1, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "type " << Numero(c.type));
        std::vector<Attendu> voulus;
        // The movement sheet is expected to leave out articles whose first five JSON values are
        // all zero; the global sheets keep them.
        for (const Attendu& a : attendus) {
            if (a.bouge || !c.mouvementSeul) {
                voulus.push_back(a);
            }
        }
        const auto r = qtest::ProduireDocument(c.type, jour, dir.path());
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        QList<qtest::LigneLue> lignes;
        qtest::PageFeuilleLue derniere;
        for (int page = 1; page <= r.pages; ++page) {
            // Overwritten on each page, so after the loop it holds the last page, whose totals
            // cover the whole sheet.
            derniere = qtest::LirePageFeuille(qtest::TexteMisEnPage(r.pdf, page, c.table));
            lignes << derniere.lignes;
        }
        ASSERT_EQ(size_t(lignes.size()), voulus.size());
        std::array<double, 8> sommes{};
        for (size_t i = 0; i < voulus.size(); ++i) {
            EXPECT_EQ(lignes[int(i)].libelle.section(QLatin1Char('-'), 0, 0), voulus[i].code);
            EXPECT_EQ(lignes[int(i)].valeurs, voulus[i].valeurs) << voulus[i].code.toStdString();
            for (int col = 0; col < 8; ++col) {
                // Adds the formatted figures, not the raw JSON numbers, so the expected total
                // carries the same rounding as the rows.
                sommes[size_t(col)] += voulus[i].valeurs[col].toDouble();
            }
        }
        ASSERT_EQ(derniere.totaux.size(), 1);
        // Columns 2 and 5 are unit prices, which the totals line does not add up.
        for (int col : {0, 1, 3, 4, 6, 7}) {
            EXPECT_EQ(derniere.totaux[0].valeurs[col], FormatMontantBrut(sommes[size_t(col)]))
                << "column " << col;
        }
    }
}
