#include "FichierGestion.h"
#include "UDepenseMensuelle.h"

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

TEST(DepenseMensuelleTest, DayRecordsFollowTheLengthOfTheMonth) {
    // The file's year is 2008, yet three of the four days are in 2009: the number of days follows
    // the date given, with 29 for February 2008 and 28 for February 2009.
    FichierGestion f(2008);
    const std::pair<QDate, int> cas[] = {
        {J(10, 2, 2008), 29}, {J(10, 2, 2009), 28}, {J(1, 4, 2009), 30}, {J(31, 12, 2009), 31}};
    for (const auto& [jour, nombre] : cas) {
        const TDepense_Mensuelle d(jour);
        EXPECT_EQ(d.NombreJours(), nombre) << jour.toString().toStdString();
        for (int n = 1; n <= nombre; ++n) {
            ASSERT_NE(d.Jour(n), nullptr);
            EXPECT_EQ(d.Jour(n)->jour, n);
        }
        // Days count from 1. A number on either side of the month gives null rather than a
        // neighbouring day.
        EXPECT_EQ(d.Jour(0), nullptr);
        EXPECT_EQ(d.Jour(nombre + 1), nullptr);
    }
}

// Created for the 15th of March: January and February are the earlier months, every day of
// March is in the month and in the year to date, whatever the day of creation.
TEST(DepenseMensuelleTest, MonthEarlierMonthsAndYearToDate) {
    FichierGestion f;
    f.effectif(J(10, 1), 1, 5, 100, 0, 90);
    f.effectif(J(20, 2), 2, 0, 10, 0, 0);
    f.effectif(J(3, 3), 1, 30, 120, 20, 101);
    f.effectif(J(3, 3), 7, 1, 2, 3, 4);
    f.effectif(J(3, 3), 8, 9, 9, 9, 9); // no place in a record
    f.effectif(J(28, 3), 6, 0, 40, 0, 0);
    f.effectif(J(2, 4), 1, 0, 500, 0, 500);     // a later month
    f.effectif(J(3, 3, 2008), 1, 0, 700, 0, 0); // another year
    f.mouvement(1, 1, 22, J(3, 3), 10, 2.5);
    f.mouvement(2, 1, 20, J(3, 3), 1, 5);
    f.mouvement(3, 2, 21, J(3, 3), 4, 1);
    f.mouvement(4, 2, 24, J(3, 3), 2, 10);
    f.mouvement(5, 2, 23, J(3, 3), 3, 1);
    f.mouvement(6, 2, 10, J(3, 3), 100, 1); // an entry
    f.mouvement(7, 2, 25, J(3, 3), 100, 1); // no meal
    f.mouvement(8, 1, 22, J(28, 3), 8, 5);
    f.mouvement(9, 1, 22, J(31, 1), 1, 7);
    f.mouvement(10, 1, 24, J(1, 4), 1, 1000);

    const TDepense_Mensuelle d(J(15, 3));
    ASSERT_EQ(d.NombreJours(), 31);
    const TDepenseJour& j3 = *d.Jour(3);
    EXPECT_EQ(j3.effectif[0], (std::array<int, 4>{30, 120, 20, 101}));
    EXPECT_EQ(j3.effectif[6], (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(j3.totalRepas, (std::array<int, 4>{31, 122, 23, 105}));
    EXPECT_EQ(j3.valeur, (std::array<double, 4>{4, 30, 3, 20}));
    EXPECT_DOUBLE_EQ(j3.valeurTotale, 57);
    EXPECT_EQ(j3.dejeunerDiner, 227);
    EXPECT_EQ(j3.personnesNourries, 113); // 113.5 truncated, as on the daily sheet
    EXPECT_DOUBLE_EQ(j3.coutParPersonne, 57.0 / 113);
    EXPECT_DOUBLE_EQ(j3.coutParRepas, 57.0 / 227);

    const TDepenseJour& j28 = *d.Jour(28);
    EXPECT_EQ(j28.effectif[5][1], 40);
    EXPECT_EQ(j28.personnesNourries, 40);
    EXPECT_DOUBLE_EQ(j28.coutParPersonne, 1.0);
    EXPECT_EQ(d.Jour(4)->valeurTotale, 0.0);

    const TDepenseJour& mois = d.MoisEnCours();
    EXPECT_EQ(mois.jour, 0);
    EXPECT_EQ(mois.totalRepas, (std::array<int, 4>{31, 162, 23, 105}));
    EXPECT_DOUBLE_EQ(mois.valeurTotale, 97);

    const TDepenseJour& avant = d.MoisAnterieurs();
    EXPECT_EQ(avant.effectif[0], (std::array<int, 4>{5, 100, 0, 90}));
    EXPECT_EQ(avant.effectif[1], (std::array<int, 4>{0, 10, 0, 0}));
    EXPECT_EQ(avant.valeur, (std::array<double, 4>{0, 7, 0, 0}));
    // Each day by its own rule: (100 + 90) / 2 on 10 January, the lunch alone on 20 February.
    EXPECT_EQ(avant.personnesNourries, 95 + 10);

    const TDepenseJour& cumul = d.CumulAnnuel();
    EXPECT_EQ(cumul.totalRepas, (std::array<int, 4>{36, 272, 23, 195}));
    EXPECT_DOUBLE_EQ(cumul.valeurTotale, 104);
    // The sum of the days: not (272 + 195) / 2.
    EXPECT_EQ(mois.personnesNourries, 113 + 40);
    EXPECT_DOUBLE_EQ(mois.coutParPersonne, 97.0 / 153);
    EXPECT_EQ(cumul.personnesNourries, 153 + 105);
    EXPECT_DOUBLE_EQ(cumul.coutParPersonne, 104.0 / 258);
}

TEST(DepenseMensuelleTest, FailedQueriesLeaveZeros) {
    FichierGestion f;
    f.effectif(J(3, 3), 1, 1, 2, 3, 4);
    f.sql("drop table STOCK");
    // The answer must be queued before the construction below, which runs the failing query and
    // raises the message box.
    f.dialogues().answer(QMessageBox::Ok); // the engine's message for the exits
    const TDepense_Mensuelle d(J(15, 3));
    EXPECT_EQ(f.dialogues().asked().size(), 1);
    // The meal counts come from another table, so they survive the failure of the exits.
    EXPECT_EQ(d.Jour(3)->totalRepas, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(d.CumulAnnuel().valeurTotale, 0.0);
}

} // namespace
