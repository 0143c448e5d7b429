// qorda-cli import, and check and convert on files of the earlier Access-based program.

#include "CliAccess.h"
#include "CliCommand.h"
#include "CliEtat.h"
#include "CliEtatAccess.h"
#include "CliRestaurations.h"
#include "JsonOrdonne.h"
#include "UImportAccess.h"
#include "UJetLecture.h"
#include "UOuvrirBase.h"

namespace {

// Prints one line per table, the name padded to 24 characters and the counts right-aligned in 8.
// MISSING is shown only where compte is set and the counts differ: 120 read and 117 written gives
// "MISSING 3".
void Bilan(const TImportAccess& r, cli::Io& io) {
    for (const TBilanTable& t : r.tables) {
        io.out << "  " << QStringLiteral("%1").arg(t.nom, -24) << " "
               << QStringLiteral("%1").arg(t.lues, 8) << " read "
               << QStringLiteral("%1").arg(t.ecrites, 8) << " written";
        if (!t.note.isEmpty()) {
            io.out << "  (" << t.note << ")";
        }
        if (t.compte && t.ecrites != t.lues) {
            io.out << "  MISSING " << (t.lues - t.ecrites);
        }
        io.out << "\n";
    }
}

// Shared ending of import and convert: turns the result into messages and an exit code. A refusal
// whose cause is a write failure is tested first, since it concerns the target and gives 1. The
// other refusals concern the source and give 4 for damage, 2 otherwise.
int Fin(const TImportAccess& r, cli::Io& io, const QString& fait, const QString& cible) {
    if (r.code == impRefuse && CauseEcriture(r.cause)) {
        io.err << "qorda-cli: cannot write " << cible << ": " << CauseAnglaise(r.cause, cible)
               << "; nothing written\n";
        return cli::Failure;
    }
    if (r.code == impRefuse) {
        io.err << "qorda-cli: " << r.raison << "\n";
        // a table that cannot be read to its end, past the classification
        return r.echec == EchecLecture::Endommage ? cli::Damaged : cli::BadInput;
    }
    Bilan(r, io);
    io.out << fait << "\n";
    // The `fait` line has already gone to standard output even for an incomplete import, so a
    // script has to look at the exit code to learn that rows are missing.
    if (r.code == impIncomplet) {
        io.err << "qorda-cli: some rows of the Access file are not in the management file "
                  "(see MISSING above)\n";
        return cli::Failure;
    }
    return cli::Ok;
}

constexpr const char* kImport =
    "import SOURCE TARGET   a management file from an Access file of the earlier program";

// Classifies a source before import or convert: Ok when the conversion takes it, else the
// state told and its exit code.
int ClasserSource(const QString& chemin, cli::Io& io) {
    const TGenreFichier g = GenreFichier(chemin);
    if (g == TGenreFichier::Sqlite) {
        io.err << "qorda-cli: " << chemin
               << ": already a management file (SQLite), not an Access file\n";
        return cli::BadInput;
    }
    // Neither SQLite nor Jet: the general diagnosis supplies the wording and the code. The pages
    // are not checked, as the file is refused whatever they hold.
    if (g != TGenreFichier::Jet) {
        const TDiagnosticFichier diag = DiagnostiquerFichier(chemin, VerificationPages::Aucune);
        return cli::RefuserFichier(io, diag, chemin);
    }
    // The Jet signature alone does not show that the conversion can take the file, so its content
    // is described before it is accepted.
    const TDescriptionAccess d = DecrireAccess(chemin);
    if (d.nature != NatureAccess::Convertible) {
        io.err << "qorda-cli: " << RaisonNature(d, chemin) << "\n";
        return CodeNature(d.nature);
    }
    return cli::Ok;
}

int runImport(const QStringList& args, cli::Io& io) {
    if (args.size() != 2) {
        io.err << "Usage: qorda-cli " << kImport << "\n";
        return cli::BadInput;
    }
    // The source is judged before anything touches the target, so a refused source stops the
    // command ahead of PointAvantEcriture and ImporterAccess.
    if (const int code = ClasserSource(args[0], io); code != cli::Ok) {
        return code;
    }
    cli::PointAvantEcriture(args[1], QStringLiteral("Import (remplacé)"), io);
    // Listed before the write because SignalerJournauxEcartes reports the paths of this list that
    // have since disappeared. Taken afterwards, the list would hold only files still in place and
    // nothing would be reported.
    const QStringList journaux = cli::JournauxPresents(args[1]);
    const TImportAccess r = ImporterAccess(args[0], args[1]);
    cli::SignalerJournauxEcartes(io.err, journaux);
    return Fin(r, io,
               QStringLiteral("%1: written from %2 (%3, layout %4)")
                   .arg(args[1], args[0], r.format, r.version),
               args[1]);
}

const cli::Registrar rImport({"import", kImport, runImport});

} // namespace

bool EstFichierAccess(const QString& chemin) {
    // By the first bytes only: what the file really is comes from DecrireAccess.
    return GenreFichier(chemin) == TGenreFichier::Jet;
}

int CheckAccess(const QString& chemin, bool json, cli::Io& io) {
    const TDescriptionAccess d = DecrireAccess(chemin);
    if (d.nature != NatureAccess::Convertible) {
        io.err << "qorda-cli: " << RaisonNature(d, chemin) << "\n";
        return CodeNature(d.nature);
    }
    if (json) {
        JValeur o = JValeur::objet({{"access", JValeur(d.format)}});
        o.ajouterMembre(QStringLiteral("version"), JValeur(d.version));
        // An empty gestion becomes a default JValeur, not the 0 that toInt() makes of an empty
        // string.
        o.ajouterMembre(QStringLiteral("gestion"),
                        d.gestion.isEmpty() ? JValeur() : JValeur(d.gestion.toInt()));
        io.out << o.texte();
    } else {
        io.out << chemin << ": Access file of the earlier program (" << d.format << ")\n";
        io.out << "version: " << d.version << "\n";
        io.out << "gestion: " << d.gestion << "\n";
    }
    // The advice goes to the error stream, so with --json standard output still holds only the
    // JSON text.
    io.err << "qorda-cli: convert it in place with: qorda-cli convert " << chemin
           << " (keeps the Access file as " << chemin
           << ".bak.N), or into a new file with: qorda-cli import " << chemin << " TARGET\n";
    // Even a file in good order ends in a non-zero code (6), which lets a script see that it still
    // has to be converted.
    return kAccessAConvertir;
}

int ConvertAccess(const QString& chemin, cli::Io& io) {
    if (const int code = ClasserSource(chemin, io); code != cli::Ok) {
        return code;
    }
    QString bak;
    const TImportAccess r = ConvertirAccess(chemin, {}, &bak);
    // This sentence is built whatever the outcome, but Fin prints it only when the conversion was
    // not refused, so the name in `bak` matters only then.
    return Fin(r, io,
               QStringLiteral("%1: Access %2 -> %3 (the Access file is kept as %4)")
                   .arg(chemin, r.version, QString::fromLatin1(kVersionCourante), bak),
               chemin);
}
