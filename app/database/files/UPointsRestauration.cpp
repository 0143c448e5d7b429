/*
 * Makes, lists, reads and thins out dated copies of a database file, kept in a folder of their
 * own. A point is made in two halves: Prendre checks the disk and takes the file's state in
 * memory, then Achever writes that image, verifies it, renames it into place and deletes surplus
 * points. CreerPoint runs both halves in the caller's thread, while CreerPointDiffere leaves the
 * second to a pool thread. There is no index: the time and the operation are read back from the
 * file names, so the naming in Prendre and the pattern in Lister must change together. TCreation
 * carries the outcome from one half to the other and on to the message functions.
 */
#include "UPointsRestauration.h"

#include "SqliteHandles.h"
#include "UCVFichiers.h"
#include "UCVReglages.h"
#include "UCopieBase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <QThreadPool>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <set>
#include <unistd.h>

namespace PointsRestauration {

namespace {

// Number of newest points kept whatever their month, as long as the size limit in AOter allows it.
constexpr int kDerniersGardes = 20;
// Fixed width, from year down to millisecond, so that sorting the text sorts by time. Lister
// relies on this when it compares ids, and its pattern expects exactly this shape.
const QString kFormatHorodatage = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");

// One decimal, in units of 1024 * 1024 bytes: 1572864 gives "1.5 Mo".
QString Mo(qint64 octets) {
    return QString::number(static_cast<double>(octets) / (1024.0 * 1024.0), 'f', 1) +
           QStringLiteral(" Mo");
}

// A slash cannot be in a file name: the division slash, which looks the same, stands for it
// ("Suppression des mouvements du 31/12/2009").
constexpr char16_t kBarre = u'\u2215';

// The operation as a part of a file name: no separator, no control character, short enough
// that the whole name stays within the file system's 255 bytes.
QString NomOperation(const QString& operation) {
    QString n;
    for (const QChar c : operation.simplified()) {
        if (c == u'/') {
            n += QChar(kBarre);
        } else {
            n += (c == u'\\' || c.category() == QChar::Other_Control) ? u'-' : c;
        }
    }
    // Measured in UTF-8 bytes, since an accented letter takes more than one. With 23 characters of
    // time stamp, the underscore and ".MDB", the longest name is 23 + 1 + 120 + 4 = 148 bytes.
    while (n.toUtf8().size() > 120) {
        n.chop(1);
    }
    return n.isEmpty() ? QStringLiteral("Modification") : n;
}

SqliteDb OuvrirSqlite(const QString& chemin, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(chemin).constData(), &raw, flags, nullptr);
    // Wrapped before the result is tested: SQLite usually hands out a handle even when opening
    // fails, and it must be closed too.
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// `ok` is only ever set to false, so the caller sets it to true first and can share it between
// several reads. The 0 returned on failure cannot be told from a real 0 without it.
qint64 EntierPoint(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        ok = false;
        return 0;
    }
    SqliteStatement owned(st);
    if (sqlite3_step(st) != SQLITE_ROW) {
        ok = false;
        return 0;
    }
    return sqlite3_column_int64(st, 0);
}

// Tells whose fault a failure is: Illisible for the source, Ecriture for the image or the written
// file, Verification for a copy that was written but did not pass its check.
enum class Copie { Faite, Illisible, Ecriture, Verification };

// The file's state in memory: a database of SQLite's memory file system, whose pages are one
// buffer that is written out as it is.
struct TImageMemoire {
    SqliteDb db;
    // Points into the buffer owned by `db` and is not freed separately: it is valid only while
    // that connection stays open and unchanged.
    unsigned char* octets = nullptr;
    qint64 taille = 0;
};

// The file's committed state, taken in memory with one step of the online backup (one read
// lock over the source; a writer of another program holding the file is waited for). From
// then on the file may change: the point is this image.
Copie Capturer(const QString& source, TImageMemoire& image) {
    SqliteDb src = OuvrirSqlite(source, SQLITE_OPEN_READONLY);
    if (!src) {
        return Copie::Illisible;
    }
    // Pages read through a mapping, not one system call each.
    sqlite3_exec(src.get(), "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    // A memdb name without a leading slash is private to its connection, so two captures running
    // at once do not share the name "point".
    image.db = OuvrirSqlite(QStringLiteral("file:point?vfs=memdb"),
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
    sqlite3* dest = image.db.get();
    if (!dest) {
        return Copie::Ecriture;
    }
    // A database in memory takes the source's pages only at the same page size; what is in
    // memory needs no journal.
    bool ok = true;
    const qint64 page = EntierPoint(src.get(), "PRAGMA page_size", ok);
    if (!ok) {
        return Copie::Illisible;
    }
    // The page size has to be set while the destination is still empty; once the backup has
    // written pages it is fixed.
    sqlite3_exec(dest,
                 QByteArray("PRAGMA page_size=" + QByteArray::number(page) +
                            "; PRAGMA journal_mode=OFF; PRAGMA cache_size=16")
                     .constData(),
                 nullptr, nullptr, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dest, "main", src.get(), "main");
    if (!b) {
        return Copie::Ecriture;
    }
    QElapsedTimer attente;
    attente.start();
    int rc;
    do {
        // -1 copies all the pages in a single step, so the image cannot mix two states of the
        // file. A locked source is tried again every 20 ms until 10 seconds have passed, and the
        // first try takes place in any case.
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            sqlite3_sleep(20);
        }
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attente.elapsed() < 10000);
    // Called whatever the step returned, since it frees the backup object; both connections must
    // still be open at this point.
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || fin != SQLITE_OK) {
        // A lock that did not clear and a damaged or foreign file are blamed on the source;
        // anything else, such as a lack of memory, counts as a write failure.
        return (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_CORRUPT ||
                rc == SQLITE_NOTADB)
                   ? Copie::Illisible
                   : Copie::Ecriture;
    }
    // The source is released here, before the slower writing begins: nothing after this line reads
    // it.
    src.reset();
    sqlite3_int64 taille = 0;
    // NOCOPY gives the connection's own buffer instead of a second one of the same size. It can
    // return null, hence the test below, which also refuses anything shorter than SQLite's
    // 100-byte header.
    image.octets = sqlite3_serialize(dest, "main", &taille, SQLITE_SERIALIZE_NOCOPY);
    image.taille = taille;
    if (!image.octets || taille < 100) {
        return Copie::Ecriture;
    }
    // The pages carry a WAL source's mode in the header: a point is a plain rollback-journal
    // file, whole in one file.
    if (image.octets[18] == 2) {
        // These are the write and read versions of the file format, 2 for WAL and 1 for a rollback
        // journal. They change together, since a read version left at 2 would still have the file
        // opened as WAL.
        image.octets[18] = 1;
        image.octets[19] = 1;
    }
    return Copie::Faite;
}

// Writes the image, synced, and checks it as written: a damaged source gives a damaged copy,
// which is no point to go back to.
Copie EcrireEtVerifier(const TImageMemoire& image, const QString& temp) {
    {
        // The inner block closes the file before SQLite opens it below. Unbuffered, so that fsync
        // does not run while bytes are still held in Qt's own buffer.
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            return Copie::Ecriture;
        }
        // In pieces: one write of the whole image is several times slower.
        constexpr qint64 kMorceau = 1 << 20;
        // The last piece is what remains: an image of 2.5 MiB goes out as 1, 1 and 0.5 MiB. A
        // short write counts as a failure.
        for (qint64 fait = 0; fait < image.taille; fait += kMorceau) {
            const qint64 n = std::min(kMorceau, image.taille - fait);
            if (f.write(reinterpret_cast<const char*>(image.octets) + fait, n) != n) {
                return Copie::Ecriture;
            }
        }
        if (::fsync(f.handle()) != 0) {
            return Copie::Ecriture;
        }
    }
    SqliteDb db = OuvrirSqlite(temp, SQLITE_OPEN_READONLY);
    if (!db) {
        return Copie::Verification;
    }
    // Stays false unless the check runs and its first row is exactly "ok"; a statement that cannot
    // be prepared or stepped therefore fails the point too.
    bool saine = false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK) {
        SqliteStatement owned(st);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            saine = t && qstrcmp(t, "ok") == 0;
        }
    }
    return saine ? Copie::Faite : Copie::Verification;
}

void Supprimer(const QString& chemin) {
    OterAttributs(chemin);
    QFile::remove(chemin);
}

// Work files left by a copy that was killed.
void OterRestes(const QDir& dossier) {
    // Only files untouched for an hour are removed: a younger one may belong to a copy being
    // written right now by another thread or program. The names start with a dot, so the listing
    // has to ask for hidden files.
    const QDateTime avant = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo& f :
         dossier.entryInfoList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden)) {
        if (f.lastModified() < avant) {
            QFile::remove(f.absoluteFilePath());
        }
    }
}

QDateTime Maintenant(const TReglages& r) {
    return r.maintenant ? r.maintenant() : QDateTime::currentDateTime();
}

// -1 means that the free space is unknown; Prendre then goes on without the disk test.
qint64 EspaceLibre(const TReglages& r, const QString& dossier) {
    if (r.espaceLibre) {
        return r.espaceLibre(dossier);
    }
    QStorageInfo s(dossier);
    return s.isValid() ? s.bytesAvailable() : -1;
}

} // namespace

// A missing, unreadable or out-of-range setting leaves the default of TReglages in place. The
// factor must be above 0, while a reserve of 0 is accepted; the reserve is given in megabytes, so
// 200 becomes 209715200 bytes.
TReglages ReglagesUtilisateur() {
    TReglages r;
    const auto s = ReglagesCorvanta();
    bool ok = false;
    const double f = s->value(QStringLiteral("PointsRestauration/Facteur")).toDouble(&ok);
    if (ok && f > 0) {
        r.facteurTaille = f;
    }
    const qint64 reserve = s->value(QStringLiteral("PointsRestauration/ReserveMo")).toLongLong(&ok);
    if (ok && reserve >= 0) {
        r.reserve = reserve * 1024 * 1024;
    }
    return r;
}

// Only the file's name enters the path, not its folder, so a file moved elsewhere still finds its
// points.
QString Dossier(const QString& fichier, const TReglages& reglages) {
    const QString donnees =
        reglages.dossierDonnees.isEmpty() ? DossierDonnees() : reglages.dossierDonnees;
    return donnees + QStringLiteral("/restaurations/") + QFileInfo(fichier).fileName();
}

QString Dossier(const QString& fichier) {
    return Dossier(fichier, TReglages{});
}

QList<TPoint> Lister(const QString& fichier, const TReglages& reglages) {
    // Group 1 is the id, group 2 the operation. Work files and other files in the folder do not
    // match and are passed over; case is ignored because points are written with ".MDB".
    static const QRegularExpression nom(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d-\\d{3})_(.*)\\.mdb$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TPoint> points;
    const QDir d(Dossier(fichier, reglages));
    for (const QFileInfo& f : d.entryInfoList(QDir::Files)) {
        const auto m = nom.match(f.fileName());
        if (!m.hasMatch()) {
            continue;
        }
        TPoint p;
        p.id = m.captured(1);
        // Digits can fit the pattern without being a date, as in month 13: such a file is not
        // listed, and so never deleted by the thinning either.
        p.quand = QDateTime::fromString(p.id, kFormatHorodatage);
        if (!p.quand.isValid()) {
            continue;
        }
        // Undoes the slash replacement of NomOperation. A hyphen put in place of a backslash or
        // control character stays a hyphen.
        p.operation = m.captured(2).replace(QChar(kBarre), u'/');
        p.chemin = f.absoluteFilePath();
        p.octets = f.size();
        points << p;
    }
    // Newest first is a promise to the others: Trouver counts its ranks from here and AOter takes
    // index 0 as the newest.
    std::sort(points.begin(), points.end(),
              [](const TPoint& a, const TPoint& b) { return a.id > b.id; });
    return points;
}

QList<TPoint> Lister(const QString& fichier) {
    return Lister(fichier, TReglages{});
}

// Accepts a full id or a rank, where "1" is the newest point. The id is tried first; with neither,
// an empty TPoint comes back. A rank shifts as soon as another point is made, an id does not.
TPoint Trouver(const QString& fichier, const QString& id) {
    const QList<TPoint> points = Lister(fichier);
    for (const TPoint& p : points) {
        if (p.id == id) {
            return p;
        }
    }
    bool ok = false;
    const int rang = id.toInt(&ok);
    if (ok && rang >= 1 && rang <= points.size()) {
        return points[rang - 1];
    }
    return {};
}

// `lisible` turns true only at the very end, so a file that does not open, has no stock table or
// fails the second query comes back as not readable.
TContenu Lire(const QString& point) {
    TContenu c;
    SqliteDb db = OuvrirSqlite(point, SQLITE_OPEN_READONLY);
    if (!db) {
        return c;
    }
    bool ok = true;
    c.mouvements = EntierPoint(db.get(), "select count(*) from stock", ok);
    sqlite3_stmt* st = nullptr;
    // Exits are every nature from 20 up, as the day's sums count them.
    const char* sql =
        "select (select max(date_op) from stock),"
        " coalesce((select sum(coalesce(qt31dec,0)*coalesce(pu31dec,0)) from articles),0)"
        " + coalesce((select sum(case when s.nat_op=10 then s.quantite*s.pu"
        "   when s.nat_op>=20 then -s.quantite*s.pu else 0 end)"
        "   from stock s join articles a on a.code_art=s.code_art),0)";
    if (ok && sqlite3_prepare_v2(db.get(), sql, -1, &st, nullptr) == SQLITE_OK) {
        SqliteStatement owned(st);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* jour = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (jour) {
                // The first 10 characters are the date, whether or not a time follows. With no
                // movement the column is null and the day stays unset.
                c.dernierJour = QDate::fromString(QString::fromUtf8(jour).left(10), Qt::ISODate);
            }
            c.valeurMagasin = sqlite3_column_double(st, 1);
            c.lisible = true;
        }
    }
    return c;
}

// Returns the positions to delete in a list sorted newest first. The points kept are the newest
// ones and the last of each earlier month; the size limit `borne`, in bytes, then takes away the
// oldest of these.
QList<int> AOter(const QList<TPoint>& points, qint64 borne) {
    std::set<int> gardes;
    for (int i = 0; i < points.size() && i < kDerniersGardes; ++i) {
        gardes.insert(i);
    }
    if (!points.isEmpty()) {
        // Newest first: the first point met in a month is that month's last.
        const QDate debutMois = points[0].quand.date();
        // Year and month in one number, so the same month of two years differs: January 2009 is
        // 24109, January 2010 is 24121. The current month is that of the newest point, not of
        // today's date, and gets no monthly point of its own.
        const int moisCourant = debutMois.year() * 12 + debutMois.month();
        int moisVu = -1;
        for (int i = 0; i < points.size(); ++i) {
            const QDate j = points[i].quand.date();
            const int mois = j.year() * 12 + j.month();
            if (mois != moisCourant && mois != moisVu) {
                gardes.insert(i);
            }
            moisVu = mois;
        }
    }
    qint64 total = 0;
    for (const int i : gardes) {
        total += points[i].octets;
    }
    // Oldest first, never the newest: it is the one the coming operation can be undone with.
    while (total > borne && gardes.size() > 1) {
        // The set is ordered, so its last index is the oldest point. With three points of 40 and a
        // limit of 100, the total of 120 drops to 80 and the loop stops.
        const int plusAncien = *gardes.rbegin();
        total -= points[plusAncien].octets;
        gardes.erase(plusAncien);
    }
    QList<int> aOter;
    for (int i = 0; i < points.size(); ++i) {
        if (!gardes.count(i)) {
            aOter << i;
        }
    }
    return aOter;
}

namespace {

// A point taken in memory, to be written.
struct TImage {
    TCreation c;
    TImageMemoire octets;
    QString cible;
    QString temp;
    // The total size in bytes that the file's points may take, worked out when the image is taken
    // and applied by Achever.
    qint64 borne = 0;
    QString fichier;
    TReglages reglages;
};

// The part the caller waits for: the checks and the image. `c.issue` is Fait when the image
// is there to be written.
TImage Prendre(const QString& fichier, const QString& operation, const TReglages& reglages) {
    TImage i;
    TCreation& c = i.c;
    const QFileInfo info(fichier);
    c.fichier = info.fileName();
    c.operation = NomOperation(operation);
    // Nothing there yet: nothing to go back to.
    if (!info.isFile() || info.size() == 0) {
        // Leaves `issue` at its initial value, for which no file is written and CreerPoint returns
        // at once.
        return i;
    }
    c.dossier = Dossier(fichier, reglages);
    if (!QDir().mkpath(c.dossier)) {
        c.issue = TCreation::SansDossier;
        return i;
    }
    const QDir d(c.dossier);
    OterRestes(d);
    const qint64 taille = info.size();
    c.libre = EspaceLibre(reglages, c.dossier);
    // The new point is as large as the file, and the reserve must remain free beside it: 300 MB
    // with a reserve of 200 MB needs 500 MB. The test comes before the capture, so a full disk
    // costs no copying.
    c.besoin = taille + reglages.reserve;
    if (c.libre >= 0 && c.libre < c.besoin) {
        c.issue = TCreation::DisqueBas;
        return i;
    }
    QDateTime quand = Maintenant(reglages);
    QString id = quand.toString(kFormatHorodatage);
    // Two points within the same millisecond keep distinct names.
    while (!d.entryList({id + QStringLiteral("_*")}, QDir::Files).isEmpty()) {
        // The pattern takes the id with any operation, so the id alone stays unique. The time
        // moves on by one millisecond until no file has it.
        quand = quand.addMSecs(1);
        id = quand.toString(kFormatHorodatage);
    }
    switch (Capturer(fichier, i.octets)) {
    case Copie::Faite:
        break;
    case Copie::Illisible:
        c.issue = TCreation::Illisible;
        return i;
    default:
        c.issue = TCreation::Ecriture;
        return i;
    }
    c.issue = TCreation::Fait;
    c.id = id;
    i.cible = d.filePath(id + u'_' + c.operation + QStringLiteral(".MDB"));
    // Another program may be making a point of the same file in the same millisecond.
    i.temp = d.filePath(u'.' + id + u'-' + QString::number(QCoreApplication::applicationPid()) +
                        QStringLiteral(".tmp"));
    // The limit grows with the file: a factor of 10 and a file of 50 MB allow 500 MB of points.
    i.borne = static_cast<qint64>(reglages.facteurTaille * static_cast<double>(taille));
    i.fichier = fichier;
    i.reglages = reglages;
    return i;
}

// The final name appears only after the check has passed, so an unfinished or damaged copy is
// never listed as a point. Older points are thinned after that, and a failed attempt therefore
// deletes none of them.
TCreation Achever(const TImage& i) {
    TCreation c = i.c;
    const Copie copie = EcrireEtVerifier(i.octets, i.temp);
    if (copie != Copie::Faite || !RemplacerFichier(i.temp, i.cible)) {
        Supprimer(i.temp);
        c.issue = copie == Copie::Verification ? TCreation::Verification : TCreation::Ecriture;
        // An id in the result stands for a point that exists, so a failure clears it.
        c.id.clear();
        return c;
    }
    // The new point is already in this list and counts towards the limit. Deleting files does not
    // change the list, so the positions given by AOter stay valid through the loop.
    const QList<TPoint> points = Lister(i.fichier, i.reglages);
    for (const int n : AOter(points, i.borne)) {
        Supprimer(points[n].chemin);
    }
    return c;
}

} // namespace

TCreation CreerPoint(const QString& fichier, const QString& operation, const TReglages& reglages) {
    const TImage i = Prendre(fichier, operation, reglages);
    return i.c.issue == TCreation::Fait ? Achever(i) : i.c;
}

// Fait in the returned value means only that the image is taken; whether it was written is told to
// `fin`, on the worker thread. When the first half fails, `fin` is not called and the returned
// value is the only report.
TCreation CreerPointDiffere(const QString& fichier, const QString& operation,
                            const TReglages& reglages, std::function<void(const TCreation&)> fin) {
    // Shared so that the image outlives this call: the task holds it until Achever has written it.
    auto i = std::make_shared<TImage>(Prendre(fichier, operation, reglages));
    if (i->c.issue != TCreation::Fait) {
        return i->c;
    }
    QThreadPool::globalInstance()->start([i, fin = std::move(fin)] {
        const TCreation c = Achever(*i);
        if (fin) {
            fin(c);
        }
    });
    return i->c;
}

// Waits for the whole global pool, so other tasks started there are waited for as well.
void AttendrePointsDifferes() {
    QThreadPool::globalInstance()->waitForDone();
}

// Empty when there is nothing to tell, after a success or when there was nothing to copy; callers
// test for that instead of looking at the issue.
QString MessageFrancais(const TCreation& c) {
    const QString debut = QStringLiteral("Le point de restauration de ") + c.fichier;
    switch (c.issue) {
    case TCreation::Fait:
    case TCreation::SansObjet:
        return {};
    case TCreation::DisqueBas:
        return QStringLiteral("Le disque est presque plein (") + Mo(c.libre) +
               QStringLiteral(" libres) : aucun point de restauration de ") + c.fichier +
               QStringLiteral(" n'est fait tant qu'il n'y a pas ") + Mo(c.besoin) +
               QStringLiteral(" de libre. Le travail continue et s'enregistre normalement ; "
                              "libérez de la place sur le disque.");
    case TCreation::SansDossier:
        return debut + QStringLiteral(" n'a pas été fait : le dossier ") + c.dossier +
               QStringLiteral(" n'a pas pu être créé. Le travail continue sans lui.");
    case TCreation::Illisible:
        return debut + QStringLiteral(" n'a pas été fait : le fichier n'a pas pu être lu.");
    case TCreation::Verification:
        return debut + QStringLiteral(" avant « ") + c.operation +
               QStringLiteral(" » n'a pas passé sa vérification : il a été supprimé. "
                              "Faites une sauvegarde du fichier dès que possible.");
    case TCreation::Ecriture:
        return debut + QStringLiteral(" n'a pas pu être écrit dans ") + c.dossier +
               QStringLiteral(". Le travail continue sans lui.");
    }
    return {};
}

QString MessageAnglais(const TCreation& c) {
    const QString debut = QStringLiteral("warning: no restore point of ") + c.fichier;
    switch (c.issue) {
    case TCreation::Fait:
    case TCreation::SansObjet:
        return {};
    case TCreation::DisqueBas:
        // Whole megabytes, rounded down by the integer division: 1.9 MB shows as 1, where the
        // French message shows one decimal.
        return debut + QStringLiteral(": the disk is nearly full (") +
               QString::number(c.libre / (1024 * 1024)) + QStringLiteral(" MB free, ") +
               QString::number(c.besoin / (1024 * 1024)) +
               QStringLiteral(" MB needed); the command goes on without one");
    case TCreation::SansDossier:
        return debut + QStringLiteral(": cannot create ") + c.dossier;
    case TCreation::Illisible:
        return debut + QStringLiteral(": the file cannot be read");
    case TCreation::Verification:
        return debut + QStringLiteral(": the copy failed its check and was deleted");
    case TCreation::Ecriture:
        return debut + QStringLiteral(": cannot write in ") + c.dossier;
    }
    return {};
}

// Made in the caller's thread: on return the point is in place, or the text says why not.
QString Creer(const QString& fichier, const QString& operation, const TReglages& reglages) {
    return MessageFrancais(CreerPoint(fichier, operation, reglages));
}

QString Creer(const QString& fichier, const QString& operation) {
    return Creer(fichier, operation, ReglagesUtilisateur());
}

} // namespace PointsRestauration
