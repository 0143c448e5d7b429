#pragma once

// The player's own texts and command numbers.

#include <QString>

namespace PlayerIds {
constexpr int Play = 32771;
constexpr int Pause = 32772;
constexpr int Stop = 32773;
constexpr int Begining = 32774;
constexpr int Rewind = 32775;
constexpr int Forward = 32776;
constexpr int End = 32777;
constexpr int PositionSlider = 32778;
constexpr int Zoom = 32779;
constexpr int ZoomOut = 32780;
constexpr int Mute = 32781;
constexpr int VolumeSlider = 32782;
constexpr int TimeDisplay = 32783;
constexpr int FullScreen = 32784;
constexpr int PreviousTrack = 120;
constexpr int NextTrack = 121;
constexpr int Restore = 116;
constexpr int Close = 117;
constexpr int Minimize = 118;
constexpr int MenuPlayPause = 32810;
constexpr int MenuStop = 32811;
constexpr int MenuRewind = 32798;
constexpr int MenuForward = 32807;
constexpr int MenuZoomFirst = 32812; // 25% to 150%: 32812 to 32817
constexpr int MenuFullScreen = 32820;
constexpr int MenuExit = 32805;
} // namespace PlayerIds

inline const QString kPlayerTitle = QStringLiteral("Vidora Pro Player");
// A recording of the package whose stream is damaged; %1 is its name.
inline const QString kDamagedRecording =
    QStringLiteral("The recording %1 is damaged and cannot be played.");

// A recording that cannot be opened; %1 is its name.
inline const QString kUnplayableRecording = QStringLiteral("The recording %1 cannot be played.");
inline const QString kNothingPlayable =
    QStringLiteral("None of the recordings of this list can be played.");
// A recording still being extracted from the package; %1 is its name.
inline const QString kWaitingForRecording =
    QStringLiteral("Loading %1... It will play as soon as it is ready.");
// How long a notice over the picture stays.
inline constexpr int kNoticeMs = 6000;

// The tooltip of a toolbar command, also for the commands without a button; empty when none.
QString ToolTipText(int commandId);
