#pragma once

// The price an exit of a day takes: the movement editor proposes the article's price and shows
// the stock by unit price at the day's end (its price-level grid); the storekeeper takes the
// proposed price when that level holds the quantity, else a level that has it. A count's
// differences and the losses declared outside the editor are priced the same way.

#include <QDate>

#include <map>
#include <vector>

class TDatabase;

// One unit price of a foodstuff's stock and what remains at it at the day's end.
struct TNiveauPrix {
    double pu = 0;
    double reste = 0;
};

// The levels of `codes` at the end of `jour` (the opening balance, every movement up to the
// day), as the editor's grid has them: by price, to the cent, empty levels left out. One read
// over those foodstuffs' movements.
std::map<int, std::vector<TNiveauPrix>> NiveauxFinJournee(TDatabase& db, const QDate& jour,
                                                          const std::vector<int>& codes);

// The price of an exit of `quantite` (0 for a surplus: any stock will do) from `niveaux`: the
// proposed price when its level holds the quantity; else the level holding the most (the dearer
// of equals); with nothing on hand, the proposed price.
double PrixDeSortie(const std::vector<TNiveauPrix>& niveaux, double propose, double quantite);
