// qorda-cli demo: writes a sample management year made from the template.

#include "CliCommand.h"
#include "CliEtat.h"
#include "CliRestaurations.h"
#include "UCVFichiers.h"
#include "UDemo.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

constexpr const char* kUsage =
    "demo FILE [--year Y] [--organisme N] [--articles N] [--movements N] [--seed S] [--force]\n"
    "                         a sample management year made from the template fc.new";

// Returns the exit code as well, so that each faulty argument can end runDemo with a single
// return.
int usage(cli::Io& io, const QString& pourquoi) {
    io.err << "qorda-cli: " << pourquoi << "\nUsage: qorda-cli " << kUsage << "\n";
    return cli::BadInput;
}

// Options and FILE may come in any order. An option given twice keeps its last value, while a
// second FILE is refused.
int runDemo(const QStringList& args, cli::Io& io) {
    ParametresDemo p;
    QString fichier;
    bool remplacer = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Tested before the general "--" branch, which takes the next argument as a value: there,
        // "--force demo.db" would swallow the file name.
        if (a == QLatin1String("--force")) {
            remplacer = true;
            continue;
        }
        if (a.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size()) {
                return usage(io, QStringLiteral("%1 needs a value").arg(a));
            }
            bool ok = false;
            const qlonglong v = args[++i].toLongLong(&ok);
            // One range for all numeric options, checked on the 64-bit value before the casts to
            // int and quint32, so none of them can overflow or turn negative. The year is narrowed
            // further below.
            if (!ok || v < 0 || v > 10'000'000) {
                return usage(io, QStringLiteral("%1: \"%2\" is not a number").arg(a, args[i]));
            }
            if (a == QLatin1String("--year")) {
                if (v < 1900 || v > 9999) {
                    return usage(io, QStringLiteral("--year: %1 is not a year").arg(v));
                }
                p.annee = int(v);
            } else if (a == QLatin1String("--organisme")) {
                p.organisme = int(v);
            } else if (a == QLatin1String("--articles")) {
                p.articles = int(v);
            } else if (a == QLatin1String("--movements")) {
                p.mouvements = int(v);
            } else if (a == QLatin1String("--seed")) {
                p.graine = quint32(v);
            } else {
                // An unknown option is named only once its value has passed the tests above:
                // "--foo 3" ends here, whereas "--foo x" is reported as not being a number.
                return usage(io, QStringLiteral("unknown option %1").arg(a));
            }
            continue;
        }
        if (!fichier.isEmpty()) {
            return usage(io, QStringLiteral("one FILE only"));
        }
        fichier = a;
    }
    if (fichier.isEmpty()) {
        return usage(io, QStringLiteral("FILE is missing"));
    }
    // A management file is the user's work: it is replaced only when asked.
    if (QFileInfo::exists(fichier) && !remplacer) {
        io.err << "qorda-cli: " << fichier << " exists (use --force to replace it)\n";
        return cli::Failure;
    }
    // Comes after the refusals above, so a command that stops on its arguments or on an existing
    // file never reaches it.
    cli::PointAvantEcriture(fichier, QStringLiteral("Année de démonstration (remplacé)"), io);
    QElapsedTimer chrono;
    // Started after PointAvantEcriture, so the time printed at the end leaves that step out.
    chrono.start();
    // Taken before the file is created, to be compared with what is still there afterwards.
    const QStringList journaux = cli::JournauxPresents(fichier);
    const QString erreur =
        CreerDossierDemo(fichier, p, DossierProgramme() + QStringLiteral("/fc.new"));
    cli::SignalerJournauxEcartes(io.err, journaux);
    if (!erreur.isEmpty()) {
        io.err << "qorda-cli: " << erreur << "\n";
        return cli::Failure;
    }
    io.out << fichier << ": year " << p.annee << ", organisme " << p.organisme << ", "
           << p.mouvements << " movements (" << chrono.elapsed() << " ms)\n";
    return cli::Ok;
}

const cli::Registrar registrar({"demo", kUsage, runDemo});

} // namespace
