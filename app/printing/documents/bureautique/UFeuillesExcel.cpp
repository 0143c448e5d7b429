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

namespace {

const QString kFeuilleConsommation = QStringLiteral("FEUILLE CONSOMMATION JOURNALIERE");
const QString kFeuilleCantine = QStringLiteral("FEUILLE JOURNALIERE DE CANTINE");
const QString kBonSortie = QStringLiteral("BON DE SORTIE CANTINE");

double PrixUnitaire(double valeur, double quantite) {
    return quantite == 0 ? 0.0 : valeur / quantite;
}

// An amount as its plain two-decimal text reads.
double Arrondi(double x) {
    return FormatMontantBrut(x).toDouble();
}

// The day's exits with their articles, in code order.
std::unique_ptr<TQuery> SortiesDuJour(const QDate& jour, bool avecPrix) {
    return fdb->Requete(QStringLiteral(" select s.code_art,s.quantite,") +
                            (avecPrix ? QStringLiteral("s.pu,") : QString()) +
                            QStringLiteral("a.designation from stock s,articles a where "
                                           "s.code_art=a.code_art and s.nat_op>=20 and "
                                           "year(s.date_op)=? and month(s.date_op)=? and "
                                           "day(s.date_op)=? order by s.code_art"),
                        {jour.year(), jour.month(), jour.day()});
}

} // namespace

bool FeuilleConsommationExcel(const TParametresEdition&, TContexteDocument& ctx) {
    const bool creche = fdb->organisme == 3;
    TMSExcel xl;
    if (!OuvrirModeleClasseur(xl,
                              creche ? QStringLiteral("\\modeles\\FC_A3_CRECHE.XLS")
                                     : QStringLiteral("\\modeles\\FC_A3.XLS"),
                              QStringLiteral("PAGE01"))) {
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
        auto progression = ctx.Progression();
        progression->Init(articles->RecordCount(),
                          QStringLiteral("Préparation DE LA ") + kFeuilleConsommation);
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
                xl.EcrireCellule(QStringLiteral("C7"), qVeille, k);
                xl.EcrireCellule(QStringLiteral("D7"), PrixUnitaire(b->ValeurVeille(), qVeille), k);
                xl.EcrireCellule(QStringLiteral("E7"), (*b)[TBilanDenree::QteEntreeJour], k);
                xl.EcrireCellule(QStringLiteral("F7"), (*b)[TBilanDenree::PuMoyenEntree], k);
                xl.EcrireCellule(QStringLiteral("G7"), (*b)[TBilanDenree::QteSortieJour], k);
                xl.EcrireCellule(QStringLiteral("H7"), (*b)[TBilanDenree::ValSortieJour], k);
                xl.EcrireCellule(QStringLiteral("I7"), qRestes, k);
                xl.EcrireCellule(QStringLiteral("J7"), PrixUnitaire(b->ValeurRestes(), qRestes), k);
                xl.EcrireCellule(QStringLiteral("K7"), b->ValeurRestes(), k);
            }
            progression->Avancer(1);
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
        xl.EcrireCellule(QStringLiteral("M58"), menu.ValeurRepas(1));
        xl.EcrireCellule(QStringLiteral("M66"), menu.CoutRepas(1));
    }
    xl.ChoisirFeuille(QStringLiteral("PAGE01"));
    return TerminerClasseur(xl, ctx);
}

bool FeuilleJournaliereCantine(const TParametresEdition&, TContexteDocument& ctx) {
    TMSExcel xl;
    if (!OuvrirModeleClasseur(xl, QStringLiteral("\\modeles\\FJ_cantine.xlt"),
                              QStringLiteral("PAGE1"))) {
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
        // The template's last column is the category's total of the day's headcounts.
        xl.EcrireCellule(QStringLiteral("K8"), l.somme, k);
    }
    xl.EcrireCellule(QStringLiteral("K13"), QString::number(menu.PersonnesNourries()));
    xl.EcrireCellule(QStringLiteral("H20"), FormatMontant(menu.ValeurTotale()));
    xl.EcrireCellule(QStringLiteral("J25"), FormatMontant(menu.CoutParPersonne()));
    xl.EcrireCellule(QStringLiteral("A8"), menu.Menu(1));
    xl.EcrireCellule(QStringLiteral("A15"), menu.Menu(2));
    xl.EcrireCellule(QStringLiteral("A22"), menu.Menu(4));

    if (std::unique_ptr<TQuery> q = SortiesDuJour(jour, true)) {
        auto progression = ctx.Progression();
        progression->Init(q->RecordCount(), QStringLiteral("Préparation DU ") + kFeuilleCantine);
        int k = 0;
        for (q->First(); !q->Eof(); q->Next(), ++k) {
            if (progression->Annule()) {
                return false;
            }
            // Plain amounts: the numeric columns of the template read them as numbers.
            xl.EcrireCellule(QStringLiteral("B7"),
                             Arrondi(q->FieldByName(QStringLiteral("quantite")).AsFloat()), k);
            xl.EcrireCellule(QStringLiteral("C7"),
                             q->FieldByName(QStringLiteral("designation")).AsString(), k);
            xl.EcrireCellule(QStringLiteral("D7"),
                             Arrondi(q->FieldByName(QStringLiteral("pu")).AsFloat()), k);
            progression->Avancer(1);
        }
    }
    xl.ChoisirFeuille(QStringLiteral("PAGE1"));
    return TerminerClasseur(xl, ctx);
}

bool BonSortieCantine(const TParametresEdition&, TContexteDocument& ctx) {
    TMSExcel xl;
    if (!OuvrirModeleClasseur(xl, QStringLiteral("\\modeles\\Bon_sortie_cantine.xlt"),
                              QStringLiteral("PAGE1"))) {
        return false;
    }
    const QDate jour = ctx.Journee();
    const TIdentiteOrganisme id = IdentiteOrganisme();
    xl.TitreFenetre(kBonSortie);
    xl.DefinirJournee(jour);
    xl.EcrireCellule(QStringLiteral("A1"), LigneEtablissement(id, kEditionAR));
    xl.EcrireCellule(QStringLiteral("A3"), LigneEtablissement(id, kEditionFR));
    const QString date = QStringLiteral("Date : ") + DateCourte(jour);
    for (const char* cellule : {"A36", "D36", "F36"}) {
        xl.EcrireCellule(QString::fromLatin1(cellule), date);
    }
    if (std::unique_ptr<TQuery> q = SortiesDuJour(jour, false)) {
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
