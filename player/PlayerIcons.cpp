/*
 * Draws each icon with QPainter from shapes whose coordinates are fractions of the requested size,
 * so one description serves all sizes. DrawPlayerIconImage() does the drawing; DrawPlayerIcon()
 * converts its image to a pixmap, and MakePlayerIcon() joins the normal and the disabled pixmap in
 * one QIcon. NoPictureMark() stands apart, with a fixed size and pixel coordinates.
 */
#include "PlayerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

namespace {

// The triangle fills the box x, y, w, h: its tip lies halfway up the right edge, or the left edge
// when `right` is false. Pen and brush are the caller's.
void DrawTriangle(QPainter& p, qreal x, qreal y, qreal w, qreal h, bool right) {
    QPolygonF shape;
    if (right) {
        shape << QPointF(x, y) << QPointF(x + w, y + h / 2) << QPointF(x, y + h);
    } else {
        shape << QPointF(x + w, y) << QPointF(x, y + h / 2) << QPointF(x + w, y + h);
    }
    p.drawPolygon(shape);
}

// An outline of six points, a small box that widens to the right; s is the icon's size. It uses
// the painter's current pen and brush, so callers draw it before they change either.
void DrawSpeaker(QPainter& p, qreal s) {
    QPolygonF body;
    body << QPointF(0.12 * s, 0.38 * s) << QPointF(0.3 * s, 0.38 * s) << QPointF(0.52 * s, 0.18 * s)
         << QPointF(0.52 * s, 0.82 * s) << QPointF(0.3 * s, 0.62 * s)
         << QPointF(0.12 * s, 0.62 * s);
    p.drawPolygon(body);
}

} // namespace

// With size 32 the play triangle starts at x 8.96, y 6.4 and is 16 wide and 19.2 high.
QImage DrawPlayerIconImage(PlayerIcon icon, int size, bool disabled) {
    QImage pixmap(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it must be cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // These two colours carry the greyed form; a colour written out in a case below is the same in
    // both forms.
    const QColor ink = disabled ? QColor(150, 150, 150) : QColor(30, 60, 120);
    const QColor light = disabled ? QColor(200, 200, 200) : QColor(70, 140, 220);
    const qreal s = size;
    // One sixteenth of the size, but at least 1: size 32 gives a width of 2, while size 12 would
    // give 0.75 and is raised to 1.
    p.setPen(QPen(ink, std::max(1.0, s / 16)));
    p.setBrush(light);
    switch (icon) {
    case PlayerIcon::FullScreen: {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.15 * s, 0.25 * s, 0.7 * s, 0.5 * s));
        // The outer frame is drawn without filling; the brush comes back for the inner rectangle.
        p.setBrush(light);
        p.drawRect(QRectF(0.3 * s, 0.37 * s, 0.4 * s, 0.26 * s));
        break;
    }
    case PlayerIcon::Play:
        DrawTriangle(p, 0.28 * s, 0.2 * s, 0.5 * s, 0.6 * s, true);
        break;
    case PlayerIcon::Pause:
        p.drawRect(QRectF(0.25 * s, 0.2 * s, 0.17 * s, 0.6 * s));
        p.drawRect(QRectF(0.58 * s, 0.2 * s, 0.17 * s, 0.6 * s));
        break;
    case PlayerIcon::Stop:
        p.drawRect(QRectF(0.25 * s, 0.25 * s, 0.5 * s, 0.5 * s));
        break;
    case PlayerIcon::Previous:
        // The bar ends at 0.3 and the triangle starts at 0.32, which leaves a narrow gap. Next is
        // the mirror image of this, so change both together.
        p.drawRect(QRectF(0.2 * s, 0.25 * s, 0.1 * s, 0.5 * s));
        DrawTriangle(p, 0.32 * s, 0.25 * s, 0.45 * s, 0.5 * s, false);
        break;
    case PlayerIcon::Next:
        DrawTriangle(p, 0.23 * s, 0.25 * s, 0.45 * s, 0.5 * s, true);
        p.drawRect(QRectF(0.7 * s, 0.25 * s, 0.1 * s, 0.5 * s));
        break;
    case PlayerIcon::Rewind:
        DrawTriangle(p, 0.1 * s, 0.28 * s, 0.4 * s, 0.44 * s, false);
        DrawTriangle(p, 0.48 * s, 0.28 * s, 0.4 * s, 0.44 * s, false);
        break;
    case PlayerIcon::Forward:
        DrawTriangle(p, 0.12 * s, 0.28 * s, 0.4 * s, 0.44 * s, true);
        DrawTriangle(p, 0.5 * s, 0.28 * s, 0.4 * s, 0.44 * s, true);
        break;
    case PlayerIcon::Zoom:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(0.15 * s, 0.15 * s, 0.45 * s, 0.45 * s));
        // Set after the lens is drawn, so the lens keeps the thin outline and just the handle is
        // thick: 4 against 2 at size 32.
        p.setPen(QPen(ink, s / 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.55 * s, 0.55 * s), QPointF(0.82 * s, 0.82 * s));
        break;
    case PlayerIcon::Speaker:
        DrawSpeaker(p, s);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 degrees and spanning 120 gives a wave that bulges to the right.
        p.drawArc(QRectF(0.45 * s, 0.3 * s, 0.25 * s, 0.4 * s), -60 * 16, 120 * 16);
        p.drawArc(QRectF(0.45 * s, 0.18 * s, 0.4 * s, 0.64 * s), -60 * 16, 120 * 16);
        break;
    case PlayerIcon::MutedSpeaker:
        DrawSpeaker(p, s);
        // Replaces the outline pen once the speaker is drawn, so the cross alone is red.
        p.setPen(QPen(QColor(200, 30, 30), s / 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.62 * s, 0.35 * s), QPointF(0.88 * s, 0.65 * s));
        p.drawLine(QPointF(0.62 * s, 0.65 * s), QPointF(0.88 * s, 0.35 * s));
        break;
    case PlayerIcon::Minimize:
        p.setPen(QPen(Qt::white, s / 8));
        p.drawLine(QPointF(0.2 * s, 0.75 * s), QPointF(0.8 * s, 0.75 * s));
        break;
    case PlayerIcon::Restore:
        p.setPen(QPen(Qt::white, s / 12));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.35 * s, 0.15 * s, 0.5 * s, 0.45 * s));
        // The front rectangle is filled so that it hides the corner of the one behind it; this
        // needs the back one drawn first.
        p.setBrush(Qt::black);
        p.drawRect(QRectF(0.15 * s, 0.4 * s, 0.5 * s, 0.45 * s));
        break;
    case PlayerIcon::Close:
        p.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.22 * s, 0.22 * s), QPointF(0.78 * s, 0.78 * s));
        p.drawLine(QPointF(0.22 * s, 0.78 * s), QPointF(0.78 * s, 0.22 * s));
        break;
    case PlayerIcon::Program:
    case PlayerIcon::VideoFile: {
        // A strip of film, with a play mark on the program icon.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(0.1 * s, 0.15 * s, 0.8 * s, 0.7 * s), s / 12, s / 12);
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i) {
            // The holes start at 0.17, 0.35, 0.53 and 0.71; the last ends at 0.8, inside the
            // strip's right edge at 0.9.
            const qreal x = (0.17 + i * 0.18) * s;
            p.drawRect(QRectF(x, 0.19 * s, 0.09 * s, 0.07 * s));
            p.drawRect(QRectF(x, 0.74 * s, 0.09 * s, 0.07 * s));
        }
        p.setBrush(icon == PlayerIcon::Program ? QColor(230, 120, 30) : light);
        if (icon == PlayerIcon::Program) {
            DrawTriangle(p, 0.38 * s, 0.33 * s, 0.3 * s, 0.34 * s, true);
        } else {
            p.drawRect(QRectF(0.18 * s, 0.32 * s, 0.64 * s, 0.36 * s));
        }
        break;
    }
    }
    return pixmap;
}

// QPixmap belongs to the GUI thread; other threads have to use the image form.
QPixmap DrawPlayerIcon(PlayerIcon icon, int size, bool disabled) {
    return QPixmap::fromImage(DrawPlayerIconImage(icon, size, disabled));
}

QIcon MakePlayerIcon(PlayerIcon icon, int size) {
    QIcon result;
    result.addPixmap(DrawPlayerIcon(icon, size, false), QIcon::Normal);
    result.addPixmap(DrawPlayerIcon(icon, size, true), QIcon::Disabled);
    return result;
}

QImage NoPictureMark() {
    QImage mark(16, 12, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 0, 0), 1));
    p.setBrush(QColor(220, 40, 40));
    // With a pen 1 wide, the half-pixel inset puts the border exactly on the outermost pixels of
    // the 16 x 12 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 11), 2, 2);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Both strokes cross at (8, 6), the centre of the mark.
    p.drawLine(QPointF(5, 3), QPointF(11, 9));
    p.drawLine(QPointF(5, 9), QPointF(11, 3));
    return mark;
}
