/*
 * Offers the documents of kEntrees in a menu window and prints the one chosen. MenuEditions() adds
 * the table's rows to the menu, then hands control to Executer(). Two handlers do the rest:
 * surPanneau prepares the shared parameter panel for the document at hand, and surImpression reads
 * that panel back into ParametresEdition() and launches the document through the catalogue. Both
 * handlers hold references to locals and to `services`, so they are valid only while
 * MenuEditions() runs.
 */
#include "UMenuEditions.h"

#include "UCorvanta_Print.h"
#include "UDB.h"
#include "UDocument.h"
#include "UFPRNMENU.h"
#include "UListeDenrees.h"

#include <QFrame>

#include <optional>

namespace {

using T = TTypeDocument;

// The order of the members matters: the rows of kEntrees are filled by position and leave out
// `cantine` when it is false.
struct TEntree {
    // Nothing: a separator line.
    std::optional<TTypeDocument> type;
    const char* titre;
    bool panneau;
    // Offered only to organisations of type 4 (canteens).
    bool cantine = false;
};

// The documents in display order.
const TEntree kEntrees[] = {
    {T::Stock, "Stock", false},
    {T::StockParArticle, "Stock par Article", true},
    {std::nullopt, "", false},
    {T::FeuilleMouvementsA4, "Feuille de Cons. Journal.Mouvement (A4)", false},
    {T::FeuilleMouvementsA3, "Feuille de Cons. Journal.Mouvement (A3)", false},
    {T::FeuilleGlobaleA4, "Feuille de Cons. Journal.Global (A4)", false},
    {T::FeuilleGlobaleA3, "Feuille de Cons. Journal.Global (A3)", false},
    {T::FeuilleGlobaleExcel, "Feuille de Cons. Journal.Global (A3)(Excel)", false},
    {std::nullopt, "", false, true},
    {T::FeuilleJournaliereCantine, "Feuille Journalière de Cantine (A4)(Excel)", false, true},
    {T::BonSortieCantine, "Bon de Sortie Cantine (A4)(Excel)", false, true},
    {std::nullopt, "", false},
    {T::FeuilleCredence, "Feuille de Crédence (Magasin/Cuisine)", true},
    {T::EtatMensuelAlimentation, "Etat Mensuel des Dépenses d'Alimentation", true},
    {T::DepensesMensuelles, "Etat des Dépenses Mensuelles", true},
    {T::CarteMensuelleRepas, "بطاقة متابعة الوجبات الغذائية لشهر", true},
    {std::nullopt, "", false},
    {T::FactureAchat, "Facture d'Achat", true},
    {T::EtatDepenses, "Etat des Dépenses", true},
    {std::nullopt, "", false},
    {T::MenuHebdomadaire, "MENU HEBDOMADAIRE", true},
    {std::nullopt, "", false},
    {T::FicheFournisseur, "FICHE DU FOURNISSEUR", true},
    {T::ListeFournisseurs, "Liste des Fournisseurs", false},
    {std::nullopt, "", false},
    {T::FeuilleComptage, "Feuille de Comptage (Inventaire)", true},
    {T::ProcesVerbalInventaire, "Procès-Verbal d'Inventaire", false},
    {T::DenreesSurveiller, "Denrées à surveiller", false},
};

// The menu's lines carry the type's number, 0 on a separator.
int numeroLigne(const std::optional<TTypeDocument>& type) {
    return type ? Numero(*type) : 0;
}

} // namespace

void MenuEditions(std::optional<TTypeDocument> type, const TServicesEditions& services,
                  int langue) {
    // Declared before `menu`, so it is destroyed after it: the menu is given the panel P1 and
    // handlers that use this form.
    TFPRNMENU parametres;
    const auto surPanneau = [&](TCorvanta_Document& doc) {
        const auto choisi = TypeDocument(doc.type);
        if (!choisi) {
            return;
        }
        const QDate jour = services.liste ? services.liste->WorkingDate() : QDate::currentDate();
        const QDate aujourdhui = fdb && fdb->Aujourdhui ? fdb->Aujourdhui() : QDate::currentDate();
        parametres.SurPanneau(*choisi, DefautsParametres(jour, aujourdhui));
    };
    const auto surImpression = [&](TCorvanta_Document& doc) {
        const auto choisi = TypeDocument(doc.type);
        // LireParametres() runs only for a document with a panel; its false stops the request
        // before the type is recorded.
        if (!choisi || (doc.panneau && !parametres.LireParametres(*choisi, ParametresEdition()))) {
            return;
        }
        ParametresEdition().type = choisi;
        // Checked before the list is dereferenced for the context below; without them the choice
        // is recorded but nothing is launched.
        if (!services.catalogue || !services.liste) {
            return;
        }
        TContexteFenetre ctx(*services.liste, services.parent, services.progression);
        services.catalogue->Lancer(*choisi, ParametresEdition(), ctx);
    };
    TCorvanta_Print menu(surPanneau, surImpression, services.parent);
    QObject::connect(&parametres, &TFPRNMENU::ModeleChoisi, &menu.Forme(),
                     &TFCORVANTA_PRNMENU::Imprimer);
    const bool cantine = fdb && fdb->organisme == 4;
    for (const TEntree& e : kEntrees) {
        // The separator before the canteen documents carries the flag too; otherwise other
        // organisations would see two separators in a row.
        if (e.cantine && !cantine) {
            continue;
        }
        // The documents with a panel all receive the same P1, so surPanneau has to fill it again
        // for the document at hand.
        menu.AjouterDocument(numeroLigne(e.type), QString::fromUtf8(e.titre),
                             e.panneau ? static_cast<QWidget*>(parametres.P1()) : nullptr);
    }
    menu.Executer(numeroLigne(type), langue);
}
