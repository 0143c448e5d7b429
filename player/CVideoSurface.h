#pragma once

// The picture of the video window: a plain child widget that paints the latest frame scaled to
// its own size. Being an ordinary widget, it is clipped by the view's viewport like any other
// (a native video window would be drawn over the scroll bars and the toolbars around it).

#include <QImage>
#include <QVideoFrame>
#include <QWidget>

class CVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit CVideoSurface(QWidget* parent);

    // A picture shown until the player delivers frames (the first frame, decoded on opening).
    void SetStill(const QImage& image);
    // The player's latest frame; converted only when it is painted, so that frames arriving
    // faster than the screen is painted cost nothing.
    void SetFrame(const QVideoFrame& frame);
    // No picture: the surface paints black until the next one.
    void Clear();

    bool HasPicture() const { return !m_image.isNull() || m_pending.isValid(); }

signals:
    // The picture given to SetStill has been painted.
    void stillPainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVideoFrame m_pending;
    QImage m_image;
    bool m_paintLogged = false;
    bool m_stillPending = false;
};
