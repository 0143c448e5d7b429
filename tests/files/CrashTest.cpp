// The program killed with SIGKILL at random moments while it posts movements, copies a
// management file over another and converts an older file: nothing it reported saved is lost,
// every file stays sound, and a replaced file is the old one or the new one, whole.

#include "AnciennesBases.h"
#include "CliProcess.h"
#include "FichierTest.h"
#include "TestDirs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <iostream>
#include <signal.h>
#include <sqlite3.h>

namespace {

// Number of kills in each of the three tests. The moments are random, so a single kill would say
// little.
constexpr int kFois = 50;

// The work is done by a separate program because SIGKILL cannot be caught and would end the test
// itself.
QString Pilote() {
    return qtest::binDir() + QStringLiteral("/pilote_crash");
}

// Opened for writing, as the program does, so that an interrupted transaction is rolled back.
QString Integrite(const QString& chemin) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail, where it would otherwise
    // appear as a new, empty and perfectly sound database.
    sqlite3_open_v2(chemin.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    QString r = QStringLiteral("<no answer>");
    if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    // The statement goes before the connection: sqlite3_close refuses to close while a statement
    // is open. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// Runs the driver, kills it `delai` ms after it is ready (or lets it end), returns its output.
QByteArray Executer(const QStringList& args, int delai, bool* fini = nullptr) {
    QProcess p;
    p.start(Pilote(), args);
    EXPECT_TRUE(p.waitForStarted(10000));
    QByteArray sortie;
    QElapsedTimer t;
    t.start();
    // The output is gathered across reads because "ready" may arrive in pieces. The loop also ends
    // after 20 seconds or when the driver stops, so a driver that never gets ready cannot hang the
    // test.
    while (!sortie.contains("ready\n") && t.elapsed() < 20000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(50);
        sortie += p.readAllStandardOutput();
    }
    // The delay counts from "ready", which keeps the start-up time out of it. A negative value
    // means no kill.
    if (delai >= 0) {
        QThread::msleep(ulong(delai));
        ::kill(pid_t(p.processId()), SIGKILL);
    }
    p.waitForFinished(60000);
    // What the driver wrote just before it died is still in the pipe. Without this last read, rows
    // it reported saved would escape the check.
    sortie += p.readAllStandardOutput();
    // A process ended by a signal reports CrashExit, so this is true only when the driver ran to
    // its end.
    if (fini) {
        *fini = p.exitStatus() == QProcess::NormalExit;
    }
    return sortie;
}

// The 50 runs post into one and the same file, so each run starts from what the previous kill
// left, and rows saved early must survive the later kills too.
TEST(Crash, KilledWhilePostingLosesNoSavedRow) {
    FichierTest f;
    f.executer("insert into options values(1,2009,'FR','',1);"
               "insert into articles values(1,'RIZ',2,0,0,2,0)");
    auto* aleas = QRandomGenerator::global();
    QList<int> enregistres;
    for (int i = 0; i < kFois; ++i) {
        // The upper bound is exclusive: the kill comes 5 to 119 ms after the driver is ready.
        const QByteArray sortie =
            Executer({QStringLiteral("post"), f.chemin()}, int(aleas->bounded(5, 120)));
        for (const QByteArray& ligne : sortie.split('\n')) {
            // "saved 17" gives 17, the movement number the driver announced.
            if (ligne.startsWith("saved ")) {
                enregistres << ligne.mid(6).toInt();
            }
        }
        ASSERT_EQ(Integrite(f.chemin()), QStringLiteral("ok")) << "run " << i;
    }
    // With an empty list the loop below would check nothing and the test would pass for no reason.
    ASSERT_FALSE(enregistres.isEmpty());
    for (int n : enregistres) {
        // Exactly one row: 0 would be a lost movement, 2 a number used twice. A row stored but not
        // yet announced when the kill came is not counted against the program.
        EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock where num_mvt=%1").arg(n)),
                  QStringLiteral("1"))
            << n;
    }
    std::cout << "  " << enregistres.size() << " rows reported saved over " << kFois
              << " kills, all present\n";
}

TEST(Crash, KilledWhileCopyingLeavesOldOrNewFile) {
    QTemporaryDir dir;
    const QString nouveau = dir.filePath(QStringLiteral("NOUVEAU.MDB"));
    const qtest::CliResult demo = qtest::runCli(
        {QStringLiteral("demo"), nouveau, QStringLiteral("--year"), QStringLiteral("2009"),
         QStringLiteral("--movements"), QStringLiteral("20000")});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    // Read from the file, so the comparison below does not rest on the number asked of the demo
    // command.
    const QString nbNouveau = ValeurDe(nouveau, "select count(*) from stock");
    FichierTest ancien;
    // The two files differ by year and by rows, 2001 with no movement against 2009 with many, so a
    // mixture of both can be told from either.
    ancien.executer("insert into options values(1,2001,'FR','',1)");
    const QString cible = dir.filePath(QStringLiteral("CIBLE.MDB"));

    // How long one copy takes, to kill within it.
    QFile::remove(cible);
    ASSERT_TRUE(QFile::copy(ancien.chemin(), cible));
    QElapsedTimer t;
    t.start();
    bool fini = false;
    Executer({QStringLiteral("copy"), nouveau, cible}, -1, &fini);
    // The measure includes the driver's start-up, while the kill delay runs from "ready", so some
    // kills may fall after the copy has ended. The minimum of 5 keeps the bound given to the
    // generator above zero.
    const int duree = qMax(5, int(t.elapsed()));
    // Proves that the timed run really copied; otherwise the duration would measure a failure.
    ASSERT_EQ(ValeurDe(cible, "select count(*) from stock"), nbNouveau);

    int anciens = 0, nouveaux = 0;
    for (int i = 0; i < kFois; ++i) {
        // QFile::copy does not overwrite, so the target of the previous round has to go first.
        QFile::remove(cible);
        ASSERT_TRUE(QFile::copy(ancien.chemin(), cible));
        Executer({QStringLiteral("copy"), nouveau, cible},
                 int(QRandomGenerator::global()->bounded(duree)));
        ASSERT_EQ(Integrite(cible), QStringLiteral("ok")) << "run " << i;
        const QString annee = ValeurDe(cible, "select gestion from options");
        const QString lignes = ValeurDe(cible, "select count(*) from stock");
        // The year says which file is in place, then the row count must agree with it.
        if (annee == QLatin1String("2001")) {
            EXPECT_EQ(lignes, QStringLiteral("0"));
            ++anciens;
        } else {
            EXPECT_EQ(annee, QStringLiteral("2009"));
            EXPECT_EQ(lignes, nbNouveau);
            ++nouveaux;
        }
    }
    std::cout << "  copy of " << duree << " ms killed " << kFois << " times: " << anciens
              << " old, " << nouveaux << " new, all whole\n";
}

TEST(Crash, KilledWhileConvertingLeavesOldOrConvertedFile) {
    QTemporaryDir dir;
    const QString modele = qtest::binDir() + QStringLiteral("/fc.new");
    const QString vierge = dir.filePath(QStringLiteral("VIERGE.MDB"));
    CreerAncienneBase(vierge, QStringLiteral("QORDA-2009-05-01"));
    // x runs from 1 to 1000, adding movements 101 to 1100 to the four already there, so the
    // conversion has more rows to carry and lasts longer.
    ExecuterSur(vierge, "insert into stock select 100+x,1,1,'2008-04-01',1,1,1,'' from (with "
                        "recursive c(x) as (select 1 union all select x+1 from c where x<1000) "
                        "select x from c)");
    const QString total = ValeurDe(vierge, "select count(*) from stock");
    const QString chemin = dir.filePath(QStringLiteral("DOS1_2008.MDB"));
    // Puts the folder back to its starting state. The pattern also takes the journal and the
    // backups: an old .bak.1 left there would push the next backup to .bak.2, and the check at the
    // end of the loop would read a stale copy.
    const auto preparer = [&] {
        for (const QString& n : QDir(dir.path()).entryList({QStringLiteral("DOS1_2008.MDB*")})) {
            QFile::remove(dir.filePath(n));
        }
        QFile::remove(dir.filePath(QStringLiteral("NEW.MDB")));
        return QFile::copy(vierge, chemin);
    };
    ASSERT_TRUE(preparer());
    QElapsedTimer t;
    t.start();
    bool fini = false;
    Executer({QStringLiteral("convert"), chemin, modele}, -1, &fini);
    const int duree = qMax(5, int(t.elapsed()));
    ASSERT_EQ(ValeurDe(chemin, "select version from version"), QStringLiteral("QORDA-2009-07-26"));

    int anciens = 0, convertis = 0;
    for (int i = 0; i < kFois; ++i) {
        ASSERT_TRUE(preparer());
        Executer({QStringLiteral("convert"), chemin, modele},
                 int(QRandomGenerator::global()->bounded(duree)));
        ASSERT_EQ(Integrite(chemin), QStringLiteral("ok")) << "run " << i;
        // Checked before the version is known, since the old file and the converted one must hold
        // the same number of movements.
        EXPECT_EQ(ValeurDe(chemin, "select count(*) from stock"), total);
        const QString version = ValeurDe(chemin, "select version from version");
        // The movement codes tell the layouts apart: up to 2 in this old one, 10 and above once
        // converted. A version that disagrees with the codes would mean a file converted halfway.
        if (version == QLatin1String("QORDA-2009-05-01")) {
            EXPECT_EQ(ValeurDe(chemin, "select count(*) from stock where nat_op>2"),
                      QStringLiteral("0"));
            ++anciens;
        } else {
            EXPECT_EQ(version, QStringLiteral("QORDA-2009-07-26"));
            EXPECT_EQ(ValeurDe(chemin, "select count(*) from stock where nat_op<10"),
                      QStringLiteral("0"));
            EXPECT_EQ(ValeurDe(chemin, "select count(*) from menu_effect"), QStringLiteral("14"));
            ++convertis;
        }
        // The backup copy, when there is one, is the old file whole.
        const QString bak = chemin + QStringLiteral(".bak.1");
        // A kill may come before the backup is made, so its absence is accepted.
        if (QFileInfo::exists(bak)) {
            EXPECT_EQ(Integrite(bak), QStringLiteral("ok"));
            EXPECT_EQ(ValeurDe(bak, "select count(*) from stock"), total);
        }
    }
    std::cout << "  conversion of " << duree << " ms killed " << kFois << " times: " << anciens
              << " old, " << convertis << " converted, all whole\n";
}

} // namespace
