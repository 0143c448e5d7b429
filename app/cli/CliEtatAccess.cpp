/*
 * Turns what DecrireAccess finds in an Access file into an exit code and one line of text.
 * CodeNature and RaisonNature switch over the same NatureAccess values, so a new value has to be
 * handled in both for code and text to agree. RefuserAccess joins them for commands that need a
 * management file: it describes the file itself and treats a convertible one apart.
 */
#include "CliEtatAccess.h"

// The exit code of what an Access file is; Ok for one the conversion takes.
int CodeNature(NatureAccess n) {
    // There is no default branch, so a compiler that warns about switches can point out a new
    // value. PasAccess leaves the switch for the final return.
    switch (n) {
    case NatureAccess::Convertible:
        return cli::Ok;
    case NatureAccess::VersionInconnue:
    case NatureAccess::AutreApplication:
    case NatureAccess::FormatRecent:
        return cli::NotManagementFile;
    case NatureAccess::Endommage:
        return cli::Damaged;
    // Gives the general failure code, not that of a bad file: the message for this state blames
    // the lack of room for a working copy.
    case NatureAccess::Illisible:
        return cli::Failure;
    case NatureAccess::PasAccess:
        break;
    }
    return cli::NotManagementFile;
}

// The text is empty for Convertible, so callers test the nature before printing it.
QString RaisonNature(const TDescriptionAccess& d, const QString& chemin) {
    switch (d.nature) {
    case NatureAccess::Convertible:
        return {};
    case NatureAccess::VersionInconnue:
        return d.version.isEmpty()
                   ? chemin + QStringLiteral(": an Access file with the earlier program's tables "
                                             "but no layout version: the conversion cannot "
                                             "take it")
                   : chemin + QStringLiteral(": an Access file of the earlier program, of layout "
                                             "version \"%1\" that the conversion does not know")
                                  .arg(d.version);
    case NatureAccess::AutreApplication:
        return chemin + QStringLiteral(": an Access file of another application (no STOCK or "
                                       "ARTICLES table), not one of the earlier program");
    case NatureAccess::FormatRecent:
        // Only the first word of the format is shown: "Abc 12" would appear as "Abc".
        return chemin + QStringLiteral(": an Access file of a newer format (%1) than the "
                                       "earlier program's (Jet 3 or Jet 4)")
                            .arg(d.format.section(u' ', 0, 0));
    case NatureAccess::Endommage:
        return chemin + QStringLiteral(": the Access file is damaged, truncated or encrypted: "
                                       "it cannot be read");
    case NatureAccess::Illisible:
        return chemin + QStringLiteral(": the Access file cannot be read here (no room for a "
                                       "working copy)");
    case NatureAccess::PasAccess:
        break;
    }
    return chemin + QStringLiteral(": not an Access file");
}

int RefuserAccess(const QString& chemin, cli::Io& io) {
    const TDescriptionAccess d = DecrireAccess(chemin);
    // Handled before CodeNature, which returns Ok for a convertible file: the command would then
    // seem to have succeeded although it did nothing.
    if (d.nature == NatureAccess::Convertible) {
        io.err << "qorda-cli: " << chemin
               << ": an Access file of the earlier program; convert it first (qorda-cli convert "
                  "FILE, or qorda-cli import FILE TARGET)\n";
        return cli::AccessFile;
    }
    io.err << "qorda-cli: " << RaisonNature(d, chemin) << "\n";
    return CodeNature(d.nature);
}
