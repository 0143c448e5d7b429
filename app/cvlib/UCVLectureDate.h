#pragma once

#include <QDate>
#include <QString>

// The program's one reader of typed dates, used by every date box: dd/mm/yyyy, d/m/yy,
// ddmmyy, ddmmyyyy and ISO yyyy-mm-dd. A two-digit year
// below 50 is of this century, from 50 of the last (a birth date "3/2/70" is 1970). Anything
// else, or a day that does not exist, gives an invalid date.
QDate LireDateSaisie(const QString& texte);

// Why a typed date is refused, in French, for the line beside its box.
QString RaisonDateIllisible(const QString& texte);
