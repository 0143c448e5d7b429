#pragma once

#include <QString>

// Why a write failed, told the same way by every writer: the program in French, qorda-cli in
// plain English. A message names the cause, not the engine's words ("database or disk is full"
// blames the file; the disk is what is full).
enum class CauseEchec {
    Aucune,
    DisquePlein,
    LectureSeule, // read-only file, folder or medium
    Verrouille,   // another program holds the file
    ErreurES,     // the disk failed to read or write
    Endommage,    // the file's pages are damaged
    TropGrand,    // beyond the engine's or the file system's size limits
    Permission,   // the user may not write there
    Autre
};

// True for a cause that lies with the disk, the folder or another program rather than with
// what was written: the message then blames that, not the file being read.
bool CauseEcriture(CauseEchec cause);

// From SQLite's extended result code and, when known, the system's errno of that failure.
CauseEchec CauseDeSqlite(int code, int errnoSysteme = 0);
// From the system's errno (a failed write, rename, open...).
CauseEchec CauseDeErrno(int errnoSysteme);

// Bytes free for this user on the disk that holds `chemin` (a file or a folder, existing or
// not: its nearest existing folder counts); -1 when unknown.
qint64 PlaceLibre(const QString& chemin);

// The French words for a cause about the file or folder `chemin`, to follow "Le fichier … n'a
// pas pu être écrit : ". A full disk says how much room there is. `detail` (the engine's or
// the system's text) is only used for a cause without words of its own.
QString CauseFrancaise(CauseEchec cause, const QString& chemin, const QString& detail = {});
// The same in English for qorda-cli, to follow "cannot write FILE: ".
QString CauseAnglaise(CauseEchec cause, const QString& chemin, const QString& detail = {});

// A size for people: "1,9 Mo" / "1.9 MB".
QString TailleLisible(qint64 octets, bool francais);
