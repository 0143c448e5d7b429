#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMainWindow;

// What the main window shows of closed months: "Clôturer le mois…", reopening and "Journal
// des corrections" in the Divers menu, a lock by the day button with the editors of a closed
// day disabled (the reason as their tooltip), and the warning at opening when a closed month
// was changed outside the program.
class TRegistreFenetre : public QObject {
    Q_OBJECT
public:
    explicit TRegistreFenetre(QMainWindow& fenetre);

    // The actions' state and the lock for the sheet's day (after every refresh of the window).
    void Actualiser();
    // After an opening: closed months that no longer match are told once and journaled.
    void VerifierOuverture();

    // The three operations, for the menu and the tests; true when the file changed.
    bool Cloturer();
    bool Rouvrir();
    void Journal();

signals:
    void FichierChange();

private:
    QMainWindow& m_fenetre;
    QAction* m_cloturer = nullptr;
    QAction* m_rouvrir = nullptr;
    QAction* m_journal = nullptr;
    QAction* m_verrou = nullptr;
    // Tooltips the editors had before a closed day replaced them.
    QHash<QObject*, QString> m_infobulles;
};
