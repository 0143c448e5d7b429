#pragma once

#include "UInventaire.h"

#include <QStringList>

#include <memory>
#include <vector>

class TCatalogueDocuments;
class TEtat;

// The documents of the count, for the context's sheet day: the count sheet (19, with or
// without the book quantities: model 1 is the blind count), the inventory report (20) and the
// foodstuffs to watch (21).
void EnregistrerDocumentsInventaire(TCatalogueDocuments& catalogue);

// The count of `jour` as the report prints it: the one validated that day read back from its
// movements, else the unfinished one saved; false (and `inv` empty) when there is neither.
// `valide` tells which.
bool InventaireDuJour(Tfdb& module, const QDate& jour, TInventaire& inv, bool& valide);

std::unique_ptr<TEtat> QRep_feuille_comptage(const TInventaire& inv, bool aveugle);
// `compte` false: no count that day, the books alone.
std::unique_ptr<TEtat> QRep_proces_verbal(const TInventaire& inv, bool valide, bool compte = true);
