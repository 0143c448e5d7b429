/*
 * Compares the zoomed picture with the area in both directions and lays out one of four cases:
 * both bars, a horizontal one, a vertical one or none. The container and the bars are placed in
 * the view's coordinates, the video relative to its container, so a scroll position appears as a
 * negative offset. PanPosition turns a drag into a new scroll position.
 */
#include "VideoLayout.h"

#include <algorithm>

VideoLayout ComputeVideoLayout(QSize native, int zoom, const QRect& area, int barWidth,
                               int barHeight, int horizontalPosition, int verticalPosition) {
    VideoLayout layout;
    if (native.isEmpty()) {
        return layout;
    }
    const int w = zoom * native.width() / 100;
    const int h = zoom * native.height() / 100;
    QRect a = area;
    // With both bars, each takes room from the other direction: a picture 1000 wide in an area of
    // 800 with a bar of 15 shows 785 pixels and scrolls by 215. The other cases below set their
    // own maxima.
    layout.horizontalMaximum = std::max(0, w - a.width() + barWidth);
    layout.verticalMaximum = std::max(0, h - a.height() + barHeight);
    const bool wider = w > a.width();
    const bool taller = h > a.height();
    if (wider && taller) {
        a.adjust(0, 0, -barWidth, -barHeight);
        layout.container = a;
        layout.horizontalBar = layout.verticalBar = layout.corner = true;
        // QRect::bottom() is the last row inside the rectangle, so the bar begins one row further
        // down.
        layout.horizontalRect = QRect(a.left(), a.bottom() + 1, a.width(), barHeight);
        layout.verticalRect = QRect(a.right() + 1, a.top(), barWidth, a.height());
        layout.cornerRect = QRect(a.right() + 1, a.bottom() + 1, barWidth, barHeight);
        const int hp = std::clamp(horizontalPosition, 0, layout.horizontalMaximum);
        const int vp = std::clamp(verticalPosition, 0, layout.verticalMaximum);
        layout.video = QRect(-hp, -vp, w, h);
    } else if (wider) {
        layout.horizontalMaximum = std::max(0, w - a.width());
        layout.verticalMaximum = 0;
        const int margin = (a.height() - h) / 2;
        a.adjust(0, margin, 0, -margin);
        // The bar goes along the bottom edge of the band; the picture is drawn in a window of its
        // own, which would cover the bar, so the band gives way where the area is too short.
        const int barTop = std::min(a.bottom() + 1, area.bottom() + 1 - barHeight);
        // With an area 600 high from row 0, a picture 590 high and a bar of 15, the band covers
        // rows 5 to 594. The bar moves up to 585 and the container ends at 584.
        a.setBottom(std::min(a.bottom(), barTop - 1));
        layout.container = a;
        layout.horizontalBar = true;
        layout.horizontalRect = QRect(a.left(), barTop, a.width(), barHeight);
        const int hp = std::clamp(horizontalPosition, 0, layout.horizontalMaximum);
        layout.video = QRect(-hp, 0, w, h);
    } else if (taller) {
        // No horizontal bar takes height here, so the range is the plain overflow.
        layout.verticalMaximum = std::max(0, h - a.height());
        layout.horizontalMaximum = 0;
        const int margin = (a.width() - w) / 2;
        a.adjust(margin, 0, -margin, 0);
        const int barLeft = std::min(a.right() + 1, area.right() + 1 - barWidth);
        a.setRight(std::min(a.right(), barLeft - 1));
        layout.container = a;
        layout.verticalBar = true;
        layout.verticalRect = QRect(barLeft, a.top(), barWidth, a.height());
        const int vp = std::clamp(verticalPosition, 0, layout.verticalMaximum);
        layout.video = QRect(0, -vp, w, h);
    } else {
        layout.horizontalMaximum = layout.verticalMaximum = 0;
        layout.container =
            QRect(a.left() + (a.width() - w) / 2, a.top() + (a.height() - h) / 2, w, h);
        layout.video = QRect(0, 0, w, h);
    }
    return layout;
}

int PanPosition(int old, int down, int latest, int maximum) {
    // Dragging from 100 to 70 raises a position of 50 to 80, so the picture follows the pointer.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    return std::clamp(old + (down - latest), 0, std::max(0, maximum));
}
