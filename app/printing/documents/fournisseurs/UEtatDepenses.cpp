/*
 * Prints what was bought from each supplier over a period, with a grand total. One grouped query
 * sums quantity times price over the stock rows of nat_op 10, and its result is copied into an
 * in-memory table that feeds the detail band. The total builds up during that copy and is written
 * into the summary band as finished text, so the copy has to be complete before the bands are laid
 * out.
 */
#include "SqlDialecte.h"
#include "UCVFormatMontant.h"
#include "UDB.h"
#include "UDocumentsFournisseurs.h"
#include "UEtat.h"
#include "UMasque.h"
#include "UOutilsFournisseurs.h"

using namespace fournisseurs;

namespace {

// The four columns fill this width exactly: 14 + 18 + 118 + 40 = 190.
constexpr double kLargeurDepenses = 190;

// The join drops purchases whose code_four has no row in fournisseur, so they are missing from the
// total too. The period is already in the text, hence the empty parameter list given to Ouvrir.
QString Selection(const QDate& du, const QDate& au) {
    return QStringLiteral(
               " select s.code_four,f.nom_prenom,f.adresse,sum(s.quantite*s.pu) as montant"
               " from stock s,fournisseur f where s.code_four=f.code_four and s.nat_op=10"
               " and ") +
           FiltrePeriodeSQL(QStringLiteral("s.date_op"), du, au) +
           QStringLiteral(" group by s.code_four,f.nom_prenom,f.adresse"
                          " order by s.code_four,f.nom_prenom,f.adresse");
}

} // namespace

bool EtatDepenses(const TParametresEdition& p, TContexteDocument& ctx) {
    if (!fdb || !p.periode_du.isValid() || !p.periode_au.isValid()) {
        return false;
    }
    TRequeteImpression impression;
    if (!impression.Ouvrir(Selection(p.periode_du, p.periode_au), {})) {
        return false;
    }
    TQuery& q = impression.Requete();
    if (q.IsEmpty()) {
        return false;
    }
    TSourceTable lignes({QStringLiteral("ord"), QStringLiteral("code_four"), QStringLiteral("nom"),
                         QStringLiteral("montant")});
    // Each supplier's amount as printed; the total adds those.
    TTotalImprime somme;
    for (q.First(); !q.Eof(); q.Next()) {
        const QVariant montant = Nombre(q, QStringLiteral("montant"));
        // Ajouter returns the rounded amount that it adds: two suppliers at 10.004 print 10.00
        // each and total 20.00, not 20.01. A null sum stays an empty cell and adds nothing.
        lignes.AjouterLigne(
            {q.CurrentRow() + 1, Texte(q, QStringLiteral("code_four")),
             Texte(q, QStringLiteral("nom_prenom")) + QStringLiteral(" / ") +
                 Texte(q, QStringLiteral("adresse")),
             montant.isValid() ? QVariant(somme.Ajouter(montant.toDouble())) : QVariant()});
    }

    TEtat etat;
    PreparerEtat(etat, QStringLiteral("ETAT DES DEPENSES"));
    // The report keeps only a pointer, so lignes must outlive the call to Montrer.
    etat.source = &lignes;
    EnTeteListe(etat, kLargeurDepenses, QStringLiteral("ETAT DES DEPENSES"),
                TextePeriode(p.periode_du, p.periode_au), p.fait_le);
    TBande& colonnes = etat.AjouterBande(TTypeBande::EnTeteColonnes, 8);
    Gras(colonnes, {0, 0, 14, 8}, QStringLiteral("ORD"), 8.5, TAlignement::Centre, BordTous);
    Gras(colonnes, {14, 0, 18, 8}, QStringLiteral("Code"), 8.5, TAlignement::Centre, BordTous);
    Gras(colonnes, {32, 0, 118, 8}, QStringLiteral("Nom et Prénoms du Fournisseur  /  Adresses"),
         8.5, TAlignement::Centre, BordTous);
    Gras(colonnes, {150, 0, 40, 8}, QStringLiteral("Montant"), 8.5, TAlignement::Centre, BordTous);

    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 6);
    Cellule(detail, {0, 0, 14, 6}, QStringLiteral("ord"), {}, TAlignement::Centre);
    Cellule(detail, {14, 0, 18, 6}, QStringLiteral("code_four"), {}, TAlignement::Centre);
    Cellule(detail, {32, 0, 118, 6}, QStringLiteral("nom"));
    Cellule(detail, {150, 0, 40, 6}, QStringLiteral("montant"), kMasqueGroupe, TAlignement::Droite);

    TBande& resume = etat.AjouterBande(TTypeBande::Resume, 12);
    Gras(resume, {32, 2, 118, 7}, QStringLiteral("T O T A L  ..................."), 10,
         TAlignement::Droite);
    Cadre(resume, {150, 2, 40, 7});
    Gras(resume, Interieur({150, 2, 40, 7}), FormaterMasque(somme.Valeur(), kMasqueGroupe), 10,
         TAlignement::Droite);
    return ctx.Montrer(etat);
}
