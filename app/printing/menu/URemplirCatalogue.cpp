#include "URemplirCatalogue.h"

#include "UDocument.h"
#include "bureautique/UDocumentsBureautique.h"
#include "fournisseurs/UDocumentsFournisseurs.h"
#include "inventaire/UDocumentsInventaire.h"
#include "journee/UDocumentsJournee.h"
#include "mensuels/UDocumentsMensuels.h"

void RemplirCatalogue(TCatalogueDocuments& catalogue) {
    EnregistrerDocumentsJournee(catalogue);
    EnregistrerDocumentsMensuels(catalogue);
    EnregistrerDocumentsFournisseurs(catalogue);
    // Its purchase-invoice entry makes the spreadsheet for model 1 and hands the other models to
    // the printed invoice.
    EnregistrerDocumentsBureautique(catalogue);
    EnregistrerDocumentsInventaire(catalogue);
}
