#pragma once

#include "UOuvrirBase.h"

#include <QString>
#include <QStringList>

class QWidget;
class Tfdb;

// What the opening of files asks of the main window.
class IFenetreOuverture {
public:
    virtual ~IFenetreOuverture() = default;
    // Shows the organisation label of the header.
    virtual void AfficherOrganisme() {}
    // Creates the foodstuff list for the window's sheet (options and categories are loaded).
    virtual void CreerListeDenrees() = 0;
    // The file is open and the module active: caption, grids, refresh, menu tab, tab change.
    virtual void Ouvert(const QString& chemin) = 0;
    // After a disconnection: refresh and caption.
    virtual void Deconnecte() = 0;
    // The preparation was cancelled or its copy failed to open: the exit action is enabled.
    virtual void Abandonne() {}
    // A new management year was created and opened: refresh, menu tab, movements tab.
    virtual void NouvelleGestionCreee() {}
};

// The main window's operations on management files: the opening sequence, disconnection, new
// year, backup, restore and the archive tab. Messages and dialogs go through the dialog seam.
class TGestionFichiers {
public:
    TGestionFichiers(Tfdb& module, TServicesOuverture services, IFenetreOuverture* fenetre,
                     QWidget* parent = nullptr);

    // The next file to open (consumed by the next connection).
    QString ProchainFichier;
    // Connections made since start.
    int NombreConnexions = 0;

    // The opening sequence; does nothing while connected. True when a file is open at the end.
    bool Action_connectExecute();
    // Only while connected.
    void Deconnecter();
    void Action_nouvelle_gestion();
    void Action_save_database();
    void Action_restore_database();
    // Puts the open file back as it was at the restore point `point` (rights A or B, and a
    // confirmation); the present state is kept as a point of its own first.
    bool RestaurerPoint(const QString& point);

    // The "databases" folder (created when missing).
    QString DossierBases() const;
    // "DOS*.mdb" of that folder, full paths, by name.
    QStringList ListeArchives() const;
    void OuvrirArchive(const QString& fichier);
    // True when the file was deleted (then it leaves the list).
    bool SupprimerArchive(const QString& fichier);
    QString FichierParDefaut() const;
    void DefinirFichierParDefaut(const QString& fichier);
    // The chosen file, or empty.
    QString Parcourir();

private:
    QString FichierAOuvrir();
    // The last backup made of `fichier` with "Sauvegarder", when it is still sound; else empty.
    QString DerniereSauvegarde(const QString& fichier) const;
    // A damaged file: told, and its last backup offered; true when the backup was opened.
    bool ProposerSauvegarde(const QString& chemin);
    bool Preparer(QString& chemin);
    // Copies `source` over `cible` (a restore point of `cible` made first) and opens it.
    bool Restaurer(const QString& source, const QString& cible);
    void AvertirSiPointManque(const QString& message);
    void Abandonner();

    Tfdb& m_module;
    TServicesOuverture m_services;
    IFenetreOuverture* m_fenetre;
    QWidget* m_parent;
};
