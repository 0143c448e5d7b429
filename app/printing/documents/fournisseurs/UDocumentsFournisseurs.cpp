#include "UDocumentsFournisseurs.h"

void EnregistrerDocumentsFournisseurs(TCatalogueDocuments& catalogue) {
    // The invoice (10) is registered by the office documents, which route its models.
    catalogue.Enregistrer(11, EtatDepenses);
    catalogue.Enregistrer(12, ListeFournisseurs);
    catalogue.Enregistrer(13, StockParArticle);
    catalogue.Enregistrer(18, FicheFournisseur);
}
