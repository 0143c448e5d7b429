#pragma once

// The exit code and the one line that tell why a management file cannot be used.

#include "CliCommand.h"
#include "CliEtatAccess.h"
#include "UEtatFichier.h"

#include <QFileInfo>
#include <QTextStream>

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

// Tells, once, that an interrupted write was undone before the file was opened.
inline void SignalerReprise(QTextStream& err, const TDiagnosticFichier& d, const QString& chemin) {
    if (d.repris) {
        err << "qorda-cli: note: " << RaisonReprise(chemin) << "\n";
        err.flush();
    }
}

// The journals lying at `cible` before a command writes a new file there.
inline QStringList JournauxPresents(const QString& cible) {
    QStringList r;
    for (const char* s : {"-journal", "-wal", "-shm"}) {
        if (QFileInfo::exists(cible + QLatin1String(s))) {
            r << cible + QLatin1String(s);
        }
    }
    return r;
}

// Tells which of `avant` the writing of the new file moved out of the way.
inline void SignalerJournauxEcartes(QTextStream& err, const QStringList& avant) {
    for (const QString& j : avant) {
        if (!QFileInfo::exists(j)) {
            err << "qorda-cli: note: " << j
                << " was left by an earlier file at that path; it was moved out of the way ("
                << QFileInfo(j).fileName() << ".ecarte) so that it is not played back into the "
                << "new file\n";
        }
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
