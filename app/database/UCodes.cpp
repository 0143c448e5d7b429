/*
 * Maps exit codes to meal numbers and compares version texts without regard to case or surrounding
 * blanks.
 */
#include "UCodes.h"

int RepasDeSortie(int natOp) {
    switch (natOp) {
    case 21:
        return 1;
    case 20:
    case 22:
        return 2;
    case 23:
        return 3;
    case 24:
        return 4;
    default:
        return 0;
    }
}

bool MemeVersion(const QString& lue, const QString& attendue) {
    return lue.trimmed().toUpper() == attendue.trimmed().toUpper();
}
