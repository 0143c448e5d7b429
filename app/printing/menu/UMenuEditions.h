#pragma once

#include "UContextesDocument.h"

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

// The print menu: every document of the program, `type` preselected when it is not 0.
void MenuEditions(int type, const TServicesEditions& services);
