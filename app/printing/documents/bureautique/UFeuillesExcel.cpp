// The daily consumption sheet in the A3 spreadsheet, the canteen day sheet and the canteen issue
// note.

#include "UBureautiqueCommun.h"
#include "UCVLocale.h"
#include "UDocumentsBureautique.h"

#include "TQuery.h"
#include "UCVFormatMontant.h"
#include "UCVMontant.h"
#include "UDB.h"
#include "UDocument.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "UMSExcel.h"
#include "UMenuJour.h"

#include <algorithm>
#include <array>

namespace {

// Fills three spreadsheet templates for the day held by the context: the consumption sheet, the
// canteen day sheet and the canteen issue note. Each function opens its template, writes the
// headings, makes room in the table, then writes one row per record by giving a cell of the first
// row and a row offset k. The consumption sheet reads the articles table and takes its figures
// from the context's list, while the two canteen documents share the query of the day's exits.
// Tables are grown before the rows are written, because the print area depends on their final
// length. A failed opening or a cancelled progress returns false before TerminerClasseur is
// reached.
const QString kFeuilleConsommation = QStringLiteral("FEUILLE CONSOMMATION JOURNALIERE");
const QString kFeuilleCantine = QStringLiteral("FEUILLE JOURNALIERE DE CANTINE");
const QString kBonSortie = QStringLiteral("BON DE SORTIE CANTINE");

// A zero quantity gives 0 instead of a division by zero, even when a value remains. A value of 300
// for a quantity of 12 gives 25.
double PrixUnitaire(double valeur, double quantite) {
    return quantite == 0 ? 0.0 : valeur / quantite;
}

// The day's exits to the kitchen with their articles, in code order (a loss, 29, is none).
std::unique_ptr<TQuery> SortiesDuJour(const QDate& jour, bool avecPrix) {
    return fdb->Requete(QStringLiteral(" select s.code_art,s.quantite,") +
                            (avecPrix ? QStringLiteral("s.pu,") : QString()) +
                            QStringLiteral("a.designation from stock s,articles a where "
                                           "s.code_art=a.code_art and s.nat_op>=20 and "
                                           "s.nat_op<>29 and "
                                           "year(s.date_op)=? and month(s.date_op)=? and "
                                           "day(s.date_op)=? order by s.code_art"),
                        {jour.year(), jour.month(), jour.day()});
}

// The blocks beside the articles (headcounts, menus, breakfast, signatures) end on this row.
constexpr int kFinBlocsA3 = 74;
// The template's table ends on this row.
constexpr int kFinTableauA3 = 106;

// The sheet prints its blocks whole on the first page: rows the articles leave empty below the
// blocks are removed, and the sheet is scaled so that each page holds at least the blocks' rows
// (one page for a template-sized table). Later pages repeat the column heads.
void MettreEnPageFeuilleA3(TMSExcel& xl, int derniereLigne) {
    const int fin = std::max(derniereLigne, kFinBlocsA3);
    if (fin < kFinTableauA3) {
        xl.SupprimerLignes(QString::number(fin + 1) + u':' + QString::number(kFinTableauA3));
    }
    // What the user put below the table (a total of his own) is printed with it.
    xl.ZoneImpression(QStringLiteral("$A$1:$P$") +
                      QString::number(std::max(fin, xl.DerniereLigne())));
    xl.TitresImpression(QStringLiteral("$5:$6"));
    xl.AjusterAuxPages(1, std::max(1, fin / kFinBlocsA3));
}

} // namespace

bool FeuilleConsommationExcel(const TParametresEdition&, TContexteDocument& ctx) {
    const bool creche = fdb->organisme == 3;
    TMSExcel xl;
    if (!OuvrirModeleClasseur(xl,
                              creche ? QStringLiteral("\\modeles\\FC_A3_CRECHE.XLS")
                                     : QStringLiteral("\\modeles\\FC_A3.XLS"),
                              QStringLiteral("PAGE01")) ||
        !VerifierAncres(xl, {{"A5", "Code"},
                             {"B5", "Désignation"},
                             {"E5", "Entrées"},
                             {"G5", "Sorties"},
                             {"I5", "Reste du jour"},
                             {"H6", "Valeur"}})) {
        return false;
    }
    const QDate jour = ctx.Journee();
    xl.TitreFenetre(kFeuilleConsommation);
    xl.DefinirJournee(jour);
    xl.EcrireCellule(QStringLiteral("A1"), LigneEtablissement(IdentiteOrganisme(), kEditionFR));
    xl.EcrireCellule(QStringLiteral("L3"), DateCourte(jour));

    std::unique_ptr<TQuery> articles =
        fdb->Requete(QStringLiteral("select * from articles order by code_art"));
    if (articles) {
        // The articles and, below them, the day's totals; past the template's rows the table
        // and the print area grow.
        const int lignes = articles->RecordCount() + 1;
        AgrandirTableau(xl, 7, 106, 106, lignes);
        MettreEnPageFeuilleA3(xl, 7 + lignes - 1);
        auto progression = ctx.Progression();
        progression->Init(articles->RecordCount(),
                          QStringLiteral("Préparation DE LA ") + kFeuilleConsommation);
        // Figures as shown (two decimals): the totals add those, as on the printed sheets.
        std::array<TTotalImprime, 6> totaux;
        const auto ecrire = [&](const char* colonne, double valeur, int k, int total = -1) {
            const double imprime =
                total >= 0 ? totaux[size_t(total)].Ajouter(valeur) : MontantImprime(valeur);
            xl.EcrireCellule(QString::fromLatin1(colonne), imprime, k);
        };
        int k = 0;
        for (articles->First(); !articles->Eof(); articles->Next(), ++k) {
            if (progression->Annule()) {
                return false;
            }
            const int code = articles->FieldByName(QStringLiteral("code_art")).AsInteger();
            xl.EcrireCellule(QStringLiteral("A7"), QString::number(code), k);
            xl.EcrireCellule(QStringLiteral("B7"),
                             articles->FieldByName(QStringLiteral("designation")).AsString(), k);
            if (const TBilanDenree* b = ctx.Liste().FindArticle(code)) {
                const double qVeille = b->QuantiteVeille();
                const double qRestes = b->QuantiteRestes();
                ecrire("C7", qVeille, k, 0);
                ecrire("D7", PrixUnitaire(b->ValeurVeille(), qVeille), k);
                ecrire("E7", (*b)[TBilanDenree::QteEntreeJour], k, 1);
                ecrire("F7", (*b)[TBilanDenree::PuMoyenEntree], k);
                ecrire("G7", (*b)[TBilanDenree::QteSortieJour], k, 2);
                ecrire("H7", (*b)[TBilanDenree::ValSortieJour], k, 3);
                ecrire("I7", qRestes, k, 4);
                ecrire("J7", PrixUnitaire(b->ValeurRestes(), qRestes), k);
                ecrire("K7", b->ValeurRestes(), k, 5);
            }
            progression->Avancer(1);
        }
        xl.EcrireCellule(QStringLiteral("B7"), QStringLiteral("T O T A U X"), k);
        const char* const colonnes[] = {"C7", "E7", "G7", "H7", "I7", "K7"};
        for (size_t c = 0; c < totaux.size(); ++c) {
            xl.EcrireCellule(QString::fromLatin1(colonnes[c]), totaux[c].Valeur(), k);
        }
    }

    const TMenuJour menu(jour);
    for (int k = 0; k < menu.NombreLignes(); ++k) {
        const TLigneMenuJour& l = menu.Ligne(k);
        xl.EcrireCellule(QStringLiteral("M8"), l.lib_fr, k);
        xl.EcrireCellule(QStringLiteral("N8"), l.effectif[0], k);
        xl.EcrireCellule(QStringLiteral("O8"), l.effectif[1], k);
        xl.EcrireCellule(QStringLiteral("P8"), l.effectif[3], k);
    }
    xl.EcrireCellule(QStringLiteral("M24"), menu.Menu(1));
    xl.EcrireCellule(QStringLiteral("M33"), menu.Menu(2));
    xl.EcrireCellule(QStringLiteral("M44"), menu.Menu(4));
    if (!creche) {
        const double petitDejeuner = MontantImprime(menu.ValeurRepas(1));
        xl.EcrireCellule(QStringLiteral("M58"), petitDejeuner);
        xl.EcrireCellule(QStringLiteral("M66"),
                         menu.TotalRepas(1) > 0 ? petitDejeuner / menu.TotalRepas(1) : 0.0);
    }
    xl.ChoisirFeuille(QStringLiteral("PAGE01"));
    return TerminerClasseur(xl, ctx);
}

bool FeuilleJournaliereCantine(const TParametresEdition&, TContexteDocument& ctx) {
    TMSExcel xl;
    if (!OuvrirModeleClasseur(xl, QStringLiteral("\\modeles\\FJ_cantine.xlt"),
                              QStringLiteral("PAGE1")) ||
        !VerifierAncres(xl, {{"B6", "Quantité"}, {"C6", "Désignation"}, {"D6", "P.U"}})) {
        return false;
    }
    const QDate jour = ctx.Journee();
    const TIdentiteOrganisme id = IdentiteOrganisme();
    xl.TitreFenetre(kFeuilleCantine);
    xl.DefinirJournee(jour);
    xl.EcrireCellule(QStringLiteral("A1"), LigneEtablissement(id, kEditionAR));
    xl.EcrireCellule(QStringLiteral("A2"), LigneEtablissement(id, kEditionFR));
    xl.EcrireCellule(QStringLiteral("J2"), DateCourte(jour));

    const TMenuJour menu(jour);
    for (int k = 0; k < std::min(4, menu.NombreLignes()); ++k) {
        const TLigneMenuJour& l = menu.Ligne(k);
        xl.EcrireCellule(QStringLiteral("G8"), l.lib_fr, k);
        xl.EcrireCellule(QStringLiteral("H8"), l.effectif[0], k);
        xl.EcrireCellule(QStringLiteral("I8"), l.effectif[1], k);
        xl.EcrireCellule(QStringLiteral("J8"), l.effectif[3], k);
        // The template's last column totals the three headcounts shown beside it.
        xl.EcrireCellule(QStringLiteral("K8"), l.effectif[0] + l.effectif[1] + l.effectif[3], k);
    }
    xl.EcrireCellule(QStringLiteral("A8"), menu.Menu(1));
    xl.EcrireCellule(QStringLiteral("A15"), menu.Menu(2));
    xl.EcrireCellule(QStringLiteral("A22"), menu.Menu(4));

    // The exits' value is that of the exits as listed: each quantity × unit price to the cent.
    TTotalImprime sorties;
    int decalage = 0;
    if (std::unique_ptr<TQuery> q = SortiesDuJour(jour, true)) {
        // Every exit is listed: past row 44 the signatures move down below the last one.
        decalage = AgrandirTableau(xl, 7, 44, 47, q->RecordCount());
        auto progression = ctx.Progression();
        progression->Init(q->RecordCount(), QStringLiteral("Préparation DU ") + kFeuilleCantine);
        int k = 0;
        for (q->First(); !q->Eof(); q->Next(), ++k) {
            if (progression->Annule()) {
                return false;
            }
            const double quantite = q->FieldByName(QStringLiteral("quantite")).AsFloat();
            const double pu = q->FieldByName(QStringLiteral("pu")).AsFloat();
            sorties.Ajouter(quantite * pu);
            // Plain amounts: the numeric columns of the template read them as numbers.
            xl.EcrireCellule(QStringLiteral("B7"), MontantImprime(quantite), k);
            xl.EcrireCellule(QStringLiteral("C7"),
                             q->FieldByName(QStringLiteral("designation")).AsString(), k);
            xl.EcrireCellule(QStringLiteral("D7"), MontantImprime(pu), k);
            progression->Avancer(1);
        }
    }
    const int personnes = menu.PersonnesNourries();
    xl.EcrireCellule(QStringLiteral("K13"), QString::number(personnes));
    xl.EcrireCellule(QStringLiteral("H20"), FormatMontant(sorties.Valeur()));
    xl.EcrireCellule(QStringLiteral("J25"),
                     FormatMontant(personnes > 0 ? sorties.Valeur() / personnes : 0.0));
    xl.ZoneImpression(QStringLiteral("$A$1:$K$") + QString::number(48 + decalage));
    xl.ChoisirFeuille(QStringLiteral("PAGE1"));
    return TerminerClasseur(xl, ctx);
}

bool BonSortieCantine(const TParametresEdition&, TContexteDocument& ctx) {
    TMSExcel xl;
    if (!OuvrirModeleClasseur(xl, QStringLiteral("\\modeles\\Bon_sortie_cantine.xlt"),
                              QStringLiteral("PAGE1")) ||
        !VerifierAncres(xl, {{"A12", "Code"}, {"B12", "Quantité"}, {"C12", "Désignation"}})) {
        return false;
    }
    const QDate jour = ctx.Journee();
    const TIdentiteOrganisme id = IdentiteOrganisme();
    xl.TitreFenetre(kBonSortie);
    xl.DefinirJournee(jour);
    xl.EcrireCellule(QStringLiteral("A1"), LigneEtablissement(id, kEditionAR));
    xl.EcrireCellule(QStringLiteral("A3"), LigneEtablissement(id, kEditionFR));
    std::unique_ptr<TQuery> q = SortiesDuJour(jour, false);
    // Every exit is listed: past row 34 the dates and signatures move down below the last one.
    const int decalage = AgrandirTableau(xl, 13, 34, 37, q ? q->RecordCount() : 0);
    const QString date = QStringLiteral("Date : ") + DateCourte(jour);
    for (const char* cellule : {"A36", "D36", "F36"}) {
        xl.EcrireCellule(QString::fromLatin1(cellule), date, decalage);
    }
    xl.ZoneImpression(QStringLiteral("$A$1:$F$") + QString::number(42 + decalage));
    // A list that runs onto a second page repeats its column heads there.
    xl.TitresImpression(QStringLiteral("$12:$12"));
    if (q) {
        auto progression = ctx.Progression();
        progression->Init(q->RecordCount(), QStringLiteral("Préparation DU ") + kBonSortie);
        int k = 0;
        for (q->First(); !q->Eof(); q->Next(), ++k) {
            if (progression->Annule()) {
                return false;
            }
            xl.EcrireCellule(QStringLiteral("A13"),
                             q->FieldByName(QStringLiteral("code_art")).AsString(), k);
            xl.EcrireCellule(QStringLiteral("B13"),
                             FormatMontant(q->FieldByName(QStringLiteral("quantite")).AsFloat()),
                             k);
            xl.EcrireCellule(QStringLiteral("C13"),
                             q->FieldByName(QStringLiteral("designation")).AsString(), k);
            progression->Avancer(1);
        }
    }
    xl.ChoisirFeuille(QStringLiteral("PAGE1"));
    return TerminerClasseur(xl, ctx);
}
