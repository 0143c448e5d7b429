/*
 * Checks the purchase invoice workbook cell by cell against purchases whose amounts can be worked
 * out by hand. PreparerFacture inserts the supplier, the invoice and its purchases and returns the
 * expected total; Parametres supplies the matching request, which a test may alter to ask for
 * something else. The tests then produce the file through a context and read it back with
 * LireClasseur, or check that no file appeared. The LibreOffice tests use PreparerFacture as well,
 * so its figures are shared.
 */
#include "AnneeBureautique.h"
#include "LectureOffice.h"

#include "UBankRef.h"
#include "UCVFichiers.h"
#include "UCVMontant.h"
#include "UContextesDocument.h"
#include "bureautique/UDocumentsBureautique.h"
#include "fournisseurs/UDocumentsFournisseurs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Call it once for a given year, since it adds a column and a supplier with a fixed code. Purchase
// k is dated May k + 1, so `lignes` may not exceed 31.
double PreparerFacture(AnneeBureautique& annee, int lignes) {
    const TKESO_bankinf* banque = TBankRef::Instance().Banque(0);
    EXPECT_NE(banque, nullptr);
    annee.Sql(QStringLiteral(
                  "insert into fournisseur (code_four, nom_prenom, rsociale, n_regc, codefisc, "
                  "code_banque, code_agence, num_compte, cle_controle, adresse, tel, fax) values "
                  "(900, ' Benali Omar ', 'SARL Benali', '09B123', '0912345', '%1', '00123', "
                  "'0001234567', '12', 'Rue des Oliviers', '', '')")
                  .arg(banque ? banque->code : QString()));
    // The tax rate column is added here, before the invoice row that fills it with 17.
    annee.Sql(QStringLiteral("alter table factures add column tva double"));
    annee.Sql(QStringLiteral("insert into factures (code_four, num_facture, date_facture, "
                             "periode_du, periode_au, tva) values (900, 77, '2009-06-02', "
                             "'2009-05-01', '2009-05-31', 17)"));
    const int article = annee.Valeur(QStringLiteral("select min(code_art) from articles")).toInt();
    // New movements are numbered from the highest existing number, so they cannot collide with
    // those of the demo year.
    const int mvt = annee.Valeur(QStringLiteral("select max(num_mvt) from stock")).toInt();
    double total = 0;
    for (int k = 0; k < lignes; ++k) {
        // One piece of SQL fills both the order number and the order date. For k = 2 it is "102,
        // '2009-05-03'", the first purchase with an ordinary order.
        const QString bc = k == 0   ? QStringLiteral("null, null")
                           : k == 1 ? QStringLiteral("0, '2009-05-02'")
                                    : QStringLiteral("%1, '2009-05-%2'")
                                          .arg(100 + k)
                                          .arg(k + 1, 2, 10, QLatin1Char('0'));
        annee.Sql(QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, "
                                 "pu, code_four, num_bc, date_bc, num_bl, date_bl) values "
                                 "(%1, %2, 10, '2009-05-%3', %4, %5, 900, %6, %7, '2009-05-%3')")
                      .arg(mvt + 1 + k)
                      .arg(article)
                      .arg(k + 1, 2, 10, QLatin1Char('0'))
                      .arg(k + 1)
                      .arg(10 + k)
                      .arg(bc)
                      .arg(200 + k));
        // The terms are 10, 22, 36 and so on: 2 lines make 32 and 25 lines make 8450.
        total += (k + 1) * (10 + k);
    }
    // Outside the invoice's period or of another supplier: not on the invoice.
    annee.Sql(QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu, "
                             "code_four) values (%1, %2, 10, '2009-06-01', 5, 5, 900)")
                  .arg(mvt + 100)
                  .arg(article));
    return total;
}

namespace {

const QDate kJour(2009, 6, 10);

// A request that matches the invoice of PreparerFacture. Tests take a fresh copy and change one
// field, so that a refusal can come from that field alone.
TParametresEdition Parametres() {
    TParametresEdition p;
    p.type = TTypeDocument::FactureAchat;
    p.modele = 1;
    p.code_four = 900;
    p.num_facture = 77;
    p.fait_le = kJour;
    return p;
}

// 25 lines: 24 on the first page with the carried total at its foot, a page break, the carried
// total again at the head of the second page, the 25th line, then the totals.
TEST(FactureExcel, VingtCinqLignesUnSautEtLeReportDeuxFois) {
    AnneeBureautique annee(2, kJour);
    const double total = PreparerFacture(annee, 25);
    // The amount to carry over is worked out apart from the document: 7600 for the first 24 lines,
    // which leaves 850 for the last one.
    double total24 = 0;
    for (int k = 0; k < 24; ++k) {
        total24 += (k + 1) * (10 + k);
    }
    const QString sortie = annee.Fichier(QStringLiteral("facture.xlsx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    ASSERT_TRUE(FactureExcel(Parametres(), ctx));
    GarderDocument(sortie);
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("FACTURE"));
    ASSERT_TRUE(lu.ok);
    // A cell that is missing from the sheet reads as an empty string, so comparing with QString()
    // accepts both a missing and an empty cell.
    const auto v = [&](const char* ref) { return lu.cellules.value(QString::fromLatin1(ref)); };

    // The number is followed by the year of the invoice, dated 2 June 2009.
    EXPECT_EQ(v("V8"), QStringLiteral("N°77/2009"));
    EXPECT_EQ(v("W12"), QStringLiteral("TLEMCEN"));
    // Dated as asked ("Fait le"), not the day it was produced.
    EXPECT_EQ(v("W13"), QStringLiteral("LE 10/06/2009"));
    // The supplier was stored as ' Benali Omar ', so this also checks that the outer spaces are
    // dropped.
    EXPECT_EQ(v("H6"), QStringLiteral("Benali Omar"));
    EXPECT_EQ(v("H7"), QStringLiteral("SARL Benali"));
    EXPECT_EQ(v("H8"), QStringLiteral("09B123"));
    EXPECT_EQ(v("H9"), QStringLiteral("0912345"));
    const TKESO_bankinf* banque = TBankRef::Instance().Banque(0);
    ASSERT_NE(banque, nullptr);
    EXPECT_EQ(v("H12"),
              banque->code + QStringLiteral(".00123.0001234567.12  -  ") + banque->nom.trimmed());
    EXPECT_EQ(v("H13"), QStringLiteral("Rue des Oliviers"));
    EXPECT_EQ(v("H14"), QString()); // neither phone nor fax
    EXPECT_FALSE(v("E18").isEmpty());

    // The template's rows 20:21 and 23:33 are gone: the column headers are on row 20 and the
    // lines start on row 21.
    EXPECT_EQ(v("A20"), QStringLiteral("B.C"));
    EXPECT_EQ(v("A21"), QString());                           // no order number, no date
    EXPECT_EQ(v("A22"), QStringLiteral("N°0 DU 02/05/2009")); // number 0 with a date
    EXPECT_EQ(v("A23"), QStringLiteral("N°102 DU 03/05/2009"));
    EXPECT_EQ(v("D21"), QStringLiteral("N°200 DU 01/05/2009"));
    // Line k stands on row 21 + k, so the 24 lines fill rows 21 to 44 and the carried total
    // follows on row 45.
    for (int k = 0; k < 24; ++k) {
        const int r = 21 + k;
        EXPECT_EQ(lu.cellules.value(QStringLiteral("Q%1").arg(r)).toDouble(), k + 1) << r;
        EXPECT_EQ(lu.cellules.value(QStringLiteral("T%1").arg(r)).toDouble(), 10 + k) << r;
        EXPECT_EQ(lu.cellules.value(QStringLiteral("X%1").arg(r)).toDouble(), (k + 1) * (10 + k));
        EXPECT_FALSE(lu.cellules.value(QStringLiteral("G%1").arg(r)).isEmpty()) << r;
    }
    EXPECT_EQ(v("A45"), QStringLiteral("A REPORTER"));
    EXPECT_EQ(v("X45").toDouble(), total24);
    EXPECT_EQ(lu.sauts, QList<int>{45}); // the second page starts on row 46
    EXPECT_EQ(v("A46"), QStringLiteral("REPORT"));
    EXPECT_EQ(v("X46").toDouble(), total24);
    // The 25th purchase, k = 24, is 25 units at 34, which makes 850. It sits on row 47, under the
    // repeated carried total.
    EXPECT_EQ(v("X47").toDouble(), 25 * 34);
    EXPECT_EQ(v("Q48"), QStringLiteral("TOTAL H.T"));
    // 8450, which also shows that the purchase of June 1 was left out: with its 5 x 5 the total
    // would be 8475.
    EXPECT_EQ(v("X48").toDouble(), total);
    // The rate cell holds a fraction, although the invoice row stores 17.
    EXPECT_DOUBLE_EQ(v("V49").toDouble(), 0.17);
    // The tax and the amount with tax are the figures shown, to the cent, and the words say
    // the amount shown above them.
    const double tva = MontantImprime(total * 17 / 100);
    EXPECT_EQ(v("X49").toDouble(), tva);
    // The tax has to be a stored value. A formula could give an unrounded figure that no longer
    // agrees with the total or the words below it.
    EXPECT_TRUE(lu.formule(QStringLiteral("X49")).isEmpty());
    EXPECT_EQ(v("X50").toDouble(), MontantImprime(total + tva));
    EXPECT_EQ(v("B52"), MontantEnLettres(QStringLiteral("FR"), total + tva));
    EXPECT_EQ(lu.zoneImpression, QStringLiteral("'FACTURE'!$A$1:$AB$53"));
    // Removing template rows shifts the merged ranges, and a range whose rows are gone must not
    // survive as a broken reference.
    for (const QString& f : lu.fusions) {
        EXPECT_FALSE(f.contains(QStringLiteral("#REF"))) << f.toStdString();
    }
    EXPECT_TRUE(lu.fusions.contains(QStringLiteral("G47:P47")));
    EXPECT_EQ(lu.celluleActive, QStringLiteral("A1"));
    // Nothing of the template's own rows is left below the foot.
    EXPECT_FALSE(lu.cellules.contains(QStringLiteral("X58")));
}

// Two kinds of refusal, neither of which leaves a file behind. An unknown invoice or supplier is
// refused without a message, while a missing template is reported to the user.
TEST(FactureExcel, SansAchatOuSansModele) {
    AnneeBureautique annee(2, kJour);
    PreparerFacture(annee, 2);
    const QString sortie = annee.Fichier(QStringLiteral("f.xlsx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    TParametresEdition p = Parametres();
    // Only numbers 77 and 900 exist, so 78 here and supplier 0 below each find nothing to put on
    // the invoice.
    p.num_facture = 78; // no such invoice
    EXPECT_FALSE(FactureExcel(p, ctx));
    p = Parametres();
    p.code_four = 0;
    EXPECT_FALSE(FactureExcel(p, ctx));
    EXPECT_FALSE(QFileInfo::exists(sortie));
    EXPECT_TRUE(annee.Dialogues().asked().isEmpty());

    QTemporaryDir vide;
    // The program folder is a setting shared by the whole process. It points to an empty folder
    // for a single call and is restored before the next ASSERT, which could leave the test early.
    const QString ancien = DossierProgramme();
    DefinirDossierProgramme(vide.path());
    // The answer is queued before the call, because the message is raised while the document is
    // being produced.
    annee.Dialogues().answer(QMessageBox::Ok);
    EXPECT_FALSE(FactureExcel(Parametres(), ctx));
    DefinirDossierProgramme(ancien);
    ASSERT_EQ(annee.Dialogues().asked().size(), 1);
    EXPECT_EQ(annee.Dialogues().asked()[0].text,
              QStringLiteral("Erreur durant l'ouverture du fichier ") + vide.path() +
                  QStringLiteral("/modeles/facture.xlsx !"));
    EXPECT_FALSE(QFileInfo::exists(sortie));
}

// In the catalogue, model 1 of type 10 is this invoice and the other models the printed one,
// whichever family registered type 10 first.
TEST(FactureExcel, CatalogueModeleUnEtImprime) {
    AnneeBureautique annee(2, kJour);
    PreparerFacture(annee, 3);
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsFournisseurs(catalogue);
    EnregistrerDocumentsBureautique(catalogue);
    const QString xlsx = annee.Fichier(QStringLiteral("f.xlsx"));
    const QString pdf = annee.Fichier(QStringLiteral("f.pdf"));
    // The context knows both output names, so the file that appears tells which of the two
    // documents was run.
    TContexteFichier ctx(annee.Liste(), pdf, xlsx);
    TParametresEdition p = Parametres();
    ASSERT_TRUE(catalogue.Lancer(TTypeDocument::FactureAchat, p, ctx));
    EXPECT_TRUE(QFileInfo::exists(xlsx));
    // The PDF must still be missing here, otherwise its presence after the second run would prove
    // nothing.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Only the model changes between the two runs; the type, the supplier and the invoice stay the
    // same.
    p.modele = 0;
    ASSERT_TRUE(catalogue.Lancer(TTypeDocument::FactureAchat, p, ctx));
    EXPECT_GT(ctx.NombrePages(), 0);
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

} // namespace
