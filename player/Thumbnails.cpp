/*
 * Builds the playlist pictures from a video's own frame or from a bitmap beside it.
 * MakeVideoPicture lets FitThumbnail choose the decoding size through a callback, then pastes the
 * frame at the position worked out there. MakeBitmapPicture finds its file through
 * ThumbnailPathFor. When reading fails, both hand the current picture to MarkedPicture, which
 * starts from the placeholder if that picture is null.
 */
#include "Thumbnails.h"

#include "CAviFile.h"
#include "PlayerIcons.h"

#include <QFileInfo>
#include <QPainter>

namespace {
constexpr int kBoxWidth = 46;
constexpr int kBoxHeight = 34;
const QColor kButtonFace(240, 240, 240);
const QColor kInfoBackground(255, 255, 225);
} // namespace

QRect FitThumbnail(QSize frame) {
    int w = frame.width();
    int h = frame.height();
    if (w <= 0 || h <= 0) {
        return {};
    }
    if (w > kBoxWidth || h > kBoxHeight) {
        const int heightExcess = h - kBoxHeight;
        const int widthExcess = w - kBoxWidth;
        if (heightExcess > widthExcess) {
            w = std::max(1, kBoxHeight * w / h);
            h = kBoxHeight;
        } else if (widthExcess > heightExcess) {
            // A 640 x 480 frame overflows by 594 in width and 446 in height, so the width becomes
            // 46 and the height 46 * 480 / 640 = 34. The lower limit of 1 keeps a very flat frame,
            // such as 2000 x 10, from ending with height 0.
            h = std::max(1, kBoxWidth * h / w);
            w = kBoxWidth;
        } else {
            w = kBoxWidth;
            h = kBoxHeight;
        }
    }
    return QRect((kBoxWidth - w) / 2, (kBoxHeight - h) / 2, w, h);
}

QImage MakePlaceholderPicture() {
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(kButtonFace);
    // The one-pixel pen paints one pixel beyond the given size, hence the minus 1.
    p.drawRect(0, 0, kPictureWidth - 1, kPictureHeight - 1);
    p.drawImage(8, 2, DrawPlayerIconImage(PlayerIcon::VideoFile, 32));
    return picture;
}

QImage MarkedPicture(const QImage& current) {
    QImage picture =
        current.isNull() ? MakePlaceholderPicture() : current.convertToFormat(QImage::Format_RGB32);
    const QImage mark = NoPictureMark();
    QPainter p(&picture);
    p.drawImage(44 - mark.width(), 32 - mark.height(), mark);
    return picture;
}

QImage MakeVideoPicture(const QString& videoPath, const QImage& current) {
    const QFileInfo file(videoPath);
    if (!file.isFile() || file.size() == 0) {
        return {};
    }
    QRect fitted;
    // Captured by reference, so that the position is still known when the frame is pasted.
    const QImage frame = CAviFile::ReadFrame(videoPath, [&fitted](QSize size) {
        fitted = FitThumbnail(size);
        return fitted.size();
    });
    if (frame.isNull()) {
        return MarkedPicture(current);
    }
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(kInfoBackground);
    p.drawRect(0, 0, kPictureWidth - 1, kPictureHeight - 1);
    // The box is the picture without its border (48 - 2 = 46, 36 - 2 = 34), so box coordinates
    // move by 1,1.
    p.drawImage(fitted.topLeft() + QPoint(1, 1), frame);
    return picture;
}

QString ThumbnailPathFor(const QString& videoPath) {
    const QFileInfo file(videoPath);
    const QString suffix = file.suffix();
    if (suffix.isEmpty()) {
        return videoPath + QStringLiteral(".bmp");
    }
    // The dot stays in place: "a.b.avi" loses three characters and becomes "a.b.bmp".
    return videoPath.left(videoPath.size() - suffix.size()) + QStringLiteral("bmp");
}

QImage MakeBitmapPicture(const QString& videoPath, const QImage& current) {
    QImage bitmap;
    if (!bitmap.load(ThumbnailPathFor(videoPath), "BMP")) {
        return MarkedPicture(current);
    }
    return bitmap
        .scaled(kPictureWidth, kPictureHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}
