/*
 * Runs ffmpeg on its built-in test sources to write an AVI of ten frames a second, waiting at most
 * 60 seconds for it.
 */
#include "TestMedia.h"

#include <QProcess>

namespace playertest {

bool MakeAvi(const QString& path, const QStringList& codec, double seconds, const QString& size,
             bool sound, const QString& source) {
    // A source's first option follows "=" and later ones ":", so "testsrc" becomes
    // "testsrc=size=160x120:rate=10" and "color=c=red" becomes "color=c=red:size=160x120:rate=10".
    QStringList arguments{
        "-y",
        "-loglevel",
        "error",
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("%1%2size=%3:rate=10").arg(source, source.contains('=') ? ":" : "=", size)};
    if (sound) {
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "sine=frequency=440:sample_rate=22050";
    }
    // Placed after the inputs, -t limits the output; the sources have no end of their own.
    arguments << "-t" << QString::number(seconds) << codec;
    if (sound) {
        arguments << "-c:a"
                  << "pcm_s16le";
    }
    arguments << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

} // namespace playertest
