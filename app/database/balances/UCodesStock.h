#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

#include <sqlite3.h>

class TDatabase;

// Each distinct foodstuff code of the movements (NULL left out), as stored, in the order of
// the index on CODE_ART: one search of the index per code instead of a read of every row.
// `code` returns false to stop; false when a query failed.
bool ParcourirCodesStock(const TDatabase& db, const std::function<bool(sqlite3_value*)>& code);

// A statement that gives what "select sum(quantite*pu) as v from stock where nat_op=<nature>
// and date_op=<jour>" gives, to the last bit: the day's rows are found code by code through
// the covering index STOCK_ARTICLE_JOUR instead of a scan of the year, then added in the order
// that scan takes them (the table's or the index's, as SQLite plans it for this file).
// Nothing when that order is not known or a query failed: the caller runs the plain query.
std::optional<QString> SommeMouvementsDuJour(const TDatabase& db, const QDate& jour, int nature);
