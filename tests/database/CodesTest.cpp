/*
 * Checks the functions that sort movement nature codes into entries, exits and meals, and the one
 * that compares a version text with VERSION_COURANTE.
 */
#include "UCodes.h"

#include <gtest/gtest.h>

TEST(Codes, NaturesAndMeals) {
    struct Case {
        int nat;
        bool entree, sortie;
        int repas;
    };
    // Codes 20 to 25 are exits, of which 21 to 24 name meals 1 to 4; 22 and 20 both give meal 2.
    const Case cases[] = {{10, true, false, 0}, {20, false, true, 2}, {21, false, true, 1},
                          {22, false, true, 2}, {23, false, true, 3}, {24, false, true, 4},
                          {1, false, false, 0}, {2, false, false, 0}, {25, false, true, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(EstEntree(c.nat), c.entree) << c.nat;
        EXPECT_EQ(EstSortie(c.nat), c.sortie) << c.nat;
        EXPECT_EQ(RepasDeSortie(c.nat), c.repas) << c.nat;
    }
}

TEST(Codes, VersionIgnoresCaseAndSurroundingBlanks) {
    EXPECT_TRUE(MemeVersion("  qorda-2009-07-26 ", VERSION_COURANTE));
    EXPECT_TRUE(MemeVersion("QORDA-2009-07-26", VERSION_COURANTE));
    EXPECT_FALSE(MemeVersion("QORDA-2009-06-06", VERSION_COURANTE));
    EXPECT_FALSE(MemeVersion("QORDA 2009-07-26", VERSION_COURANTE));
    EXPECT_FALSE(MemeVersion("", VERSION_COURANTE));
}
