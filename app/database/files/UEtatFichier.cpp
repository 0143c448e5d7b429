/*
 * Decides whether a file can be used as a management database and words the verdict for people.
 * DiagnostiquerFichier starts with tests that need no SQLite, has an interrupted write undone,
 * then lets Classer open the file read-only under a time limit. The result pairs a state with a
 * detail whose form depends on that state: lines separated by newlines for damage and foreign
 * elements, a number of seconds for a reading that took too long. MessageEtatFichier (French) and
 * RaisonEtatFichier (English) rely on those forms, so a change to a detail must be carried into
 * both.
 */
#include "UEtatFichier.h"

#include "SqliteHandles.h"
#include "UBorneDuree.h"
#include "UOuvrirBase.h"
#include "UReprise.h"
#include "UTablesProgramme.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <memory>

namespace {

// Damage lines shown at most: a badly damaged file lists thousands.
constexpr int kLignesDommages = 20;

// Does not set repris: DiagnostiquerFichier fills it in, and only for files that got as far as
// Classer.
TDiagnosticFichier Diagnostic(EtatFichier e, const QString& detail = {}) {
    return {e, detail};
}

// Called only after a failure, so a code that EtatDeCodeSqlite has nothing against must not come
// out as Utilisable: plain SQLITE_ERROR, for instance, becomes Endommage. The connection must
// still be open, since its extended code and message are read here; rc serves only when SQLite
// gave no handle.
TDiagnosticFichier DepuisErreur(sqlite3* db, int rc) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString texte = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const EtatFichier e = EtatDeCodeSqlite(code);
    return {e == EtatFichier::Utilisable ? EtatFichier::Endommage : e, texte};
}

TDiagnosticFichier Classer(const QString& chemin, VerificationPages pages);
TDiagnosticFichier ClasserBorne(const QString& chemin, VerificationPages pages, TBorneDuree& borne);

} // namespace

// Looks at the whole code first, then at its primary part. The order matters for
// SQLITE_IOERR_DELETE_NOENT: its low byte is that of SQLITE_IOERR, so the second switch alone
// would call a replaced file damaged. Utilisable here means only that the code does not count
// against the file, which includes SQLITE_OK.
EtatFichier EtatDeCodeSqlite(int code) {
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_BUSY_SNAPSHOT:
    case SQLITE_BUSY_RECOVERY:
        return EtatFichier::Verrouille;
    case SQLITE_READONLY_DBMOVED:
    case SQLITE_IOERR_DELETE_NOENT:
        return EtatFichier::Remplace;
    case SQLITE_NOTADB:
        return EtatFichier::PasSqlite;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return EtatFichier::Illisible;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_IOERR_SHORT_READ is 522, and
    // 522 & 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
        return EtatFichier::Endommage;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EtatFichier::Verrouille;
    default:
        return EtatFichier::Utilisable;
    }
}

// Returns the damage found, one entry per line. An empty list means either that the check ended
// without findings or that none was asked for.
QStringList VerifierPages(sqlite3* db, VerificationPages pages) {
    if (pages == VerificationPages::Aucune) {
        return {};
    }
    // The complete check also compares the indexes with their tables, which quick_check skips to
    // save time. The argument caps the number of findings SQLite reports.
    const QByteArray sql =
        pages == VerificationPages::Complete
            ? QByteArray("PRAGMA integrity_check(") + QByteArray::number(kLignesDommages) + ')'
            : QByteArray("PRAGMA quick_check(") + QByteArray::number(kLignesDommages) + ')';
    sqlite3_stmt* st = nullptr;
    QStringList dommages;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString ligne =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            // The check's own heading ("*** in database main ***") says nothing of the damage.
            for (const QString& l : ligne.split(u'\n', Qt::SkipEmptyParts)) {
                if (l != QLatin1String("ok") && !l.startsWith(QLatin1String("***"))) {
                    dommages << l;
                }
            }
        }
    }
    // Covers both a statement that could not be prepared and a check that broke off. Without this
    // line an unfinished check would return an empty list and pass for a good result. The message
    // is read before the finalize, while it still belongs to this error.
    if (rc != SQLITE_DONE) {
        dommages << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    return dommages;
}

// Tests a four-byte prefix, then the engine name in bytes 4 to 19. Each name has 15 characters, so
// comparing 16 includes the closing zero byte; 4 + 16 gives the minimum size of 20.
bool EnteteAccess(const QByteArray& entete) {
    return entete.size() >= 20 && entete.left(4) == QByteArray("\x00\x01\x00\x00", 4) &&
           (entete.mid(4, 16) == QByteArray("Standard Jet DB", 16) ||
            entete.mid(4, 16) == QByteArray("Standard ACE DB", 16));
}

// The first test that fails decides the state, so the order sets which answer wins when several
// apply. Opening and reading the header come before any SQLite call, which gives a folder, an
// Access file or an empty file its own state instead of a general SQLite error.
TDiagnosticFichier DiagnostiquerFichier(const QString& chemin, VerificationPages pages) {
    const QFileInfo info(chemin);
    if (chemin.trimmed().isEmpty() || !info.exists()) {
        return Diagnostic(EtatFichier::Absent);
    }
    if (info.isDir()) {
        return Diagnostic(EtatFichier::Dossier);
    }
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        return Diagnostic(EtatFichier::Illisible, f.errorString());
    }
    // An SQLite header is 100 bytes long; a shorter result is kept and judged below.
    const QByteArray entete = f.read(100);
    const qint64 taille = f.size();
    f.close();
    // Must precede the signature test, which an empty file would also fail and so be reported as
    // PasSqlite.
    if (taille == 0) {
        return Diagnostic(EtatFichier::Vide);
    }
    // The length 16 takes in the zero byte that ends the 15-character signature.
    if (!entete.startsWith(QByteArray("SQLite format 3", 16))) {
        return Diagnostic(EnteteAccess(entete) ? EtatFichier::Access : EtatFichier::PasSqlite);
    }
    // The base name runs up to the last dot: "site.db" gives "site" and passes, "site.2.db" gives
    // "site.2" and is refused. Being after the signature test, this rule applies only to SQLite
    // files.
    if (info.completeBaseName().contains(u'.')) {
        return Diagnostic(EtatFichier::NomIncorrect);
    }
    if (entete.size() < 100) {
        return Diagnostic(EtatFichier::Endommage, QStringLiteral("truncated header"));
    }
    // A write cut short is undone first: the file is whole again, and what follows judges the
    // file, not the half-written pages.
    const TRepriseJournal reprise = ReprendreEcritureInterrompue(chemin);
    // The pages may be half-written and cannot be restored here, so the file is not judged any
    // further.
    if (reprise.etat == RepriseJournal::LectureSeule) {
        return Diagnostic(EtatFichier::JournalLectureSeule, reprise.detail);
    }
    TDiagnosticFichier d = Classer(chemin, pages);
    // Set whatever state Classer found: a file can have been restored and still be refused for
    // another reason.
    d.repris = reprise.etat == RepriseJournal::Annulee;
    return d;
}

namespace {

TDiagnosticFichier Classer(const QString& chemin, VerificationPages pages) {
    // Outlives the connection: every read below is bounded in time.
    TBorneDuree borne(TBorneDuree::kOuvertureMs);
    const TDiagnosticFichier d = ClasserBorne(chemin, pages, borne);
    // Going over the limit outranks whatever was found, because a reading that was cut off would
    // otherwise look like damage. The detail is in seconds: a limit of 15000 ms gives "15".
    if (borne.Depasse()) {
        return Diagnostic(EtatFichier::TropLong, QString::number(borne.LimiteMs() / 1000));
    }
    return d;
}

// Goes from the schema to foreign elements, then pages, then the missing version table, and
// returns at the first objection. The connection closes on return, before Classer questions the
// time limit.
TDiagnosticFichier ClasserBorne(const QString& chemin, VerificationPages pages,
                                TBorneDuree& borne) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(chemin.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        return DepuisErreur(raw, rc);
    }
    sqlite3_busy_timeout(raw, 1000);
    // Installed before the first query, since opening alone reads little or nothing: a bad file
    // usually shows itself at the first read of sqlite_master.
    borne.Installer(raw);
    sqlite3_stmt* st = nullptr;
    // The comparison yields 1 or 0 per table, so the sum counts the tables named version in any
    // case of letters. With no table at all the sum is NULL, which is read as 0.
    int r = sqlite3_prepare_v2(raw,
                               "select count(*), sum(lower(name)='version') from sqlite_master "
                               "where type='table'",
                               -1, &st, nullptr);
    int tables = 0, version = 0;
    if (r == SQLITE_OK && (r = sqlite3_step(st)) == SQLITE_ROW) {
        tables = sqlite3_column_int(st, 0);
        version = sqlite3_column_int(st, 1);
        // A row is the expected outcome; turning it into SQLITE_OK lets the single test after the
        // finalize catch a failed prepare and a failed step alike.
        r = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (r != SQLITE_OK) {
        return DepuisErreur(raw, r);
    }
    if (tables == 0) {
        return Diagnostic(EtatFichier::Vide);
    }
    // Without a version table the file cannot end as Utilisable anyway, so foreign elements are
    // looked for only when there is one.
    if (version > 0) {
        bool courante = false;
        sqlite3_stmt* v = nullptr;
        // The stored version is trimmed and upper-cased before the comparison, so kVersionCourante
        // must itself be in upper case. If the table has no version column the prepare fails and
        // courante stays false.
        if (sqlite3_prepare_v2(raw, "select count(*) from version where upper(trim(version))=?", -1,
                               &v, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(v, 1, kVersionCourante, -1, SQLITE_STATIC);
            courante = sqlite3_step(v) == SQLITE_ROW && sqlite3_column_int(v, 0) > 0;
        }
        sqlite3_finalize(v);
        // Comes before the page check, so a damaged file of another application is reported as
        // foreign. The newline separator is what the two wording functions split on.
        const QStringList etrangers = ElementsEtrangers(raw, courante);
        if (!etrangers.isEmpty()) {
            return Diagnostic(EtatFichier::Etranger, etrangers.join(u'\n'));
        }
    }
    const QStringList dommages = VerifierPages(raw, pages);
    if (!dommages.isEmpty()) {
        // The check itself may have waited on another program's lock.
        const EtatFichier e = EtatDeCodeSqlite(sqlite3_extended_errcode(raw));
        if (e == EtatFichier::Verrouille) {
            return Diagnostic(e, dommages.join(u'\n'));
        }
        return Diagnostic(EtatFichier::Endommage, dommages.join(u'\n'));
    }
    // Tested last, so damaged pages are reported even in a file without a version table.
    if (version == 0) {
        return Diagnostic(EtatFichier::PasGestion);
    }
    // An older version is not an objection in itself: courante only tells ElementsEtrangers which
    // case it is dealing with.
    return Diagnostic(EtatFichier::Utilisable);
}

} // namespace

QString MessageReprise(const QString& chemin) {
    return QStringLiteral("La dernière sauvegarde du fichier ") + chemin +
           QStringLiteral(" a été interrompue (coupure de courant ou arrêt du programme).\r\n"
                          "Elle a été annulée : le fichier est entier, tel qu'il était avant "
                          "cette sauvegarde.");
}

QString RaisonReprise(const QString& chemin) {
    return chemin + QStringLiteral(": the last write was interrupted (power cut or program "
                                   "killed); it was undone and the file is whole");
}

// Gives the French sentence for a state, and an empty string for Utilisable, so a caller can test
// the text for emptiness.
QString MessageEtatFichier(const TDiagnosticFichier& d, const QString& chemin) {
    const QString f = QStringLiteral("Le fichier ") + chemin;
    switch (d.etat) {
    case EtatFichier::Utilisable:
        return {};
    case EtatFichier::Absent:
        return f + QStringLiteral(" n'existe pas.");
    case EtatFichier::Dossier:
        return chemin + QStringLiteral(" est un dossier, pas un fichier de gestion.");
    case EtatFichier::Illisible:
        return f + QStringLiteral(" ne peut pas être lu (droits d'accès insuffisants).");
    case EtatFichier::NomIncorrect:
        return QStringLiteral("Nom du fichier de base de données incorrecte\r\n") +
               chemin.toUpper();
    case EtatFichier::Vide:
        return f + QStringLiteral(" est vide : ce n'est pas un fichier de gestion.");
    case EtatFichier::PasSqlite:
        return f + QStringLiteral(" n'est pas un fichier de gestion.");
    case EtatFichier::Access:
        return f + QStringLiteral(" est un fichier Access de l'ancien programme : il doit "
                                  "d'abord être converti.");
    case EtatFichier::PasGestion:
        return f + QStringLiteral(" n'est pas un fichier de gestion (") +
               (d.detail.isEmpty() ? QStringLiteral("table des versions absente") : d.detail) +
               QStringLiteral(").");
    // The findings in the detail are left out here; RaisonEtatFichier quotes the first one.
    case EtatFichier::Endommage:
        return f + QStringLiteral(" est endommagé : il ne peut pas être utilisé sans risque "
                                  "de perdre des chiffres.");
    case EtatFichier::Verrouille:
        return f + QStringLiteral(" est utilisé par un autre programme.");
    case EtatFichier::Remplace:
        return f + QStringLiteral(" a été remplacé ou déplacé par un autre programme pendant "
                                  "qu'il était ouvert.");
    // SQLite finds a journal by the database's name plus "-journal", so the two files must travel
    // together and keep their names for the write to be undone in the copy.
    case EtatFichier::JournalLectureSeule:
        return f +
               QStringLiteral(" a une sauvegarde interrompue à annuler, mais il est sur un "
                              "support où il ne peut pas être écrit : copiez-le sur un "
                              "disque où il peut être écrit, avec le fichier ") +
               QFileInfo(chemin).fileName() +
               QStringLiteral("-journal qui est à côté, puis ouvrez la copie.");
    case EtatFichier::TropLong:
        return f +
               QStringLiteral(" n'est pas un fichier de gestion : sa lecture ne se termine "
                              "pas (plus de ") +
               d.detail + QStringLiteral(" s).");
    case EtatFichier::Etranger: {
        // The findings are kept in English for qorda-cli; their words are French here.
        QStringList elements;
        // Each element is taken by value because the replacements change it. "trigger t1 on repas"
        // becomes "déclencheur t1 sur repas"; a line that matches no pattern is shown as it came.
        for (QString e : d.detail.split(u'\n', Qt::SkipEmptyParts)) {
            static const QRegularExpression vue(QStringLiteral("^view (.*)$"));
            static const QRegularExpression declencheur(QStringLiteral("^trigger (.*) on (.*)$"));
            static const QRegularExpression colonne(
                QStringLiteral("^table (.*) without column (.*)$"));
            e.replace(vue, QStringLiteral("vue \\1"));
            e.replace(declencheur, QStringLiteral("déclencheur \\1 sur \\2"));
            e.replace(colonne, QStringLiteral("table \\1 sans la colonne \\2"));
            elements << e;
        }
        return f + QStringLiteral(" est le fichier d'une autre application (") +
               elements.join(QStringLiteral(", ")) + QStringLiteral(") : il n'est pas ouvert.");
    }
    }
    return {};
}

// English counterpart of MessageEtatFichier, also empty for Utilisable. It keeps to one line:
// details holding several are cut to the first or joined with commas.
QString RaisonEtatFichier(const TDiagnosticFichier& d, const QString& chemin) {
    QString r;
    switch (d.etat) {
    case EtatFichier::Utilisable:
        return {};
    case EtatFichier::Absent:
        r = chemin + QStringLiteral(": no such file");
        break;
    case EtatFichier::Dossier:
        r = chemin + QStringLiteral(" is a folder, not a management file");
        break;
    case EtatFichier::Illisible:
        r = chemin + QStringLiteral(": not allowed to read it");
        break;
    case EtatFichier::NomIncorrect:
        r = chemin + QStringLiteral(": a dot in the file name is not allowed");
        break;
    case EtatFichier::Vide:
        r = chemin + QStringLiteral(": empty, not a management file");
        break;
    case EtatFichier::PasSqlite:
        r = chemin + QStringLiteral(": not a management file (not an SQLite database)");
        break;
    case EtatFichier::Access:
        r = chemin + QStringLiteral(": an Access file of the earlier program; convert it first "
                                    "(qorda-cli convert FILE, or qorda-cli import FILE TARGET)");
        break;
    case EtatFichier::PasGestion:
        r = chemin + QStringLiteral(": not a management file (") +
            (d.detail.isEmpty() ? QStringLiteral("no version table") : d.detail) + u')';
        break;
    case EtatFichier::Endommage:
        r = chemin + QStringLiteral(": the file is damaged");
        // Takes only the text before the first newline, since a check can bring many findings:
        // "a\nb" adds " (a)".
        if (!d.detail.isEmpty()) {
            r += QStringLiteral(" (") + d.detail.section(u'\n', 0, 0) + u')';
        }
        break;
    case EtatFichier::Verrouille:
        r = chemin + QStringLiteral(": locked by another program");
        break;
    case EtatFichier::Remplace:
        r = chemin + QStringLiteral(": replaced or moved by another program while open");
        break;
    case EtatFichier::JournalLectureSeule:
        r = chemin +
            QStringLiteral(": an interrupted write must be undone, but the file "
                           "cannot be written here (read-only medium or folder); copy "
                           "it together with ") +
            QFileInfo(chemin).fileName() +
            QStringLiteral("-journal to a disk where it can be written and open the copy");
        break;
    case EtatFichier::TropLong:
        r = chemin + QStringLiteral(": not a management file (reading it did not end within ") +
            d.detail + QStringLiteral(" s)");
        break;
    // The elements are already in English, so they are only joined: "view a\nview b" gives "(view
    // a, view b)".
    case EtatFichier::Etranger:
        r = chemin + QStringLiteral(": another application's file (") +
            d.detail.split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(", ")) + u')';
        break;
    }
    return r;
}
