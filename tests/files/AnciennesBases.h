#pragma once

#include <QString>

// Management files of the three older layouts, with a few rows in every table they had:
// three articles, four movements, two users, two suppliers, an invoice, two days of menus with
// headcounts and hospitalised staff.
void CreerAncienneBase(const QString& chemin, const QString& version);

// Runs statements on a file outside the program's engine; fails the test on error.
void ExecuterSur(const QString& chemin, const QString& sql);
// The first column of the first row as text ("" for NULL or no row).
QString ValeurDe(const QString& chemin, const QString& sql);
