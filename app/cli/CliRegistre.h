#pragma once

#include "CliCommand.h"

namespace cli {

// The closed months and the journal of a management file checked against their fingerprints:
// Ok, or ChangedOutside after naming each month and journal entry that no longer matches.
int VerifierRegistre(const QString& fichier, Io& io);

} // namespace cli
