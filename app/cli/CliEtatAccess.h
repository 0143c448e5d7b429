#pragma once

// What an Access file is, told on one line with the exit code of that state: one text and one
// code for `check`, `import`, `convert` and every command that needs a management file.

#include "CliCommand.h"
#include "UImportAccess.h"

int CodeNature(NatureAccess n);
QString RaisonNature(const TDescriptionAccess& d, const QString& chemin);

// For a command that needs a management file and was given an Access file: reads what the file
// is, tells it and returns the exit code of that state.
int RefuserAccess(const QString& chemin, cli::Io& io);
