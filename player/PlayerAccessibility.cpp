/*
 * Supplies Qt with accessibility interfaces for the player's containers. Once installed, the
 * factory is asked by Qt for an object's interface; it answers for widgets that
 * IsPlayerContainer() accepts and returns null for others. The interface it creates builds its
 * child list anew at each query, so the list follows widgets being shown and hidden.
 */
#include "PlayerAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// The containers whose hidden children are left out of the tree.
bool IsPlayerContainer(const QObject* object) {
    static const char* const kClasses[] = {"CMainFrame",        "CChildView",     "CFullScreenWnd",
                                           "CToolBarContainer", "CCornerToolBar", "CMediaToolBar",
                                           "CDlgBarListView"};
    for (const char* name : kClasses) {
        // Compares names through the meta-object and accepts subclasses too, so a renamed class
        // must be renamed in this list as well.
        if (object->inherits(name)) {
            return true;
        }
    }
    // The frame's central widget, which holds the view and the playlist bar.
    return object->objectName() == QLatin1String("CentralWidget");
}

class VisibleChildrenAccessible : public QAccessibleWidget {
public:
    VisibleChildrenAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    // The count, the lookup by index and the reverse lookup all go through Children(), which keeps
    // their numbering in step. An index is valid only until a child is shown or hidden.
    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children.at(index))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is no widget casts to null, which Children() never contains, so the
        // answer is -1.
        return child == nullptr
                   ? -1
                   : static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Children() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Dialogs and other top-level windows parented here are not part of the container's
            // content. isHidden() tells the child's own state: hiding the container does not empty
            // its list.
            if (child != nullptr && !child->isWindow() && !child->isHidden()) {
                shown.append(child);
            }
        }
        return shown;
    }
};

QAccessibleInterface* PlayerAccessibleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !IsPlayerContainer(object)) {
        // Null lets Qt go on to its other factories.
        return nullptr;
    }
    QAccessible::Role role = QAccessible::Pane;
    if (object->inherits("CMainFrame")) {
        role = QAccessible::Window;
    } else if (object->inherits("QToolBar")) {
        role = QAccessible::ToolBar;
    }
    return new VisibleChildrenAccessible(widget, role);
}

} // namespace

void InstallPlayerAccessibility() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&PlayerAccessibleFactory);
    }
}
