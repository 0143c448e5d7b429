// One translation of the engine's and the system's causes: what each failure is called.

#include "UCVCauses.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sqlite3.h>

namespace {

TEST(Causes, ChaqueEchecNommeSaCause) {
    const struct {
        int code;
        int errnoSysteme;
        CauseEchec attendue;
    } cas[] = {
        {SQLITE_FULL, 0, CauseEchec::DisquePlein},
        // The engine calls a write that the system refused for room an I/O error.
        {SQLITE_IOERR_WRITE, ENOSPC, CauseEchec::DisquePlein},
        {SQLITE_IOERR_FSYNC, EIO, CauseEchec::ErreurES},
        {SQLITE_IOERR_WRITE, 0, CauseEchec::ErreurES},
        {SQLITE_CANTOPEN, ENOSPC, CauseEchec::DisquePlein},
        {SQLITE_CANTOPEN, EACCES, CauseEchec::Permission},
        {SQLITE_CANTOPEN, EROFS, CauseEchec::LectureSeule},
        {SQLITE_READONLY, 0, CauseEchec::LectureSeule},
        {SQLITE_READONLY_DBMOVED, 0, CauseEchec::Autre},
        {SQLITE_BUSY, 0, CauseEchec::Verrouille},
        {SQLITE_CORRUPT, 0, CauseEchec::Endommage},
        {SQLITE_TOOBIG, 0, CauseEchec::TropGrand},
        {SQLITE_CONSTRAINT_UNIQUE, 0, CauseEchec::Autre},
        {SQLITE_OK, 0, CauseEchec::Aucune},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(CauseDeSqlite(c.code, c.errnoSysteme), c.attendue)
            << c.code << " errno " << c.errnoSysteme;
    }
    EXPECT_EQ(CauseDeErrno(ENOSPC), CauseEchec::DisquePlein);
    EXPECT_EQ(CauseDeErrno(EDQUOT), CauseEchec::DisquePlein);
    EXPECT_EQ(CauseDeErrno(EFBIG), CauseEchec::TropGrand);
    // A refused row or a syntax error is not the disk's fault.
    EXPECT_FALSE(CauseEcriture(CauseEchec::Autre));
    EXPECT_TRUE(CauseEcriture(CauseEchec::DisquePlein));
}

// A full disk says where and how much room is left; other causes keep the engine's words only
// when they have none of their own.
TEST(Causes, LesMotsDisentOuEtCombien) {
    QTemporaryDir dir;
    const QString fichier = dir.filePath(QStringLiteral("DOS1_2009.MDB"));
    const QString fr = CauseFrancaise(CauseEchec::DisquePlein, fichier);
    EXPECT_TRUE(fr.startsWith(QStringLiteral("le disque est plein (")));
    EXPECT_TRUE(fr.contains(QStringLiteral(" libres dans ") + dir.path())) << fr.toStdString();
    const QString en = CauseAnglaise(CauseEchec::DisquePlein, fichier);
    EXPECT_TRUE(en.startsWith(QStringLiteral("the disk is full (")));
    EXPECT_TRUE(en.contains(QStringLiteral(" free in ") + dir.path())) << en.toStdString();
    EXPECT_GE(PlaceLibre(fichier), 0); // the file need not exist: its folder counts
    EXPECT_FALSE(CauseFrancaise(CauseEchec::Verrouille, fichier,
                                QStringLiteral("database is "
                                               "locked"))
                     .contains(QStringLiteral("database")));
    EXPECT_EQ(CauseAnglaise(CauseEchec::Autre, fichier, QStringLiteral("no such table: x")),
              QStringLiteral("no such table: x"));
    EXPECT_EQ(TailleLisible(1536, true), QStringLiteral("1,5 Ko"));
    EXPECT_EQ(TailleLisible(1536, false), QStringLiteral("1.5 KB"));
    EXPECT_EQ(TailleLisible(12, false), QStringLiteral("12 bytes"));
}

} // namespace
