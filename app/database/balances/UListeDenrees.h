#pragma once

#include "UBilanDenree.h"
#include "UDB.h"
#include "UIndexJours.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class ISheetFigures;

// The foodstuff list: the sheet's day (the working date, always inside the management year)
// and one balance record per foodstuff for that day, with the twelve totals.
//
// A full computation reads the articles and builds an index of each foodstuff's movements per
// day with running totals; a day change then answers from that index without reading the
// file, and a post or delete (Recompute of one code) reads that foodstuff again. Records are
// kept in the order they were first created.
class TListeDenrees final : public IListeDenrees {
public:
    // An empty list, then SetWorkingDate(jour) (today when `jour` is invalid).
    // With a sheet, the list is the main window's: a day change also rewrites the sheet's
    // figures.
    explicit TListeDenrees(ISheetFigures* feuille = nullptr, const QDate& jour = QDate());
    // What the index is built for: every day (the window moves between days), or only up to
    // the day shown (a process that shows one day; a later day then builds it again), or the
    // same built at first use (a process whose document may never read the list).
    enum class Portee { Annee, JusquAuJour, JusquAuJourAuBesoin };
    TListeDenrees(ISheetFigures* feuille, const QDate& jour, Portee portee);
    TListeDenrees(const TListeDenrees&) = delete;
    TListeDenrees& operator=(const TListeDenrees&) = delete;

    void SetFeuille(ISheetFigures* feuille) { m_feuille = feuille; }

    QDate WorkingDate() const override { return m_jour; }
    // Moves the sheet to `jour` (today when invalid) clamped into the management year and
    // recomputes everything.
    void SetWorkingDate(const QDate& jour);
    // Recomputes one foodstuff, or every one with -1 (the list is then rebuilt from ARTICLES).
    void Recompute(int code) override;

    // The record of a foodstuff, or nullptr. The pointer is valid until the next Recompute.
    const TBilanDenree* FindArticle(int code) const;
    const std::vector<TBilanDenree>& Records() const {
        Preparer();
        return m_bilans;
    }

    const TBilanDenree::Valeurs& Totals() const {
        Preparer();
        return m_totaux;
    }
    double Total(int i) const { return Totals()[static_cast<std::size_t>(i)]; }
    // Value of the whole store at the end of the day: T6 + T7 - T8 + T9 - T10.
    double ValeurMagasinFinJournee() const {
        return TBilanDenree::Restes(Totals(), TBilanDenree::ValOuverture);
    }

    // Writes the eight sheet figures for the current article of the article list.
    void ShowSheetFigures() override;
    // The same for a given article (nothing: no record), for callers that know it.
    void ShowSheetFigures(std::optional<int> codeArticle);

    // The exit values of `jour` per meal, from memory while nothing was written since the
    // index was last brought up to date; false otherwise (the caller asks the file).
    bool SortiesParRepas(const QDate& jour, std::array<double, 4>& valeurs) const;

    // The day's quantities of a foodstuff for the balance columns of the article list.
    bool QuantitesJour(int code, double& veille, double& entree, double& sortie) const override;

private:
    // Computes a list built at first use, once.
    void Preparer() const {
        if (m_enAttente) {
            const_cast<TListeDenrees*>(this)->Recompute(-1);
        }
    }
    TBilanDenree* Trouver(int code);
    void LireArticles(int code);
    void Totaliser();

    ISheetFigures* m_feuille;
    Portee m_portee = Portee::Annee;
    // Not computed yet: the first reading computes it.
    bool m_enAttente = false;
    QDate m_jour;
    std::vector<TBilanDenree> m_bilans;
    TIndexJours m_index;
    // Rows changed by the connection when the index was last brought up to date.
    qint64 m_changements = -1;
    TBilanDenree::Valeurs m_totaux{};
};

// The balances of every article of ARTICLES for `jour`, computed by the database alone (the
// articles, then the movements aggregated per article): the reference the index must equal.
std::vector<TBilanDenree> CalculerBilansSQL(const QDate& jour);

// The statement that aggregates the movements per article up to `jour` (of one article when
// `code` >= 0): columns code_art, sortie (0 entries, 1 exits), du_jour (0 before the day,
// 1 the day), q (quantities), v (values), p (sum of prices), n (movements).
QString SqlMouvementsDuJour(const QDate& jour, int code);
