/*
 * Exercises restore points from end to end: a database file is copied into a folder of its own,
 * the copies are listed newest first, looked up, and thinned out as new ones arrive. The fixture's
 * tests go through the disk, sharing one source file and one settings object whose clock, free
 * space and size factor they change between calls. The clock stands still unless a test moves it,
 * so a test that needs distinct times must advance it before making the next point. The keeping
 * rules are also tried as plain computation, on invented lists with no files behind them.
 */
#include "FichierTest.h"
#include "SqliteHandles.h"
#include "TestDirs.h"
#include "UPointsRestauration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using PointsRestauration::TPoint;
using PointsRestauration::TReglages;

// A small year's file and a data folder of its own, with a clock the test moves.
class Points : public ::testing::Test {
protected:
    // Movement 4 names article 9, which has no row in articles. It must count as a movement but
    // add nothing to the store value, so its 100 x 100 would show at once if it leaked in.
    Points() {
        f.executer(QStringLiteral(
            "insert into options values(1,2009,'FR','',1);"
            "insert into articles values(1,'RIZ',2,0,10,2,20);"
            "insert into articles values(2,'SEL',1,0,2,1.5,3);"
            "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) values"
            "(1,1,10,'2009-03-01',5,3),(2,1,22,'2009-03-02',4,2),(3,1,21,'2009-03-03',0.5,2),"
            "(4,9,10,'2009-03-04',100,100);"));
        r.dossierDonnees = home.path();
        // Reads the member at each call, so moving horloge in a test dates the points made after
        // it.
        r.maintenant = [this] { return horloge; };
    }

    QList<TPoint> Liste() const { return PointsRestauration::Lister(f.chemin(), r); }
    // Hidden files are included so that a work file with a dotted name would also be caught.
    QStringList FichiersDuDossier() const {
        return QDir(PointsRestauration::Dossier(f.chemin(), r))
            .entryList(QDir::Files | QDir::Hidden);
    }

    // Declared before the file and the settings, so it is built first and destroyed last.
    qtest::ScopedHome home;
    FichierTest f;
    TReglages r;
    QDateTime horloge{QDate(2027, 1, 4), QTime(2, 15, 30, 123)};
};

TEST_F(Points, APointIsAWholeCheckedCopyNamedByTimeAndOperation) {
    // Creer answers with a text: empty when there is nothing to report, otherwise the message for
    // the user.
    EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Clôture du mois"), r),
              QString());
    const QList<TPoint> l = Liste();
    ASSERT_EQ(l.size(), 1);
    // The id is the clock's time down to the millisecond, with separators a file name can hold:
    // 02:15:30.123 becomes 02-15-30-123.
    EXPECT_EQ(l[0].id, QStringLiteral("2027-01-04_02-15-30-123"));
    EXPECT_EQ(l[0].quand, horloge);
    EXPECT_EQ(l[0].operation, QStringLiteral("Clôture du mois"));
    // Each source file has its own folder, named after it with its extension, so points of
    // different years do not mix.
    EXPECT_EQ(QFileInfo(l[0].chemin).absolutePath(),
              home.path() + QStringLiteral("/restaurations/DOS1_2009.MDB"));
    EXPECT_EQ(l[0].octets, QFileInfo(l[0].chemin).size());
    EXPECT_EQ(ValeurDe(l[0].chemin, QStringLiteral("pragma integrity_check")),
              QStringLiteral("ok"));
    EXPECT_EQ(ValeurDe(l[0].chemin, QStringLiteral("select group_concat(num_mvt) from stock")),
              QStringLiteral("1,2,3,4"));
    // A plain file: no journal mode of its own, no work file left beside it.
    EXPECT_EQ(ValeurDe(l[0].chemin, QStringLiteral("pragma journal_mode")),
              QStringLiteral("delete"));
    // Checked after the queries above have opened the copy, so it also shows that reading a point
    // leaves nothing beside it.
    EXPECT_EQ(FichiersDuDossier(), QStringList{QFileInfo(l[0].chemin).fileName()});

    // What it holds, as the archive tab shows it: the foodstuffs of the list only (code 9 is
    // not in it), exits of every meal counted.
    const PointsRestauration::TContenu c = PointsRestauration::Lire(l[0].chemin);
    EXPECT_TRUE(c.lisible);
    EXPECT_EQ(c.mouvements, 4);
    // The last day comes from movement 4, although its article is unknown: only the value leaves
    // it out.
    EXPECT_EQ(c.dernierJour, QDate(2009, 3, 4));
    // Opening stock 20 + 3, entry 5 x 3 = 15, exits 4 x 2 = 8 and 0.5 x 2 = 1, which makes 29.
    EXPECT_NEAR(c.valeurMagasin, 20 + 3 + 15 - 8 - 1, 1e-9);
}

TEST_F(Points, TheCopyIsOfTheLastCommittedStateWhileAnotherConnectionWrites) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(f.chemin()).constData(), &raw), SQLITE_OK);
    SqliteDb db(raw);
    ASSERT_EQ(sqlite3_exec(raw,
                           "begin; insert into stock (num_mvt,code_art,nat_op,date_op,quantite,"
                           "pu) values (5,1,10,'2009-03-05',1,1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The insert is pending on the other connection, which holds the write lock but still lets
    // others read. The copy must hold 4 movements, not 5.
    EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Import"), r), QString());
    // The commit must go through at once: a read lock left behind by the copy could make it fail
    // as busy.
    ASSERT_EQ(sqlite3_exec(raw, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(Liste().size(), 1);
    EXPECT_EQ(ValeurDe(Liste()[0].chemin, QStringLiteral("select count(*) from stock")),
              QStringLiteral("4"));
}

TEST_F(Points, AWalSourceGivesAPlainCopy) {
    // WAL mode is recorded in the database file itself, so a bare page-for-page copy would inherit
    // it and want side files of its own when opened.
    f.executer(QStringLiteral("pragma journal_mode=wal"));
    EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Import"), r), QString());
    ASSERT_EQ(Liste().size(), 1);
    EXPECT_EQ(ValeurDe(Liste()[0].chemin, QStringLiteral("pragma journal_mode")),
              QStringLiteral("delete"));
}

TEST_F(Points, OperationsThatCannotBeFileNamesAreListedReadably) {
    // Slashes come back as typed, a backslash is listed as a hyphen, outer spaces go, runs of
    // blanks shrink to one space, and an empty name gets a default.
    const struct {
        const char* operation;
        const char* liste;
    } cas[] = {
        {"Import de a/b.mdb", "Import de a/b.mdb"},
        {"  Suppression   des mouvements du 03/03/2009 ", "Suppression des mouvements du "
                                                          "03/03/2009"},
        {"a\\b\tc", "a-b c"},
        {"", "Modification"},
    };
    for (const auto& c : cas) {
        // One second later each time, so the point just made is the newest and sits at index 0.
        horloge = horloge.addSecs(1);
        EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QString::fromUtf8(c.operation), r),
                  QString());
        ASSERT_FALSE(Liste().isEmpty());
        EXPECT_EQ(Liste()[0].operation, QString::fromUtf8(c.liste)) << c.operation;
    }
    // A name of any length stays within the file system's limit.
    horloge = horloge.addSecs(1);
    // Each é takes two bytes in UTF-8, so 300 of them make 600 bytes: the limit has to be applied
    // to bytes, not characters.
    EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QString(300, u'é'), r), QString());
    EXPECT_EQ(Liste().size(), 5);
    EXPECT_LE(QFileInfo(Liste()[0].chemin).fileName().toUtf8().size(), 255);
}

TEST_F(Points, TwoPointsInOneMillisecondAreBothKept) {
    // The clock is not moved between the two calls, so the ids cannot differ by time alone, and
    // the later point must still be listed first.
    EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("A"), r), QString());
    EXPECT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("B"), r), QString());
    const QList<TPoint> l = Liste();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].operation, QStringLiteral("B"));
    EXPECT_NE(l[0].id, l[1].id);
    // Found by id or by position in the list; anything else finds nothing.
    EXPECT_EQ(PointsRestauration::Trouver(f.chemin(), l[1].id).chemin, l[1].chemin);
    // Positions count from 1, so "2" is l[1]. Below, "3" is past the end, and a date without its
    // time is not accepted as a shortened id.
    EXPECT_EQ(PointsRestauration::Trouver(f.chemin(), QStringLiteral("2")).chemin, l[1].chemin);
    for (const char* rien : {"3", "0", "-1", "2027-01-04", ""}) {
        EXPECT_EQ(PointsRestauration::Trouver(f.chemin(), QString::fromLatin1(rien)).chemin,
                  QString())
            << rien;
    }
}

TEST_F(Points, NothingIsMadeOrLeftWhenTheCopyCannotBeUsed) {
    // Missing file: nothing to go back to, and no folder made for it.
    EXPECT_EQ(PointsRestauration::Creer(home.file(QStringLiteral("ABSENT.MDB")),
                                        QStringLiteral("Import"), r),
              QString());
    // The empty answer above therefore does not prove that a point exists: a missing source gives
    // it too.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/restaurations/ABSENT.MDB")));

    // Low disk: told, no copy, and the file itself untouched.
    const QByteArray avant = qtest::fileBytes(f.chemin());
    // 10 x 1024 x 1024 bytes must be shown as 10.0 Mo, so the message counts in units of 1024 x
    // 1024.
    r.espaceLibre = [](const QString&) { return qint64(10 * 1024 * 1024); };
    const QString bas = PointsRestauration::Creer(f.chemin(), QStringLiteral("Import"), r);
    EXPECT_TRUE(bas.contains(QStringLiteral("disque est presque plein"))) << bas.toStdString();
    EXPECT_TRUE(bas.contains(QStringLiteral("10.0 Mo libres"))) << bas.toStdString();
    EXPECT_TRUE(FichiersDuDossier().isEmpty());
    EXPECT_EQ(qtest::fileBytes(f.chemin()), avant);
    // Unset again, as in the other tests; otherwise the next case would be refused for lack of
    // space before reaching the check.
    r.espaceLibre = {};

    // A damaged file copies page by page, but the copy fails its check and goes.
    QFile fichier(f.chemin());
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    const qint64 page = ValeurDe(f.chemin(), QStringLiteral("pragma page_size")).toLongLong();
    const qint64 racine =
        ValeurDe(f.chemin(), QStringLiteral("select rootpage from sqlite_master where "
                                            "name='STOCK_NUMERO'"))
            .toLongLong();
    // SQLite numbers pages from 1, so page n starts at (n - 1) x page size. A missing index would
    // read as 0 and give a negative offset, and page 1 holds the file header, whose loss would be
    // a different fault.
    ASSERT_GT(racine, 1);
    fichier.seek((racine - 1) * page);
    // Overwrites the start of the index's root page, where its type is stored, with a value no
    // b-tree page has. The rest of the file stays readable.
    fichier.write(QByteArray(32, '\x7f'));
    // Closing flushes the bytes, so the copy below is taken from the damaged file.
    fichier.close();
    const QString abime = PointsRestauration::Creer(f.chemin(), QStringLiteral("Import"), r);
    EXPECT_TRUE(abime.contains(QStringLiteral("n'a pas passé sa vérification")))
        << abime.toStdString();
    EXPECT_TRUE(FichiersDuDossier().isEmpty()) << FichiersDuDossier().join(u' ').toStdString();
}

// Points of given ages and sizes, newest first, for the keeping rules.
QList<TPoint> Serie(const QList<QDateTime>& quand, qint64 octets = 100) {
    QList<TPoint> l;
    for (const QDateTime& q : quand) {
        // The path stays empty because the keeping rules need only dates and sizes. The order is
        // the caller's, which must be newest first since the rules answer with indexes into this
        // list.
        l << TPoint{q.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz")), q, QStringLiteral("x"),
                    QString(), octets};
    }
    return l;
}

// Gives n times going back from debut: three with a step of 86400 from 20 January noon are the
// 20th, 19th and 18th at noon.
QList<QDateTime> Heures(const QDateTime& debut, int n, int pasSecondes) {
    QList<QDateTime> l;
    for (int i = 0; i < n; ++i) {
        l << debut.addSecs(-static_cast<qint64>(i) * pasSecondes);
    }
    return l;
}

TEST(PointsGardes, TheNewestTwentyAndTheLastOfEachEarlierMonthStay) {
    const QDateTime janvier(QDate(2027, 1, 20), QTime(12, 0));
    // The 33 points of 100 bytes total 3,300, far below this bound, so only the count and month
    // rules act here.
    const qint64 large = 1'000'000;
    // Thirty points a day apart from 20 January back to 22 December, then one a month back.
    QList<QDateTime> q = Heures(janvier, 30, 86400);
    q << QDateTime(QDate(2026, 11, 30), QTime(9, 0)) << QDateTime(QDate(2026, 11, 2), QTime(9, 0))
      << QDateTime(QDate(2026, 9, 15), QTime(9, 0));
    const QList<int> oter = PointsRestauration::AOter(Serie(q), large);
    QList<int> attendu;
    // 0..19 are the newest; 20 is 31 December (December's last); 21..29 are earlier December
    // days; 30 is November's last, 31 an earlier November one; 32 September's only one.
    for (int i = 21; i <= 29; ++i) {
        attendu << i;
    }
    attendu << 31;
    EXPECT_EQ(oter, attendu);
}

TEST(PointsGardes, TheSizeBoundTakesTheOldestFirstButNeverTheNewest) {
    const QDateTime t(QDate(2027, 1, 20), QTime(12, 0));
    // Five points of 100 fit exactly in 500; at 499 one must go, and at 250 only two fit. With a
    // bound of 50 or 0 even the newest is too big, yet it stays.
    const struct {
        int points;
        qint64 octets;
        qint64 borne;
        QList<int> oter;
    } cas[] = {
        {5, 100, 500, {}},    {5, 100, 499, {4}}, {5, 100, 250, {2, 3, 4}},
        {3, 100, 50, {1, 2}}, {1, 100, 0, {}},    {0, 100, 0, {}},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(PointsRestauration::AOter(Serie(Heures(t, c.points, 60), c.octets), c.borne),
                  c.oter)
            << c.points << " points, bound " << c.borne;
    }
}

TEST_F(Points, EachNewPointAppliesTheKeepingRulesOnDisk) {
    // The size bound is this factor times the file's size. At 1000 it is out of reach, so of 23
    // points made within one day the count rule alone drops the three oldest.
    r.facteurTaille = 1000;
    for (int i = 0; i < 23; ++i) {
        horloge = horloge.addSecs(60);
        ASSERT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Ouverture"), r), QString());
    }
    QList<TPoint> l = Liste();
    ASSERT_EQ(l.size(), 20);
    EXPECT_EQ(l[0].quand, horloge);
    // The size bound: with room for 2.5 files, the next point leaves only the two newest.
    r.facteurTaille = 2.5;
    horloge = horloge.addSecs(60);
    ASSERT_EQ(PointsRestauration::Creer(f.chemin(), QStringLiteral("Import"), r), QString());
    l = Liste();
    // Three copies would exceed 2.5 times the file, so a single new point prunes all the surplus
    // at once, not just one old point.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].operation, QStringLiteral("Import"));
    EXPECT_EQ(FichiersDuDossier().size(), 2);
}

} // namespace
