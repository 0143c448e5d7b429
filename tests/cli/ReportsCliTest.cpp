/*
 * Runs the sheet, month, history and menu commands on one small management file and checks their
 * figures, texts, exit codes and error output. The fixture builds a new file for each test, so the
 * expected numbers all follow from the same few movements, and a change to one of them shifts the
 * results of several tests. Most checks parse the JSON output, while the text sheet and the order
 * of the members are checked on the raw output. The remaining cases cover days outside the year
 * and files or arguments that are refused.
 */
#include "CliProcess.h"
#include "FichierGestion.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

using qtest::runCli;

// Output that does not parse gives an empty object, whose members read as 0 or empty text, so
// tests check the exit code before they trust the figures.
QJsonObject json(const qtest::CliResult& r) {
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// Builds the expected array; comparing it with a parsed one checks length, order and exact values
// in one go.
QJsonArray nombres(std::initializer_list<double> v) {
    QJsonArray a;
    for (double x : v) {
        a.append(x);
    }
    return a;
}

// The worked example of the daily sheet, plus a second article, a meal and a menu.
class ReportsCliTest : public testing::Test {
protected:
    // RIZ starts with 10 at 2.00 (20), receives 5 at 3.00 (15) on 2 January and gives out 4 at
    // 2.00 (8) on the 3rd, which leaves 11 units worth 27. SUCRE starts with 3 at 0.1 and gives
    // them all out on the 3rd, so it adds 0.3 to the opening value and to the exits but nothing to
    // the closing value.
    void SetUp() override {
        // Stored before article 1 although the sheet must list it second, which shows that the
        // report orders by code.
        f.article(2, "SUCRE %1", 3, 0.1);
        f.article(1, "RIZ", 10, 2.00);
        f.mouvement(1, 1, 10, J(2, 1), 5, 3.00);
        // Kind 22 is counted under lunch in the reports, and kind 24 on the next line under
        // dinner.
        f.mouvement(2, 1, 22, J(3, 1), 4, 2.00);
        f.mouvement(3, 2, 24, J(3, 1), 3, 0.1);
        // Headcounts for breakfast, lunch, snack and dinner, in that order; the reports repeat
        // them in the same order.
        f.effectif(J(3, 1), 1, 10, 120, 5, 101);
        f.menu(J(3, 1), "CAFE", "RIZ", "GATEAU", "SOUPE");
        chemin = f.chemin();
    }
    FichierGestion f;
    QString chemin;
};

TEST_F(ReportsCliTest, SheetAsJson) {
    const qtest::CliResult r = runCli({"sheet", chemin, "03/01/2009", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = json(r);
    EXPECT_EQ(o["date"].toString(), "2009-01-03");
    const QJsonArray articles = o["articles"].toArray();
    ASSERT_EQ(articles.size(), 2);
    const QJsonObject riz = articles[0].toObject();
    EXPECT_EQ(riz["code"].toInt(), 1);
    EXPECT_EQ(riz["designation"].toString(), "RIZ");
    // The sixth to tenth figures are the amounts for the first five: 10 at 2.00 gives 20, 5 at
    // 3.00 gives 15, and 4 at 2.00 gives 8.
    EXPECT_EQ(riz["values"].toArray(), nombres({10, 5, 0, 0, 4, 20, 15, 0, 0, 8, 0, 2}));
    EXPECT_EQ(riz["veille"].toDouble(), 15);
    EXPECT_EQ(riz["entree"].toDouble(), 0);
    EXPECT_EQ(riz["sortie"].toDouble(), 4);
    // 15 from the day before, plus 0 entered, minus 4 given out.
    EXPECT_EQ(riz["restes"].toDouble(), 11);
    const QJsonObject sucre = articles[1].toObject();
    EXPECT_EQ(sucre["designation"].toString(), "SUCRE %1");
    // Values are written unrounded.
    EXPECT_EQ(sucre["values"].toArray()[9].toDouble(), 3 * 0.1);
    // In double arithmetic 3 * 0.1 is 0.30000000000000004, so this exact comparison would fail if
    // the program rounded to 0.3.
    EXPECT_EQ(sucre["values"].toArray()[5].toDouble(), 3 * 0.1);
    EXPECT_EQ(o["totals"].toArray().size(), 12);
    // The opening quantities of both articles: 10 + 3.
    EXPECT_EQ(o["totals"].toArray()[0].toDouble(), 13);
    // 20 + 15 for RIZ and 0.3 for SUCRE. Sums are compared with a tolerance of a few units in the
    // last place, because their last bits depend on the order of the additions.
    EXPECT_DOUBLE_EQ(o["valeur_veille"].toDouble(), 35 + 3 * 0.1);
    EXPECT_EQ(o["valeur_entrees"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(o["total"].toDouble(), 35 + 3 * 0.1);
    EXPECT_DOUBLE_EQ(o["valeur_sorties"].toDouble(), 8 + 3 * 0.1);
    // 35.3 at the start of the day minus 8.3 given out.
    EXPECT_DOUBLE_EQ(o["valeur_fin"].toDouble(), 27);

    // The same day written the other way gives the same report.
    EXPECT_EQ(runCli({"sheet", chemin, "2009-01-03", "--json"}).out, r.out);
}

TEST_F(ReportsCliTest, SheetAsText) {
    const qtest::CliResult r = runCli({"sheet", chemin, "03/01/2009"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString& t = r.out;
    // The name holds a placeholder on purpose: if it were put into a format string before a later
    // arg() call, its %1 would be replaced and the name would come out wrong.
    EXPECT_TRUE(t.contains("SUCRE %1")) << t.toStdString();
    EXPECT_TRUE(t.contains("Magasin au 03/01/2009")) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("Valeur du magasin à ce jour +27.00\n")))
        << t.toStdString();
}

TEST_F(ReportsCliTest, DaysOutsideTheYearAreClamped) {
    // A day after the year becomes 31 December and a day before it 1 January. The run still
    // succeeds and only warns, and the warning writes the day as dd/MM/yyyy even when it was given
    // in ISO form.
    const struct {
        const char* commande;
        const char* jour;
        const char* attendu;
        const char* avertissement; // on standard error, or nullptr for none
    } cas[] = {
        {"sheet", "15/03/2010", "2009-12-31", "15/03/2010 is outside the management year 2009"},
        {"sheet", "2001-07-01", "2009-01-01", "01/07/2001 is outside the management year 2009"},
        {"menu", "15/03/2010", "2009-12-31", "15/03/2010 is outside the management year 2009"},
        {"sheet", "2009-03-01", "2009-03-01", nullptr},
        {"sheet", "1/3/2009", "2009-03-01", nullptr},
    };
    for (const auto& c : cas) {
        const qtest::CliResult r = runCli({c.commande, chemin, c.jour, "--json"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(json(r)["date"].toString(), c.attendu) << c.commande << " " << c.jour;
        if (c.avertissement) {
            EXPECT_TRUE(r.err.contains(c.avertissement)) << r.err.toStdString();
        } else {
            // A day within the year must leave standard error empty, also when it is written
            // without leading zeros.
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
    // The whole date is clamped, not just its year: May 2010 becomes 31 December 2009 and so month
    // 12, not May 2009.
    const QJsonObject mois = json(runCli({"month", chemin, "2010-05-01", "--json"}));
    EXPECT_EQ(mois["year"].toInt(), 2009);
    EXPECT_EQ(mois["month"].toInt(), 12);
}

TEST_F(ReportsCliTest, MonthAsJson) {
    const qtest::CliResult r = runCli({"month", chemin, "15/01/2009", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = json(r);
    EXPECT_EQ(o["year"].toInt(), 2009);
    EXPECT_EQ(o["month"].toInt(), 1);
    const QJsonArray jours = o["days"].toArray();
    // Every day of the month is listed, with or without movements, so day 3 is at index 2.
    ASSERT_EQ(jours.size(), 31);
    const QJsonObject j3 = jours[2].toObject();
    EXPECT_EQ(j3["day"].toInt(), 3);
    const QJsonArray effectifs = j3["headcount"].toArray();
    ASSERT_EQ(effectifs.size(), 7);
    EXPECT_EQ(effectifs[0].toArray(), nombres({10, 120, 5, 101}));
    // The fixture fills the first of the seven headcount rows, and the others are still written,
    // as zeros.
    EXPECT_EQ(effectifs[6].toArray(), nombres({0, 0, 0, 0}));
    EXPECT_EQ(j3["meal_total"].toArray(), nombres({10, 120, 5, 101}));
    // Breakfast, lunch, snack and dinner again: the 8 of RIZ falls under lunch and the 0.3 of
    // SUCRE under dinner.
    EXPECT_EQ(j3["value"].toArray(), nombres({0, 8, 0, 3 * 0.1}));
    EXPECT_DOUBLE_EQ(j3["total_value"].toDouble(), 8.3);
    // 120 at lunch + 101 at dinner. The persons fed below are half of that, 110.5, without the
    // fraction; the two costs divide the same 8.3 by 110 and by 221.
    EXPECT_EQ(j3["lunch_and_dinner"].toInt(), 221);
    EXPECT_EQ(j3["persons_fed"].toInt(), 110);
    EXPECT_DOUBLE_EQ(j3["cost_per_person"].toDouble(), 8.3 / 110);
    EXPECT_DOUBLE_EQ(j3["cost_per_meal"].toDouble(), 8.3 / 221);
    // A total has no day of its own and carries 0 there. With one active day, its figures equal
    // those of 3 January.
    EXPECT_EQ(o["mois_en_cours"].toObject()["day"].toInt(), 0);
    EXPECT_EQ(o["mois_en_cours"].toObject()["persons_fed"].toInt(), 110);
    // January has no months before it, so the yearly total below is that of the month alone.
    EXPECT_EQ(o["mois_anterieurs"].toObject()["total_value"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(o["cumul_annuel"].toObject()["total_value"].toDouble(), 8.3);
}

TEST_F(ReportsCliTest, HistoryAsJson) {
    const qtest::CliResult r = runCli({"history", chemin, "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray jours = json(r)["days"].toArray();
    // The opening stock, dated the last day of the year before, then the two days that have
    // movements.
    ASSERT_EQ(jours.size(), 3);
    EXPECT_EQ(jours[0].toObject()["date"].toString(), "2008-12-31");
    // Opening stock alone: 10 at 2.00 and 3 at 0.1, before the purchase of 2 January.
    EXPECT_DOUBLE_EQ(jours[0].toObject()["end"].toDouble(), 20 + 3 * 0.1);
    const QJsonObject j3 = jours[2].toObject();
    EXPECT_EQ(j3["date"].toString(), "2009-01-03");
    EXPECT_DOUBLE_EQ(j3["start"].toDouble(), 35 + 3 * 0.1);
    EXPECT_EQ(j3["entries"].toDouble(), 0);
    EXPECT_EQ(j3["breakfast"].toDouble(), 0);
    EXPECT_EQ(j3["lunch"].toDouble(), 8);
    EXPECT_EQ(j3["snack"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(j3["dinner"].toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(j3["exits"].toDouble(), 8.3);
    EXPECT_DOUBLE_EQ(j3["end"].toDouble(), 27);
    EXPECT_EQ(j3["lunch_headcount"].toInt(), 120);
    EXPECT_EQ(j3["dinner_headcount"].toInt(), 101);
    EXPECT_EQ(j3["persons_fed"].toInt(), 110);
    EXPECT_DOUBLE_EQ(j3["expense_per_person"].toDouble(), 8.3 / 110);
}

TEST_F(ReportsCliTest, MenuAsJson) {
    const qtest::CliResult r = runCli({"menu", chemin, "2009-01-03", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = json(r);
    EXPECT_EQ(o["date"].toString(), "2009-01-03");
    EXPECT_EQ(o["menus"].toArray(), (QJsonArray{"CAFE", "RIZ", "GATEAU", "SOUPE"}));
    const QJsonArray lignes = o["lines"].toArray();
    ASSERT_EQ(lignes.size(), 7);
    EXPECT_EQ(lignes[0].toObject()["code"].toInt(), 1);
    EXPECT_EQ(lignes[0].toObject()["label"].toString(), "Internes");
    EXPECT_EQ(lignes[0].toObject()["headcount"].toArray(), nombres({10, 120, 5, 101}));
    // All four meals together: 10 + 120 + 5 + 101.
    EXPECT_EQ(lignes[0].toObject()["sum"].toDouble(), 236);
    EXPECT_EQ(o["meal_total"].toArray(), nombres({10, 120, 5, 101}));
    EXPECT_EQ(o["meal_value"].toArray(), nombres({0, 8, 0, 3 * 0.1}));
    // Each meal's value divided by its own headcount; breakfast and snack have no value and so
    // cost 0.
    EXPECT_EQ(o["meal_cost"].toArray(), nombres({0, 8.0 / 120, 0, 3 * 0.1 / 101}));
    EXPECT_EQ(o["persons_fed"].toInt(), 110);
    EXPECT_DOUBLE_EQ(o["total_value"].toDouble(), 8.3);
    EXPECT_DOUBLE_EQ(o["cost_per_person"].toDouble(), 8.3 / 110);
    EXPECT_DOUBLE_EQ(o["store_value"].toDouble(), 27);
}

TEST_F(ReportsCliTest, RefusedFilesAndArguments) {
    const QString inconnu = f.chemin() + ".absent";
    const QString texte = f.chemin() + ".txt";
    {
        // The inner block closes the file, so the text is on disk before the program reads it.
        QFile t(texte);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("not a database at all, but long enough to be read as one........");
    }
    FichierGestion autre;
    // A real management file that lacks one table; a second file is used so that the fixture's own
    // stays whole for the other rows.
    autre.sql("drop table STOCK");
    const QString sansStock = autre.chemin();
    // A file that cannot serve exits 3, a bad command line 2.
    const struct {
        QStringList args;
        int code;
    } cas[] = {
        {{"sheet", inconnu, "03/01/2009"}, 3},
        {{"history", texte, "--json"}, 3},
        {{"month", sansStock, "03/01/2009"}, 3},
        {{"menu", chemin, "32/01/2009"}, 2},
        {{"sheet", chemin}, 2},
        {{"history", chemin, "03/01/2009"}, 2},
    };
    // A refused run must keep standard output empty, so that a caller who redirects it never gets
    // half a report, and must explain itself on standard error.
    for (const auto& [args, code] : cas) {
        const qtest::CliResult r = runCli(args);
        EXPECT_EQ(r.code, code) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(runCli({"sheet", texte, "03/01/2009"}).err.contains("not a management file"));
    EXPECT_TRUE(runCli({"sheet", inconnu, "03/01/2009"}).err.contains("no such file"));
}

} // namespace

// Members come in the documented order.
TEST_F(ReportsCliTest, JsonMembersInTheDocumentedOrder) {
    struct Case {
        QStringList args;
        QStringList cles; // the top-level members, in order
    };
    const Case cases[] = {
        {{"sheet", chemin, "03/01/2009", "--json"},
         {"date", "articles", "totals", "valeur_veille", "valeur_entrees", "total",
          "valeur_sorties", "valeur_fin"}},
        {{"month", chemin, "03/01/2009", "--json"},
         {"year", "month", "days", "mois_en_cours", "mois_anterieurs", "cumul_annuel"}},
        {{"history", chemin, "--json"}, {"days"}},
        {{"menu", chemin, "03/01/2009", "--json"},
         {"date", "menus", "lines", "meal_total", "meal_value", "meal_cost", "persons_fed",
          "total_value", "cost_per_person", "store_value"}},
    };
    for (const Case& c : cases) {
        const qtest::CliResult r = runCli(c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QStringList cles;
        for (const QString& l : r.out.split(u'\n')) {
            // Top-level members are indented by four spaces and deeper ones by more, so a quote in
            // the fifth place marks a top-level name. For "date" the name starts at index 5 and
            // its closing quote is at 9, which gives 4 characters.
            if (l.startsWith("    \"")) {
                cles << l.mid(5, l.indexOf(u'"', 5) - 5);
            }
        }
        EXPECT_EQ(cles, c.cles) << c.args.first().toStdString();
        EXPECT_FALSE(QJsonDocument::fromJson(r.out.toUtf8()).isNull())
            << c.args.first().toStdString();
    }
    const QString sheet = runCli({"sheet", chemin, "03/01/2009", "--json"}).out;
    // The comma keeps this from matching a code that merely starts with 1, such as 10.
    const int article = sheet.indexOf("\"code\": 1,");
    // indexOf gives -1 when nothing is found, which would pass the "less than" check below.
    ASSERT_GE(article, 0);
    EXPECT_LT(article, sheet.indexOf("\"designation\": \"RIZ\""));
    EXPECT_LT(sheet.indexOf("\"designation\": \"RIZ\""), sheet.indexOf("\"values\": ["));
}
