/*
 * Checks the small pictures of the playlist at three levels: the functions that make one picture
 * from a video or bitmap, the worker that makes them on a thread, and the list bar that shows
 * them. A maker function takes a path and the current picture and returns the new one, or a null
 * image to leave the current one alone. The worker calls such a maker for each path and reports
 * through signals, so the tests set up their spies before starting it and wait for finished.
 */
#include "CDlgBarListView.h"
#include "CThumbnailWorker.h"
#include "TestMedia.h"
#include "Thumbnails.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

// Compares channel by channel with a tolerance, because video compression and scaling shift a
// plain colour a little.
bool IsNear(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A picture that is not the placeholder: a plain colour.
QImage Plain(QColor colour) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(PlaylistPictures, FromTheVideoFrame) {
    QTemporaryDir dir;
    const QString video = dir.filePath("red.avi");
    ASSERT_TRUE(
        playertest::MakeAvi(video, {"-c:v", "mjpeg"}, 0.5, "320x240", false, "color=c=red"));
    const QImage picture = MakeVideoPicture(video, MakePlaceholderPicture());
    ASSERT_EQ(picture.size(), QSize(kPictureWidth, kPictureHeight));
    // 320 x 240 fills the whole 46 x 34 box, inside a one-pixel border.
    EXPECT_TRUE(IsNear(picture.pixelColor(24, 18), Qt::red));
    // Pixel (1, 1) is the first one of the box and (0, 0) belongs to the border, so the pair pins
    // down the border's width.
    EXPECT_TRUE(IsNear(picture.pixelColor(1, 1), Qt::red));
    EXPECT_FALSE(IsNear(picture.pixelColor(0, 0), Qt::red));

    // A narrow video is centred with white on both sides.
    const QString narrow = dir.filePath("narrow.avi");
    ASSERT_TRUE(
        playertest::MakeAvi(narrow, {"-c:v", "mjpeg"}, 0.5, "120x240", false, "color=c=blue"));
    const QImage centred = MakeVideoPicture(narrow, MakePlaceholderPicture());
    EXPECT_TRUE(IsNear(centred.pixelColor(24, 18), Qt::blue));
    // Scaled to the box height of 34, 120 x 240 becomes 17 wide, which leaves about 14 white
    // columns on each side; column 5 is in the left margin and column 24 in the picture.
    EXPECT_EQ(centred.pixelColor(5, 18), QColor(Qt::white));
}

TEST(PlaylistPictures, MissingEmptyAndUnreadableVideos) {
    QTemporaryDir dir;
    const QImage current = Plain(Qt::green);
    EXPECT_TRUE(MakeVideoPicture(dir.filePath("missing.avi"), current).isNull())
        << "a missing file keeps its placeholder";
    QFile empty(dir.filePath("empty.avi"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file is treated like a missing one: a null result, not a marked picture.
    EXPECT_TRUE(MakeVideoPicture(empty.fileName(), current).isNull());

    QFile garbage(dir.filePath("garbage.avi"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(5000, 'x'));
    garbage.close();
    const QImage marked = MakeVideoPicture(garbage.fileName(), current);
    ASSERT_FALSE(marked.isNull());
    // The mark sits in the lower-right corner, the rest is the current picture.
    EXPECT_TRUE(IsNear(marked.pixelColor(30, 22), QColor(220, 40, 40)));
    // The mark ends before this pixel, close to the corner, so a little of the current picture
    // shows around it.
    EXPECT_EQ(marked.pixelColor(44, 32), QColor(Qt::green));
    EXPECT_EQ(marked.pixelColor(10, 10), QColor(Qt::green));
}

TEST(PlaylistPictures, FromTheThumbnailBitmap) {
    QTemporaryDir dir;
    QImage bitmap(100, 50, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    ASSERT_TRUE(bitmap.save(dir.filePath("clip.bmp"), "BMP"));
    // The path given is the video's; the bitmap is looked for beside it under the same name. The
    // 2:1 bitmap fills both corners of the 4:3 picture, so its proportions are not kept and no
    // border is drawn.
    const QImage picture = MakeBitmapPicture(dir.filePath("clip.avi"), Plain(Qt::green));
    EXPECT_EQ(picture.size(), QSize(kPictureWidth, kPictureHeight)) << "stretched";
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(47, 35), QColor(Qt::blue));

    // Without a bitmap the current picture comes back with the mark, unlike a missing video, which
    // gives a null image.
    const QImage marked = MakeBitmapPicture(dir.filePath("other.avi"), Plain(Qt::green));
    EXPECT_TRUE(IsNear(marked.pixelColor(30, 22), QColor(220, 40, 40)));

    EXPECT_EQ(ThumbnailPathFor("/a/clip.avi"), "/a/clip.bmp");
    EXPECT_EQ(ThumbnailPathFor("/a/clip"), "/a/clip.bmp");
    // A dot in a folder name is not taken for the start of an ending, and in the next case only
    // the last ending is replaced.
    EXPECT_EQ(ThumbnailPathFor("/a.d/clip"), "/a.d/clip.bmp");
    EXPECT_EQ(ThumbnailPathFor("/a/clip.x.AVI"), "/a/clip.x.bmp");
}

TEST(PictureWorker, ASecondRequestRestartsFromTheFirstItemWithoutASecondThread) {
    CThumbnailWorker worker;
    std::mutex mutex;
    QStringList made;
    std::atomic<bool> release{false};
    std::atomic<bool> firstStarted{false};
    // Runs on the worker's thread, hence the mutex around the list and the atomic flags.
    auto maker = [&](const QString& path, const QImage&) {
        {
            std::lock_guard lock(mutex);
            made << path;
        }
        // Only the first call for "v0" blocks here: exchange returns false once and true
        // afterwards, so the second "v0" passes. Holding it makes sure that the second Start
        // arrives while an item is in work.
        if (path == "v0" && !firstStarted.exchange(true)) {
            while (!release) {
                std::this_thread::yield();
            }
        }
        return Plain(Qt::red);
    };
    QSignalSpy pictures(&worker, &CThumbnailWorker::pictureReady);
    QSignalSpy finished(&worker, &CThumbnailWorker::finished);
    worker.Start({"v0", "v1", "v2"}, {}, maker);
    while (!firstStarted) {
        std::this_thread::yield();
    }
    worker.Start({"v0", "v1", "v2"}, {}, maker);
    EXPECT_TRUE(worker.IsRunning());
    release = true;
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(worker.ThreadsStarted(), 1);
    // The first "v0" is the held one; the restart then goes through all three. The list is
    // complete once finished has come.
    EXPECT_EQ(made, QStringList({"v0", "v0", "v1", "v2"}));
    // The picture made while the restart was asked is not put in the list.
    QList<int> indexes;
    for (const QList<QVariant>& args : pictures) {
        indexes << args.at(0).toInt();
    }
    EXPECT_EQ(indexes, QList<int>({0, 1, 2}));
    EXPECT_FALSE(worker.IsRunning());

    // Once idle, a request starts a new thread.
    worker.Start({"v0"}, {}, [](const QString&, const QImage&) { return QImage(); });
    ASSERT_TRUE(finished.wait(10000));
    // The count runs over the worker's whole life: one thread for the first two requests and one
    // for this.
    EXPECT_EQ(worker.ThreadsStarted(), 2);
}

TEST(PictureWorker, StopEndsTheWorkerBetweenItems) {
    CThumbnailWorker worker;
    std::atomic<int> calls{0};
    worker.Start({"a", "b", "c", "d"}, {}, [&](const QString&, const QImage&) {
        ++calls;
        QThread::msleep(50);
        return QImage();
    });
    // At 20 ms the first item of 50 ms is normally still in work. The check asks only for fewer
    // than 4 calls, so it holds on a slow machine too.
    QThread::msleep(20);
    worker.StopAndWait();
    EXPECT_LT(calls.load(), 4);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(PlaylistBar, PicturesReachTheListAndMissingVideosKeepTheirPlaceholder) {
    QTemporaryDir dir;
    const QString present = dir.filePath("present.avi");
    ASSERT_TRUE(
        playertest::MakeAvi(present, {"-c:v", "msvideo1"}, 0.5, "160x120", false, "color=c=red"));
    CDlgBarListView bar(nullptr);
    bar.Fill({dir.filePath("missing.avi"), present});
    // Copied before any picture is made, to compare with later.
    const QImage placeholder = bar.Pictures().at(0);
    EXPECT_EQ(bar.ListCtrl()->count(), 2);
    // The label is the file name without folder and ending.
    EXPECT_EQ(bar.ListCtrl()->item(1)->text(), "present");
    QSignalSpy finished(&bar.Worker(), &CThumbnailWorker::finished);
    bar.MakePicturesFromVideos();
    ASSERT_TRUE(finished.wait(10000));
    QTest::qWait(50); // the queued pictures
    // The maker's null result for the missing file leaves the list's picture as it was.
    EXPECT_EQ(bar.Pictures().at(0), placeholder);
    EXPECT_TRUE(IsNear(bar.Pictures().at(1).pixelColor(24, 18), Qt::red));
}

} // namespace
