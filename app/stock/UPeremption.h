#pragma once

// Best-before dates of what is on hand: the stock of a foodstuff is taken to be made of its
// latest entries (the oldest leave first), each keeping the date its entry carried.

#include <QDate>
#include <QString>

#include <unordered_map>
#include <vector>

class TDatabase;

// An entry as the allocation sees it; the opening stock comes first, without a date.
struct TEntreeDatee {
    int cle = 0; // day of the entry, yyyymmdd (0: the opening stock)
    double quantite = 0;
    QDate peremption; // invalid: none typed
};

// A part of the stock on hand with one best-before date (invalid: without date).
struct TLotPeremption {
    QDate peremption;
    double quantite = 0;
};

// A loss declared for spoilt goods ("Périmé"): it took what was past its date on its day.
struct TPertePerimee {
    int cle = 0; // yyyymmdd
    double quantite = 0;
};

// The stock on hand `stock` split by best-before date: the entries (in the order they came in)
// are used from the newest back until the stock is covered. Dated lots come in date order,
// the undated rest last; entries after `cle` are not on hand yet. The spoilt-goods losses up
// to `cle` are taken from the lots already past their date on the loss's day (the earliest
// first), not from the oldest stock as other exits are.
std::vector<TLotPeremption> RepartirStock(double stock, const std::vector<TEntreeDatee>& entrees,
                                          int cle, const std::vector<TPertePerimee>& perimees = {});

// A foodstuff that has stock past or within some days of its best-before date.
struct TDenreeASurveiller {
    int code = 0;
    double stock = 0;
    std::vector<TLotPeremption> lots; // every dated lot on hand
    QDate premiere;                   // the earliest date on hand
    double quantitePremiere = 0;      // on hand with that date
    double quantiteEchue = 0;         // on hand expiring within the span (past ones too)
};

// The entries of every foodstuff that ever had a best-before date, read once; the day's
// figures are then worked from memory and from the stocks the caller gives (the day index).
class TIndexPeremptions {
public:
    // False when the file has no best-before column (an older file opened read-only) or the
    // query failed: then nothing is dated.
    // `code` >= 0: that foodstuff only (the movement editor).
    bool Construire(const TDatabase& db, int code = -1);
    // Reads one foodstuff's entries again (after one of its movements changed).
    bool Reconstruire(const TDatabase& db, int code);
    bool Vide() const { return m_entrees.empty(); }
    // Codes of the foodstuffs with at least one dated entry.
    std::vector<int> Codes() const;
    // The allocation of `stock` of `code` on day `jour`.
    std::vector<TLotPeremption> Lots(int code, double stock, const QDate& jour) const;
    // The foodstuffs whose stock (`stocks`: end of `jour` by code) has a lot dated on or before
    // `jour` + `jours`, by earliest date then code.
    template <class Stock>
    std::vector<TDenreeASurveiller> ASurveiller(const QDate& jour, int jours,
                                                const Stock& stockDe) const {
        std::vector<TDenreeASurveiller> r;
        for (const auto& [code, entrees] : m_entrees) {
            TDenreeASurveiller d = Examiner(code, stockDe(code), entrees, jour, jours);
            if (d.quantiteEchue > 0) {
                r.push_back(std::move(d));
            }
        }
        Trier(r);
        return r;
    }

private:
    TDenreeASurveiller Examiner(int code, double stock, const std::vector<TEntreeDatee>& entrees,
                                const QDate& jour, int jours) const;
    static void Trier(std::vector<TDenreeASurveiller>& r);
    std::unordered_map<int, std::vector<TEntreeDatee>> m_entrees;
    std::unordered_map<int, std::vector<TPertePerimee>> m_perimees;
};

// "Attention : 12.00 KG expirent le 15/01/2027" for the earliest lot; `unite` may be empty.
QString AlertePeremption(const TDenreeASurveiller& d, const QString& unite = {});
// The unit a designation ends with between brackets ("RIZ (KG)" -> "KG"); empty without one.
QString UniteDeDesignation(const QString& designation);

// The setting: how many days ahead the main window looks (15 by default).
int JoursAvantPeremption();
void EcrireJoursAvantPeremption(int jours);
