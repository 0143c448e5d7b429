#pragma once

// The small window-control toolbar of the full-screen mode: Minimize, Restore, Close.

#include <QToolBar>

class QAction;

class CCornerToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CCornerToolBar(QWidget* parent);

    QAction* m_minimize = nullptr;
    QAction* m_restore = nullptr;
    QAction* m_close = nullptr;
};
