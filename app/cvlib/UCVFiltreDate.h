#pragma once

#include <QDate>
#include <QString>

// A WHERE-clause predicate comparing the date column `colonne` with `jour` through the
// year, month and day functions only. `operateur` is one of "<=", "<", ">=", ">", "=";
// any other gives the empty text.
QString FiltreDate(const QString& operateur, const QString& colonne, const QDate& jour);
