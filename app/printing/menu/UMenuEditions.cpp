#include "UMenuEditions.h"

#include "UCorvanta_Print.h"
#include "UDB.h"
#include "UDocument.h"
#include "UFPRNMENU.h"
#include "UListeDenrees.h"

#include <QFrame>

namespace {

struct TEntree {
    int type;
    const char* titre;
    bool panneau;
    // Offered only to organisations of type 4 (canteens).
    bool cantine = false;
};

// The documents in display order; type 0 is a separator.
const TEntree kEntrees[] = {
    {1, "Stock", false},
    {13, "Stock par Article", true},
    {0, "", false},
    {2, "Feuille de Cons. Journal.Mouvement (A4)", false},
    {3, "Feuille de Cons. Journal.Mouvement (A3)", false},
    {4, "Feuille de Cons. Journal.Global (A4)", false},
    {5, "Feuille de Cons. Journal.Global (A3)", false},
    {6, "Feuille de Cons. Journal.Global (A3)(Excel)", false},
    {0, "", false, true},
    {8, "Feuille Journalière de Cantine (A4)(Excel)", false, true},
    {9, "Bon de Sortie Cantine (A4)(Excel)", false, true},
    {0, "", false},
    {7, "Feuille de Crédence (Magasin/Cuisine)", true},
    {14, "Etat Mensuel des Dépenses d'Alimentation", true},
    {15, "Etat des Dépenses Mensuelles", true},
    {16, "بطاقة متابعة الوجبات الغذائية لشهر", true},
    {0, "", false},
    {10, "Facture d'Achat", true},
    {11, "Etat des Dépenses", true},
    {0, "", false},
    {17, "MENU HEBDOMADAIRE", true},
    {0, "", false},
    {18, "FICHE DU FOURNISSEUR", true},
    {12, "Liste des Fournisseurs", false},
};

} // namespace

void MenuEditions(int type, const TServicesEditions& services, int langue) {
    TFPRNMENU parametres;
    const auto surPanneau = [&](TCorvanta_Document& doc) {
        const QDate jour = services.liste ? services.liste->WorkingDate() : QDate::currentDate();
        const QDate aujourdhui = fdb && fdb->Aujourdhui ? fdb->Aujourdhui() : QDate::currentDate();
        parametres.SurPanneau(doc.type, DefautsParametres(jour, aujourdhui));
    };
    const auto surImpression = [&](TCorvanta_Document& doc) {
        if (doc.panneau && !parametres.LireParametres(doc.type, ParametresEdition())) {
            return;
        }
        ParametresEdition().type = doc.type;
        if (!services.catalogue || !services.liste) {
            return;
        }
        TContexteFenetre ctx(*services.liste, services.parent, services.progression);
        services.catalogue->Lancer(doc.type, ParametresEdition(), ctx);
    };
    TCorvanta_Print menu(surPanneau, surImpression, services.parent);
    QObject::connect(&parametres, &TFPRNMENU::ModeleChoisi, &menu.Forme(),
                     &TFCORVANTA_PRNMENU::Imprimer);
    const bool cantine = fdb && fdb->organisme == 4;
    for (const TEntree& e : kEntrees) {
        if (e.cantine && !cantine) {
            continue;
        }
        menu.AjouterDocument(e.type, QString::fromUtf8(e.titre),
                             e.panneau ? static_cast<QWidget*>(parametres.P1()) : nullptr);
    }
    menu.Executer(type, langue);
}
