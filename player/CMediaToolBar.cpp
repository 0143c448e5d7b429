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
constexpr PlayerIcon kImages[] = {
    PlayerIcon::FullScreen, PlayerIcon::Play,    PlayerIcon::Pause,        PlayerIcon::Stop,
    PlayerIcon::Previous,   PlayerIcon::Rewind,  PlayerIcon::Forward,      PlayerIcon::Next,
    PlayerIcon::Zoom,       PlayerIcon::Speaker, PlayerIcon::MutedSpeaker,
};
} // namespace

CMediaToolBar::CMediaToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CMediaToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setContextMenuPolicy(Qt::PreventContextMenu);

    m_PositionSlider = new QSlider(Qt::Horizontal, this);
    m_PositionSlider->setObjectName(QStringLiteral("PositionSlider"));
    m_PositionSlider->setRange(0, 100);
    m_PositionSlider->setPageStep(10);
    m_PositionSlider->setTickPosition(QSlider::NoTicks);
    m_PositionSlider->setFixedWidth(207);
    m_PositionSlider->setFocusPolicy(Qt::NoFocus);
    addWidget(m_PositionSlider);
    addSeparator();

    m_FullScreen = AddButton(PlayerIds::FullScreen, 0, "FullScreen");
    m_Play = AddButton(PlayerIds::Play, 1, "Play");
    m_Pause = AddButton(PlayerIds::Pause, 2, "Pause");
    m_Stop = AddButton(PlayerIds::Stop, 3, "Stop");
    addSeparator();
    m_Previous = AddButton(PlayerIds::PreviousTrack, 4, "PreviousTrack");
    m_Rewind = AddButton(PlayerIds::Rewind, 5, "Rewind");
    m_Forward = AddButton(PlayerIds::Forward, 6, "Forward");
    m_Next = AddButton(PlayerIds::NextTrack, 7, "NextTrack");
    addSeparator();

    m_ZoomButton = new QToolButton(this);
    m_ZoomButton->setObjectName(QStringLiteral("Zoom"));
    m_ZoomButton->setIcon(MakePlayerIcon(kImages[8], 24));
    m_ZoomButton->setIconSize(QSize(24, 24));
    m_ZoomButton->setToolTip(ToolTipText(PlayerIds::Zoom));
    m_ZoomButton->setAutoRaise(true);
    // The whole button opens the menu (the frame shows it); the arrow is drawn beside the icon.
    m_ZoomButton->setText(QStringLiteral("\u25BE"));
    m_ZoomButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(m_ZoomButton, &QToolButton::clicked, this, &CMediaToolBar::zoomMenuRequested);
    addWidget(m_ZoomButton);
    addSeparator();

    m_Mute = AddButton(PlayerIds::Mute, 9, "Mute");
    m_Mute->setCheckable(true);

    m_VolumeSlider = new QSlider(Qt::Horizontal, this);
    m_VolumeSlider->setObjectName(QStringLiteral("VolumeSlider"));
    m_VolumeSlider->setRange(0, 100);
    m_VolumeSlider->setPageStep(100);
    m_VolumeSlider->setTickPosition(QSlider::NoTicks);
    m_VolumeSlider->setFixedWidth(57);
    m_VolumeSlider->setToolTip(ToolTipText(PlayerIds::VolumeSlider));
    m_VolumeSlider->setFocusPolicy(Qt::NoFocus);
    addWidget(m_VolumeSlider);
    addSeparator();

    m_TimeDisplay = new QLineEdit(this);
    m_TimeDisplay->setObjectName(QStringLiteral("TimeDisplay"));
    m_TimeDisplay->setReadOnly(true);
    m_TimeDisplay->setFocusPolicy(Qt::NoFocus);
    m_TimeDisplay->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const int textWidth = m_TimeDisplay->fontMetrics().horizontalAdvance(WidestTime());
    // Room for the frame and the text margins around the widest text.
    m_TimeDisplay->setFixedWidth(textWidth + 16);
    m_TimeDisplay->setAlignment(Qt::AlignCenter);
    addWidget(m_TimeDisplay);

    WireSlider(m_PositionSlider, true);
    WireSlider(m_VolumeSlider, false);
}

QAction* CMediaToolBar::AddButton(int id, int image, const char* name) {
    QAction* action = addAction(MakePlayerIcon(kImages[image], 24), ToolTipText(id));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(ToolTipText(id));
    action->setData(id);
    return action;
}

void CMediaToolBar::ShowMuted(bool muted) {
    m_Mute->setIcon(MakePlayerIcon(muted ? kImages[10] : kImages[9], 24));
    m_VolumeSlider->setEnabled(!muted);
    update();
}

void CMediaToolBar::WireSlider(QSlider* slider, bool position) {
    auto pass = [this, position](int value) {
        if (value < 0) {
            return;
        }
        if (position) {
            emit seekRequested(value);
        } else {
            emit volumeRequested(value);
        }
    };
    connect(slider, &QAbstractSlider::actionTriggered, this, [slider, pass](int action) {
        // Runs before the slider applies the action: work from its current position.
        pass(SliderActionValue(action,
                               action == QAbstractSlider::SliderMove ? slider->sliderPosition()
                                                                     : slider->value(),
                               slider->pageStep(), slider->minimum(), slider->maximum()));
    });
    connect(slider, &QAbstractSlider::sliderReleased, this,
            [slider, pass] { pass(slider->sliderPosition()); });
}
