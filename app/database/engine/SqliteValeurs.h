#pragma once

#include <QVariant>

struct sqlite3_stmt;

// Binds a value to parameter `index` (from 1): dates as ISO text, nulls as NULL.
void LierValeur(sqlite3_stmt* st, int index, const QVariant& value);
// Column `index` (from 0) of the current result row as a plain variant.
QVariant LireColonne(sqlite3_stmt* st, int index);
