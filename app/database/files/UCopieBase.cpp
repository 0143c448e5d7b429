/*
 * Copies an SQLite database into a work file beside the target and swaps it in with a rename. Both
 * public copy functions end in Copier, which fills the work file, closes it, flushes it and only
 * then calls RemplacerFichier. That last step also works alone on a finished file: it deals with
 * the target's attributes and journals, renames, then flushes the folder.
 */
#include "UCopieBase.h"

#include "SqliteHandles.h"
#include "UCVFichiers.h"
#include "UFichiersVoisins.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// The handle is wrapped before the result is tested because SQLite usually hands one back even
// when opening fails, and it must still be closed.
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

// A rename is recorded in the folder, not in the file, so the folder needs its own flush to
// survive a power cut. A failure here is ignored: the rename has already happened.
void SynchroniserDossier(const QString& chemin) {
    const int fd =
        ::open(QFile::encodeName(QFileInfo(chemin).absolutePath()).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool Copier(sqlite3* source, const QString& cible, CauseEchec& cause) {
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
        // This block ends the connection's life before the flush and the rename below, so SQLite
        // no longer holds the file when it moves.
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        SqliteDb dest(raw);
        if (rc != SQLITE_OK) {
            cause = CauseDeSqlite(raw ? sqlite3_extended_errcode(raw) : rc,
                                  raw ? sqlite3_system_errno(raw) : errno);
        } else {
            sqlite3_busy_timeout(raw, 5000);
            // The copy is a plain rollback-journal file, whatever the source uses.
            sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            sqlite3_backup* b = sqlite3_backup_init(raw, "main", source, "main");
            if (b) {
                int etape;
                // Copies 256 pages per step, 1 MiB with 4096-byte pages, and lets other
                // connections use the source between steps. A lock is retried every 20 ms without
                // a limit; SQLITE_DONE is the only successful way out.
                do {
                    etape = sqlite3_backup_step(b, 256);
                    if (etape == SQLITE_BUSY || etape == SQLITE_LOCKED) {
                        sqlite3_sleep(20);
                    }
                } while (etape == SQLITE_OK || etape == SQLITE_BUSY || etape == SQLITE_LOCKED);
                const int fin = sqlite3_backup_finish(b);
                ok = fin == SQLITE_OK && etape == SQLITE_DONE;
                if (!ok) {
                    // The failing step is the better explanation; the result of the finish counts
                    // only when every page was copied.
                    cause = CauseDeSqlite(etape != SQLITE_DONE ? etape : fin,
                                          sqlite3_system_errno(raw));
                }
            }
            // The backup copies the source's header, write-ahead log mode included.
            if (ok && sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) !=
                          SQLITE_OK) {
                cause = CauseDeSqlite(sqlite3_extended_errcode(raw), sqlite3_system_errno(raw));
                ok = false;
            }
        }
    }
    if (ok && !Synchroniser(temp)) {
        cause = CauseDeErrno(errno);
        ok = false;
    }
    ok = ok && RemplacerFichier(temp, cible, &cause);
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

} // namespace

bool RemplacerFichier(const QString& source, const QString& cible, CauseEchec* cause) {
    OterAttributs(cible);
    // A journal of the file being replaced would be played back into its successor.
    EcarterJournaux(cible);
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) !=
        0) {
        if (cause) {
            *cause = CauseDeErrno(errno);
        }
        return false;
    }
    SynchroniserDossier(cible);
    return true;
}

// Starting from Autre gives a failure without a precise reason a defined value. The caller's cause
// is written only on failure.
bool CopierBaseOuverte(sqlite3* source, const QString& cible, CauseEchec* cause) {
    CauseEchec pourquoi = CauseEchec::Autre;
    const bool ok = Copier(source, cible, pourquoi);
    if (!ok && cause) {
        *cause = pourquoi;
    }
    return ok;
}

// A missing source, a folder or a failed opening returns false before any work file exists, and
// cause then keeps the caller's value.
bool CopierBase(const QString& source, const QString& cible, CauseEchec* cause) {
    if (!QFileInfo(source).isFile()) {
        return false;
    }
    SqliteDb src = Ouvrir(source, SQLITE_OPEN_READONLY);
    return src && CopierBaseOuverte(src.get(), cible, cause);
}
