/*
 * Builds and shows the landscape monthly statement of food expenses: one line per day with three
 * total lines, then a page with the persons fed and the budget figures. EtatMensuel drives it: it
 * summarises the month, overlays the computed figures on the stored row, tries to keep them in the
 * file, and lets the form amend the row when the context is interactive. Only then does it
 * complete the row with the stock and the losses, which are not columns, and lay out the report.
 * The drawing helpers run in a fixed order, because the budget page hangs from the last band laid
 * down before it.
 */
#include "EDatabaseError.h"
#include "UCVCauses.h"
#include "UDB.h"
#include "UDepenseMensuelle.h"
#include "UDocument.h"
#include "UDocumentsMensuels.h"
#include "UEtat.h"
#include "UEtatMensuelDonnees.h"
#include "UFEtat_mensuel.h"
#include "UIdentiteOrganisme.h"
#include "UInventaireMois.h"
#include "UMensuelsCommun.h"
#include "URegistre.h"

#include "UBalancesFdb.h"
#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UChamps.h"
#include "UCodes.h"
#include "UDB.h"

#include <optional>

using namespace mensuels;

namespace {

// The day table's columns, left to right.
struct TColonneEtat {
    // Name of the source column the cell shows; it must be one of the names given to the
    // TSourceTable in EtatMensuel.
    const char* champ;
    double x;
    double largeur;
};
// Each x is the previous x plus the previous width, so a changed width moves every column after
// it: 190 + 45 = 235, then 235 + 42 = 277, the full width below. The order is also that of
// CellulesEtat and of the heading texts, which are matched by index.
constexpr TColonneEtat kColonnesEtat[] = {{"jour", 0, 52},      {"pdej", 52, 24},   {"dej", 76, 24},
                                          {"gouter", 100, 24},  {"diner", 124, 24}, {"pn", 148, 42},
                                          {"depense", 190, 45}, {"prix", 235, 42}};
// The width of A4 landscape less the side margins set in EtatMensuel: 297 - 10 - 10 = 277.
constexpr double kLargeurEtat = 277;

// Gives the eight cells in the order of kColonnesEtat. Day lines and total lines both go through
// here, so they share one format; only the first cell differs, a day number or a title.
QVariantList CellulesEtat(const QString& premiere, const TDepenseJour& j) {
    return {premiere,
            QString::number(j.totalRepas[0]),
            QString::number(j.totalRepas[1]),
            QString::number(j.totalRepas[2]),
            QString::number(j.totalRepas[3]),
            QString::number(j.personnesNourries),
            FormatMontant(j.valeurTotale),
            FormatMontant(j.coutParPersonne)};
}

// The computed figures are those the month's row already holds.
bool ChiffresDejaEnregistres(int mois, const TLigneEtatMensuel& calcule) {
    // Reads the row afresh, because the caller's row already carries the computed figures. The
    // amounts are compared exactly, which works because those computed were rounded before they
    // got here. The budget figures are left out, as the computation never changes them.
    const TLigneEtatMensuel l = LireEtatMensuel(mois);
    return l.dep_mois == calcule.dep_mois && l.nbr_mois == calcule.nbr_mois &&
           l.valeur_31dec == calcule.valeur_31dec;
}

QRectF CadreEtat(const TColonneEtat& c, double y, double h) {
    return {c.x, y, c.largeur, h};
}

void EnTete(TEtat& etat, const QDate& journee) {
    TBande& page = etat.AjouterBande(TTypeBande::EnTetePage, 14);
    // EnTeteOrganisme fills these three labels through the pointers. They stand 4.5 apart, 13.5 in
    // all, inside the band's 14.
    TLibelle* lignes[3];
    for (int i = 0; i < 3; ++i) {
        lignes[i] = &Libelle(page, {0, 4.5 * i, 150, 4.5}, {});
        lignes[i]->police = Police(8, i == 2);
    }
    EnTeteOrganisme(lignes[0], lignes[1], lignes[2], QStringLiteral("FR"));
    page.Ajouter<TDonneeSysteme>(QRectF(kLargeurEtat - 40, 0, 40, 4.5), TDonneeSysteme::NumeroPage,
                                 QStringLiteral("Page : "))
        .alignement = TAlignement::Droite;

    TBande& titre = etat.AjouterBande(TTypeBande::Titre, 31);
    Libelle(titre, {0, 0, kLargeurEtat, 6.5},
            QStringLiteral("ETAT MENSUEL DES DEPENSES D'ALIMENTATION"), TAlignement::Centre)
        .police = Police(12, true);
    Libelle(titre, {0, 6.5, kLargeurEtat, 5}, MoisDe(journee), TAlignement::Centre).police =
        Police(10, true);
    Libelle(titre, {0, 12, 150, 5},
            QStringLiteral("PENDANT LE MOIS DE : ") + MoisMajuscules(journee))
        .police = Police(9, true);
    // The headings start at 18 and are 13 high, so they end at 31, the height of the title band,
    // and touch the first day line.
    const double y = 18;
    const double h = 13;
    // Spans the four meal columns (4 x 24) and takes the top 5 of the heading. The meal headings
    // start 5 lower and are 8 high, so they end level with the other columns, which use the full
    // 13.
    Libelle(titre, {kColonnesEtat[1].x, y, 4 * 24, 5}, QStringLiteral("NOMBRE DE REPAS"),
            TAlignement::Centre, BordTous)
        .police = Police(8, true);
    const char* const textes[] = {"Jour",
                                  "Petit Déj",
                                  "Déjeuner",
                                  "Gouter",
                                  "Dîner",
                                  "Moyenne réelle des personnes nourries",
                                  "Dépenses total de la journée",
                                  "Prix de revient moynne de la journée"};
    for (int i = 0; i < 8; ++i) {
        const bool repas = i >= 1 && i <= 4;
        auto& l = Libelle(titre,
                          repas ? CadreEtat(kColonnesEtat[i], y + 5, h - 5)
                                : CadreEtat(kColonnesEtat[i], y, h),
                          QString::fromUtf8(textes[i]), TAlignement::Centre, BordTous);
        l.police = Police(8, true);
        l.retourLigne = true;
    }
}

void TableDesJours(TEtat& etat, const TDepense_Mensuelle& mois) {
    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 4);
    for (int i = 0; i < 8; ++i) {
        // The field is placed at the top of its band and bound by column name; the rows come later
        // from the source that EtatMensuel attaches.
        auto& c = detail.Ajouter<TChampDonnees>(CadreEtat(kColonnesEtat[i], 0, 4),
                                                QString::fromLatin1(kColonnesEtat[i].champ));
        c.alignement = i == 0 ? TAlignement::Centre : TAlignement::Droite;
        Cellule(detail, c);
        c.police = Police(8);
    }
    // The three total lines under the table.
    TBande& totaux = etat.AjouterBande(TTypeBande::Resume, 3 * 4.6 + 1);
    // The month's line comes from the same TotauxImprimes call that EtatMensuel uses for the
    // computed expense, so the table and the budget block agree on it.
    const TTotauxMois t = TotauxImprimes(mois);
    // Holds pointers into `t`, which must therefore outlive the loop.
    const std::pair<QString, const TDepenseJour*> lignes[] = {
        {QStringLiteral("Totaux du mois"), &t.mois},
        {QStringLiteral("Report du mois précédent"), &t.anterieurs},
        {QStringLiteral("Totaux depuis le 1er Janvier"), &t.cumul}};
    double y = 1;
    for (const auto& [titre, jour] : lignes) {
        const QVariantList cellules = CellulesEtat(titre, *jour);
        for (int i = 0; i < 8; ++i) {
            auto& l = Libelle(totaux, CadreEtat(kColonnesEtat[i], y, 4.6), cellules[i].toString(),
                              i == 0 ? TAlignement::Gauche : TAlignement::Droite);
            Cellule(totaux, l);
            l.police = Police(8, true);
        }
        y += 4.6;
    }
    LigneCloture(etat, totaux, y + 1, mois.Date());
}

void PersonnesEtBudget(TEtat& etat, const TDepense_Mensuelle& mois,
                       const TLigneEtatMensuel& ligne) {
    // Takes whichever band is last in the report as parent, so TableDesJours must have run before.
    // A band added in between would become the parent instead.
    TBande& resume = *etat.Bandes().back();
    TBande& bloc = etat.AjouterEnfant(resume, 120);
    // Starts the persons and budget block on its own page, whatever room the day table leaves.
    bloc.forcerNouvellePage = true;

    Libelle(bloc, {0, 0, 125, 6}, QStringLiteral("TABLEAU DES PERSONNES NOURRIES"),
            TAlignement::Centre)
        .police = Police(10, true);
    Libelle(bloc, {0, 6, 125, 5}, QStringLiteral("(Effectives budgétaires)"), TAlignement::Centre)
        .police = Police(9);
    std::vector<std::pair<QString, int>> categories;
    for (const auto& c : balances::Categories()) {
        int n = 0;
        // Category codes count from 1 and the array from 0: code 1 reads index 0. A code outside 1
        // to NbCategories prints with a count of 0 instead of reading past the array.
        if (c.code_categ >= 1 && c.code_categ <= TDepenseJour::NbCategories) {
            const auto& e = mois.MoisEnCours().effectif[static_cast<std::size_t>(c.code_categ - 1)];
            n = e[1] + e[3];
        }
        categories.emplace_back(c.lib_fr, n);
    }
    // The first two categories are bracketed only when the file is open and its organisme is 1;
    // otherwise they print as plain lines.
    const TTableauPersonnes tableau =
        TableauPersonnesNourries(categories, fdb && fdb->organisme == 1);
    // The names and the counts are two memos set side by side. The same top, the same fixed font
    // and no wrapping keep each count level with its name; a wrapped name would shift those below
    // it.
    auto& noms = bloc.Ajouter<TMemo>(QRectF(0, 14, 75, 100));
    noms.lignes = tableau.noms;
    noms.retourLigne = false;
    noms.police = PoliceFixe(9);
    auto& effectifs = bloc.Ajouter<TMemo>(QRectF(72, 14, 22, 100));
    effectifs.lignes = tableau.effectifs;
    effectifs.retourLigne = false;
    effectifs.alignement = TAlignement::Droite;
    effectifs.police = PoliceFixe(9);

    // The budget block: headings and the month's figures.
    const QStringList valeurs = LignesBudget(ligne);
    const double x = 135;
    const double l = kLargeurEtat - x;
    double y = 0;
    // Both lambdas move `y` down, so the order of the calls is the order on the page. A heading
    // advances by its own height, a value by 8 for a label of 6, which leaves a gap of 2.
    const auto titre = [&](const QString& texte, double h, bool gras) {
        auto& t = Libelle(bloc, {x, y, l, h}, texte);
        t.police = Police(8.5, gras);
        t.retourLigne = true;
        y += h;
    };
    const auto valeur = [&](const QString& texte) {
        Libelle(bloc, {x, y, l, 6}, texte, TAlignement::Droite).police = Police(10, true);
        y += 8;
    };
    titre(QStringLiteral("- Dépense total du mois  /  Total budgétaire des personnes nourries  =  "
                         "Prix de revient mensuel d'après l'effectif budgétaire des personnes"),
          8, false);
    valeur(valeurs[0]);
    titre(QStringLiteral("- Crédit mensuel autorisé par personnes nourries  x  Effectif "
                         "budgétaire des personnes nourries  =  Crédit budgétaire ouvert pour "
                         "le mois"),
          8, false);
    valeur(valeurs[1]);
    y += 2;
    titre(QStringLiteral("Vérification de la dépense depuis le 1er janvier"), 7, true);
    // These lines start at y = 41 (8 + 8 + 8 + 8 + 2 + 7). Seven of them at 7 each end at 90,
    // inside the block's 120.
    const std::pair<QString, QString> lignes[] = {
        {QStringLiteral("- Valeur du magasin au 31 décembre précédent"), valeurs[2]},
        {QStringLiteral("- Dépenses inscrites au sommier des dépenses"), valeurs[3]},
        {QStringLiteral("- Créances des fournisseurs alimentation"), valeurs[4]},
        {QStringLiteral("TOTAL"), valeurs[5]},
        {QStringLiteral("A déduire : inventaire des denrées en magasin au ") +
             DateCourte(ligne.date_inventaire),
         valeurs[6]},
        {QStringLiteral("TOTAL DE LA DEPENSE"), valeurs[7]},
        // The store lost them without a meal: the total holds them, the line says how much.
        {ligne.pertes > 0 ? QStringLiteral("dont pertes (hors consommation) depuis le 1er janvier")
                          : QString(),
         ligne.pertes > 0 ? FormatMontant(ligne.pertes) : QString()}};
    for (const auto& [texte, montant] : lignes) {
        // An empty text marks the losses line of a month without losses; it is skipped without
        // using up any height.
        if (texte.isEmpty()) {
            continue;
        }
        // The prefix test catches both "TOTAL" and "TOTAL DE LA DEPENSE", which get bold text and
        // a full frame. A new line whose text starts with that word would get them too.
        const bool total = texte.startsWith(QStringLiteral("TOTAL"));
        Libelle(bloc, {x, y, l - 45, 6}, texte).police = Police(8.5, total);
        if (!montant.isEmpty()) {
            Libelle(bloc, {kLargeurEtat - 45, y, 45, 6}, montant, TAlignement::Droite,
                    total ? BordTous : BordBas)
                .police = Police(9.5, true);
        }
        y += 7;
    }
}

} // namespace

bool EtatMensuel(const QDate& journee, TContexteDocument& ctx) {
    const std::optional<TDepense_Mensuelle> mois =
        ResumeDuMois(journee, ctx, QStringLiteral("Etat mensuel des dépenses d'alimentation"));
    if (!mois) {
        return false;
    }
    const int m = journee.month();
    // The figures computed now are printed whether or not the file can keep them.
    const TDepenseJour total = TotauxImprimes(*mois).mois;
    // The stored row with the three computed figures laid over it; the user's budget figures come
    // from the file.
    TLigneEtatMensuel ligne = LigneEtatMensuel(m, total.valeurTotale, total.personnesNourries);
    // Filled by StockerMois on failure, and read only in that branch to word the cause in both
    // languages.
    EDatabaseError echec(QString{});
    // The register is asked only when the context keeps the figures and the file is open. An empty
    // answer means that nothing forbids writing them.
    const QString refus =
        ctx.EnregistrerCalculs() && fdb && fdb->Connecte()
            ? Registre::Refus(
                  fdb->Database1, journee,
                  QStringLiteral("les chiffres de son état mensuel ne peuvent plus être modifiés."))
            : QString();
    if (!refus.isEmpty()) {
        // The context decides whether to go on after a refusal, knowing whether the stored figures
        // already equal those computed. False ends the document before the form or the report.
        if (!ctx.CalculsRefuses(refus, ChiffresDejaEnregistres(m, ligne))) {
            return false;
        }
    } else if (ctx.EnregistrerCalculs() && !StockerMois(m, ligne, &echec)) {
        const QString fichier = fdb ? fdb->CheminBase : QString();
        ctx.CalculsNonEnregistres(
            QStringLiteral("Les chiffres du mois n'ont pas pu être enregistrés dans le fichier "
                           "%1 : %2.")
                .arg(fichier, CauseFrancaise(echec.Cause(), fichier, echec.Message())),
            QStringLiteral("the month's figures were not kept in %1: %2")
                .arg(fichier, CauseAnglaise(echec.Cause(), fichier, echec.Message())));
    }
    // The inventory has no column in the row, so it goes to the form by address and comes back
    // through the same variable, with the date and value the user may have changed.
    TInventaireMois inventaire = InventaireDuMois(journee.year(), m);
    if (ctx.Interactif()) {
        // What the user typed in the form is what prints.
        SaisirEtatMensuel(m, ctx.Parent(), &inventaire);
        // The form edits the table's row and not `ligne`, hence the new read. It also resets the
        // fields that are not columns, so the inventory and the losses can only be filled in after
        // it.
        ligne = LireEtatMensuel(m);
    }
    ligne.date_inventaire = inventaire.date;
    ligne.inventaire = inventaire.valeur;
    // Sums quantity times price over the NAT_PERTE operations dated up to and including the
    // inventory's day. It runs after the form, so a date typed there moves the limit.
    if (const auto q = fdb ? fdb->Requete(QStringLiteral("select sum(quantite*pu) as v from stock "
                                                         "where nat_op=? and date_op<=?"),
                                          {NAT_PERTE, inventaire.date})
                           : nullptr;
        q && !q->IsEmpty()) {
        q->First();
        LireReel(*q, QStringLiteral("v"), ligne.pertes);
        ligne.pertes = MontantImprime(ligne.pertes);
    }

    TEtat etat;
    etat.titre = QStringLiteral("Etat Mensuel des Dépenses d'Alimentation");
    etat.papier = TEtat::TPapier::A4;
    etat.orientation = QPageLayout::Landscape;
    etat.margesMm = QMarginsF(10, 8, 10, 8);
    etat.police = Police(8);
    TSourceTable source({"jour", "pdej", "dej", "gouter", "diner", "pn", "depense", "prix"});
    // Jour(n) is dereferenced without a test, so the loop must stay within 1 to NombreJours().
    for (int n = 1; n <= mois->NombreJours(); ++n) {
        source.AjouterLigne(CellulesEtat(QString::number(n), LigneImprimee(*mois->Jour(n))));
    }
    // The report keeps only a pointer to the source; both are locals that live until Montrer has
    // returned.
    etat.source = &source;
    EnTete(etat, journee);
    TableDesJours(etat, *mois);
    PersonnesEtBudget(etat, *mois, ligne);
    return ctx.Montrer(etat);
}
