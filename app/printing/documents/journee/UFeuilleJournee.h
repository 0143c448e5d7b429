#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <optional>

class TListeDenrees;
class IProgressionDocument;

// The eight figures of a row of the daily sheet, in column order.
enum TColonneFeuille {
    ColVeille = 0,        // store of the evening before
    ColEntreesQte = 1,    // entries of the day
    ColEntreesPu = 2,     // average price of the day's entries
    ColVeilleEntrees = 3, // evening before + entries of the day
    ColSortiesQte = 4,    // exits of the day
    ColSortiesPu = 5,     // average price of the day's exits
    ColSortiesValeur = 6, // value of the day's exits
    ColRestes = 7,        // what remains at the end of the day
    NombreColonnesFeuille = 8
};

using TValeursFeuille = std::array<double, NombreColonnesFeuille>;

// One article's row: "07-RIZ" and its eight figures, each already rounded as printed.
struct TLigneFeuille {
    int code_art = 0;
    QString libelle;
    TValeursFeuille valeurs{};
};

// What one page of the sheet prints.
struct TPageFeuille {
    QStringList libelles;
    std::array<QStringList, NombreColonnesFeuille> colonnes;
    // The totals carried from the page before (continuation pages only).
    std::optional<std::array<QString, NombreColonnesFeuille>> report;
    std::array<QString, NombreColonnesFeuille> totaux;
    TValeursFeuille valeursTotaux{};
};

inline constexpr const char* kLibelleReport = "REPORT TOTAUX";
inline constexpr const char* kLibelleTotaux = "T O T A U X........";

// "07-RIZ": the code on at least two digits, a dash, the designation.
QString LibelleLigneFeuille(int code, const QString& designation);
// The printed text of a total: the two unit-price columns are never totalled.
QString TexteTotalFeuille(int colonne, double valeur);

// The rows of the sheet for the list's day, in article code order, read from the open file's
// articles. `mouvementSeul`: only articles with an opening stock or a movement up to the end
// of the day. Returns nothing when the user stopped it through `progression`.
std::optional<std::deque<TLigneFeuille>>
LignesFeuille(const TListeDenrees& liste, bool mouvementSeul, IProgressionDocument* progression);

// The rows waiting to be printed and the totals carried from page to page.
class TFeuilleJournee {
public:
    explicit TFeuilleJournee(std::deque<TLigneFeuille> lignes) : m_lignes(std::move(lignes)) {}

    bool RestentLignes() const { return !m_lignes.empty(); }
    // Takes up to `capacite` rows off the front, labels whole (the column fits them); the
    // totals run on from the carried ones, which a continuation page prints first.
    TPageFeuille RemplirPageFeuille(int capacite);
    const std::optional<TValeursFeuille>& ReportTotaux() const { return m_reportTotaux; }

private:
    std::deque<TLigneFeuille> m_lignes;
    std::optional<TValeursFeuille> m_reportTotaux;
};
