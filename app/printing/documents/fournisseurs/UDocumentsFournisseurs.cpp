#include "UDocumentsFournisseurs.h"

void EnregistrerDocumentsFournisseurs(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(10, [](const TParametresEdition& p, TContexteDocument& ctx) {
        // Model 1 is the spreadsheet invoice of the office documents.
        return p.modele != 1 && FactureAchat(p, ctx);
    });
    catalogue.Enregistrer(11, EtatDepenses);
    catalogue.Enregistrer(12, ListeFournisseurs);
    catalogue.Enregistrer(13, StockParArticle);
    catalogue.Enregistrer(18, FicheFournisseur);
}
