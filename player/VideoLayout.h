#pragma once

// Where the zoomed video, its container and the scroll bars go inside the view's area.

#include <QRect>
#include <QSize>

struct VideoLayout {
    QRect container; // in the view's coordinates; empty hides the video
    QRect video;     // inside the container; its size is the zoomed size
    bool horizontalBar = false;
    bool verticalBar = false;
    bool corner = false;
    QRect horizontalRect; // in the view's coordinates
    QRect verticalRect;
    QRect cornerRect;
    // Scroll ranges in pixels (0 to overflow), page 100.
    int horizontalMaximum = 0;
    int verticalMaximum = 0;
};

// `native` empty means the file has no picture. `barWidth` is the thickness of a vertical scroll
// bar, `barHeight` that of a horizontal one; the scroll positions place the video inside its
// container.
VideoLayout ComputeVideoLayout(QSize native, int zoom, const QRect& area, int barWidth,
                               int barHeight, int horizontalPosition = 0, int verticalPosition = 0);

// A scroll position after dragging from `down` to `latest`, kept within 0 and `maximum`.
int PanPosition(int old, int down, int latest, int maximum);
