/*
 * Builds the media toolbar and turns slider input into seek and volume signals, without
 * controlling playback itself. The buttons are plain actions that the owner connects, and the zoom
 * button merely asks for its menu. WireSlider listens to slider actions and releases, not to value
 * changes, so calling setValue to show the playing position does not come back as a seek request.
 */
#include "CMediaToolBar.h"

#include "CommandStates.h"
#include "PlayerIcons.h"
#include "PlayerTexts.h"

#include <QAction>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

namespace {
// The constructor and ShowMuted pick pictures by their index here: 0 to 7 for the playback
// buttons, 8 for zoom, 9 for the speaker and 10 for the muted speaker. A picture inserted in the
// middle shifts those after it.
constexpr PlayerIcon kImages[] = {
    PlayerIcon::FullScreen, PlayerIcon::Play,    PlayerIcon::Pause,        PlayerIcon::Stop,
    PlayerIcon::Previous,   PlayerIcon::Rewind,  PlayerIcon::Forward,      PlayerIcon::Next,
    PlayerIcon::Zoom,       PlayerIcon::Speaker, PlayerIcon::MutedSpeaker,
};
} // namespace

CMediaToolBar::CMediaToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CMediaToolBar"));
    setAccessibleName(QStringLiteral("Media toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);

    m_positionSlider = new QSlider(Qt::Horizontal, this);
    m_positionSlider->setObjectName(QStringLiteral("PositionSlider"));
    m_positionSlider->setAccessibleName(QStringLiteral("Position"));
    // The slider counts in percent of the video length, so a page step of 10 is a tenth of the
    // video.
    m_positionSlider->setRange(0, 100);
    m_positionSlider->setPageStep(10);
    m_positionSlider->setTickPosition(QSlider::NoTicks);
    m_positionSlider->setFixedWidth(207);
    // The sliders and the time display refuse the focus, so using them does not take the keyboard
    // away from the video view.
    m_positionSlider->setFocusPolicy(Qt::NoFocus);
    addWidget(m_positionSlider);
    addSeparator();

    m_fullScreen = AddButton(PlayerIds::FullScreen, 0, "FullScreen");
    m_play = AddButton(PlayerIds::Play, 1, "Play");
    m_pause = AddButton(PlayerIds::Pause, 2, "Pause");
    m_stop = AddButton(PlayerIds::Stop, 3, "Stop");
    addSeparator();
    m_previous = AddButton(PlayerIds::PreviousTrack, 4, "PreviousTrack");
    m_rewind = AddButton(PlayerIds::Rewind, 5, "Rewind");
    m_forward = AddButton(PlayerIds::Forward, 6, "Forward");
    m_next = AddButton(PlayerIds::NextTrack, 7, "NextTrack");
    addSeparator();

    m_zoomButton = new QToolButton(this);
    m_zoomButton->setObjectName(QStringLiteral("Zoom"));
    m_zoomButton->setIcon(MakePlayerIcon(kImages[8], 24));
    m_zoomButton->setIconSize(QSize(24, 24));
    m_zoomButton->setToolTip(ToolTipText(PlayerIds::Zoom));
    m_zoomButton->setAccessibleName(ToolTipText(PlayerIds::Zoom));
    m_zoomButton->setAutoRaise(true);
    // The whole button opens the menu (the frame shows it); the arrow is drawn beside the icon.
    m_zoomButton->setText(QStringLiteral("\u25BE"));
    m_zoomButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_zoomButton, &QToolButton::clicked, this, &CMediaToolBar::zoomMenuRequested);
    addWidget(m_zoomButton);
    addSeparator();

    m_mute = AddButton(PlayerIds::Mute, 9, "Mute");
    m_mute->setCheckable(true);

    m_volumeSlider = new QSlider(Qt::Horizontal, this);
    m_volumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
    m_volumeSlider->setRange(0, 100);
    // One page step spans the whole range, so from any volume it reaches 0 or 100.
    m_volumeSlider->setPageStep(100);
    m_volumeSlider->setTickPosition(QSlider::NoTicks);
    m_volumeSlider->setFixedWidth(57);
    m_volumeSlider->setToolTip(ToolTipText(PlayerIds::VolumeSlider));
    m_volumeSlider->setAccessibleName(ToolTipText(PlayerIds::VolumeSlider));
    m_volumeSlider->setFocusPolicy(Qt::NoFocus);
    addWidget(m_volumeSlider);
    addSeparator();

    m_timeDisplay = new QLineEdit(this);
    m_timeDisplay->setObjectName(QStringLiteral("TimeDisplay"));
    m_timeDisplay->setAccessibleName(QStringLiteral("Time"));
    m_timeDisplay->setReadOnly(true);
    m_timeDisplay->setFocusPolicy(Qt::NoFocus);
    m_timeDisplay->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The font has to be set before this measurement; the width is fixed afterwards, so the bar
    // does not shift as the time changes.
    const int textWidth = m_timeDisplay->fontMetrics().horizontalAdvance(WidestTime());
    // Room for the frame and the text margins around the widest text.
    m_timeDisplay->setFixedWidth(textWidth + 16);
    m_timeDisplay->setAlignment(Qt::AlignCenter);
    addWidget(m_timeDisplay);

    // Shown only when the bar is too narrow for its buttons.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QStringLiteral("More buttons"));
    }

    // The flag selects the signal: true emits seekRequested, false volumeRequested.
    WireSlider(m_positionSlider, true);
    WireSlider(m_volumeSlider, false);
}

// Creates an action whose tool tip text also serves as its label. The image is an index into
// kImages, the name becomes the object name and the id is kept as the action's data.
QAction* CMediaToolBar::AddButton(int id, int image, const char* name) {
    QAction* action = addAction(MakePlayerIcon(kImages[image], 24), ToolTipText(id));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(ToolTipText(id));
    action->setData(id);
    return action;
}

// Changes the looks only: the checked state of the mute action is not touched and no signal asks
// for a volume, so this can be called in answer to a mute command.
void CMediaToolBar::ShowMuted(bool muted) {
    m_mute->setIcon(MakePlayerIcon(muted ? kImages[10] : kImages[9], 24));
    m_volumeSlider->setEnabled(!muted);
    update();
}

void CMediaToolBar::WireSlider(QSlider* slider, bool position) {
    auto pass = [this, position](int value) {
        // Both sliders start at 0, so a negative value is no position and is not passed on.
        if (value < 0) {
            return;
        }
        if (position) {
            emit seekRequested(value);
        } else {
            emit volumeRequested(value);
        }
    };
    // During a drag sliderPosition() is already the new place while value() may lag behind. For a
    // page or single step value() is still the old one, which is the base the step has to be added
    // to; sliderPosition() would count the step twice.
    connect(slider, &QAbstractSlider::actionTriggered, this, [slider, pass](int action) {
        // Runs before the slider applies the action: work from its current position.
        pass(SliderActionValue(action,
                               action == QAbstractSlider::SliderMove ? slider->sliderPosition()
                                                                     : slider->value(),
                               slider->pageStep(), slider->minimum(), slider->maximum()));
    });
    // Sends the final position once more when the handle is let go, so the end of a drag is passed
    // on even if no further move action follows.
    connect(slider, &QAbstractSlider::sliderReleased, this,
            [slider, pass] { pass(slider->sliderPosition()); });
}

#include "moc_CMediaToolBar.cpp"
