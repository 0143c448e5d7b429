/*
 * Runs the command-line program on a small stock file and follows a stock count to its effects.
 * The difference between counted and book quantity becomes a movement, code 29 for a loss and 10
 * for a surplus, and the tests look for it in the table, the daily sheet, the printed documents
 * and the next year's opening. Exit code 2 marks input that cannot be used, 1 a count that the
 * stock or user rules refuse.
 */
#include "CliProcess.h"
#include "EtatOutils.h"
#include "FichierGestion.h"
#include "TestDirs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;
using qtest::runCli;

namespace {

// RIZ 100 at 6.00 and SEL 50 at 2.00 on 31/12; the count of 31/01 finds 97.5 and 52.
class InventaireCliTest : public testing::Test {
protected:
    void SetUp() override {
        f.article(1, "RIZ (KG)", 100, 6);
        f.article(2, "SEL (KG)", 50, 2);
        comptes = f.dossier() + QStringLiteral("/comptes.csv");
        // A heading line and blanks around a quantity are accepted, unlike blanks inside one ("9
        // 7" is refused below).
        qtest::writeFile(comptes, "code;quantity\n1;97.5\n2; 52 \n");
    }
    // The opening stock is no movement, so the table starts empty and this shows exactly what was
    // posted.
    int mouvements() { return f.valeur(QStringLiteral("select count(*) from stock")).toInt(); }
    FichierGestion f;
    QString comptes;
};

TEST_F(InventaireCliTest, DryRunPrintsTheVariancesThenTheCountPostsThem) {
    qtest::CliResult r =
        runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes, "--dry-run", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray lignes = o["foodstuffs"].toArray();
    ASSERT_EQ(lignes.size(), 2);
    const QJsonObject riz = lignes[0].toObject();
    EXPECT_EQ(riz["code"].toInt(), 1);
    EXPECT_DOUBLE_EQ(riz["book"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(riz["counted"].toDouble(), 97.5);
    EXPECT_DOUBLE_EQ(riz["difference"].toDouble(), -2.5);
    EXPECT_DOUBLE_EQ(riz["price"].toDouble(), 6);
    // -2.5 x 6.00 = -15: a negative difference is a loss, valued at the article's price.
    EXPECT_DOUBLE_EQ(riz["value"].toDouble(), -15);
    EXPECT_DOUBLE_EQ(o["book_value"].toDouble(), 700);
    // 97.5 x 6 + 52 x 2 = 585 + 104 = 689, which is also 700 less the losses of 15 plus the
    // surpluses of 4.
    EXPECT_DOUBLE_EQ(o["counted_value"].toDouble(), 689);
    EXPECT_DOUBLE_EQ(o["losses"].toDouble(), 15);
    EXPECT_DOUBLE_EQ(o["surpluses"].toDouble(), 4);
    EXPECT_EQ(mouvements(), 0);

    r = runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Quantities are stored positive; the code gives the direction, so the missing 2.5 goes out
    // under 29 and the extra 2 comes in under 10.
    EXPECT_EQ(f.lire(QStringLiteral("select code_art||':'||nat_op||':'||quantite from stock "
                                    "order by num_mvt")),
              QStringLiteral("1:29:2.5|2:10:2.0"));
    r = runCli({"sheet", f.chemin(), "31/01/2009", "--json"});
    const QJsonObject feuille = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_DOUBLE_EQ(feuille["valeur_fin"].toDouble(), 689);
}

TEST_F(InventaireCliTest, BadCountsAreRefusedWholeAndNothingIsPosted) {
    struct Cas {
        const char* contenu;
        const char* message;
    };
    // The fifth case opens with a valid line, which shows that one bad line refuses the file
    // whole.
    const Cas cas[] = {
        {"1;97,5\n", "the decimal separator is a dot"},
        {"1;9 7\n", "a quantity has no blanks"},
        {"1;97KG\n", "is not a quantity"},
        {"1;-1\n", "a counted quantity is not negative"},
        {"2;50\n3;1\n", "3 is not a foodstuff of the file"},
        {"1;5\n1;6\n", "foodstuff 1 is counted twice"},
        {"1\n", "expected \"code;quantity\""},
        {"1;\n", "no quantity"},
    };
    for (const Cas& c : cas) {
        qtest::writeFile(comptes, c.contenu);
        const qtest::CliResult r =
            runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes});
        EXPECT_EQ(r.code, 2) << c.contenu;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("nothing was posted"))) << c.contenu;
    }
    // The counts file still holds the last bad line, yet the message is about the date.
    const qtest::CliResult r = runCli({"inventory", f.chemin(), "31/12/2010", "--counts", comptes});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("outside the management year 2009")));
    // A later exit that the loss would leave short: the stock check names the day.
    f.mouvement(1, 1, 22, J(3, 2), 99, 6);
    // Counting 90 against 100 would post a loss of 10 in January; the exit of 99 in February would
    // then leave 90 - 99 = -9, where 100 covered it.
    qtest::writeFile(comptes, "1;90\n");
    const qtest::CliResult negatif =
        runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes});
    EXPECT_EQ(negatif.code, 1);
    EXPECT_TRUE(negatif.err.contains(QStringLiteral("03/02/2009"))) << negatif.err.toStdString();
    // The one row is the exit added above: neither the bad files nor the refused count left
    // anything.
    EXPECT_EQ(mouvements(), 1);
}

TEST_F(InventaireCliTest, AFileWithUsersIsCountedByAnAOrBUser) {
    f.sql(QStringLiteral("insert into users (username, password, priorite) values ('ALI', '', "
                         "'B'), ('OMAR', '', 'C')"));
    // Once the file has users, a count that names none is refused, as is one by a user of priority
    // C.
    EXPECT_EQ(runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes}).code, 1);
    EXPECT_EQ(
        runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes, "--user", "OMAR"}).code,
        1);
    EXPECT_EQ(mouvements(), 0);
    const qtest::CliResult r =
        runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes, "--user", "ALI"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(mouvements(), 2);
    EXPECT_EQ(f.valeur(QStringLiteral("select utilisateur from journal where nom_table='STOCK' "
                                      "limit 1")),
              QStringLiteral("ALI"));
}

TEST_F(InventaireCliTest, ExpiringListsTheDatedStockOnHand) {
    f.mouvement(1, 1, 10, J(5, 1), 30, 6);
    f.sql(QStringLiteral("update stock set peremption='2009-01-25' where num_mvt=1"));
    qtest::CliResult r = runCli({"expiring", f.chemin(), "15/01/2009", "--json"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    ASSERT_EQ(o["foodstuffs"].toArray().size(), 1);
    const QJsonObject riz = o["foodstuffs"].toArray()[0].toObject();
    EXPECT_EQ(riz["earliest"].toString(), "2009-01-25");
    EXPECT_DOUBLE_EQ(riz["expiring"].toDouble(), 30);
    // 100 at opening and 30 entered: the undated 100 is in stock but not in what expires.
    EXPECT_DOUBLE_EQ(riz["stock"].toDouble(), 130);
    // Five days from 15 January end on the 20th, short of the 25th; the default span above reaches
    // it.
    r = runCli({"expiring", f.chemin(), "15/01/2009", "--days", "5", "--json"});
    o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["foodstuffs"].toArray().size(), 0);
    EXPECT_EQ(runCli({"expiring", f.chemin(), "15/01/2009", "--days", "x"}).code, 2);
}

TEST_F(InventaireCliTest, TheCountsDocumentsAddUpAndKeepWhatWasCounted) {
    const QString pdf = f.dossier() + QStringLiteral("/doc.pdf");
    const auto imprimer = [&](const QStringList& plus) {
        QStringList args = {"print", f.chemin(), "", "--journee", "31/01/2009", "--pdf", pdf};
        // The first item is the document number and takes the empty slot; the rest are further
        // options, put at the end.
        args[2] = plus.first();
        args << plus.mid(1);
        const qtest::CliResult r = runCli(args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // Runs of blanks become one, so that a row of the document can be sought as a single
        // string.
        return qtest::TextePdf(pdf).simplified();
    };
    // The count sheet, with and without the book quantities.
    QString t = imprimer({"19"});
    EXPECT_TRUE(t.contains(QStringLiteral("FEUILLE DE COMPTAGE")));
    EXPECT_TRUE(t.contains(QStringLiteral("RIZ (KG) KG 100.00"))) << t.toStdString();
    t = imprimer({"19", "--modele", "1"});
    EXPECT_TRUE(t.contains(QStringLiteral("RIZ (KG) KG")));
    EXPECT_FALSE(t.contains(QStringLiteral("100.00"))) << t.toStdString();
    // Before a count the report says there is none and shows the books.
    t = imprimer({"20"});
    EXPECT_TRUE(t.contains(QStringLiteral("aucun comptage ce jour : quantités en écritures")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Valeur du magasin comptée : 700.00")));

    ASSERT_EQ(runCli({"inventory", f.chemin(), "31/01/2009", "--counts", comptes}).code, 0);
    // A loss typed later that day is no part of the count.
    ASSERT_EQ(runCli({"post", f.chemin(), "--date", "31/01/2009", "--article", "2", "--nature",
                      "29", "--quantity", "1", "--price", "2", "--reason", "Avarié"})
                  .code,
              0);
    // The report keeps the count as it was made: SEL stays at 50 and 52 and the losses at 15,
    // where the later loss of 1 x 2.00 would make them 17.
    t = imprimer({"20"});
    for (const char* attendu :
         {"PROCÈS-VERBAL D'INVENTAIRE", "1 RIZ (KG) 100.00 97.50 -2.50 6.00 600.00 585.00 -15.00",
          "2 SEL (KG) 50.00 52.00 2.00 2.00 100.00 104.00 4.00",
          "Valeur du magasin en écritures : 700.00", "Pertes (manquants) : 15.00",
          "Excédents : 4.00", "Valeur du magasin comptée : 689.00", "Le Magasinier",
          "Le Gestionnaire", "Le Chef d'Établissement"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu << "\n" << t.toStdString();
    }
}

TEST_F(InventaireCliTest, TheNewYearStartsFromTheCountedStock) {
    qtest::writeFile(comptes, "1;97.5\n2;52\n");
    // A count on the last day changes the closing stock, and the new year opens with it: 97.5 and
    // 52, not the 100 and 50 of the books.
    ASSERT_EQ(runCli({"inventory", f.chemin(), "31/12/2009", "--counts", comptes}).code, 0);
    const QString suivant = f.dossier() + QStringLiteral("/DOS1_2010.MDB");
    const qtest::CliResult r = runCli({"newyear", f.chemin(), suivant, "2010"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const qtest::CliResult feuille = runCli({"sheet", suivant, "01/01/2010", "--json"});
    const QJsonArray articles =
        QJsonDocument::fromJson(feuille.out.toUtf8()).object()["articles"].toArray();
    ASSERT_EQ(articles.size(), 2);
    // On 1 January no movement precedes the day, so the stock of the evening before is the opening
    // stock carried over.
    EXPECT_DOUBLE_EQ(articles[0].toObject()["veille"].toDouble(), 97.5);
    EXPECT_DOUBLE_EQ(articles[1].toObject()["veille"].toDouble(), 52);
}

TEST_F(InventaireCliTest, TheDailySheetTakesTheLossesOutOfTheCostPerPerson) {
    // 10 of RIZ for lunch (60.00), 5 lost (30.00), 20 persons fed.
    f.mouvement(1, 1, 22, J(5, 1), 10, 6);
    f.mouvement(2, 1, 29, J(5, 1), 5, 6);
    f.effectif(J(5, 1), 1, 0, 20, 0, 20);
    const QString pdf = f.dossier() + QStringLiteral("/feuille.pdf");
    const qtest::CliResult r =
        runCli({"print", f.chemin(), "4", "--journee", "05/01/2009", "--pdf", pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString t = qtest::TextePdf(pdf).simplified();
    // Both movements leave the store, 60 + 30 = 90, with the lost part shown apart.
    EXPECT_TRUE(t.contains(QStringLiteral("Sorties 90.00 dont pertes 30.00 (hors consommation)")))
        << t.toStdString();
    // Only the lunch is divided among the persons: counting the losses would give 90 / 20 = 4.50.
    EXPECT_TRUE(t.contains(QStringLiteral("60.00 / 20 = 3.00"))) << t.toStdString();
}

} // namespace
