/*
 * Builds the monthly meal card in Arabic, a landscape A4 report, and hands it to the document
 * context to be shown. CarteMensuelleAR first gets the month's summary, then turns each day into a
 * row through Cellules; the month's totals go through the same function, so days and totals follow
 * one formula. The column table drives the source fields, the detail cells and the total row, so
 * its order and that of Cellules must change together. EnTete adds the bands above the rows, and
 * Signatures hangs its block on the last band present.
 */
#include "UDepenseMensuelle.h"
#include "UDocument.h"
#include "UDocumentsMensuels.h"
#include "UEtat.h"
#include "UIdentiteOrganisme.h"
#include "UMensuelsCommun.h"

#include "UCVFormatMontant.h"
#include "UCVLocale.h"
#include "UCVMontant.h"
#include "UDB.h"

#include <optional>

using namespace mensuels;

namespace {

// Usable width in millimetres: landscape A4 is 297 wide and the margins set below take 10 on each
// side. The date column ends exactly there, at 251 + 26.
constexpr double kLargeur = 277;

// Columns from the right edge of the page: the card reads right to left.
struct TColonne {
    // Names the field in the source table; the detail band looks its value up under the same name.
    const char* champ;
    // Left edge of the column. Each x plus its width gives the x of the entry before it, as 233 +
    // 18 = 251, so changing one width shifts its neighbours.
    double x;
    double largeur;
};
constexpr TColonne kColonnes[] = {{"date", 251, 26},     {"pdej_e", 233, 18},  {"pdej_o", 215, 18},
                                  {"dej_e", 197, 18},    {"dej_o", 179, 18},   {"din_e", 161, 18},
                                  {"din_o", 143, 18},    {"moyenne", 115, 28}, {"depenses", 75, 40},
                                  {"cout_jour", 38, 37}, {"cout_repas", 0, 38}};
constexpr int kNbColonnes = int(std::size(kColonnes));

// "heading (n)": the number and its brackets isolated left to right, so that the brackets
// keep their shape inside the Arabic text.
QString Numero(const QString& titre, int n) {
    // U+2066 opens the isolate and U+2069 closes it, so the two must stay paired.
    return titre + QStringLiteral(" \u2066(") + QString::number(n) + QStringLiteral(")\u2069");
}

QRectF Cadre(const TColonne& c, double y, double h) {
    return {c.x, y, c.largeur, h};
}

// Students are category 2, workers categories 4 and 5.
int Etudiants(const TDepenseJour& j, int repas) {
    // The first index is the category less one, hence 1 for category 2.
    return j.effectif[1][static_cast<std::size_t>(repas)];
}
int Ouvriers(const TDepenseJour& j, int repas) {
    return j.effectif[3][static_cast<std::size_t>(repas)] +
           j.effectif[4][static_cast<std::size_t>(repas)];
}

// Returns one value per entry of kColonnes, in that order. The average is half the sum of lunch
// and dinner: 120 at lunch and 80 at dinner give 100, so 5000 spent makes 50 for the day and 25
// for a meal. Breakfast is printed but stays out of the average.
QVariantList Cellules(const QString& premiere, const TDepenseJour& j) {
    QVariantList c{premiere};
    // Meal index 2 is skipped, since the card has no column for it.
    for (int repas : {0, 1, 3}) {
        c << QString::number(Etudiants(j, repas)) << QString::number(Ouvriers(j, repas));
    }
    // The 2.0 keeps the half: 121 and 80 give 100.5, which an integer division would cut to 100.
    const double moyenne =
        (Etudiants(j, 1) + Ouvriers(j, 1) + Etudiants(j, 3) + Ouvriers(j, 3)) / 2.0;
    // With nobody at lunch or dinner the cost is printed as 0 instead of dividing by zero,
    // whatever was spent.
    const double coutJour = moyenne == 0 ? 0 : j.valeurTotale / moyenne;
    c << FormatMontantBrut(moyenne) << FormatMontant(j.valeurTotale) << FormatMontant(coutJour)
      << FormatMontant(coutJour / 2);
    return c;
}

void EnTete(TEtat& etat, const QDate& journee, const TIdentiteOrganisme& id) {
    TBande& page = etat.AjouterBande(TTypeBande::EnTetePage, 25);
    LibelleAR(page, {0, 0, kLargeur, 6}, QStringLiteral("الجمهورية الجزائرية الديمقراطية الشعبية"),
              TAlignement::Centre)
        .police = PoliceArabe(11, true);
    TLibelle* lignes[3];
    for (int i = 0; i < 3; ++i) {
        // The lines are 4.6 high from y = 6; with the fourth one below they end at 24.4, within
        // the band's 25.
        lignes[i] = &LibelleAR(page, {kLargeur - 150, 6 + 4.6 * i, 150, 4.6}, {});
        lignes[i]->police = PoliceArabe(9, i == 2);
    }
    EnTeteOrganisme(lignes[0], lignes[1], lignes[2], QStringLiteral("AR"));
    // The supervising office's line belongs to the residences only.
    LibelleAR(page, {kLargeur - 150, 6 + 4.6 * 3, 150, 4.6},
              id.categorie == QLatin1String("5") ? id.ligneTutelleAR : QString())
        .police = PoliceArabe(9);

    TBande& titre = etat.AjouterBande(TTypeBande::Titre, 11);
    // The month names are indexed from 0 and month() counts from 1. An invalid date has month 0,
    // so journee must be valid.
    LibelleAR(titre, {0, 1, kLargeur, 8},
              QStringLiteral("بطاقة متابعة الوجبات الغذائية لشهر") + QLatin1Char(' ') +
                  NomsMoisArabes()[static_cast<std::size_t>(journee.month() - 1)] +
                  QStringLiteral(" - ") + QString::number(journee.year()),
              TAlignement::Centre)
        .police = PoliceArabe(14, true);

    TBande& colonnes = etat.AjouterBande(TTypeBande::EnTeteColonnes, 13);
    const auto entete = [&](const QRectF& r, const QString& texte) {
        auto& l = LibelleAR(colonnes, r, texte, TAlignement::Centre, BordTous);
        l.police = PoliceArabe(8, true);
        l.retourLigne = true;
    };
    entete(Cadre(kColonnes[0], 0, 13), QStringLiteral("التاريخ"));
    const QString repas[] = {QStringLiteral("فطور الصباح"), QStringLiteral("الغداء"),
                             QStringLiteral("العشاء")};
    // Meal r takes columns 1 + 2r and 2 + 2r, so lunch uses 3 and 4. The second of the pair lies
    // further left, which is why the shared heading starts at its x, 179, and spans 36.
    for (int r = 0; r < 3; ++r) {
        const TColonne& e = kColonnes[1 + 2 * r];
        const TColonne& o = kColonnes[2 + 2 * r];
        entete({o.x, 0, e.largeur + o.largeur, 6}, repas[r]);
        entete(Cadre(e, 6, 7), QStringLiteral("طلبة"));
        entete(Cadre(o, 6, 7), QStringLiteral("عمــال"));
    }
    entete(Cadre(kColonnes[7], 0, 13), Numero(QStringLiteral("المعدل"), 4));
    entete(Cadre(kColonnes[8], 0, 13), Numero(QStringLiteral("المصاريف"), 5));
    entete(Cadre(kColonnes[9], 0, 13), Numero(QStringLiteral("تكلفة اليوم الغذائي"), 6));
    entete(Cadre(kColonnes[10], 0, 13), Numero(QStringLiteral("تكلفة الوجبة"), 7));
}

void Signatures(TEtat& etat, const TIdentiteOrganisme& id) {
    // The block becomes a child of whichever band was added last, so this must run while the
    // summary band is still the last one.
    TBande& resume = *etat.Bandes().back();
    TBande& bloc = etat.AjouterEnfant(resume, 13);
    QStringList textes;
    if (id.categorie == QLatin1String("5")) {
        textes = {QStringLiteral("إمضــاء رئيـس مصلحــة الإطعـــام"),
                  QStringLiteral("إمضــاء مديـــر الإقامـــة"),
                  QStringLiteral("تأشيــــرة مديـــــر الخدمــــات الجامعيـــــــة")};
    } else {
        textes = {QStringLiteral("المقتصــــــــد"), QStringLiteral("المــديـــــر")};
    }
    // The first block on the right, the others towards the left.
    const double largeur = kLargeur / textes.size();
    for (int i = 0; i < textes.size(); ++i) {
        // Three signatures get about 92.3 each, the first starting near 184.7; two get 138.5 each,
        // the first starting at 138.5.
        LibelleAR(bloc, {kLargeur - largeur * (i + 1), 4, largeur, 7}, textes[i],
                  TAlignement::Centre)
            .police = PoliceArabe(10, true);
    }
}

} // namespace

bool CarteMensuelleAR(const QDate& journee, TContexteDocument& ctx) {
    const std::optional<TDepense_Mensuelle> mois =
        ResumeDuMois(journee, ctx, QStringLiteral("بطاقة متابعة الوجبات الغذائية"));
    if (!mois) {
        return false;
    }
    const TIdentiteOrganisme id = IdentiteOrganisme();

    TEtat etat;
    etat.titre = QStringLiteral("بطاقة متابعة الوجبات الغذائية لشهر");
    etat.papier = TEtat::TPapier::A4;
    etat.orientation = QPageLayout::Landscape;
    etat.margesMm = QMarginsF(10, 8, 10, 8);
    etat.police = Police(8);
    QStringList champs;
    for (const TColonne& c : kColonnes) {
        champs << QString::fromLatin1(c.champ);
    }
    TSourceTable source(champs);
    for (int n = 1; n <= mois->NombreJours(); ++n) {
        source.AjouterLigne(Cellules(DateCourte(QDate(journee.year(), journee.month(), n)),
                                     LigneImprimee(*mois->Jour(n))));
    }
    // The report refers to this local table, so it must stay in scope until Montrer has returned.
    etat.source = &source;
    EnTete(etat, journee, id);

    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 3.8);
    for (int i = 0; i < kNbColonnes; ++i) {
        auto& c = detail.Ajouter<TChampDonnees>(Cadre(kColonnes[i], 0, 3.8),
                                                QString::fromLatin1(kColonnes[i].champ));
        c.alignement = TAlignement::Centre;
        c.bordures = BordTous;
        c.police = Police(7.5);
    }
    TBande& total = etat.AjouterBande(TTypeBande::Resume, 5.5);
    // The month's costs are worked out from its total headcounts and spending, not by adding up
    // the daily costs.
    const QVariantList cellules =
        Cellules(QStringLiteral("المجمـــــــــوع"), TotauxImprimes(*mois).mois);
    for (int i = 0; i < kNbColonnes; ++i) {
        auto& l = Libelle(total, Cadre(kColonnes[i], 0, 5.5), cellules[i].toString(),
                          TAlignement::Centre, BordTous);
        // Only the first cell holds Arabic text; the others are figures and keep the default
        // direction.
        if (i == 0) {
            l.droiteAGauche = true;
            l.police = PoliceArabe(8.5, true);
        } else {
            l.police = Police(7.5, true);
        }
    }
    LigneCloture(etat, total, 5.5, journee);
    Signatures(etat, id);
    return ctx.Montrer(etat);
}
