/*
 * Rebuilds the stock of foodstuffs by unit price and picks the price an exit takes.
 * NiveauxFinJournee feeds the movement sums and then the opening stock to ajouter, which merges
 * equal prices, and sorts the levels by price. PrixDeSortie depends on that order to choose
 * between equal levels.
 */
#include "UPrixSortie.h"

#include "SqliteValeurs.h"
#include "TDatabase.h"
#include "UControleStock.h"

#include <QStringList>

#include <algorithm>

namespace {

// Prices are rounded before they are compared, so sums stored under slightly different prices join
// one level. Goods whose price rounds to 0 form no level.
void ajouter(std::map<int, std::vector<TNiveauPrix>>& niveaux, int code, double pu, double q) {
    pu = Arrondi2(pu);
    if (pu == 0) {
        return;
    }
    std::vector<TNiveauPrix>& v = niveaux[code];
    for (TNiveauPrix& n : v) {
        if (n.pu == pu) {
            n.reste += q;
            return;
        }
    }
    v.push_back({pu, q});
}

} // namespace

std::map<int, std::vector<TNiveauPrix>> NiveauxFinJournee(TDatabase& db, const QDate& jour,
                                                          const std::vector<int>& codes) {
    std::map<int, std::vector<TNiveauPrix>> niveaux;
    // An empty list of codes would make an empty "in ()", so it ends here.
    if (codes.empty() || !db.Connected()) {
        return niveaux;
    }
    QStringList liste;
    for (int c : codes) {
        liste << QString::number(c);
    }
    const QString dans = QStringLiteral(" in (") + liste.join(u',') + QStringLiteral(")");
    // The editor's rule: natures below 20 enter, the others leave.
    SqliteStatement mouvements = db.Preparer(
        QStringLiteral("select code_art, pu, sum(iif(nat_op<20,quantite,-quantite)) from stock "
                       "where code_art") +
        dans + QStringLiteral(" and date_op<=?1 group by code_art, pu"));
    LierValeur(mouvements.get(), 1, jour);
    while (sqlite3_step(mouvements.get()) == SQLITE_ROW) {
        ajouter(niveaux, sqlite3_column_int(mouvements.get(), 0),
                sqlite3_column_double(mouvements.get(), 1),
                sqlite3_column_double(mouvements.get(), 2));
    }
    SqliteStatement ouverture =
        db.Preparer(QStringLiteral("select code_art, pu31dec, qt31dec from articles where "
                                   "code_art") +
                    dans + QStringLiteral(" and pu31dec<>0 and qt31dec<>0"));
    while (sqlite3_step(ouverture.get()) == SQLITE_ROW) {
        ajouter(niveaux, sqlite3_column_int(ouverture.get(), 0),
                sqlite3_column_double(ouverture.get(), 1),
                sqlite3_column_double(ouverture.get(), 2));
    }
    for (auto& [code, v] : niveaux) {
        std::vector<TNiveauPrix> pleins;
        for (TNiveauPrix n : v) {
            // Rounding waits until the movements and the opening stock are added up. Levels at 0
            // go, but negative ones stay in the result.
            n.reste = Arrondi2(n.reste);
            if (n.reste != 0) {
                pleins.push_back(n);
            }
        }
        std::sort(pleins.begin(), pleins.end(),
                  [](const TNiveauPrix& a, const TNiveauPrix& b) { return a.pu < b.pu; });
        v = std::move(pleins);
    }
    return niveaux;
}

double PrixDeSortie(const std::vector<TNiveauPrix>& niveaux, double propose, double quantite) {
    // The minimum of 0.01 means that a quantity of 0 still needs a level with something in it.
    const double besoin = std::max(Arrondi2(quantite), 0.01);
    const TNiveauPrix* plus = nullptr;
    for (const TNiveauPrix& n : niveaux) {
        if (n.pu == Arrondi2(propose) && n.reste >= besoin) {
            return n.pu;
        }
        // With "or equal", the later and so dearer level wins a tie: 5 left at 10.00 and 5 at
        // 12.00 give 12.00. The level chosen may hold less than the quantity asked.
        if (n.reste > 0 && (!plus || n.reste >= plus->reste)) {
            plus = &n;
        }
    }
    return plus ? plus->pu : Arrondi2(propose);
}
