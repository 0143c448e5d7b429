#pragma once

#include <QString>

// An interrupted write (a program killed or the power cut inside a commit) leaves its rollback
// journal beside the file: the file's pages are then half old, half new until the journal is
// played back, which only a connection that may write does.

enum class RepriseJournal {
    Aucune,      // nothing was left to undo
    Annulee,     // the interrupted write was undone: the file is whole again
    LectureSeule // something to undo, but the file or its folder cannot be written here
};

struct TRepriseJournal {
    RepriseJournal etat = RepriseJournal::Aucune;
    QString detail; // the engine's text when it could not be undone
};

// Undoes the interrupted write left at `chemin`, the way SQLite is made to: a read-write open
// that plays the journal back. A journal that another program is still writing is left alone.
TRepriseJournal ReprendreEcritureInterrompue(const QString& chemin);

// True when `journal` starts with the header of a rollback journal that still holds pages
// (a finished transaction deletes, truncates or zeroes it).
bool JournalActif(const QString& journal);
