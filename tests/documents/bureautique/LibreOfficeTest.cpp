/*
 * Loads the produced office documents in LibreOffice, turns them into text and looks for what
 * should have been printed. The first test makes seven files, notes the texts expected in each,
 * converts them together, then checks the texts and some of the layout. The second takes the day
 * with the most exits and checks that the canteen documents print them all in order, above the
 * signatures. Both are skipped when the tools are missing. Helpers at the top compute the printed
 * exit value and normalise the Arabic texts.
 */
#include "AnneeBureautique.h"
#include "LectureOffice.h"

#include "UCVFormatMontant.h"
#include "UCVMontant.h"
#include "UIdentiteOrganisme.h"
#include "UMenuJour.h"
#include "bureautique/UDocumentsBureautique.h"

#include "TQuery.h"
#include "UDB.h"
#include "UListeDenrees.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The day's exit value as the canteen sheet prints it: its exits, each to the cent, added.
double SortiesImprimees(const QDate& jour) {
    TQuery q;
    q.SetDatabase(&fdb->Database1);
    q.SetSQL(QStringLiteral("select quantite, pu from stock where nat_op>=20 and date_op='") +
             jour.toString(Qt::ISODate) + u'\'');
    q.Open();
    TTotalImprime total;
    for (q.First(); !q.Eof(); q.Next()) {
        total.Ajouter(q.FieldByName(QStringLiteral("quantite")).AsFloat() *
                      q.FieldByName(QStringLiteral("pu")).AsFloat());
    }
    return total.Valeur();
}

// Compatibility normalisation maps the positional forms of Arabic letters to the plain letters, so
// that a text compares equal however its letters were encoded.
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
    // The week's menus are replaced with known dishes. The old rows are deleted first so that no
    // dish of the demo year remains among them.
    annee.Sql(QStringLiteral("delete from menu_menu where date_menu>='2009-03-15' and "
                             "date_menu<='2009-03-21'"));
    annee.Sql(QStringLiteral("insert into menu_menu (date_menu, menu1, menu2, menu3, menu4) values "
                             "('2009-03-15', 'Café au lait', 'Couscous', '', 'Chorba'),"
                             "('2009-03-17', 'Pain', 'Riz aux légumes', '', 'Soupe'),"
                             "('2009-03-16', 'حليب', 'لوبيا', '', 'شربة')"));
    // Ties a file to the texts it must contain. Later checks pick entries by position, the daily
    // sheet as the first and the Arabic menu as number 5, so the order of the calls to `produire`
    // matters.
    struct Attendu {
        QString fichier;
        QStringList textes;
    };
    QList<Attendu> attendus;
    // Produces one document and notes its expected texts. `auto` lets it take any of the document
    // functions, and a file joins the list once it has been written.
    const auto produire = [&](const char* nom, auto document, TParametresEdition p,
                              QStringList textes) {
        const QString fichier = annee.Fichier(QString::fromLatin1(nom));
        ContexteEssai ctx(annee.Liste(), fichier, false);
        ASSERT_TRUE(document(p, ctx)) << nom;
        GarderDocument(fichier);
        attendus.append({fichier, textes});
    };
    // Created after the inserts above, so the expected dish is the one of March 17, 'Riz aux
    // légumes'.
    const TMenuJour menu(jour);
    produire("FC_A3-essai.xlsx", FeuilleConsommationExcel, {},
             {LigneEtablissement(id, kEditionFR), QStringLiteral("17/03/2009"), menu.Menu(2)});
    produire("FJ_cantine-essai.xlsx", FeuilleJournaliereCantine, {},
             {N(LigneEtablissement(id, kEditionAR)), FormatMontant(SortiesImprimees(jour))});
    produire("Bon_sortie-essai.xlsx", BonSortieCantine, {},
             {QStringLiteral("Date : 17/03/2009"), QStringLiteral("BON DE SORTIE CANTINE")});
    // With 25 purchases the invoice spills onto a second page, which is what makes "A REPORTER"
    // and "REPORT" appear. The total is 8450, so the words must say 9886.50.
    const double total = PreparerFacture(annee, 25);
    TParametresEdition facture;
    facture.code_four = 900;
    facture.num_facture = 77;
    facture.modele = 1;
    produire("facture-essai.xlsx", FactureExcel, facture,
             {QStringLiteral("N°77/2009"), QStringLiteral("A REPORTER"), QStringLiteral("REPORT"),
              MontantEnLettres(QStringLiteral("FR"), total * 1.17)});
    // The longest amount in words of a seven-figure invoice prints whole, and six-figure order
    // and delivery numbers too.
    annee.Sql(QStringLiteral("insert into factures (code_four, num_facture, date_facture, "
                             "periode_du, periode_au, tva) values (900, 78, '2009-06-30', "
                             "'2009-06-10', '2009-06-20', 0)"));
    // The aggregates make the select return a single row, so this adds exactly one purchase,
    // numbered after all the existing ones.
    annee.Sql(
        QStringLiteral("insert into stock (num_mvt, code_art, nat_op, date_op, quantite, pu, "
                       "code_four, num_bc, date_bc, num_bl, date_bl) select max(num_mvt) + 1, "
                       "min(code_art), 10, '2009-06-15', 1, 9999999.99, 900, 123456, "
                       "'2009-06-14', 654321, '2009-06-15' from stock"));
    facture.num_facture = 78;
    produire("facture-mots.xlsx", FactureExcel, facture,
             {MontantEnLettres(QStringLiteral("FR"), 9999999.99),
              QStringLiteral("N°123456 DU 14/06/2009"), QStringLiteral("N°654321 DU 15/06/2009")});
    // Model 1 is the Arabic menu and model 2 the French one. The period covers the seven days
    // whose menus were replaced above.
    TParametresEdition menuAr;
    menuAr.periode_du = QDate(2009, 3, 15);
    menuAr.periode_au = QDate(2009, 3, 21);
    menuAr.modele = 1;
    // 'Chorba' was entered in Latin letters, so it shows that such a dish comes through in the
    // Arabic menu as well.
    produire(
        "menuh-essai.docx", MenuHebdomadaire, menuAr,
        {N(QStringLiteral("حليب")), N(LigneMinistere(id, kEditionAR)), QStringLiteral("Chorba")});
    TParametresEdition menuFr = menuAr;
    menuFr.modele = 2;
    produire("menuh_fr-essai.docx", MenuHebdomadaire, menuFr,
             {QStringLiteral("Café au lait"), QStringLiteral("Couscous"),
              LigneEtablissement(id, kEditionFR)});

    // All the files go through in one call, and the result is looked up by file path. An empty
    // name given to Fichier stands for the output folder itself.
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
            // Every string contains the empty string, so an empty expected text would pass without
            // checking anything.
            ASSERT_FALSE(t.isEmpty());
            // pdftotext may break a long cell text over lines: compare without line breaks.
            QString plat = texte;
            // simplified() then reduces runs of spaces to one on both sides, so padding between
            // columns does not matter either.
            plat.replace(QLatin1Char('\n'), QLatin1Char(' '));
            EXPECT_TRUE(plat.simplified().contains(t.simplified()))
                << a.fichier.toStdString() << " lacks " << t.toStdString() << "\n"
                << texte.toStdString();
        }
    }

    // The Arabic menu's ministry and establishment lines stand at the right margin: each ends
    // where the widest line (the table) ends.
    {
        QString menu = textes.value(attendus[5].fichier);
        // These direction marks are invisible but count as characters. Left in, they would
        // lengthen some lines and upset the comparison of where lines end.
        menu.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        const QStringList lignes = menu.split(u'\n');
        // Where a line's text ends.
        const auto Fin = [](const QString& l) {
            qsizetype n = l.size();
            while (n > 0 && l[n - 1].isSpace()) {
                --n;
            }
            return n;
        };
        // The width is measured on the text itself, as the page width in characters is not known
        // in advance.
        qsizetype largeur = 0;
        for (const QString& l : lignes) {
            largeur = std::max(largeur, Fin(l));
        }
        for (const QString& attendu :
             {LigneMinistere(id, kEditionAR), LigneEtablissement(id, kEditionAR)}) {
            // Only the first word is searched for, so the line is found even if the spacing after
            // it differs.
            const QString mot = N(attendu).split(u' ').front();
            const auto ligne = std::find_if(lignes.begin(), lignes.end(),
                                            [&](const QString& l) { return l.contains(mot); });
            ASSERT_NE(ligne, lignes.end()) << attendu.toStdString() << "\n" << menu.toStdString();
            // A tenth of the width is allowed as tolerance, since text columns only approximate
            // positions on the page. If the widest line has 120 characters, the heading must end
            // at 108 or beyond.
            EXPECT_GE(Fin(*ligne), largeur * 9 / 10) << attendu.toStdString() << "\n"
                                                     << menu.toStdString();
        }
    }

    // The daily sheet's blocks beside the articles print whole, on the page of the articles: the
    // breakfast's value under its label, the signatures after them.
    const QString feuille = textes.value(attendus.front().fichier);
    // pdftotext ends each page with a form feed, so the split leaves an empty last part that must
    // not count as a page.
    const QStringList pages = feuille.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_EQ(pages.size(), 1) << feuille.toStdString();
    QString premiere = pages.value(0);
    // Labels may be spaced out and amounts may carry separators. Without spaces and commas,
    // "1,234.50" reads "1234.50", the form that QString::number gives below.
    premiere.remove(u',').remove(u' ');
    for (const QString& t : {QStringLiteral("VALEURDUPETITDEJEUNER"),
                             QString::number(MontantImprime(menu.ValeurRepas(1)), 'f', 2),
                             QStringLiteral("COUTPARPERSONNE"), QStringLiteral("L'ECONOME"),
                             QStringLiteral("TOTAUX")}) {
        EXPECT_TRUE(premiere.contains(t)) << t.toStdString();
    }
}

// The canteen documents of the busiest day of a full demo year: every exit prints, in order,
// above the signatures, inside the print area (read back from LibreOffice's PDF).
TEST(DocumentsBureautique, CanteenDocumentsOfTheBusiestDayPrintEveryExit) {
    if (!LibreOfficePresent()) {
        GTEST_SKIP() << "LibreOffice or pdftotext missing";
    }
    // 20000 movements in place of the default 2500, so that one day collects more exits than the
    // templates have rows for.
    AnneeBureautique annee(4, QDate(2009, 3, 17), 20000);
    // Days are ranked by their number of exits. On a tie the earliest date wins, which keeps the
    // choice the same from run to run.
    const QDate jour = annee
                           .Valeur(QStringLiteral("select date_op from stock where nat_op>=20"
                                                  " group by date_op order by count(*) desc,"
                                                  " date_op limit 1"))
                           .toDate();
    ASSERT_TRUE(jour.isValid());
    QStringList sorties;
    TQuery q;
    q.SetDatabase(&fdb->Database1);
    q.SetSQL(QStringLiteral("select a.designation from stock s, articles a where"
                            " s.code_art=a.code_art and s.nat_op>=20 and s.date_op=?"
                            " order by s.code_art"));
    q.SetParams({jour});
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        sorties << q.Fields().front()->AsString();
    }
    // More than either template's table holds.
    ASSERT_GT(sorties.size(), 38);

    // The year's own list stands on March 17, so the documents get a separate list opened on the
    // busiest day.
    TListeDenrees liste(nullptr, jour);
    struct Document {
        const char* nom;
        TFonctionDocument fonction;
        // `signature` is a text printed at the foot of the document, used below to check that the
        // exits end above it.
        QString signature;
    };
    const Document documents[] = {
        {"fj-charge.xlsx", FeuilleJournaliereCantine, QStringLiteral("LE DIRECTEUR")},
        {"bon-charge.xlsx", BonSortieCantine, QStringLiteral("LE CHEF CUISINIER")}};
    QStringList fichiers;
    for (const Document& d : documents) {
        fichiers << annee.Fichier(QString::fromLatin1(d.nom));
        ContexteEssai ctx(liste, fichiers.back(), false);
        ASSERT_TRUE(d.fonction({}, ctx)) << d.nom;
        GarderDocument(fichiers.back());
    }
    const QMap<QString, QString> textes = TextesViaLibreOffice(fichiers, annee.Fichier(QString()));
    for (int i = 0; i < fichiers.size(); ++i) {
        SCOPED_TRACE(documents[i].nom);
        const QStringList lignes = textes.value(fichiers[i]).split(u'\n');
        ASSERT_GT(lignes.size(), 1);
        // Each exit on a line of its own, below the one before.
        int ligne = -1;
        for (const QString& designation : sorties) {
            int trouvee = -1;
            for (int l = ligne + 1; l < lignes.size() && trouvee < 0; ++l) {
                if (lignes[l].contains(designation)) {
                    trouvee = l;
                }
            }
            ASSERT_GE(trouvee, 0) << designation.toStdString() << " after line " << ligne;
            ligne = trouvee;
        }
        // Keeps the last line that holds the signature. If there is none it stays at -1, below any
        // exit line, and the check fails.
        int signature = -1;
        for (int l = 0; l < lignes.size(); ++l) {
            if (lignes[l].contains(documents[i].signature)) {
                signature = l;
            }
        }
        EXPECT_GT(signature, ligne) << textes.value(fichiers[i]).toStdString();
    }
    // The issue note runs onto further pages, each under the column heads.
    const QStringList pages = textes.value(fichiers[1]).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << textes.value(fichiers[1]).toStdString();
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Désignation"))) << page.toStdString();
    }
}

} // namespace
