/*
 * Finds keyboard mnemonics, the letters after "&" in Qt texts, that two or more items offered at
 * the same time would share, and returns one line of text for each clash. ConflitsMnemoniques goes
 * through the combinations of tab pages when asked to, and for each state gathers the letters of
 * the visible controls and of the menu bar into one table. Menus are compared apart, with a table
 * each. The findings go into one list, cleared of repeats at the end because the same clash can
 * show in several states.
 */
#include "Mnemoniques.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace qtest {

namespace {

// The mnemonic letter of a text, upper case; empty when it has none ("&&" is a plain "&").
QString Lettre(const QString& texte) {
    // Stops one short of the end, so a final "&" counts for nothing. "R&&D &Plan" skips the pair
    // and gives P.
    for (qsizetype i = 0; i + 1 < texte.size(); ++i) {
        if (texte[i] == u'&') {
            if (texte[i + 1] == u'&') {
                ++i;
                continue;
            }
            return texte[i + 1].toUpper();
        }
    }
    return {};
}

using Table = QMap<QString, QStringList>;

void Noter(Table& t, const QString& texte) {
    const QString l = Lettre(texte);
    if (!l.isEmpty()) {
        t[l] << texte;
    }
}

void Conflits(const Table& t, const QString& ou, QStringList& sortie) {
    // A text noted twice counts twice, so two buttons with the same text clash as well.
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (it.value().size() > 1) {
            sortie << ou + QStringLiteral("Alt+") + it.key() + QStringLiteral(": « ") +
                          it.value().join(QStringLiteral(" » / « ")) + QStringLiteral(" »");
        }
    }
}

void Menu(QMenu* menu, QStringList& sortie, int profondeur = 0) {
    if (profondeur > 6) {
        return;
    }
    Table t;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) {
            continue;
        }
        Noter(t, a->text());
        if (a->menu()) {
            // A submenu gets its own table: its letters do not clash with its parent's.
            Menu(a->menu(), sortie, profondeur + 1);
        }
    }
    Conflits(t, QStringLiteral("menu « ") + menu->title() + QStringLiteral(" » "), sortie);
}

// What the window offers at once, in the state it is in.
Table Controles(QWidget* fenetre) {
    Table t;
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        // Asks what would show if the window did, so the window need not be on screen; controls on
        // hidden tab pages are left out.
        if (!w->isVisibleTo(fenetre)) {
            continue;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A toolbar button shows its action: the action's key is the window's, counted once.
            if (!(qobject_cast<QToolButton*>(b) && qobject_cast<QToolBar*>(b->parentWidget()))) {
                Noter(t, b->text());
            }
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            Noter(t, l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable()) {
            Noter(t, g->title());
        } else if (auto* barre = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < barre->count(); ++i) {
                if (barre->isTabVisible(i)) {
                    Noter(t, barre->tabText(i));
                }
            }
        }
    }
    // menuWidget() is tested first because menuBar() would create a bar in a window that has none.
    if (auto* mw = qobject_cast<QMainWindow*>(fenetre); mw && mw->menuWidget()) {
        for (QAction* a : mw->menuBar()->actions()) {
            if (a->isVisible()) {
                Noter(t, a->text());
            }
        }
    }
    return t;
}

// Tries the visible pages of tab widget k with those of the ones after it: 3 pages and 2 pages
// make 6 states. With no tab widget, the current state is checked once.
void Etats(QWidget* fenetre, const QList<QTabWidget*>& onglets, int k, QStringList& sortie) {
    if (k == onglets.size()) {
        Conflits(Controles(fenetre), QString(), sortie);
        return;
    }
    QTabWidget* tw = onglets.at(k);
    const int avant = tw->currentIndex();
    for (int i = 0; i < tw->count(); ++i) {
        if (!tw->isTabVisible(i)) {
            continue;
        }
        tw->setCurrentIndex(i);
        Etats(fenetre, onglets, k + 1, sortie);
    }
    // Leaves the window on the page it was found on.
    tw->setCurrentIndex(avant);
}

} // namespace

QStringList ConflitsMnemoniques(QWidget* fenetre, bool tousOnglets) {
    QStringList sortie;
    // Nested tab widgets multiply the states: a few levels are enough for the program's windows.
    QList<QTabWidget*> onglets;
    if (tousOnglets) {
        onglets = fenetre->findChildren<QTabWidget*>();
    }
    if (onglets.size() > 6) {
        onglets = onglets.mid(0, 6);
    }
    Etats(fenetre, onglets, 0, sortie);
    if (auto* mw = qobject_cast<QMainWindow*>(fenetre); mw && mw->menuWidget()) {
        for (QAction* a : mw->menuBar()->actions()) {
            if (a->menu()) {
                Menu(a->menu(), sortie);
            }
        }
    }
    for (QMenu* m : fenetre->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        Menu(m, sortie);
    }
    sortie.removeDuplicates();
    return sortie;
}

} // namespace qtest
