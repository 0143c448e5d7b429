#pragma once

#include "TField.h"

#include <QVariant>

struct sqlite3_stmt;

// Binds a value to parameter `index` (from 1): dates as ISO text, nulls as NULL.
void LierValeur(sqlite3_stmt* st, int index, const QVariant& value);
// Column `index` (from 0) of the current result row as a plain variant.
QVariant LireColonne(sqlite3_stmt* st, int index);
// Column `index` read straight into the field type's value (the reading of table rows).
QVariant LireColonneTypee(sqlite3_stmt* st, int index, TFieldType type);
