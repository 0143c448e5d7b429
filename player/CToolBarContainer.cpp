#include "CToolBarContainer.h"

#include <QHBoxLayout>
#include <QToolBar>

#include <algorithm>

CToolBarContainer::CToolBarContainer(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CToolBarContainer"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // Its own window, so that it stays above the video's window.
    setAttribute(Qt::WA_NativeWindow);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    hide();
}

void CToolBarContainer::TakeMediaToolBar(QToolBar* toolBar) {
    toolBar->setParent(this);
    m_layout->insertWidget(0, toolBar, 0, Qt::AlignTop | Qt::AlignLeft);
    toolBar->show();
}

void CToolBarContainer::TakeCornerToolBar(QToolBar* toolBar) {
    toolBar->setParent(this);
    m_layout->addWidget(toolBar, 0, Qt::AlignTop | Qt::AlignRight);
}

void CToolBarContainer::PlaceOnTop(int mediaHeight) {
    if (parentWidget() != nullptr) {
        setGeometry(0, 0, parentWidget()->width(), std::max(mediaHeight - 1, 27));
    }
    raise();
}
