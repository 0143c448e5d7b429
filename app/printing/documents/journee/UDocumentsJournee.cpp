/*
 * Ties document types of the print menu to functions that gather one day's data, have a QRep_
 * builder lay it out and show the result through the context. The stock and daily sheets walk the
 * article list under a progress display and return false, showing nothing, when the user stops
 * them. The daily sheets and the crédence sheet share one block of menus and headcounts, built by
 * BlocDuJour.
 */
#include "UDocumentsJournee.h"

#include "UCVFormatMontant.h"
#include "UChamps.h"
#include "UCodes.h"
#include "UCodesStock.h"
#include "UDB.h"
#include "UDocument.h"
#include "UDocumentsJourneeSql.h"
#include "UEtat.h"
#include "UFeuilleJournee.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"
#include "UPrn1Journee.h"

#include <cmath>
#include <optional>

namespace {

bool DocumentStock(const TParametresEdition&, TContexteDocument& ctx) {
    const auto articles = LireArticlesImpression();
    const auto progression = ctx.Progression();
    progression->Init(int(articles.size()), QStringLiteral("Stock du magasin"));
    std::vector<TLigneStock> lignes;
    lignes.reserve(articles.size());
    TTotalImprime total;
    for (const auto& [code, designation] : articles) {
        progression->Avancer(1);
        if (progression->Annule()) {
            return false;
        }
        double quantite = 0, valeur = 0, pu = 0;
        // An article absent from the day's list keeps its zeros and is still printed, whereas
        // LignesFeuille drops such an article from the daily sheets.
        if (const TBilanDenree* b = ctx.Liste().FindArticle(code)) {
            quantite = b->QuantiteRestes();
            valeur = b->ValeurRestes();
            // A quantity that prints as 0.00 is a remainder of the sums, not a stock: dividing
            // by it would print an absurd price.
            pu = std::fabs(quantite) < 0.005 ? 0 : valeur / quantite;
        }
        total.Ajouter(valeur);
        lignes.push_back(
            {code, designation, FormatMontant(quantite), FormatMontant(pu), FormatMontant(valeur)});
    }
    const auto etat = QRep_stock(lignes, FormatMontant(total.Valeur()), ctx.Journee());
    return ctx.Montrer(*etat);
}

// `valeurSorties`: the exits as the document prints them; absent, the day's own figure.
TBlocJournee BlocDuJour(const QDate& jour, std::optional<double> valeurSorties = {}) {
    const TMenuJour menu(jour);
    return BlocJournee(menu, LireHospitalisesJour(jour),
                       valeurSorties.value_or(menu.ValeurTotale()));
}

// The value of the day's losses, as printed.
double PertesDuJour(const QDate& jour) {
    if (!fdb) {
        return 0;
    }
    // The day's rows found through the index, not by a scan of the year's table.
    const auto parIndex = SommeMouvementsDuJour(fdb->Database1, jour, NAT_PERTE);
    // The general query takes over when no indexed one is offered. Both must name their sum v, the
    // column read below; a refused or empty query leaves the losses at 0.
    const auto q = parIndex ? fdb->Requete(*parIndex)
                            : fdb->Requete(QStringLiteral("select sum(quantite*pu) as v from "
                                                          "stock where nat_op=? and date_op=?"),
                                           {NAT_PERTE, jour});
    double v = 0;
    if (q && !q->IsEmpty()) {
        q->First();
        LireReel(*q, QStringLiteral("v"), v);
    }
    return MontantImprime(v);
}

// The exit value column's total, as the sheet adds it up.
double SortiesImprimees(const std::deque<TLigneFeuille>& lignes) {
    TTotalImprime total;
    for (const TLigneFeuille& l : lignes) {
        // LignesFeuille has already rounded these values, so this total is the one a reader gets
        // by adding up the printed column.
        total.Ajouter(l.valeurs[size_t(ColSortiesValeur)]);
    }
    return total.Valeur();
}

// The two flags are captured by value because the returned function is kept by the catalogue and
// runs long after this call has ended.
TFonctionDocument DocumentFeuille(bool a3, bool mouvementSeul) {
    return [a3, mouvementSeul](const TParametresEdition&, TContexteDocument& ctx) {
        const auto progression = ctx.Progression();
        auto lignes = LignesFeuille(ctx.Liste(), mouvementSeul, progression.get());
        if (!lignes) {
            return false;
        }
        const QDate jour = ctx.Journee();
        // The exit column holds the day's losses; the cost per person leaves them out.
        const double pertes = PertesDuJour(jour);
        // The rows must be summed here, before they are moved into the report below. With printed
        // exits of 12500 and losses of 500, the block receives 12000 to divide by the persons fed.
        TBlocJournee bloc = BlocDuJour(jour, SortiesImprimees(*lignes) - pertes);
        bloc.pertes = pertes;
        const auto etat =
            a3 ? QRep_feuille_consommation_journaliere_a3(std::move(*lignes), bloc, jour)
               : QRep_feuille_consommation_journaliere_a4(std::move(*lignes), bloc, jour);
        return ctx.Montrer(*etat);
    };
}

bool DocumentCredence(const TParametresEdition& parametres, TContexteDocument& ctx) {
    const QDate jour = ctx.Journee();
    const QDate faitLe = parametres.fait_le.isValid() ? parametres.fait_le : QDate::currentDate();
    // No exit value is passed to BlocDuJour: this sheet prints the block's menus and headcounts,
    // not its cost per person.
    const auto etat =
        QRep_feuille_consommation(LireMouvementsJour(jour), BlocDuJour(jour), jour, faitLe);
    return ctx.Montrer(*etat);
}

} // namespace

void EnregistrerDocumentsJournee(TCatalogueDocuments& catalogue) {
    // The arguments of DocumentFeuille are the A3 flag, then the flag that keeps moved articles
    // alone.
    catalogue.Enregistrer(TTypeDocument::Stock, DocumentStock);
    catalogue.Enregistrer(TTypeDocument::FeuilleMouvementsA4, DocumentFeuille(false, true));
    catalogue.Enregistrer(TTypeDocument::FeuilleMouvementsA3, DocumentFeuille(true, true));
    catalogue.Enregistrer(TTypeDocument::FeuilleGlobaleA4, DocumentFeuille(false, false));
    catalogue.Enregistrer(TTypeDocument::FeuilleGlobaleA3, DocumentFeuille(true, false));
    catalogue.Enregistrer(TTypeDocument::FeuilleCredence, DocumentCredence);
}
