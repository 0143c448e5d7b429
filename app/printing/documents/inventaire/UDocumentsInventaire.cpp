/*
 * Builds three inventory documents: the count sheet, the inventory report and the list of
 * foodstuffs to watch. Each handler gathers its data for the context's day, has a TEtat built and
 * passes it to the context; the last function ties the handlers to their document types. The
 * builders follow one path: EtatInventaire sets the page and gives the usable width, EnTete adds
 * the page header, Tableau lays out the columns over a table of values already formatted, and a
 * closing band follows. InventaireDuJour decides where the report's figures come from: the lines
 * kept at validation, the count in progress, or the books alone.
 */
#include "UDocumentsInventaire.h"

#include "SqliteValeurs.h"
#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UCodes.h"
#include "UConstructionDocument.h"
#include "UControleStock.h"
#include "UDB.h"
#include "UDocument.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "UPeremption.h"
#include "UStockSuivi.h"

#include <QHash>

namespace {

const QString kFamilleInventaire = QStringLiteral("DejaVu Sans");
constexpr double kMargeInventaire = 10;

QFont PoliceInventaire(double points, bool gras = false) {
    return construction::Police(kFamilleInventaire, points, gras);
}

// An A4 state of the inventory documents, with their margins; `largeur` gets the width
// between them.
std::unique_ptr<TEtat> EtatInventaire(const QString& titre, QPageLayout::Orientation orientation,
                                      double& largeur) {
    auto e = std::make_unique<TEtat>();
    e->titre = titre;
    e->papier = TEtat::TPapier::A4;
    e->orientation = orientation;
    e->margesMm = {kMargeInventaire, kMargeInventaire, kMargeInventaire, kMargeInventaire};
    // The width is 210 - 20 = 190 mm in portrait and 297 - 20 = 277 mm in landscape. The builders
    // give their last column what remains of it.
    largeur = (orientation == QPageLayout::Portrait ? 210 : 297) - 2 * kMargeInventaire;
    return e;
}

using construction::Libelle;

// Republic, organisation, title and day on every page; the page number on the right.
void EnTete(TEtat& e, double largeur, const QString& titre, const QString& sousTitre) {
    TBande& b = e.AjouterBande(TTypeBande::EnTetePage, 30);
    Libelle(b, {0, 0, largeur, 4.5},
            QStringLiteral("REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE"),
            PoliceInventaire(8, true), TAlignement::Centre);
    const QFont org = PoliceInventaire(7);
    TLibelle& l1 = Libelle(b, {0, 5, largeur * 0.62, 3.6}, {}, org);
    TLibelle& l2 = Libelle(b, {0, 8.6, largeur * 0.62, 3.6}, {}, org);
    TLibelle& l3 = Libelle(b, {0, 12.2, largeur * 0.62, 3.6}, {}, PoliceInventaire(7, true));
    EnTeteOrganisme(&l1, &l2, &l3, QStringLiteral("FR"));
    auto& page = b.Ajouter<TDonneeSysteme>(QRectF(largeur - 40, 5, 40, 3.6),
                                           TDonneeSysteme::NumeroPage, QStringLiteral("Page : "));
    page.police = org;
    page.alignement = TAlignement::Droite;
    Libelle(b, {0, 17, largeur, 6.5}, titre, PoliceInventaire(12, true), TAlignement::Centre);
    Libelle(b, {0, 24, largeur, 4.5}, sousTitre, PoliceInventaire(8.5, true), TAlignement::Centre);
}

// One column of a table: `champ` must be a column name of the TSourceTable given to Tableau, and
// `largeur` is in millimetres. Nothing scales the widths, so those of a table have to add up to
// the page's usable width.
struct TColonne {
    QString titre;
    QString champ;
    double largeur;
    TAlignement alignement;
};

// The column heads and the detail row of a table, each cell ruled.
void Tableau(TEtat& e, const std::vector<TColonne>& colonnes, std::shared_ptr<TSourceTable> source,
             double hauteurLigne) {
    TBande& entetes = e.AjouterBande(TTypeBande::EnTeteColonnes, 11);
    TBande& detail = e.AjouterBande(TTypeBande::Detail, hauteurLigne);
    const QFont fEntete = PoliceInventaire(7.5, true);
    const QFont fLigne = PoliceInventaire(8);
    double x = 0;
    for (const TColonne& c : colonnes) {
        auto& t = Libelle(entetes, {x, 1, c.largeur, 10}, c.titre, fEntete, TAlignement::Centre,
                          BordTous);
        t.retourLigne = true;
        // The text stands 1 mm inside its column on both sides, while the ruling is a separate
        // empty label over the full width. That label has no top border: the head or the row above
        // already draws that line.
        auto& cellule = detail.Ajouter<TChampDonnees>(QRectF(x + 1, 0, c.largeur - 2, hauteurLigne),
                                                      QStringLiteral("QPrint.") + c.champ);
        cellule.police = fLigne;
        cellule.alignement = c.alignement;
        auto& regle = detail.Ajouter<TLibelle>(QRectF(x, 0, c.largeur, hauteurLigne), QString());
        regle.bordures = BordGauche | BordDroit | BordBas;
        x += c.largeur;
    }
    e.source = source.get();
    // The body is empty on purpose: the capture holds a share of the table, and e.source is only a
    // plain pointer to it. The builder's own share ends when it returns, so without this the
    // report would print from freed memory. Giving the report another AvantImpression must keep
    // that capture.
    e.AvantImpression = [source](TEtat&) {};
}

QString Quantite(double q) {
    return FormatMontant(q);
}

// ---- count sheet ----

bool DocumentFeuilleComptage(const TParametresEdition& p, TContexteDocument& ctx) {
    if (!fdb) {
        return false;
    }
    std::vector<TBilanDenree> bilans = ctx.Liste().Records();
    const TInventaire inv = TInventaire::Preparer(ctx.Journee(), bilans);
    // Model 1 asks for the blind sheet, which hides the book quantities from those who count.
    const auto etat = QRep_feuille_comptage(inv, p.modele == 1);
    return ctx.Montrer(*etat);
}

// ---- report ----

bool DocumentProcesVerbal(const TParametresEdition&, TContexteDocument& ctx) {
    if (!fdb) {
        return false;
    }
    TInventaire inv;
    bool valide = false;
    // Without a count of the day the report shows the books alone, and says so.
    const bool compte = InventaireDuJour(*fdb, ctx.Journee(), inv, valide);
    // `inv` is usable even when `compte` is false: InventaireDuJour fills the book figures before
    // it looks for a count.
    const auto etat = QRep_proces_verbal(inv, valide, compte);
    return ctx.Montrer(*etat);
}

// ---- foodstuffs to watch ----

bool DocumentDenreesSurveiller(const TParametresEdition&, TContexteDocument& ctx) {
    if (!fdb) {
        return false;
    }
    TIndexPeremptions index;
    index.Construire(fdb->Database1);
    const QDate jour = ctx.Journee();
    const int jours = JoursAvantPeremption();
    const TListeDenrees& liste = ctx.Liste();
    // The index knows lots and dates, not the stock, so it asks for the remaining quantity of each
    // code here. An article missing from the list counts as 0.
    const auto denrees = index.ASurveiller(jour, jours, [&liste](int code) {
        const TBilanDenree* b = liste.FindArticle(code);
        return b ? b->QuantiteRestes() : 0.0;
    });
    // Prepared without any balance: it serves only to find the designation of a code, and its
    // quantities are not read.
    const TInventaire noms = TInventaire::Preparer(jour, {});
    double largeur = 0;
    auto e = EtatInventaire(QStringLiteral("DENRÉES À SURVEILLER"), QPageLayout::Portrait, largeur);
    // The limit is the day plus the number of days: 01/06/2009 with 30 days gives 01/07/2009. The
    // two dates are filled in by one call, then the count takes the mark that is left.
    EnTete(*e, largeur, QStringLiteral("Denrées à surveiller"),
           QStringLiteral("Au %1 : à consommer avant le %2 (%3 jours)")
               .arg(DateCourte(jour), DateCourte(jour.addDays(jours)))
               .arg(jours));
    auto source = std::make_shared<TSourceTable>(
        QStringList{"code", "designation", "stock", "surveiller", "perime", "dates"});
    for (const TDenreeASurveiller& d : denrees) {
        QStringList dates;
        double perime = 0;
        for (const TLotPeremption& l : d.lots) {
            dates << Quantite(l.quantite) + QStringLiteral(" le ") + DateCourte(l.peremption);
            // Only a lot dated strictly before the day is out of date; one that expires that very
            // day is not. On 30/06, lots of 5 for 29/06 and 8 for 02/07 give 5 here, while both
            // appear in the dates.
            perime += l.peremption < jour ? l.quantite : 0.0;
        }
        QString designation;
        // The code is searched for in all the lines; when none has it, the designation stays empty
        // and the row is printed all the same.
        for (const TLigneInventaire& l : noms.Lignes()) {
            if (l.code == d.code) {
                designation = l.designation;
            }
        }
        source->AjouterLigne({d.code, designation, Quantite(d.stock), Quantite(d.quantiteEchue),
                              Quantite(perime), dates.join(QStringLiteral("; "))});
    }
    // The fixed columns take 13 + 52 + 3 × 22 = 131 mm, which leaves 59 of the 190 for the dates.
    Tableau(
        *e,
        {{QStringLiteral("Code"), QStringLiteral("code"), 13, TAlignement::Centre},
         {QStringLiteral("Désignation"), QStringLiteral("designation"), 52, TAlignement::Gauche},
         {QStringLiteral("Stock"), QStringLiteral("stock"), 22, TAlignement::Droite},
         {QStringLiteral("À surveiller"), QStringLiteral("surveiller"), 22, TAlignement::Droite},
         {QStringLiteral("Périmé"), QStringLiteral("perime"), 22, TAlignement::Droite},
         {QStringLiteral("À consommer avant le"), QStringLiteral("dates"), largeur - 131,
          TAlignement::Gauche}},
        source, 5.5);
    // An empty list is printed too, with 0 in this line.
    TBande& resume = e->AjouterBande(TTypeBande::Resume, 10);
    Libelle(resume, {0, 2, largeur, 6},
            QStringLiteral("%1 denrée(s) à surveiller").arg(denrees.size()),
            PoliceInventaire(9, true));
    return ctx.Montrer(*e);
}

} // namespace

bool InventaireDuJour(Tfdb& module, const QDate& jour, TInventaire& inv, bool& valide) {
    // The day's inventory is computed first in every case. What follows only lays a count over it,
    // so the caller has the book figures even when the result is false.
    inv = TInventaire::Preparer(jour, CalculerBilansSQL(jour));
    // A day is validated when it has an inventory value and the table of kept lines exists. The
    // second test also keeps the select below from being prepared on a missing table.
    valide = ValeurInventaire(module, jour).has_value() &&
             module.Database1.TableNames().contains(QStringLiteral("inventaire_ligne"),
                                                    Qt::CaseInsensitive);
    // Without a validation the count in progress is taken up, and the result says whether it gave
    // at least one line.
    if (!valide) {
        return inv.Reprendre(module) > 0;
    }
    // The lines kept when the count was validated, whatever moved later that day.
    for (TLigneInventaire& l : inv.Lignes()) {
        // Clears any count already on the lines, so that after the loop only articles with a kept
        // line carry one.
        l.compte = std::nullopt;
    }
    SqliteStatement st = module.Database1.Preparer(
        QStringLiteral("select code_art, livre, valeur_livre, compte, pu from inventaire_ligne "
                       "where date_inv=?"));
    // SQLite numbers the bound values from 1 but the result columns from 0, hence the 1 here and
    // the 0 in the reads below.
    LierValeur(st.get(), 1, jour);
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        TLigneInventaire* l = inv.Ligne(sqlite3_column_int(st.get(), 0));
        // A kept line whose article is not in the prepared inventory has nowhere to go and is
        // passed over.
        if (!l) {
            continue;
        }
        // The book figures, the count and the price are replaced together. Taking only the count
        // would set it against book quantities that later movements of the day may have changed.
        l->livre = sqlite3_column_double(st.get(), 1);
        l->valeurLivre = sqlite3_column_double(st.get(), 2);
        l->compte = sqlite3_column_double(st.get(), 3);
        l->pu = sqlite3_column_double(st.get(), 4);
    }
    return true;
}

std::unique_ptr<TEtat> QRep_feuille_comptage(const TInventaire& inv, bool aveugle) {
    double largeur = 0;
    auto e = EtatInventaire(QStringLiteral("FEUILLE DE COMPTAGE"), QPageLayout::Portrait, largeur);
    EnTete(
        *e, largeur, QStringLiteral("FEUILLE DE COMPTAGE"),
        QStringLiteral("Inventaire du magasin au ") + DateCourte(inv.Jour()) +
            (aveugle ? QStringLiteral(" (comptage sans les quantités en écritures)") : QString()));
    auto source = std::make_shared<TSourceTable>(
        QStringList{"code", "designation", "unite", "livre", "compte", "obs"});
    for (const TLigneInventaire& l : inv.Lignes()) {
        // The count and the remarks are left blank to be filled in by hand. On the blind sheet the
        // book quantity is blank in the data as well, not just missing from the columns.
        source->AjouterLigne({l.code, l.designation, UniteDeDesignation(l.designation),
                              aveugle ? QString() : Quantite(l.livre), QString(), QString()});
    }
    std::vector<TColonne> colonnes = {
        {QStringLiteral("Code"), QStringLiteral("code"), 13, TAlignement::Centre},
        {QStringLiteral("Désignation"), QStringLiteral("designation"), 66, TAlignement::Gauche},
        {QStringLiteral("Unité"), QStringLiteral("unite"), 14, TAlignement::Centre},
        {QStringLiteral("Quantité en écritures"), QStringLiteral("livre"), 28, TAlignement::Droite},
        {QStringLiteral("Quantité comptée"), QStringLiteral("compte"), 30, TAlignement::Droite},
        {QStringLiteral("Observations"), QStringLiteral("obs"), largeur - 151,
         TAlignement::Gauche}};
    if (aveugle) {
        // Index 3 is the book quantity. Its 28 mm go to the designation, which grows from 66 to
        // 94, so the table still fills the 190 mm. The removal does not shift index 1; a column
        // added before these two would make both indexes wrong.
        colonnes.erase(colonnes.begin() + 3);
        colonnes[1].largeur += 28;
    }
    Tableau(*e, colonnes, source, 7);
    TBande& resume = e->AjouterBande(TTypeBande::Resume, 30);
    const QFont f = PoliceInventaire(9, true);
    Libelle(
        resume, {0, 4, largeur / 2, 6},
        QStringLiteral("%1 denrée(s). Compté le : ....................").arg(inv.Lignes().size()),
        PoliceInventaire(9));
    Libelle(resume, {0, 14, largeur / 2, 6}, QStringLiteral("Les compteurs"), f,
            TAlignement::Centre);
    Libelle(resume, {largeur / 2, 14, largeur / 2, 6}, QStringLiteral("Le Magasinier"), f,
            TAlignement::Centre);
    return e;
}

// `valide` counts only when `compte` is true: the subtitle tests the missing count first.
std::unique_ptr<TEtat> QRep_proces_verbal(const TInventaire& inv, bool valide, bool compte) {
    double largeur = 0;
    auto e = EtatInventaire(QStringLiteral("PROCÈS-VERBAL D'INVENTAIRE"), QPageLayout::Landscape,
                            largeur);
    EnTete(*e, largeur, QStringLiteral("PROCÈS-VERBAL D'INVENTAIRE"),
           QStringLiteral("Inventaire du magasin au ") + DateCourte(inv.Jour()) +
               (!compte  ? QStringLiteral(" — aucun comptage ce jour : quantités en écritures")
                : valide ? QString()
                         : QStringLiteral(" — comptage enregistré, non validé")));
    auto source = std::make_shared<TSourceTable>(QStringList{
        "code", "designation", "livre", "compte", "ecart", "pu", "vlivre", "vcompte", "vecart"});
    TTotalImprime totalLivre, totalCompte, totalPertes, totalExcedents;
    for (const TLigneInventaire& l : inv.Lignes()) {
        // Ajouter returns the figure that the line prints, so the column and its total are built
        // from the same amounts. For instance, a book value of 100.00 and a difference of -12.346
        // print as 100.00 and -12.35, and the counted value is 87.65, which a reader can check by
        // hand.
        const double vLivre = totalLivre.Ajouter(l.valeurLivre);
        const double vEcart = l.ValeurEcart();
        // The counted value is the book value moved by the difference, as printed.
        const double vCompte = totalCompte.Ajouter(MontantImprime(vLivre + MontantImprime(vEcart)));
        // Losses are added with their sign reversed, so both totals are positive amounts; a line
        // without a difference enters neither.
        if (vEcart < 0) {
            totalPertes.Ajouter(-vEcart);
        } else if (vEcart > 0) {
            totalExcedents.Ajouter(vEcart);
        }
        source->AjouterLigne({l.code, l.designation, Quantite(l.livre), Quantite(l.Compte()),
                              Quantite(l.Ecart()), FormatMontant(l.pu), FormatMontant(vLivre),
                              FormatMontant(vCompte), FormatMontant(vEcart)});
    }
    // The fixed columns add up to 243 mm, which leaves 34 of the 277 for the value of the
    // difference.
    const std::vector<TColonne> colonnes = {
        {QStringLiteral("Code"), QStringLiteral("code"), 13, TAlignement::Centre},
        {QStringLiteral("Désignation"), QStringLiteral("designation"), 62, TAlignement::Gauche},
        {QStringLiteral("Quantité en écritures"), QStringLiteral("livre"), 26, TAlignement::Droite},
        {QStringLiteral("Quantité comptée"), QStringLiteral("compte"), 26, TAlignement::Droite},
        {QStringLiteral("Écart"), QStringLiteral("ecart"), 24, TAlignement::Droite},
        {QStringLiteral("Prix unitaire"), QStringLiteral("pu"), 24, TAlignement::Droite},
        {QStringLiteral("Valeur en écritures"), QStringLiteral("vlivre"), 34, TAlignement::Droite},
        {QStringLiteral("Valeur comptée"), QStringLiteral("vcompte"), 34, TAlignement::Droite},
        {QStringLiteral("Valeur de l'écart"), QStringLiteral("vecart"), largeur - 243,
         TAlignement::Droite}};
    Tableau(*e, colonnes, source, 5.5);

    TBande& resume = e->AjouterBande(TTypeBande::Resume, 62);
    const QFont f = PoliceInventaire(9);
    const QFont g = PoliceInventaire(9, true);
    // The four figures read as one sum: 1000.00 in the books, less 40.00 of losses, plus 15.00 of
    // surplus, gives 975.00 counted.
    const std::pair<QString, double> totaux[] = {
        {QStringLiteral("Valeur du magasin en écritures"), totalLivre.Valeur()},
        {QStringLiteral("Pertes (manquants)"), totalPertes.Valeur()},
        {QStringLiteral("Excédents"), totalExcedents.Valeur()},
        {QStringLiteral("Valeur du magasin comptée"), totalCompte.Valeur()},
    };
    // The rows stand at 3, 10, 17 and 24 mm, so the last box ends at 30, clear of the signatures
    // at 36. A fifth total would run into them.
    double y = 3;
    for (const auto& [libelle, v] : totaux) {
        Libelle(resume, {largeur - 150, y, 100, 6}, libelle + QStringLiteral(" :"), g,
                TAlignement::Droite);
        Libelle(resume, {largeur - 46, y, 46, 6}, FormatMontant(v), g, TAlignement::Droite,
                BordTous);
        y += 7;
    }
    // This text stops 160 mm from the right edge, 10 mm before the labels of the totals begin.
    Libelle(resume, {0, 3, largeur - 160, 6},
            QStringLiteral("Arrêté le présent procès-verbal le ") + DateCourte(inv.Jour()) + u'.',
            f);
    const double tiers = largeur / 3;
    const QString signataires[] = {QStringLiteral("Le Magasinier"),
                                   QStringLiteral("Le Gestionnaire"),
                                   QStringLiteral("Le Chef d'Établissement")};
    for (int i = 0; i < 3; ++i) {
        Libelle(resume, {i * tiers, 36, tiers, 6}, signataires[i], g, TAlignement::Centre);
    }
    return e;
}

// The handlers are local to this unit, so the catalogue is the way the rest of the program reaches
// them. A document type has to be registered here before it can be asked for.
void EnregistrerDocumentsInventaire(TCatalogueDocuments& catalogue) {
    catalogue.Enregistrer(TTypeDocument::FeuilleComptage, DocumentFeuilleComptage);
    catalogue.Enregistrer(TTypeDocument::ProcesVerbalInventaire, DocumentProcesVerbal);
    catalogue.Enregistrer(TTypeDocument::DenreesSurveiller, DocumentDenreesSurveiller);
}
