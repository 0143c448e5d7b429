/*
 * Produces the supplier documents over a generated year and compares what they print with figures
 * queried straight from the stock and supplier tables. One set of parameters is reused from
 * document to document, gaining a supplier, a longer period and an invoice number on the way, so
 * the order of the steps matters. Each document is also kept under its own name.
 */
#include "FichierFournisseurs.h"
#include "TQuery.h"
#include "UCVFormatMontant.h"
#include "UMasque.h"
#include "fournisseurs/UDocumentsFournisseurs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using qtest::FichierFournisseurs;
using qtest::Le;

namespace {

const QString kGroupe = QStringLiteral("### ### ### ##0.00");

double Somme(const QString& texte) {
    return QString(texte).remove(u' ').toDouble();
}

} // namespace

// The period documents on a demo year: their figures are those of the movements.
TEST(DocumentsFournisseurs, DemoYearFiguresEqualTheMovements) {
    FichierFournisseurs f(3000);
    TParametresEdition p;
    p.periode_du = Le(1, 1);
    p.periode_au = Le(31, 3);
    p.fait_le = Le(2, 4);
    // Bound in this order to the two "?" of each "between", so the queries cover the same days as
    // the documents, both ends included.
    const QVariantList periode = {p.periode_du, p.periode_au};

    ASSERT_TRUE(f.produire(EtatDepenses, p));
    f.garder(QStringLiteral("11-etat-depenses"));
    const double achats =
        f.valeur(QStringLiteral("select sum(quantite*pu) from stock where nat_op=10"
                                " and date_op between ? and ?"),
                 periode)
            .toDouble();
    // The total adds the suppliers' amounts as printed.
    TTotalImprime parFournisseur;
    {
        TQuery q;
        q.SetDatabase(&f.module().Database1);
        q.SetSQL(QStringLiteral("select sum(quantite*pu) from stock where nat_op=10"
                                " and date_op between ? and ? group by code_four"));
        q.SetParams(periode);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            parFournisseur.Ajouter(q.Fields().front()->AsFloat());
        }
    }
    EXPECT_EQ(f.lignesAvec(QStringLiteral("T O T A L")),
              QStringList{QStringLiteral("T O T A L ................... ") +
                          FormaterMasque(parFournisseur.Valeur(), kGroupe)});

    ASSERT_TRUE(f.produire(StockParArticle, p));
    f.garder(QStringLiteral("13-stock-par-article"));
    double entrees = 0, sorties = 0;
    // Four amounts follow TOTAUX: quantity and value received, then quantity and value sent out.
    // Only the values, groups 2 and 4, are compared; "TOTAUX 10.00 110.00 3.00 30.00" gives 110
    // and 30.
    const QRegularExpression totaux(QStringLiteral(
        "^TOTAUX ([\\d ]+\\.\\d\\d) ([\\d ]+?\\.\\d\\d) ([\\d ]+?\\.\\d\\d) ([\\d ]+?\\.\\d\\d)$"));
    const QStringList lignesTotaux = f.lignesAvec(QStringLiteral("TOTAUX"));
    for (const QString& l : lignesTotaux) {
        const auto m = totaux.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        entrees += Somme(m.captured(2));
        sorties += Somme(m.captured(4));
    }
    const int articles = f.valeur(QStringLiteral("select count(distinct code_art) from stock"
                                                 " where date_op between ? and ?"),
                                  periode)
                             .toInt();
    // One totals line for each article that moved in the period, none for the others.
    EXPECT_EQ(lignesTotaux.size(), articles);
    // Each line's figures are rounded to the cent before they are added up.
    const auto lignesDetail =
        f.lignes().filter(QRegularExpression(QStringLiteral("^\\d+ \\d\\d/\\d\\d/2009 "))).size();
    // Rounding moves a line by half a cent at most, so the allowance grows with their number: 200
    // lines allow 1.00. The tiny extra term absorbs floating-point noise.
    EXPECT_NEAR(entrees, achats, 0.005 * double(lignesDetail) + 1e-6);
    const double valeurSorties =
        f.valeur(QStringLiteral("select sum(quantite*pu) from stock where nat_op>=20"
                                " and date_op between ? and ?"),
                 periode)
            .toDouble();
    EXPECT_NEAR(sorties, valeurSorties, 0.005 * double(lignesDetail) + 1e-6);

    ASSERT_TRUE(f.produire(ListeFournisseurs, p));
    f.garder(QStringLiteral("12-liste-fournisseurs"));
    const int fournisseurs = f.valeur(QStringLiteral("select count(*) from fournisseur")).toInt();
    // One line per supplier, recognised by a complete account number of 3, 5, 10 and 2 digits; a
    // supplier with a part missing would not be counted.
    EXPECT_EQ(f.lignes()
                  .filter(QRegularExpression(
                      QStringLiteral("^\\d+ .* / .* \\d{3}-\\d{5}-\\d{10}-\\d{2}$")))
                  .size(),
              fournisseurs);

    p.code_four = 1;
    // Extended to the end of the year because the count below has no date condition.
    p.periode_au = Le(31, 12);
    ASSERT_TRUE(f.produire(FicheFournisseur, p));
    f.garder(QStringLiteral("18-fiche-fournisseur"));
    const int recus =
        f.valeur(QStringLiteral("select count(*) from stock where nat_op=10 and code_four=1"))
            .toInt();
    EXPECT_EQ(
        f.lignes().filter(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/2009 [A-Z]"))).size(),
        recus);

    // The supplier set for the card still applies: this is invoice 1 of supplier 1.
    p.num_facture = 1;
    ASSERT_TRUE(f.produire(FactureAchat, p));
    f.garder(QStringLiteral("10-facture"));
}
