#pragma once

#include <QString>

class TDatabase;

// The name proposed for the file of year `nouvelle`: the open file's name with every occurrence
// of the current year's digits replaced, or the default name "DOS" + n + "_" + year + ".MDB" of
// its folder when the name does not hold the year. Upper case, as the users see it.
QString ProposerNomGestion(const QString& chemin, int gestion, int nouvelle);

// Carries the closing stock of a copy of the year's file forward as the opening stock of year
// `nouvelle` and empties the year's movements, invoices, statements and menus. One
// transaction: a crash leaves the copy as it was.
void ReporterGestion(TDatabase& base, int nouvelle);
