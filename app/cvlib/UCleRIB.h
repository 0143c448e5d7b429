#pragma once

#include <QString>

// The control key of a 20-character account identity (bank 3 + agency 5 + account 10 + key 2),
// on two digits:
// - bank code "000" (postal account): the digits of the trimmed account weighted from the left
//   by n + 3 down to 4 (n digits), summed, mod 100; the agency plays no part;
// - any other bank: 97 - (agency, account and "00" read as one number, mod 97); empty when the
//   agency or the account holds anything but digits.
QString CleRIB(const QString& banque, const QString& agence, const QString& compte);
