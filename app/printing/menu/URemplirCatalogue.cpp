#include "URemplirCatalogue.h"

#include "UDocument.h"
#include "bureautique/UDocumentsBureautique.h"
#include "fournisseurs/UDocumentsFournisseurs.h"
#include "journee/UDocumentsJournee.h"
#include "mensuels/UDocumentsMensuels.h"

void RemplirCatalogue(TCatalogueDocuments& catalogue) {
    EnregistrerDocumentsJournee(catalogue);
    EnregistrerDocumentsMensuels(catalogue);
    EnregistrerDocumentsFournisseurs(catalogue);
    // Last: its invoice entry takes type 10 over, making the spreadsheet for model 1 and handing
    // the other models to the printed invoice.
    EnregistrerDocumentsBureautique(catalogue);
}
