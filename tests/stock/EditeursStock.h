#pragma once

#include "FichierGestion.h"
#include "UListeDenrees.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qtest {

// Shows a form as the modal loop would, runs the script on it, returns the form's result.
inline int piloter(QDialog& form, const std::function<void(QDialog&)>& script) {
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    script(form);
    QCoreApplication::processEvents();
    return form.result();
}

template <class T = QWidget>
T* enfant(QDialog& form, const char* nom) {
    T* w = form.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
}

// Replaces a box's text as typed on the keyboard.
inline void taper(QLineEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : texte) {
        // keyClicks refuses text outside Latin-1; each character goes as its own key event.
        QTest::sendKeyEvent(QTest::KeyAction::Click, e, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

// The balances of a day as the main window keeps them, with the movement list filtered to it.
inline TListeDenrees& feuilleDuJour(Tfdb& m, const QDate& jour) {
    m.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour));
    m.SetActif(true);
    m.db_STOCK.SetFilter(QStringLiteral("date_op='") + jour.toString(QStringLiteral("dd/MM/yyyy")) +
                         u'\'');
    m.db_STOCK.SetFiltered(true);
    return static_cast<TListeDenrees&>(*m.ListeDenrees());
}

} // namespace qtest
