/*
 * Gives the menu tests a file with a fixed day and helpers for typing into widgets and naming the
 * focused one.
 */
#include "MenusTestUtil.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace qtest {

FichierMenus::FichierMenus() {
    // Replaces the module's source of today's date, so results do not depend on the day the tests
    // run.
    module().Aujourdhui = [] { return J(4, 3); };
}

void FichierMenus::rafraichir() {
    for (TTable* t : {&module().db_menu_menu, &module().db_menu_effect, &module().db_menu_liste}) {
        t->Refresh();
    }
}

void Taper(QWidget* w, const QString& texte) {
    for (const QChar c : texte) {
        if (c == u'\n') {
            QTest::keyClick(w, Qt::Key_Return);
        } else if (c.unicode() < 0x80 && c.isPrint()) {
            QTest::keyClicks(w, QString(c));
        } else {
            // keyClicks reduces each character to Latin-1, which has no Arabic letters, so the
            // text travels in the event itself.
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QString Focus() {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace qtest
