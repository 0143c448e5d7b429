/*
 * Prints the entries and exits of a period, article by article, with totals under each.
 * StockParArticle is the entry point: it opens the selection on the shared print query, copies
 * every row into a table in memory with its figures already rounded, then builds the bands over
 * that table and hands the report to the context. The rows must come sorted by article, since the
 * group break, the "first row" flag and the repeated heading on a following page depend on it. The
 * positions in kChiffres are shared by the column heads, the detail line and the totals, which
 * keeps the three aligned.
 */
#include "SqlDialecte.h"
#include "UCVFormatMontant.h"
#include "UDB.h"
#include "UDocumentsFournisseurs.h"
#include "UEtat.h"
#include "UOutilsFournisseurs.h"

#include <QHash>

#include <bit>

using namespace fournisseurs;

namespace {

// The columns fill this width exactly: 12 for ORD, 20 for DATE, 80 for the entries and 78 for the
// exits.
constexpr double kLargeurStock = 190;

// One line per article, day and unit price; the article's code is bound when one is asked for.
QString Selection(bool unArticle, const QDate& du, const QDate& au) {
    // The prices are part of the grouping, with 0 on the side that does not apply. An entry of 5
    // at 20 gives e_pu 20, s_pu 0 and e_valeur 100; an exit at 20 on the same day has e_pu 0 and
    // s_pu 20, so it falls on a line of its own. The one mark written here is the article's, and
    // the caller must bind a value exactly when unArticle is true.
    const QString interne =
        QStringLiteral(
            " SELECT code_art,date_op, iif(nat_op=10,pu,0) AS e_pu, iif(nat_op>=20,pu,0) AS s_pu,"
            " sum(iif(nat_op=10,quantite,0)) AS e_quantite,"
            " sum(iif(nat_op=10,quantite*pu,0)) AS e_valeur,"
            " sum(iif(nat_op>=20,quantite,0)) AS s_quantite,"
            " sum(iif(nat_op>=20,quantite*pu,0)) AS s_valeur FROM stock where ") +
        (unArticle ? QStringLiteral("code_art=? and ") : QString()) +
        FiltrePeriodeSQL(QStringLiteral("date_op"), du, au) +
        QStringLiteral(" GROUP BY code_art, date_op, iif(nat_op=10,pu,0), iif(nat_op>=20,pu,0)");
    // Sorting by code first keeps an article's rows together; scattered rows would open its group
    // several times and split its totals.
    return QStringLiteral(" Select x.*,a.designation from (") + interne +
           QStringLiteral(") x,articles a where x.code_art=a.code_art"
                          " ORDER BY x.code_art,x.date_op, x.e_pu, x.s_pu");
}

// AjouterLigne takes its values by position, so this order must match the list built in
// StockParArticle. The bands then read them by name.
const QStringList kColonnesStock = {
    QStringLiteral("premier"), QStringLiteral("ord"),      QStringLiteral("code_art"),
    QStringLiteral("article"), QStringLiteral("date_op"),  QStringLiteral("e_quantite"),
    QStringLiteral("e_pu"),    QStringLiteral("e_valeur"), QStringLiteral("s_quantite"),
    QStringLiteral("s_pu"),    QStringLiteral("s_valeur")};

// Where each figure of a line stands: from, width.
struct TColonneStock {
    const char* champ;
    double x, largeur;
};
// Each column starts where the one before ends (32 + 26 = 58, 58 + 24 = 82). The entries come
// first, then the exits, both in the order quantity, price, value that ColonnesStock counts on.
constexpr TColonneStock kChiffres[] = {{"e_quantite", 32, 26}, {"e_pu", 58, 24},
                                       {"e_valeur", 82, 30},   {"s_quantite", 112, 26},
                                       {"s_pu", 138, 24},      {"s_valeur", 162, 28}};

TBande& ColonnesStock(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::EnTeteColonnes, 12);
    Gras(b, {0, 0, 12, 12}, QStringLiteral("ORD"), 8.5, TAlignement::Centre, BordTous);
    Gras(b, {12, 0, 20, 12}, QStringLiteral("DATE"), 8.5, TAlignement::Centre, BordTous);
    Gras(b, {32, 0, 80, 6}, QStringLiteral("ENTREES"), 8.5, TAlignement::Centre, BordTous);
    Gras(b, {112, 0, 78, 6}, QStringLiteral("SORTIES"), 8.5, TAlignement::Centre, BordTous);
    const QStringList sous = {QStringLiteral("Quantités"), QStringLiteral("P.U."),
                              QStringLiteral("Valeurs")};
    for (int i = 0; i < 6; ++i) {
        // The three subheads serve twice: i = 4 gives sous[1], "P.U.", under the exits at 138 mm.
        const TColonneStock& c = kChiffres[i];
        Gras(b, {c.x, 6, c.largeur, 6}, sous[i % 3], 8, TAlignement::Centre, BordTous);
    }
    return b;
}

// A page that goes on with an article names it again under the column heads.
void SuiteStock(TEtat& etat, TBande& colonnes) {
    TBande& suite = etat.AjouterEnfant(colonnes, 8);
    TLibelle& article = Gras(suite, {0, 1.5, kLargeurStock, 6}, {}, 9.5);
    // The handler keeps references to the report and to the label, so both must still exist while
    // the pages are printed.
    suite.AvantImpression = [&etat, &article](TBande&, bool& imprimer) {
        // The first page opens before any line is current.
        const QVariant premier = etat.Valeur(QStringLiteral("premier"));
        // When the page opens on the first row of an article, the group header names it already
        // and this band is held back. A page that opens on a later row of the article shows it.
        imprimer = etat.PageCourante() > 1 && premier.isValid() && !premier.toBool();
        article.texte =
            etat.Valeur(QStringLiteral("article")).toString() + QStringLiteral(" (suite)");
    };
}

void Groupe(TEtat& etat) {
    TBande& entete = etat.AjouterGroupe(QStringLiteral("QPrint.code_art"), 8);
    auto& article =
        entete.Ajouter<TChampDonnees>(QRectF(0, 1.5, kLargeurStock, 6), QStringLiteral("article"));
    QFont gras(QStringLiteral("DejaVu Sans"), 9.5);
    gras.setBold(true);
    article.police = gras;

    TBande& pied = etat.AjouterPiedGroupe(entete, 9);
    Gras(pied, {0, 0, 32, 6}, QStringLiteral("TOTAUX "), 9, TAlignement::Droite, BordTous);
    for (const TColonneStock& c : kChiffres) {
        const QString champ = QString::fromLatin1(c.champ);
        // Adding unit prices has no meaning, so their columns get an empty framed cell in the
        // totals.
        if (champ.endsWith(QStringLiteral("_pu"))) {
            Libelle(pied, {c.x, 0, c.largeur, 6}, {}, TAlignement::Droite, BordTous);
            continue;
        }
        Cadre(pied, {c.x, 0, c.largeur, 6});
        auto& somme =
            pied.Ajouter<TExpression>(Interieur({c.x, 0, c.largeur, 6}),
                                      QStringLiteral("sum(QPrint.") + champ + u')', kMasqueGroupe);
        somme.alignement = TAlignement::Droite;
        somme.police = gras;
        // Each article's totals start again from 0.
        somme.reinitialiserApresImpression = true;
        somme.nom = QStringLiteral("TOTAUX_") + champ;
    }
}

// The figures of a line as printed (two decimals): the article's totals add these. Prices and
// zeros come back on most lines, so each value is rounded once.
class TChiffresImprimes {
public:
    QVariant Imprime(const TField* f) {
        const QVariant v = Nombre(f);
        if (!v.isValid()) {
            return {};
        }
        const double x = v.toDouble();
        // The key is the exact bit pattern, so two values share an entry only when they are the
        // same double, and no rounding is taken from a close neighbour.
        const auto cle = std::bit_cast<quint64>(x);
        auto it = m_imprimes.constFind(cle);
        if (it == m_imprimes.constEnd()) {
            // Bounds the memory used on a long period. Clearing costs only a few repeated
            // roundings, and `it` is set again by the insertion below, so no iterator from before
            // the clearing is used.
            if (m_imprimes.size() >= 4096) {
                m_imprimes.clear();
            }
            it = m_imprimes.insert(cle, MontantImprime(x));
        }
        return *it;
    }

private:
    QHash<quint64, double> m_imprimes;
};

void LignesStock(TEtat& etat) {
    TBande& b = etat.AjouterBande(TTypeBande::Detail, 5.5);
    Cellule(b, {0, 0, 12, 5.5}, QStringLiteral("ord"), {}, TAlignement::Centre);
    Cellule(b, {12, 0, 20, 5.5}, QStringLiteral("date_op"), {}, TAlignement::Centre);
    for (const TColonneStock& c : kChiffres) {
        Cellule(b, {c.x, 0, c.largeur, 5.5}, QString::fromLatin1(c.champ), kMasqueLignes,
                TAlignement::Droite);
    }
}

} // namespace

bool StockParArticle(const TParametresEdition& p, TContexteDocument& ctx) {
    // The module is tested first because the query guard reads fdb in its constructor. A code_art
    // of 0 stands for all the articles.
    if (!fdb || !p.periode_du.isValid() || !p.periode_au.isValid()) {
        return false;
    }
    const bool unArticle = p.code_art != 0;
    TRequeteImpression impression;
    if (!impression.Ouvrir(Selection(unArticle, p.periode_du, p.periode_au),
                           unArticle ? QVariantList{p.code_art} : QVariantList{})) {
        return false;
    }
    TQuery& q = impression.Requete();
    if (q.IsEmpty()) {
        return false;
    }
    TSourceTable lignes(kColonnesStock);
    // The columns are looked up once: their fields read the current row.
    const auto champ = [&q](const char* nom) { return q.FindField(QString::fromLatin1(nom)); };
    const TField* code_art = champ("code_art");
    const TField* designation = champ("designation");
    const TField* date_op = champ("date_op");
    const TField* chiffres[] = {champ("e_quantite"), champ("e_pu"), champ("e_valeur"),
                                champ("s_quantite"), champ("s_pu"), champ("s_valeur")};
    TChiffresImprimes imprimes;
    QVariant precedent;
    for (q.First(); !q.Eof(); q.Next()) {
        const QVariant code = Nombre(code_art);
        // For codes 4, 4, 7 the flag is true, false, true. The row test matters for the first
        // line: an unreadable code is an invalid QVariant, equal to the initial `precedent`, and
        // would not count as new.
        const bool premier = q.CurrentRow() == 0 || code != precedent;
        precedent = code;
        // The order number runs through the whole report and does not restart with each article,
        // CurrentRow counting from 0.
        lignes.AjouterLigne({premier, q.CurrentRow() + 1, code.toInt(),
                             QStringLiteral("Article : ") + Texte(code_art) +
                                 QStringLiteral(" - ") + Texte(designation),
                             Jour(date_op), imprimes.Imprime(chiffres[0]),
                             imprimes.Imprime(chiffres[1]), imprimes.Imprime(chiffres[2]),
                             imprimes.Imprime(chiffres[3]), imprimes.Imprime(chiffres[4]),
                             imprimes.Imprime(chiffres[5])});
    }

    TEtat etat;
    PreparerEtat(etat, QStringLiteral("STOCK PAR ARTICLE"));
    // The report keeps a plain pointer to the table. `lignes` is declared before `etat` and so
    // outlives it.
    etat.source = &lignes;
    EnTeteListe(etat, kLargeurStock, QStringLiteral("STOCK PAR ARTICLE"),
                TextePeriode(p.periode_du, p.periode_au), p.fait_le);
    SuiteStock(etat, ColonnesStock(etat));
    Groupe(etat);
    LignesStock(etat);
    return ctx.Montrer(etat);
}
