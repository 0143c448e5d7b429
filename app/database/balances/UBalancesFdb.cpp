/*
 * Each function takes one fact from the global data module fdb and, when that is null, falls back
 * to the system date, the current year, the unchanged date, -1 or an empty answer, so callers need
 * no null test of their own.
 */
#include "UBalancesFdb.h"

#include "UChamps.h"
#include "UDB.h"
#include "UListeDenrees.h"

#include <sqlite3.h>

namespace balances {

QDate Aujourdhui() {
    return fdb && fdb->Aujourdhui ? fdb->Aujourdhui() : QDate::currentDate();
}

QDate ValiderDate(const QDate& jour) {
    return fdb ? fdb->ValidateDate(jour) : jour;
}

int Gestion() {
    return fdb ? fdb->gestion : QDate::currentDate().year();
}

qint64 ChangementsFichier() {
    if (!fdb || !fdb->Database1.Handle()) {
        return -1;
    }
    // SQLite counts the rows inserted, updated or deleted through this connection since it was
    // opened, so a write made through another connection does not move the figure.
    return sqlite3_total_changes64(fdb->Database1.Handle());
}

std::optional<std::array<double, 4>> SortiesParRepasConnues(const QDate& jour) {
    // The cast also gives null for a list of another type, and the caller then has to ask the
    // file.
    const auto* liste = fdb ? dynamic_cast<const TListeDenrees*>(fdb->ListeDenrees()) : nullptr;
    std::array<double, 4> valeurs{};
    if (!liste || !liste->SortiesParRepas(jour, valeurs)) {
        return std::nullopt;
    }
    return valeurs;
}

bool ModuleActif() {
    return fdb && fdb->Actif();
}

std::optional<int> ArticleCourant() {
    int code = 0;
    if (!fdb || fdb->db_ARTICLES.IsEmpty() ||
        !LireEntier(fdb->db_ARTICLES, QStringLiteral("CODE_ART"), code)) {
        return std::nullopt;
    }
    return code;
}

std::vector<Categorie> Categories() {
    std::vector<Categorie> out;
    if (!fdb || !fdb->ListeCategories) {
        return out;
    }
    for (int i = 0; i < fdb->ListeCategories->Count(); ++i) {
        const TCategorie* c = fdb->ListeCategories->Item(i);
        out.push_back({c->code_categ, c->position, c->lib_fr, c->lib_ar});
    }
    return out;
}

} // namespace balances
