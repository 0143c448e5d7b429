/*
 * Opens a file directly through the shared fdb: choose a path, connect, then load options,
 * categories and foodstuffs before ApresOuverture tells the window. That order matters, as the
 * window is notified once the module is filled.
 */
#include "UOperationsFichiers.h"

#include "EDatabaseError.h"
#include "UCVDialogs.h"
#include "UCVLib.h"
#include "UDB.h"
#include "UFQorda.h"
#include "UListeDenrees.h"

#include <QFileInfo>

void TOperationsDirectes::Connecter(TFQorda& fenetre) {
    if (!fdb || fdb->Connecte()) {
        return;
    }
    QString chemin = fenetre.ProchainFichier();
    // The profile's default is a fallback for the first connection only; later, an empty or
    // missing path opens nothing.
    if ((chemin.isEmpty() || !QFileInfo::exists(chemin)) && fenetre.NombreConnexions() == 0) {
        chemin = Profile().Lire(QStringLiteral("DATABASENAME"));
    }
    fenetre.SetProchainFichier(QString());
    if (chemin.isEmpty() || !QFileInfo::exists(chemin)) {
        return;
    }
    // Counted before the attempt, so a failed opening uses up that fallback too.
    fenetre.SetNombreConnexions(fenetre.NombreConnexions() + 1);
    try {
        const QString rapport = fdb->Connecter(chemin);
        if (!rapport.isEmpty()) {
            AfficherMessage(rapport, QString(), &fenetre);
        }
    } catch (const EDatabaseError& e) {
        fdb->Deconnecter();
        AfficherErreur(e.Message(), QString(), &fenetre);
        fenetre.Refresh();
        return;
    }
    fdb->LoadOptions();
    Profile().Ecrire(QStringLiteral("DATABASENAME"), chemin);
    fenetre.setWindowTitle(QStringLiteral("FEUILLE DE CONSOMMATION JOURNALIERE - VERSION 2.00 - ") +
                           chemin);
    fdb->CreerListeCategories();
    fdb->SetListeDenrees(std::make_unique<TListeDenrees>(&fenetre, fdb->Aujourdhui()));
    fenetre.ApresOuverture();
}

void TOperationsDirectes::Deconnecter(TFQorda& fenetre) {
    fenetre.Deconnexion();
}
