#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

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

// Walks the form's boxes with one key from the focus of the moment, until the focus leaves the
// boxes, stays or comes back; each box entered must have its whole text selected. A box left
// empty is given a text first, so that a missing selection shows. Returns the boxes entered
// without it ("name by key"), and adds every box entered to `entres`.
QStringList SelectionsManquees(QDialog& form, int cle, Qt::KeyboardModifiers mods,
                               QStringList& entres);
// The same through each caption's Alt key, from another control.
QStringList MnemoniquesSansSelection(QDialog& form, QStringList& entres);

} // namespace qtest
