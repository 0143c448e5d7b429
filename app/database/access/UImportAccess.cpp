/*
 * Turns an Access file into a management file in SQLite form. The source is first copied as it is
 * into a temporary folder, then that copy is converted to the current layout with the help of a
 * template, completed with the tables the layout does not know, and moved into place by a rename.
 * ImporterAccess does this towards a new file, and ConvertirAccess uses it to replace the Access
 * file, which becomes the backup. DecrireAccess reads just two tables to tell what a file is. Row
 * counts read and written are compared at the end to detect losses.
 */
#include "UImportAccess.h"
#include "URegistre.h"

#include <QJsonObject>

#include "UFichiersVoisins.h"

#include "SqlDialecte.h"
#include "SqliteHandles.h"
#include "UCVFichiers.h"
#include "UConversion.h"
#include "UJetLecture.h"
#include "UOuvrirBase.h"
#include "UPreparation.h"

#include <QDir>
#include <QElapsedTimer>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include <sqlite3.h>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// SQLite usually returns a handle even when the opening fails, and that handle must be closed too,
// so it is given to SqliteDb in both cases. A bad file may therefore show itself at the first
// statement rather than here.
SqliteDb Ouvrir(const QString& chemin, int drapeaux) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, drapeaux, nullptr);
    return SqliteDb(db);
}

// The first value of the first row; nothing when the statement fails.
std::optional<QString> Valeur(sqlite3* db, const QString& sql) {
    // Callers rely on three results: nothing when the statement fails (a missing table, for
    // example), an empty text when there is no row, and otherwise the value.
    sqlite3_stmt* st = nullptr;
    std::optional<QString> v;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } else if (rc == SQLITE_DONE) {
            v = QString();
        }
    }
    sqlite3_finalize(st);
    return v;
}

// A failed count gives -1, which cannot equal a real number of rows, so the table shows up as
// incomplete in the final comparison.
qint64 Compter(sqlite3* db, const QString& sql) {
    return Valeur(db, sql).value_or(QStringLiteral("-1")).toLongLong();
}

bool Executer(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// An unreadable or missing file gives an empty list, which ImporterAccess takes as a missing
// template. Opening read-only also avoids creating the file.
QStringList Tables(const QString& fichier) {
    QStringList noms;
    SqliteDb db = Ouvrir(fichier, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    if (db && sqlite3_prepare_v2(db.get(),
                                 "select name from sqlite_master where type='table' and name "
                                 "not like 'sqlite_%'",
                                 -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            noms << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
    }
    sqlite3_finalize(st);
    return noms;
}

// Forces the file's content to disk before the rename; otherwise a power cut could leave the final
// name on a file whose data was never written.
bool Synchroniser(const QString& chemin) {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The current layout copies every table it shares with the template, as it is.
class TConversionCourante : public IConversionLignes {
public:
    bool Concerne(const QString&) const override { return false; }
    void Ligne(const QString&, TDataSet&, TDataSet&, TDatabase&) override {}
};

// Older layouts that ConvertirAncienneBase is asked to convert. The version read is put in upper
// case before the search, so entries here must be in upper case.
const QStringList& VersionsAnciennes() {
    static const QStringList v{QStringLiteral("QORDA-2008-11-01"),
                               QStringLiteral("QORDA-2009-05-01"),
                               QStringLiteral("QORDA-2009-06-06")};
    return v;
}

// The installation's own lists, which a converted file takes from the template.
bool DonneeDuModele(const QString& table) {
    // Tested in lower case, so ARTICLES_ORGANISME_2 matches as well. For an older layout,
    // Completer leaves these tables out of the comparison of rows.
    const QString t = table.toLower();
    return t == QLatin1String("organismes") || t.startsWith(QLatin1String("articles_organisme_")) ||
           t.startsWith(QLatin1String("categories_organisme_"));
}

// Fills the written side of each table's summary, carrying the tables the layout does not
// know into `converti` as they are. `brut` is the plain copy of the Access file.
bool Completer(const QString& converti, const QString& brut, const QStringList& connues,
               bool ancienne, QVector<TBilanTable>& tables) {
    SqliteDb db = Ouvrir(converti, SQLITE_OPEN_READWRITE);
    if (!db) {
        return false;
    }
    sqlite3* c = db.get();
    {
        sqlite3_stmt* st = nullptr;
        // The path is bound as a parameter, so an apostrophe in a folder name cannot break the
        // statement.
        sqlite3_prepare_v2(c, "attach database ?1 as brut", -1, &st, nullptr);
        const QByteArray b = brut.toUtf8();
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE || !Executer(c, QStringLiteral("begin"))) {
            return false;
        }
    }
    // The first matching case decides how a table is counted. `ecrites` is later compared with
    // `lues`, and setting `compte` to false takes the table out of that comparison.
    for (TBilanTable& t : tables) {
        const QString nom = IdentifiantSQL(t.nom);
        const QString bas = t.nom.toLower();
        // The converted file carries its own version row, so comparing it with the source's would
        // mean nothing.
        if (bas == QLatin1String("version")) {
            t.compte = false;
            t.ecrites = Compter(c, QStringLiteral("select count(*) from main.version"));
            t.note = QStringLiteral("version de la structure courante");
        } else if (!connues.contains(t.nom, Qt::CaseInsensitive)) {
            // The table is created again with its own definition from the raw copy, so its columns
            // have the same order and "select *" can fill it. The name is a text value here, with
            // apostrophes doubled: l'an becomes 'l''an'.
            const auto sql = Valeur(
                c, QStringLiteral("select sql from brut.sqlite_master where type='table' and "
                                  "name=%1 collate nocase")
                       .arg(u'\'' + QString(t.nom).replace(u'\'', QStringLiteral("''")) + u'\''));
            if (!sql || sql->isEmpty() || !Executer(c, *sql) ||
                !Executer(c,
                          QStringLiteral("insert into main.%1 select * from brut.%1").arg(nom))) {
                // One table that cannot be carried over cancels the tables copied before it, and
                // the caller then abandons the whole import.
                Executer(c, QStringLiteral("rollback"));
                return false;
            }
            t.ecrites = Compter(c, QStringLiteral("select count(*) from main.%1").arg(nom));
            t.note = QStringLiteral("table inconnue de la structure, copiée telle quelle");
        } else if (ancienne && bas == QLatin1String("menus")) {
            // Old menus rows end up in tables of another shape, so the count is of source rows
            // whose date is found again. If 30 were read and 29 dates are present, the result is
            // 29 and the import is incomplete.
            t.ecrites = Compter(c, QStringLiteral("select count(*) from brut.menus m where exists "
                                                  "(select 1 from main.menu_menu n where "
                                                  "n.date_menu=m.date_menu)"));
            t.note = QStringLiteral("reprise dans menu_menu et menu_effect");
        } else if (ancienne && bas == QLatin1String("menu_hospitalise")) {
            // Same principle, with a stricter match: the date, the category used for these rows
            // and the order number must all be found.
            t.ecrites = Compter(
                c, QStringLiteral("select count(*) from brut.menu_hospitalise m where exists "
                                  "(select 1 from main.menu_liste n where n.date_menu=m.date_menu "
                                  "and n.code_categ=6 and n.num_ord=m.num_ord)"));
            t.note = QStringLiteral("reprise dans menu_liste");
        } else if (ancienne && DonneeDuModele(t.nom)) {
            // The rows come from the template, not from the source, so a different count is no
            // loss.
            t.compte = false;
            t.ecrites = Compter(c, QStringLiteral("select count(*) from main.%1").arg(nom));
            t.note = QStringLiteral("reprise du modèle");
        } else {
            t.ecrites = Compter(c, QStringLiteral("select count(*) from main.%1").arg(nom));
        }
    }
    // The commit comes first because SQLite does not detach a database still in use by an open
    // transaction.
    return Executer(c, QStringLiteral("commit")) && Executer(c, QStringLiteral("detach brut"));
}

} // namespace

// An empty text means that the file is a Jet file and the work can go on. The import, the
// conversion and the description all start with this test.
QString RaisonPasAccess(const QString& chemin) {
    switch (GenreFichier(chemin)) {
    case TGenreFichier::Absent:
        return QStringLiteral("fichier introuvable");
    case TGenreFichier::Dossier:
        return QStringLiteral("c'est un dossier, pas un fichier");
    case TGenreFichier::Illisible:
        return QStringLiteral("lecture du fichier non permise");
    case TGenreFichier::Sqlite:
        return QStringLiteral("c'est déjà un fichier de gestion (SQLite), pas un fichier Access");
    case TGenreFichier::Autre:
        return QStringLiteral("ni un fichier de gestion (SQLite) ni un fichier Access (Jet)");
    case TGenreFichier::Jet:
        break;
    }
    return {};
}

// The result code is set at the very end; before that, each early return fills `raison` and leaves
// the code at its initial value. The temporary folder disappears with its object, whichever way
// the function ends.
TImportAccess ImporterAccess(const QString& source, const QString& cible,
                             const TOptionsImport& options) {
    TImportAccess r;
    const QString pas = RaisonPasAccess(source);
    if (!pas.isEmpty()) {
        r.raison = source + QStringLiteral(": ") + pas;
        return r;
    }
    const QFileInfo ci(cible);
    // A symbolic link whose target is missing does not "exist" for Qt, so it needs its own test to
    // be refused.
    if (ci.exists() || ci.isSymLink()) {
        r.raison = cible + QStringLiteral(": ce fichier existe déjà (rien n'est remplacé)");
        return r;
    }
    // "BASE.MDB" passes, while "BASE.2009.MDB" is refused because "BASE.2009" still contains a
    // point.
    if (ci.completeBaseName().contains(u'.')) {
        r.raison = cible + QStringLiteral(": un point dans le nom du fichier n'est pas permis");
        return r;
    }
    const QString modele =
        options.modele.isEmpty() ? DossierProgramme() + QStringLiteral("/fc.new") : options.modele;
    // Reading the table names also proves that the template can be used, and the list later
    // decides which tables are unknown to the layout.
    const QStringList tablesModele = Tables(modele);
    if (tablesModele.isEmpty()) {
        r.raison = modele + QStringLiteral(": modèle introuvable");
        return r;
    }
    if (!QFileInfo(ci.absolutePath()).isDir()) {
        r.raison = ci.absolutePath() + QStringLiteral(": dossier introuvable");
        return r;
    }
    // The work happens in a folder beside the target, so that the end is one rename.
    QTemporaryDir travail(ci.absolutePath() + QStringLiteral("/.qorda-import-XXXXXX"));
    if (!travail.isValid()) {
        r.raison = ci.absolutePath() + QStringLiteral(": écriture impossible dans ce dossier");
        return r;
    }
    const QString brut = travail.path() + QStringLiteral("/ACCESS.MDB");
    const TLectureAccess l = CopierAccessIsole(source, brut, {}, options.avance);
    // Format, failure kind and cause are copied before the test, so the caller has them when the
    // reading fails too.
    r.format = l.format;
    r.echec = l.echec;
    r.cause = l.cause;
    if (!l.ok) {
        r.raison = l.raison.isEmpty() ? QStringLiteral("import annulé")
                                      : source + QStringLiteral(": ") + l.raison;
        return r;
    }
    r.tables = l.tables;
    {
        // The block closes this handle before the conversion starts working on the same file.
        SqliteDb db = Ouvrir(brut, SQLITE_OPEN_READONLY);
        const auto v = Valeur(db.get(), QStringLiteral("select version from version"));
        // Nothing means that the query failed, so there is no usable version table. A table
        // without a row gives an empty version instead, which is refused further down as unknown.
        if (!v) {
            r.raison = source + QStringLiteral(": fichier Access sans table de version: sa "
                                               "structure est inconnue");
            return r;
        }
        r.version = v->trimmed();
    }
    const QString version = r.version.toUpper();
    bool ancienne = false;
    bool converti = false;
    if (version == QLatin1String(kVersionCourante)) {
        // The conversion is given the tables that both sides have. The version table is left out,
        // and those absent from the template are added by Completer.
        QStringList liste;
        for (const TBilanTable& t : std::as_const(r.tables)) {
            if (t.nom.compare(QLatin1String("version"), Qt::CaseInsensitive) != 0 &&
                tablesModele.contains(t.nom, Qt::CaseInsensitive)) {
                liste << t.nom;
            }
        }
        TConversionCourante courante;
        // Source and destination versions are the same here: the rows go through the usual
        // conversion, with nothing to adapt, to end in a file built from the template.
        converti = ConvertirBase(MotDePasseBase(), brut, modele, courante, liste,
                                 QString::fromLatin1(kVersionCourante),
                                 QString::fromLatin1(kVersionCourante), options.fenetre, &r.cause);
    } else if (VersionsAnciennes().contains(version)) {
        ancienne = true;
        converti = ConvertirAncienneBase(brut, options.fenetre, modele, &r.cause);
    } else {
        r.raison = source + QStringLiteral(": structure de version inconnue \"%1\"").arg(r.version);
        return r;
    }
    // After the conversion, `brut` holds the converted file and this backup the raw copy. Both are
    // needed, since Completer takes the unknown tables and the source counts from the backup.
    const QString copieBrute = brut + QStringLiteral(".bak.1");
    if (!converti || !QFileInfo::exists(copieBrute)) {
        r.raison =
            source + QStringLiteral(": la conversion de la structure %1 a échoué").arg(r.version);
        return r;
    }
    QStringList connues = tablesModele;
    // The layout of 2009-06-06 no longer used its old menus tables: its conversion leaves them
    // out, so here they are carried as they are, like any table the layout does not know.
    if (ancienne && version != QLatin1String("QORDA-2009-06-06")) {
        // Declaring the two names as known sends them to the special counts of Completer instead
        // of being copied as they are.
        connues << QStringLiteral("menus") << QStringLiteral("menu_hospitalise");
    }
    if (!Completer(brut, copieBrute, connues, ancienne, r.tables)) {
        r.raison = source + QStringLiteral(": copie des tables inconnues impossible");
        return r;
    }
    // The new file's journal of corrections tells what it was imported from.
    Registre::JournaliserOperation(brut, QString(), QStringLiteral("import"),
                                   QJsonObject{{QStringLiteral("depuis"), source}});
    // A journal left at the target's path by an earlier file there would be played back
    // into this one.
    EcarterJournaux(cible);
    // Cleared so that the cause reported comes from the two calls below and not from an older
    // error. QFile::rename does not overwrite an existing file, so a target that appeared during
    // the work is kept and the import fails.
    errno = 0;
    if (!Synchroniser(brut) || !QFile::rename(brut, cible)) {
        r.cause = CauseDeErrno(errno);
        r.raison = cible + QStringLiteral(": écriture impossible (ou le fichier vient "
                                          "d'apparaître)");
        return r;
    }
    r.code = impOk;
    // One counted table is enough to mark the import incomplete: 120 rows read and 118 written,
    // for example. The new file is already in place by then, and the summaries tell which table
    // differs.
    for (const TBilanTable& t : std::as_const(r.tables)) {
        if (t.compte && t.ecrites != t.lues) {
            r.code = impIncomplet;
        }
    }
    return r;
}

// Replaces an Access file by its converted form under the same name. Until the two final renames
// the original is only read. `sauvegarde`, which may be null, receives the backup's path on
// success alone.
TImportAccess ConvertirAccess(const QString& fichier, const TOptionsImport& options,
                              QString* sauvegarde) {
    TImportAccess r;
    const QString pas = RaisonPasAccess(fichier);
    if (!pas.isEmpty()) {
        r.raison = fichier + QStringLiteral(": ") + pas;
        return r;
    }
    const QFileInfo fi(fichier);
    // The import below sees the temporary name CONVERTI.MDB, so its own test on points would not
    // cover the real name.
    if (fi.completeBaseName().contains(u'.')) {
        r.raison = fichier + QStringLiteral(": un point dans le nom du fichier n'est pas permis");
        return r;
    }
    // Created beside the file so that both renames stay on the same file system.
    QTemporaryDir travail(fi.absolutePath() + QStringLiteral("/.qorda-convert-XXXXXX"));
    if (!travail.isValid()) {
        r.raison = fi.absolutePath() + QStringLiteral(": écriture impossible dans ce dossier");
        return r;
    }
    const QString converti = travail.path() + QStringLiteral("/CONVERTI.MDB");
    r = ImporterAccess(fichier, converti, options);
    if (r.code == impRefuse) {
        return r;
    }
    // A separate import may be kept with missing rows because the source stays where it was. Here
    // the outcome becomes a refusal, and the converted file goes away with the temporary folder.
    if (r.code == impIncomplet) {
        // In place, a missing row would be lost with the Access file out of the way.
        r.code = impRefuse;
        r.raison = fichier + QStringLiteral(": des lignes ne passent pas dans le fichier de "
                                            "gestion; fichier laissé tel quel (voir import)");
        return r;
    }
    const QString bak = NomCopieSecours(fichier);
    // The Access file itself becomes the backup: its exact bytes, without a copy.
    if (!QFile::rename(fichier, bak)) {
        r.code = impRefuse;
        r.raison = fichier + QStringLiteral(": renommage en %1 impossible").arg(bak);
        return r;
    }
    // If the converted file cannot take the name, the backup is renamed back so that the user
    // finds the Access file where it was.
    if (!QFile::rename(converti, fichier)) {
        QFile::rename(bak, fichier);
        r.code = impRefuse;
        r.raison = fichier + QStringLiteral(": remplacement impossible; fichier laissé tel quel");
        return r;
    }
    if (sauvegarde) {
        *sauvegarde = bak;
    }
    return r;
}

// Tells what an Access file is without changing it. `raison` stays empty for a convertible file;
// `lisible` says that the two tables were read, even if the version turns out to be unknown.
TDescriptionAccess DecrireAccess(const QString& fichier, const TAvanceLecture& avance) {
    TDescriptionAccess d;
    d.raison = RaisonPasAccess(fichier);
    if (!d.raison.isEmpty()) {
        return d;
    }
    // Assumed until something more precise is known, so a failure that says nothing about the file
    // itself ends with this value.
    d.nature = NatureAccess::Illisible;
    // The system's temporary folder is enough here, since nothing is renamed from it to the file's
    // own folder.
    QTemporaryDir travail;
    if (!travail.isValid()) {
        d.raison = QStringLiteral("dossier temporaire impossible à créer");
        return d;
    }
    const QString brut = travail.path() + QStringLiteral("/ACCESS.MDB");
    // Two small tables: a sound file of the earlier program is read in well under a second.
    constexpr qint64 kDelaiMs = 60000;
    QElapsedTimer chrono;
    chrono.start();
    bool tropLong = false;
    const TLectureAccess l =
        CopierAccessIsole(fichier, brut, {QStringLiteral("version"), QStringLiteral("options")},
                          [&](const QString& table, qint64 faites, qint64 total) {
                              // Returning false stops the copy. The flag separates this stop from
                              // one asked by the caller's own `avance`, which uses the same return
                              // value.
                              if (chrono.elapsed() > kDelaiMs) {
                                  tropLong = true;
                                  return false;
                              }
                              return !avance || avance(table, faites, total);
                          });
    d.format = l.format;
    d.journal = l.journal;
    // Tested before the result of the copy, because a reading stopped by the delay would otherwise
    // be reported with the reason of an ordinary failure.
    if (tropLong) {
        d.nature = NatureAccess::Endommage;
        d.raison = QStringLiteral("fichier Access endommagé (sa lecture ne finit pas)");
        return d;
    }
    if (!l.ok) {
        d.raison = l.raison;
        switch (l.echec) {
        case EchecLecture::Endommage:
            d.nature = NatureAccess::Endommage;
            break;
        case EchecLecture::AutreApplication:
            d.nature = NatureAccess::AutreApplication;
            break;
        case EchecLecture::FormatRecent:
            d.nature = NatureAccess::FormatRecent;
            break;
        // Neither case proves anything about the file, so the nature remains Illisible.
        case EchecLecture::Aucun:
        case EchecLecture::Ecriture:
            break;
        }
        return d;
    }
    d.lisible = true;
    SqliteDb db = Ouvrir(brut, SQLITE_OPEN_READONLY);
    // Kept as an optional so that the final message can distinguish a missing version table from a
    // version that is not recognised.
    const auto version = Valeur(db.get(), QStringLiteral("select version from version"));
    d.version = version.value_or(QString()).trimmed();
    // A missing options table just leaves the year empty; it does not prevent the file from being
    // convertible.
    d.gestion = Valeur(db.get(), QStringLiteral("select gestion from options")).value_or(QString());
    const QString v = d.version.toUpper();
    // Same test as the import, on the version in upper case, so a file described as convertible is
    // one whose layout ImporterAccess accepts.
    d.versionConnue = v == QLatin1String(kVersionCourante) || VersionsAnciennes().contains(v);
    d.nature = d.versionConnue ? NatureAccess::Convertible : NatureAccess::VersionInconnue;
    if (!d.versionConnue) {
        d.raison = version ? QStringLiteral("structure de version inconnue \"%1\"").arg(d.version)
                           : QStringLiteral("fichier Access sans table de version: sa structure "
                                            "est inconnue");
    }
    return d;
}
