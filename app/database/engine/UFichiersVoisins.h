#pragma once

#include <QString>
#include <QStringList>

// Files written beside a management file: work files renamed over it when whole, and the
// journals SQLite keeps beside a file it writes.

// The longest name a file system of this platform takes, in bytes.
inline constexpr int kLongueurNomMax = 255;

// A path in the folder of `cible` whose name is the target's name followed by `suffixe`,
// shortened when needed so that SQLite's own journal names for it ("-journal", "-wal") still
// fit in a file name. Two targets never share a shortened name.
QString NomVoisin(const QString& cible, const QString& suffixe);

// Before a new file is written at `cible`: a "-journal", "-wal" or "-shm" left there by a
// writer of an earlier file at that path is moved out of the way (renamed beside it), since
// SQLite would play it back into the new file and damage it. Returns one line per file moved
// ("A -> B"), empty when there was none.
QStringList EcarterJournaux(const QString& cible);
