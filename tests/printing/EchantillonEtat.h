#pragma once

#include "UEtat.h"
#include "USourceEtat.h"

#include <memory>

// A sample stock-by-article layout with French and Arabic text: page header, title, column
// header, a group per article with its totals (sums restarting per article), a grand total in
// the summary and the page number in the page footer.

// Columns: code_art, designation, designation_ar, date_op, quantite, pu. Deterministic.
std::unique_ptr<TSourceTable> SourceEchantillon(int lignes, int lignesParArticle);

// Builds the layout on `etat`, reading `source`; without groups it is a plain detail list.
void ConstruireEchantillon(TEtat& etat, TSourceEtat& source, bool groupes = true);
