#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

class QWidget;

namespace qtest {

// Shows the window and makes it active, so that focus changes really happen.
bool Activer(QWidget& fenetre);

// Shows a form as the modal loop would, runs the script on it, returns the form's result.
int piloter(QDialog& form, const std::function<void(QDialog&)>& script);

// The form's child of that name; the test fails when there is none.
template <class T = QWidget>
T* enfant(QDialog& form, const char* nom) {
    T* w = form.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(w, nullptr) << nom;
    return w;
}

// Clicks the form's button of that name (the test fails when there is none); the form's result.
int cliquer(QDialog& form, const char* bouton);

// Replaces a box's text as typed on the keyboard.
void taper(QLineEdit* e, const QString& texte);

// Types into whatever holds the focus, as a typist does: nothing is cleared first, each
// character goes to the focus of the moment.
void frapper(const QString& texte);
// One key to whatever holds the focus.
void touche(int cle, Qt::KeyboardModifiers mods = Qt::NoModifier);

} // namespace qtest
