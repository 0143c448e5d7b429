#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What the balances, the history and the day's menu read from the data module.
namespace balances {

// Today, by the data module's clock.
QDate Aujourdhui();
// The date clamped into the management year.
QDate ValiderDate(const QDate& jour);
// The management year of the open file.
int Gestion();
// How many rows the open file's connection has changed so far (-1 without a connection): a
// cheap way to know whether anything was written since an earlier reading.
qint64 ChangementsFichier();
// The exit values of `jour` per meal (breakfast, lunch, snack, dinner) from the sheet's
// foodstuff list when it can answer without reading the file; nothing otherwise.
std::optional<std::array<double, 4>> SortiesParRepasConnues(const QDate& jour);
// True while a management file is fully open.
bool ModuleActif();
// CODE_ART of the current row of the article list; nothing when there is none.
std::optional<int> ArticleCourant();

struct Categorie {
    int code_categ = 0;
    int position = 0;
    QString lib_fr;
    QString lib_ar;
};
// The categories of people fed, ascending by code.
std::vector<Categorie> Categories();

} // namespace balances
