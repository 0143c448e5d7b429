/*
 * Turns left-button drags into pan requests at a limited rate. A press stores the starting point,
 * moves update the latest point and start a single-shot 100 ms timer, and the timer emits the
 * difference and makes the latest point the new start. A burst of moves thus becomes one request,
 * and successive requests add up to the whole drag.
 */
#include "CFullScreenWnd.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

CFullScreenWnd::CFullScreenWnd(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CFullScreenWnd"));
    setAccessibleName(QStringLiteral("Picture area"));
    setMouseTracking(true);
    m_panTimer.setSingleShot(true);
    m_panTimer.setInterval(100);
    connect(&m_panTimer, &QTimer::timeout, this, &CFullScreenWnd::OnPanTimer);
}

void CFullScreenWnd::SetPannable(bool pannable) {
    m_pannable = pannable;
    if (pannable) {
        setCursor(m_buttonDown ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    } else {
        unsetCursor();
    }
}

void CFullScreenWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_buttonDown = true;
        m_down = m_latest = event->position().toPoint();
        if (m_pannable) {
            setCursor(Qt::ClosedHandCursor);
        }
    }
    QWidget::mousePressEvent(event);
}

void CFullScreenWnd::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint());
    if (m_buttonDown && (event->buttons() & Qt::LeftButton) && m_pannable) {
        m_latest = event->position().toPoint();
        // A running timer is left alone: restarting it at every move would hold the request back
        // until the mouse rested.
        if (!m_panTimer.isActive()) {
            m_panTimer.start();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CFullScreenWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_buttonDown = false;
        if (m_pannable) {
            setCursor(Qt::OpenHandCursor);
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void CFullScreenWnd::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuRequested(event->globalPos());
}

void CFullScreenWnd::OnPanTimer() {
    // Dragging from (100, 50) to (90, 70) gives (10, -20), so the picture follows the mouse when
    // this is added to the scroll positions.
    const QPoint delta = m_down - m_latest;
    m_down = m_latest;
    // Panning may have been switched off while the timer was running.
    if (m_pannable) {
        emit panRequested(delta.x(), delta.y());
    }
}

#include "moc_CFullScreenWnd.cpp"
