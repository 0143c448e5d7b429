// Making the playlist pictures of 50 short AVI files: the player's picture worker against the
// ffmpegthumbnailer program run on the same files, one process per file, in the same run.

#include "CThumbnailWorker.h"
#include "Thumbnails.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <future>

namespace {

// Measures how long it takes to make one picture for each of a set of generated clips, first
// in-process with the worker, then with an external program. Both benchmarks read the same clips,
// which main has made before either is timed. They report the same two counters, so their time per
// file can be compared directly.
constexpr int kFiles = 50;

// 50 two-second 320 x 240 files, MJPEG, Microsoft Video 1 and raw in turn, made once.
const QStringList& Videos() {
    static QTemporaryDir dir;
    static QStringList videos = [] {
        QStringList made;
        const QStringList codecs[] = {
            {"-c:v", "mjpeg"}, {"-c:v", "msvideo1"}, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}};
        // The codecs take turns by index: clip00 is MJPEG, clip01 Video 1, clip02 raw, clip03
        // MJPEG again, which gives 17, 17 and 16 files.
        for (int i = 0; i < kFiles; ++i) {
            const QString path =
                dir.filePath(QStringLiteral("clip%1.avi").arg(i, 2, 10, QChar('0')));
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg", QStringList{"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                               QStringLiteral("testsrc=size=320x240:rate=15")}
                                       << "-t"
                                       << "2" << codecs[i % 3] << path);
            if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
                std::fprintf(stderr, "ffmpeg failed for %s\n", qPrintable(path));
                // Without the full set of clips there is nothing to compare, so the whole program
                // stops.
                std::abort();
            }
            made << path;
        }
        return made;
    }();
    return videos;
}

void BM_PictureWorker(benchmark::State& state) {
    const QStringList& videos = Videos();
    const QList<QImage> placeholders(videos.size(), MakePlaceholderPicture());
    CThumbnailWorker worker;
    int pictures = 0;
    // The connection must be direct: this thread blocks in wait() and runs no event loop, so a
    // queued call would not be delivered.
    QObject::connect(
        &worker, &CThumbnailWorker::pictureReady, &worker,
        [&pictures](int, const QImage&) { ++pictures; }, Qt::DirectConnection);
    for (auto _ : state) {
        // A promise can be set only once, so each pass has its own, and its connection is removed
        // before the promise goes out of scope.
        std::promise<void> done;
        const auto connection = QObject::connect(
            &worker, &CThumbnailWorker::finished, &worker, [&done] { done.set_value(); },
            Qt::DirectConnection);
        worker.Start(videos, placeholders, &MakeVideoPicture);
        done.get_future().wait();
        QObject::disconnect(connection);
    }
    if (pictures != videos.size() * static_cast<int>(state.iterations())) {
        state.SkipWithError("not every picture was made");
    }
    state.counters["files"] = static_cast<double>(videos.size());
    // The rate is files per second and kInvert turns it over, so the stored value is in seconds:
    // 200 files in 2 s give 0.01, that is 10 ms per file.
    state.counters["ms_per_file"] = benchmark::Counter(
        static_cast<double>(videos.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Ffmpegthumbnailer(benchmark::State& state) {
    const QStringList& videos = Videos();
    QTemporaryDir out;
    for (auto _ : state) {
        for (int i = 0; i < videos.size(); ++i) {
            QProcess thumbnailer;
            thumbnailer.start("ffmpegthumbnailer", {"-i", videos.at(i), "-o",
                                                    out.filePath(QStringLiteral("%1.png").arg(i)),
                                                    "-s", "48", "-t", "0"});
            if (!thumbnailer.waitForFinished(60000) || thumbnailer.exitCode() != 0) {
                state.SkipWithError("ffmpegthumbnailer failed");
                return;
            }
        }
    }
    state.counters["files"] = static_cast<double>(videos.size());
    state.counters["ms_per_file"] = benchmark::Counter(
        static_cast<double>(videos.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PictureWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Ffmpegthumbnailer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    // Set before the application is constructed, since Qt picks its platform plugin at that point;
    // no display is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Makes the clips now, so that ffmpeg's time does not fall into the first benchmark.
    Videos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
