/*
 * Holds one record per foodstuff for a working day, with their totals, and writes the resulting
 * stock figures to a sheet. Opening stock comes from the articles table and movements from the
 * per-day index m_index. A date change reapplies the index when it is still current and reaches
 * that day; otherwise Recompute reads articles, then movements, then sums the totals. The sheet,
 * per-meal and quantity readers call Preparer before using this state. CalculerBilansSQL builds
 * the same kind of records from two SQL queries, without the index.
 */
#include "UListeDenrees.h"

#include "UBalancesFdb.h"
#include "UBalancesSql.h"
#include "UCVMontant.h"
#include "USheetFigures.h"

#include <algorithm>

QString SqlMouvementsDuJour(const QDate& jour, int code) {
    // One grouped scan of the year: each article gives at most four rows (entries or exits,
    // before or on the day). Each movement's day is computed once per test instead of once
    // per column, and the full computation reads the table in its stored order rather than
    // through the article index, which would be a random walk over the whole table.
    const QString cle = QStringLiteral("(year(date_op)*10000+month(date_op)*100+day(date_op))");
    // The same arithmetic as in the SQL expression, so comparing two numbers compares two dates:
    // 15 March 2024 gives 20240315, below 20240401.
    const QString n = QString::number(jour.year() * 10000 + jour.month() * 100 + jour.day());
    QString sql = QStringLiteral(" select code_art,"
                                 " case when nat_op=10 then 0 else 1 end as sortie,"
                                 " case when %1<%2 then 0 else 1 end as du_jour,"
                                 " sum(quantite) as q, sum(quantite*pu) as v, sum(pu) as p,"
                                 " count(*) as n from stock%3"
                                 " where %1<=%2 and (nat_op=10 or nat_op>=20)")
                      .arg(cle, n, code >= 0 ? QString() : QStringLiteral(" not indexed"));
    if (code >= 0) {
        sql += QStringLiteral(" and code_art=%1").arg(code);
    }
    // A side without movements gives no row at all, so whoever reads the result must start from
    // zeros.
    sql += QStringLiteral(" group by code_art, sortie, du_jour order by code_art");
    return sql;
}

TListeDenrees::TListeDenrees(ISheetFigures* feuille, const QDate& jour) : m_feuille(feuille) {
    SetWorkingDate(jour);
}

TListeDenrees::TListeDenrees(ISheetFigures* feuille, const QDate& jour, Portee portee)
    : m_feuille(feuille), m_portee(portee) {
    // Set before SetWorkingDate, which tests it: the date is then stored and nothing is read. With
    // a sheet attached the figures are needed at once, so there is no waiting.
    m_enAttente = portee == Portee::JusquAuJourAuBesoin && !feuille;
    SetWorkingDate(jour);
}

void TListeDenrees::SetWorkingDate(const QDate& jour) {
    // The sheet always shows a real day of the year.
    m_jour = balances::ValiderDate(jour.isValid() ? jour : balances::Aujourdhui());
    if (m_enAttente) {
        return;
    }
    // The bound matters when only part of the year was indexed: an index built up to 20240315
    // still answers for 20240310, but 20240316 goes through Recompute.
    if (m_index.Construit() && balances::ChangementsFichier() == m_changements &&
        TIndexJours::Cle(m_jour) <= m_index.Borne()) {
        // Nothing was written since the index was last brought up to date (every change of
        // a movement or an article recomputes its foodstuff): a day change reads nothing
        // from the file. Any other write sends the day change through a full computation.
        for (TBilanDenree& b : m_bilans) {
            // Appliquer leaves the opening values alone, so the articles need no second read.
            m_index.Appliquer(b, TIndexJours::Cle(m_jour));
        }
        Totaliser();
    } else {
        Recompute(-1);
    }
    if (m_feuille) {
        m_feuille->articlesChanged();
        ShowSheetFigures();
    }
}

// With -1 everything is read again; with a code, only that foodstuff's article row and days are,
// and the other records stay as they are. The articles come first because LireArticles creates and
// zeroes the records that Appliquer then fills. The sheet is not refreshed here, unlike in
// SetWorkingDate.
void TListeDenrees::Recompute(int code) {
    if (m_enAttente) {
        // Nothing was read yet: one foodstuff alone would leave the others out.
        m_enAttente = false;
        code = -1;
    }
    if (code == -1) {
        // A full pass starts from an empty list, since LireArticles removes a vanished article
        // only when it reads a single code.
        m_bilans.clear();
    }
    LireArticles(code);
    if (code == -1 && m_portee != Portee::Annee) {
        m_index.ConstruireJusquA(TIndexJours::Cle(m_jour));
    } else if (code == -1) {
        m_index.Construire();
    } else {
        m_index.Reconstruire(code);
    }
    // Also stamped after a one-foodstuff update, so each foodstuff whose movements changed must be
    // recomputed: from here on the index passes for current.
    m_changements = balances::ChangementsFichier();
    const int cle = TIndexJours::Cle(m_jour);
    for (TBilanDenree& b : m_bilans) {
        if (code == -1 || b.CODE_ART == code) {
            m_index.Appliquer(b, cle);
        }
    }
    Totaliser();
}

// The pointer leads into m_bilans and is lost as soon as a record is added or erased or the list
// is cleared.
TBilanDenree* TListeDenrees::Trouver(int code) {
    auto it = std::find_if(m_bilans.begin(), m_bilans.end(),
                           [code](const TBilanDenree& b) { return b.CODE_ART == code; });
    return it == m_bilans.end() ? nullptr : &*it;
}

const TBilanDenree* TListeDenrees::FindArticle(int code) const {
    Preparer();
    return const_cast<TListeDenrees*>(this)->Trouver(code);
}

void TListeDenrees::LireArticles(int code) {
    QString sql = QStringLiteral(" select * from articles");
    if (code >= 0) {
        sql += QStringLiteral(" where code_art=%1").arg(code);
    }
    sql += QStringLiteral(" order by code_art");
    bool trouve = false;
    const bool lu = ParcourirRequete(sql, [&](const TLigneRequete& l) {
        const auto c = l.Nombre("code_art");
        if (!c) {
            return;
        }
        const int codeArt = static_cast<int>(*c);
        trouve = trouve || codeArt == code;
        // A record already present is refilled in place. A new article read on its own is
        // appended, so it stays out of code order until the next full computation.
        TBilanDenree* b = Trouver(codeArt);
        if (!b) {
            m_bilans.push_back(TBilanDenree{codeArt, {}});
            b = &m_bilans.back();
        }
        // Clears the movement values as well, which is why Appliquer must follow. The opening
        // value is quantity times price: 12 at 2.50 gives 30.
        b->valeurs.fill(0.0);
        (*b)[TBilanDenree::QteOuverture] = l.NombreOu0("qt31dec");
        (*b)[TBilanDenree::ValOuverture] =
            (*b)[TBilanDenree::QteOuverture] * l.NombreOu0("pu31dec");
    });
    // An article deleted since the last computation leaves the list: its stock must not stay
    // in the totals until the next day change.
    if (lu && code >= 0 && !trouve) {
        // Requires a successful read: a failed query finds no row either, and would drop an
        // article that still exists.
        std::erase_if(m_bilans, [code](const TBilanDenree& b) { return b.CODE_ART == code; });
    }
}

std::vector<TBilanDenree> CalculerBilansSQL(const QDate& jour) {
    std::vector<TBilanDenree> bilans;
    ParcourirRequete(
        QStringLiteral(" select * from articles order by code_art"), [&](const TLigneRequete& l) {
            const auto c = l.Nombre("code_art");
            if (!c) {
                return;
            }
            TBilanDenree b{static_cast<int>(*c), {}};
            b[TBilanDenree::QteOuverture] = l.NombreOu0("qt31dec");
            b[TBilanDenree::ValOuverture] = b[TBilanDenree::QteOuverture] * l.NombreOu0("pu31dec");
            bilans.push_back(b);
        });
    ParcourirRequete(SqlMouvementsDuJour(jour, -1), [&](const TLigneRequete& l) {
        const auto c = l.Nombre("code_art");
        auto it = std::find_if(bilans.begin(), bilans.end(), [&](const TBilanDenree& b) {
            return c && b.CODE_ART == static_cast<int>(*c);
        });
        if (it == bilans.end()) {
            return; // a movement of an article that no longer exists
        }
        TBilanDenree& b = *it;
        const bool sortie = l.NombreOu0("sortie") != 0;
        const bool duJour = l.NombreOu0("du_jour") != 0;
        const int q =
            duJour ? (sortie ? TBilanDenree::QteSortieJour : TBilanDenree::QteEntreeJour)
                   : (sortie ? TBilanDenree::QteSortieVeille : TBilanDenree::QteEntreeVeille);
        b[q] = l.NombreOu0("q");
        // Each value slot lies five places after its quantity slot, so this depends on the order
        // of the TBilanDenree indexes.
        b[q + 5] = l.NombreOu0("v");
        // Only the day itself has average price slots; the earlier movements have none.
        if (duJour) {
            const int moyen = sortie ? TBilanDenree::PuMoyenSortie : TBilanDenree::PuMoyenEntree;
            b[moyen] = TBilanDenree::PrixDuJour(b[q + 5], b[q]);
        }
    });
    return bilans;
}

// Summed again from zero rather than adjusted, so a changed or removed record leaves nothing
// behind.
void TListeDenrees::Totaliser() {
    m_totaux.fill(0.0);
    for (const TBilanDenree& b : m_bilans) {
        for (std::size_t i = 0; i < m_totaux.size(); ++i) {
            m_totaux[i] += b.valeurs[i];
        }
    }
}

void TListeDenrees::ShowSheetFigures() {
    if (!balances::ModuleActif()) {
        return;
    }
    ShowSheetFigures(balances::ArticleCourant());
}

void TListeDenrees::ShowSheetFigures(std::optional<int> codeArticle) {
    if (!m_feuille) {
        return;
    }
    Preparer();
    const TBilanDenree* b = codeArticle ? FindArticle(*codeArticle) : nullptr;
    // Without a known article only the three quantities are reset; the value figures are not
    // touched.
    if (!b) {
        const QString zero = QStringLiteral("0.00");
        m_feuille->setFigure(ISheetFigures::MagasinVeilleQuantite, zero);
        m_feuille->setFigure(ISheetFigures::MagasinVeilleEntreesQuantite, zero);
        m_feuille->setFigure(ISheetFigures::RestesQuantite, zero);
        return;
    }
    // With 40 in stock the day before, 10 entered and 15 taken out, the three quantities read 40,
    // 50 and 35.
    const double veille = b->QuantiteVeille();
    const double avecEntrees = veille + (*b)[TBilanDenree::QteEntreeJour];
    m_feuille->setFigure(ISheetFigures::MagasinVeilleQuantite, FormatMontant(veille));
    m_feuille->setFigure(ISheetFigures::MagasinVeilleEntreesQuantite, FormatMontant(avecEntrees));
    m_feuille->setFigure(ISheetFigures::RestesQuantite,
                         FormatMontant(avecEntrees - (*b)[TBilanDenree::QteSortieJour]));
    // From here the figures cover all the foodstuffs in the list, not the selected one: 1000 the
    // day before plus 200 entered gives a total of 1200, and 350 of exits leaves 850.
    const double valeurVeille = TBilanDenree::Veille(m_totaux, TBilanDenree::ValOuverture);
    const double total = valeurVeille + Total(TBilanDenree::ValEntreeJour);
    m_feuille->setFigure(ISheetFigures::ValeurMagasinVeille, FormatMontant(valeurVeille));
    m_feuille->setFigure(ISheetFigures::ValeurEntrees,
                         FormatMontant(Total(TBilanDenree::ValEntreeJour)));
    m_feuille->setFigure(ISheetFigures::Total, FormatMontant(total));
    m_feuille->setFigure(ISheetFigures::ValeurSorties,
                         FormatMontant(Total(TBilanDenree::ValSortieJour)));
    m_feuille->setFigure(ISheetFigures::ValeurMagasinCeJour,
                         FormatMontant(total - Total(TBilanDenree::ValSortieJour)));
    m_feuille->figuresWritten();
}

// Returns false and leaves `valeurs` untouched when the index was not built, the file has changed
// since, or the day lies past the bound. The day asked for need not be the working date.
bool TListeDenrees::SortiesParRepas(const QDate& jour, std::array<double, 4>& valeurs) const {
    Preparer();
    if (!m_index.Construit() || balances::ChangementsFichier() != m_changements ||
        TIndexJours::Cle(jour) > m_index.Borne()) {
        return false;
    }
    valeurs = m_index.SortiesParRepas(TIndexJours::Cle(jour));
    return true;
}

// Answers for the working date; for an unknown code it returns false and the three outputs keep
// their values.
bool TListeDenrees::QuantitesJour(int code, double& veille, double& entree, double& sortie) const {
    const TBilanDenree* b = FindArticle(code);
    if (!b) {
        return false;
    }
    veille = b->QuantiteVeille();
    entree = (*b)[TBilanDenree::QteEntreeJour];
    sortie = (*b)[TBilanDenree::QteSortieJour];
    return true;
}
