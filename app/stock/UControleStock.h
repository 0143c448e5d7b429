#pragma once

#include <QDate>

#include <vector>

class QTableWidget;
class TDataSet;

// One unit price of an article's stock on the working date.
struct TLignePrix {
    double pu = 0;
    double qt_stock = 0;  // in stock at this price before the day
    double qt_entree = 0; // entries of the day at this price
    double qt_sortie = 0; // exits of the day at this price
    double qt_reste = 0;  // qt_stock + qt_entree - qt_sortie
};

// The stock of one article split by unit price, for the movement editor: the levels read from
// the movements and the opening balance, plus one empty line that takes a movement at a new
// price. The movement being typed is applied on top, replacing the one applied before.
class TControleStock {
public:
    // Reads the levels of `codeArticle` on `jour`; `numMvtExclu` > 0 leaves that movement out
    // (the one being modified).
    TControleStock(int codeArticle, const QDate& jour, int numMvtExclu = 0);

    // `nature`: 10 for an entry, 20 for an exit.
    void AppliquerMouvement(int nature, double quantite, double pu);
    // Writes the levels into the price-level grid; true when some level would be negative.
    bool AfficherLignes(QTableWidget* grille) const;
    // Copies the price and what remains at it into the movement (`mouvement`'s PU and
    // QUANTITE); false for an empty or exhausted level or an index outside the list.
    bool ChoisirLigne(int index, TDataSet& mouvement) const;

    const std::vector<TLignePrix>& Lignes() const { return m_lignes; }
    bool Epuise() const;

private:
    std::vector<TLignePrix> m_lignes;
    int m_nature = 0;
    double m_pu = 0;
    double m_quantite = 0;
};

// Rounded to two decimals, for stock comparisons (sums of movements carry tiny errors).
double Arrondi2(double x);
