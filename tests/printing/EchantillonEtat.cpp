/*
 * Generates a fixed set of stock rows and lays out the report that prints them, band by band from
 * page header to page footer. The layout reads the rows through names such as QPrint.quantite,
 * whose last part must match a column in the list given to the table. The rows come out with each
 * article's lines together, and the article group and its totals rely on that order. The report
 * keeps a pointer to the source, so the source has to stay alive while the report is in use.
 */
#include "EchantillonEtat.h"

#include <QDate>

namespace {

// Paired by position with the Arabic list below: one index reads both, and it is bounded by the
// size of this list alone. A name added here needs its translation at the same place, or the
// Arabic lookup runs past its end.
const QStringList kDenrees = {"Riz",        "Lentilles",    "Huile de table", "Sucre",
                              "Café moulu", "Pois chiches", "Lait en poudre", "Semoule fine"};
const QStringList kDenreesAr = {"أرز",         "عدس", "زيت المائدة", "سكر",
                                "قهوة مطحونة", "حمص", "حليب مجفف",   "سميد رقيق"};

// Returns the new label by reference so that a caller can go on to set its font or reading
// direction in the same statement. `bordures` takes the Bord… values, with no border by default.
TLibelle& Libelle(TBande& b, QRectF r, const QString& texte, TAlignement a = TAlignement::Gauche,
                  int bordures = BordAucun) {
    auto& l = b.Ajouter<TLibelle>(r, texte);
    l.alignement = a;
    l.bordures = bordures;
    return l;
}

} // namespace

// Row i belongs to article i / lignesParArticle, so the last article may be short. With 160 rows
// and 9 per article, row 159 falls in article index 17: there are 18 articles, and the last has 7
// rows (153 to 159). Zero or negative `lignes` gives a table with columns and no rows.
std::unique_ptr<TSourceTable> SourceEchantillon(int lignes, int lignesParArticle) {
    auto s = std::make_unique<TSourceTable>(
        QStringList{"code_art", "designation", "designation_ar", "date_op", "quantite", "pu"});
    const QDate debut(2009, 1, 3);
    for (int i = 0; i < lignes; ++i) {
        // The lower bound of 1 avoids a division by zero; a count of 0 or less then puts each row
        // in an article of its own.
        const int article = i / std::max(1, lignesParArticle);
        const int k = article % int(kDenrees.size());
        // From the ninth article on, the French names repeat with the article number added: index
        // 8 gives "Riz 9", while the Arabic name repeats unchanged. Dates run from 3 January to 28
        // December 2009 and then start again, which keeps them within the period printed in the
        // title. Quantities are multiples of 0.5 and prices of 0.25, both exact in binary, so
        // totals of the sample carry no rounding noise. Row 10 at 9 per article: 6 at 50.75, worth
        // 304.50.
        s->AjouterLigne(
            {article + 1,
             kDenrees[k] +
                 (article >= kDenrees.size() ? QStringLiteral(" %1").arg(article + 1) : QString()),
             kDenreesAr[k], debut.addDays(i % 360), 1.5 * (1 + i % 7),
             40.25 + 10 * k + (i % 3) * 0.5});
    }
    return s;
}

// Bands are appended to `etat`, so it is meant to receive a report that has none yet.
void ConstruireEchantillon(TEtat& etat, TSourceEtat& source, bool groupes) {
    etat.titre = QStringLiteral("STOCK PAR ARTICLE");
    etat.source = &source;
    // Shared by the quantities, prices and totals: at least one whole digit, two decimals, and
    // spaces between thousands.
    const QString montant = QStringLiteral("### ### ### ##0.00");

    TBande& entete = etat.AjouterBande(TTypeBande::EnTetePage, 22);
    Libelle(entete, {0, 0, 190, 6}, "REPUBLIQUE ALGERIENNE DEMOCRATIQUE ET POPULAIRE",
            TAlignement::Centre)
        .police = QFont("DejaVu Sans", 10, QFont::Bold);
    auto& ar = Libelle(entete, {0, 6, 190, 7}, "الجمهورية الجزائرية الديمقراطية الشعبية",
                       TAlignement::Centre);
    ar.droiteAGauche = true;
    ar.police = QFont("Noto Naskh Arabic", 11);
    Libelle(entete, {0, 14, 120, 6}, "Direction de l'Education – Cantine scolaire");
    auto& arDroite =
        Libelle(entete, {100, 14, 90, 6}, "مديرية التربية – المطعم المدرسي", TAlignement::Droite);
    arDroite.droiteAGauche = true;
    arDroite.police = QFont("Noto Naskh Arabic", 10);

    TBande& titre = etat.AjouterBande(TTypeBande::Titre, 16);
    Libelle(titre, {0, 2, 190, 8}, "STOCK PAR ARTICLE", TAlignement::Centre).police =
        QFont("DejaVu Sans", 14, QFont::Bold);
    Libelle(titre, {0, 10, 190, 5}, "Période du 01/01/2009 au 31/12/2009", TAlignement::Centre);

    TBande& colonnes = etat.AjouterBande(TTypeBande::EnTeteColonnes, 8);
    // Each heading starts where the one before ends (14, 40, 100, 130, 155) and the last stops at
    // 190. The detail fields below repeat these edges by hand, so a column moved here must be
    // moved there and in the totals too.
    const QList<std::pair<QRectF, QString>> entetes = {
        {{0, 0, 14, 8}, "ORD"},         {{14, 0, 26, 8}, "DATE"},  {{40, 0, 60, 8}, "Désignation"},
        {{100, 0, 30, 8}, "Quantités"}, {{130, 0, 25, 8}, "P.U."}, {{155, 0, 35, 8}, "Valeurs"}};
    for (const auto& [r, t] : entetes) {
        Libelle(colonnes, r, t, TAlignement::Centre, BordTous).police =
            QFont("DejaVu Sans", 9, QFont::Bold);
    }

    if (groupes) {
        // A change of code_art starts a group. The footer is given this band when it is created,
        // which ties the two together.
        TBande& groupe = etat.AjouterGroupe(QStringLiteral("QPrint.code_art"), 8);
        auto& article = groupe.Ajouter<TExpression>(
            QRectF(0, 1, 110, 6), QStringLiteral("'Article : ' + QPrint.designation"));
        article.police = QFont("DejaVu Sans", 9, QFont::Bold);
        auto& nomAr = groupe.Ajouter<TChampDonnees>(QRectF(110, 1, 80, 6),
                                                    QStringLiteral("QPrint.designation_ar"));
        nomAr.droiteAGauche = true;
        nomAr.alignement = TAlignement::Droite;
        nomAr.police = QFont("Noto Naskh Arabic", 10);

        TBande& pied = etat.AjouterPiedGroupe(groupe, 8);
        Libelle(pied, {40, 1, 60, 6}, "TOTAUX ", TAlignement::Droite);
        // The reset after printing makes each footer count its own article. At 9 rows per article
        // the first two quantities are 46.50 and 52.50; without the reset the second footer would
        // print 99.00.
        auto& q = pied.Ajouter<TExpression>(QRectF(100, 1, 30, 6),
                                            QStringLiteral("sum(QPrint.quantite)"), montant);
        q.alignement = TAlignement::Droite;
        q.reinitialiserApresImpression = true;
        q.bordures = BordHaut;
        auto& v = pied.Ajouter<TExpression>(
            QRectF(155, 1, 35, 6), QStringLiteral("sum(QPrint.quantite*QPrint.pu)"), montant);
        v.alignement = TAlignement::Droite;
        v.reinitialiserApresImpression = true;
        v.bordures = BordHaut;
        v.nom = QStringLiteral("TotalArticle");
    }

    TBande& detail = etat.AjouterBande(TTypeBande::Detail, 5);
    detail.Ajouter<TDonneeSysteme>(QRectF(0, 0, 14, 5), TDonneeSysteme::NumeroLigne).alignement =
        TAlignement::Centre;
    detail.Ajouter<TChampDonnees>(QRectF(14, 0, 26, 5), QStringLiteral("QPrint.date_op"))
        .alignement = TAlignement::Centre;
    detail.Ajouter<TChampDonnees>(QRectF(41, 0, 59, 5), QStringLiteral("QPrint.designation"));
    // Right-aligned fields stop one unit short of their column's edge (29 of 30, 24 of 25), which
    // keeps the digits off the neighbouring column.
    for (const auto& [r, champ] : QList<std::pair<QRectF, QString>>{
             {{100, 0, 29, 5}, "QPrint.quantite"}, {{130, 0, 24, 5}, "QPrint.pu"}}) {
        detail.Ajouter<TChampDonnees>(r, champ, montant).alignement = TAlignement::Droite;
    }
    // No aggregate here: the product is worked out for the current row, and the sums in the
    // footers add up this same product.
    detail
        .Ajouter<TExpression>(QRectF(155, 0, 34, 5), QStringLiteral("QPrint.quantite*QPrint.pu"),
                              montant)
        .alignement = TAlignement::Droite;

    TBande& resume = etat.AjouterBande(TTypeBande::Resume, 12);
    Libelle(resume, {40, 3, 110, 7}, "T O T A L  ...................", TAlignement::Droite).police =
        QFont("DejaVu Sans", 10, QFont::Bold);
    // Same formula as the article total but with no reset, so it keeps adding across groups to the
    // end of the report.
    auto& total = resume.Ajouter<TExpression>(
        QRectF(150, 3, 40, 7), QStringLiteral("sum(QPrint.quantite*QPrint.pu)"), montant);
    total.alignement = TAlignement::Droite;
    total.bordures = BordTous;
    total.police = QFont("DejaVu Sans", 10, QFont::Bold);
    total.nom = QStringLiteral("TotalGeneral");

    TBande& piedPage = etat.AjouterBande(TTypeBande::PiedPage, 8);
    piedPage.Ajouter<TForme>(QRectF(0, 0, 190, 1), TForme::LigneHorizontale);
    piedPage.Ajouter<TDonneeSysteme>(QRectF(0, 2, 60, 5), TDonneeSysteme::TitreEtat);
    piedPage
        .Ajouter<TDonneeSysteme>(QRectF(140, 2, 50, 5), TDonneeSysteme::NumeroPage,
                                 QStringLiteral("Page : "))
        .alignement = TAlignement::Droite;
}
