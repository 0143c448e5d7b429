#include "URemplirCatalogue.h"

#include "UDocument.h"

// Each family registers its documents with one function; only the families built into this
// tree are called.
#ifdef QORDA_DOCUMENTS_JOURNEE
#include "journee/UDocumentsJournee.h"
#endif
#ifdef QORDA_DOCUMENTS_MENSUELS
#include "mensuels/UDocumentsMensuels.h"
#endif
#ifdef QORDA_DOCUMENTS_FOURNISSEURS
#include "fournisseurs/UDocumentsFournisseurs.h"
#endif
#ifdef QORDA_DOCUMENTS_BUREAUTIQUE
#include "bureautique/UDocumentsBureautique.h"
#endif

void RemplirCatalogue([[maybe_unused]] TCatalogueDocuments& catalogue) {
#ifdef QORDA_DOCUMENTS_JOURNEE
    EnregistrerDocumentsJournee(catalogue);
#endif
#ifdef QORDA_DOCUMENTS_MENSUELS
    EnregistrerDocumentsMensuels(catalogue);
#endif
#ifdef QORDA_DOCUMENTS_FOURNISSEURS
    EnregistrerDocumentsFournisseurs(catalogue);
#endif
#ifdef QORDA_DOCUMENTS_BUREAUTIQUE
    EnregistrerDocumentsBureautique(catalogue);
#endif
}
