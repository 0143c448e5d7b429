/*
 * Checks the day-by-day history of the stock's value that THistorique builds when constructed. It
 * takes no argument, so each test writes its articles, movements and headcounts first. The history
 * starts with an opening record dated 31 December of the year before, worth the articles' opening
 * stock, and each later day begins with the value the previous one ended on.
 */
#include "FichierGestion.h"
#include "UHistorique.h"

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

TEST(HistoriqueTest, OpeningValueThenOneDay) {
    FichierGestion f;
    f.article(1, "RIZ", 100, 6);
    f.article(2, "SEL", 50, 8);
    f.mouvement(1, 1, 10, J(5, 1), 20, 10);
    f.mouvement(2, 2, 22, J(5, 1), 10, 15);
    const THistorique h;
    ASSERT_EQ(h.Jours().size(), 2u);
    const TJourHistorique& ouverture = h.Jours()[0];
    EXPECT_EQ(ouverture.date, J(31, 12, 2008));
    // 100 x 6 + 50 x 8 = 1000.
    EXPECT_DOUBLE_EQ(ouverture.valeurFin, 1000);
    const TJourHistorique& j = h.Jours()[1];
    EXPECT_EQ(j.date, J(5, 1));
    EXPECT_DOUBLE_EQ(j.valeurDebut, 1000);
    EXPECT_DOUBLE_EQ(j.entrees, 200);
    EXPECT_DOUBLE_EQ(j.totalSorties, 150);
    // 1000 + 20 x 10 - 10 x 15 = 1050.
    EXPECT_DOUBLE_EQ(j.valeurFin, 1050);
    EXPECT_EQ(h.Indice(J(5, 1)), 1);
    // A day with no record gives -1; the opening record holds index 0.
    EXPECT_EQ(h.Indice(J(6, 1)), -1);
}

TEST(HistoriqueTest, DaysChainInDateOrderAndExitsSplitByMeal) {
    FichierGestion f;
    f.article(1, "LAIT", 10, 10);
    // The 9th is inserted before the 7th, so the history has to put the days in order.
    f.mouvement(1, 1, 24, J(9, 1), 1, 4);
    f.mouvement(2, 1, 22, J(7, 1), 2, 5);
    f.mouvement(3, 1, 20, J(7, 1), 1, 5); // older single exit: lunch too
    f.mouvement(4, 1, 21, J(7, 1), 1, 1);
    f.mouvement(5, 1, 23, J(7, 1), 1, 2);
    f.mouvement(6, 1, 24, J(7, 1), 1, 3);
    f.mouvement(7, 1, 10, J(7, 1), 0, 9);  // zero quantity
    f.mouvement(8, 1, 10, J(7, 1), 9, 0);  // zero price
    f.mouvement(9, 1, 2, J(7, 1), 5, 5);   // not converted: no field
    f.mouvement(10, 1, 22, J(8, 1), 0, 3); // only ignored rows: no record
    f.effectif(J(8, 1), 1, 0, 120, 0, 0);  // headcounts without movements
    f.effectif(J(8, 1), 2, 0, 0, 0, 0);
    f.effectif(J(9, 1), 1, 0, 120, 0, 101);
    f.effectif(J(10, 1), 1, 0, 0, 0, 0); // all zero: no record
    const THistorique h;
    ASSERT_EQ(h.Jours().size(), 4u);
    const TJourHistorique& j7 = h.Jours()[1];
    EXPECT_EQ(j7.date, J(7, 1));
    EXPECT_DOUBLE_EQ(j7.sortiePetitDejeuner, 1);
    // Natures 22 and 20 add up: 2 x 5 + 1 x 5 = 15.
    EXPECT_DOUBLE_EQ(j7.sortieDejeuner, 15);
    EXPECT_DOUBLE_EQ(j7.sortieGouter, 2);
    EXPECT_DOUBLE_EQ(j7.sortieDiner, 3);
    EXPECT_DOUBLE_EQ(j7.totalSorties, 21);
    EXPECT_DOUBLE_EQ(j7.entrees, 0);
    // 10 x 10 at opening, less 21 of exits. The rows with a zero quantity, a zero price or nature
    // 2 change nothing.
    EXPECT_DOUBLE_EQ(j7.valeurFin, 79);
    EXPECT_EQ(j7.personnesNourries, 0);
    // Nobody was counted on the 7th, so the cost per person is 0 and no division takes place.
    EXPECT_EQ(j7.depenseParPersonne, 0.0);

    const TJourHistorique& j8 = h.Jours()[2];
    EXPECT_EQ(j8.date, J(8, 1));
    EXPECT_DOUBLE_EQ(j8.valeurDebut, 79);
    // A day with headcounts alone still gets a record and carries the value over unchanged.
    EXPECT_DOUBLE_EQ(j8.valeurFin, 79);
    EXPECT_EQ(j8.effectifDejeuner, 120);
    EXPECT_EQ(j8.personnesNourries, 120);

    const TJourHistorique& j9 = h.Jours()[3];
    EXPECT_DOUBLE_EQ(j9.valeurFin, 75);
    // Lunch and dinner are averaged when both are given: (120 + 101) / 2 = 110.5. On the 8th, with
    // no dinner, the 120 lunches count in full.
    EXPECT_EQ(j9.personnesNourries, 110); // 110.5 truncated
    // The exits of the day, 1 x 4, are divided by the truncated 110.
    EXPECT_DOUBLE_EQ(j9.depenseParPersonne, 4.0 / 110);
}

TEST(HistoriqueTest, LunchOnlyDayCostsExitsPerLunch) {
    FichierGestion f;
    f.mouvement(1, 1, 22, J(2, 2), 60, 2);
    f.effectif(J(2, 2), 1, 0, 100, 0, 0);
    f.effectif(J(2, 2), 3, 0, 20, 0, 0);
    const THistorique h;
    ASSERT_EQ(h.Jours().size(), 2u);
    // The two headcount rows of the day add up to 120, and the exits are worth 60 x 2 = 120, hence
    // 1.0 each.
    EXPECT_EQ(h.Jours()[1].personnesNourries, 120);
    EXPECT_DOUBLE_EQ(h.Jours()[1].depenseParPersonne, 1.0);
}

// Without the opening record (its query failed) the first day starts from nothing but still
// counts its own movements, so the running value stays right from there on.
TEST(HistoriqueTest, NoOpeningRecordWhenItsQueryFails) {
    FichierGestion f;
    f.mouvement(1, 1, 10, J(2, 2), 10, 3);
    f.mouvement(2, 1, 22, J(3, 2), 2, 3);
    // Renaming the table makes the query for the opening value fail. The message this brings up
    // needs its answer queued before the history is built.
    f.sql("alter table ARTICLES rename to ARTICLES_X");
    f.dialogues().answer(QMessageBox::Ok);
    const THistorique h;
    EXPECT_EQ(f.dialogues().asked().size(), 1);
    ASSERT_EQ(h.Jours().size(), 2u);
    // With no opening record, index 0 is the first day with movements.
    EXPECT_EQ(h.Jours()[0].date, J(2, 2));
    EXPECT_DOUBLE_EQ(h.Jours()[0].valeurDebut, 0);
    EXPECT_DOUBLE_EQ(h.Jours()[0].valeurFin, 30);
    // 0 + 10 x 3 = 30 on the first day, then 30 - 2 x 3 = 24.
    EXPECT_DOUBLE_EQ(h.Jours()[1].valeurFin, 24);
}

} // namespace
