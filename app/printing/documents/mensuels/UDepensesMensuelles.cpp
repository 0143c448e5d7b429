/*
 * Builds the monthly expenses statement in French, a portrait A4 report with one row per day, and
 * hands it to the document context to be shown. The month's summary supplies the day records and
 * the totals; their headcounts and costs are formatted here, not calculated. The column table
 * gives each column its field name, heading and position, and the rows, headings, detail cells and
 * totals all rely on its order. The bands are added from the page header down to the footer, which
 * carries the legend for the numbered and lettered columns.
 */
#include "UDepenseMensuelle.h"
#include "UDocument.h"
#include "UDocumentsMensuels.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UMensuelsCommun.h"

#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UDB.h"

#include <optional>

using namespace mensuels;

namespace {

struct TColonneDepenses {
    // Links the column to its field in the source table. It is read as Latin-1, so it must stay
    // plain ASCII.
    const char* champ;
    // Printed heading, read as UTF-8 because some of them have accents.
    const char* titre;
    double x;
    double largeur;
};
// The three headcount columns sit under "Effectifs".
constexpr TColonneDepenses kColonnesDepenses[] = {
    {"n", "N~", 0, 9},
    {"journee", "Journées", 9, 24},
    {"e1", "1", 33, 12},
    {"e2", "2", 45, 12},
    {"e3", "3", 57, 12},
    {"a", "Effectif Total de la Journée (A)", 69, 23},
    {"b", "Dépenses total de la journée (B)", 92, 27},
    {"c", "Prix de revient Journée Alimentaire (C)", 119, 25},
    {"d", "Prix de revient du Repas (D)", 144, 24},
    {"obs", "Observation", 168, 22}};
constexpr int kNbColonnesDepenses = int(std::size(kColonnesDepenses));
// Right edge of the last column, 168 + 22; the titles are centred on this width.
constexpr double kLargeurDepensesMois = 190;

// The French document names its days in French, whatever the desktop's language.
QString NomJourFrancais(const QDate& date) {
    // Qt numbers the days from 1 for Monday to 7 for Sunday, so Sunday reads entry 6. An invalid
    // date gives 0 and would index before the table, so the date must be valid.
    static const char* const kJours[] = {"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                         "Vendredi", "Samedi", "Dimanche"};
    return QString::fromLatin1(kJours[date.dayOfWeek() - 1]);
}

QRectF CadreDepenses(const TColonneDepenses& c, double y, double h) {
    return {c.x, y, c.largeur, h};
}

} // namespace

bool DepensesMensuelles(const QDate& journee, TContexteDocument& ctx) {
    const std::optional<TDepense_Mensuelle> mois =
        ResumeDuMois(journee, ctx, QStringLiteral("Etat des Dépenses Mensuelles"));
    // Without a summary no report is built and the caller gets false.
    if (!mois) {
        return false;
    }

    TEtat etat;
    etat.titre = QStringLiteral("Etat des Dépenses Mensuelles");
    etat.papier = TEtat::TPapier::A4;
    etat.orientation = QPageLayout::Portrait;
    etat.police = Police(8);
    QStringList champs;
    for (const TColonneDepenses& c : kColonnesDepenses) {
        champs << QString::fromLatin1(c.champ);
    }
    TSourceTable source(champs);
    for (int n = 1; n <= mois->NombreJours(); ++n) {
        const TDepenseJour j = LigneImprimee(*mois->Jour(n));
        const QDate date(journee.year(), journee.month(), n);
        // The values follow the order of kColonnesDepenses, ten in all. Meal index 2 has no
        // column, hence the jump from 1 to 3, and the observation is left blank.
        source.AjouterLigne({QString::number(n), NomJourFrancais(date),
                             QString::number(j.totalRepas[0]), QString::number(j.totalRepas[1]),
                             QString::number(j.totalRepas[3]), QString::number(j.dejeunerDiner),
                             FormatMontant(j.valeurTotale), FormatMontant(j.coutParPersonne),
                             FormatMontant(j.coutParRepas), QString()});
    }
    // The report refers to this local table, which therefore has to outlive the call to Montrer.
    etat.source = &source;

    TBande& page = etat.AjouterBande(TTypeBande::EnTetePage, 15);
    TLibelle* lignes[3];
    for (int i = 0; i < 3; ++i) {
        lignes[i] = &Libelle(page, {0, 4.5 * i, 130, 4.5}, {});
        lignes[i]->police = Police(8, i == 2);
    }
    EnTeteOrganisme(lignes[0], lignes[1], lignes[2], QStringLiteral("FR"));
    // Starts at 150, clear of the organisation lines, which stop at 130.
    page.Ajouter<TDonneeSysteme>(QRectF(kLargeurDepensesMois - 40, 0, 40, 4.5),
                                 TDonneeSysteme::NumeroPage, QStringLiteral("Page : "))
        .alignement = TAlignement::Droite;

    TBande& titre = etat.AjouterBande(TTypeBande::Titre, 16);
    Libelle(titre, {0, 1, kLargeurDepensesMois, 7}, QStringLiteral("ETAT DES DEPENSES MENSUELLES"),
            TAlignement::Centre)
        .police = Police(13, true);
    Libelle(titre, {0, 8, kLargeurDepensesMois, 5.5}, MoisDe(journee), TAlignement::Centre).police =
        Police(10, true);

    TBande& colonnes = etat.AjouterBande(TTypeBande::EnTeteColonnes, 16);
    // The group heading covers three columns of 12 and is 5 high; the numbered headings beneath it
    // start at y = 5 and are 11 high, which together fill the band's 16.
    Libelle(colonnes, {kColonnesDepenses[2].x, 0, 36, 5}, QStringLiteral("Effectifs"),
            TAlignement::Centre, BordTous)
        .police = Police(8, true);
    for (int i = 0; i < kNbColonnesDepenses; ++i) {
        // Indexes 2 to 4 are the headcount columns. Inserting a column before them means changing
        // this test and the uses of index 2 for the group heading and the totals.
        const bool effectif = i >= 2 && i <= 4;
        auto& l =
            Libelle(colonnes,
                    effectif ? CadreDepenses(kColonnesDepenses[i], 5, 11)
                             : CadreDepenses(kColonnesDepenses[i], 0, 16),
                    QString::fromUtf8(kColonnesDepenses[i].titre), TAlignement::Centre, BordTous);
        l.police = Police(7.5, true);
        l.retourLigne = true;
    }

    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 5.5);
    for (int i = 0; i < kNbColonnesDepenses; ++i) {
        auto& c = detail.Ajouter<TChampDonnees>(CadreDepenses(kColonnesDepenses[i], 0, 5.5),
                                                QString::fromLatin1(kColonnesDepenses[i].champ));
        // The row number is centred and the day name starts at the left, while the remaining
        // columns align right so that their figures line up.
        c.alignement =
            i == 0 ? TAlignement::Centre : (i == 1 ? TAlignement::Gauche : TAlignement::Droite);
        // Framed, the text kept off the rules.
        c.bordures = BordTous;
        Cellule(detail, c);
        c.police = Police(8);
    }

    // Under the days: their sums (A, B) and the month's costs worked from them (C, D).
    TBande& totaux = etat.AjouterBande(TTypeBande::Resume, 6);
    const TDepenseJour t = TotauxImprimes(*mois).mois;
    // Starts at the third column, since the label takes the place of the first two. It needs one
    // entry for each remaining column, in the same order.
    const QString cellules[] = {QString::number(t.totalRepas[0]), QString::number(t.totalRepas[1]),
                                QString::number(t.totalRepas[3]), QString::number(t.dejeunerDiner),
                                FormatMontant(t.valeurTotale),    FormatMontant(t.coutParPersonne),
                                FormatMontant(t.coutParRepas),    QString()};
    // The label runs up to the x of the first headcount column, 33, which is the width of the
    // number and day columns together.
    auto& titreTotaux = Libelle(totaux, {0, 0, kColonnesDepenses[2].x, 6},
                                QStringLiteral("TOTAUX DU MOIS"), TAlignement::Centre, BordTous);
    titreTotaux.police = Police(8, true);
    // Column i reads entry i - 2, so columns 2 to 9 use entries 0 to 7.
    for (int i = 2; i < kNbColonnesDepenses; ++i) {
        auto& l = Libelle(totaux, CadreDepenses(kColonnesDepenses[i], 0, 6), cellules[i - 2],
                          TAlignement::Droite, BordTous);
        Cellule(totaux, l);
        l.police = Police(8, true);
    }

    TBande& pied = etat.AjouterBande(TTypeBande::PiedPage, 24);
    auto& legende = pied.Ajouter<TMemo>(QRectF(0, 2, kLargeurDepensesMois, 22));
    // By these formulas, 100 at lunch and 80 at dinner with 9000 spent give A = 180, C = 9000 / 90
    // = 100 and D = 9000 / 180 = 50. Breakfast counts in the spending but not in the headcounts
    // that divide it.
    legende.lignes =
        QStringList{QStringLiteral("1= Petit Déjeuner       2=Déjeuner          3=Dîner"),
                    QStringLiteral("A=2+3"), QStringLiteral("B=Dépenses 1+2+3"),
                    QStringLiteral("C=B/Moyen effectifs 2 et 3"),
                    QStringLiteral("D=B/Total des effectifs 2+3")};
    // Each entry stays on its own line, and the fixed-width font keeps the runs of spaces in the
    // first one even.
    legende.retourLigne = false;
    legende.police = PoliceFixe(8);
    // The 24 repeats the footer's height, so the two should be changed together.
    LigneCloture(etat, pied, 24, journee);
    return ctx.Montrer(etat);
}
