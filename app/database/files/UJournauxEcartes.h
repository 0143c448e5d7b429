#pragma once

#include <QString>
#include <QStringList>

// What the windows tell of the journals moved out of the way before a new file was written at a
// path (the copy itself does the moving).

// The "-journal", "-wal" and "-shm" lying beside `cible` now.
QStringList JournauxPresents(const QString& cible);
// The French line saying which of `avant` (taken just before the write) are gone since; empty
// when none was.
QString PhraseJournauxEcartes(const QStringList& avant);
