#pragma once

// The exit code and the one line that tell why a management file cannot be used.

#include "CliCommand.h"
#include "CliEtatAccess.h"
#include "UEtatFichier.h"

namespace cli {

inline int CodeEtat(EtatFichier e) {
    switch (e) {
    case EtatFichier::Utilisable:
        return Ok;
    case EtatFichier::Endommage:
        return Damaged;
    case EtatFichier::Verrouille:
    case EtatFichier::Remplace:
        return Locked;
    case EtatFichier::Access:
        return AccessFile;
    default:
        return NotManagementFile;
    }
}

// Tells the state on the error stream and returns its exit code.
inline int RefuserFichier(Io& io, const TDiagnosticFichier& d, const QString& chemin) {
    if (d.etat == EtatFichier::Access) {
        return RefuserAccess(chemin, io);
    }
    io.err << "qorda-cli: " << RaisonEtatFichier(d, chemin) << "\n";
    return CodeEtat(d.etat);
}

} // namespace cli
