/*
 * Prints the list of the suppliers in code order, with name, address and bank account on one line
 * each. The rows are copied from the shared print query into a table, which feeds the detail band
 * through its column names. An empty or refused selection returns false and shows nothing.
 */
#include "UDB.h"
#include "UDocumentsFournisseurs.h"
#include "UEtat.h"
#include "UOutilsFournisseurs.h"

using namespace fournisseurs;

namespace {
// Portrait A4 is 210 mm wide; the three columns fill this width: 15 + 115 + 60 = 190.
constexpr double kLargeurListe = 190;
}

bool ListeFournisseurs(const TParametresEdition&, TContexteDocument& ctx) {
    if (!fdb) {
        return false;
    }
    TRequeteImpression impression;
    if (!impression.Ouvrir(QStringLiteral("select * from fournisseur order by code_four"), {})) {
        return false;
    }
    TQuery& q = impression.Requete();
    if (q.IsEmpty()) {
        return false;
    }
    TSourceTable lignes(
        {QStringLiteral("code_four"), QStringLiteral("nom"), QStringLiteral("compte")});
    for (q.First(); !q.Eof(); q.Next()) {
        // The values follow the order of the columns declared for `lignes`.
        lignes.AjouterLigne({Texte(q, QStringLiteral("code_four")),
                             Texte(q, QStringLiteral("nom_prenom")) + QStringLiteral(" / ") +
                                 Texte(q, QStringLiteral("adresse")),
                             TexteCompte(q)});
    }

    TEtat etat;
    PreparerEtat(etat, QStringLiteral("LISTE DES FOURNISSEURS"));
    etat.source = &lignes;
    // The date hook of the database module is used when one is set, otherwise the system's day.
    const QDate aujourdhui = fdb->Aujourdhui ? fdb->Aujourdhui() : QDate::currentDate();
    // No period is passed, so its line is left out and 32 mm is enough: the title ends at 18 + 9 =
    // 27.
    EnTeteListe(etat, kLargeurListe, QStringLiteral("LISTE DES FOURNISSEURS"), {}, aujourdhui, 32);
    TBande& colonnes = etat.AjouterBande(TTypeBande::EnTeteColonnes, 8);
    Gras(colonnes, {0, 0, 15, 8}, QStringLiteral("Code"), 8.5, TAlignement::Centre, BordTous);
    Gras(colonnes, {15, 0, 115, 8}, QStringLiteral("Nom et Prénoms du Fournisseur  / Adresses"),
         8.5, TAlignement::Centre, BordTous);
    Gras(colonnes, {130, 0, 60, 8}, QStringLiteral("Relevé d'Identité Bancaire"), 8.5,
         TAlignement::Centre, BordTous);

    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 6);
    Cellule(detail, {0, 0, 15, 6}, QStringLiteral("code_four"), {}, TAlignement::Centre);
    Cellule(detail, {15, 0, 115, 6}, QStringLiteral("nom"));
    Cellule(detail, {130, 0, 60, 6}, QStringLiteral("compte"), {}, TAlignement::Centre);
    return ctx.Montrer(etat);
}
