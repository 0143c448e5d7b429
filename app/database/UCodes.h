#pragma once

#include <QString>

// The codes of a management file shared by every part of the program.

// Nature of a movement (NAT_OP).
constexpr int NAT_ENTREE = 10;
// 10 is the only entry; every code of 20 or more is an exit (1 and 2 of unconverted old files
// are neither).
inline bool EstEntree(int natOp) {
    return natOp == NAT_ENTREE;
}
inline bool EstSortie(int natOp) {
    return natOp >= 20;
}
// A loss (spoilt, gone, short at a count): an exit for every stock and value figure, booked to
// no meal, so no consumption, expense or kitchen document counts it.
constexpr int NAT_PERTE = 29;
inline bool EstPerte(int natOp) {
    return natOp == NAT_PERTE;
}
// The meal (1 breakfast, 2 lunch, 3 afternoon snack, 4 dinner) an exit is booked to: 21 -> 1,
// 20 and 22 -> 2, 23 -> 3, 24 -> 4; 0 for any other code (a loss among them).
int RepasDeSortie(int natOp);

// Category of the hospitalised staff fed at the common table.
constexpr int CATEGORIE_HOSPITALISES = 6;

// The layout version of current files, and the comparison the opening uses (case and
// surrounding blanks ignored).
inline const QString VERSION_COURANTE = QStringLiteral("QORDA-2009-07-26");
bool MemeVersion(const QString& lue, const QString& attendue);
