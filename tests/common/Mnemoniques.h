#pragma once

#include <QStringList>

class QWidget;

namespace qtest {

// The Alt+letter keys that two things reachable at once in `fenetre` share: its visible buttons,
// labels with a buddy, group boxes and tab titles, its menu bar's titles, and, menu by menu, the
// entries of each menu (with their sub-menus). Each clash reads "Alt+D: « Editer le &Menu » /
// « &Divers »". With `onglets`, every page of every tab widget is looked at in turn (a window
// whose tab changes have no side effects); else the window as it is.
QStringList ConflitsMnemoniques(QWidget* fenetre, bool onglets = false);

} // namespace qtest
