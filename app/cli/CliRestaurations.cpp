// qorda-cli backups, restore: the restore points the program makes before it writes a file.

#include "CliRestaurations.h"

#include "CliEtat.h"
#include "CliUtilisateur.h"
#include "JsonOrdonne.h"
#include "UCopieBase.h"
#include "UEtatFichier.h"
#include "UFichiersVoisins.h"
#include "UPointsRestauration.h"
#include "UReprise.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Each usage text serves twice: UsageRestaurations prints it after "Usage: qorda-cli ", and the
// Registrar at the end of the file receives it. It therefore begins with the command's own name.
constexpr const char* kBackups = "backups FILE [--json]  the restore points of FILE, newest first";
constexpr const char* kRestore =
    "restore FILE ID [--user NAME]  puts FILE back as it was at restore point ID";

// Returns the exit code as well as printing, so that a handler can end with a single return.
int UsageRestaurations(cli::Io& io, const char* usage) {
    io.err << "Usage: qorda-cli " << usage << "\n";
    return cli::BadInput;
}

int runBackups(const QStringList& arguments, cli::Io& io) {
    QStringList args = arguments;
    // The option is taken out wherever it stands, even repeated, before the arguments are counted:
    // "--json F --json" leaves only F. Any other word starting with "--" stays and is refused
    // below as a usage error.
    const bool json = args.removeAll(QStringLiteral("--json")) > 0;
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        return UsageRestaurations(io, kBackups);
    }
    const QList<PointsRestauration::TPoint> points = PointsRestauration::Lister(args[0]);
    if (json) {
        JValeur a = JValeur::tableau();
        for (const auto& p : points) {
            // Each point is opened to count its movements. One that cannot be read is still
            // listed, with an empty JSON value for the count, so that it is not mistaken for a
            // file of 0 movements.
            const PointsRestauration::TContenu c = PointsRestauration::Lire(p.chemin);
            a.ajouter(JValeur::objet(
                {{"id", p.id},
                 {"when", p.quand.toString(Qt::ISODateWithMs)},
                 {"operation", p.operation},
                 {"path", p.chemin},
                 {"movements", c.lisible ? JValeur(double(c.mouvements)) : JValeur()},
                 {"bytes", JValeur(double(p.octets))}}));
        }
        io.out << a.texte();
        return cli::Ok;
    }
    // Having no point is an answer, not an error: the exit code stays Ok. The JSON form has
    // already returned, with an array to which nothing was added.
    if (points.isEmpty()) {
        io.out << "no restore point of " << QFileInfo(args[0]).fileName() << " in "
               << PointsRestauration::Dossier(args[0]) << "\n";
        return cli::Ok;
    }
    // The widths line the columns up: -32 pads the operation on the right, 10 and 12 pad the
    // numbers on the left. A longer text is not cut, it only pushes the rest of its line.
    for (const auto& p : points) {
        const PointsRestauration::TContenu c = PointsRestauration::Lire(p.chemin);
        io.out << p.id << "  " << p.quand.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  "
               << QStringLiteral("%1").arg(p.operation, -32) << " "
               << QStringLiteral("%1").arg(
                      c.lisible ? QString::number(c.mouvements) : QStringLiteral("unreadable"), 10)
               << " movements " << QStringLiteral("%1").arg(p.octets, 12) << " bytes\n";
    }
    return cli::Ok;
}

// Everything that can refuse the command comes first: arguments, point, rights, state of the
// point. The content of the point reaches FILE only at RemplacerFichier, so an earlier return
// leaves nothing restored.
int runRestore(const QStringList& arguments, cli::Io& io) {
    QStringList args = arguments;
    // Taken out before the count of arguments, so --user may stand anywhere: "--user Anne F 12"
    // leaves F and 12. An absent option gives an empty name, which passes here and is judged by
    // VerifierUtilisateur.
    const std::optional<QString> nom = cli::ExtraireUtilisateur(args, io);
    if (!nom) {
        return cli::BadInput;
    }
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) ||
        args[1].startsWith(QLatin1String("--"))) {
        return UsageRestaurations(io, kRestore);
    }
    const QString fichier = args[0];
    const PointsRestauration::TPoint p = PointsRestauration::Trouver(fichier, args[1]);
    if (p.chemin.isEmpty()) {
        io.err << "qorda-cli: " << QFileInfo(fichier).fileName() << " has no restore point \""
               << args[1] << "\" (see qorda-cli backups " << fichier << ")\n";
        return cli::BadInput;
    }
    // The rights are those of the file as it is now: a point cannot grant what it has lost.
    if (const int code = cli::VerifierUtilisateur(fichier, *nom, QStringLiteral("AB"),
                                                  QStringLiteral("restore"), io);
        code != cli::Ok) {
        return code;
    }
    // The point is diagnosed, not FILE: it is the point's content that is about to take FILE's
    // place.
    const TDiagnosticFichier d = DiagnostiquerFichier(p.chemin);
    if (d.etat != EtatFichier::Utilisable) {
        return cli::RefuserFichier(io, d, p.chemin);
    }
    // The point is copied out first: the point of the present state made next may push it out
    // of the folder.
    const QString temp = NomVoisin(fichier, QStringLiteral(".rst"));
    // Starts at a general cause, so the messages below have a defined value to explain.
    CauseEchec cause = CauseEchec::Autre;
    if (!CopierBase(p.chemin, temp, &cause)) {
        // A copy that stopped midway may have left a partial file behind.
        QFile::remove(temp);
        io.err << "qorda-cli: cannot write " << fichier << ": " << CauseAnglaise(cause, fichier)
               << "; nothing restored\n";
        return cli::Failure;
    }
    // A cut save of the file is undone first, so that its point is the file last saved whole.
    if (QFileInfo::exists(fichier)) {
        ReprendreEcritureInterrompue(fichier);
    }
    // The result is kept for the last message. A point that cannot be made is only told: the
    // restore goes on without it.
    const PointsRestauration::TCreation avant = PointsRestauration::CreerPoint(
        fichier, QStringLiteral("Restauration"), PointsRestauration::ReglagesUtilisateur());
    if (const QString m = PointsRestauration::MessageAnglais(avant); !m.isEmpty()) {
        io.err << "qorda-cli: " << m << "\n";
    }
    if (!RemplacerFichier(temp, fichier, &cause)) {
        QFile::remove(temp);
        io.err << "qorda-cli: cannot write " << fichier << ": " << CauseAnglaise(cause, fichier)
               << "; nothing restored\n";
        return cli::Failure;
    }
    // Read back from FILE after the replacement, so the count printed is that of the file now in
    // place.
    const PointsRestauration::TContenu c = PointsRestauration::Lire(fichier);
    io.out << fichier << ": restored to " << p.id << " (before \"" << p.operation << "\", "
           << c.mouvements << " movements)";
    // The id is given only when the point was really made; otherwise the user would be sent to a
    // restore point that does not exist.
    if (avant.issue == PointsRestauration::TCreation::Fait) {
        io.out << "; the state it replaced is restore point " << avant.id;
    }
    io.out << "\n";
    return cli::Ok;
}

const cli::Registrar rBackups({"backups", kBackups, runBackups});
const cli::Registrar rRestore({"restore", kRestore, runRestore});

} // namespace
