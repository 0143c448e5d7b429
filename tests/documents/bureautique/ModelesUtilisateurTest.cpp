// Documents made from templates a user edited in LibreOffice (tests/files/modeles): his own
// formulas are computed when the document opens, keep their rows when the table grows, and what
// he put below the table moves down with it; LibreOffice's own formats are taken; a template
// whose headings moved is refused by name.

#include "AnneeBureautique.h"
#include "LectureOffice.h"

#include "UCVFichiers.h"
#include "UMenuHebdomadaire.h"
#include "bureautique/UDocumentsBureautique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QDate kMars(2009, 3, 17);

QString Fixture(const char* nom) {
    return QStringLiteral(QORDA_MODELES_LO "/") + QString::fromLatin1(nom);
}

// The fixture put in the user's templates folder under the name the program looks for.
QString Installer(const char* fixture, const QString& nom) {
    const QString dossier = DossierDonnees() + QStringLiteral("/modeles");
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    const QString cible = dossier + u'/' + nom;
    EXPECT_TRUE(QFile::copy(Fixture(fixture), cible)) << fixture;
    return cible;
}

// A day of March with entries, so that the value column is not all zero.
QDate JourAvecEntrees(AnneeBureautique& annee) {
    const QDate jour = annee
                           .Valeur(QStringLiteral("select min(date_op) from stock where "
                                                  "nat_op=10 and date_op>='2009-03-02'"))
                           .toDate();
    annee.Liste().SetWorkingDate(jour);
    return jour;
}

// 150 articles: the template's table of 100 rows grows.
void CentCinquanteArticles(AnneeBureautique& annee) {
    for (int k = 1; k <= 4; ++k) {
        annee.Sql(QStringLiteral("insert into articles (code_art, designation) select "
                                 "code_art+%1, designation||' %2' from articles where "
                                 "code_art<1000")
                      .arg(k * 1000)
                      .arg(k));
    }
    ASSERT_EQ(annee.Valeur(QStringLiteral("select count(*) from articles")).toInt(), 150);
}

double Nombre(const QMap<QString, QString>& cellules, const QString& ref) {
    return cellules.value(ref).toDouble();
}

// What the document's value column must add up to: entries' quantity × price of every row, as
// written.
double SommeEntrees(const TClasseurLu& lu, int premiere, int derniere) {
    double somme = 0;
    for (int l = premiere; l <= derniere; ++l) {
        somme += Nombre(lu.cellules, QStringLiteral("E%1").arg(l)) *
                 Nombre(lu.cellules, QStringLiteral("F%1").arg(l));
    }
    return somme;
}

} // namespace

// The template keeps the results of its formulas as LibreOffice saved them (0): the document
// must have them computed again when it opens.
TEST(ModelesUtilisateur, SesFormulesSontCalculeesALOuverture) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice missing";
    }
    AnneeBureautique annee(2, kMars);
    JourAvecEntrees(annee);
    Installer("formules.xlsx", QStringLiteral("FC_A3.xlsx"));
    const QString sortie = annee.Fichier(QStringLiteral("fc.xlsx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    ASSERT_TRUE(FeuilleConsommationExcel({}, ctx)) << annee.Dialogues().transcript().toStdString();
    GarderDocument(sortie);
    const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("PAGE01"));
    ASSERT_TRUE(lu.ok);
    // 30 articles and the totals: rows 7..37, then the rows kept for the blocks, up to 74.
    const int derniere = 74;
    EXPECT_EQ(lu.formule(QStringLiteral("L7")), QStringLiteral("E7*F7"));
    EXPECT_EQ(lu.cellules.value(QStringLiteral("B%1").arg(derniere + 1)),
              QStringLiteral("Total des entrées"));
    EXPECT_EQ(lu.formule(QStringLiteral("L%1").arg(derniere + 1)),
              QStringLiteral("SUM(L7:L%1)").arg(derniere));
    // No result is kept for LibreOffice to show.
    EXPECT_FALSE(lu.cellules.contains(QStringLiteral("L7")));
    const double attendu = SommeEntrees(lu, 7, 36);
    ASSERT_GT(attendu, 0);

    QTemporaryDir dir;
    const QMap<QString, QString> calcule = ValeursViaLibreOffice(sortie, dir.path());
    ASSERT_FALSE(calcule.isEmpty());
    EXPECT_NEAR(Nombre(calcule, QStringLiteral("L%1").arg(derniere + 1)), attendu, 1e-6)
        << calcule.value(QStringLiteral("L%1").arg(derniere + 1)).toStdString();
    EXPECT_NEAR(Nombre(calcule, QStringLiteral("L7")),
                Nombre(lu.cellules, QStringLiteral("E7")) *
                    Nombre(lu.cellules, QStringLiteral("F7")),
                1e-9);
}

// 150 articles in a table of 100 rows: the added rows have the value formula of their own row
// (also when the template holds it as one shared formula, as Excel saves it), and the user's
// total below the table moves down over all the rows; his other sheet follows it.
TEST(ModelesUtilisateur, LeTableauGranditAvecSesFormulesEtCeQuiEstDessous) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice missing";
    }
    AnneeBureautique annee(2, kMars);
    JourAvecEntrees(annee);
    CentCinquanteArticles(annee);
    // 150 articles and the totals: 51 rows added, the table ends on row 157.
    const int fin = 7 + 151 - 1;
    for (const char* fixture : {"formules.xlsx", "partagees.xlsx"}) {
        SCOPED_TRACE(fixture);
        Installer(fixture, QStringLiteral("FC_A3.xlsx"));
        const QString sortie = annee.Fichier(QString::fromLatin1(fixture));
        ContexteEssai ctx(annee.Liste(), sortie, false);
        ASSERT_TRUE(FeuilleConsommationExcel({}, ctx));
        GarderDocument(sortie);
        const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("PAGE01"));
        ASSERT_TRUE(lu.ok);
        for (int l = 7; l <= fin; ++l) {
            EXPECT_EQ(lu.formule(QStringLiteral("L%1").arg(l)), QStringLiteral("E%1*F%1").arg(l))
                << "row " << l;
        }
        EXPECT_EQ(lu.cellules.value(QStringLiteral("B%1").arg(fin)), QStringLiteral("T O T A U X"));
        EXPECT_EQ(lu.cellules.value(QStringLiteral("B%1").arg(fin + 1)),
                  QStringLiteral("Total des entrées"));
        EXPECT_EQ(lu.formule(QStringLiteral("L%1").arg(fin + 1)),
                  QStringLiteral("SUM(L7:L%1)").arg(fin));
        EXPECT_EQ(lu.cellules.value(QStringLiteral("B%1").arg(fin + 2)),
                  QStringLiteral("Arrêté le présent état"));
        EXPECT_TRUE(lu.fusions.contains(QStringLiteral("B%1:K%1").arg(fin + 2)))
            << lu.fusions.join(u' ').toStdString();
        EXPECT_EQ(LireClasseur(sortie, QStringLiteral("RECAP")).formule(QStringLiteral("B1")),
                  QStringLiteral("PAGE01!L%1").arg(fin + 1));

        QTemporaryDir dir;
        const QMap<QString, QString> calcule = ValeursViaLibreOffice(sortie, dir.path());
        ASSERT_FALSE(calcule.isEmpty());
        for (int l = 7; l <= fin + 1; ++l) {
            const QString v = calcule.value(QStringLiteral("L%1").arg(l));
            EXPECT_FALSE(v.contains(QStringLiteral("Err")) || v.contains(u'#'))
                << l << v.toStdString();
        }
        const double attendu = SommeEntrees(lu, 7, fin - 1);
        EXPECT_GT(attendu, 0);
        EXPECT_NEAR(Nombre(calcule, QStringLiteral("L%1").arg(fin + 1)), attendu, 1e-6);
    }
}

// A template kept in LibreOffice's own format, or in the older ones, is converted once and used:
// the user's edits are in the document.
TEST(ModelesUtilisateur, SesFormatsSontConvertisEtUtilises) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice missing";
    }
    AnneeBureautique annee(2, kMars);
    for (const char* fixture : {"formules.ods", "formules.xls"}) {
        SCOPED_TRACE(fixture);
        Installer(fixture,
                  QStringLiteral("FC_A3.") + QFileInfo(QString::fromLatin1(fixture)).suffix());
        const QString sortie = annee.Fichier(QStringLiteral("fc-") + QString::fromLatin1(fixture) +
                                             QStringLiteral(".xlsx"));
        ContexteEssai ctx(annee.Liste(), sortie, false);
        ASSERT_TRUE(FeuilleConsommationExcel({}, ctx))
            << annee.Dialogues().transcript().toStdString();
        const TClasseurLu lu = LireClasseur(sortie, QStringLiteral("PAGE01"));
        EXPECT_EQ(lu.cellules.value(QStringLiteral("B75")), QStringLiteral("Total des entrées"));
        EXPECT_EQ(lu.cellules.value(QStringLiteral("L5")), QStringLiteral("Valeur"));
    }
    for (const char* fixture : {"menu.odt", "menu.doc", "menu.docx"}) {
        SCOPED_TRACE(fixture);
        Installer(fixture,
                  QStringLiteral("menuh_fr.") + QFileInfo(QString::fromLatin1(fixture)).suffix());
        const QString sortie = annee.Fichier(
            QStringLiteral("menu-") + QString::fromLatin1(fixture) + QStringLiteral(".docx"));
        ContexteEssai ctx(annee.Liste(), sortie, false);
        TParametresEdition p;
        p.type = TTypeDocument::MenuHebdomadaire;
        p.modele = 2;
        p.periode_du = QDate(2009, 3, 16);
        p.periode_au = QDate(2009, 3, 22);
        ASSERT_TRUE(MenuHebdomadaire(p, ctx)) << annee.Dialogues().transcript().toStdString();
        const QMap<QString, QByteArray> parties = LireZip(sortie);
        EXPECT_TRUE(QString::fromUtf8(parties.value(QStringLiteral("word/document.xml")))
                        .contains(QStringLiteral("CANTINE DU LYCEE")));
    }
}

// A row inserted above the headings moves them and the table: the figures would land on the
// wrong rows, so the document is refused, naming the template and the cell.
TEST(ModelesUtilisateur, UneLigneInsereeAuDessusEstRefuseeParSonNom) {
    AnneeBureautique annee(2, kMars);
    const QString modele = Installer("ligne.xlsx", QStringLiteral("FC_A3.xlsx"));
    const QString sortie = annee.Fichier(QStringLiteral("ligne.xlsx"));
    ContexteEssai ctx(annee.Liste(), sortie, false);
    annee.Dialogues().answer(QMessageBox::Ok);
    EXPECT_FALSE(FeuilleConsommationExcel({}, ctx));
    EXPECT_FALSE(QFileInfo::exists(sortie));
    ASSERT_EQ(annee.Dialogues().asked().size(), 1);
    const QString message = annee.Dialogues().asked()[0].text;
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(modele))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("la cellule A5 doit contenir « Code »")))
        << message.toStdString();
}
