// qorda-cli check, convert, newyear, users, passwd: management files without the windows.

#include "CliAccess.h"
#include "CliCommand.h"
#include "EDatabaseError.h"
#include "JsonOrdonne.h"
#include "TDatabase.h"
#include "TSession.h"
#include "UConversion.h"
#include "UCopieBase.h"
#include "UDB.h"
#include "UNouvelleGestion.h"
#include "UOuvrirBase.h"
#include "UUsers.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace {

struct FermerSqlite {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connexion = std::unique_ptr<sqlite3, FermerSqlite>;

// Runs a one-value query; nothing when it fails.
std::optional<QString> Valeur(sqlite3* db, const QString& sql, int* rc = nullptr) {
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    std::optional<QString> v;
    if (r == SQLITE_OK) {
        r = sqlite3_step(st);
        if (r == SQLITE_ROW) {
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            r = SQLITE_OK;
        } else if (r == SQLITE_DONE) {
            v = QString();
            r = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc) {
        *rc = r;
    }
    return v;
}

// Opens a management file read-only, or says in one line why it cannot: the real reason, not
// a generic failure.
Connexion OuvrirGestion(const QString& chemin, QString& raison) {
    const QFileInfo info(chemin);
    if (!info.exists()) {
        raison = chemin + QStringLiteral(": no such file");
        return nullptr;
    }
    if (info.isDir()) {
        raison = chemin + QStringLiteral(" is a folder, not a management file");
        return nullptr;
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        raison = chemin + QStringLiteral(": not allowed to read it");
        return nullptr;
    }
    const QByteArray entete = f.read(16);
    f.close();
    if (info.completeBaseName().contains(u'.')) {
        raison = chemin + QStringLiteral(": a dot in the file name is not allowed");
        return nullptr;
    }
    if (entete != QByteArray("SQLite format 3", 16)) {
        raison = chemin + QStringLiteral(": not a management file (not an SQLite database)");
        return nullptr;
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connexion db(raw);
    if (!db) {
        raison = chemin + QStringLiteral(": cannot be opened");
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 2000);
    int rc = SQLITE_OK;
    const auto n = Valeur(raw,
                          QStringLiteral("select count(*) from sqlite_master where type='table' "
                                         "and lower(name)='version'"),
                          &rc);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        raison = chemin + QStringLiteral(": locked by another program");
        return nullptr;
    }
    if (!n) {
        raison = chemin + QStringLiteral(": not a management file (") +
                 QString::fromUtf8(sqlite3_errmsg(raw)) + u')';
        return nullptr;
    }
    if (*n != QLatin1String("1")) {
        raison = chemin + QStringLiteral(": not a management file (no version table)");
        return nullptr;
    }
    return db;
}

int Refuser(cli::Io& io, const QString& raison) {
    io.err << "qorda-cli: " << raison << "\n";
    return cli::BadInput;
}

int Usage(cli::Io& io, const char* usage) {
    io.err << "Usage: qorda-cli " << usage << "\n";
    return cli::BadInput;
}

// --- check -------------------------------------------------------------------------------

constexpr const char* kCheck =
    "check FILE [--json]    layout version, organisation, year and rows of a management file";

int runCheck(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    if (a.size() != 1) {
        return Usage(io, kCheck);
    }
    if (EstFichierAccess(a[0])) {
        return CheckAccess(a[0], json, io);
    }
    QString raison;
    Connexion db = OuvrirGestion(a[0], raison);
    if (!db) {
        return Refuser(io, raison);
    }
    const QString version =
        Valeur(db.get(), QStringLiteral("select version from version")).value_or(QString());
    const auto organisme = Valeur(db.get(), QStringLiteral("select organisme from options"));
    const auto gestion = Valeur(db.get(), QStringLiteral("select gestion from options"));
    JValeur tables = JValeur::objet({});
    QStringList lignes;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.get(),
                           "select name from sqlite_master where type='table' and name not like "
                           "'sqlite_%' order by name",
                           -1, &st, nullptr);
        QStringList noms;
        while (sqlite3_step(st) == SQLITE_ROW) {
            noms << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        for (const QString& n : noms) {
            const int c = Valeur(db.get(), QStringLiteral("select count(*) from \"%1\"").arg(n))
                              .value_or(QStringLiteral("0"))
                              .toInt();
            tables.ajouterMembre(n, c);
            lignes << QStringLiteral("  %1 %2").arg(n, -28).arg(c);
        }
    }
    const bool sansOptions = !gestion || gestion->isEmpty();
    if (sansOptions) {
        io.err << "qorda-cli: warning: " << a[0]
               << " has no options row (not prepared): no organisation, no management year\n";
    } else {
        const auto dehors = Valeur(
            db.get(), QStringLiteral("select count(*) from stock where substr(date_op,1,4)<>'%1'")
                          .arg(gestion->toInt()));
        if (dehors && dehors->toInt() > 0) {
            io.err << "qorda-cli: warning: " << *dehors
                   << " movements lie outside the management year " << *gestion << "\n";
        }
    }
    if (json) {
        JValeur o = JValeur::objet({{"version", JValeur(version)}});
        o.ajouterMembre(QStringLiteral("organisme"), organisme && !organisme->isEmpty()
                                                         ? JValeur(organisme->toInt())
                                                         : JValeur());
        o.ajouterMembre(QStringLiteral("gestion"),
                        sansOptions ? JValeur() : JValeur(gestion->toInt()));
        o.ajouterMembre(QStringLiteral("tables"), tables);
        io.out << o.texte();
    } else {
        io.out << "version: " << version << "\n";
        io.out << "organisme: " << (organisme ? *organisme : QString()) << "\n";
        io.out << "gestion: " << (gestion ? *gestion : QString()) << "\n";
        io.out << "tables:\n" << lignes.join(u'\n') << "\n";
    }
    return cli::Ok;
}

// --- convert -----------------------------------------------------------------------------

constexpr const char* kConvert =
    "convert FILE           converts a file of an older layout or an Access file in place\n"
    "                         (keeps FILE.bak.N)";

int runConvert(const QStringList& args, cli::Io& io) {
    if (args.size() != 1) {
        return Usage(io, kConvert);
    }
    const QString chemin = args[0];
    if (EstFichierAccess(chemin)) {
        return ConvertAccess(chemin, io);
    }
    QString raison;
    QString version;
    {
        Connexion db = OuvrirGestion(chemin, raison);
        if (!db) {
            return Refuser(io, raison);
        }
        version = Valeur(db.get(), QStringLiteral("select version from version"))
                      .value_or(QString())
                      .trimmed();
    }
    if (version.toUpper() == QLatin1String(kVersionCourante)) {
        io.out << chemin << ": already " << kVersionCourante << ", nothing done\n";
        return cli::Ok;
    }
    if (!ConvertirAncienneBase(chemin)) {
        return Refuser(io, chemin + QStringLiteral(": no conversion applies to version \"") +
                               version + QStringLiteral("\" (file untouched)"));
    }
    io.out << chemin << ": " << version << " -> " << kVersionCourante << "\n";
    return cli::Ok;
}

// --- newyear -----------------------------------------------------------------------------

constexpr const char* kNewYear =
    "newyear FILE TARGET YEAR [--force]\n"
    "                         the next year's file with the closing stock carried forward";

int runNewYear(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const bool force = a.removeAll(QStringLiteral("--force")) > 0;
    if (a.size() != 3) {
        return Usage(io, kNewYear);
    }
    const QString& source = a[0];
    const QString& cible = a[1];
    bool ok = false;
    const int annee = a[2].toInt(&ok);
    QString raison;
    int gestion = 0;
    {
        Connexion db = OuvrirGestion(source, raison);
        if (!db) {
            return Refuser(io, raison);
        }
        gestion = Valeur(db.get(), QStringLiteral("select gestion from options"))
                      .value_or(QString())
                      .toInt();
    }
    if (!ok || annee <= gestion) {
        return Refuser(io,
                       QStringLiteral("YEAR must be a year after the file's year %1").arg(gestion));
    }
    if (QFileInfo::exists(cible) && !force) {
        return Refuser(io, cible + QStringLiteral(" exists (use --force to replace it)"));
    }
    if (QFileInfo(cible).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        return Refuser(io, QStringLiteral("TARGET must not be FILE itself"));
    }
    // The carry-forward is done on a copy beside the target, which replaces it only when done.
    const QString temp = cible + QStringLiteral(".newyear");
    if (!CopierBase(source, temp)) {
        io.err << "qorda-cli: cannot write " << cible << "\n";
        return cli::Failure;
    }
    {
        TSession s;
        TDatabase db(&s);
        db.SetDatabaseName(temp);
        try {
            db.Open();
        } catch (const EDatabaseError& e) {
            io.err << "qorda-cli: " << e.Message() << "\n";
            QFile::remove(temp);
            return cli::Failure;
        }
        ReporterGestion(db, annee);
        db.Close();
    }
    if (!RemplacerFichier(temp, cible)) {
        QFile::remove(temp);
        io.err << "qorda-cli: cannot write " << cible << "\n";
        return cli::Failure;
    }
    io.out << cible << ": year " << annee << " from " << source << " (year " << gestion << ")\n";
    return cli::Ok;
}

// --- users, passwd -----------------------------------------------------------------------

constexpr const char* kUsers = "users FILE             the users and their rights letters";
constexpr const char* kPasswd = "passwd FILE NAME       sets NAME's password from standard input";

// Opens the file in a data module (read-only or not); an empty reason when it worked.
QString OuvrirModule(Tfdb& module, const QString& chemin, bool lecture) {
    QString raison;
    if (!OuvrirGestion(chemin, raison)) {
        return raison;
    }
    try {
        module.Connecter(chemin, lecture);
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return {};
}

int runUsers(const QStringList& args, cli::Io& io) {
    if (args.size() != 1) {
        return Usage(io, kUsers);
    }
    Tfdb module;
    const QString raison = OuvrirModule(module, args[0], true);
    if (!raison.isEmpty()) {
        return Refuser(io, raison);
    }
    const TListeUtilisateurs l = LireUtilisateurs(module);
    for (int i = 0; i < l.noms.size(); ++i) {
        io.out << l.noms[i] << " " << l.priorites[i] << "\n";
    }
    return cli::Ok;
}

int runPasswd(const QStringList& args, cli::Io& io) {
    if (args.size() != 2) {
        return Usage(io, kPasswd);
    }
    Tfdb module;
    const QString raison = OuvrirModule(module, args[0], false);
    if (!raison.isEmpty()) {
        return Refuser(io, raison);
    }
    QTextStream entree(stdin);
    const QString mdp = entree.readLine();
    if (mdp.trimmed().isEmpty()) {
        return Refuser(io, QStringLiteral("an empty password is not set (nothing read)"));
    }
    if (!DefinirMotDePasse(module, args[1], mdp)) {
        return Refuser(io, QStringLiteral("no user named \"%1\"").arg(args[1]));
    }
    io.out << args[1].trimmed().toUpper() << ": password set\n";
    return cli::Ok;
}

const cli::Registrar rCheck({"check", kCheck, runCheck});
const cli::Registrar rConvert({"convert", kConvert, runConvert});
const cli::Registrar rNewYear({"newyear", kNewYear, runNewYear});
const cli::Registrar rUsers({"users", kUsers, runUsers});
const cli::Registrar rPasswd({"passwd", kPasswd, runPasswd});

} // namespace
