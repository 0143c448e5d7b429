// qorda-cli check, convert, newyear, users, passwd: management files without the windows.

#include "CliAccess.h"
#include "CliCommand.h"
#include "CliEtat.h"
#include "CliRegistre.h"
#include "CliRestaurations.h"
#include "EDatabaseError.h"
#include "JsonOrdonne.h"
#include "SqliteHandles.h"
#include "TDatabase.h"
#include "TSession.h"
#include "UBorneDuree.h"
#include "UCVCauses.h"
#include "UConversion.h"
#include "UCopieBase.h"
#include "UDB.h"
#include "UEtatFichier.h"
#include "UNouvelleGestion.h"
#include "UOuvrirBase.h"
#include "UUsers.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace {

// Runs a one-value query; nothing when it fails.
std::optional<QString> Valeur(sqlite3* db, const QString& sql, int* rc = nullptr) {
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    std::optional<QString> v;
    // Three outcomes are kept apart: a row gives its first column, no row gives an empty string,
    // and an error gives no value at all. SQL NULL also reads as an empty string, because
    // column_text returns a null pointer for it.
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
    // Has to come after the text was copied into `v`, since SQLite frees the column's memory here.
    // After a failed prepare `st` is null and the call does nothing.
    sqlite3_finalize(st);
    if (rc) {
        *rc = r;
    }
    return v;
}

// A read-only connection whose every statement is bounded in time.
class TGestionLue {
public:
    // The empty object that OuvrirGestion returns on refusal; it tests false, and the reason is in
    // the caller's `code`.
    TGestionLue() = default;
    explicit TGestionLue(SqliteDb db)
        : m_borne(std::make_unique<TBorneDuree>(TBorneDuree::kRequeteMs)), m_db(std::move(db)) {
        // The bound sits behind a unique_ptr, so its address stays the same when the TGestionLue
        // is moved out to the caller.
        m_borne->Installer(m_db.get());
    }
    sqlite3* get() const { return m_db.get(); }
    explicit operator bool() const { return bool(m_db); }

private:
    std::unique_ptr<TBorneDuree> m_borne; // declared first: it outlives the connection
    SqliteDb m_db;
};

// Opens a management file read-only, or says in one line why it cannot (its state's exit
// code in `code`): the real reason, not a generic failure.
TGestionLue OuvrirGestion(const QString& chemin, cli::Io& io, int& code,
                          VerificationPages pages = VerificationPages::Rapide) {
    // The diagnosis comes before the open, so a state that rules the file out is told by name and
    // a write it had to undo is reported first. `code` is set only on refusal: callers start it at
    // Ok.
    const TDiagnosticFichier d = DiagnostiquerFichier(chemin, pages);
    cli::SignalerReprise(io.err, d, chemin);
    if (d.etat != EtatFichier::Utilisable) {
        code = cli::RefuserFichier(io, d, chemin);
        return {};
    }
    sqlite3* raw = nullptr;
    sqlite3_open_v2(chemin.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb db(raw);
    if (!db) {
        code = cli::RefuserFichier(io, {EtatFichier::Illisible, {}}, chemin);
        return {};
    }
    // A lock held by another program is waited for up to two seconds before a statement gives up
    // as busy. `raw` is still valid here because `db` owns it until the move below.
    sqlite3_busy_timeout(raw, 2000);
    return TGestionLue(std::move(db));
}

// For arguments or file contents that do not suit the command. Damage, locks and failed writes
// have their own codes and do not pass through here.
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

// Duplicate keys, a missing options row and movements outside the year are only warnings: they go
// to the error stream and leave the exit code alone. Once the file has opened, the code comes from
// the check of the closed months.
int runCheck(const QStringList& args, cli::Io& io) {
    QStringList a = args;
    const bool json = a.removeAll(QStringLiteral("--json")) > 0;
    if (a.size() != 1) {
        return Usage(io, kCheck);
    }
    // An Access file leaves here, before the SQLite diagnosis, which would have no use for it.
    if (EstFichierAccess(a[0])) {
        return CheckAccess(a[0], json, io);
    }
    // The closed months are recomputed while the pages are read for damage; after them when a
    // journal lies beside the file, which the diagnosis may have to play back first.
    std::future<cli::TVerificationRegistre> registre;
    if (!QFileInfo::exists(a[0] + QStringLiteral("-journal")) &&
        !QFileInfo::exists(a[0] + QStringLiteral("-wal"))) {
        registre = cli::LancerVerificationRegistre(a[0]);
    }
    const TDiagnosticFichier d = DiagnostiquerFichier(a[0], VerificationPages::Complete);
    cli::SignalerReprise(io.err, d, a[0]);
    // Only damage is told here, because its detail can run over several lines. Other unusable
    // states go on to OuvrirGestion, which tells them in one line.
    if (d.etat == EtatFichier::Endommage) {
        io.err << "qorda-cli: " << RaisonEtatFichier({d.etat, {}}, a[0]) << ":\n";
        for (const QString& l : d.detail.split(u'\n')) {
            io.err << "  " << l << "\n";
        }
        return cli::Damaged;
    }
    int code = cli::Ok;
    // The complete page check has just been made, so this second diagnosis skips the pages instead
    // of reading the whole file again.
    TGestionLue db = OuvrirGestion(a[0], io, code, VerificationPages::Aucune);
    if (!db) {
        return code;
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
        // The names were all collected and their statement finalized first, so no listing is still
        // open while the tables are counted. They are quoted because they come from the file: a
        // name with a space or an SQL keyword still works.
        for (const QString& n : noms) {
            const int c = Valeur(db.get(), QStringLiteral("select count(*) from \"%1\"").arg(n))
                              .value_or(QStringLiteral("0"))
                              .toInt();
            tables.ajouterMembre(n, c);
            lignes << QStringLiteral("  %1 %2").arg(n, -28).arg(c);
        }
    }
    // Files made before the keys were enforced may hold two rows with one key: named here,
    // never dropped.
    QStringList doublons;
    {
        static const struct {
            const char* table;
            const char* colonnes;
        } cles[] = {{"ARTICLES", "CODE_ART"},
                    {"fournisseur", "code_four"},
                    {"FACTURES", "CODE_FOUR,NUM_FACTURE"},
                    {"STOCK", "NUM_MVT"}};
        for (const auto& c : cles) {
            // The columns are joined into one key: CODE_FOUR,NUM_FACTURE becomes
            // CODE_FOUR||'/'||NUM_FACTURE, so supplier 12 with invoice 7 is grouped as "12/7". A
            // null in either column makes the whole key null, and the where clause leaves that row
            // out.
            const QString sql =
                QStringLiteral("select %1, count(*) from %2 where %1 is not null "
                               "group by %1 having count(*)>1 order by %1")
                    .arg(
                        QString::fromLatin1(c.colonnes).split(u',').join(QStringLiteral("||'/'||")),
                        QLatin1String(c.table));
            sqlite3_stmt* st = nullptr;
            // A table or column the file does not have makes the prepare fail, and that key is
            // passed over without a message.
            if (sqlite3_prepare_v2(db.get(), sql.toUtf8().constData(), -1, &st, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) {
                    // Gives for instance "STOCK NUM_MVT 41 (2 rows)", the text used both for the
                    // warning and for the JSON list.
                    doublons << QStringLiteral("%1 %2 %3 (%4 rows)")
                                    .arg(QLatin1String(c.table), QLatin1String(c.colonnes),
                                         QString::fromUtf8(reinterpret_cast<const char*>(
                                             sqlite3_column_text(st, 0))))
                                    .arg(sqlite3_column_int(st, 1));
                }
            }
            sqlite3_finalize(st);
        }
    }
    for (const QString& d : doublons) {
        io.err << "qorda-cli: warning: duplicate key " << d << "\n";
    }
    // A failed query, a missing row and an empty value all count as not prepared. Where this is
    // false, `gestion` holds a value, and the code below relies on that when it dereferences it.
    const bool sansOptions = !gestion || gestion->isEmpty();
    if (sansOptions) {
        io.err << "qorda-cli: warning: " << a[0]
               << " has no options row (not prepared): no organisation, no management year\n";
    } else {
        // The year is the first four characters of date_op: with gestion 2024, a date starting
        // with 2023 is counted. A null date is not, as its comparison yields null. Passing gestion
        // through toInt() lets only a number into the SQL text.
        const auto dehors = Valeur(
            db.get(), QStringLiteral("select count(*) from stock where substr(date_op,1,4)<>'%1'")
                          .arg(gestion->toInt()));
        if (dehors && dehors->toInt() > 0) {
            io.err << "qorda-cli: warning: " << *dehors
                   << " movements lie outside the management year " << *gestion << "\n";
        }
    }
    // Still without a task when a journal lay beside the file at the start; the recomputation then
    // begins only now, after the diagnosis.
    if (!registre.valid()) {
        registre = cli::LancerVerificationRegistre(a[0]);
    }
    // Waits for the recomputation to end. A future gives its result only once, so it is kept for
    // the JSON, the error stream and the exit code.
    const cli::TVerificationRegistre registreVu = registre.get();
    if (json) {
        JValeur o = JValeur::objet({{"version", JValeur(version)}});
        o.ajouterMembre(QStringLiteral("organisme"), organisme && !organisme->isEmpty()
                                                         ? JValeur(organisme->toInt())
                                                         : JValeur());
        o.ajouterMembre(QStringLiteral("gestion"),
                        sansOptions ? JValeur() : JValeur(gestion->toInt()));
        o.ajouterMembre(QStringLiteral("tables"), tables);
        // This member and "changed_outside" are added only when they have something to list, so a
        // reader of the JSON must take their absence to mean none.
        if (!doublons.isEmpty()) {
            JValeur liste = JValeur::tableau();
            for (const QString& d : doublons) {
                liste.ajouter(JValeur(d));
            }
            o.ajouterMembre(QStringLiteral("duplicates"), liste);
        }
        if (!registreVu.messages.isEmpty()) {
            JValeur liste = JValeur::tableau();
            for (const QString& l : registreVu.messages.split(u'\n', Qt::SkipEmptyParts)) {
                // Drops the first word of the message: "abc: month 3" becomes "month 3". Without a
                // space indexOf gives -1, so mid starts at 0 and keeps the whole line.
                liste.ajouter(JValeur(l.mid(l.indexOf(u' ') + 1)));
            }
            o.ajouterMembre(QStringLiteral("changed_outside"), liste);
        }
        io.out << o.texte();
    } else {
        io.out << "version: " << version << "\n";
        io.out << "organisme: " << (organisme ? *organisme : QString()) << "\n";
        io.out << "gestion: " << (gestion ? *gestion : QString()) << "\n";
        io.out << "tables:\n" << lignes.join(u'\n') << "\n";
    }
    io.err << registreVu.messages;
    return registreVu.code;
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
    // Access files are sent off first, since OuvrirGestion below would refuse them as something to
    // convert beforehand.
    if (EstFichierAccess(chemin)) {
        return ConvertAccess(chemin, io);
    }
    QString version;
    {
        int code = cli::Ok;
        // Opened in a block of its own so that this connection is closed before
        // ConvertirAncienneBase changes the same file.
        TGestionLue db = OuvrirGestion(chemin, io, code);
        if (!db) {
            return code;
        }
        version = Valeur(db.get(), QStringLiteral("select version from version"))
                      .value_or(QString())
                      .trimmed();
    }
    // The file's version was trimmed and is put in capitals, so stray blanks or lower case do not
    // start a conversion. A current file stops here, before PointAvantEcriture.
    if (version.toUpper() == QLatin1String(kVersionCourante)) {
        io.out << chemin << ": already " << kVersionCourante << ", nothing done\n";
        return cli::Ok;
    }
    cli::PointAvantEcriture(chemin, QStringLiteral("Conversion"), io);
    CauseEchec cause = CauseEchec::Aucune;
    if (!ConvertirAncienneBase(chemin, {}, {}, &cause)) {
        // `cause` separates two kinds of failure: one that is set means the conversion could not
        // be carried out (1), while Aucune means that no conversion exists for this version (2).
        if (cause != CauseEchec::Aucune) {
            io.err << "qorda-cli: cannot convert " << chemin << ": " << CauseAnglaise(cause, chemin)
                   << " (file untouched)\n";
            return cli::Failure;
        }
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
    // A bad YEAR is only noted in `ok` and reported further down, because the message quotes the
    // file's own year. A source that cannot be opened is therefore told first.
    const int annee = a[2].toInt(&ok);
    int gestion = 0;
    int code = cli::Ok;
    // Stays open to the end of the command, since CreerNouvelleGestion reads the closing year
    // through this connection.
    TGestionLue db = OuvrirGestion(source, io, code);
    if (!db) {
        return code;
    }
    gestion =
        Valeur(db.get(), QStringLiteral("select gestion from options")).value_or(QString()).toInt();
    // Covers a missing row, an empty value and text that is not a number, all of which toInt()
    // turns into 0.
    if (gestion <= 0) {
        return Refuser(io, source + QStringLiteral(": no management year (the file has no "
                                                   "options row); nothing written"));
    }
    // Any later year will do, not just the next one: for a file of 2024, both 2025 and 2026 pass
    // and 2024 is refused.
    if (!ok || annee <= gestion) {
        return Refuser(io,
                       QStringLiteral("YEAR must be a year after the file's year %1").arg(gestion));
    }
    if (QFileInfo::exists(cible) && !force) {
        return Refuser(io, cible + QStringLiteral(" exists (use --force to replace it)"));
    }
    // --force does not get past this test, without which the file being read would also be the one
    // replaced. Absolute paths are compared, so a relative name and its full path count as the
    // same file.
    if (QFileInfo(cible).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) {
        return Refuser(io, QStringLiteral("TARGET must not be FILE itself"));
    }
    cli::PointAvantEcriture(cible, QStringLiteral("Nouvelle année (remplacé)"), io);
    const QStringList journaux = cli::JournauxPresents(cible);
    const TResultatNouvelleGestion r = CreerNouvelleGestion(db.get(), cible, annee);
    cli::SignalerJournauxEcartes(io.err, journaux);
    // The states fall into two groups: Endommage and Illisible blame the source and give 4,
    // Ecriture blames the target and gives 1. Only Fait goes on to the success line.
    switch (r.resultat) {
    case TResultatNouvelleGestion::Fait:
        break;
    case TResultatNouvelleGestion::Endommage:
    case TResultatNouvelleGestion::Illisible:
        io.err << "qorda-cli: " << source
               << (r.resultat == TResultatNouvelleGestion::Endommage
                       ? ": the file is damaged ("
                       : ": the file is damaged or incomplete (")
               << r.detail.section(u'\n', 0, 0) << "); nothing written\n";
        return cli::Damaged;
    case TResultatNouvelleGestion::Ecriture:
        io.err << "qorda-cli: cannot write " << cible << ": "
               << CauseAnglaise(r.cause, cible, r.detail) << "; nothing written\n";
        return cli::Failure;
    }
    io.out << cible << ": year " << annee << " from " << source << " (year " << gestion << ")\n";
    return cli::Ok;
}

// --- users, passwd -----------------------------------------------------------------------

constexpr const char* kUsers = "users FILE             the users and their rights letters";
constexpr const char* kPasswd = "passwd FILE NAME       sets NAME's password from standard input";

// Opens the file in a data module (read-only or not); cli::Ok when it worked, else the exit
// code after telling why.
int OuvrirModule(Tfdb& module, const QString& chemin, bool lecture, cli::Io& io) {
    int code = cli::Ok;
    // Used only for its diagnosis: the temporary connection is closed as soon as the test is done,
    // before the module opens its own.
    if (!OuvrirGestion(chemin, io, code)) {
        return code;
    }
    try {
        module.Connecter(chemin, lecture);
    } catch (const EDatabaseError& e) {
        // An SQLite code that maps to Utilisable is replaced by PasGestion. Otherwise CodeEtat
        // would return Ok for a file that failed to open, and the caller would go on with an
        // unconnected module.
        const EtatFichier etat = EtatDeCodeSqlite(e.Code());
        return cli::RefuserFichier(
            io, {etat == EtatFichier::Utilisable ? EtatFichier::PasGestion : etat, e.Message()},
            chemin);
    }
    return cli::Ok;
}

int runUsers(const QStringList& args, cli::Io& io) {
    if (args.size() != 1) {
        return Usage(io, kUsers);
    }
    Tfdb module;
    if (const int code = OuvrirModule(module, args[0], true, io); code != cli::Ok) {
        return code;
    }
    const TListeUtilisateurs l = LireUtilisateurs(module);
    // noms and priorites run in parallel: entry i of one belongs to entry i of the other.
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
    // Opened for writing, and before standard input is read, so an unusable file is refused
    // without waiting for a password.
    if (const int code = OuvrirModule(module, args[0], false, io); code != cli::Ok) {
        return code;
    }
    QTextStream entree(stdin);
    // Only the first line is taken, without its line end. Read this way, the password does not
    // show among the program's arguments.
    const QString mdp = entree.readLine();
    // Trimmed for the test alone: blanks around a password are passed on as typed. End of input
    // gives an empty string and is refused here too.
    if (mdp.trimmed().isEmpty()) {
        return Refuser(io, QStringLiteral("an empty password is not set (nothing read)"));
    }
    cli::PointAvantEcriture(args[0], QStringLiteral("Gestion des utilisateurs"), io);
    // Starts with an empty message, which is how the two failures below are told apart: text means
    // the database refused the write (1), none means the user does not exist (2). The braces
    // matter: with QString() this line would declare a function.
    EDatabaseError erreur(QString{});
    if (!DefinirMotDePasse(module, args[1], mdp, &erreur)) {
        if (!erreur.Message().isEmpty()) {
            io.err << "qorda-cli: cannot write " << args[0] << ": "
                   << CauseAnglaise(erreur.Cause(), args[0], erreur.Message())
                   << " (password not changed)\n";
            return cli::Failure;
        }
        return Refuser(io, QStringLiteral("no user named \"%1\"").arg(args[1]));
    }
    io.out << args[1].trimmed().toUpper() << ": password set\n";
    return cli::Ok;
}

// The constructors run before main and, within this file, from top to bottom. The language sets no
// order between source files, so nothing should count on the position of a command in the whole
// list.
const cli::Registrar rCheck({"check", kCheck, runCheck});
const cli::Registrar rConvert({"convert", kConvert, runConvert});
const cli::Registrar rNewYear({"newyear", kNewYear, runNewYear});
const cli::Registrar rUsers({"users", kUsers, runUsers});
const cli::Registrar rPasswd({"passwd", kPasswd, runPasswd});

} // namespace
