#pragma once

// The strip across the top of the screen that carries the media toolbar and the window-control
// toolbar in full-screen mode, drawn over the video.

#include <QFrame>

class QHBoxLayout;
class QToolBar;

class CToolBarContainer : public QFrame {
    Q_OBJECT
public:
    explicit CToolBarContainer(QWidget* parent);

    // The media toolbar goes at the left, the window-control toolbar at the right edge.
    void TakeMediaToolBar(QToolBar* toolBar);
    void TakeCornerToolBar(QToolBar* toolBar);
    // Across the top of the parent, as tall as the media toolbar.
    void PlaceOnTop(int mediaHeight);

private:
    QHBoxLayout* m_layout = nullptr;
};
