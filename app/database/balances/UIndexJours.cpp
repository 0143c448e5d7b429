#include "UIndexJours.h"

#include "UBalancesSql.h"
#include "UCodes.h"

#include <algorithm>

namespace {

// One row per foodstuff, day and direction, in day order per foodstuff. The day key is the
// same expression the grouped day query compares with, so both see the same days.
QString sqlJours(int code) {
    QString sql = QStringLiteral(
        " select code_art,(year(date_op)*10000+month(date_op)*100+day(date_op)) as cle,"
        " nat_op, sum(quantite) as q, sum(quantite*pu) as v, sum(pu) as p, count(*) as n"
        " from stock%1 where (nat_op=10 or nat_op>=20)");
    sql = sql.arg(code >= 0 ? QString() : QStringLiteral(" not indexed"));
    if (code >= 0) {
        sql += QStringLiteral(" and code_art=%1").arg(code);
    }
    sql += QStringLiteral(" group by code_art, cle, nat_op order by code_art, cle");
    return sql;
}

} // namespace

void TIndexJours::Vider() {
    m_jours.clear();
    m_construit = false;
}

bool TIndexJours::Construire() {
    Vider();
    m_construit = Lire(-1);
    if (!m_construit) {
        m_jours.clear();
    }
    return m_construit;
}

bool TIndexJours::Reconstruire(int code) {
    if (!m_construit) {
        return Construire();
    }
    m_jours.erase(code);
    return Lire(code);
}

bool TIndexJours::Lire(int code) {
    int dernierCode = 0;
    std::vector<Jour>* jours = nullptr;
    const bool lu = ParcourirRequete(sqlJours(code), [&](const TLigneRequete& l) {
        const auto c = l.Nombre(QStringLiteral("code_art"));
        const auto k = l.Nombre(QStringLiteral("cle"));
        if (!c || !k) {
            return; // a day that cannot be read never counts, as in the day query
        }
        const int codeArt = static_cast<int>(*c);
        if (!jours || codeArt != dernierCode) {
            jours = &m_jours[codeArt];
            dernierCode = codeArt;
        }
        const int cle = static_cast<int>(*k);
        if (jours->empty() || jours->back().cle != cle) {
            jours->push_back(Jour{});
            jours->back().cle = cle;
        }
        Jour& j = jours->back();
        const int nature = static_cast<int>(l.NombreOu0(QStringLiteral("nat_op")));
        const int s = EstSortie(nature) ? 1 : 0;
        const double valeur = l.NombreOu0(QStringLiteral("v"));
        j.quantite[s] += l.NombreOu0(QStringLiteral("q"));
        j.valeur[s] += valeur;
        j.sommePu[s] += l.NombreOu0(QStringLiteral("p"));
        j.nombre[s] += l.NombreOu0(QStringLiteral("n"));
        if (const int r = RepasDeSortie(nature); r >= 1 && r <= 4) {
            j.repas[r - 1] += valeur;
        }
    });
    for (auto& [c, jours] : m_jours) {
        if (code < 0 || c == code) {
            Cumuler(jours);
        }
    }
    return lu;
}

void TIndexJours::Cumuler(std::vector<Jour>& jours) {
    // The query gives the days in order for one code, but keep the search safe regardless.
    std::sort(jours.begin(), jours.end(),
              [](const Jour& a, const Jour& b) { return a.cle < b.cle; });
    double q[2] = {0, 0};
    double v[2] = {0, 0};
    for (Jour& j : jours) {
        for (int s = 0; s < 2; ++s) {
            q[s] += j.quantite[s];
            v[s] += j.valeur[s];
            j.cumulQuantite[s] = q[s];
            j.cumulValeur[s] = v[s];
        }
    }
}

void TIndexJours::Appliquer(TBilanDenree& b, int cle) const {
    for (int i :
         {TBilanDenree::QteEntreeVeille, TBilanDenree::QteSortieVeille, TBilanDenree::QteEntreeJour,
          TBilanDenree::QteSortieJour, TBilanDenree::ValEntreeVeille, TBilanDenree::ValSortieVeille,
          TBilanDenree::ValEntreeJour, TBilanDenree::ValSortieJour, TBilanDenree::PuMoyenEntree,
          TBilanDenree::PuMoyenSortie}) {
        b[i] = 0.0;
    }
    const auto it = m_jours.find(b.CODE_ART);
    if (it == m_jours.end() || it->second.empty()) {
        return;
    }
    const std::vector<Jour>& jours = it->second;
    const auto pos = std::lower_bound(jours.begin(), jours.end(), cle,
                                      [](const Jour& j, int k) { return j.cle < k; });
    if (pos != jours.begin()) {
        const Jour& veille = *(pos - 1);
        b[TBilanDenree::QteEntreeVeille] = veille.cumulQuantite[0];
        b[TBilanDenree::QteSortieVeille] = veille.cumulQuantite[1];
        b[TBilanDenree::ValEntreeVeille] = veille.cumulValeur[0];
        b[TBilanDenree::ValSortieVeille] = veille.cumulValeur[1];
    }
    if (pos != jours.end() && pos->cle == cle) {
        b[TBilanDenree::QteEntreeJour] = pos->quantite[0];
        b[TBilanDenree::QteSortieJour] = pos->quantite[1];
        b[TBilanDenree::ValEntreeJour] = pos->valeur[0];
        b[TBilanDenree::ValSortieJour] = pos->valeur[1];
        b[TBilanDenree::PuMoyenEntree] = TBilanDenree::PrixDuJour(pos->valeur[0], pos->quantite[0]);
        b[TBilanDenree::PuMoyenSortie] = TBilanDenree::PrixDuJour(pos->valeur[1], pos->quantite[1]);
    }
}

std::array<double, 4> TIndexJours::SortiesParRepas(int cle) const {
    std::array<double, 4> valeurs{};
    for (const auto& [code, jours] : m_jours) {
        const auto pos = std::lower_bound(jours.begin(), jours.end(), cle,
                                          [](const Jour& j, int k) { return j.cle < k; });
        if (pos != jours.end() && pos->cle == cle) {
            for (std::size_t r = 0; r < 4; ++r) {
                valeurs[r] += pos->repas[r];
            }
        }
    }
    return valeurs;
}
