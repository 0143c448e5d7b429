/*
 * Makes Enter, Down and Up move the focus within a fixed list of widgets. The constructor filters
 * each widget's events; accepted keys go to NaviguerChamps with the list and are consumed, and
 * other events take the normal path.
 */
#include "UNavigation.h"

#include "UCVFormulaires.h"
#include "UCVSaisie.h"

#include <QAbstractButton>
#include <QKeyEvent>

TNavigation::TNavigation(QWidget* form, const QList<QWidget*>& champs)
    : QObject(form), m_champs(champs) {
    InstallerSaisieClavier();
    for (QWidget* w : m_champs) {
        w->installEventFilter(this);
    }
}

bool TNavigation::eventFilter(QObject* objet, QEvent* evenement) {
    if (evenement->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evenement);
        const int t = k->key();
        // A button keeps Enter for itself: it presses it.
        const bool entree = t == Qt::Key_Return || t == Qt::Key_Enter;
        // The keypad flag is masked out so that keypad Enter counts; any other modifier leaves the
        // key to the field.
        if ((entree || t == Qt::Key_Down || t == Qt::Key_Up) &&
            !(entree && qobject_cast<QAbstractButton*>(objet)) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            NaviguerChamps(qobject_cast<QWidget*>(objet), t, m_champs);
            return true;
        }
    }
    return QObject::eventFilter(objet, evenement);
}

#include "moc_UNavigation.cpp"
