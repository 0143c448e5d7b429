#include "CToolBarContainer.h"

#include <QHBoxLayout>
#include <QToolBar>

#include <algorithm>

CToolBarContainer::CToolBarContainer(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CToolBarContainer"));
    setAccessibleName(QStringLiteral("Full-screen toolbars"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // Drawn in the frame's own window and kept above the video by raise(): a native window
    // here would make its siblings native too, and the window system may then stack the
    // picture over the strip.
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

#include "moc_CToolBarContainer.cpp"
