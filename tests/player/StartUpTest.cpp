/*
 * Starts the whole player application with a command line and checks the frame, the list bar and
 * the playback core that result. Each test works in a temporary folder holding a FileList.txt and
 * AVI files, and passes CVidoraPlayerApp a factory that returns a FakeVideoWindow, of which the
 * test may keep a raw pointer for looking inside. After Start, QTest::qWait runs the event loop so
 * that delayed steps such as play, polling and notices can take place. The folder and the
 * variables the factory captures are declared before the application, so they outlive it.
 */
#include "CDlgBarListView.h"
#include "CMediaToolBar.h"
#include "CToolBarContainer.h"
#include "CVidoraPlayerApp.h"
#include "FakeVideoWindow.h"
#include "PackageBuilder.h"
#include "PlayerTexts.h"
#include "ScriptedDialogs.h"
#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Videos on disk (their frame sizes are read from the files), played by a fake window.
struct StartRig {
    // Makes v0.avi, v1.avi and so on, and a list naming them. The checks here are EXPECT because
    // the ASSERT macros return from the function, which a constructor does not allow.
    explicit StartRig(int count) {
        QByteArray list;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("v%1.avi").arg(i);
            EXPECT_TRUE(playertest::MakeAvi(dir.filePath(name), {"-c:v", "mjpeg"}, 0.3));
            list += name.toLatin1() + "|";
        }
        // Each name ends with a bar and one more bar ends the list: a count of 2 gives
        // "v0.avi|v1.avi||", a count of 0 just "|".
        list += "|";
        QFile file(dir.filePath("FileList.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The write is buffered; the file is flushed and closed when the constructor ends, so the
        // list is whole before a test starts the application.
        file.write(list);
        listPath = file.fileName();
    }
    // The returned function holds this rig by pointer, so the rig has to stay in place for as long
    // as the application may call it. The folder is read when the window is made, not when Factory
    // is called.
    CChildView::WindowFactory Factory() {
        return [this](QWidget*) {
            auto fake = std::make_unique<FakeVideoWindow>();
            // Only names ending in .avi match, so a "v0.avi.part" gets no length; a test that
            // completes such a file later has to enter the length itself.
            for (const QString& name : QDir(dir.path()).entryList({"*.avi"})) {
                fake->lengths.insert(dir.filePath(name), 300);
            }
            // The pointer is taken before ownership leaves with the return, and it is good only
            // while the application keeps the window.
            window = fake.get();
            return fake;
        };
    }

    QTemporaryDir dir;
    QString listPath;
    FakeVideoWindow* window = nullptr;
};

TEST(PlayerStartUp, TheRunnersParametersStartPlayingInFullScreen) {
    StartRig rig(3);
    // The numbers follow their switches as separate arguments: "-t", "1" is read back below as
    // PlayCount 1 and "-d", "3" as Delay 3.
    CVidoraPlayerApp app({rig.listPath, "-p", "-r", "-f", "-g", "-t", "1", "-d", "3"},
                         rig.Factory());
    ASSERT_TRUE(app.Start());
    CMainFrame* frame = app.Frame();
    CPlaybackCore& core = frame->View()->Core();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(core.Count(), 3);
    EXPECT_EQ(frame->ListBar()->ListCtrl()->count(), 3);
    EXPECT_EQ(frame->ListBar()->SelectedIndex(), 0);
    EXPECT_EQ(rig.window->openPath, rig.dir.filePath("v0.avi")) << "track 0 is opened at once";
    EXPECT_TRUE(core.Repeat());
    EXPECT_TRUE(core.AllExtracted());
    EXPECT_FALSE(core.ExitAfterCount());
    EXPECT_EQ(core.PlayCount(), 1);
    EXPECT_EQ(core.Delay(), 3);
    EXPECT_TRUE(core.PackagePath().isEmpty());
    EXPECT_EQ(core.Zoom(), 100);
    // Full screen from the first show; pictures and play come after 200 ms.
    EXPECT_TRUE(frame->IsFullScreen());
    // No event loop has run since Start, so the delayed play cannot have begun; the 300 ms wait
    // below covers the 200 ms delay with 100 ms to spare.
    EXPECT_EQ(core.PlayState(), StateStopped);
    QTest::qWait(300);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(core.PlayState(), StatePlaying);
    EXPECT_EQ(rig.window->mode, "playing");
    // One worker thread serves all three entries of the list.
    EXPECT_EQ(frame->ListBar()->Worker().ThreadsStarted(), 1);
}

TEST(PlayerStartUp, WithoutSwitchesTheDefaultsHold) {
    StartRig rig(1);
    CVidoraPlayerApp app({rig.listPath}, rig.Factory());
    ASSERT_TRUE(app.Start());
    // Without this wait the stopped state would prove nothing, since play asked for by -p also
    // begins only after a delay.
    QTest::qWait(300);
    CPlaybackCore& core = app.Frame()->View()->Core();
    EXPECT_FALSE(app.Frame()->IsFullScreen());
    EXPECT_EQ(core.PlayState(), StateStopped);
    EXPECT_TRUE(app.Frame()->ListBar()->isHidden()) << "one entry";
    EXPECT_FALSE(app.Frame()->ListBar()->IconMode());
    EXPECT_FALSE(core.Repeat() || core.ExitAfterCount() || core.AllExtracted());
}

TEST(PlayerStartUp, AMissingListGivesAnEmptyPlayer) {
    StartRig rig(0);
    // The path names no file. Start still succeeds, and -p finds nothing to play, which leaves a
    // count of 0 and no open file.
    CVidoraPlayerApp app({rig.dir.filePath("none.txt"), "-p", "-s"}, rig.Factory());
    ASSERT_TRUE(app.Start());
    QTest::qWait(300);
    EXPECT_EQ(app.Frame()->View()->Core().Count(), 0);
    EXPECT_FALSE(app.Frame()->View()->Core().IsFileOpen());
    EXPECT_TRUE(app.Frame()->ListBar()->IconMode());
}

// A file that cannot be opened gives the same empty array as an empty file, so comparing two
// results means something only if one of the files is known to have content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PlayerStartUp, VideosOfAThumbnailPackageAreExtractedWhenFirstOpened) {
    // The runner has written the list, the thumbnails and the first video; the second video is
    // still in the package: position 1 of 2 is entry |2 - 2| = 0.
    QTemporaryDir dir;
    const QString folder = dir.filePath("run");
    QDir().mkpath(folder);
    ASSERT_TRUE(playertest::MakeAvi(QDir(folder).filePath("first.avi"), {"-c:v", "mjpeg"}, 0.3));
    const QString secondSource = dir.filePath("second.avi");
    // The 64x48 size differs from the default 160x120 of the first video, so the native size
    // checked at the end shows which of the two is open.
    ASSERT_TRUE(playertest::MakeAvi(secondSource, {"-c:v", "msvideo1"}, 0.3, "64x48"));
    pkgtest::PackageContents contents;
    // Videos stand in the reverse order of the list, then their thumbnails in that same reversed
    // order, then the player. With 2 videos, position 0 is entry |1 - 2| = 1, first.avi, and
    // position 1 is entry 0, second.avi.
    contents.entries = {{"second.avi", ReadAll(secondSource).toStdString()},
                        {"first.avi", ReadAll(QDir(folder).filePath("first.avi")).toStdString()},
                        {"second.bmp", "B"},
                        {"first.bmp", "A"},
                        {"vidoraplayer", "PLAYER"}};
    const QString package = dir.filePath("show.run");
    pkgtest::WritePackage(QFile::encodeName(package).toStdString(), contents);
    QFile list(QDir(folder).filePath("FileList.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("first.avi|second.avi||");
    // Closed by hand because the QFile lives until the end of the test, and buffered text would
    // otherwise not be on disk when the application reads the list.
    list.close();

    FakeVideoWindow* window = nullptr;
    // The lengths are entered by name, not by listing the folder, because second.avi does not
    // exist there yet when the window is made.
    CVidoraPlayerApp app({list.fileName(), "-n", package}, [&](QWidget*) {
        auto fake = std::make_unique<FakeVideoWindow>();
        fake->lengths.insert(QDir(folder).filePath("first.avi"), 300);
        fake->lengths.insert(QDir(folder).filePath("second.avi"), 300);
        window = fake.get();
        return fake;
    });
    qtest::ScriptedDialogs dialogs;
    // The answer runs the form's own exec and passes on its result, so the dialog does its work
    // instead of being dismissed. It is set before Start so that no dialog can come up unanswered.
    dialogs.answerForm([](QDialog& form) { return form.exec(); });
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(window->openPath, QDir(folder).filePath("first.avi")) << "on disk already";
    EXPECT_TRUE(dialogs.asked().isEmpty());

    app.Frame()->ListBar()->SelectTrack(1);
    // ASSERT, because at(0) below needs an element.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).kind, qtest::Asked::Form);
    EXPECT_EQ(ReadAll(QDir(folder).filePath("second.avi")), ReadAll(secondSource));
    EXPECT_EQ(window->openPath, QDir(folder).filePath("second.avi"));
    EXPECT_EQ(app.Frame()->View()->Core().NativeSize(), QSize(64, 48));

    // Once extracted, a video opens without the dialog.
    app.Frame()->ListBar()->SelectTrack(0);
    // Going to track 0 and back makes the player open second.avi anew; the count of dialogs
    // staying at 1 shows that the file on disk was used.
    app.Frame()->ListBar()->SelectTrack(1);
    EXPECT_EQ(dialogs.asked().size(), 1);
}

// A video of the package whose stream is damaged is named on screen without a box to click, not
// left half-written, marked in the list, and the next playable one opened.
TEST(PlayerStartUp, ADamagedVideoInThePackageIsNamedMarkedAndSkipped) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("run");
    QDir().mkpath(folder);
    const QString first = QDir(folder).filePath("first.avi");
    ASSERT_TRUE(playertest::MakeAvi(first, {"-c:v", "mjpeg"}, 0.3));
    const QString secondSource = dir.filePath("second.avi");
    ASSERT_TRUE(playertest::MakeAvi(secondSource, {"-c:v", "mjpeg"}, 0.3));
    pkgtest::PackageContents contents;
    contents.entries = {{"second.avi", ReadAll(secondSource).toStdString()},
                        {"first.avi", ReadAll(first).toStdString()},
                        {"second.bmp", "B"},
                        {"first.bmp", "A"},
                        {"vidoraplayer", "PLAYER"}};
    // Entry 0 is second.avi, the track at position 1. The intact first.avi is on disk already, so
    // the player has something to fall back on.
    contents.entries[0].cutStreamTo = 1000;
    const QString package = dir.filePath("show.run");
    pkgtest::WritePackage(QFile::encodeName(package).toStdString(), contents);
    QFile list(QDir(folder).filePath("FileList.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("first.avi|second.avi||");
    list.close();

    FakeVideoWindow* window = nullptr;
    CVidoraPlayerApp app({list.fileName(), "-n", package}, [&](QWidget*) {
        auto fake = std::make_unique<FakeVideoWindow>();
        fake->lengths.insert(first, 300);
        fake->lengths.insert(QDir(folder).filePath("second.avi"), 300);
        window = fake.get();
        return fake;
    });
    qtest::ScriptedDialogs dialogs;
    dialogs.answerForm([](QDialog& form) { return form.exec(); });
    ASSERT_TRUE(app.Start());
    ::testing::internal::CaptureStderr();
    // The selection has to happen while stderr is captured, since the message is printed during
    // this call.
    app.Frame()->ListBar()->SelectTrack(1);
    // Fetching the text also ends the capture, so it comes before the ASSERT, which could leave
    // the test with stderr still redirected.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(dialogs.asked().size(), 1) << dialogs.transcript().toStdString();
    EXPECT_EQ(dialogs.asked().at(0).kind, qtest::Asked::Form) << "the Load File dialog only";
    const QString text = "The recording second.avi is damaged and cannot be played.";
    EXPECT_NE(err.find("vidoraplayer: " + text.toStdString()), std::string::npos) << err;
    QLabel* notice = app.Frame()->View()->Notice();
    EXPECT_TRUE(notice->isVisibleTo(app.Frame()));
    EXPECT_EQ(notice->text(), text);
    EXPECT_TRUE(app.Frame()->ListBar()->IsMarkedUnplayable(1));
    EXPECT_EQ(app.Frame()->ListBar()->ListCtrl()->item(1)->toolTip(), text);
    // A leftover would matter later: a video found on disk is opened without going to the package.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("second.avi")));
    EXPECT_EQ(window->openPath, first);
    // With two entries, the one after position 1 is position 0 again, so first.avi is open at the
    // end.
    EXPECT_EQ(app.Frame()->View()->Core().CurrentIndex(), 0);
    EXPECT_EQ(app.Frame()->ListBar()->SelectedIndex(), 0) << "the highlight shows what is open";
}

// An unattended show over a list with a recording that cannot be opened goes on with the next
// one, the highlight on it; a list with nothing playable ends with a message.
TEST(PlayerStartUp, AnUnattendedShowSkipsWhatCannotBeOpened) {
    StartRig rig(3);
    // The rig made a real v1.avi, which is overwritten before the application starts. The factory
    // still gives it a length of 300, so it is the file's content, not the fake window, that makes
    // it unplayable.
    QFile garbage(rig.dir.filePath("v1.avi"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write("not a recording");
    garbage.close();
    CVidoraPlayerApp app({rig.listPath, "-p", "-x", "-t", "1", "-g"}, rig.Factory());
    ASSERT_TRUE(app.Start());
    QTest::qWait(300);
    CPlaybackCore& core = app.Frame()->View()->Core();
    // ASSERT, since running the window to its end makes sense only if v0.avi is playing.
    ASSERT_EQ(core.PlayState(), StatePlaying);
    rig.window->RunToEnd();
    QTest::qWait(50);
    // Repeated until Deliver returns false, so the checks see the state after the end of v0.avi
    // has been dealt with in full.
    while (rig.window->Deliver()) {
    }
    // With a play count of 1, the end of v0.avi leads to position 1, which cannot be opened, and
    // so on to position 2.
    EXPECT_EQ(core.CurrentIndex(), 2);
    EXPECT_EQ(core.PlayState(), StatePlaying);
    EXPECT_EQ(app.Frame()->ListBar()->SelectedIndex(), 2);
    EXPECT_TRUE(app.Frame()->ListBar()->IsMarkedUnplayable(1));
    EXPECT_EQ(app.Frame()->View()->Notice()->text(), "The recording v1.avi cannot be played.");
}

TEST(PlayerStartUp, NothingPlayableEndsTheShowWithAMessage) {
    StartRig rig(2);
    // Both videos are replaced after the rig made them, so the list still names two existing files
    // but neither can be opened.
    for (const char* name : {"v0.avi", "v1.avi"}) {
        QFile file(rig.dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("garbage");
    }
    CVidoraPlayerApp app({rig.listPath, "-p", "-x", "-t", "1", "-g"}, rig.Factory());
    ASSERT_TRUE(app.Start());
    QTest::qWait(300);
    QLabel* notice = app.Frame()->View()->Notice();
    EXPECT_TRUE(notice->isVisibleTo(app.Frame()));
    EXPECT_EQ(notice->text(), "None of the recordings of this list can be played.");
    // Still visible 300 ms after the start, so the message can be read. The wait below lasts the
    // notice time plus 500 ms for the closing itself.
    EXPECT_TRUE(app.Frame()->isVisible());
    // Read, then the unattended show ends by itself.
    QTest::qWait(kNoticeMs + 500);
    EXPECT_FALSE(app.Frame()->isVisible());
}

} // namespace

namespace {

// Full screen from the start looks like full screen entered from the button: the toolbar strip
// is shown across the top, above the picture, drawn in the frame's own window (a native child
// window would make the picture's window native too, and the window system may stack it over
// the strip).
TEST(PlayerStartUp, FullScreenFromTheStartLooksLikeFromTheButton) {
    // The same checks run for both ways in, each with a fresh folder and application, so nothing
    // carries over from the first pass.
    for (const bool fromStart : {true, false}) {
        SCOPED_TRACE(fromStart ? "-f" : "button");
        StartRig rig(2);
        QStringList arguments{rig.listPath, "-p", "-g"};
        if (fromStart) {
            arguments << "-f";
        }
        CVidoraPlayerApp app(arguments, rig.Factory());
        ASSERT_TRUE(app.Start());
        QTest::qWait(300);
        CMainFrame* frame = app.Frame();
        // By now the start delay is over and the show is playing, so the button changes a running
        // player to full screen.
        if (!fromStart) {
            frame->MediaToolBar()->m_fullScreen->trigger();
        }
        QTest::qWait(100);
        ASSERT_TRUE(frame->IsFullScreen());
        EXPECT_TRUE(frame->ToolBarContainer()->isVisible());
        EXPECT_TRUE(frame->MediaToolBar()->isVisible());
        // childAt gives the deepest visible child at a point, here 5 pixels below the top edge in
        // the middle. isAncestorOf is false for the widget itself, so a widget inside the
        // container has to be there, not just its bare background.
        QWidget* top = frame->childAt(QPoint(frame->width() / 2, 5));
        EXPECT_TRUE(top != nullptr && frame->ToolBarContainer()->isAncestorOf(top))
            << (top ? top->metaObject()->className() : "nothing");
        for (const QWidget* widget : frame->findChildren<QWidget*>()) {
            // internalWinId is 0 for a widget without a native window. Calling winId here would
            // create the very window the test rules out.
            EXPECT_EQ(widget->internalWinId(), 0u)
                << widget->metaObject()->className() << " has a window of its own";
        }
        EXPECT_EQ(frame->View()->Core().PlayState(), StatePlaying);
    }
}

} // namespace

namespace {

// The runner starts the player before the first recording is whole: the player shows that
// recording's first picture at once, says that it is loading, and plays it when it is there.
TEST(PlayerStartUp, TheFirstPictureComesBeforeTheWholeRecording) {
    StartRig rig(1);
    const QString path = rig.dir.filePath("v0.avi");
    ASSERT_TRUE(playertest::MakeAvi(path, {"-c:v", "mjpeg"}, 4.0, "640x480", false, "testsrc2"));
    // The list names v0.avi, but only "v0.avi.part" is on disk, as while a recording is still
    // being written.
    ASSERT_TRUE(QFile::rename(path, path + ".part"));
    CVidoraPlayerApp app({rig.listPath, "-p", "-g"}, rig.Factory());
    ASSERT_TRUE(app.Start());
    QTest::qWait(300);
    CChildView* view = app.Frame()->View();
    // WaitingFor holds the position of the awaited entry, here 0, and -1 once nothing is awaited.
    EXPECT_EQ(view->Core().WaitingFor(), 0);
    EXPECT_TRUE(view->WaitPicture()->isVisibleTo(app.Frame()));
    EXPECT_FALSE(view->WaitPicture()->pixmap().isNull());
    EXPECT_EQ(view->Notice()->text(), "Loading v0.avi... It will play as soon as it is ready.");
    EXPECT_NE(view->Core().PlayState(), StatePlaying);

    // The factory ran while v0.avi was missing and gave it no length, so it is entered before the
    // wait below lets the player find the file.
    rig.window->lengths.insert(path, 4000);
    // Renaming puts the whole recording under its final name in one step, so the player cannot
    // meet a half-written v0.avi.
    ASSERT_TRUE(QFile::rename(path + ".part", path));
    QTest::qWait(300);
    EXPECT_EQ(view->Core().WaitingFor(), -1);
    EXPECT_FALSE(view->WaitPicture()->isVisibleTo(app.Frame()));
    EXPECT_FALSE(view->Notice()->isVisibleTo(app.Frame()));
    EXPECT_EQ(view->Core().PlayState(), StatePlaying) << "-p: played as soon as it came";
    EXPECT_EQ(rig.window->openPath, path);
}

// While a recording is being written, its part is looked at often until its first picture
// shows, then seldom; a part without a picture to show is not read again and again.
TEST(PlayerStartUp, TheWrittenPartIsLookedAtOftenOnlyUntilItsFirstPicture) {
    const struct {
        const char* name;
        QStringList ffmpeg; // makes the part's content; empty: a part too short to look at
        bool picture;
        int pollMs;
    } cases[] = {
        {"recording",
         {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=25", "-t", "4", "-c:v", "mjpeg"},
         true,
         100},
        {"sound only", {"-f", "lavfi", "-i", "sine=duration=5", "-c:a", "pcm_s16le"}, false, 100},
        {"just begun", {}, false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRig rig(1);
        const QString path = rig.dir.filePath("v0.avi");
        // The rig's finished recording has to go, or the player would open it instead of waiting
        // for the part.
        ASSERT_TRUE(QFile::remove(path));
        if (c.ffmpeg.isEmpty()) {
            // The QFile is local to this branch, so its bytes are on disk before the application
            // starts.
            QFile part(path + ".part");
            ASSERT_TRUE(part.open(QIODevice::WriteOnly));
            part.write(QByteArray(1000, 'R'));
        } else {
            QProcess ffmpeg;
            // The format is named with "-f avi" because ffmpeg cannot tell it from the ending
            // .part.
            ffmpeg.start("ffmpeg", QStringList{"-y", "-loglevel", "error"} + c.ffmpeg +
                                       QStringList{"-f", "avi", path + ".part"});
            ASSERT_TRUE(ffmpeg.waitForFinished(60000));
            ASSERT_EQ(ffmpeg.exitCode(), 0);
        }
        // Started without -p: waiting for the recording and showing its picture do not depend on
        // play being asked for.
        CVidoraPlayerApp app({rig.listPath, "-g"}, rig.Factory());
        ASSERT_TRUE(app.Start());
        QTest::qWait(300);
        CChildView* view = app.Frame()->View();
        EXPECT_EQ(view->Core().WaitingFor(), 0);
        EXPECT_EQ(view->WaitPicture()->isVisibleTo(app.Frame()), c.picture);
        EXPECT_EQ(view->WaitPollMs(), c.pollMs);
    }
}

} // namespace
