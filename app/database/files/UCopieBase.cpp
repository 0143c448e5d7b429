#include "UCopieBase.h"

#include "SqliteHandles.h"
#include "UCVFichiers.h"
#include "UFichiersVoisins.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

SqliteDb Ouvrir(const QString& chemin, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(chemin.toUtf8().constData(), &raw, flags, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// Flushes a file's content to the disk so that the rename never exposes a partial copy.
bool Synchroniser(const QString& chemin) {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void SynchroniserDossier(const QString& chemin) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool RemplacerFichier(const QString& source, const QString& cible) {
    OterAttributs(cible);
    // A journal of the file being replaced would be played back into its successor.
    EcarterJournaux(cible);
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) !=
        0) {
        return false;
    }
    SynchroniserDossier(cible);
    return true;
}

bool CopierBaseOuverte(sqlite3* source, const QString& cible) {
    if (!source) {
        return false;
    }
    const QString temp = NomVoisin(cible, QStringLiteral(".tmp"));
    // A killed copy to the same target leaves its work file and journal: a journal left
    // beside the new work file would be played back into it.
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    bool ok = false;
    {
        SqliteDb dest = Ouvrir(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (dest) {
            // The copy is a plain rollback-journal file, whatever the source uses.
            sqlite3_exec(dest.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", source, "main");
            if (b) {
                int rc;
                do {
                    rc = sqlite3_backup_step(b, 256);
                    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                        sqlite3_sleep(20);
                    }
                } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
                ok = sqlite3_backup_finish(b) == SQLITE_OK && rc == SQLITE_DONE;
            }
            // The backup copies the source's header, write-ahead log mode included.
            ok = ok && sqlite3_exec(dest.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr,
                                    nullptr) == SQLITE_OK;
        }
    }
    ok = ok && Synchroniser(temp) && RemplacerFichier(temp, cible);
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

bool CopierBase(const QString& source, const QString& cible) {
    if (!QFileInfo(source).isFile()) {
        return false;
    }
    SqliteDb src = Ouvrir(source, SQLITE_OPEN_READONLY);
    return src && CopierBaseOuverte(src.get(), cible);
}
