/*
 * Checks how lunch and dinner headcounts become a number of persons fed, and how a day's expense
 * is spread over them. One parameterised suite gives the same pair to the free function and to a
 * TDepenseJour, so the two cannot drift apart. Two further tests fill effectif and valeur by hand
 * and call Deriver() before reading any derived field. The exit-code mapping is checked
 * separately.
 */
#include "UCodes.h"
#include "UDepenseMensuelle.h"
#include "UPersonnesNourries.h"

#include <gtest/gtest.h>

namespace {

struct CasPersonnes {
    int dejeuner;
    int diner;
    int personnes;
};

class PersonnesNourriesTest : public testing::TestWithParam<CasPersonnes> {};

TEST_P(PersonnesNourriesTest, LunchAndDinnerCountOnceWhenBothServed) {
    const CasPersonnes c = GetParam();
    EXPECT_EQ(PersonnesNourries(c.dejeuner, c.diner), c.personnes);
    // The monthly summary derives the same figure from the same headcounts.
    TDepenseJour j;
    j.effectif[0] = {0, c.dejeuner, 0, c.diner};
    j.Deriver();
    EXPECT_EQ(j.personnesNourries, c.personnes);
}

// Halves go down: 120 and 101 average 110.5 and give 110. The 111.5 and 255.5 rows tell this from
// rounding to even, which would give 112 and 256. When one meal is zero the other counts whole, so
// 80 and 0 give 80, not 40.
INSTANTIATE_TEST_SUITE_P(Cas, PersonnesNourriesTest,
                         testing::Values(CasPersonnes{120, 101, 110}, // 110.5
                                         CasPersonnes{120, 103, 111}, // 111.5
                                         CasPersonnes{335, 176, 255}, // 255.5
                                         CasPersonnes{120, 100, 110}, CasPersonnes{80, 0, 80},
                                         CasPersonnes{0, 75, 75}, CasPersonnes{0, 0, 0},
                                         CasPersonnes{1, 2, 1}));

TEST(DepenseJourTest, DerivedFiguresIgnoreBreakfastAndSnack) {
    TDepenseJour j;
    j.effectif[0] = {50, 100, 40, 90}; // category 1
    j.effectif[6] = {10, 20, 5, 11};   // category 7
    j.valeur = {100.0, 600.0, 50.0, 350.0};
    j.Deriver();
    EXPECT_EQ(j.totalRepas, (std::array<int, 4>{60, 120, 45, 101}));
    EXPECT_DOUBLE_EQ(j.valeurTotale, 1100.0);
    EXPECT_EQ(j.dejeunerDiner, 221);
    EXPECT_EQ(j.personnesNourries, 110);
    // 1100 spread over 110 persons, while the cost per meal divides by the 221 lunches and
    // dinners.
    EXPECT_DOUBLE_EQ(j.coutParPersonne, 10.0);
    EXPECT_DOUBLE_EQ(j.coutParRepas, 1100.0 / 221);
}

TEST(DepenseJourTest, ExitsWithoutHeadcountsCostNothingPerPerson) {
    TDepenseJour j;
    j.effectif[0] = {30, 0, 12, 0}; // breakfast and snack only
    j.valeur = {0, 250.0, 0, 0};
    j.Deriver();
    // Both divisors are zero here, and the costs must be exactly 0 although 250 was spent.
    EXPECT_EQ(j.personnesNourries, 0);
    EXPECT_EQ(j.coutParPersonne, 0.0);
    EXPECT_EQ(j.coutParRepas, 0.0);
}

TEST(DepenseJourTest, ExitCodesMapToMeals) {
    const std::pair<int, int> cas[] = {{10, 0}, {20, 2}, {21, 1}, {22, 2}, {23, 3},
                                       {24, 4}, {25, 0}, {1, 0},  {2, 0}};
    for (const auto& [code, repas] : cas) {
        EXPECT_EQ(RepasDeSortie(code), repas) << "code " << code;
    }
}

} // namespace
