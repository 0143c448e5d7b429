/*
 * Computes the figures of one day's menu entirely in the constructor; afterwards the object is
 * just read. It first creates a row per known category, then loads the exit values, the menu texts
 * and the headcounts, and finally derives totals and costs from them. That order matters, since
 * the costs divide the exit values by the headcounts.
 */
#include "UMenuJour.h"

#include "UBalancesFdb.h"
#include "UBalancesSql.h"
#include "UCodes.h"
#include "UDepenseMensuelle.h"
#include "UPersonnesNourries.h"

TMenuJour::TMenuJour(const QDate& jour) : m_jour(jour) {
    for (const balances::Categorie& c : balances::Categories()) {
        TLigneMenuJour l;
        l.code_categ = c.code_categ;
        l.position = c.position;
        l.lib_fr = c.lib_fr;
        m_lignes.push_back(l);
    }
    // An invalid date leaves the category rows in place with zero figures, and nothing is queried.
    if (!jour.isValid()) {
        return;
    }
    const QString w = QStringLiteral("year(date_menu)=%1 and month(date_menu)=%2 and"
                                     " day(date_menu)=%3")
                          .arg(jour.year())
                          .arg(jour.month())
                          .arg(jour.day());
    LireSorties();
    LireMenus(w);
    LireEffectifs(w);

    for (std::size_t m = 0; m < 4; ++m) {
        for (const TLigneMenuJour& l : m_lignes) {
            m_totalRepas[m] += l.effectif[m];
        }
        // A meal nobody was counted for costs 0 instead of dividing by zero. An exit value of 5000
        // for 40 people gives 125.
        m_coutRepas[m] = m_totalRepas[m] > 0 ? m_valeurRepas[m] / m_totalRepas[m] : 0.0;
    }
    // Based on the headcounts of meals 2 and 4 (indexes 1 and 3). The leading :: is needed because
    // the member function of the same name hides the free one.
    m_personnesNourries = ::PersonnesNourries(m_totalRepas[1], m_totalRepas[3]);
    m_coutParPersonne = m_personnesNourries > 0 ? m_valeurTotale / m_personnesNourries : 0.0;
}

QString TMenuJour::Menu(int repas) const {
    return repas >= 1 && repas <= 4 ? m_menus[static_cast<std::size_t>(repas - 1)] : QString();
}

void TMenuJour::LireSorties() {
    // The sheet's foodstuff list knows every day's exits per meal: paging through days then
    // reads no movement from the file.
    if (const auto connues = balances::SortiesParRepasConnues(m_jour)) {
        m_valeurRepas = *connues;
    } else {
        LireSortiesDuFichier();
    }
    m_valeurTotale = 0;
    for (double v : m_valeurRepas) {
        m_valeurTotale += v;
    }
}

void TMenuJour::LireSortiesDuFichier() {
    const QString sql = QStringLiteral(" select nat_op,sum(quantite*pu) as valeur from stock"
                                       " where year(date_op)=%1 and month(date_op)=%2 and"
                                       " day(date_op)=%3 and nat_op>=20"
                                       " group by nat_op order by nat_op")
                            .arg(m_jour.year())
                            .arg(m_jour.month())
                            .arg(m_jour.day());
    ParcourirRequete(sql, [this](const TLigneRequete& l) {
        const int repas = RepasDeSortie(static_cast<int>(l.NombreOu0("nat_op")));
        if (repas != 0) {
            // Added rather than assigned, so several operation codes that map to the same meal
            // accumulate. Codes for which RepasDeSortie gives 0 belong to no meal and are left
            // out.
            m_valeurRepas[static_cast<std::size_t>(repas - 1)] += l.NombreOu0("valeur");
        }
    });
}

void TMenuJour::LireMenus(const QString& w) {
    int lignes = 0;
    // Filled apart from m_menus, so that a day with several rows leaves the member's texts empty
    // instead of showing the last row read.
    std::array<QString, 4> menus;
    ParcourirRequete(
        QStringLiteral(" select * from menu_menu where ") + w, [&](const TLigneRequete& l) {
            ++lignes;
            for (int m = 0; m < 4; ++m) {
                menus[static_cast<std::size_t>(m)] = l.Texte(QStringLiteral("menu%1").arg(m + 1));
            }
        });
    // Several rows for one day: which one is the day's menu cannot be told.
    if (lignes == 1) {
        m_menus = menus;
    }
}

void TMenuJour::LireEffectifs(const QString& w) {
    ParcourirRequete(QStringLiteral(" select * from menu_effect where ") + w +
                         QStringLiteral(" order by code_categ"),
                     [this](const TLigneRequete& l) {
                         const auto code = l.Nombre("code_categ");
                         // A row without a category code is skipped, and one whose code matches no
                         // known category changes nothing.
                         if (!code) {
                             return;
                         }
                         for (TLigneMenuJour& ligne : m_lignes) {
                             if (ligne.code_categ != static_cast<int>(*code)) {
                                 continue;
                             }
                             // The sum restarts for each row read, so if a category has two rows
                             // the later one replaces the earlier. Headcounts 12, 30, 0 and 25
                             // give 67.
                             ligne.somme = 0;
                             for (int m = 0; m < 4; ++m) {
                                 const double v = l.NombreOu0(QStringLiteral("m%1").arg(m + 1));
                                 ligne.effectif[static_cast<std::size_t>(m)] = v;
                                 ligne.somme += v;
                             }
                             break;
                         }
                     });
}
