#include "UDocumentsBureautique.h"

#include "UDocument.h"

void EnregistrerDocumentsBureautique(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(6, FeuilleConsommationExcel);
    catalogue.Enregistrer(8, FeuilleJournaliereCantine);
    catalogue.Enregistrer(9, BonSortieCantine);
    catalogue.Enregistrer(17, MenuHebdomadaire);
    // The invoice's spreadsheet model; the other models stay with the printed invoice.
    TFonctionDocument imprimee = catalogue.Document(10);
    catalogue.Enregistrer(10, [imprimee](const TParametresEdition& p, TContexteDocument& ctx) {
        if (p.modele == 1) {
            return FactureExcel(p, ctx);
        }
        return imprimee && imprimee(p, ctx);
    });
}
