/*
 * Pure functions that derive the command states, the menu state and slider values from their
 * arguments alone. They keep nothing between calls, so callers have to ask again after a change of
 * status.
 */
#include "CommandStates.h"

#include <QAbstractSlider>

#include <algorithm>

namespace {
constexpr qint64 kRewindThresholdMs = 50;
}

CommandStates ComputeCommandStates(const PlayerStatus& status) {
    CommandStates states;
    states.play = status.playState != 1;
    states.pause = status.playState == 1;
    states.stop = status.playState != 0;
    // Strictly greater: at 50 ms rewind is still off, at 51 ms it is on.
    states.rewind = status.position > kRewindThresholdMs;
    states.forward = status.position != status.length;
    states.previous = status.currentIndex > 0;
    // An empty list gives 0 < -1, so next is off, as previous is.
    states.next = status.currentIndex < status.count - 1;
    return states;
}

PopupMenuState ComputePopupMenuState(const PlayerStatus& status) {
    PopupMenuState state;
    state.playText = status.playState == 1 ? QStringLiteral("Pause") : QStringLiteral("Play");
    state.stopEnabled = status.playState != 0;
    state.rewindEnabled = status.position > kRewindThresholdMs;
    state.forwardEnabled = status.position != status.length;
    state.fullScreenChecked = status.fullScreen;
    state.zoomChecked = status.zoom;
    return state;
}

// Page steps stop at the range's ends: position 95, step 10 and maximum 100 give 100. The answer
// -1 is distinct from a value only while minimum is 0 or more.
int SliderActionValue(int action, int position, int pageStep, int minimum, int maximum) {
    switch (action) {
    case QAbstractSlider::SliderPageStepSub:
        return std::max(minimum, position - pageStep);
    case QAbstractSlider::SliderPageStepAdd:
        return std::min(maximum, position + pageStep);
    case QAbstractSlider::SliderMove:
        return position;
    default:
        return -1;
    }
}
