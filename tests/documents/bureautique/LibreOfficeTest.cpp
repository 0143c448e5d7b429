#include "AnneeBureautique.h"
#include "LectureOffice.h"

#include "UCVFormatMontant.h"
#include "UCVMontant.h"
#include "UIdentiteOrganisme.h"
#include "UMenuJour.h"
#include "bureautique/UDocumentsBureautique.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString N(const QString& s) {
    return s.normalized(QString::NormalizationForm_KC);
}

// Every office document, as produced from its template, loads in LibreOffice without losing
// what was written (a file it had to repair would come out without these texts).
TEST(DocumentsBureautique, LibreOfficeLesChargeAvecLeursValeurs) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice or pdftotext missing";
    }
    const QDate jour(2009, 3, 17);
    AnneeBureautique annee(4, jour);
    const TIdentiteOrganisme id = IdentiteOrganisme();
    annee.Sql(QStringLiteral("delete from menu_menu where date_menu>='2009-03-15' and "
                             "date_menu<='2009-03-21'"));
    annee.Sql(QStringLiteral("insert into menu_menu (date_menu, menu1, menu2, menu3, menu4) values "
                             "('2009-03-15', 'Café au lait', 'Couscous', '', 'Chorba'),"
                             "('2009-03-17', 'Pain', 'Riz aux légumes', '', 'Soupe'),"
                             "('2009-03-16', 'حليب', 'لوبيا', '', 'شربة')"));
    struct Attendu {
        QString fichier;
        QStringList textes;
    };
    QList<Attendu> attendus;
    const auto produire = [&](const char* nom, auto document, TParametresEdition p,
                              QStringList textes) {
        const QString fichier = annee.Fichier(QString::fromLatin1(nom));
        ContexteEssai ctx(annee.Liste(), fichier, false);
        ASSERT_TRUE(document(p, ctx)) << nom;
        GarderDocument(fichier);
        attendus.append({fichier, textes});
    };
    const TMenuJour menu(jour);
    produire("FC_A3-essai.xlsx", FeuilleConsommationExcel, {},
             {LigneEtablissement(id, kEditionFR), QStringLiteral("17/03/2009"), menu.Menu(2)});
    produire("FJ_cantine-essai.xlsx", FeuilleJournaliereCantine, {},
             {N(LigneEtablissement(id, kEditionAR)), FormatMontant(menu.ValeurTotale())});
    produire("Bon_sortie-essai.xlsx", BonSortieCantine, {},
             {QStringLiteral("Date : 17/03/2009"), QStringLiteral("BON DE SORTIE CANTINE")});
    const double total = PreparerFacture(annee, 25);
    TParametresEdition facture;
    facture.code_four = 900;
    facture.num_facture = 77;
    facture.modele = 1;
    produire("facture-essai.xlsx", FactureExcel, facture,
             {QStringLiteral("N°77/2009"), QStringLiteral("A REPORTER"), QStringLiteral("REPORT"),
              MontantEnLettres(QStringLiteral("FR"), total * 1.17)});
    TParametresEdition menuAr;
    menuAr.periode_du = QDate(2009, 3, 15);
    menuAr.periode_au = QDate(2009, 3, 21);
    menuAr.modele = 1;
    produire(
        "menuh-essai.docx", MenuHebdomadaire, menuAr,
        {N(QStringLiteral("حليب")), N(LigneMinistere(id, kEditionAR)), QStringLiteral("Chorba")});
    TParametresEdition menuFr = menuAr;
    menuFr.modele = 2;
    produire("menuh_fr-essai.docx", MenuHebdomadaire, menuFr,
             {QStringLiteral("Café au lait"), QStringLiteral("Couscous"),
              LigneEtablissement(id, kEditionFR)});

    const QMap<QString, QString> textes = TextesViaLibreOffice(
        [&] {
            QStringList l;
            for (const Attendu& a : attendus) {
                l << a.fichier;
            }
            return l;
        }(),
        annee.Fichier(QString()));
    for (const Attendu& a : attendus) {
        const QString texte = textes.value(a.fichier);
        for (const QString& t : a.textes) {
            ASSERT_FALSE(t.isEmpty());
            // pdftotext may break a long cell text over lines: compare without line breaks.
            QString plat = texte;
            plat.replace(QLatin1Char('\n'), QLatin1Char(' '));
            EXPECT_TRUE(plat.simplified().contains(t.simplified()))
                << a.fichier.toStdString() << " lacks " << t.toStdString() << "\n"
                << texte.toStdString();
        }
    }
}

} // namespace
