#pragma once

#include "UCVFormatMontant.h"

#include <QString>

// Amounts of money (Algerian dinars) as words and as fixed texts; the rounding and the grouped
// format are the widget-free ones of UCVFormatMontant.h.

// The amount in words: Arabic when the upper-cased `langue` is "AR", French otherwise.
// Negative amounts, and amounts of one thousand milliards or more once rounded, give the
// empty text.
QString MontantEnLettres(const QString& langue, double montant);
QString MontantEnLettresFR(double montant);
QString MontantEnLettresAR(double montant);

// The Arabic words of a whole number from 1 to 999; the empty text outside that range.
QString NombreEnLettresAR(int n);

// "1234567.89": the same without grouping, for texts that are parsed again (SQL, the French
// words). Not-a-number and infinities show an error box and give the empty text.
QString FormatMontantBrut(double x);
