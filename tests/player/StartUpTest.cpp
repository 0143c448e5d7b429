#include "CDlgBarListView.h"
#include "CVidoraPlayerApp.h"
#include "FakeVideoWindow.h"
#include "PackageBuilder.h"
#include "ScriptedDialogs.h"
#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Videos on disk (their frame sizes are read from the files), played by a fake window.
struct StartRig {
    explicit StartRig(int count) {
        QByteArray list;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("v%1.avi").arg(i);
            EXPECT_TRUE(playertest::MakeAvi(dir.filePath(name), {"-c:v", "mjpeg"}, 0.3));
            list += name.toLatin1() + "|";
        }
        list += "|";
        QFile file(dir.filePath("FileList.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(list);
        listPath = file.fileName();
    }
    CChildView::WindowFactory Factory() {
        return [this](QWidget*) {
            auto fake = std::make_unique<FakeVideoWindow>();
            for (const QString& name : QDir(dir.path()).entryList({"*.avi"})) {
                fake->lengths.insert(dir.filePath(name), 300);
            }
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
    // Full screen, pictures and play come after 200 ms.
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(core.PlayState(), StateStopped);
    QTest::qWait(300);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(core.PlayState(), StatePlaying);
    EXPECT_EQ(rig.window->mode, "playing");
    EXPECT_EQ(frame->ListBar()->Worker().ThreadsStarted(), 1);
}

TEST(PlayerStartUp, WithoutSwitchesTheDefaultsHold) {
    StartRig rig(1);
    CVidoraPlayerApp app({rig.listPath}, rig.Factory());
    ASSERT_TRUE(app.Start());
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
    CVidoraPlayerApp app({rig.dir.filePath("none.txt"), "-p", "-s"}, rig.Factory());
    ASSERT_TRUE(app.Start());
    QTest::qWait(300);
    EXPECT_EQ(app.Frame()->View()->Core().Count(), 0);
    EXPECT_FALSE(app.Frame()->View()->Core().IsFileOpen());
    EXPECT_TRUE(app.Frame()->ListBar()->IconMode());
}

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
    ASSERT_TRUE(playertest::MakeAvi(secondSource, {"-c:v", "msvideo1"}, 0.3, "64x48"));
    pkgtest::PackageContents contents;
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
    list.close();

    FakeVideoWindow* window = nullptr;
    CVidoraPlayerApp app({list.fileName(), "-n", package}, [&](QWidget*) {
        auto fake = std::make_unique<FakeVideoWindow>();
        fake->lengths.insert(QDir(folder).filePath("first.avi"), 300);
        fake->lengths.insert(QDir(folder).filePath("second.avi"), 300);
        window = fake.get();
        return fake;
    });
    qtest::ScriptedDialogs dialogs;
    dialogs.answerForm([](QDialog& form) { return form.exec(); });
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(window->openPath, QDir(folder).filePath("first.avi")) << "on disk already";
    EXPECT_TRUE(dialogs.asked().isEmpty());

    app.Frame()->ListBar()->SelectTrack(1);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).kind, qtest::Asked::Form);
    EXPECT_EQ(ReadAll(QDir(folder).filePath("second.avi")), ReadAll(secondSource));
    EXPECT_EQ(window->openPath, QDir(folder).filePath("second.avi"));
    EXPECT_EQ(app.Frame()->View()->Core().NativeSize(), QSize(64, 48));

    // Once extracted, a video opens without the dialog.
    app.Frame()->ListBar()->SelectTrack(0);
    app.Frame()->ListBar()->SelectTrack(1);
    EXPECT_EQ(dialogs.asked().size(), 1);
}

// A video of the package whose stream is damaged is named on screen, not left half-written, and
// the first video is opened instead.
TEST(PlayerStartUp, ADamagedVideoInThePackageIsNamedAndTheFirstOpened) {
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
    dialogs.answerForm([](QDialog& form) { return form.exec(); }).answer(QMessageBox::Ok);
    ASSERT_TRUE(app.Start());
    app.Frame()->ListBar()->SelectTrack(1);
    ASSERT_EQ(dialogs.asked().size(), 2) << dialogs.transcript().toStdString();
    EXPECT_EQ(dialogs.asked().at(1).kind, qtest::Asked::Message);
    EXPECT_EQ(dialogs.asked().at(1).title, "Vidora Pro Player");
    EXPECT_EQ(dialogs.asked().at(1).text,
              "The recording second.avi is damaged and cannot be played.");
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("second.avi")));
    EXPECT_EQ(window->openPath, first);
    EXPECT_EQ(app.Frame()->View()->Core().CurrentIndex(), 0);
}

TEST(PlayerStartUp, AVideoWindowThatCannotBeCreatedStopsTheStart) {
    qtest::ScriptedDialogs dialogs;
    dialogs.answer(QMessageBox::Ok);
    CVidoraPlayerApp app({}, [](QWidget*) { return std::unique_ptr<IVideoWindow>(); });
    EXPECT_FALSE(app.Start());
    EXPECT_EQ(app.Frame(), nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).text, "Unable to initialize preview.");
}

} // namespace
