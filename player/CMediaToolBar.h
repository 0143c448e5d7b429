#pragma once

// The media toolbar: position slider, playback buttons, zoom drop-down, mute, volume slider and
// the time display. Slider movements are passed on as seek and volume requests.

#include <QToolBar>

class QAction;
class QLineEdit;
class QMenu;
class QSlider;
class QToolButton;

class CMediaToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CMediaToolBar(QWidget* parent);

    QAction* m_FullScreen = nullptr;
    QAction* m_Play = nullptr;
    QAction* m_Pause = nullptr;
    QAction* m_Stop = nullptr;
    QAction* m_Previous = nullptr;
    QAction* m_Rewind = nullptr;
    QAction* m_Forward = nullptr;
    QAction* m_Next = nullptr;
    QAction* m_Mute = nullptr;
    QToolButton* m_ZoomButton = nullptr;
    QSlider* m_PositionSlider = nullptr;
    QSlider* m_VolumeSlider = nullptr;
    QLineEdit* m_TimeDisplay = nullptr;

    // Speaker or muted speaker on the mute button; the volume slider is disabled while muted.
    void ShowMuted(bool muted);

    // Width of the widest text the time display must hold, in its font.
    static QString WidestTime() { return QStringLiteral("888:88:88/888:88:88"); }

signals:
    void seekRequested(int percent);
    void volumeRequested(int volume);
    // The zoom button was pressed: the frame shows the zoom menu under it.
    void zoomMenuRequested();

private:
    QAction* AddButton(int id, int image, const char* name);
    void WireSlider(QSlider* slider, bool position);
};
