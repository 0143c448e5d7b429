/*
 * Checks the helpers that find the first and last day of a date's month and of its week, against
 * tables of dates chosen around leap years, month lengths and a year end. An invalid date must
 * come back as an invalid date from each of them.
 */
#include "UCVDates.h"

#include <gtest/gtest.h>

namespace {

struct CasMois {
    QDate jour;
    QDate premier;
    QDate dernier;
};

TEST(Dates, FirstAndLastDayOfMonth) {
    // February is covered by a common year, a leap year and two century years: 2000 can be divided
    // by 400 and has a 29th, 2100 cannot.
    const CasMois cas[] = {
        {{2009, 2, 10}, {2009, 2, 1}, {2009, 2, 28}},
        {{2008, 2, 10}, {2008, 2, 1}, {2008, 2, 29}},
        {{2000, 2, 29}, {2000, 2, 1}, {2000, 2, 29}},
        // 2100 is not a leap year: 29 February 2100 does not exist, so the month ends on the 28th.
        {{2100, 2, 10}, {2100, 2, 1}, {2100, 2, 28}},
        {{2009, 4, 30}, {2009, 4, 1}, {2009, 4, 30}},
        {{2009, 6, 1}, {2009, 6, 1}, {2009, 6, 30}},
        {{2009, 9, 15}, {2009, 9, 1}, {2009, 9, 30}},
        {{2009, 11, 2}, {2009, 11, 1}, {2009, 11, 30}},
        {{2009, 1, 31}, {2009, 1, 1}, {2009, 1, 31}},
        {{2009, 12, 1}, {2009, 12, 1}, {2009, 12, 31}},
    };
    for (const CasMois& c : cas) {
        const std::string jour = c.jour.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(PremierJourMois(c.jour), c.premier) << jour;
        EXPECT_EQ(DernierJourMois(c.jour), c.dernier) << jour;
    }
}

struct CasSemaine {
    QDate jour;
    QDate debut;
};

TEST(Dates, WeekRunsSundayToSaturday) {
    // Qt numbers the days from Monday 1 to Sunday 7, so a Sunday must count as 0 days back and not
    // 7. 1 January 2009 is a Thursday and goes back four days, to 28 December 2008.
    const CasSemaine cas[] = {
        {{2009, 3, 1}, {2009, 3, 1}},   // a Sunday is its own start
        {{2009, 3, 7}, {2009, 3, 1}},   // a Saturday goes back six days
        {{2009, 3, 2}, {2009, 3, 1}},   // Monday
        {{2009, 1, 1}, {2008, 12, 28}}, // across a year end
        {{2009, 3, 4}, {2009, 3, 1}},   // Wednesday
    };
    for (const CasSemaine& c : cas) {
        const std::string jour = c.jour.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DebutSemaine(c.jour), c.debut) << jour;
        // Checks the weekday apart from the table, so a wrong date typed there is noticed too.
        EXPECT_EQ(DebutSemaine(c.jour).dayOfWeek(), Qt::Sunday) << jour;
        EXPECT_EQ(FinSemaine(c.jour), c.debut.addDays(6)) << jour;
        EXPECT_EQ(FinSemaine(c.jour).dayOfWeek(), Qt::Saturday) << jour;
    }
}

TEST(Dates, InvalidDateGivesInvalidDate) {
    // A default QDate is null and therefore not valid.
    const QDate invalide;
    EXPECT_FALSE(PremierJourMois(invalide).isValid());
    EXPECT_FALSE(DernierJourMois(invalide).isValid());
    EXPECT_FALSE(DebutSemaine(invalide).isValid());
    EXPECT_FALSE(FinSemaine(invalide).isValid());
}

} // namespace
