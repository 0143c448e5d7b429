/*
 * Prints a purchase invoice for one supplier and invoice number. The selection is read twice: its
 * first row gives the heading, then all its rows give the lines and the total. The lines go into a
 * table in memory, which the detail band reads by field name, while the heading and total are
 * passed straight to the functions that build the bands. Data must be read before the layout,
 * because the total is written in figures and in words as fixed text. A failed selection returns
 * false and shows nothing.
 */
#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UDocumentsFournisseurs.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UMasque.h"
#include "UOutilsFournisseurs.h"
#include "USelectionFacture.h"

#include <tuple>

using namespace fournisseurs;

namespace {

constexpr double kLargeurFacture = 190;

// The supplier and the invoice, read from the first row of the selection.
struct TEnTeteFacture {
    QString nom, registre, fiscal, compte, adresse, tel;
    int numero = 0;
    QDate date;
};

// The query must already stand on a row; FactureAchat moves it to the first one before calling.
// The supplier and invoice fields are taken from that row alone.
TEnTeteFacture LireEnTete(const TQuery& q, const QDate& faitLe) {
    TEnTeteFacture e;
    e.nom = Texte(q, QStringLiteral("nom_prenom"));
    e.registre = Texte(q, QStringLiteral("n_regc"));
    e.fiscal = Texte(q, QStringLiteral("codefisc"));
    e.compte = TexteCompte(q);
    e.adresse = Texte(q, QStringLiteral("adresse"));
    e.tel = Texte(q, QStringLiteral("tel"));
    e.numero = Nombre(q, QStringLiteral("num_facture")).toInt();
    e.date = Jour(q, QStringLiteral("date_facture"));
    if (!e.date.isValid()) {
        // Neither date readable: the number goes with the management year.
        e.date = faitLe;
    }
    return e;
}

// A reference number of 0 means none: neither it nor its date is printed.
void AjouterReference(QVariantList& ligne, const TQuery& q, const QString& num,
                      const QString& date) {
    // Two values are added in either case, so that the fields after them keep their places in the
    // line. A number read as 125.0 is written as 125, without decimals.
    const QVariant n = Nombre(q, num);
    if (n.isValid() && n.toDouble() != 0) {
        ligne << QString::number(n.toLongLong()) << Jour(q, date);
    } else {
        ligne << QVariant() << QVariant();
    }
}

// The lines and their total without tax: each amount quantite × pu as printed, the total the
// sum of those printed amounts.
double LireLignes(TQuery& q, TSourceTable& lignes) {
    TTotalImprime total;
    // Starts again from the first row, which the heading has already used, so that its line is not
    // lost.
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList ligne;
        AjouterReference(ligne, q, QStringLiteral("num_bc"), QStringLiteral("date_bc"));
        AjouterReference(ligne, q, QStringLiteral("num_bl"), QStringLiteral("date_bl"));
        const QVariant quantite = Nombre(q, QStringLiteral("quantite"));
        const QVariant pu = Nombre(q, QStringLiteral("pu"));
        QVariant montant;
        // A line lacking its quantity or its price is still printed, with an empty amount, and
        // leaves the total unchanged. Otherwise the product is rounded before it is added: 3 ×
        // 33.333 is 99.999, printed and counted as 100.00.
        if (quantite.isValid() && pu.isValid()) {
            montant = total.Ajouter(quantite.toDouble() * pu.toDouble());
        }
        // Completes the eight values in the order declared by FactureAchat: two references with
        // their dates, then designation, quantity, price and amount. A change of order here must
        // be made there too.
        ligne << Texte(q, QStringLiteral("designation")) << quantite << pu << montant;
        lignes.AjouterLigne(ligne);
    }
    return total.Valeur();
}

// Invoice 12 dated in 2024 reads 12/2024. Without a valid date the year comes from fdb->gestion,
// so fdb must not be null; FactureAchat checks it first.
QString NumeroFacture(const TEnTeteFacture& e) {
    return QStringLiteral("FACTURE  N° ") + QString::number(e.numero) + u'/' +
           QString::number(e.date.isValid() ? e.date.year() : fdb->gestion);
}

// A continuation page says again which invoice and whose it is.
void SuiteFacture(TEtat& etat, const TEnTeteFacture& e) {
    TBande& b = etat.AjouterBande(TTypeBande::EnTetePage, 14);
    Gras(b, {0, 0, kLargeurFacture, 7}, NumeroFacture(e) + QStringLiteral("  (suite)"), 11,
         TAlignement::Centre);
    Gras(b, {0, 7, kLargeurFacture, 6}, e.nom, 9.5, TAlignement::Centre);
    // The callback turns the band off on page 1, where the full title stands. It holds a reference
    // to the report, which must outlive the callback.
    b.AvantImpression = [&etat](TBande&, bool& imprimer) { imprimer = etat.PageCourante() > 1; };
}

void Titre(TEtat& etat, const TEnTeteFacture& e, const QDate& faitLe) {
    TBande& b = etat.AjouterBande(TTypeBande::Titre, 86);
    // A long name goes on to a second line.
    Gras(b, {0, 0, 130, 11.5}, e.nom, 13).retourLigne = true;
    Libelle(b, {130, 1, 60, 6}, QStringLiteral("Date : ") + DateCourte(faitLe),
            TAlignement::Droite);
    const QStringList etiquettes = {QStringLiteral("N° R/C :"), QStringLiteral("N°IDEN FISCAL :"),
                                    QStringLiteral("RIB/RIP :"), QStringLiteral("ADRESSE :"),
                                    QStringLiteral("TEL :")};
    const QStringList valeurs = {e.registre, e.fiscal, e.compte, e.adresse, e.tel};
    for (int i = 0; i < etiquettes.size(); ++i) {
        const double y = 12 + 6.5 * i;
        Gras(b, {0, y, 34, 6}, etiquettes[i], 8.5);
        // The dots the values are written on.
        Libelle(b, {34, y + 1, 96, 6}, QString(70, u'.')).couleur = Qt::gray;
        // The value sits slightly higher than the dots, so that it appears written on them. It
        // starts 2 further right and both end at 130.
        Libelle(b, {36, y - 0.6, 94, 6}, valeurs[i]);
    }
    Gras(b, {45, 48, 100, 10}, NumeroFacture(e), 16, TAlignement::Centre, BordTous);
    Gras(b, {0, 63, 16, 7}, QStringLiteral("Doit"), 12);
    TLibelle& etablissement = Gras(b, {16, 63, kLargeurFacture - 16, 7}, {}, 11);
    // Only the establishment line is wanted on the invoice, so the other two labels are passed as
    // null.
    EnTeteOrganisme(nullptr, nullptr, &etablissement, QStringLiteral("FR"));
    TLibelle& reference = Libelle(b, {0, 74, kLargeurFacture, 6},
                                  QStringLiteral("Réf : Decret 05 - 465 J O N° 8 DECEMBRE 05"));
    QFont italique(QStringLiteral("DejaVu Sans"), 8);
    italique.setItalic(true);
    reference.police = italique;
}

void ColonnesFacture(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::EnTeteColonnes, 12);
    // Half the height of the band. The order reference head is split into two levels, with the B/C
    // and B/L heads of 30 each under the one of 60; the other heads take the full 2 * h.
    constexpr double h = 6;
    Gras(b, {0, 0, 60, h}, QStringLiteral("Réf de Commande"), 8.5, TAlignement::Centre, BordTous);
    Gras(b, {0, h, 30, h}, QStringLiteral("N° B/C DATE"), 8, TAlignement::Centre, BordTous);
    // The order and delivery columns: see LignesFacture.
    Gras(b, {30, h, 30, h}, QStringLiteral("N° B/L DATE"), 8, TAlignement::Centre, BordTous);
    const QList<std::pair<QRectF, QString>> colonnes = {
        {{60, 0, 58, 2 * h}, QStringLiteral("DESIGNATIONS")},
        {{118, 0, 20, 2 * h}, QStringLiteral("QT")},
        {{138, 0, 22, 2 * h}, QStringLiteral("P.U")},
        {{160, 0, 30, 2 * h}, QStringLiteral("MONTANT")}};
    for (const auto& [cadre, texte] : colonnes) {
        Gras(b, cadre, texte, 8.5, TAlignement::Centre, BordTous);
    }
}

void LignesFacture(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::Detail, 6);
    // Order and delivery numbers of up to six digits and their days fit their cells whole.
    QFont petite(QStringLiteral("DejaVu Sans Condensed"), 7.5);
    // A number of 12 and a date of 18 fill the 30 of each head above them. The positions must
    // follow ColonnesFacture, or the cells no longer line up with their heads.
    for (const auto& [x, largeur, champ] :
         {std::tuple{0.0, 12.0, "num_bc"}, std::tuple{12.0, 18.0, "date_bc"},
          std::tuple{30.0, 12.0, "num_bl"}, std::tuple{42.0, 18.0, "date_bl"}}) {
        Cellule(b, {x, 0, largeur, 6}, QString::fromLatin1(champ), {}, TAlignement::Centre).police =
            petite;
    }
    Cellule(b, {60, 0, 58, 6}, QStringLiteral("designation"));
    Cellule(b, {118, 0, 20, 6}, QStringLiteral("quantite"), kMasqueSimple, TAlignement::Droite);
    Cellule(b, {138, 0, 22, 6}, QStringLiteral("pu"), kMasqueSimple, TAlignement::Droite);
    Cellule(b, {160, 0, 30, 6}, QStringLiteral("montant"), kMasqueGroupe, TAlignement::Droite);
}

void Resume(TEtat& etat, double total) {
    TBande& b = etat.AjouterBande(TTypeBande::Resume, 62);
    Gras(b, {60, 2, 100, 8}, QStringLiteral("T O T A L  ..................."), 10,
         TAlignement::Droite);
    Cadre(b, {160, 2, 30, 8});
    Gras(b, Interieur({160, 2, 30, 8}), FormaterMasque(total, kMasqueGroupe), 10,
         TAlignement::Droite);
    Libelle(b, {0, 16, kLargeurFacture, 6},
            QStringLiteral(" Arrêtée la présente facture à la somme de :"));
    // Figures and words are made from the same total, so they state the same sum. The text may
    // wrap within a height of 12, as a large sum can need more than one line.
    TLibelle& lettres = Gras(b, {8, 23, kLargeurFacture - 8, 12},
                             MontantEnLettres(QStringLiteral("FR"), total), 9.5);
    lettres.retourLigne = true;
    Gras(b, {110, 42, 80, 6}, QStringLiteral("Cachet , Signature Griffe"), 10, TAlignement::Centre);
}

} // namespace

bool FactureAchat(const TParametresEdition& p, TContexteDocument& ctx) {
    if (!fdb) {
        return false;
    }
    // Owns the query that q refers to below, so it must stay in scope while the rows are read.
    TRequeteImpression impression;
    if (!OuvrirFactureAchat(impression.Requete(), p.code_four, p.num_facture)) {
        return false;
    }
    TQuery& q = impression.Requete();
    // The order matters: move to the first row, read the heading, then let LireLignes run through
    // the rows to the end.
    q.First();
    const TEnTeteFacture entete = LireEnTete(q, p.fait_le);
    TSourceTable lignes({QStringLiteral("num_bc"), QStringLiteral("date_bc"),
                         QStringLiteral("num_bl"), QStringLiteral("date_bl"),
                         QStringLiteral("designation"), QStringLiteral("quantite"),
                         QStringLiteral("pu"), QStringLiteral("montant")});
    // Besides returning the total, this call fills lignes, the table the detail band prints.
    const double total = LireLignes(q, lignes);

    TEtat etat;
    PreparerEtat(etat, QStringLiteral("FACTURE"));
    // The report holds the address of lignes, which therefore has to exist until Montrer has
    // finished.
    etat.source = &lignes;
    SuiteFacture(etat, entete);
    Titre(etat, entete, p.fait_le);
    ColonnesFacture(etat);
    LignesFacture(etat);
    Resume(etat, total);
    // A long invoice runs onto further pages: they are numbered.
    TBande& pied = etat.AjouterBande(TTypeBande::PiedPage, 6);
    pied.Ajouter<TDonneeSysteme>(QRectF(130, 1, 60, 5), TDonneeSysteme::NumeroPage,
                                 QStringLiteral("Page : "))
        .alignement = TAlignement::Droite;
    return ctx.Montrer(etat);
}
