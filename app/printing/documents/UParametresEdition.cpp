/*
 * Keeps one shared record, created at the first call and modifiable through the returned
 * reference.
 */
#include "UParametresEdition.h"

TParametresEdition& ParametresEdition() {
    static TParametresEdition parametres;
    return parametres;
}
