#pragma once

class TCatalogueDocuments;
class TContexteDocument;
struct TParametresEdition;

// The documents made from office templates: the daily sheet in the A3 spreadsheet (type 6), the
// canteen day sheet and issue note (8, 9), the purchase invoice in the spreadsheet (10, model 1)
// and the weekly menu (17: printed layout, Arabic and French word-processor documents).

// Registers them. The purchase invoice's other models are the printed invoice, which this
// entry hands them to.
void EnregistrerDocumentsBureautique(TCatalogueDocuments& catalogue);

bool FeuilleConsommationExcel(const TParametresEdition& p, TContexteDocument& ctx);
bool FeuilleJournaliereCantine(const TParametresEdition& p, TContexteDocument& ctx);
bool BonSortieCantine(const TParametresEdition& p, TContexteDocument& ctx);
bool FactureExcel(const TParametresEdition& p, TContexteDocument& ctx);
bool MenuHebdomadaire(const TParametresEdition& p, TContexteDocument& ctx);
