#pragma once

#include "FichierGestion.h"
#include "UFQorda.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <memory>

namespace qtest {

// The main window opened on a test file of 2009 whose "today" is 20 March 2009: three
// foodstuffs, movements on 3, 7 and 12 March, two suppliers (one with an invoice).
class FenetreQorda {
public:
    FenetreQorda();
    ~FenetreQorda();

    TFQorda& fenetre() { return *m_fenetre; }
    FichierGestion& fichier() { return m_fichier; }
    Tfdb& module() { return m_fichier.module(); }
    ScriptedDialogs& dialogues() { return m_fichier.dialogues(); }

    // Opens the file through the connect action, as the start timer does.
    void connecter();
    QAction* action(const char* nom) const;
    template <class T = QWidget>
    T* w(const char* nom) const {
        return m_fenetre->findChild<T*>(QString::fromLatin1(nom));
    }
    QString texte(const char* label) const { return w<QLabel>(label)->text(); }
    QDate jour() const;
    // Moves to `jour` through the date box, typed as a user does; `lisible` false for a text
    // the box must refuse.
    void taperJour(const QString& texte, bool lisible = true);
    // Presses a key on the window, as the user would with the focus in it.
    void touche(int key, Qt::KeyboardModifiers mod = Qt::NoModifier);
    void onglet(const char* nom);

private:
    FichierGestion m_fichier;
    std::unique_ptr<TFQorda> m_fenetre;
};

} // namespace qtest
