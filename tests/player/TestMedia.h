#pragma once

// Short AVI files made by the ffmpeg program for the tests.

#include <QString>
#include <QStringList>

namespace playertest {

// Writes `seconds` of a test picture of the given size with the given codec arguments
// (e.g. {"-c:v", "mjpeg"}); with `sound`, a tone as PCM. True when ffmpeg succeeded.
bool MakeAvi(const QString& path, const QStringList& codec, double seconds = 1.0,
             const QString& size = QStringLiteral("160x120"), bool sound = false,
             const QString& source = QStringLiteral("testsrc"));

} // namespace playertest
