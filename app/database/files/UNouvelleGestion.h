#pragma once

#include "UCVCauses.h"

#include <QString>

class TDatabase;
struct sqlite3;

// The name proposed for the file of year `nouvelle`: the open file's name with every occurrence
// of the current year's digits replaced, or the default name "DOS" + n + "_" + year + ".MDB" of
// its folder when the name does not hold the year. Upper case, as the users see it.
QString ProposerNomGestion(const QString& chemin, int gestion, int nouvelle);

// Carries the closing stock of a copy of the year's file forward as the opening stock of year
// `nouvelle` and empties the year's movements, invoices, statements and menus. All or nothing:
// any failed statement or read raises EDatabaseError and leaves the copy as it was.
void ReporterGestion(TDatabase& base, int nouvelle);

struct TResultatNouvelleGestion {
    enum Resultat {
        Fait,
        Endommage, // the year's file is damaged: nothing written
        Illisible, // a read or statement failed: nothing written
        Ecriture   // the target could not be written
    };
    Resultat resultat = Fait;
    QString detail;                        // the damage or the engine's text
    CauseEchec cause = CauseEchec::Aucune; // why the target could not be written
};

// The file of year `nouvelle` at `cible` from the open year's file `source`: its pages are
// checked, then a copy beside the target is carried forward and renamed over the target. On
// any failure the target is untouched and no copy is left.
TResultatNouvelleGestion CreerNouvelleGestion(sqlite3* source, const QString& cible, int nouvelle);
// The working copy's name beside the target (a left-over of a killed run is removed by the
// next run for the same target).
QString NomTemporaireNouvelleGestion(const QString& cible);
