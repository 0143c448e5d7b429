/*
 * Holds at most one unconverted frame and one image, and turns the frame into the image inside
 * paintEvent. The setters store their input and call update(), so of several frames arriving
 * between two paints just the last is converted. A still and a frame displace each other: the one
 * set later is painted next.
 */
#include "CVideoSurface.h"

#include "PlayerLog.h"

#include <QPaintEvent>
#include <QPainter>

CVideoSurface::CVideoSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("VideoWindow"));
    setAccessibleName(QStringLiteral("Picture"));
    // Mouse input goes to the container (panning, the right-click menu).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel is painted below; no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CVideoSurface::SetStill(const QImage& image) {
    // A frame still waiting would otherwise be converted over the still in the next paint.
    m_pending = QVideoFrame();
    m_paintLogged = false;
    m_image = image;
    m_stillPending = !image.isNull();
    update();
}

void CVideoSurface::SetFrame(const QVideoFrame& frame) {
    if (!frame.isValid()) {
        return; // the device stopped: keep the last picture
    }
    m_pending = frame;
    // A frame that arrives before the still was painted cancels stillPainted() for it.
    m_stillPending = false;
    update();
}

void CVideoSurface::Clear() {
    m_pending = QVideoFrame();
    m_paintLogged = false;
    m_stillPending = false;
    m_image = QImage();
    update();
}

void CVideoSurface::paintEvent(QPaintEvent* event) {
    if (m_pending.isValid()) {
        const QImage converted = m_pending.toImage();
        // Released even when the conversion failed; the previous image is then painted again.
        m_pending = QVideoFrame();
        if (!converted.isNull()) {
            m_image = converted;
        }
    }
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    if (m_image.size() != size()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    painter.drawImage(rect(), m_image);
    if (!m_paintLogged) {
        m_paintLogged = true;
        qCInfo(lcPlayer, "first picture painted, %dx%d", width(), height());
    }
    if (m_stillPending) {
        // Cleared before the signal, so that a slot calling SetStill() directly keeps its new
        // request.
        m_stillPending = false;
        emit stillPainted();
    }
}

#include "moc_CVideoSurface.cpp"
