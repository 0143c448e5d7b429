#pragma once

// Where the mouse makes the hidden bars of the full-screen mode come back.

#include <QPoint>

struct BarZone {
    int stripHeight = 0;     // height of the toolbar strip at the top
    bool hasListBar = false; // the play list has more than one entry
    int listBarTop = 0;      // top of the playlist bar, in the frame's coordinates
    int scrollBarRaise = 0;  // height of the video's horizontal scroll bar - 1 when shown
};

bool InBarZone(const QPoint& mouse, const BarZone& zone);

// The auto-hide periods: while the bars are shown, and while they are hidden.
inline constexpr int kAutoHideShownMs = 2000;
inline constexpr int kAutoHideHiddenMs = 100;
