/*
 * Drives windows and forms in GUI tests through Qt events. frapper and touche send their keys to
 * whichever widget holds the focus, so the window must be active first; cliquer and taper aim at
 * one given widget. A missing button or focus is reported as a non-fatal failure and the step is
 * skipped.
 */
#include "Saisie.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace qtest {

bool Activer(QWidget& fenetre) {
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    fenetre.activateWindow();
    return QTest::qWaitForWindowActive(&fenetre);
}

int piloter(QDialog& form, const std::function<void(QDialog&)>& script) {
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    script(form);
    // Delivers what the script left queued, so that its effects count in the result.
    QCoreApplication::processEvents();
    return form.result();
}

int cliquer(QDialog& form, const char* bouton) {
    auto* b = form.findChild<QPushButton*>(QString::fromLatin1(bouton));
    EXPECT_NE(b, nullptr) << bouton;
    if (b) {
        QTest::mouseClick(b, Qt::LeftButton);
    }
    return form.result();
}

void taper(QLineEdit* e, const QString& texte) {
    e->setFocus();
    // Delete on the whole selection empties the box, so an empty texte simply clears it.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar c : texte) {
        // keyClicks refuses text outside Latin-1; each character goes as its own key event.
        QTest::sendKeyEvent(QTest::KeyAction::Click, e, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

void frapper(const QString& texte) {
    for (const QChar c : texte) {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr) << "no focus for " << QString(c).toStdString();
        if (!w) {
            return;
        }
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

void touche(int cle, Qt::KeyboardModifiers mods) {
    QWidget* w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr);
    if (w) {
        QTest::keyClick(w, Qt::Key(cle), mods);
    }
}

} // namespace qtest
