/*
 * Prints the individual card of one supplier: its identity, its purchases of the period, and ruled
 * columns left blank for payments and remainders. The supplier is read first, then the purchases
 * are copied into an in-memory table, then the helpers add the bands to a single report. The two
 * column tables give the heads, the detail cells and the blank closing rows the same positions.
 * The number of closing rows is settled only during printing, by a callback that refers back to
 * the report.
 */
#include "UCVDialogs.h"
#include "UCVLocale.h"
#include "UDB.h"
#include "UDocumentsFournisseurs.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UOutilsFournisseurs.h"
#include "UPoliceArabe.h"

#include <algorithm>
#include <vector>

using namespace fournisseurs;

namespace {

// The right edge shared by the whole card: the last column ends at 255 + 22, and the Arabic labels
// at 217 + 60.
constexpr double kLargeurFiche = 277;

struct TFournisseur {
    QString nom, adresse, tel, registre, compte;
};

// The supplier by its key; false when there is none.
bool LireFournisseur(int code, TFournisseur& f) {
    // A failed query and an unknown code both give false and leave f untouched, so the caller
    // cannot tell them apart.
    TRequeteImpression impression;
    if (!impression.Ouvrir(QStringLiteral("select * from fournisseur where code_four=?"), {code})) {
        return false;
    }
    TQuery& q = impression.Requete();
    if (q.IsEmpty()) {
        return false;
    }
    q.First();
    f.nom = Texte(q, QStringLiteral("nom_prenom"));
    f.adresse = Texte(q, QStringLiteral("adresse"));
    f.tel = Texte(q, QStringLiteral("tel"));
    f.registre = Texte(q, QStringLiteral("n_regc"));
    f.compte = Texte(q, QStringLiteral("num_compte"));
    return true;
}

// 20090301 for 1 March 2009: how the statement compares days.
int JourNumerique(const QDate& d) {
    // Month and day take two digits each, so the numbers sort as the dates do: 20090228 comes
    // before 20090301.
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The SQL twin of JourNumerique; both must keep the same multipliers. A time of day in date_op
// drops out, so a purchase made during the last day of the period still passes the <= test.
const QString kJourSql =
    QStringLiteral("year(s.date_op)*10000+month(s.date_op)*100+day(s.date_op)");

TLibelle& Arabe(TBande& b, QRectF cadre, const QString& texte) {
    TLibelle& l = Libelle(b, cadre, texte, TAlignement::Droite);
    l.droiteAGauche = true;
    l.police = QFont(FamilleArabeEtat(), 10);
    return l;
}

void EnTete(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::EnTetePage, 18);
    // The three labels start empty; EnTeteOrganisme receives their addresses to fill them.
    TLibelle& l1 = Libelle(b, {0, 0, 150, 5}, {});
    TLibelle& l2 = Libelle(b, {0, 5, 150, 5}, {});
    TLibelle& l3 = Libelle(b, {0, 10, 150, 5}, {});
    EnTeteOrganisme(&l1, &l2, &l3, QStringLiteral("FR"));
    b.Ajouter<TDonneeSysteme>(QRectF(200, 0, 77, 5), TDonneeSysteme::NumeroPage,
                              QStringLiteral("Page : "))
        .alignement = TAlignement::Droite;
}

void Titre(TEtat& etat, const TFournisseur& f, const QDate& du, const QDate& au) {
    TBande& b = etat.AjouterBande(TTypeBande::Titre, 62);
    Gras(b, {0, 0, kLargeurFiche, 9}, QStringLiteral("ETAT INDIVIDUEL"), 15, TAlignement::Centre);
    Gras(b, {0, 10, 90, 7}, QStringLiteral("FOURNISSEUR"), 12);
    Arabe(b, {187, 10, 90, 7}, QStringLiteral("المورد"));
    const QList<std::tuple<QString, QString, QString>> lignes = {
        {QStringLiteral("NOM :"), f.nom, QStringLiteral("الاسم واللقب")},
        {QStringLiteral("Adresse"), f.adresse, QStringLiteral("العنوان")},
        {QStringLiteral("Téléphone  :"), f.tel, QStringLiteral("الهاتف")},
        {QStringLiteral("Reg. du Commerce :"), f.registre, QStringLiteral("السجل التجاري")},
        {QStringLiteral("C/C Postal  :"), f.compte, QStringLiteral("الحساب الجاري البريدي")}};
    // Five lines at a step of 6.5 start at 18, 24.5, 31, 37.5 and 44. The last ends at 50, just
    // above the dates at 51, so a sixth line would run into them.
    double y = 18;
    for (const auto& [francais, valeur, arabe] : lignes) {
        Gras(b, {0, y, 42, 6}, francais, 9);
        Libelle(b, {42, y, 175, 6}, valeur).bordures = BordBas;
        Arabe(b, {217, y, 60, 6}, arabe);
        y += 6.5;
    }
    // The period is written over the dots of the form's line (a fixed-pitch font, so that the
    // dots stand where the dates are put).
    Gras(b, {88.3, 51, 45, 5}, DateCourte(du), 10, TAlignement::Centre);
    Gras(b, {160.2, 51, 45, 5}, DateCourte(au), 10, TAlignement::Centre);
    // Changing this text, its left edge or its font size shifts the dots, and the x positions of
    // the two dates above must then follow.
    Libelle(
        b, {62, 55, 200, 6},
        QStringLiteral("PERIODE DU ..........................   AU  .........................."))
        .police = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
}

struct TColonneFiche {
    const char* titre;
    double x, largeur;
};
// Each x is the previous x plus its width (22 + 70 = 92, 92 + 20 = 112), and the last column ends
// at 166, where kAMain begins. A changed width therefore moves every column after it.
constexpr TColonneFiche kReceptions[] = {{"Dates des Fournitures", 0, 22},
                                         {"DESIGNATION DES FOURNITURES", 22, 70},
                                         {"Quan-tités", 92, 20},
                                         {"Prix de l'Unité", 112, 24},
                                         {"Montant", 136, 30}};
// The first three columns stand under PAIEMENTS (166 to 237), the last two under RESTES (237 to
// 277). The group heads in ColonnesFiche repeat these bounds as plain numbers.
constexpr TColonneFiche kAMain[] = {{"Date", 166, 22},
                                    {"No des Mdts", 188, 22},
                                    {"Montant", 210, 27},
                                    {"Quan-tités", 237, 18},
                                    {"Montant", 255, 22}};

void ColonnesFiche(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::EnTeteColonnes, 16);
    Gras(b, {0, 0, 166, 6}, QStringLiteral("RECEPTIONS"), 9, TAlignement::Centre, BordTous);
    Gras(b, {166, 0, 71, 6}, QStringLiteral("PAIEMENTS"), 9, TAlignement::Centre, BordTous);
    Gras(b, {237, 0, 40, 6}, QStringLiteral("RESTES"), 9, TAlignement::Centre, BordTous);
    // Looping over both addresses in one list compiles only while the two tables have the same
    // number of columns.
    for (const auto* groupe : {&kReceptions, &kAMain}) {
        for (const TColonneFiche& c : *groupe) {
            TLibelle& l = Gras(b, {c.x, 6, c.largeur, 10}, QString::fromUtf8(c.titre), 7.5,
                               TAlignement::Centre, BordTous);
            l.retourLigne = true;
        }
    }
}

void LignesFiche(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::Detail, 6);
    const QStringList champs = {QStringLiteral("date_op"), QStringLiteral("designation"),
                                QStringLiteral("quantite"), QStringLiteral("pu"),
                                QStringLiteral("montant")};
    // champs follows the order of kReceptions, one field per column. From index 2 on the fields
    // are numbers, masked and right-aligned.
    for (int i = 0; i < 5; ++i) {
        const TColonneFiche& c = kReceptions[i];
        Cellule(b, {c.x, 0, c.largeur, 6}, champs[i], i >= 2 ? kMasqueSimple : QString(),
                i == 0 ? TAlignement::Centre
                       : (i == 1 ? TAlignement::Gauche : TAlignement::Droite));
    }
    // Filled by hand.
    for (const TColonneFiche& c : kAMain) {
        // The table source has no a_remplir field, so no purchase data is bound to these cells.
        Cellule(b, {c.x, 0, c.largeur, 6}, QStringLiteral("a_remplir"));
    }
}

// A few empty lines after the purchases, for the payments written by hand: as many as the last
// page still holds, so that they never make a page of their own.
constexpr int kLignesVides = 6;
constexpr double kHauteurLigne = 6;

// Creates all six rows in advance, then lets the callback hide those that do not fit, since the
// room left on the page is known only during printing.
void LignesVides(TEtat& etat) {
    constexpr int kLignes = kLignesVides;
    constexpr double kHauteur = kHauteurLigne;
    TBande& b = etat.AjouterBande(TTypeBande::Resume, kHauteur * kLignes);
    std::vector<std::vector<TControle*>> lignes(kLignes);
    for (int i = 0; i < kLignes; ++i) {
        for (const auto* groupe : {&kReceptions, &kAMain}) {
            for (const TColonneFiche& c : *groupe) {
                lignes[size_t(i)].push_back(&Libelle(b, {c.x, kHauteur * i, c.largeur, kHauteur},
                                                     {}, TAlignement::Gauche, BordTous));
            }
        }
    }
    // lignes is copied into the callback, but etat is held by reference, so the report must still
    // exist when the band is printed.
    b.AvantImpression = [&etat, lignes](TBande& bande, bool& imprimer) {
        // With 20 mm left, 20 / 6 gives 3 rows; with 40 mm the result is capped at 6. The tiny
        // addition keeps a remainder such as 17.9999999 from counting as 2 rows instead of 3.
        const int n =
            std::clamp(int((etat.PlaceRestanteMm() + 1e-6) / kHauteurLigne), 0, kLignesVides);
        imprimer = n > 0;
        // The height stays at one row or more even when n is 0 and the band is not printed.
        bande.hauteur = kHauteurLigne * std::max(n, 1);
        for (int i = 0; i < kLignesVides; ++i) {
            for (TControle* c : lignes[size_t(i)]) {
                // Set for every row, shown or hidden, so that an earlier call leaves nothing
                // behind.
                c->visible = i < n;
            }
        }
    };
}

} // namespace

bool FicheFournisseur(const TParametresEdition& p, TContexteDocument& ctx) {
    if (!fdb || p.code_four == 0 || !p.periode_du.isValid() || !p.periode_au.isValid()) {
        return false;
    }
    TFournisseur f;
    if (!LireFournisseur(p.code_four, f)) {
        return false;
    }
    TRequeteImpression impression;
    QString erreur;
    // The three values must follow the order of the question marks: supplier, first day, last day.
    // num_mvt settles the order of purchases that share the same date_op.
    if (!impression.Ouvrir(
            QStringLiteral(" select a.designation,s.date_op,s.code_art,s.quantite,s.pu,"
                           "s.quantite*s.pu as montant from stock s,articles a where s.nat_op=10"
                           " and s.code_art=a.code_art and s.code_four=? and ") +
                kJourSql + QStringLiteral(">=? and ") + kJourSql +
                QStringLiteral("<=? order by s.date_op, s.num_mvt"),
            {p.code_four, JourNumerique(p.periode_du), JourNumerique(p.periode_au)}, &erreur)) {
        // The database error is shown only in interactive use; otherwise the caller just gets
        // false.
        if (ctx.Interactif()) {
            Dialogs().message(ctx.Parent(), {QMessageBox::Critical, QStringLiteral("Erreur"),
                                             erreur, QMessageBox::Ok, QMessageBox::NoButton});
        }
        return false;
    }
    TQuery& q = impression.Requete();
    TSourceTable lignes({QStringLiteral("date_op"), QStringLiteral("designation"),
                         QStringLiteral("quantite"), QStringLiteral("pu"),
                         QStringLiteral("montant")});
    // An empty result is not refused here, unlike in EtatDepenses: the card still goes out with
    // its title, heads and blank rows.
    for (q.First(); !q.Eof(); q.Next()) {
        lignes.AjouterLigne({Jour(q, QStringLiteral("date_op")),
                             Texte(q, QStringLiteral("designation")),
                             Nombre(q, QStringLiteral("quantite")), Nombre(q, QStringLiteral("pu")),
                             Nombre(q, QStringLiteral("montant"))});
    }

    TEtat etat;
    PreparerEtat(etat, QStringLiteral("ETAT INDIVIDUEL"), true);
    // lignes is only pointed to, and LignesVides keeps a reference to etat, so both must stay in
    // scope until Montrer returns.
    etat.source = &lignes;
    EnTete(etat);
    Titre(etat, f, p.periode_du, p.periode_au);
    ColonnesFiche(etat);
    LignesFiche(etat);
    LignesVides(etat);
    return ctx.Montrer(etat);
}
