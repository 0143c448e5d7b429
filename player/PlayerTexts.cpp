/*
 * Maps a command number to its fixed English tooltip in a single switch, without any state. The
 * case labels need distinct values: two of these PlayerIds sharing a number would not compile.
 */
#include "PlayerTexts.h"

QString ToolTipText(int commandId) {
    switch (commandId) {
    case PlayerIds::FullScreen:
        return QStringLiteral("Full Screen");
    case PlayerIds::Play:
        return QStringLiteral("Play");
    case PlayerIds::Pause:
        return QStringLiteral("Pause");
    case PlayerIds::Stop:
        return QStringLiteral("Stop");
    case PlayerIds::PreviousTrack:
        return QStringLiteral("Previous track");
    case PlayerIds::Rewind:
        return QStringLiteral("Rewind");
    case PlayerIds::Forward:
        return QStringLiteral("Forward");
    case PlayerIds::NextTrack:
        return QStringLiteral("Next track");
    case PlayerIds::Zoom:
        return QStringLiteral("Zoom in");
    case PlayerIds::Mute:
        return QStringLiteral("Sound Mute");
    case PlayerIds::VolumeSlider:
        return QStringLiteral("Volume");
    case PlayerIds::Begining:
        return QStringLiteral("Begining");
    case PlayerIds::End:
        return QStringLiteral("End");
    case PlayerIds::ZoomOut:
        return QStringLiteral("Zoom out");
    case PlayerIds::Minimize:
        return QStringLiteral("Minimize");
    case PlayerIds::Restore:
        return QStringLiteral("Restore");
    case PlayerIds::Close:
        return QStringLiteral("Close");
    // Numbers without a case end here, among them PositionSlider, TimeDisplay and the Menu
    // entries. The result is a null QString, for which isEmpty() is true, so callers can test for
    // a missing tooltip that way.
    default:
        return {};
    }
}
