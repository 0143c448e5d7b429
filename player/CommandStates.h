#pragma once

// Which commands of the player are enabled, and how the right-click menu reads, for a given
// state of the view.

#include <QString>
#include <QtGlobal>

struct PlayerStatus {
    int playState = 0; // 0 stopped, 1 playing, 2 paused
    qint64 position = 0;
    qint64 length = 0;
    int currentIndex = 0;
    int count = 0;
    int zoom = 100;
    bool fullScreen = false;
};

struct CommandStates {
    bool play = false;
    bool pause = false;
    bool stop = false;
    bool rewind = false;
    bool forward = false;
    bool previous = false;
    bool next = false;
};

CommandStates ComputeCommandStates(const PlayerStatus& status);

struct PopupMenuState {
    QString playText; // "Play" or "Pause"
    bool stopEnabled = false;
    bool rewindEnabled = false;
    bool forwardEnabled = false;
    bool fullScreenChecked = false;
    int zoomChecked = 100; // the zoom item with the radio mark
};

PopupMenuState ComputePopupMenuState(const PlayerStatus& status);

// The result of a slider action (QAbstractSlider::SliderAction): the value to pass on, or -1 when
// the action does nothing.
int SliderActionValue(int action, int position, int pageStep, int minimum, int maximum);
