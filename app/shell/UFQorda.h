#pragma once

#include "UDB.h"
#include "UOperationsFichiers.h"
#include "USheetFigures.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

namespace Ui {
class FQorda;
}
class QAction;
class QLabel;
class QLineEdit;
class QProcess;
class QTimer;
class TListeDenrees;
class TOngletArchive;
class TOngletPoints;
class TOngletHistorique;
class TOngletMenu;
class TRegistreFenetre;

// Opens the first menu of the window's menu bar (F10).
void OuvrirBarreMenus(QMainWindow* fenetre);

// The program's main window: the daily consumption sheet of one management file, one day at a
// time, with its tabs (movements, menu, history, suppliers, archive), actions and navigation.
//
// Editors and documents are attached with Brancher: an action without an operation stays
// disabled; one with an operation follows the enabling rules of Refresh, and after it returns
// true the window shows the change.
class TFQorda : public QMainWindow, public ISheetFigures, public IFiltresPrincipaux {
    Q_OBJECT

public:
    // Without operations, files are opened straight through the data module.
    explicit TFQorda(QWidget* parent = nullptr,
                     std::unique_ptr<IOperationsFichiers> operations = nullptr);
    ~TFQorda() override;

    // Attaches the operation run by an action (objectName "Action_..."); it returns true when
    // a row was saved.
    void Brancher(const QString& nomAction, std::function<bool()> operation);
    // "Editer le Menu" and a double click on the headcount lists.
    void BrancherEditeurEffectifs(std::function<bool()> operation);
    // Entering one of the four menu boxes (the meal 1..4).
    void BrancherEditeurMenuRepas(std::function<bool(int)> operation);
    // "Supprimer le Menu".
    void BrancherSuppressionMenu(std::function<bool()> operation);

    // Starts the opening of the file 150 ms after the window shows.
    void DemarrerOuverture();

    // The enabling rules, the day's captions, the page control's visibility.
    void Refresh();
    // Redisplays the menu tab for the sheet's day.
    void show_menu();
    // The change of tab: filters emptied, the tab's content rebuilt.
    void PC0Change();
    // After the open file changed under the window: the articles, movements and figures again.
    void ActualiserJour();
    // The last steps of an opening, once the data module holds the file and its lists.
    void ApresOuverture();
    // Rewrites the organisation line of the header (after the identity was edited).
    void AfficherOrganisme();
    // Closes the open file and shows the empty window.
    void Deconnexion();
    // Moves the sheet to `jour` (clamped into the year) and redisplays everything.
    void ChangerJour(const QDate& jour);

    // The next file to open (consumed by the opening) and the connections made since start.
    QString ProchainFichier() const { return m_prochainFichier; }
    void SetProchainFichier(const QString& chemin) { m_prochainFichier = chemin; }
    // The file named on the command line: opened first, without becoming the default file.
    void SetFichierLigneCommande(const QString& chemin);
    int NombreConnexions() const;
    void SetNombreConnexions(int n);

    TListeDenrees* ListeDenrees() const;
    // Run after the sheet's figures were written (day change, post, move in the article list).
    std::function<void()> ApresFiguresJour;

    // ISheetFigures
    void setFigure(Figure figure, const QString& texte) override;
    void figuresWritten() override;
    void articlesChanged() override;
    // IFiltresPrincipaux
    QString FiltreArticles() const override;
    bool EntreesSortiesJournee() const override;
    QString FiltreFournisseurs() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void creerArbre();
    void creerActions();
    void installerClavier();
    // The month of the day box, for the mouse.
    void ouvrirCalendrier();
    // The empty window's word after a disconnection: no file open, how to reopen it.
    void montrerAucunFichier(bool montrer);
    void lierBoutons();
    void construireOnglets();
    // Binds the grids and boxes to the data module's datasets, once the module exists.
    void lierDonnees();
    void appliquerIcones();
    void appliquerStyle();
    void adapterPetitEcran();
    void appliquerNomsAccessibles();
    // The organisation's establishment line shown in the header.
    QString LigneEtablissement() const;
    void executer(const QString& nomAction);
    void activer(QAction* action, bool actif);
    bool operationBranchee(const QAction* action) const;

    void connecter();
    void deconnecter();
    void quitter();
    void changerJourDe(int pas);
    void changerFeuilleDe(int pas);
    void ouvrirBoiteDate();
    void validerBoiteDate();
    void filtrerArticles();
    void filtrerFournisseurs();
    void articleCourantChange();
    void fournisseurCourantChange();
    void montrerJour(const QDate& jour);
    void ouvrirArchive(const QString& chemin);
    void restaurerPoint(const QString& point);
    void aide();
    void calculatrice();
    void tic();
    void elargirColonnes();

    std::unique_ptr<Ui::FQorda> ui;
    std::unique_ptr<IOperationsFichiers> m_operations;
    QHash<QString, std::function<bool()>> m_branchements;
    TOngletMenu* m_menu = nullptr;
    TRegistreFenetre* m_registre = nullptr;
    TOngletHistorique* m_historique = nullptr;
    TOngletArchive* m_archive = nullptr;
    TOngletPoints* m_points = nullptr;
    QString m_prochainFichier;
    // The file closed by the last disconnection, which Ctrl+C reopens.
    QString m_dernierFichier;
    bool m_garderDefaut = false;
    QLineEdit* m_boiteDate = nullptr;
    QTimer* m_horloge = nullptr;
    QString m_heure;
    QLabel* m_figures[NombreFigures] = {};
    QProcess* m_calculatrice = nullptr;
    bool m_lie = false;
    bool m_dansPC0Change = false;
};
