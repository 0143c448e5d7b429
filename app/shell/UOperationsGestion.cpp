/*
 * Carries out the window's file, user and option operations through one TGestionFichiers, and
 * attaches the editors to the window's actions. Calls go both ways: the window calls Connecter,
 * Executer or RestaurerPoint, and the opening sequence calls back through IFenetreOuverture to
 * create the goods list, set the title and refresh the window. The callbacks use the window
 * remembered in m_fenetre, so an entry point that leads to them has to set it first.
 * BrancherEditeurs stands apart from the class and hands the window one callback for each action.
 */
#include "UOperationsGestion.h"

#include "UChamps.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UEditions.h"
#include "UFArticle.h"
#include "UFEffectifs.h"
#include "UFFacture.h"
#include "UFFournisseur.h"
#include "UFMenuRepas.h"
#include "UFOptions.h"
#include "UFPersonne.h"
#include "UFQorda.h"
#include "UFSTOCK3.h"
#include "UInventaireFenetre.h"
#include "UListeDenrees.h"
#include "UListeHospitalises.h"
#include "UMouvements.h"
#include "UServicesOuverture.h"
#include "UUsers.h"

#include <QStatusBar>

namespace {
const QString kTitre = QStringLiteral("FEUILLE DE CONSOMMATION JOURNALIERE - VERSION 2.00");
}

TOperationsGestion::TOperationsGestion() = default;
TOperationsGestion::~TOperationsGestion() = default;

// Builds the manager on first use and keeps it for the following calls. It dereferences fdb, so
// callers test it beforehand. The window is remembered at each call, but the manager keeps the one
// it was built with.
TGestionFichiers& TOperationsGestion::gestion(TFQorda& fenetre) {
    m_fenetre = &fenetre;
    if (!m_gestion) {
        // The cast has to be written here: the interface is a private base, and make_unique could
        // not convert to it from outside the class.
        m_gestion = std::make_unique<TGestionFichiers>(
            *fdb, ServicesOuverture(&fenetre), static_cast<IFenetreOuverture*>(this), &fenetre);
    }
    return *m_gestion;
}

void TOperationsGestion::Connecter(TFQorda& fenetre) {
    if (!fdb || fdb->Connecte()) {
        return;
    }
    TGestionFichiers& g = gestion(fenetre);
    g.ProchainFichier = fenetre.ProchainFichier();
    g.NombreConnexions = fenetre.NombreConnexions();
    // The requested file is used once: it is cleared before the sequence starts, so a later
    // connection does not ask for it again.
    fenetre.SetProchainFichier(QString());
    g.Action_connectExecute();
    // The connection count goes in before the sequence and comes back after it, so the window
    // keeps whatever the sequence made of it.
    fenetre.SetNombreConnexions(g.NombreConnexions);
}

void TOperationsGestion::Deconnecter(TFQorda& fenetre) {
    m_fenetre = &fenetre;
    fenetre.Deconnexion();
}

// The answer tells the window whether to refresh. A new year and a restore answer true whatever
// happened, as their calls give no result here; a backup answers false, since it alters nothing on
// display.
bool TOperationsGestion::Executer(TFQorda& fenetre, Operation operation) {
    if (!fdb) {
        return false;
    }
    TGestionFichiers& g = gestion(fenetre);
    switch (operation) {
    case NouvelleGestion:
        g.Action_nouvelle_gestion();
        return true;
    case SauvegarderBase:
        g.Action_save_database();
        return false;
    case RestaurerBase:
        g.Action_restore_database();
        return true;
    case Options: {
        const bool enregistre = EditerOptions(&fenetre);
        // The identity may have changed from the options, saved or not.
        fenetre.AfficherOrganisme();
        return enregistre;
    }
    case Utilisateurs:
        // The right is checked first, and the user window does not open when it is refused.
        return AccesAutorise(QStringLiteral("A"), true) && GererUtilisateurs(*fdb);
    case MotDePasse:
        return ChangerMotDePasse(*fdb);
    }
    return false;
}

bool TOperationsGestion::RestaurerPoint(TFQorda& fenetre, const QString& point) {
    return fdb && gestion(fenetre).RestaurerPoint(point);
}

// Called back during opening. The list is built on the module's current date and handed over to
// the module, which owns it from then on.
void TOperationsGestion::CreerListeDenrees() {
    fdb->SetListeDenrees(std::make_unique<TListeDenrees>(m_fenetre, fdb->Aujourdhui()));
}

// The title names the file before ApresOuverture fills the window.
void TOperationsGestion::Ouvert(const QString& chemin) {
    m_fenetre->setWindowTitle(kTitre + QStringLiteral(" - ") + chemin);
    m_fenetre->ApresOuverture();
}

void TOperationsGestion::Deconnecte() {
    m_fenetre->Refresh();
    m_fenetre->setWindowTitle(kTitre);
}

void TOperationsGestion::NouvelleGestionCreee() {
    m_fenetre->ApresOuverture();
}

// The callbacks keep a reference to the window, so it must outlive them. Each passes on its
// editor's answer, and the first argument of the Editer functions and of SaisirMouvement tells
// adding (true) from modifying (false).
void BrancherEditeurs(TFQorda& w) {
    w.Brancher(QStringLiteral("Action_ajouter_mvt_entree"),
               [&w] { return SaisirMouvement(true, 10, &w); });
    w.Brancher(QStringLiteral("Action_ajouter_mvt_sortie"), [&w] {
        // The stock is checked only if the current article's code can be read; otherwise
        // SaisirMouvement decides alone. The quantity is rounded before the test, so a remainder
        // that rounds to zero counts as an empty article.
        int code = 0;
        if (fdb && LireEntier(fdb->db_ARTICLES, QStringLiteral("CODE_ART"), code) &&
            Arrondi2(StockFinJournee(code).quantite) <= 0) {
            // No exit editor opens on an empty article: the user is told why.
            QString nom;
            LireTexte(fdb->db_ARTICLES, QStringLiteral("DESIGNATION"), nom);
            w.statusBar()->showMessage(QStringLiteral("Sortie impossible : ") + nom.trimmed() +
                                           QStringLiteral(" n'a rien en stock ce jour."),
                                       10000);
            // False because nothing changed; the message stays ten seconds in the status bar.
            return false;
        }
        return SaisirMouvement(true, 22, &w);
    });
    w.Brancher(QStringLiteral("Action_modifier_mvt"),
               [&w] { return SaisirMouvement(false, 0, &w); });
    w.Brancher(QStringLiteral("Action_supprimer_mvt"), [&w] { return Action_supprimer_mvt(&w); });
    w.Brancher(QStringLiteral("Action_supprimertous_mvt"),
               [&w] { return Action_supprimertous_mvt(&w); });
    w.Brancher(QStringLiteral("Action_ajouter_article"), [&w] { return EditerArticle(true, &w); });
    w.Brancher(QStringLiteral("Action_modifier_article"),
               [&w] { return EditerArticle(false, &w); });
    w.Brancher(QStringLiteral("Action_supprimer_article"),
               [&w] { return Action_supprimer_article(&w); });
    w.Brancher(QStringLiteral("Action_ajouter_four"), [&w] { return EditerFournisseur(true, &w); });
    w.Brancher(QStringLiteral("Action_modifier_four"),
               [&w] { return EditerFournisseur(false, &w); });
    w.Brancher(QStringLiteral("Action_supprimer_four"), [&w] { return Action_supprimer_four(&w); });
    w.Brancher(QStringLiteral("Action_ajouter_facture"), [&w] { return EditerFacture(true, &w); });
    w.Brancher(QStringLiteral("Action_modifier_facture"),
               [&w] { return EditerFacture(false, &w); });
    w.Brancher(QStringLiteral("Action_supprimer_facture"),
               [&w] { return Action_supprimer_facture(&w); });
    w.Brancher(QStringLiteral("Action_charger_facture"), [] {
        // The invoices loaded are those of the current supplier row. With no readable code nothing
        // is loaded and the answer is false.
        int code = 0;
        return fdb && LireEntier(fdb->db_fournisseur, QStringLiteral("code_four"), code) &&
               ChargerFacture(code);
    });
    w.Brancher(QStringLiteral("Action_ph_ajouter"), [&w] { return EditerPersonne(true, &w); });
    w.Brancher(QStringLiteral("Action_ph_modifier"), [&w] { return EditerPersonne(false, &w); });
    w.Brancher(QStringLiteral("Action_ph_supprimer"), [&w] { return Action_ph_supprimer(&w); });
    w.Brancher(QStringLiteral("Action_ph_save_default"), [] { return Action_ph_save_default(); });
    w.Brancher(QStringLiteral("Action_ph_load_default"), [] { return Action_ph_load_default(); });
    w.Brancher(QStringLiteral("Action_ph_actualiser"), [] { return Action_ph_actualiser(); });
    // The menu tab's editors have their own hooks, as they start from its grids and boxes rather
    // than from named window actions.
    w.BrancherEditeurEffectifs([&w] { return EditerEffectifs(&w); });
    w.BrancherEditeurMenuRepas([&w](int repas) { return EditerMenuRepas(repas, &w); });
    w.BrancherSuppressionMenu([&w] { return SupprimerMenuJour(&w); });
    BrancherEditions(w);
    BrancherInventaire(w);
}
