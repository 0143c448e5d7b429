#pragma once

// The player's pictures, drawn by hand at run time: toolbar buttons, window buttons, the program
// icon, the video file-type icon and the "no picture" mark.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The application-workspace colour: the view's background and the playlist's.
inline constexpr QRgb kAppWorkspaceRgb = 0xFFABABAB;

enum class PlayerIcon {
    FullScreen,
    Play,
    Pause,
    Stop,
    Previous,
    Rewind,
    Forward,
    Next,
    Zoom,
    Speaker,
    MutedSpeaker,
    Minimize,
    Restore,
    Close,
    Program,
    VideoFile,
};

// An image of the given size; `disabled` gives the greyed form. Safe off the GUI thread.
QImage DrawPlayerIconImage(PlayerIcon icon, int size, bool disabled = false);
QPixmap DrawPlayerIcon(PlayerIcon icon, int size, bool disabled = false);
// Normal and disabled forms together.
QIcon MakePlayerIcon(PlayerIcon icon, int size);
// The mark put on a playlist picture that could not be made (16 x 12).
QImage NoPictureMark();
