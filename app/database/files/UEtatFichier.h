#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Why a file cannot serve as a management file. One list for the program and qorda-cli, so
// that both tell the same cause; the texts differ (French boxes, English lines).
enum class EtatFichier {
    Utilisable,
    Absent,
    Dossier,
    Illisible,    // no right to read it
    NomIncorrect, // a dot in the name before the extension
    Vide,         // no byte, or a database without any table
    PasSqlite,    // some other kind of file
    Access,       // an Access (Jet) file of the earlier program: to be converted first
    PasGestion,   // a database without the version table of management files
    Endommage,    // pages that SQLite's own checks refuse
    Verrouille,   // another program holds the file's write lock
    Remplace,     // the file was replaced or moved while open
    // An interrupted write to undo, on a medium (or in a folder) where it cannot be written.
    JournalLectureSeule,
    // The program's tables are views, lack columns or carry triggers: made or changed by
    // another application, so reading or writing them would not do what the program means.
    Etranger,
    // A read of the file did not end within the time a management file takes.
    TropLong,
};

struct TDiagnosticFichier {
    EtatFichier etat = EtatFichier::Utilisable;
    // The engine's text or the damage found; empty when there is nothing more to say.
    QString detail;
    // An interrupted write was found and undone before the file was classified: the user is
    // told once that the last save was undone and that the file is whole.
    bool repris = false;
};

// How thoroughly the pages are read.
enum class VerificationPages {
    Aucune,  // only the header and the table list
    Rapide,  // SQLite's quick check: every page's structure (the opening)
    Complete // SQLite's integrity check: also indexes against rows (qorda-cli check)
};

// True when `entete` (the first bytes of a file) is the header of an Access (Jet or ACE) file.
bool EnteteAccess(const QByteArray& entete);

// The one classification of a file about to be opened.
TDiagnosticFichier DiagnostiquerFichier(const QString& chemin,
                                        VerificationPages pages = VerificationPages::Rapide);

// The damage found in an open database by SQLite's checks; empty when sound.
QStringList VerifierPages(sqlite3* db, VerificationPages pages);

// The kind of an engine failure, from SQLite's (extended) result code; Utilisable for a failure
// that says nothing about the file (a constraint, a syntax error).
EtatFichier EtatDeCodeSqlite(int code);

// The French text telling that the last, interrupted save of `chemin` was undone.
QString MessageReprise(const QString& chemin);
// The same for qorda-cli.
QString RaisonReprise(const QString& chemin);

// The French text of a message box, naming the file.
QString MessageEtatFichier(const TDiagnosticFichier& d, const QString& chemin);
// The English line of qorda-cli, naming the file.
QString RaisonEtatFichier(const TDiagnosticFichier& d, const QString& chemin);
