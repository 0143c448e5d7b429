#include "CCornerToolBar.h"

#include "PlayerIcons.h"
#include "PlayerTexts.h"

#include <QAction>

CCornerToolBar::CCornerToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("CCornerToolBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setFixedHeight(27);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setStyleSheet(QStringLiteral("QToolBar#CCornerToolBar { background: black; border: none; }"));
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
}
