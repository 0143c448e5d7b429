#pragma once

#include "CliCommand.h"

#include <future>

namespace cli {

// The closed months and the journal of a management file checked against their fingerprints:
// Ok, or ChangedOutside after naming each month and journal entry that no longer matches.
int VerifierRegistre(const QString& fichier, Io& io);

// The same check run on a connection of its own beside the command's other checks (check
// reads the whole file for damage meanwhile): its exit code and its lines for standard error.
struct TVerificationRegistre {
    int code = Ok;
    QString messages;
};
std::future<TVerificationRegistre> LancerVerificationRegistre(const QString& fichier);

} // namespace cli
