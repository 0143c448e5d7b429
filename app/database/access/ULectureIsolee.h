#pragma once

#include "UCVCauses.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// One table of an Access file as the import saw it.
struct TBilanTable {
    QString nom;
    qint64 lues = 0;    // rows read from the Access file
    qint64 ecrites = 0; // rows of the management file that hold them
    QString note;       // how the table was carried, when not row for row
    bool compte = true; // false: its rows are not expected in the management file
};

// Why the copy failed, as far as the file is concerned.
enum class EchecLecture {
    Aucun,            // read (or stopped by the caller)
    Endommage,        // damaged, truncated or encrypted: it cannot be read to its end
    AutreApplication, // a sound Access file without the earlier program's tables
    FormatRecent,     // a sound Access file of a format newer than Jet 4 (ACE)
    Ecriture          // the working copy could not be written: not the file's fault
};

// What the copy of an Access file into a plain SQLite file gives.
struct TLectureAccess {
    bool ok = false;
    QString raison;                           // in French, when not ok
    EchecLecture echec = EchecLecture::Aucun; // what the failure says of the file
    CauseEchec cause = CauseEchec::Aucune;    // when the copy could not be written
    QString format;                           // "Jet 4 (Access 2000-2003)", ...
    QVector<TBilanTable> tables;
    // What libmdb itself printed while reading (warnings of a damaged file), kept off the
    // terminal; at most a few lines.
    QStringList journal;
};

// Progress of the reading: the table being read, rows done and rows in all (from the tables'
// headers). Returning false stops the reading (it then fails with an empty reason).
using TAvanceLecture = std::function<bool(const QString& table, qint64 faites, qint64 total)>;

// Copies the tables of the Access file `source` (never written) into `copie`, a new SQLite
// file with the same tables and columns (declared types named after the Access types: YESNO,
// BYTE, SMALLINT, INTEGER, CURRENCY, SINGLE, DOUBLE, DATE, TEXT(n), LONGTEXT, BLOB, ...).
// `seules`, when not empty, limits the copy to these tables (names without regard to case).
// A file with neither a STOCK nor an ARTICLES table is refused as another application's.
TLectureAccess CopierAccessVersSqlite(const QString& source, const QString& copie,
                                      const QStringList& seules = {},
                                      const TAvanceLecture& avance = {});

// The same in a child process, so that a crash or a runaway of the Access reader on a damaged
// file becomes a message here. `copie` is removed when the reading fails.
TLectureAccess CopierAccessIsole(const QString& source, const QString& copie,
                                 const QStringList& seules = {}, const TAvanceLecture& avance = {});
