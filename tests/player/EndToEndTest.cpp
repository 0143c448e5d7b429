/*
 * Runs the built vidoraplayer on small generated videos and judges it from outside, by its exit,
 * its run time and what it logs. RunPlayer starts it offscreen, waits for it and turns its error
 * output into a trace of opened and ended videos, which the first two tests compare with the
 * expected order. The last test runs the player under a virtual X display instead and reads the
 * title of its dialog with xwininfo.
 */
#include "TestDirs.h"
#include "TestMedia.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The defaults describe a run that never finished, so a test has to look at finished before the
// other fields mean much.
struct PlayerRun {
    int exitCode = -1;
    bool finished = false;
    qint64 elapsedMs = 0;
    QStringList trace; // "opened N" and "ended N" lines
};

PlayerRun RunPlayer(const QStringList& arguments, int timeoutMs) {
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_MEDIA_BACKEND", "gstreamer");
    // The trace is read from the info messages of this category, so they are switched on
    // explicitly.
    environment.insert("QT_LOGGING_RULES", "vidora.player.info=true");
    player.setProcessEnvironment(environment);
    player.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    player.start(QDir(qtest::binDir()).filePath("vidoraplayer"), arguments);
    PlayerRun run;
    // False means that the time ran out, or that the program could not be started.
    run.finished = player.waitForFinished(timeoutMs);
    run.elapsedMs = clock.elapsed();
    if (!run.finished) {
        player.kill();
        // The kill only asks for the end; this second wait lets the process be gone before its
        // output is read and the QProcess is destroyed.
        player.waitForFinished();
    }
    run.exitCode = player.exitCode();
    const QRegularExpression line("vidora\\.player: (opened|ended) (\\d+)");
    for (const QString& text : QString::fromLocal8Bit(player.readAllStandardError()).split('\n')) {
        // Other log lines do not match and are passed over; a line with "vidora.player: opened 2"
        // adds "opened 2".
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch()) {
            run.trace << match.captured(1) + " " + match.captured(2);
        }
    }
    return run;
}

TEST(PlayerEndToEnd, PlaysTheListThroughAndClosesItselfAfterTheLastPass) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QStringList codec;
        bool sound;
    } videos[] = {
        {"mjpeg.avi", {"-c:v", "mjpeg"}, false},
        {"video1.avi", {"-c:v", "msvideo1"}, false},
        {"raw.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, false},
        {"sound.avi", {"-c:v", "mjpeg"}, true},
    };
    QByteArray list;
    for (const auto& video : videos) {
        ASSERT_TRUE(
            playertest::MakeAvi(dir.filePath(video.name), video.codec, 1.0, "160x120", video.sound))
            << video.name;
        list += QByteArray(video.name) + "|";
    }
    // Each name already has its own bar, so this one makes the double bar that closes the list.
    list += "|";
    QFile file(dir.filePath("FileList.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list);
    file.close();

    // -t 1 asks for one pass and -x for closing after it, so the player has to end without help;
    // the two minutes are only the limit for giving up.
    const PlayerRun run = RunPlayer({file.fileName(), "-p", "-x", "-t", "1", "-g"}, 120000);
    ASSERT_TRUE(run.finished) << "the player did not close itself: "
                              << run.trace.join(", ").toStdString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.trace, QStringList({"opened 0", "ended 0", "opened 1", "ended 1", "opened 2",
                                      "ended 2", "opened 3", "ended 3"}));
    // Four videos of 1 s take about 4000 ms; 500 ms are left as slack.
    EXPECT_GE(run.elapsedMs, 3500) << "four videos of one second were played, not skipped";
}

TEST(PlayerEndToEnd, ASecondPassWithADelayBetweenVideos) {
    QTemporaryDir dir;
    for (const char* name : {"a.avi", "b.avi"}) {
        ASSERT_TRUE(playertest::MakeAvi(dir.filePath(name), {"-c:v", "mjpeg"}, 0.5));
    }
    QFile file(dir.filePath("FileList.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a.avi|b.avi||");
    file.close();
    const PlayerRun run =
        RunPlayer({file.fileName(), "-p", "-x", "-t", "2", "-d", "1", "-g"}, 120000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.trace, QStringList({"opened 0", "ended 0", "opened 1", "ended 1", "opened 0",
                                      "ended 0", "opened 1", "ended 1"}));
    // Two passes of two 0.5 s videos make 2000 ms, and one delay of 1 s in each pass makes another
    // 2000 ms.
    EXPECT_GE(run.elapsedMs, 2000 + 2000)
        << "two passes of 1 s plus a 1 s delay after each first video";
}

// The title the window system shows for the "Load File" dialog, read from a virtual X display
// while the dialog waits on a package that is a pipe nobody writes to.
TEST(PlayerEndToEnd, TheLoadFileDialogShowsItsOwnCaptionOnScreen) {
    // A missing tool stops the test here, where the cause is plain, and not later as a dialog that
    // did not appear.
    ASSERT_FALSE(QStandardPaths::findExecutable("xvfb-run").isEmpty());
    ASSERT_FALSE(QStandardPaths::findExecutable("xwininfo").isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(playertest::MakeAvi(dir.filePath("a.avi"), {"-c:v", "mjpeg"}, 0.3));
    QFile file(dir.filePath("FileList.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // b.avi is listed but not created, so the folder cannot supply it.
    file.write("a.avi|b.avi||");
    file.close();
    const QString package = dir.filePath("package.pipe");
    // Opening a FIFO for reading blocks until another process opens it for writing, and this holds
    // the dialog in place.
    ASSERT_EQ(::mkfifo(QFile::encodeName(package).constData(), 0600), 0);

    // The first video ends, the second is to come from the package: the dialog opens and stays.
    const QString script =
        QStringLiteral("\"$0\" \"$1\" -p -n \"$2\" & p=$!; "
                       "for i in $(seq 1 150); do "
                       "t=$(xwininfo -root -tree | grep -o '\"Load File[^\"]*\"'); "
                       "if [ -n \"$t\" ]; then echo \"$t\"; break; fi; sleep 0.2; done; "
                       "kill $p");
    QProcess display;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_MEDIA_BACKEND", "gstreamer");
    display.setProcessEnvironment(environment);
    // The arguments after the script become its $0, $1 and $2: player, list file and package. The
    // script looks for the title up to 150 times with 0.2 s between, about 30 s, and then kills
    // the player, which is still waiting on the pipe.
    display.start("xvfb-run",
                  {"-a", "sh", "-c", script, QDir(qtest::binDir()).filePath("vidoraplayer"),
                   file.fileName(), package});
    ASSERT_TRUE(display.waitForFinished(90000));
    const QStringList titles =
        QString::fromUtf8(display.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(titles.isEmpty()) << "the dialog did not appear";
    // The script's pattern also accepts longer titles that begin with Load File, so a caption with
    // something appended gets this far and fails the exact comparison.
    EXPECT_EQ(titles.first().toStdString(), "\"Load File\"");
}

} // namespace
