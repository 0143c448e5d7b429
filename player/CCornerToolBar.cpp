/*
 * Builds a fixed black toolbar with three actions and leaves their handling to whoever connects to
 * the public action pointers.
 */
#include "CCornerToolBar.h"

#include "PlayerIcons.h"
#include "PlayerTexts.h"

#include <QAction>
#include <QToolButton>

CCornerToolBar::CCornerToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CCornerToolBar"));
    setAccessibleName(QStringLiteral("Window buttons"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setFixedHeight(27);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setStyleSheet(QStringLiteral("QToolBar#CCornerToolBar { background: black; border: none; }"));
    // The id serves twice: it selects the tooltip text and is stored as the action's data, so a
    // receiver can tell the actions apart by it.
    auto add = [this](PlayerIcon icon, int id, const char* name) {
        QAction* action = addAction(MakePlayerIcon(icon, 16), ToolTipText(id));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(ToolTipText(id));
        action->setData(id);
        return action;
    };
    m_minimize = add(PlayerIcon::Minimize, PlayerIds::Minimize, "Minimize");
    m_restore = add(PlayerIcon::Restore, PlayerIds::Restore, "Restore");
    m_close = add(PlayerIcon::Close, PlayerIds::Close, "Close");
    // Shown only when the bar is too narrow for its buttons.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        // The button belongs to Qt and is found by its internal object name; if no such child
        // exists, this step is skipped.
        more->setAccessibleName(QStringLiteral("More buttons"));
    }
}

#include "moc_CCornerToolBar.cpp"
