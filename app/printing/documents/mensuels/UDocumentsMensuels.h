#pragma once

#include <QDate>

class TCatalogueDocuments;
class TContexteDocument;

// The monthly documents, each for the month of `journee`; false when nothing was produced (an
// invalid day, no open file, a cancelled progress, or a report that could not be shown).

// Type 14: the monthly statement of food expenses, with the budget figures of the month's
// row (asked through the statement form when the context may show forms).
bool EtatMensuel(const QDate& journee, TContexteDocument& ctx);
// Type 15: one line per day with headcounts, expenses and costs.
bool DepensesMensuelles(const QDate& journee, TContexteDocument& ctx);
// Type 16: the Arabic monthly meal card, right to left.
bool CarteMensuelleAR(const QDate& journee, TContexteDocument& ctx);

// Types 14, 15 and 16 of the print menu.
void EnregistrerDocumentsMensuels(TCatalogueDocuments& catalogue);
