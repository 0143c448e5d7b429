#pragma once

#include "UTypesDocument.h"

#include <QDate>

#include <optional>

// The parameters of the last document started from the print menu. A field the chosen
// document does not ask for keeps the value of the previous document.
struct TParametresEdition {
    // Nothing before the first document.
    std::optional<TTypeDocument> type;
    int code_art = 0;
    int code_four = 0;
    int num_facture = 0;
    QDate journee;
    QDate periode_du;
    QDate periode_au;
    QDate fait_le;
    // Selected line of the model list, -1 when none.
    int modele = -1;
};

// The program's one record of print parameters.
TParametresEdition& ParametresEdition();
