/*
 * Prints a day's stock sheets from a small management file filled for each test, then checks the
 * text read back from the PDF. The fixture's file has to be filled before Produire is called,
 * because it prints what the file holds at that moment. The page text goes from TexteMisEnPage,
 * often cut to the table's strip, to LirePageFeuille, which gives article rows, totals lines and
 * carried lines. Figures are compared as printed strings, so rounding and the "--" marks are
 * checked along with the amounts.
 */
#include "JourneeTestUtil.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using qtest::J;

namespace {

using TD = TTypeDocument;

// Left strips holding the sheet's table alone (margin + label + eight figures), per paper.
constexpr double kTableA4 = 8 + 22 + 8 * 14.5 + 1;
// The sums come to 147 for A4 and 195 for A3. A strip that is too wide would let the text of the
// menu and headcounts block mix with the rows; one that is too narrow would lose the last figures.
constexpr double kTableA3 = 8 + 34 + 8 * 19 + 1;

// Google Test builds a new fixture object for each test, so articles and movements put in by one
// test are not there for the next.
class FeuilleJournee : public ::testing::Test {
protected:
    // SetUp runs after the members are built and before the test's body, so the identity is set
    // with home and fichier already in place.
    void SetUp() override { qtest::IdentiteDeTest(); }

    // `n` articles 1..n, each with an opening stock, an entry before the day, and an entry and
    // a lunch exit on 10 March, so every figure column is filled and differs from row to row.
    void Articles(int n) {
        QStringList articles, mouvements;
        // The movement number runs on across the articles: article 1 takes 1 to 3, article 2 takes
        // 4 to 6.
        int num = 0;
        for (int i = 1; i <= n; ++i) {
            articles << QStringLiteral("(%1, 'DENREE %1', 2.5, 0, %1, 2.5, 0)").arg(i);
            const auto mvt = [&](int nat, const char* jour, double q, double pu) {
                // arg() replaces all the places that hold the same marker, so the one date given
                // for %4 fills DATE_OP, DATE_BC and DATE_BL.
                mouvements << QStringLiteral("(%1, %2, %3, '%4', %5, %6, 0, 0, '%4', 0, '%4', '')")
                                  .arg(++num)
                                  .arg(i)
                                  .arg(nat)
                                  .arg(QLatin1String(jour))
                                  .arg(q)
                                  .arg(pu);
            };
            mvt(10, "2009-03-05", 0.5 * i, 2.0);
            // The price goes round 4, 5, 6, 3 as i grows, so neighbouring rows never share it.
            mvt(10, "2009-03-10", 2, 3.0 + i % 4);
            // 1.25 at 2.5 makes 3.125, which two decimals cannot hold. Over 58 rows the exact sum
            // is 181.25, but rows printed as 3.13 add up to 181.54, so this column shows whether
            // the totals agree with the printed rows.
            mvt(22, "2009-03-10", 1.25, 2.5);
        }
        // n must be at least 1: with no rows the statement would stop after "values", which is not
        // valid SQL.
        fichier.sql(QStringLiteral("insert into ARTICLES (CODE_ART, DESIGNATION, PU, CODE_FOUR,"
                                   " QT31DEC, PU31DEC, VAL31DEC) values ") +
                    articles.join(QLatin1Char(',')));
        fichier.sql(QStringLiteral("insert into STOCK (NUM_MVT, CODE_ART, NAT_OP, DATE_OP,"
                                   " QUANTITE, PU, CODE_FOUR, NUM_BC, DATE_BC, NUM_BL, DATE_BL,"
                                   " OBS) values ") +
                    mouvements.join(QLatin1Char(',')));
    }

    // The default day is 10 March, the one Articles gives its day movements. EXPECT is used since
    // ASSERT cannot stand in a function that returns a value: after a failure the test goes on
    // with the returned result, so callers check the page count before they rely on it.
    qtest::Produit Produire(TTypeDocument type, const QDate& jour = J(10, 3)) {
        auto r = qtest::ProduireDocument(type, jour, dossier.path());
        EXPECT_TRUE(r.ok) << r.erreur.toStdString();
        return r;
    }

    // Members are built in the order they are declared and destroyed in reverse, so home is in
    // place before fichier is made and is still there when fichier goes.
    qtest::ScopedHome home;
    qtest::FichierGestion fichier;
    QTemporaryDir dossier;
};

// The sum of a column over the rows as printed, with two decimals.
QString Somme(const QList<qtest::LigneLue>& lignes, int colonne) {
    double s = 0;
    for (const auto& l : lignes) {
        // Text that is no number, such as "--", counts as 0, as does a column the row does not
        // have.
        s += l.valeurs.value(colonne).toDouble();
    }
    // Going back to two decimals removes the small binary error of the additions. No thousands
    // separator is written, so the sheet's totals are expected without one too.
    return QString::number(s, 'f', 2);
}

} // namespace

TEST_F(FeuilleJournee, PagesCarryTheirTotals) {
    struct Cas {
        TTypeDocument type;
        int articles;
        QList<int> lignesParPage;
    };
    // The counts sit on both sides of a page break. An A4 sheet takes 58 rows on page 1 and 56 on
    // page 2, so 114 rows fill two pages and 115 push one row onto a third; an A3 sheet takes 87
    // on page 1.
    const Cas cas[] = {
        {TD::FeuilleGlobaleA4, 58, {58}},      {TD::FeuilleGlobaleA4, 59, {58, 1}},
        {TD::FeuilleGlobaleA4, 114, {58, 56}}, {TD::FeuilleGlobaleA4, 115, {58, 56, 1}},
        {TD::FeuilleGlobaleA3, 87, {87}},      {TD::FeuilleGlobaleA3, 88, {87, 1}},
    };
    int fait = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << "type " << Numero(c.type) << ", " << c.articles << " rows");
        // fait holds the number of articles now in the file, so two cases in a row with the same
        // count would share their rows. Articles numbers from 1 again, so the old rows are deleted
        // first.
        if (c.articles != fait) {
            fichier.sql(QStringLiteral("delete from STOCK"));
            fichier.sql(QStringLiteral("delete from ARTICLES"));
            Articles(c.articles);
            fait = c.articles;
        }
        const auto r = Produire(c.type);
        // Stops here on a wrong page count, since the loop below uses the page number as an index
        // into lignesParPage.
        ASSERT_EQ(r.pages, c.lignesParPage.size());
        const double table = c.type == TD::FeuilleGlobaleA4 ? kTableA4 : kTableA3;
        QList<qtest::LigneLue> toutes;
        // Totals of the page before, empty on page 1. Each page is asserted to have one totals
        // line, so from page 2 on the first element exists.
        QList<qtest::LigneLue> precedents;
        for (int p = 1; p <= r.pages; ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p);
            const auto page = qtest::LirePageFeuille(qtest::TexteMisEnPage(r.pdf, p, table));
            ASSERT_EQ(page.lignes.size(), c.lignesParPage[p - 1]);
            toutes << page.lignes;
            ASSERT_EQ(page.totaux.size(), 1);
            const bool derniere = p == r.pages;
            EXPECT_EQ(page.totaux[0].libelle, derniere ? QStringLiteral("T O T A U X........")
                                                       : QStringLiteral("REPORT TOTAUX"));
            if (p == 1) {
                EXPECT_TRUE(page.report.isEmpty());
            } else {
                // The carried line is the totals line of the page before.
                ASSERT_EQ(page.report.size(), 1);
                EXPECT_EQ(page.report[0].valeurs, precedents[0].valeurs);
            }
            // Running totals: every page's totals cover all rows printed so far; the two
            // unit-price columns are never added up.
            for (int col = 0; col < 8; ++col) {
                if (col == 2 || col == 5) {
                    EXPECT_EQ(page.totaux[0].valeurs[col], QStringLiteral("--"));
                } else {
                    // toutes already holds this page's rows, so the expected figure is the sum of
                    // the rounded amounts a reader can add up from page 1 to here.
                    EXPECT_EQ(page.totaux[0].valeurs[col], Somme(toutes, col)) << "column " << col;
                }
            }
            precedents = page.totaux;
            // The menu and headcounts block is on page 1 only.
            EXPECT_EQ(
                qtest::TexteMisEnPage(r.pdf, p).contains(QStringLiteral("Effectifs de la Journée")),
                p == 1);
        }
        // Codes run from 1 without a gap, so the labels show that no row is lost, repeated or out
        // of order across a page break. The code is padded to at least two digits: "07-", but
        // "100-".
        for (int i = 0; i < toutes.size(); ++i) {
            EXPECT_TRUE(toutes[i].libelle.startsWith(
                QStringLiteral("%1-").arg(i + 1, 2, 10, QLatin1Char('0'))))
                << toutes[i].libelle.toStdString();
        }
    }
}

// Labels print whole, however narrow the column (the A4 one cut them to 13 characters).
TEST_F(FeuilleJournee, LabelsPrintWholeAndPricesNeverTotalled) {
    // One row only: its unit prices are shown, the totals line still leaves them out.
    fichier.article(7, QStringLiteral("HARICOTS BLANCS SECS"), 10, 2);
    fichier.mouvement(1, 7, 10, J(10, 3), 4, 3.5);
    fichier.mouvement(2, 7, 22, J(10, 3), 3, 2.25);
    struct Cas {
        TTypeDocument type;
        double table;
        QString libelle;
    } cas[] = {{TD::FeuilleMouvementsA4, kTableA4, QStringLiteral("07-HARICOTS BLANCS SECS")},
               {TD::FeuilleGlobaleA4, kTableA4, QStringLiteral("07-HARICOTS BLANCS SECS")},
               {TD::FeuilleMouvementsA3, kTableA3, QStringLiteral("07-HARICOTS BLANCS SECS")},
               {TD::FeuilleGlobaleA3, kTableA3, QStringLiteral("07-HARICOTS BLANCS SECS")}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "type " << Numero(c.type));
        const auto r = Produire(c.type);
        ASSERT_EQ(r.pages, 1);
        const auto page = qtest::LirePageFeuille(qtest::TexteMisEnPage(r.pdf, 1, c.table));
        ASSERT_EQ(page.lignes.size(), 1);
        EXPECT_EQ(page.lignes[0].libelle, c.libelle);
        // 10 in stock and 4 received at 3.50 make 14; 3 issued at 2.25 are worth 6.75 and leave
        // 11.
        EXPECT_EQ(page.lignes[0].valeurs,
                  QStringList({"10.00", "4.00", "3.50", "14.00", "3.00", "2.25", "6.75", "11.00"}));
        ASSERT_EQ(page.totaux.size(), 1);
        EXPECT_EQ(page.totaux[0].valeurs,
                  QStringList({"10.00", "4.00", "--", "14.00", "3.00", "--", "6.75", "11.00"}));
    }
}

TEST_F(FeuilleJournee, MovementSheetsKeepOnlyArticlesThatHeldStock) {
    fichier.article(1, QStringLiteral("JAMAIS UTILISE"), 0, 0);
    fichier.article(2, QStringLiteral("OUVERTURE SEULE"), 5, 2);
    // Came in and went out before the day: nothing left, but it moved.
    fichier.article(3, QStringLiteral("EPUISE"), 0, 0);
    fichier.mouvement(1, 3, 10, J(2, 3), 4, 2);
    fichier.mouvement(2, 3, 22, J(3, 3), 4, 2);
    // Moves only after the day.
    fichier.article(4, QStringLiteral("LIVRE PLUS TARD"), 0, 0);
    fichier.mouvement(3, 4, 10, J(20, 3), 4, 2);
    // The movement sheet keeps 02 for its opening stock and 03 for its earlier movements, though
    // its balance is 0. It drops 01, which has neither, and 04, whose only movement is on the
    // 20th. The global sheet lists all four.
    const struct {
        TTypeDocument type;
        QStringList codes;
    } cas[] = {{TD::FeuilleMouvementsA4, {"02", "03"}},
               {TD::FeuilleGlobaleA4, {"01", "02", "03", "04"}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << "type " << Numero(c.type));
        const auto r = Produire(c.type);
        const auto page = qtest::LirePageFeuille(qtest::TexteMisEnPage(r.pdf, 1, kTableA4));
        QStringList codes;
        for (const auto& l : page.lignes) {
            // Takes the text before the first dash, so a dash inside a designation would do no
            // harm.
            codes << l.libelle.section(QLatin1Char('-'), 0, 0);
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(FeuilleJournee, FirstPageShowsTheDaysMenuHeadcountsAndCostPerPerson) {
    fichier.article(1, QStringLiteral("RIZ"), 50, 2);
    fichier.article(2, QStringLiteral("VIANDE"), 20, 4.4);
    fichier.mouvement(1, 1, 22, J(10, 3), 10, 2.0);
    // Natures 22 and 24 both count as exits: 10 × 2.00 and 5 × 4.40 give the 42.00 shown in the
    // cost line.
    fichier.mouvement(2, 2, 24, J(10, 3), 5, 4.4);
    fichier.effectif(J(10, 3), 1, 0, 120, 0, 101);
    fichier.effectif(J(10, 3), 6, 0, 3, 0, 2);
    fichier.menu(J(10, 3), QStringLiteral("CAFE AU LAIT"), QStringLiteral("RIZ A LA VIANDE"),
                 QStringLiteral("GATEAU"), QStringLiteral("SOUPE DE LEGUMES"));
    // The expected line shows m1, m2 and m4: the NULL in m4 gives "--", and the 0 in m3 is not
    // printed. The long list test below confirms it, where 1, 1, 0, 1 reads as 1 1 1.
    fichier.sql(QStringLiteral("insert into menu_liste (date_menu, code_categ, num_ord, nom, m1,"
                               " m2, m3, m4) values ('2009-03-10', 6, 1, 'BENALI AHMED', 1, 1,"
                               " 0, NULL), ('2009-03-10', 5, 1, 'AUTRE CATEGORIE', 1, 1, 1, 1)"));
    const auto r = Produire(TD::FeuilleMouvementsA4);
    ASSERT_EQ(r.pages, 1);
    // No width is given here, because the block and the header lie outside the table's strip.
    const QString texte = qtest::TexteMisEnPage(r.pdf, 1);
    const char* attendus[] = {
        // Names padded with dots to 19 characters; a zero headcount shows "--". A longer name
        // goes on to indented lines, whole.
        R"(Internes\.{11}\s+--\s+120\s+101)", R"(Personnel\.{10}\s+--\s+3\s+2)",
        R"((?m)^\s+hospitalisé$)", R"(-{19}\s+----\s+----\s+----)",
        R"(Totaux\.{7}\s+0\s+123\s+103)",
        // (123 + 103) / 2 persons fed; 20.00 + 22.00 of exits.
        R"(Moyenne des personnes nourries : 113)", R"(42\.00 / 113 = 0\.37)", R"(CAFE AU LAIT)",
        R"(RIZ A LA VIANDE)", R"(GATEAU)", R"(SOUPE DE LEGUMES)",
        // The hospitalised staff of category 6 only; a missing meal shows "--".
        R"(BENALI AHMED\s+1\s+1\s+--)",
        // The organisation header.
        R"(REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE)",
        R"(MINISTERE DE L'EDUCATION NATIONALE)", R"(LYCEE IBN KHALDOUN W\. ORAN)",
        R"(FEUILLE DE CONSOMMATION JOURNALIERE)", R"(Journée du 10/03/2009)"};
    for (const char* a : attendus) {
        EXPECT_TRUE(texte.contains(QRegularExpression(QString::fromUtf8(a)))) << a;
    }
    EXPECT_FALSE(texte.contains(QStringLiteral("AUTRE CATEGORIE")));
}

TEST_F(FeuilleJournee, ADayWithoutMovementStillPrints) {
    struct Cas {
        bool article;
        TTypeDocument type;
        QList<QStringList> lignes;
        QStringList totaux;
    };
    const QStringList zero{"0.00", "0.00", "--", "0.00", "0.00", "--", "0.00", "0.00"};
    // The case with an article must stay last: the article remains in the file, so an empty sheet
    // can no longer be printed after it. A second such case would insert code 1 again.
    const Cas cas[] = {
        {false, TD::FeuilleMouvementsA4, {}, zero},
        {false, TD::FeuilleGlobaleA4, {}, zero},
        {true,
         TD::FeuilleMouvementsA4,
         {{"5.00", "0.00", "0.00", "5.00", "0.00", "0.00", "0.00", "5.00"}},
         {"5.00", "0.00", "--", "5.00", "0.00", "--", "0.00", "5.00"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "type " << Numero(c.type)
                                        << (c.article ? " with" : " without") << " an article");
        if (c.article) {
            fichier.article(1, QStringLiteral("SEL"), 5, 1);
        }
        const auto r = Produire(c.type);
        ASSERT_EQ(r.pages, 1);
        const auto page = qtest::LirePageFeuille(qtest::TexteMisEnPage(r.pdf, 1, kTableA4));
        QList<QStringList> lignes;
        for (const auto& l : page.lignes) {
            lignes << l.valeurs;
        }
        EXPECT_EQ(lignes, c.lignes);
        ASSERT_EQ(page.totaux.size(), 1);
        EXPECT_EQ(page.totaux[0].libelle, QStringLiteral("T O T A U X........"));
        EXPECT_EQ(page.totaux[0].valeurs, c.totaux);
    }
}

TEST_F(FeuilleJournee, ALongListOfHospitalisedPersonsStaysOnTheFirstPage) {
    fichier.article(1, QStringLiteral("RIZ"), 50, 2);
    QStringList personnes;
    for (int i = 1; i <= 150; ++i) {
        personnes << QStringLiteral("('2009-03-10', 6, %1, 'PERSONNE %2', 1, 1, 0, 1)")
                         .arg(i)
                         .arg(i, 3, 10, QLatin1Char('0'));
    }
    fichier.sql(QStringLiteral("insert into menu_liste (date_menu, code_categ, num_ord, nom, m1,"
                               " m2, m3, m4) values ") +
                personnes.join(QLatin1Char(',')));
    for (TTypeDocument type : {TD::FeuilleMouvementsA4, TD::FeuilleMouvementsA3}) {
        SCOPED_TRACE(testing::Message() << "type " << Numero(type));
        const auto r = Produire(type);
        ASSERT_EQ(r.pages, 1);
        const QString texte = qtest::TexteMisEnPage(r.pdf, 1);
        // Person 150 is the last of the list, so finding the name with its three meals shows the
        // list was not cut short.
        EXPECT_TRUE(
            texte.contains(QRegularExpression(QStringLiteral("PERSONNE 150\\s+1\\s+1\\s+1"))));
        // With no headcount and no exit, the cost per person prints as 0.00 instead of dividing by
        // zero.
        EXPECT_TRUE(texte.contains(QStringLiteral("0.00 / 0 = 0.00")));
    }
}

// A day's price is its value over its quantity: 2 at 50 and 8 at 55 print 54.00, so that
// 10.00 × 54.00 = 540.00 on the line (the plain average, 52.50, did not multiply).
TEST_F(FeuilleJournee, EveryLineMultipliesWithTheDaysPrice) {
    fichier.article(3, QStringLiteral("TOMATES"), 20, 50);
    fichier.mouvement(1, 3, 10, J(10, 3), 2, 50);
    fichier.mouvement(2, 3, 10, J(10, 3), 8, 55);
    fichier.mouvement(3, 3, 22, J(10, 3), 2, 50);
    fichier.mouvement(4, 3, 24, J(10, 3), 8, 55);
    // This third exit makes the day's price a fraction: 578.99 over 10.75 is about 53.86, which no
    // longer multiplies back exactly.
    fichier.mouvement(5, 3, 22, J(10, 3), 0.75, 51.99);
    for (TTypeDocument type : {TD::FeuilleMouvementsA4, TD::FeuilleGlobaleA4,
                               TD::FeuilleMouvementsA3, TD::FeuilleGlobaleA3}) {
        SCOPED_TRACE(testing::Message() << "type " << Numero(type));
        const auto r = Produire(type);
        const bool a3 = type == TD::FeuilleMouvementsA3 || type == TD::FeuilleGlobaleA3;
        const auto page =
            qtest::LirePageFeuille(qtest::TexteMisEnPage(r.pdf, 1, a3 ? kTableA3 : kTableA4));
        ASSERT_EQ(page.lignes.size(), 1);
        const QStringList& v = page.lignes[0].valeurs;
        ASSERT_EQ(v.size(), 8);
        EXPECT_EQ(v[2], QStringLiteral("54.00"));
        const double quantite = v[4].toDouble();
        const double prix = v[5].toDouble();
        const double valeur = v[6].toDouble();
        EXPECT_EQ(v[6], QStringLiteral("578.99")); // 100 + 440 + 38.99
        // Up to the rounding of the printed price: half a cent per unit.
        EXPECT_LE(std::fabs(quantite * prix - valeur), 0.005 * quantite + 1e-9)
            << v.join(' ').toStdString();
    }
}
