#include "UReprise.h"

#include "SqliteHandles.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

// The first bytes of every rollback journal that holds a transaction.
constexpr unsigned char kEnteteJournal[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

bool WalPresent(const QString& chemin) {
    const QFileInfo wal(chemin + QStringLiteral("-wal"));
    return wal.exists() && wal.size() > 0;
}

bool CodeLectureSeule(int code) {
    return (code & 0xff) == SQLITE_READONLY || code == SQLITE_IOERR_DELETE ||
           code == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_PERM;
}

} // namespace

bool JournalActif(const QString& journal) {
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray entete = f.read(sizeof kEnteteJournal);
    return entete ==
           QByteArray(reinterpret_cast<const char*>(kEnteteJournal), int(sizeof kEnteteJournal));
}

TRepriseJournal ReprendreEcritureInterrompue(const QString& chemin) {
    const QString journal = chemin + QStringLiteral("-journal");
    const bool actif = JournalActif(journal);
    const bool wal = WalPresent(chemin);
    if (!actif && !wal) {
        return {};
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(chemin).constData(), &raw, SQLITE_OPEN_READWRITE,
                             nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        const int code = raw ? sqlite3_extended_errcode(raw) : rc;
        if (CodeLectureSeule(code)) {
            return {RepriseJournal::LectureSeule,
                    raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QString()};
        }
        return {};
    }
    sqlite3_extended_result_codes(raw, 1);
    // A writer that is still at work holds its lock: waiting a little lets it finish, and the
    // journal is then its own business, not a leftover.
    sqlite3_busy_timeout(raw, 2000);
    // The first read takes the shared lock, and with it plays a leftover journal back.
    rc = sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(raw);
        if (actif && (CodeLectureSeule(code) || sqlite3_db_readonly(raw, "main") == 1)) {
            return {RepriseJournal::LectureSeule, QString::fromUtf8(sqlite3_errmsg(raw))};
        }
        // Locked or damaged: the classification that follows says which.
        return {};
    }
    // A log left by a writer of the file holds committed transactions: they are folded in, and
    // the file made a rollback-journal file again, as the program's files are (the read-only
    // checks that follow would otherwise keep a log and its index beside it).
    if (wal) {
        sqlite3_exec(raw, "pragma journal_mode=delete", nullptr, nullptr, nullptr);
    }
    db.reset(); // the last connection closing folds what is left of a log in
    if (!actif) {
        return {};
    }
    // Still there and whole: another program's transaction in progress, not ours to undo.
    if (JournalActif(journal)) {
        return {};
    }
    return {RepriseJournal::Annulee, {}};
}
