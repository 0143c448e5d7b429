#pragma once

#include "UDocument.h"

// The documents about suppliers and purchases, printed with the report engine. Each is given
// the print-menu parameters and returns true when it showed (or wrote) a report.

// Type 10, printed model: the purchase invoice of code_four / num_facture, dated fait_le.
bool FactureAchat(const TParametresEdition& p, TContexteDocument& ctx);
// Type 11: the purchases per supplier from periode_du to periode_au.
bool EtatDepenses(const TParametresEdition& p, TContexteDocument& ctx);
// Type 12: every supplier with address and bank account.
bool ListeFournisseurs(const TParametresEdition& p, TContexteDocument& ctx);
// Type 13: the movements of article code_art (0: every article) per day and unit price.
bool StockParArticle(const TParametresEdition& p, TContexteDocument& ctx);
// Type 18: the card of supplier code_four with its purchases of the period.
bool FicheFournisseur(const TParametresEdition& p, TContexteDocument& ctx);

// Registers types 10 (the printed model; model 1 is the spreadsheet invoice, which this
// registration leaves alone: it returns false for it), 11, 12, 13 and 18.
void EnregistrerDocumentsFournisseurs(TCatalogueDocuments& catalogue);
