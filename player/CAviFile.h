#pragma once

// What the player reads from a video file itself, through FFmpeg: the frame size and length when
// a video is opened, and an early frame for the playlist pictures.

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

struct VideoFileInfo {
    QSize frameSize;     // empty when the file has no video stream
    qint64 lengthMs = 0; // 0 when unknown
};

class CAviFile {
public:
    // False when the file cannot be opened or read as a media file. With `firstFrame`, also
    // decodes the first frame at its own size (null when it cannot be decoded).
    static bool Probe(const QString& path, VideoFileInfo& info, QImage* firstFrame = nullptr);

    // The frame size of the file's first video stream, empty without one; false when the file
    // cannot be read.
    static bool ReadFrameSize(const QString& path, QSize& size);

    // Frame number 1 of the first video stream (frame 0 when the stream has only one), scaled to
    // the size `fit` gives for the frame's own size. A null image when any step fails.
    static QImage ReadFrame(const QString& path, const std::function<QSize(QSize)>& fit);
};
