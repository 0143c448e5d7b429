#pragma once

#include "UDocument.h"

// The documents about suppliers and purchases, printed with the report engine. Each is given
// the print-menu parameters and returns true when it showed (or wrote) a report.

// The printed purchase invoice of code_four / num_facture, dated fait_le.
bool FactureAchat(const TParametresEdition& p, TContexteDocument& ctx);
// The purchases per supplier from periode_du to periode_au.
bool EtatDepenses(const TParametresEdition& p, TContexteDocument& ctx);
// Every supplier with address and bank account.
bool ListeFournisseurs(const TParametresEdition& p, TContexteDocument& ctx);
// The movements of article code_art (0: every article) per day and unit price.
bool StockParArticle(const TParametresEdition& p, TContexteDocument& ctx);
// The card of supplier code_four with its purchases of the period.
bool FicheFournisseur(const TParametresEdition& p, TContexteDocument& ctx);

// Registers the statement of expenses, the supplier list, the stock per article and the supplier
// card. The purchase invoice is registered with the office documents, which route its models.
void EnregistrerDocumentsFournisseurs(TCatalogueDocuments& catalogue);
