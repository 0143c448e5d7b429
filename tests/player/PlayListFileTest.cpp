// A recording opened from the desktop ("open with") plays on its own; a list file stays a list.

#include "PlayListFile.h"
#include "CDlgBarListView.h"
#include "CVidoraPlayerApp.h"
#include "FakeVideoWindow.h"
#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value; a
// failed open is recorded and the path still returned. The file object closes on return, so the
// bytes are on disk before a caller reads them.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(PlayerOpenedFile, RecordingsAreToldFromListsByTheirContent) {
    QTemporaryDir dir;
    const QString avi = dir.filePath("clip one.avi");
    ASSERT_TRUE(playertest::MakeAvi(avi, {"-c:v", "mjpeg"}, 0.2));
    const QString list = Write(dir, "FileList.txt", "a.avi|b.avi||");
    // Names in a list are resolved against the folder of the list file, and empty parts between
    // bars are dropped. Content that is not recognised as a recording is read as a list, which is
    // why the sound and cut headers come back as file names.
    const struct {
        const char* name;
        QString path;
        QStringList playList;
    } cases[] = {
        {"a recording, whatever its name", avi, {avi}},
        {"a list file", list, {dir.filePath("a.avi"), dir.filePath("b.avi")}},
        {"a list named like a recording",
         Write(dir, "list.avi", "c.avi||"),
         {dir.filePath("c.avi")}},
        {"a sound file is no recording",
         Write(dir, "sound.wav", "RIFF0000WAVE|"),
         {dir.filePath("RIFF0000WAVE")}},
        {"a cut header", Write(dir, "cut.avi", "RIFF1234AV"), {dir.filePath("RIFF1234AV")}},
        {"a missing file", dir.filePath("none.avi"), {}},
        {"no file", QString(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadPlayList(c.path), c.playList);
    }
}

TEST(PlayerOpenedFile, ARecordingGivenAloneIsOpenedAtStart) {
    QTemporaryDir dir;
    const QString avi = dir.filePath("clip.avi");
    ASSERT_TRUE(playertest::MakeAvi(avi, {"-c:v", "mjpeg"}, 0.2));
    // Filled in by the factory below. The app receives ownership of the window, so this pointer
    // may be used only while the app lives.
    FakeVideoWindow* window = nullptr;
    // Relative, as a file manager may pass it.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    CVidoraPlayerApp app({"clip.avi"}, [&](QWidget*) {
        auto fake = std::make_unique<FakeVideoWindow>();
        // The fake opens only paths registered here. The key is the full path, so a relative name
        // handed through unchanged would fail to open.
        fake->lengths.insert(avi, 200);
        window = fake.get();
        return fake;
    });
    // The folder is changed back before Start, so the test passes only if the relative name was
    // already resolved during construction.
    QDir::setCurrent(before);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Frame()->View()->Core().Count(), 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->openPath, avi);
}

} // namespace

namespace {

// Several files opened together are the play list, with its bar, in the order given; one that is
// no recording is listed and named when its turn comes.
TEST(PlayerOpenedFile, SeveralFilesOnTheCommandLineMakeThePlayList) {
    QTemporaryDir dir;
    QStringList paths;
    // The names are deliberately not in alphabetical order, so a sorted play list would fail the
    // comparison.
    for (const char* name : {"c.avi", "a.avi", "b.avi"}) {
        paths << dir.filePath(name);
        ASSERT_TRUE(playertest::MakeAvi(paths.last(), {"-c:v", "mjpeg"}, 0.2));
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Mixes relative and full paths; both kinds must end up as full paths in the same list.
    CVidoraPlayerApp app({"c.avi", paths.at(1), "b.avi"}, [&](QWidget*) {
        auto fake = std::make_unique<FakeVideoWindow>();
        for (const QString& path : paths) {
            fake->lengths.insert(path, 200);
        }
        return fake;
    });
    QDir::setCurrent(before);
    EXPECT_EQ(app.PlayList(), paths);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Frame()->View()->Core().Count(), 3);
    EXPECT_EQ(app.Frame()->ListBar()->ListCtrl()->count(), 3);
    // isVisibleTo tells whether the bar would show along with its frame, so the frame itself need
    // not be on screen.
    EXPECT_TRUE(app.Frame()->ListBar()->isVisibleTo(app.Frame())) << "the play-list bar";
    EXPECT_EQ(app.Frame()->ListBar()->SelectedIndex(), 0);

    // Switches after the files keep their meaning; values are not files.
    const PlayerOptions options = ParsePlayerOptions({"a.avi", "b.avi", "-t", "2", "c.avi"});
    // Collecting files ends at the first switch: 2 is taken as the value of -t, and the c.avi
    // behind it is not added.
    EXPECT_EQ(options.files, QStringList({"a.avi", "b.avi"}));
    EXPECT_EQ(options.playCount, 2);
}

} // namespace
