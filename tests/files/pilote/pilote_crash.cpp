// A small program the crash test kills at random moments: it posts movements, copies a
// management file over another, or converts a file of an older layout, as the program does.
// For the two-writer tests it is the other program: it posts one exit, or holds the write lock.

#include "EDatabaseError.h"
#include "UCVFichiers.h"
#include "UConversion.h"
#include "UCopieBase.h"
#include "UDB.h"

#include <QCoreApplication>
#include <QDate>
#include <QThread>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>

namespace {

// A file system layer that kills the program when the management file is flushed inside a
// commit: the journal is then written and synced, the file's new pages written, and the commit
// not finished, as when the power goes at the worst moment.
sqlite3_vfs gCoupure;
sqlite3_vfs* gReel = nullptr;
sqlite3_io_methods gMethodes;
const sqlite3_io_methods* gMethodesReelles = nullptr;

int SyncCoupe(sqlite3_file*, int) {
    std::raise(SIGKILL);
    return SQLITE_IOERR;
}

int OuvrirCoupure(sqlite3_vfs*, const char* nom, sqlite3_file* f, int flags, int* sortie) {
    const int rc = gReel->xOpen(gReel, nom, f, flags, sortie);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && f->pMethods) {
        gMethodesReelles = f->pMethods;
        gMethodes = *f->pMethods;
        gMethodes.xSync = SyncCoupe;
        f->pMethods = &gMethodes;
    }
    return rc;
}

void InstallerCoupure() {
    gReel = sqlite3_vfs_find(nullptr);
    gCoupure = *gReel;
    gCoupure.zName = "coupure";
    gCoupure.xOpen = OuvrirCoupure;
    sqlite3_vfs_register(&gCoupure, 1);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: pilote_crash post FILE | copy SOURCE TARGET | convert FILE\n");
        return 2;
    }
    const QString mode = args[0];
    if (mode == QLatin1String("post")) {
        Tfdb module;
        module.Connecter(args[1]);
        module.db_ARTICLES.First();
        std::printf("ready\n");
        std::fflush(stdout);
        for (int i = 0; i < 100000; ++i) {
            module.db_STOCK.Append();
            module.db_STOCK.FieldByName(QStringLiteral("QUANTITE")).SetValue(1 + i % 7);
            module.db_STOCK.FieldByName(QStringLiteral("OBS")).SetValue(QStringLiteral("CRASH"));
            module.db_STOCK.Post();
            // Reported only once the post returned: the row is then on the disk.
            std::printf("saved %d\n",
                        module.db_STOCK.FieldByName(QStringLiteral("NUM_MVT")).AsInteger());
            std::fflush(stdout);
        }
        return 0;
    }
    if (mode == QLatin1String("coupure")) {
        // coupure FILE: one movement posted through the data module, killed inside its commit.
        Tfdb module;
        module.Connecter(args[1]);
        module.db_ARTICLES.First();
        InstallerCoupure();
        // The connection made before keeps the real layer: reopen through the cut one.
        module.Connecter(args[1]);
        module.db_ARTICLES.First();
        module.db_STOCK.Append();
        module.db_STOCK.FieldByName(QStringLiteral("QUANTITE")).SetValue(1);
        module.db_STOCK.FieldByName(QStringLiteral("OBS")).SetValue(QStringLiteral("COUPURE"));
        module.db_STOCK.Post();
        std::printf("not killed\n");
        return 1;
    }
    if (mode == QLatin1String("sortie") && args.size() == 5) {
        // sortie FILE CODE QUANTITY DAY: one exit posted through the data module.
        Tfdb module;
        module.Connecter(args[1]);
        if (!module.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {args[2].toInt()})) {
            return 2;
        }
        try {
            module.db_STOCK.Append();
            module.db_STOCK.FieldByName(QStringLiteral("NAT_OP")).SetValue(22);
            module.db_STOCK.FieldByName(QStringLiteral("QUANTITE")).SetValue(args[3].toDouble());
            module.db_STOCK.FieldByName(QStringLiteral("DATE_OP"))
                .SetValue(QDate::fromString(args[4], Qt::ISODate));
            module.db_STOCK.Post();
        } catch (const EDatabaseError& e) {
            std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
            return 1;
        }
        std::printf("saved %d\n",
                    module.db_STOCK.FieldByName(QStringLiteral("NUM_MVT")).AsInteger());
        return 0;
    }
    if (mode == QLatin1String("verrou") && args.size() == 3) {
        // verrou FILE MS: holds the file's write lock as a long write would.
        sqlite3* db = nullptr;
        sqlite3_open(args[1].toUtf8().constData(), &db);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        QThread::msleep(args[2].toULong());
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return 0;
    }
    if (mode == QLatin1String("copy") && args.size() == 3) {
        std::printf("ready\n");
        std::fflush(stdout);
        return CopierBase(args[1], args[2]) ? 0 : 1;
    }
    if (mode == QLatin1String("convert") && args.size() == 3) {
        std::printf("ready\n");
        std::fflush(stdout);
        return ConvertirAncienneBase(args[1], {}, args[2]) ? 0 : 1;
    }
    return 2;
}
