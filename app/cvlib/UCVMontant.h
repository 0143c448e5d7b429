#pragma once

#include <QString>

// Amounts of money (Algerian dinars) as words and as fixed texts. Pure functions: the texts
// never depend on the desktop's locale ("." decimals, plain spaces between digit groups).
//
// An amount is rounded to two decimals, half away from zero, on its decimal value as typed
// (the double read to 15 significant digits), so 1.005 gives 1.01 and 2.675 gives 2.68.

// The amount in words: Arabic when the upper-cased `langue` is "AR", French otherwise.
// Negative amounts, and amounts of one thousand milliards or more once rounded, give the
// empty text.
QString MontantEnLettres(const QString& langue, double montant);
QString MontantEnLettresFR(double montant);
QString MontantEnLettresAR(double montant);

// The Arabic words of a whole number from 1 to 999; the empty text outside that range.
QString NombreEnLettresAR(int n);

// "1 234 567.89": two decimals, integer digits grouped by three with one space, "-" in front
// of negative values. Not-a-number and infinities give the empty text.
QString FormatMontant(double x);
// "1234567.89": the same without grouping, for texts that are parsed again (SQL, the French
// words). Not-a-number and infinities show an error box and give the empty text.
QString FormatMontantBrut(double x);
