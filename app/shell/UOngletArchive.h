#pragma once

#include <QObject>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class Tfdb;

// The archive tab: the management files of the data folder, opened or deleted from the list, and
// the default file opened at start.
class TOngletArchive : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QWidget* groupe; // the list and its buttons
        QListWidget* liste;
        QPushButton* ouvrir;
        QPushButton* supprimer;
        QLineEdit* defaut;
        QPushButton* parcourir;
    };
    // `fenetre` owns the tab and parents its questions.
    TOngletArchive(const Widgets& w, QWidget* fenetre);

    // Lists the files again and shows the default file.
    void Afficher();
    // Deletes the chosen file after confirmation; never the open one.
    void Supprimer(const Tfdb& donnees);

signals:
    // The user asked to open that file.
    void Ouvrir(const QString& chemin);

private:
    void ouvrir();
    void parcourirDefaut();

    Widgets m_w;
    QWidget* m_fenetre;
};
