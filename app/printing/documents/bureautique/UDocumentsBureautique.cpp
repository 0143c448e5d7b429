#include "UDocumentsBureautique.h"

#include "UDocument.h"
#include "fournisseurs/UDocumentsFournisseurs.h"

void EnregistrerDocumentsBureautique(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(6, FeuilleConsommationExcel);
    catalogue.Enregistrer(8, FeuilleJournaliereCantine);
    catalogue.Enregistrer(9, BonSortieCantine);
    catalogue.Enregistrer(17, MenuHebdomadaire);
    // The invoice's spreadsheet model; the other models are the printed invoice.
    catalogue.Enregistrer(10, [](const TParametresEdition& p, TContexteDocument& ctx) {
        return p.modele == 1 ? FactureExcel(p, ctx) : FactureAchat(p, ctx);
    });
}
