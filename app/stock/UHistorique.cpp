/*
 * Builds the day-by-day value of the store by merging three queries into one list of day records.
 * The year-end stock gives the opening value, the movements give entries, meal exits and losses,
 * and the menus give the headcounts. JourDe finds or creates the record a query row belongs to, so
 * the queries can fill the same day in turn. Chainer must run last, since it sorts the list and
 * carries the closing value of one day into the next.
 */
#include "UHistorique.h"

#include "UBalancesFdb.h"
#include "UBalancesSql.h"
#include "UCodes.h"
#include "UPersonnesNourries.h"

#include <algorithm>

THistorique::THistorique(int gestion) {
    if (gestion == 0) {
        gestion = balances::Gestion();
    }
    ParcourirRequete(QStringLiteral(" select sum(qt31dec*pu31dec) as val from articles"),
                     [&](const TLigneRequete& l) {
                         m_ouverture = QDate(gestion - 1, 12, 31);
                         JourDe(m_ouverture).valeurFin = l.NombreOu0("val");
                     });
    ParcourirRequete(QStringLiteral(" select date_op,nat_op,sum(quantite*pu) as val from stock"
                                    " where quantite<>0 and pu<>0"
                                    " group by date_op,nat_op"
                                    " order by date_op,nat_op"),
                     [&](const TLigneRequete& l) {
                         const QDate date = l.Date("date_op");
                         const int nat = static_cast<int>(l.NombreOu0("nat_op"));
                         const double val = l.NombreOu0("val");
                         // A group worth zero leaves before JourDe, so it creates no record by
                         // itself.
                         if (!date.isValid() || nat == 0 || val == 0) {
                             return;
                         }
                         TJourHistorique& j = JourDe(date);
                         switch (nat) {
                         case 10:
                             j.entrees += val;
                             break;
                         case 21:
                             j.sortiePetitDejeuner += val;
                             break;
                         case 20:
                         case 22:
                             // Two codes share this field, so amounts are added, not assigned: 30
                             // under code 20 and 12 under code 22 make 42.
                             j.sortieDejeuner += val;
                             break;
                         case 23:
                             j.sortieGouter += val;
                             break;
                         case 24:
                             j.sortieDiner += val;
                             break;
                         case NAT_PERTE:
                             j.pertes += val;
                             break;
                         default:
                             break;
                         }
                     });
    ParcourirRequete(
        QStringLiteral(" select m.date_menu,sum(m.m1) as m1,sum(m.m2) as m2,sum(m.m3) as m3,"
                       "sum(m.m4) as m4 from menu_effect m"
                       " where (m.m1<>0 or m.m2<>0 or m.m3<>0 or m.m4<>0)"
                       " group by m.date_menu"
                       " order by m.date_menu"),
        [&](const TLigneRequete& l) {
            const QDate date = l.Date("date_menu");
            if (!date.isValid()) {
                return;
            }
            // The query gives one row per date, so the headcounts are assigned. A day with only m1
            // or m3 still gets a record, with both headcounts at zero.
            TJourHistorique& j = JourDe(date);
            j.effectifDejeuner = l.NombreOu0("m2");
            j.effectifDiner = l.NombreOu0("m4");
        });
    Chainer();
}

// The reference points into a vector that a later call may grow, so finish with it before calling
// JourDe again.
TJourHistorique& THistorique::JourDe(const QDate& date) {
    auto it = std::find_if(m_jours.begin(), m_jours.end(),
                           [&date](const TJourHistorique& j) { return j.date == date; });
    if (it != m_jours.end()) {
        return *it;
    }
    m_jours.push_back(TJourHistorique{});
    m_jours.back().date = date;
    return m_jours.back();
}

void THistorique::Chainer() {
    // Days known only from the menus were appended after the movement days, and the loop below
    // takes the previous element for the previous day.
    std::stable_sort(
        m_jours.begin(), m_jours.end(),
        [](const TJourHistorique& a, const TJourHistorique& b) { return a.date < b.date; });
    for (std::size_t i = 0; i < m_jours.size(); ++i) {
        TJourHistorique& j = m_jours[i];
        j.totalSorties = j.sortiePetitDejeuner + j.sortieDejeuner + j.sortieGouter + j.sortieDiner;
        j.personnesNourries = PersonnesNourries(j.effectifDejeuner, j.effectifDiner);
        j.depenseParPersonne = j.personnesNourries > 0 ? j.totalSorties / j.personnesNourries : 0.0;
        // The opening record carries the value of the store at the start of the year; without
        // it (its query failed) the first day starts from nothing and still counts its own
        // movements.
        if (i == 0 && j.date == m_ouverture) {
            continue;
        }
        j.valeurDebut = i == 0 ? 0.0 : m_jours[i - 1].valeurFin;
        // Losses lower the value but stay out of the cost per person: 100 at the start, 50 in, 30
        // for meals and 5 lost leave 115.
        j.valeurFin = j.valeurDebut + j.entrees - j.totalSorties - j.pertes;
    }
}

int THistorique::Indice(const QDate& jour) const {
    for (std::size_t i = 0; i < m_jours.size(); ++i) {
        if (m_jours[i].date == jour) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
