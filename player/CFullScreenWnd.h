#pragma once

// The container between the view and the video window: it takes the mouse, so that a zoomed
// video can be panned by dragging it, and asks for the right-click menu.

#include <QPoint>
#include <QTimer>
#include <QWidget>

class CFullScreenWnd : public QWidget {
    Q_OBJECT
public:
    explicit CFullScreenWnd(QWidget* parent);

    // Panning is possible only while a scroll bar is shown.
    void SetPannable(bool pannable);
    bool IsPannable() const { return m_pannable; }

signals:
    // The video is to move by (down - latest): add it to the scroll positions.
    void panRequested(int dx, int dy);
    void contextMenuRequested(const QPoint& globalPosition);
    // Any mouse move, in this widget's coordinates.
    void mouseMoved(const QPoint& position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnPanTimer();

    QPoint m_down;
    QPoint m_latest;
    bool m_buttonDown = false;
    bool m_pannable = false;
    QTimer m_panTimer; // id 101 of the original window, 100 ms
};
