#pragma once

#include "UBilanDenree.h"

#include <QDate>

#include <array>

#include <unordered_map>
#include <vector>

// Each foodstuff's movements summed per day, with running totals: the balance of any day is
// then found by a binary search per foodstuff instead of a scan of the year's movements.
// Only entries (code 10) and exits (codes 20 and above) are kept.
class TIndexJours {
public:
    // What moved on one day for one foodstuff; [0] entries, [1] exits.
    struct Jour {
        int cle = 0; // year * 10000 + month * 100 + day
        double quantite[2] = {0, 0};
        double valeur[2] = {0, 0};
        // Value of the day's exits per meal (breakfast, lunch, snack, dinner).
        double repas[4] = {0, 0, 0, 0};
        // Running totals up to and including this day.
        double cumulQuantite[2] = {0, 0};
        double cumulValeur[2] = {0, 0};
    };

    // Reads every foodstuff's days from the open file; false when the query failed (the
    // index is then empty).
    bool Construire();
    // The same for the days up to `cle` only (a process that shows that one day): the
    // movements after it are mostly left unread. The days up to `cle` hold exactly what
    // Construire gives them; later days are not to be used (Borne tells the last one).
    bool ConstruireJusquA(int cle);
    // The last day the index answers for.
    int Borne() const { return m_borne; }
    // Reads one foodstuff's days again (after one of its movements changed).
    bool Reconstruire(int code);
    bool Construit() const { return m_construit; }
    void Vider();

    // Writes the movement values (2..5, 7..12) of a record for the day `cle`; the opening
    // values are left as they are. A foodstuff without movements gets zeros.
    void Appliquer(TBilanDenree& bilan, int cle) const;

    // The day's exit values per meal over every foodstuff's movements (also those of
    // foodstuffs no longer in the article list), as the day's menu sums them.
    std::array<double, 4> SortiesParRepas(int cle) const;

    static int Cle(const QDate& jour) {
        return jour.year() * 10000 + jour.month() * 100 + jour.day();
    }

private:
    bool Lire(int code, int borne = kSansBorne);
    static constexpr int kSansBorne = 99991231;
    static void Cumuler(std::vector<Jour>& jours);

    std::unordered_map<int, std::vector<Jour>> m_jours;
    bool m_construit = false;
    int m_borne = kSansBorne;
};
