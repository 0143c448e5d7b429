#pragma once

#include "UContextesDocument.h"
#include "UTypesDocument.h"

#include <optional>

class QWidget;
class TCatalogueDocuments;
class TListeDenrees;

// What the print menu needs from the program: the documents, the current sheet day's list,
// the window it belongs to and the progress window of long documents.
struct TServicesEditions {
    const TCatalogueDocuments* catalogue = nullptr;
    const TListeDenrees* liste = nullptr;
    QWidget* parent = nullptr;
    TContexteFenetre::FabriqueProgression progression;
};

// The print menu: every document of the program, `type` preselected when given. The program
// hides the language choice (`langue` -1); 0 or 1 show it on French or Arabic.
void MenuEditions(std::optional<TTypeDocument> type, const TServicesEditions& services,
                  int langue = -1);
