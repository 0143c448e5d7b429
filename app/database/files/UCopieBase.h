#pragma once

#include "UCVCauses.h"

#include <QString>

struct sqlite3;

// Copies of management files that never leave a half-written file behind: the copy is made
// with SQLite's online backup into a file beside the target, synced, then renamed over it.

// Copies the open connection `source` to `cible`. False (and `cible` untouched, no work file
// left) on failure, with why in `cause`.
bool CopierBaseOuverte(sqlite3* source, const QString& cible, CauseEchec* cause = nullptr);
// Copies the management file `source` (opened read-only) to `cible`; same guarantees.
bool CopierBase(const QString& source, const QString& cible, CauseEchec* cause = nullptr);
// Replaces `cible` by `source` and removes `source` (a rename on the same disk).
bool RemplacerFichier(const QString& source, const QString& cible, CauseEchec* cause = nullptr);
