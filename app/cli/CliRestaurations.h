#pragma once

#include "CliCommand.h"
#include "UPointsRestauration.h"

namespace cli {

// A restore point of `fichier` before a command writes it; a point that cannot be made is
// told on the error stream and the command goes on.
inline void PointAvantEcriture(const QString& fichier, const QString& operation, Io& io) {
    const QString m = PointsRestauration::MessageAnglais(PointsRestauration::CreerPoint(
        fichier, operation, PointsRestauration::ReglagesUtilisateur()));
    if (!m.isEmpty()) {
        io.err << "qorda-cli: " << m << "\n";
        io.err.flush();
    }
}

} // namespace cli
