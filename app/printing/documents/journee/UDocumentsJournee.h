#pragma once

class TCatalogueDocuments;

// The day's documents of the print menu: the stock of the store (1), the daily consumption
// sheets (2 and 3: moved articles, 4 and 5: all articles; A4 then A3) and the crédence
// sheet (7), all for the context's sheet day.
void EnregistrerDocumentsJournee(TCatalogueDocuments& catalogue);
