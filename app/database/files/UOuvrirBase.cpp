/*
 * Takes a database file from a path to an open connection with its tables, and sums up the outcome
 * in one result code. The file is diagnosed before the engine connects, then a page check runs in
 * the background while the version, the login and the tables are handled. AttendreVerification
 * collects the verdict of that check wherever the next step depends on a sound file. Once
 * connected, an early return closes the session first, so the caller gets no half-open module.
 */
#include "UOuvrirBase.h"

#include "EDatabaseError.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TSession.h"
#include "TTable.h"
#include "UCVDialogs.h"
#include "UCVFichiers.h"
#include "UChamps.h"
#include "UDB.h"
#include "UEtatFichier.h"
#include "URegistre.h"
#include "UVerificationFond.h"

#include <QFileInfo>
#include <QSettings>

// The result points into `module` and owns nothing: the Tfdb must outlive it.
TModuleBase ModuleDe(Tfdb& module) {
    TModuleBase m{&module.Session1, &module.Database1, {}};
    m.tables = module.Tables();
    return m;
}

QString MotDePasseBase() {
    // An installation setting beside the program, readable by the administrator only.
    const QSettings reglages(DossierProgramme() + QStringLiteral("/qorda.ini"),
                             QSettings::IniFormat);
    return reglages.value(QStringLiteral("database/password")).toString();
}

namespace {

// Only a table of exactly one row gives a version. No row, several rows or a failed query give an
// empty text, which OuvrirBase then compares like any other version.
QString VersionDuFichier(TDatabase& db) {
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL(QStringLiteral("select * from version"));
    try {
        q.Open();
    } catch (const EDatabaseError& e) {
        AfficherMessage(e.Message());
        return {};
    }
    QString v;
    if (q.RecordCount() == 1) {
        q.First();
        LireTexte(q, QStringLiteral("version"), v);
    }
    return v;
}

// Run at each opening with login: on a file that already has the table the statement fails, and
// that error is the normal case, hence the empty handler.
void CreerUsers(TDatabase& db) {
    try {
        db.ExecSQL(QStringLiteral("create table users (username text(30) collate nocase primary "
                                  "key, password text(255), priorite text(1))"));
    } catch (const EDatabaseError&) {
    }
}

// A failed query counts as no users. In OuvrirBase this only skips the early wait for the page
// check; the login service is still called.
bool aDesUtilisateurs(TDatabase& db) {
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL(QStringLiteral("select count(*) as n from users"));
    try {
        q.Open();
    } catch (const EDatabaseError&) {
        return false;
    }
    int n = 0;
    return !q.Eof() && LireEntier(q, QStringLiteral("n"), n) && n > 0;
}

} // namespace

int OuvrirBase(const TModuleBase& module, const QString& alias, const QString& chemin,
               bool progression, bool login, const std::optional<QString>& version,
               const TServicesOuverture& services, bool verificationDifferee) {
    // Done before the first possible return, so that a refused or failed opening does not keep the
    // previous user.
    if (services.OublierUtilisateur) {
        services.OublierUtilisateur();
    }
    if (!module.session || !module.database) {
        return ouvModule;
    }
    // The file's state is told before anything reads it: a folder, another kind of file, a
    // locked one each get their own French message instead of the engine's text. Its pages are
    // checked beside the opening (damage is told by AttendreVerification).
    const TDiagnosticFichier diagnostic = DiagnostiquerFichier(chemin, VerificationPages::Aucune);
    if (diagnostic.repris) {
        AfficherMessage(MessageReprise(chemin), QStringLiteral("Sauvegarde interrompue"));
    }
    if (diagnostic.etat == EtatFichier::Endommage) {
        return ouvEndommage; // the caller tells it and offers a backup
    }
    if (diagnostic.etat == EtatFichier::NomIncorrect) {
        AfficherMessage(MessageEtatFichier(diagnostic, chemin));
        return ouvNomFichier;
    }
    if (diagnostic.etat != EtatFichier::Utilisable) {
        AfficherErreur(MessageEtatFichier(diagnostic, chemin));
        return ouvConnexion;
    }
    TDatabase& db = *module.database;
    db.Close();
    db.SetAliasName(alias);
    db.SetDatabaseName(chemin);
    db.OnLogin = [](TDatabase&, QStringList& params) {
        // An earlier password entry is taken out first, so the list holds one PASSWORD= line
        // however often the login runs.
        params.removeIf([](const QString& p) { return p.startsWith(QLatin1String("PASSWORD=")); });
        params << QStringLiteral("PASSWORD=") + MotDePasseBase();
    };
    try {
        db.Open();
    } catch (const EDatabaseError& e) {
        // The connection has failed even when the engine's code maps to a usable file; Illisible
        // then stands in, so that the message tells a failure.
        EtatFichier etat = EtatDeCodeSqlite(e.Code());
        if (etat == EtatFichier::Utilisable) {
            etat = EtatFichier::Illisible;
        }
        AfficherErreur(MessageEtatFichier({etat, e.Message()}, chemin));
    }
    if (!db.Connected()) {
        return ouvConnexion;
    }
    VerifierEnFond(db, chemin);
    if (version) {
        const QString lue = VersionDuFichier(db);
        // Case and outer spaces do not count: " qorda-2009-07-26" matches "QORDA-2009-07-26".
        if (lue.trimmed().toUpper() != version->trimmed().toUpper()) {
            // A damaged file is told as such, never converted.
            const int verdict = AttendreVerification(db);
            module.session->Close();
            return verdict == ouvOuvert ? ouvVersion : verdict;
        }
    }
    if (login) {
        CreerUsers(db);
        // No password is asked for a damaged file.
        if (services.IdentifierUtilisateur && aDesUtilisateurs(db)) {
            if (const int verdict = AttendreVerification(db); verdict != ouvOuvert) {
                module.session->Close();
                return verdict;
            }
        }
        // The login service wants a Tfdb, while `module` holds bare pointers. The global module is
        // recognised by the address of its connection; for a private connection this stays null
        // and no login is asked.
        Tfdb* fdbModule = nullptr;
        if (fdb && &fdb->Database1 == &db) {
            fdbModule = fdb;
        }
        if (fdbModule && services.IdentifierUtilisateur &&
            !services.IdentifierUtilisateur(*fdbModule)) {
            module.session->Close();
            return ouvLoginRefuse;
        }
    }
    if (!db.ReadOnly()) {
        try {
            Registre::AssurerTables(db);
        } catch (const EDatabaseError&) {
        }
    }
    std::unique_ptr<IProgression> progres;
    if (progression && services.OuvrirProgression) {
        progres = services.OuvrirProgression();
        if (progres) {
            progres->Init(module.tables.size(),
                          QStringLiteral("Ouverture de la base de données… s.v.p patientez"));
        }
    }
    QString rapport;
    // A table that fails is closed and its text added to the report, and the loop goes on, so one
    // message can tell several failures. Progress advances in both cases, to reach the maximum
    // given to Init.
    for (TTable* t : module.tables) {
        try {
            t->SetDatabase(&db);
            t->Open();
        } catch (const EDatabaseError& e) {
            t->Close();
            if (!rapport.isEmpty()) {
                rapport += QStringLiteral("\r\n------------");
            }
            rapport += QStringLiteral("\r\n") + e.Message();
        }
        if (progres) {
            progres->Avancer(1);
        }
    }
    // A table that could not be read may be the damage itself: told as such.
    if (!verificationDifferee || !rapport.isEmpty()) {
        // With the check deferred and no table failure, ouvOuvert is returned while the check may
        // still be running: the caller has to ask AttendreVerification itself.
        if (const int verdict = AttendreVerification(db); verdict != ouvOuvert) {
            module.session->Close();
            return verdict;
        }
    }
    // Reached with a report only when the pages proved sound. The opening still counts as
    // successful, with the failed tables closed.
    if (!rapport.isEmpty()) {
        AfficherMessage(rapport);
    }
    return ouvOuvert;
}

// The verdict arrives as an exception: SQLITE_CORRUPT is passed on silently, any other error is
// shown here, so callers must not show it again.
int AttendreVerification(TDatabase& db) {
    try {
        db.AttendreAvantEcriture();
    } catch (const EDatabaseError& e) {
        if (e.Code() == SQLITE_CORRUPT) {
            return ouvEndommage;
        }
        AfficherErreur(e.Message());
        return ouvConnexion;
    }
    return ouvOuvert;
}
