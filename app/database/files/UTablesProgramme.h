#pragma once

#include <QStringList>

struct sqlite3;

// The program reads and writes its tables as tables: a view in place of one (its rows may
// never end, or go nowhere when written through INSTEAD OF triggers) or a trigger on one (it
// changes what is typed) is the work of another application, and such a file is refused.

// One line per finding ("view STOCK", "trigger t on STOCK", "table STOCK without column
// QUANTITE"), empty for a file the program can use. Columns are checked when
// `colonnes` (a file of the current layout); older layouts lack some before their conversion.
QStringList ElementsEtrangers(sqlite3* db, bool colonnes);
