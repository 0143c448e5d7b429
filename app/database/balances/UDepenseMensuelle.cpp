/*
 * Builds the daily spending of the month holding a given date, with totals for that month, for the
 * earlier months of the year and for both together. The constructor prepares one record per day,
 * then two grouped queries add the people fed and the value of the goods gone out, each row being
 * sent by Cible to its day. Totaliser comes last, since the derived figures and sums need all the
 * raw ones.
 */
#include "UDepenseMensuelle.h"

#include "UBalancesSql.h"
#include "UCVDates.h"
#include "UCodes.h"
#include "UPersonnesNourries.h"

// Adds the raw figures and the people fed, not the derived totals: call DeriverTotal on the sum
// afterwards.
void TDepenseJour::Ajouter(const TDepenseJour& autre) {
    for (int c = 0; c < NbCategories; ++c) {
        for (int m = 0; m < NbRepas; ++m) {
            effectif[c][m] += autre.effectif[c][m];
        }
    }
    for (int m = 0; m < NbRepas; ++m) {
        valeur[m] += autre.valeur[m];
    }
    personnesNourries += autre.personnesNourries;
}

// For a single day. DeriverTotal must run first, as the people fed are worked out from its lunch
// and dinner totals; the cost per person is then redone with the new number.
void TDepenseJour::Deriver() {
    DeriverTotal();
    personnesNourries = PersonnesNourries(totalRepas[1], totalRepas[3]);
    coutParPersonne = personnesNourries != 0 ? valeurTotale / personnesNourries : 0.0;
}

// Leaves `personnesNourries` as it stands, so it also suits sums of days. With values 100, 300, 0
// and 200, 80 lunches and 40 dinners, the total is 600 and the cost per meal 600 / 120 = 5. A zero
// divisor gives a cost of 0.
void TDepenseJour::DeriverTotal() {
    valeurTotale = 0;
    for (int m = 0; m < NbRepas; ++m) {
        totalRepas[m] = 0;
        for (int c = 0; c < NbCategories; ++c) {
            totalRepas[m] += effectif[c][m];
        }
        valeurTotale += valeur[m];
    }
    dejeunerDiner = totalRepas[1] + totalRepas[3];
    coutParPersonne = personnesNourries != 0 ? valeurTotale / personnesNourries : 0.0;
    coutParRepas = dejeunerDiner != 0 ? valeurTotale / dejeunerDiner : 0.0;
}

// An invalid date gives no days and runs no query; all the totals are then zero.
TDepense_Mensuelle::TDepense_Mensuelle(const QDate& jour) : m_date(jour) {
    int nbJours = 0;
    if (jour.isValid()) {
        const QDate fin = DernierJourMois(jour);
        nbJours = fin.isValid() ? fin.day() : jour.daysInMonth();
    }
    m_jours.resize(static_cast<std::size_t>(nbJours));
    for (int n = 1; n <= nbJours; ++n) {
        m_jours[static_cast<std::size_t>(n - 1)].jour = n;
    }
    if (jour.isValid()) {
        LireEffectifs();
        LireSorties();
    }
    Totaliser();
}

// Days count from 1; outside the month the result is null.
const TDepenseJour* TDepense_Mensuelle::Jour(int n) const {
    if (n <= 0 || n > NombreJours()) {
        return nullptr;
    }
    return &m_jours[static_cast<std::size_t>(n - 1)];
}

// For a date in March, (3, 12) gives the twelfth record of the month, (2, 5) an earlier day, and
// (4, 1) null, which callers must test.
TDepenseJour* TDepense_Mensuelle::Cible(int mois, int jour) {
    if (mois == Mois()) {
        return const_cast<TDepenseJour*>(Jour(jour));
    }
    if (mois >= 1 && mois < Mois()) {
        return JourAnterieur(mois, jour);
    }
    return nullptr;
}

TDepenseJour* TDepense_Mensuelle::JourAnterieur(int mois, int jour) {
    if (jour < 1 || jour > 31) {
        return nullptr;
    }
    // Creates the record on first use. The key is unique because a day stays below 100: 5 February
    // gives 205, 31 December 1231.
    TDepenseJour& j = m_joursAnterieurs[mois * 100 + jour];
    j.jour = jour;
    return &j;
}

// Reads from January to the end of the chosen month, so days after the given date count too.
void TDepense_Mensuelle::LireEffectifs() {
    const QString sql =
        QStringLiteral(" select month(date_menu) as mois,day(date_menu) as jour, code_categ,"
                       " sum(m1) as PN1, sum(m2) as PN2, sum(m3) as PN3, sum(m4) as PN4"
                       " from menu_effect where year(date_menu)=%1 and month(date_menu)<=%2"
                       " group by month(date_menu),day(date_menu),code_categ"
                       " order by month(date_menu),day(date_menu),code_categ")
            .arg(Annee())
            .arg(Mois());
    ParcourirRequete(sql, [this](const TLigneRequete& l) {
        const auto mois = l.Nombre("mois");
        const auto jour = l.Nombre("jour");
        const auto categ = l.Nombre("code_categ");
        if (!mois || !jour || !categ) {
            return;
        }
        const int c = static_cast<int>(*categ);
        // Categories beyond the seven a record holds have no place in it.
        if (c < 1 || c > TDepenseJour::NbCategories) {
            return;
        }
        TDepenseJour* cible = Cible(static_cast<int>(*mois), static_cast<int>(*jour));
        if (!cible) {
            return;
        }
        static const char* const pn[] = {"PN1", "PN2", "PN3", "PN4"};
        for (int m = 0; m < TDepenseJour::NbRepas; ++m) {
            // Categories count from 1 in the table and from 0 here: category 3 at lunch goes to
            // effectif[2][1].
            cible->effectif[c - 1][m] += static_cast<int>(l.NombreOu0(pn[m]));
        }
    });
}

void TDepense_Mensuelle::LireSorties() {
    const QString sql = QStringLiteral(" select month(date_op) as mois,day(date_op) as jour,nat_op,"
                                       " sum(quantite*pu) as valeur from stock where nat_op>=20 and"
                                       " year(date_op)=%1 and month(date_op)<=%2"
                                       " group by month(date_op),day(date_op),nat_op"
                                       " order by month(date_op),day(date_op),nat_op")
                            .arg(Annee())
                            .arg(Mois());
    ParcourirRequete(sql, [this](const TLigneRequete& l) {
        const auto mois = l.Nombre("mois");
        const auto jour = l.Nombre("jour");
        const auto nat = l.Nombre("nat_op");
        if (!mois || !jour || !nat) {
            return;
        }
        // Meals are numbered from 1, and 0 marks an exit that belongs to no meal, which is left
        // out. Several kinds of exit for one meal add up.
        const int repas = RepasDeSortie(static_cast<int>(*nat));
        TDepenseJour* cible = Cible(static_cast<int>(*mois), static_cast<int>(*jour));
        if (repas == 0 || !cible) {
            return;
        }
        cible->valeur[repas - 1] += l.NombreOu0("valeur");
    });
}

void TDepense_Mensuelle::Totaliser() {
    m_moisEnCours = TDepenseJour{};
    for (TDepenseJour& j : m_jours) {
        j.Deriver();
        m_moisEnCours.Ajouter(j);
    }
    // DeriverTotal rather than Deriver: the people fed must remain the sum of the days, not be
    // worked out again from the month's totals.
    m_moisEnCours.DeriverTotal();
    m_moisAnterieurs = TDepenseJour{};
    for (auto& [cle, j] : m_joursAnterieurs) {
        j.Deriver();
        m_moisAnterieurs.Ajouter(j);
    }
    m_moisAnterieurs.DeriverTotal();
    m_cumulAnnuel = TDepenseJour{};
    // Both parts already hold their summed people fed, so adding them gives the year's figure up
    // to this month.
    m_cumulAnnuel.Ajouter(m_moisEnCours);
    m_cumulAnnuel.Ajouter(m_moisAnterieurs);
    m_cumulAnnuel.DeriverTotal();
}
