/*
 * Binds five print-menu types to the functions that make them, for Lancer to find. Call it once
 * per catalogue: a second call would register the same types again, and Enregistrer throws on
 * that.
 */
#include "UDocumentsBureautique.h"

#include "UDocument.h"
#include "fournisseurs/UDocumentsFournisseurs.h"

void EnregistrerDocumentsBureautique(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(TTypeDocument::FeuilleGlobaleExcel, FeuilleConsommationExcel);
    catalogue.Enregistrer(TTypeDocument::FeuilleJournaliereCantine, FeuilleJournaliereCantine);
    catalogue.Enregistrer(TTypeDocument::BonSortieCantine, BonSortieCantine);
    catalogue.Enregistrer(TTypeDocument::MenuHebdomadaire, MenuHebdomadaire);
    // The invoice's spreadsheet model; the other models are the printed invoice.
    catalogue.Enregistrer(TTypeDocument::FactureAchat,
                          [](const TParametresEdition& p, TContexteDocument& ctx) {
                              // With no model line selected `modele` is -1, which gives the
                              // printed invoice.
                              return p.modele == 1 ? FactureExcel(p, ctx) : FactureAchat(p, ctx);
                          });
}
