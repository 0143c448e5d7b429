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

    QAction* m_fullScreen = nullptr;
    QAction* m_play = nullptr;
    QAction* m_pause = nullptr;
    QAction* m_stop = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_rewind = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_next = nullptr;
    QAction* m_mute = nullptr;
    QToolButton* m_zoomButton = nullptr;
    QSlider* m_positionSlider = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QLineEdit* m_timeDisplay = nullptr;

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
