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

// A prepared year (organisation 2, 2009) with 3 000 entries of 1 at 2.00 for RIZ (opening 10 at
// 2.00): enough rows for the movements to fill many pages.
void RemplirAnnee(const QString& chemin);
// Overwrites one leaf page of the movements with 0xff, as a failing disk would.
void EndommagerMouvements(const QString& chemin);
