/*
 * Checks the figures a TMenuJour draws from a management file for one day: menu texts, headcounts
 * per category, value of the exits and cost per person. Each test fills a FichierGestion first and
 * only then builds the TMenuJour, which is given nothing but the date. The expected values can be
 * worked out by hand from the rows added at the top of the test.
 */
#include "FichierGestion.h"
#include "UMenuJour.h"

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

TEST(MenuJourTest, HeadcountsExitValuesAndCosts) {
    FichierGestion f;
    f.menu(J(4, 3), "CAFE AU LAIT", "COUSCOUS", "GATEAU", "SOUPE");
    f.effectif(J(4, 3), 1, 50, 100, 40, 90);
    f.effectif(J(4, 3), 3, 0, 20, 0, 11);
    f.effectif(J(4, 3), 9, 7, 7, 7, 7); // not in the category list
    f.effectif(J(5, 3), 2, 1, 1, 1, 1); // another day
    f.mouvement(1, 1, 21, J(4, 3), 10, 1.5);
    // Lunch is worth 120: 10 x 6 = 60 from this type 22 exit plus 2 x 30 = 60 from the type 20 one
    // below.
    f.mouvement(2, 1, 22, J(4, 3), 10, 6);
    f.mouvement(3, 2, 20, J(4, 3), 2, 30); // older single exit: lunch
    f.mouvement(4, 2, 23, J(4, 3), 5, 1);
    f.mouvement(5, 2, 10, J(4, 3), 99, 9); // an entry
    f.mouvement(6, 2, 24, J(5, 3), 99, 9); // another day

    const TMenuJour m(J(4, 3));
    EXPECT_EQ(m.Menu(1), "CAFE AU LAIT");
    EXPECT_EQ(m.Menu(4), "SOUPE");
    ASSERT_EQ(m.NombreLignes(), 7);
    EXPECT_EQ(m.Ligne(0).code_categ, 1);
    EXPECT_EQ(m.Ligne(0).lib_fr, "Internes");
    EXPECT_EQ(m.Ligne(0).effectif, (std::array<double, 4>{50, 100, 40, 90}));
    EXPECT_EQ(m.Ligne(0).somme, 280);
    EXPECT_EQ(m.Ligne(1).somme, 0);
    EXPECT_EQ(m.Ligne(2).effectif, (std::array<double, 4>{0, 20, 0, 11}));

    const double totaux[] = {50, 120, 40, 101};
    const double valeurs[] = {15, 120, 5, 0};
    const double couts[] = {0.3, 1, 0.125, 0}; // dinner: headcount but no exit
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(m.TotalRepas(r), totaux[r - 1]) << r;
        EXPECT_DOUBLE_EQ(m.ValeurRepas(r), valeurs[r - 1]) << r;
        EXPECT_DOUBLE_EQ(m.CoutRepas(r), couts[r - 1]) << r;
    }
    // The mean of the lunch and dinner totals, (120 + 101) / 2; the other two meals do not enter
    // into it.
    EXPECT_EQ(m.PersonnesNourries(), 110); // 110.5 truncated
    EXPECT_DOUBLE_EQ(m.ValeurTotale(), 140);
    EXPECT_DOUBLE_EQ(m.CoutParPersonne(), 140.0 / 110);
}

TEST(MenuJourTest, MealWithExitsButNoHeadcountCostsNothing) {
    FichierGestion f;
    f.effectif(J(4, 3), 1, 0, 120, 0, 0);
    f.mouvement(1, 1, 22, J(4, 3), 10, 6);
    f.mouvement(2, 1, 24, J(4, 3), 1, 8);
    const TMenuJour m(J(4, 3));
    // With no dinner headcount the lunch total stands alone; a plain mean of the two would give
    // 60.
    EXPECT_EQ(m.PersonnesNourries(), 120);
    EXPECT_DOUBLE_EQ(m.CoutRepas(2), 0.5);
    EXPECT_EQ(m.CoutRepas(4), 0.0);
    // The dinner exit, 1 x 8, still counts in the day's 68 although its own meal cost is 0.
    EXPECT_DOUBLE_EQ(m.CoutParPersonne(), 68.0 / 120);
}

TEST(MenuJourTest, MenuTextsOnlyFromASingleRowOfTheDay) {
    FichierGestion f;
    f.menu(J(4, 3), "A", "B", "C", "D");
    f.menu(J(4, 3), "E", "F", "G", "H");
    f.menu(J(5, 3), "I", "J", "K", "L");
    const TMenuJour deux(J(4, 3));
    for (int r = 1; r <= 4; ++r) {
        // Two rows for the same day give blank texts, just as a day without a row does below.
        EXPECT_EQ(deux.Menu(r), "") << r;
    }
    EXPECT_EQ(TMenuJour(J(5, 3)).Menu(2), "J");
    EXPECT_EQ(TMenuJour(J(6, 3)).Menu(2), "");
}

TEST(MenuJourTest, NoCategoriesNoLines) {
    FichierGestion f(2009, false);
    // Headcounts are summed over the listed categories, so these 120 people drop out while the
    // exit keeps its value of 10 x 6.
    f.effectif(J(4, 3), 1, 0, 120, 0, 0);
    f.mouvement(1, 1, 22, J(4, 3), 10, 6);
    const TMenuJour m(J(4, 3));
    EXPECT_EQ(m.NombreLignes(), 0);
    EXPECT_EQ(m.PersonnesNourries(), 0);
    EXPECT_DOUBLE_EQ(m.ValeurTotale(), 60);
    EXPECT_EQ(m.CoutParPersonne(), 0.0);
}

} // namespace
