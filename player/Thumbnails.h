#pragma once

// The 48 x 36 pictures of the playlist bar.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

inline constexpr int kPictureWidth = 48;
inline constexpr int kPictureHeight = 36;

// Where a frame of `frame` pixels goes inside the 46 x 34 box (box coordinates): kept as it is
// when it fits, else scaled on the side that overflows more, and centred.
QRect FitThumbnail(QSize frame);

// White with a one-pixel border in the button-face colour and the video file icon at 8,2.
QImage MakePlaceholderPicture();
// `current` with the "no picture" mark in its lower-right corner (right edge 44, bottom 32).
QImage MarkedPicture(const QImage& current);

// The picture from the video's own frame. Null when the file is missing or empty (the
// placeholder stays); the marked `current` picture when the frame cannot be read.
QImage MakeVideoPicture(const QString& videoPath, const QImage& current);

// The thumbnail bitmap next to the video (extension replaced by ".bmp", or ".bmp" appended),
// stretched to 48 x 36; the marked `current` picture when it cannot be loaded.
QImage MakeBitmapPicture(const QString& videoPath, const QImage& current);
QString ThumbnailPathFor(const QString& videoPath);
