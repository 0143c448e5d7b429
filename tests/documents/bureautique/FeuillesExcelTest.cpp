/*
 * Checks the workbooks produced for the daily consumption sheet and for the canteen's daily sheet
 * and exit voucher. A test opens a demo year with AnneeBureautique, produces a document through a
 * ContexteEssai, reads it back with LireClasseur and compares its cells with the database, the
 * food list and the day's menu. The documents take their day from the list, so its date and
 * balances must be up to date before a document is started. Cell addresses follow the templates'
 * layout, and a template that moves a cell needs the same change here.
 */
#include "AnneeBureautique.h"
#include "LectureOffice.h"

#include "TQuery.h"
#include "UBilanDenree.h"
#include "UCVFichiers.h"
#include "UCVFormatMontant.h"
#include "UCVMontant.h"
#include "UIdentiteOrganisme.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"
#include "UPaquetOOXML.h"
#include "bureautique/UDocumentsBureautique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// The same day is written out in the SQL texts and in the expected cells below; they must change
// together.
const QDate kJourFeuilles(2009, 3, 17);

// An absent cell or one holding text reads as 0, so a comparison with 0 does not show that the
// cell exists.
double Num(const TClasseurLu& lu, const QString& ref) {
    return lu.cellules.value(ref).toDouble();
}

// Cell("B", 7) gives "B7".
QString Cell(const char* colonne, int ligne) {
    return QString::fromLatin1(colonne) + QString::number(ligne);
}

TEST(FeuilleConsommationExcel, ArticlesBilansEffectifsEtMenusDuJour) {
    AnneeBureautique annee(2, kJourFeuilles);
    // A day with breakfast exits, so the breakfast figures are not all zero.
    const QDate jour = annee
                           .Valeur(QStringLiteral("select min(date_op) from stock where "
                                                  "nat_op=21 and date_op>='2009-03-01'"))
                           .toDate();
    // With no matching exit, min() yields null and the date is invalid; the test stops here
    // instead of checking an arbitrary day.
    ASSERT_TRUE(jour.isValid());
    // The parameters passed below are empty: the sheet's day is the list's working date.
    annee.Liste().SetWorkingDate(jour);
    const QString sortie = annee.Fichier(QStringLiteral("fc.xlsx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    ASSERT_TRUE(FeuilleConsommationExcel({}, ctx));
    GarderDocument(sortie);
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("PAGE01"));
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(lu.titre, QStringLiteral("FEUILLE CONSOMMATION JOURNALIERE"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("A1")),
              LigneEtablissement(IdentiteOrganisme(), kEditionFR));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("L3")), jour.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(lu.celluleActive, QStringLiteral("A1"));

    // Every article in code order, moved or not, with its balances of the day.
    TQuery q;
    // fdb is the data module that AnneeBureautique opened, so the query reads the same file as the
    // document.
    q.SetDatabase(&fdb->Database1);
    q.SetSQL(QStringLiteral("select code_art, designation from articles order by code_art"));
    q.Open();
    ASSERT_GT(q.RecordCount(), 5);
    // Figures as shown, to the cent.
    constexpr double kCent = 0.005 + 1e-9;
    // Articles start on row 7, under the headings. The loop advances this with the query, so
    // afterwards it is the row of the totals.
    int ligne = 7;
    int avecSorties = 0;
    // Sums per column are kept in whole cents, so that adding many figures brings no
    // floating-point drift.
    std::map<QString, long long> sommes;
    for (q.First(); !q.Eof(); q.Next(), ++ligne) {
        const int code = q.FieldByName(QStringLiteral("code_art")).AsInteger();
        SCOPED_TRACE(code);
        EXPECT_EQ(lu.cellules.value(Cell("A", ligne)), QString::number(code));
        EXPECT_EQ(lu.cellules.value(Cell("B", ligne)),
                  q.FieldByName(QStringLiteral("designation")).AsString());
        const TBilanDenree* b = annee.Liste().FindArticle(code);
        ASSERT_NE(b, nullptr);
        const double qv = b->QuantiteVeille();
        const double qr = b->QuantiteRestes();
        // A figure rounded to two decimals can be up to 0.005 away from the full value, which is
        // what kCent allows, plus a margin for binary representation.
        EXPECT_NEAR(Num(lu, Cell("C", ligne)), qv, kCent);
        // The unit price is value divided by quantity; with no stock it is expected to be 0, which
        // also avoids dividing by zero.
        EXPECT_NEAR(Num(lu, Cell("D", ligne)), qv == 0 ? 0 : b->ValeurVeille() / qv, kCent);
        EXPECT_NEAR(Num(lu, Cell("E", ligne)), (*b)[TBilanDenree::QteEntreeJour], kCent);
        EXPECT_NEAR(Num(lu, Cell("F", ligne)), (*b)[TBilanDenree::PuMoyenEntree], kCent);
        EXPECT_NEAR(Num(lu, Cell("G", ligne)), (*b)[TBilanDenree::QteSortieJour], kCent);
        EXPECT_NEAR(Num(lu, Cell("H", ligne)), (*b)[TBilanDenree::ValSortieJour], kCent);
        EXPECT_NEAR(Num(lu, Cell("I", ligne)), qr, kCent);
        EXPECT_NEAR(Num(lu, Cell("J", ligne)), qr == 0 ? 0 : b->ValeurRestes() / qr, kCent);
        EXPECT_NEAR(Num(lu, Cell("K", ligne)), b->ValeurRestes(), kCent);
        // The comparison counts as 1 or 0, giving the number of articles with an exit that day.
        avecSorties += (*b)[TBilanDenree::QteSortieJour] > 0;
        // Columns D, F and J are left out because they hold unit prices, which have no meaningful
        // sum.
        for (const char* c : {"C", "E", "G", "H", "I", "K"}) {
            sommes[QString::fromLatin1(c)] += std::llround(Num(lu, Cell(c, ligne)) * 100);
        }
    }
    EXPECT_GT(avecSorties, 0) << "the day should have exits";
    // No code in column A here: the article list ends right above the totals.
    EXPECT_FALSE(lu.cellules.contains(Cell("A", ligne)));
    // The day's totals under the articles: the sums of the figures shown above them.
    EXPECT_EQ(lu.cellules.value(Cell("B", ligne)), QStringLiteral("T O T A U X"));
    // Totals must agree with the figures a reader can add up. Two lines of 0.336 are each shown as
    // 0.34, so the total is 0.68, not the 0.67 that rounding the exact sum would give.
    for (const auto& [colonne, centimes] : sommes) {
        EXPECT_EQ(std::llround(Num(lu, Cell(colonne.toLatin1().constData(), ligne)) * 100),
                  centimes)
            << colonne.toStdString();
    }

    const TMenuJour menu(jour);
    ASSERT_GT(menu.NombreLignes(), 0);
    // Categories start on row 8. Columns N, O and P take headcounts 0, 1 and 3; headcount 2 has no
    // column among those checked.
    for (int k = 0; k < menu.NombreLignes(); ++k) {
        EXPECT_EQ(lu.cellules.value(Cell("M", 8 + k)), menu.Ligne(k).lib_fr);
        EXPECT_NEAR(Num(lu, Cell("N", 8 + k)), menu.Ligne(k).effectif[0], 1e-9);
        EXPECT_NEAR(Num(lu, Cell("O", 8 + k)), menu.Ligne(k).effectif[1], 1e-9);
        EXPECT_NEAR(Num(lu, Cell("P", 8 + k)), menu.Ligne(k).effectif[3], 1e-9);
    }
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M24")), menu.Menu(1));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M33")), menu.Menu(2));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M44")), menu.Menu(4));
    // If this menu were empty, the comparison with M33 would also pass for a cell that was not
    // filled.
    EXPECT_FALSE(menu.Menu(2).isEmpty());
    EXPECT_NEAR(Num(lu, QStringLiteral("M58")), menu.ValeurRepas(1), 0.005 + 1e-9);
    // The cost per breakfast is checked against the value read from M58, not against
    // ValeurRepas(1), so the rounding allowed for M58 does not enter and the tolerance can be
    // tight.
    EXPECT_NEAR(Num(lu, QStringLiteral("M66")), Num(lu, QStringLiteral("M58")) / menu.TotalRepas(1),
                1e-9);
    // This is why a day with breakfast exits was chosen: with a value of 0 the two checks above
    // would prove little.
    EXPECT_GT(menu.ValeurRepas(1), 0);
}

// A loss of the day is in the exit columns, which still add up, and on a line of its own
// under the totals; a day without one has no such line.
TEST(FeuilleConsommationExcel, PertesDuJourSurUneLigneAPart) {
    AnneeBureautique annee(2, kJourFeuilles);
    const int articles = annee.Valeur(QStringLiteral("select count(*) from articles")).toInt();
    // Rows 7 onwards hold one article each: 10 articles would fill rows 7 to 16 and put the totals
    // on row 17.
    const int totaux = 7 + articles;
    // Produces the sheet under the given name and reads it back, so the state before and after the
    // loss can be compared. It returns a value, which rules out ASSERT_TRUE inside; callers check
    // ok themselves.
    const auto feuille = [&](const QString& nom) {
        const QString sortie = annee.Fichier(nom);
        ContexteEssai ctx(annee.Liste(), sortie, false);
        EXPECT_TRUE(FeuilleConsommationExcel({}, ctx));
        return LireClasseur(sortie, QStringLiteral("PAGE01"));
    };
    const TClasseurLu avant = feuille(QStringLiteral("avant.xlsx"));
    ASSERT_TRUE(avant.ok);
    EXPECT_EQ(avant.cellules.value(Cell("B", totaux)), QStringLiteral("T O T A U X"));
    EXPECT_FALSE(avant.cellules.contains(Cell("B", totaux + 1)));

    // The lowest positive code is taken so that the loss falls on the first article row, read
    // below as H7.
    const int code =
        annee.Valeur(QStringLiteral("select min(code_art) from articles where code_art>0")).toInt();
    // Operation 29 is what the sheet reports as a loss. It is dated on the working day, takes the
    // next free movement number and is worth 2.5 x 10.1 = 25.25.
    annee.Sql(QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu, "
                             "code_four, num_bc, date_bc, num_bl, date_bl, obs) select "
                             "max(num_mvt)+1, %1, 29, '2009-03-17', 2.5, 10.1, 0, 0, "
                             "'2009-03-17', 0, '2009-03-17', '' from stock")
                  .arg(code));
    // The insert went straight to the database, so the list must recompute its balances before the
    // second sheet is made.
    annee.Liste().Recompute(-1);
    const TClasseurLu lu = feuille(QStringLiteral("apres.xlsx"));
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(lu.cellules.value(Cell("B", totaux)), QStringLiteral("T O T A U X"));
    EXPECT_EQ(lu.cellules.value(Cell("B", totaux + 1)),
              QStringLiteral("dont pertes (hors consommation)"));
    EXPECT_NEAR(Num(lu, Cell("H", totaux + 1)), 25.25, 1e-9);
    // The exit value column: the loss on its foodstuff's line and in the total, which is still
    // the sum of the lines above it.
    EXPECT_NEAR(Num(lu, Cell("H", 7)), Num(avant, Cell("H", 7)) + 25.25, 0.005 + 1e-9);
    // The total rises by the loss once: the line under the totals repeats 25.25 for information
    // and is not added again.
    EXPECT_NEAR(Num(lu, Cell("H", totaux)), Num(avant, Cell("H", totaux)) + 25.25, 0.005 + 1e-9);
    long long somme = 0;
    // The range stops before the totals row, so neither the total nor the loss line is counted in
    // the sum.
    for (int ligne = 7; ligne < totaux; ++ligne) {
        somme += std::llround(Num(lu, Cell("H", ligne)) * 100);
    }
    EXPECT_EQ(std::llround(Num(lu, Cell("H", totaux)) * 100), somme);
    // The breakfast's cost is the meals' only.
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M58")),
              avant.cellules.value(QStringLiteral("M58")));
    // Value and cost per breakfast are compared as text with the first sheet: the loss must not
    // change them in any way.
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M66")),
              avant.cellules.value(QStringLiteral("M66")));
}

// Organisation 3 keeps the template's own texts in M57, M58 and M66, where organisation 2 has the
// breakfast's value and cost in the last two. The date and the article rows are still filled.
TEST(FeuilleConsommationExcel, CrecheLaisseLesCellulesDuModele) {
    AnneeBureautique annee(3, kJourFeuilles);
    const QString sortie = annee.Fichier(QStringLiteral("creche.xlsx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    ASSERT_TRUE(FeuilleConsommationExcel({}, ctx));
    GarderDocument(sortie);
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("PAGE01"));
    ASSERT_TRUE(lu.ok);
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M57")), QStringLiteral("OBSERVATIONS"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M58")), QStringLiteral("Néant"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("M66")), QStringLiteral("Cachet et signature"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("L3")), QStringLiteral("17/03/2009"));
    EXPECT_FALSE(lu.cellules.value(QStringLiteral("A7")).isEmpty());
}

// A template of the user's that is not one (a sheet inflating past the bounds, garbage, a cut
// file, a workbook without the sheet) stops the document with a message naming it.
TEST(FeuilleConsommationExcel, ModeleAbimeNommeEtRien) {
    AnneeBureautique annee(2, kJourFeuilles);
    // A template in the user's data folder is used in place of the installed one of the same name,
    // which is how each damaged file below reaches the document.
    const QString modele = DossierDonnees() + QStringLiteral("/modeles/FC_A3.xlsx");
    QDir().mkpath(QFileInfo(modele).absolutePath());
    const QString chemin = DossierProgramme() + QStringLiteral("/modeles/FC_A3.xlsx");
    // The installed template is read both as raw bytes, for the cut file, and as separate parts,
    // for the cases that replace one part.
    const QByteArray installe = qtest::fileBytes(chemin);
    const QMap<QString, QByteArray> parties = LireZip(chemin);
    ASSERT_FALSE(parties.isEmpty());
    // Copies every part of the installed template except the named one, whose content is replaced,
    // so that a case has a single defect.
    auto avec = [&](const QString& nom, const QByteArray& octets) {
        QList<QPair<QString, QByteArray>> liste;
        for (auto it = parties.begin(); it != parties.end(); ++it) {
            liste << qMakePair(it.key(), it.key() == nom ? octets : it.value());
        }
        return liste;
    };
    // A case gives either parts to be zipped or raw bytes; an empty list of parts selects the
    // bytes. The first case is one byte over the size allowed for a part, and its spaces compress
    // to a small file. The last field is a piece of the message expected.
    const struct {
        const char* nom;
        QList<QPair<QString, QByteArray>> parties;
        QByteArray octets;
        const char* raison;
    } cas[] = {
        {"bombe",
         avec(QStringLiteral("xl/worksheets/sheet1.xml"),
              QByteArray(TPaquetOOXML::kTailleMaxPartie + 1, ' ')),
         {},
         "fait plus de 16 Mo une fois décompressée"},
        {"texte", {}, "ceci n'est pas un classeur", "ce n'est pas un fichier Office"},
        {"coupe", {}, installe.left(installe.size() / 2), "incomplet"},
        {"sans feuille",
         avec(QStringLiteral("xl/workbook.xml"), "<workbook/>"),
         {},
         "la feuille « PAGE01 » manque"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Removes the template of the previous case, so that each one starts without a user
        // template.
        QFile::remove(modele);
        if (c.parties.isEmpty()) {
            qtest::writeFile(modele, c.octets);
        } else {
            ASSERT_TRUE(EcrireZip(modele, c.parties));
        }
        const QString sortie = annee.Fichier(QString::fromUtf8(c.nom) + QStringLiteral(".xlsx"));
        ContexteEssai ctx(annee.Liste(), sortie, false);
        // The reply is queued before the call because the message appears during it, and a message
        // without a prepared reply fails the test.
        annee.Dialogues().answer(QMessageBox::Ok);
        EXPECT_FALSE(FeuilleConsommationExcel({}, ctx));
        // The refusal must come before any output: no workbook is left behind for the user to take
        // for a good one.
        EXPECT_FALSE(QFileInfo::exists(sortie));
        ASSERT_FALSE(annee.Dialogues().asked().isEmpty());
        const QString message = annee.Dialogues().asked().last().text;
        // The message must name the user's file, not the installed one, with the separators of the
        // platform.
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(modele))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.raison))) << message.toStdString();
    }
}

// The day's exits of the file, in code order: code, quantity, price, designation.
struct Sortie {
    // Kept as text because the voucher's cell is compared as text.
    QString code;
    double quantite;
    double pu;
    QString designation;
};

// Reads the exits straight from the database, independently of the documents under test. Each
// stock movement is an entry of its own, so an article taken out twice appears twice. The order by
// code matters: entry k is compared with row 7 + k of the daily sheet and row 13 + k of the
// voucher.
QList<Sortie> SortiesDuJour() {
    TQuery q;
    q.SetDatabase(&fdb->Database1);
    q.SetSQL(QStringLiteral("select s.code_art,s.quantite,s.pu,a.designation from stock s, "
                            "articles a where s.code_art=a.code_art and s.nat_op>=20 and "
                            "s.date_op='2009-03-17' order by s.code_art"));
    q.Open();
    QList<Sortie> sorties;
    for (q.First(); !q.Eof(); q.Next()) {
        sorties.append({q.FieldByName(QStringLiteral("code_art")).AsString(),
                        q.FieldByName(QStringLiteral("quantite")).AsFloat(),
                        q.FieldByName(QStringLiteral("pu")).AsFloat(),
                        q.FieldByName(QStringLiteral("designation")).AsString()});
    }
    return sorties;
}

TEST(FeuillesCantine, FeuilleJournaliereEtBonDeSortie) {
    AnneeBureautique annee(4, kJourFeuilles);
    const TIdentiteOrganisme id = IdentiteOrganisme();
    const QList<Sortie> sorties = SortiesDuJour();
    // At least two exits are needed for the order of the rows and the sum to mean anything.
    ASSERT_GT(sorties.size(), 1);
    const TMenuJour menu(kJourFeuilles);

    const QString feuille = annee.Fichier(QStringLiteral("fj.xlsx"));
    ContexteEssai ctx(annee.Liste(), feuille, false);
    ASSERT_TRUE(FeuilleJournaliereCantine({}, ctx));
    GarderDocument(feuille);
    const TClasseurLu fj = LireClasseur(feuille, QStringLiteral("PAGE1"));
    ASSERT_TRUE(fj.ok);
    EXPECT_EQ(fj.cellules.value(QStringLiteral("A1")), LigneEtablissement(id, kEditionAR));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("A2")), LigneEtablissement(id, kEditionFR));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("J2")), QStringLiteral("17/03/2009"));
    // There must be more than four categories, otherwise the limit of four rows would not be put
    // to the test.
    ASSERT_GT(menu.NombreLignes(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(fj.cellules.value(Cell("G", 8 + k)), menu.Ligne(k).lib_fr);
        EXPECT_NEAR(Num(fj, Cell("H", 8 + k)), menu.Ligne(k).effectif[0], 1e-9);
        EXPECT_NEAR(Num(fj, Cell("I", 8 + k)), menu.Ligne(k).effectif[1], 1e-9);
        EXPECT_NEAR(Num(fj, Cell("J", 8 + k)), menu.Ligne(k).effectif[3], 1e-9);
        // The total of the three headcounts shown, not of the four meals.
        EXPECT_NEAR(Num(fj, Cell("K", 8 + k)),
                    menu.Ligne(k).effectif[0] + menu.Ligne(k).effectif[1] +
                        menu.Ligne(k).effectif[3],
                    1e-9);
    }
    // At most four categories: the fifth row is the template's label row.
    EXPECT_EQ(fj.cellules.value(QStringLiteral("G12")), QStringLiteral("Personnes nourries :"));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("K13")), QString::number(menu.PersonnesNourries()));
    // The exits' value is the sum of the listed exits to the cent.
    TTotalImprime valeur;
    // Each exit adds quantity times price. The result is used twice: as the day's value in H20
    // and, divided by the number of persons fed, as the cost per person in J25.
    for (const Sortie& s : sorties) {
        valeur.Ajouter(s.quantite * s.pu);
    }
    // This sheet holds its amounts as formatted text, so the expected value goes through
    // FormatMontant and the comparison is exact.
    EXPECT_EQ(fj.cellules.value(QStringLiteral("H20")), FormatMontant(valeur.Valeur()));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("J25")),
              FormatMontant(valeur.Valeur() / menu.PersonnesNourries()));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("A8")), menu.Menu(1));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("A15")), menu.Menu(2));
    EXPECT_EQ(fj.cellules.value(QStringLiteral("A22")), menu.Menu(4));
    for (int k = 0; k < sorties.size(); ++k) {
        // Both sides are converted to numbers, so that a different notation, such as 2.5 and 2.50,
        // does not count as a difference.
        EXPECT_EQ(fj.cellules.value(Cell("B", 7 + k)).toDouble(),
                  FormatMontantBrut(sorties[k].quantite).toDouble());
        EXPECT_EQ(fj.cellules.value(Cell("C", 7 + k)), sorties[k].designation);
        EXPECT_EQ(fj.cellules.value(Cell("D", 7 + k)).toDouble(),
                  FormatMontantBrut(sorties[k].pu).toDouble());
    }
    // The row after the last exit has no designation, so nothing extra was listed.
    EXPECT_FALSE(fj.cellules.contains(Cell("C", 7 + int(sorties.size()))));

    const QString bon = annee.Fichier(QStringLiteral("bon.xlsx"));
    // A context has its output file fixed when it is built, so the second document needs one of
    // its own.
    ContexteEssai ctxBon(annee.Liste(), bon, false);
    ASSERT_TRUE(BonSortieCantine({}, ctxBon));
    GarderDocument(bon);
    const TClasseurLu bs = LireClasseur(bon, QStringLiteral("PAGE1"));
    ASSERT_TRUE(bs.ok);
    EXPECT_EQ(bs.cellules.value(QStringLiteral("A1")), LigneEtablissement(id, kEditionAR));
    EXPECT_EQ(bs.cellules.value(QStringLiteral("A3")), LigneEtablissement(id, kEditionFR));
    // The date is expected in three places on the same row of the voucher.
    for (const char* c : {"A36", "D36", "F36"}) {
        EXPECT_EQ(bs.cellules.value(QString::fromLatin1(c)), QStringLiteral("Date : 17/03/2009"));
    }
    for (int k = 0; k < sorties.size(); ++k) {
        EXPECT_EQ(bs.cellules.value(Cell("A", 13 + k)), sorties[k].code);
        // Quantities are formatted text here, unlike column B of the daily sheet, which is
        // compared as a number.
        EXPECT_EQ(bs.cellules.value(Cell("B", 13 + k)), FormatMontant(sorties[k].quantite));
        EXPECT_EQ(bs.cellules.value(Cell("C", 13 + k)), sorties[k].designation);
    }
}

} // namespace
