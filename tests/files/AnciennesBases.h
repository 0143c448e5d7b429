#pragma once

// ExecuterSur and ValeurDe reach the files outside the program's engine.
#include "FichierTest.h"

#include <QString>

// Management files of the three older layouts, with a few rows in every table they had:
// three articles, four movements, two users, two suppliers, an invoice, two days of menus with
// headcounts and hospitalised staff.
void CreerAncienneBase(const QString& chemin, const QString& version);

// A prepared year (organisation 2, 2009) with 3 000 entries of 1 at 2.00 for RIZ (opening 10 at
// 2.00): enough rows for the movements to fill many pages.
void RemplirAnnee(const QString& chemin);
// Overwrites one leaf page of the movements with 0xff, as a failing disk would.
void EndommagerMouvements(const QString& chemin);
