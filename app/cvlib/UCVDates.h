#pragma once

#include <QDate>

// Calendar helpers of the sheets and statements. An invalid date gives an invalid date.

// The first day of `jour`'s month.
QDate PremierJourMois(const QDate& jour);
// The last day of `jour`'s month.
QDate DernierJourMois(const QDate& jour);
// The Sunday on or before `jour` (weeks run Sunday to Saturday).
QDate DebutSemaine(const QDate& jour);
// The Saturday that ends `jour`'s week.
QDate FinSemaine(const QDate& jour);
