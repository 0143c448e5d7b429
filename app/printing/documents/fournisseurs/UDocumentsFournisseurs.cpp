#include "UDocumentsFournisseurs.h"

void EnregistrerDocumentsFournisseurs(TCatalogueDocuments& catalogue) {
    // The purchase invoice is registered by the office documents, which route its models.
    catalogue.Enregistrer(TTypeDocument::EtatDepenses, EtatDepenses);
    catalogue.Enregistrer(TTypeDocument::ListeFournisseurs, ListeFournisseurs);
    catalogue.Enregistrer(TTypeDocument::StockParArticle, StockParArticle);
    catalogue.Enregistrer(TTypeDocument::FicheFournisseur, FicheFournisseur);
}
