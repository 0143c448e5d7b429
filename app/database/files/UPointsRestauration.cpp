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

#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace PointsRestauration {

namespace {

constexpr int kDerniersGardes = 20;
const QString kFormatHorodatage = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");

QString Mo(qint64 octets) {
    return QString::number(static_cast<double>(octets) / (1024.0 * 1024.0), 'f', 1) +
           QStringLiteral(" Mo");
}

// The operation as a part of a file name: no separator, no control character, short enough
// that the whole name stays within the file system's 255 bytes.
QString NomOperation(const QString& operation) {
    QString n;
    for (const QChar c : operation.simplified()) {
        n += (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) ? u'-' : c;
    }
    while (n.toUtf8().size() > 120) {
        n.chop(1);
    }
    return n.isEmpty() ? QStringLiteral("Modification") : n;
}

SqliteDb OuvrirSqlite(const QString& chemin, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(chemin).constData(), &raw, flags, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

bool SynchroniserPoint(const QString& chemin) {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

enum class Copie { Faite, Illisible, Ecriture, Verification };

// The whole file in one step of the online backup: one read lock over the source, so the copy
// is of one committed state; a writer of another program holding the file is waited for.
Copie CopierEtVerifier(const QString& source, const QString& temp) {
    SqliteDb src = OuvrirSqlite(source, SQLITE_OPEN_READONLY);
    if (!src) {
        return Copie::Illisible;
    }
    SqliteDb dest = OuvrirSqlite(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!dest) {
        return Copie::Ecriture;
    }
    // The copy is not a file anyone uses until it is renamed: no journal, no sync per page,
    // one sync at the end.
    sqlite3_exec(dest.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", src.get(), "main");
    if (!b) {
        return Copie::Ecriture;
    }
    QElapsedTimer attente;
    attente.start();
    int rc;
    do {
        rc = sqlite3_backup_step(b, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            sqlite3_sleep(20);
        }
    } while ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && attente.elapsed() < 10000);
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || fin != SQLITE_OK) {
        return (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_CORRUPT ||
                rc == SQLITE_NOTADB)
                   ? Copie::Illisible
                   : Copie::Ecriture;
    }
    // The copy must be one that opens: a damaged source gives a damaged copy, which is no point
    // to go back to.
    src.reset();
    // The page copy carries a WAL source's mode: a point is a plain file, one file whole.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(dest.get(), "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK) {
        SqliteStatement owned(st);
        const bool wal =
            sqlite3_step(st) == SQLITE_ROW &&
            qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
        owned.reset();
        if (wal && sqlite3_exec(dest.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr,
                                nullptr) != SQLITE_OK) {
            return Copie::Ecriture;
        }
    }
    bool saine = false;
    if (sqlite3_prepare_v2(dest.get(), "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK) {
        SqliteStatement owned(st);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            saine = t && qstrcmp(t, "ok") == 0;
        }
    }
    dest.reset();
    if (!saine) {
        return Copie::Verification;
    }
    return SynchroniserPoint(temp) ? Copie::Faite : Copie::Ecriture;
}

void Supprimer(const QString& chemin) {
    OterAttributs(chemin);
    QFile::remove(chemin);
}

// Work files left by a copy that was killed.
void OterRestes(const QDir& dossier) {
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

qint64 EspaceLibre(const TReglages& r, const QString& dossier) {
    if (r.espaceLibre) {
        return r.espaceLibre(dossier);
    }
    QStorageInfo s(dossier);
    return s.isValid() ? s.bytesAvailable() : -1;
}

qint64 Entier(sqlite3* db, const char* sql, bool& ok) {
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

} // namespace

TReglages ReglagesUtilisateur() {
    TReglages r;
    const auto s = ReglagesCorvanta();
    bool ok = false;
    const double f = s->value(QStringLiteral("PointsRestauration/Facteur")).toDouble(&ok);
    if (ok && f > 0) {
        r.facteurTaille = f;
    }
    return r;
}

QString Dossier(const QString& fichier, const TReglages& reglages) {
    const QString donnees =
        reglages.dossierDonnees.isEmpty() ? DossierDonnees() : reglages.dossierDonnees;
    return donnees + QStringLiteral("/restaurations/") + QFileInfo(fichier).fileName();
}

QString Dossier(const QString& fichier) {
    return Dossier(fichier, TReglages{});
}

QList<TPoint> Lister(const QString& fichier, const TReglages& reglages) {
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
        p.quand = QDateTime::fromString(p.id, kFormatHorodatage);
        if (!p.quand.isValid()) {
            continue;
        }
        p.operation = m.captured(2);
        p.chemin = f.absoluteFilePath();
        p.octets = f.size();
        points << p;
    }
    std::sort(points.begin(), points.end(),
              [](const TPoint& a, const TPoint& b) { return a.id > b.id; });
    return points;
}

QList<TPoint> Lister(const QString& fichier) {
    return Lister(fichier, TReglages{});
}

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

TContenu Lire(const QString& point) {
    TContenu c;
    SqliteDb db = OuvrirSqlite(point, SQLITE_OPEN_READONLY);
    if (!db) {
        return c;
    }
    bool ok = true;
    c.mouvements = Entier(db.get(), "select count(*) from stock", ok);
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
                c.dernierJour = QDate::fromString(QString::fromUtf8(jour).left(10), Qt::ISODate);
            }
            c.valeurMagasin = sqlite3_column_double(st, 1);
            c.lisible = true;
        }
    }
    return c;
}

QList<int> AOter(const QList<TPoint>& points, qint64 borne) {
    std::set<int> gardes;
    for (int i = 0; i < points.size() && i < kDerniersGardes; ++i) {
        gardes.insert(i);
    }
    if (!points.isEmpty()) {
        // Newest first: the first point met in a month is that month's last.
        const QDate debutMois = points[0].quand.date();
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

TCreation CreerPoint(const QString& fichier, const QString& operation, const TReglages& reglages) {
    TCreation c;
    const QFileInfo info(fichier);
    c.fichier = info.fileName();
    c.operation = NomOperation(operation);
    // Nothing there yet: nothing to go back to.
    if (!info.isFile() || info.size() == 0) {
        return c;
    }
    c.dossier = Dossier(fichier, reglages);
    if (!QDir().mkpath(c.dossier)) {
        c.issue = TCreation::SansDossier;
        return c;
    }
    const QDir d(c.dossier);
    OterRestes(d);
    const qint64 taille = info.size();
    c.libre = EspaceLibre(reglages, c.dossier);
    c.besoin = taille + reglages.reserve;
    if (c.libre >= 0 && c.libre < c.besoin) {
        c.issue = TCreation::DisqueBas;
        return c;
    }
    QDateTime quand = Maintenant(reglages);
    QString id = quand.toString(kFormatHorodatage);
    // Two points within the same millisecond keep distinct names.
    while (!d.entryList({id + QStringLiteral("_*")}, QDir::Files).isEmpty()) {
        quand = quand.addMSecs(1);
        id = quand.toString(kFormatHorodatage);
    }
    const QString cible = d.filePath(id + u'_' + c.operation + QStringLiteral(".MDB"));
    // Another program may be making a point of the same file in the same millisecond.
    const QString temp =
        d.filePath(u'.' + id + u'-' + QString::number(QCoreApplication::applicationPid()) +
                   QStringLiteral(".tmp"));
    const Copie copie = CopierEtVerifier(fichier, temp);
    if (copie != Copie::Faite || !RemplacerFichier(temp, cible)) {
        Supprimer(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        c.issue = copie == Copie::Illisible      ? TCreation::Illisible
                  : copie == Copie::Verification ? TCreation::Verification
                                                 : TCreation::Ecriture;
        return c;
    }
    c.issue = TCreation::Fait;
    c.id = id;
    const QList<TPoint> points = Lister(fichier, reglages);
    const auto borne = static_cast<qint64>(reglages.facteurTaille * static_cast<double>(taille));
    for (const int i : AOter(points, borne)) {
        Supprimer(points[i].chemin);
    }
    return c;
}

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

QString Creer(const QString& fichier, const QString& operation, const TReglages& reglages) {
    return MessageFrancais(CreerPoint(fichier, operation, reglages));
}

QString Creer(const QString& fichier, const QString& operation) {
    return Creer(fichier, operation, ReglagesUtilisateur());
}

} // namespace PointsRestauration
