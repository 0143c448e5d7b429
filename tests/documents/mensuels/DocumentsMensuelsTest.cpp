/*
 * Checks the monthly documents by filling a management file with headcounts and stock exits,
 * printing to PDF and reading the text back line by line. The patterns at the top pick the day
 * lines out of that text, through Jours for a whole month or LigneDuJour for one day. Expected
 * figures are worked out from the test data, except in the last test, which takes them from the
 * command-line program run on the same file. Some tests also read the stored etat_mensuel row,
 * call the table and budget helpers directly or go through the catalogue.
 */
#include "CliProcess.h"
#include "EtatOutils.h"
#include "MensuelsFixture.h"
#include "UDocument.h"
#include "mensuels/UDocumentsMensuels.h"
#include "mensuels/UEtatMensuelDonnees.h"

#include "UCVFormatMontant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <tuple>

using qtest::FichierMensuel;
using qtest::TexteEnLignes;

namespace {

// Lines of each document, the first capture being the day.
const QString kJour14 =
    QStringLiteral("^(\\d{1,2}) \\d+ \\d+ \\d+ \\d+ \\d+ [\\d ]*\\d\\.\\d\\d [\\d ]*\\d\\.\\d\\d$");
// The second column is taken as one run of non-blank characters, and there is no end anchor
// because more amounts follow the first. As in the pattern above, the leading day number keeps out
// lines that open with words, such as "Totaux du mois".
const QString kJour15 = QStringLiteral("^(\\d{1,2}) \\S+ \\d+ \\d+ \\d+ \\d+ [\\d ]*\\.\\d\\d");

// The card reads from right to left, so its date ends the extracted line and the pattern is
// anchored there only. The month is padded to two digits: March 2024 gives "(\d\d)/03/2024$".
QString MotifCarte(int mois, int annee) {
    return QStringLiteral("(\\d\\d)/%1/%2$").arg(mois, 2, 10, QChar(u'0')).arg(annee);
}

// The day list a full month must give. Comparing it with the result of Jours catches a missing
// day, a repeated one and a wrong order at once.
QList<int> DeUnA(int n) {
    QList<int> jours;
    for (int i = 1; i <= n; ++i) {
        jours << i;
    }
    return jours;
}

// A foodstuff with its opening stock, so that exits have something to draw on.
void Article(FichierMensuel& f, int code, double qt31dec, double pu31dec) {
    f.article(code, QStringLiteral("ARTICLE %1").arg(code), qt31dec, pu31dec);
}

} // namespace

// The cases cover each possible month length, with February both in a leap year and in an ordinary
// one. No movement or headcount is entered, so the day lines must be printed for empty days too.
TEST(DocumentsMensuels, OneLinePerDayOfTheMonth) {
    struct Cas {
        int annee;
        int mois;
        int jours;
    } cas[] = {{2024, 2, 29}, {2023, 2, 28}, {2023, 4, 30}, {2023, 12, 31}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.mois).arg(c.annee).toStdString());
        // The file's year has to be that of the case, hence a new file each time round.
        FichierMensuel f(c.annee);
        const QDate jour(c.annee, c.mois, 10);
        const QString etat = f.imprimer(EtatMensuel, jour);
        ASSERT_FALSE(etat.isEmpty());
        EXPECT_EQ(qtest::Jours(TexteEnLignes(etat), kJour14), DeUnA(c.jours));
        const QString depenses = f.imprimer(DepensesMensuelles, jour);
        ASSERT_FALSE(depenses.isEmpty());
        EXPECT_EQ(qtest::Jours(TexteEnLignes(depenses), kJour15), DeUnA(c.jours));
        const QString carte = f.imprimer(CarteMensuelleAR, jour);
        ASSERT_FALSE(carte.isEmpty());
        EXPECT_EQ(qtest::Jours(TexteEnLignes(carte), MotifCarte(c.mois, c.annee)), DeUnA(c.jours));
    }
}

// Without persons fed the cost per person has no divisor: it must print as 0.00 while the expense
// itself is still shown.
TEST(DocumentsMensuels, DayWithExitsButNoHeadcount) {
    FichierMensuel f(2024);
    Article(f, 1, 100, 12.35);
    // Two exits with different movement codes, 22 and 24, must both count: 10 x 12.35 = 123.50 and
    // 90 x 12.35 = 1 111.50, together 1 235.00. They use up exactly the opening stock of 100.
    f.mouvement(1, 1, 22, QDate(2024, 3, 5), 10, 12.35);
    f.mouvement(2, 1, 24, QDate(2024, 3, 5), 90, 12.35);
    const QDate jour(2024, 3, 5);

    const QString t14 = TexteEnLignes(f.imprimer(EtatMensuel, jour));
    EXPECT_EQ(qtest::LigneDuJour(t14, kJour14, 5), QStringLiteral("5 0 0 0 0 0 1 235.00 0.00"));
    EXPECT_TRUE(t14.contains(QStringLiteral("Totaux du mois 0 0 0 0 0 1 235.00 0.00")))
        << t14.toStdString();

    const QString t15 = TexteEnLignes(f.imprimer(DepensesMensuelles, jour));
    const QString l15 = qtest::LigneDuJour(t15, kJour15, 5);
    // Only the end of the line is compared, which leaves the day and the free-form second column
    // out of the check.
    EXPECT_TRUE(l15.endsWith(QStringLiteral(" 0 0 0 0 1 235.00 0.00 0.00"))) << l15.toStdString();

    // Left to right on the page: (7) (6) (5) (4), the six headcounts, the date.
    const QString t16 = TexteEnLignes(f.imprimer(CarteMensuelleAR, jour));
    EXPECT_EQ(qtest::LigneDuJour(t16, MotifCarte(3, 2024), 5),
              QStringLiteral("0.00 0.00 1 235.00 0.00 0 0 0 0 0 0 05/03/2024"));
}

// Categories are told apart by their code: 2 goes to the students, 4 and 5 are added together as
// workers, and 1 must leave no trace in the card.
TEST(DocumentsMensuels, ArabicCardCountsStudentsAndWorkers) {
    FichierMensuel f(2024);
    Article(f, 1, 100, 10);
    const QDate jour(2024, 3, 4);
    // The four figures are the day's meals. The card shows the first, second and fourth; the 4
    // given here for the third appears in no column, and the first (7 and 1) stays out of the
    // average.
    f.effectif(jour, 2, 7, 10, 4, 9);  // students
    f.effectif(jour, 4, 0, 3, 0, 2);   // workers
    f.effectif(jour, 5, 1, 2, 0, 1);   // workers
    f.effectif(jour, 1, 0, 50, 0, 50); // neither
    // 27 x 10 = 270, the day's expense from which the card derives its two costs.
    f.mouvement(1, 1, 22, jour, 27, 10);
    const QString t16 = TexteEnLignes(f.imprimer(CarteMensuelleAR, jour));
    // Average (10 + 5 + 9 + 3) / 2 = 13.5; 270 / 13.5 = 20 a day, 10 a meal.
    EXPECT_EQ(qtest::LigneDuJour(t16, MotifCarte(3, 2024), 4),
              QStringLiteral("10.00 20.00 270.00 13.50 3 9 5 10 1 7 04/03/2024"));
    EXPECT_TRUE(t16.contains(QStringLiteral("10.00 20.00 270.00 13.50 3 9 5 10 1 7")))
        << t16.toStdString();
}

// Category code 5 must give the supervising body's line and the three residence signature blocks,
// and code 3 the two other signatures instead. Each text is tested for presence under one code and
// for absence under the other, so printing both sets would fail too.
TEST(DocumentsMensuels, ArabicCardBlocksFollowTheCategoryCode) {
    const QString tutelle = QStringLiteral("الديوان الوطني للخدمات الجامعية");
    // pdftotext gives no letters for the lam-alef ligatures: the words compared avoid them.
    const QStringList residence = {
        QStringLiteral("رئيـس مصلحــة"), QStringLiteral("إمضــاء مديـــر"),
        QStringLiteral("تأشيــــرة مديـــــر الخدمــــات الجامعيـــــــة")};
    const QStringList autre = {QStringLiteral("المقتصــــــــد"), QStringLiteral("المــديـــــر")};
    for (const QString& code : {QStringLiteral("5"), QStringLiteral("3")}) {
        SCOPED_TRACE(code.toStdString());
        FichierMensuel f(2024, 2, code);
        const QString pdf = f.imprimer(CarteMensuelleAR, QDate(2024, 1, 20));
        ASSERT_FALSE(pdf.isEmpty());
        // U+0640 is the stroke that stretches Arabic words without changing their letters. It is
        // removed here and from each expected text, so the number of strokes does not matter.
        const QString t = TexteEnLignes(pdf).remove(QChar(0x0640));
        const bool cinq = code == QLatin1String("5");
        EXPECT_EQ(t.contains(tutelle), cinq) << t.toStdString();
        for (const QString& s : residence) {
            EXPECT_EQ(t.contains(QString(s).remove(QChar(0x0640))), cinq) << s.toStdString() << "\n"
                                                                          << t.toStdString();
        }
        for (const QString& s : autre) {
            EXPECT_EQ(t.contains(QString(s).remove(QChar(0x0640))), !cinq) << s.toStdString();
        }
        // The establishment and its wilaya, and the month heading below, do not depend on the
        // category code.
        EXPECT_TRUE(t.contains(QStringLiteral("ثانوية ابن خلدون تلمسان"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("لشهر"))) << t.toStdString();
    }
}

// Printing the statement has a side effect: it writes the month's row in etat_mensuel. A second
// print must refresh the computed columns of that row and leave the columns typed by the user
// alone.
TEST(DocumentsMensuels, StatementStoresTheMonthAndKeepsTheBudget) {
    FichierMensuel f(2024);
    Article(f, 1, 10, 50); // store at the start of the year: 500
    const QDate jour(2024, 3, 4);
    f.effectif(jour, 1, 0, 100, 0, 100);
    // 5 x 200 = 1 000 for dep_mois. The two meals of 100 persons entered above count as 100
    // persons fed, not 200.
    f.mouvement(1, 1, 22, jour, 5, 200);
    ASSERT_FALSE(f.imprimer(EtatMensuel, jour).isEmpty());
    // The concatenated text shows the column types: amounts come out with a decimal part, as
    // 1000.0, and the numbers of persons without one.
    EXPECT_EQ(f.lire("select dep_mois || ';' || nbr_mois || ';' || valeur_31dec from etat_mensuel"
                     " where mois=3"),
              QStringLiteral("1000.0;100;500.0"));

    // The user's budget figures, then more exits and another opening stock.
    f.sql("update etat_mensuel set credit_aut_mois=12.5, nbr_aut_mois=80, depense_enreg=300,"
          " creance=40, total_depense=777 where mois=3");
    // The exit adds 2.5 x 200 = 500, so the month goes from 1 000 to 1 500; the new opening stock
    // is worth 20 x 50 = 1 000 instead of 500.
    f.mouvement(2, 1, 24, QDate(2024, 3, 9), 2.5, 200);
    f.sql("update articles set qt31dec=20 where code_art=1");
    const QString pdf = f.imprimer(EtatMensuel, jour);
    ASSERT_FALSE(pdf.isEmpty());
    // The row is updated in place; a second insert for the same month would give 2 here.
    EXPECT_EQ(f.lire("select count(*) from etat_mensuel where mois=3"), QStringLiteral("1"));
    EXPECT_EQ(f.lire("select dep_mois || ';' || nbr_mois || ';' || valeur_31dec || ';' ||"
                     " credit_aut_mois || ';' || nbr_aut_mois || ';' || depense_enreg || ';' ||"
                     " creance || ';' || total_depense from etat_mensuel where mois=3"),
              QStringLiteral("1500.0;100;1000.0;12.5;80;300.0;40.0;777.0"));

    const QString t = TexteEnLignes(pdf);
    // TOTAL is the sum of the three lines before it: 1 000 + 300 + 40 = 1 340. The 777 of
    // total_depense is printed as stored, unrelated to that sum.
    for (const char* attendu : {"1 500.00 / 100 = 15.00", "12.50 x 80 = 1 000.00",
                                "Valeur du magasin au 31 décembre "
                                "précédent 1 000.00",
                                "Dépenses inscrites au sommier des dépenses 300.00",
                                "Créances des fournisseurs alimentation 40.00", "TOTAL 1 340.00",
                                "TOTAL DE LA DEPENSE 777.00"}) {
        EXPECT_TRUE(t.contains(QString::fromUtf8(attendu))) << attendu << "\n" << t.toStdString();
    }
}

TEST(DocumentsMensuels, BudgetLinesWithoutPersonsFed) {
    TLigneEtatMensuel l;
    l.dep_mois = 1234.5;
    const QStringList lignes = LignesBudget(l);
    // The helper puts two blanks around each sign; the document text checked further down has
    // single ones because TexteEnLignes collapses them. Reading with value() makes a missing line
    // a failed comparison instead of an out-of-range access.
    EXPECT_EQ(lignes.value(0), QStringLiteral("1 234.50  /  0  =  0.00"));
    EXPECT_EQ(lignes.value(1), QStringLiteral("0.00  x  0  =  0.00"));

    // The same through the document: a month without headcount.
    FichierMensuel f(2024);
    Article(f, 1, 100, 24.69);
    // 50 x 24.69 = 1 234.50, the same expense as the one given to the helper above.
    f.mouvement(1, 1, 22, QDate(2024, 5, 2), 50, 24.69);
    const QString t = TexteEnLignes(f.imprimer(EtatMensuel, QDate(2024, 5, 2)));
    EXPECT_TRUE(t.contains(QStringLiteral("1 234.50 / 0 = 0.00"))) << t.toStdString();
}

// The two lists run in parallel, one entry per printed line, so lines without a figure hold an
// empty string in effectifs. With the flag set, a frame is drawn around the first two names and a
// "(1 pour 2)" line follows them; without it each name is simply dotted.
TEST(DocumentsMensuels, PersonsFedTableBracketsRightsOnlyForOrganisationOne) {
    const TTableauPersonnes t = TableauPersonnesNourries(
        {{"Internes", 120}, {"Demi-pensionnaires", 80}, {"Enseignants", 5}}, true);
    EXPECT_EQ(t.noms, (QStringList{QStringLiteral("                     ------------"),
                                   QStringLiteral("Internes.............! Droits   !"),
                                   QStringLiteral("Demi-pensionnaires...! constatés!"),
                                   QStringLiteral("         (1 pour 2)  ------------"),
                                   QStringLiteral("Enseignants........................"), QString(),
                                   QStringLiteral("             TOTAUX................")}));
    // 120 + 80 + 5 = 205; the dashes stand opposite the empty name just before the total.
    EXPECT_EQ(t.effectifs, (QStringList{QString(), "120", "80", QString(), "5", "------", "205"}));
    EXPECT_EQ(TableauPersonnesNourries({{"Internes", 120}}, false).noms.value(0),
              QStringLiteral("Internes..........................."));
    // A name longer than the dotted width prints whole, the others dotted as far.
    const TTableauPersonnes longs = TableauPersonnesNourries(
        {{"Internes", 1}, {QStringLiteral("Personnel hospitalisé (table commune)"), 2}}, false);
    EXPECT_EQ(longs.noms.value(0), QStringLiteral("Internes.............................."));
    EXPECT_EQ(longs.noms.value(1), QStringLiteral("Personnel hospitalisé (table commune)."));

    for (int organisme : {1, 2}) {
        SCOPED_TRACE(organisme);
        FichierMensuel f(2024, organisme);
        const QDate jour(2024, 3, 4);
        // The first category adds up to 120 + 110 = 230, and the 30 of the second bring the total
        // to 260 for both organisations.
        f.effectif(jour, 1, 0, 120, 0, 110);
        f.effectif(jour, 2, 0, 30, 0, 0);
        const QString pdf = f.imprimer(EtatMensuel, jour);
        ASSERT_FALSE(pdf.isEmpty());
        const QString t = TexteEnLignes(pdf);
        // "Droits" is followed by one blank here, not three as in the list above, since the
        // extracted text has its blanks collapsed.
        EXPECT_EQ(t.contains(QStringLiteral("Internes.............! Droits !")), organisme == 1)
            << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("(1 pour 2)")), organisme == 1);
        EXPECT_EQ(t.contains(QStringLiteral("Internes........................... 230")),
                  organisme != 1);
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAUX................ 260"))) << t.toStdString();
    }
}

// An empty path from imprimer means that the document returned false, which a cancelled run must
// do for each of the three types.
TEST(DocumentsMensuels, CancelledProgressShowsNothing) {
    FichierMensuel f(2024);
    for (const auto& document :
         {qtest::DocumentMensuel(EtatMensuel), qtest::DocumentMensuel(DepensesMensuelles),
          qtest::DocumentMensuel(CarteMensuelleAR)}) {
        EXPECT_TRUE(f.imprimer(document, QDate(2024, 3, 4), false, true).isEmpty());
    }
    TListeDenrees liste(nullptr, QDate(2024, 3, 4));
    qtest::ContexteTest ctx(liste, QStringLiteral("/nonexistent/x.pdf"), false);
    // This context reports no cancel: the call is refused with a null date and an output path in a
    // folder that does not exist.
    EXPECT_FALSE(EtatMensuel(QDate(), ctx));
}

TEST(DocumentsMensuels, CatalogueHoldsTheThreeTypes) {
    // Not named again, yet needed: launching a document passes no data file, only the parameters
    // and the context.
    FichierMensuel f(2024);
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsMensuels(catalogue);
    TParametresEdition p;
    p.journee = QDate(2024, 2, 10);
    for (TTypeDocument type :
         {TTypeDocument::EtatMensuelAlimentation, TTypeDocument::DepensesMensuelles,
          TTypeDocument::CarteMensuelleRepas}) {
        SCOPED_TRACE(Numero(type));
        TListeDenrees liste(nullptr, p.journee);
        // The folder is deleted at the end of each pass, so the page count must be read from the
        // PDF within the same pass.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        TContexteFichier ctx(liste, pdf);
        ASSERT_TRUE(catalogue.Lancer(type, p, ctx)) << ctx.Erreur().toStdString();
        EXPECT_GE(ctx.NombrePages(), 1);
        EXPECT_EQ(qtest::PagesPdf(pdf), ctx.NombrePages());
    }
}

// The day lines and the three totals printed equal what qorda-cli computes for the month.
TEST(DocumentsMensuels, StatementAgreesWithTheCommandLine) {
    // The generated file gives varied days and earlier months, which the small hand-filled files
    // do not.
    auto f = FichierMensuel::Demo(2023);
    const QDate jour(2023, 3, 15);
    const qtest::CliResult cli =
        qtest::runCli({QStringLiteral("month"), f->chemin(), QStringLiteral("15/03/2023"),
                       QStringLiteral("--json")});
    ASSERT_EQ(cli.code, 0) << cli.err.toStdString();
    const QJsonObject mois = QJsonDocument::fromJson(cli.out.toUtf8()).object();
    const QJsonArray jours = mois.value(QStringLiteral("days")).toArray();
    ASSERT_EQ(jours.size(), 31);

    // A line with the expense `centimes` (the figure printed), its cost per person from it.
    const auto ligneValeur = [](const QString& debut, const QJsonObject& j, qint64 centimes) {
        QStringList champs{debut};
        for (const auto v : j.value(QStringLiteral("meal_total")).toArray()) {
            champs << QString::number(v.toInt());
        }
        const int nourris = j.value(QStringLiteral("persons_fed")).toInt();
        const double valeur = double(centimes) / 100.0;
        // The cost is computed from the rounded expense, and the test on nourris gives 0.00 for a
        // day without persons fed.
        champs << QString::number(nourris) << FormatMontant(valeur)
               << FormatMontant(nourris != 0 ? valeur / nourris : 0.0);
        return champs.join(' ');
    };
    // Amounts are held as whole centimes so that adding them brings in no further rounding.
    const auto centimes = [](const QJsonObject& j) {
        return qRound64(j.value(QStringLiteral("total_value")).toDouble() * 100.0);
    };
    const auto ligne = [&](const QString& debut, const QJsonObject& j) {
        return ligneValeur(debut, j, centimes(j));
    };
    const QString t = TexteEnLignes(f->imprimer(EtatMensuel, jour));
    int nourris = 0;
    for (int n = 1; n <= 31; ++n) {
        const QJsonObject j = jours[n - 1].toObject();
        nourris += j.value(QStringLiteral("persons_fed")).toInt();
        EXPECT_EQ(qtest::LigneDuJour(t, kJour14, n), ligne(QString::number(n), j));
    }
    // Guards against a false pass: with an empty month every line would match on zeros.
    EXPECT_GT(nourris, 0) << "the demo month should feed people";
    // The totals add the expenses printed above them, not the unrounded ones.
    qint64 duMois = 0;
    for (const auto j : jours) {
        // Two days at 10.004 print as 10.00 each and must total 20.00, whereas the unrounded sum,
        // 20.008, would print as 20.01.
        duMois += centimes(j.toObject());
    }
    const qint64 anterieurs = centimes(mois.value(QLatin1String("mois_anterieurs")).toObject());
    const std::tuple<const char*, const char*, qint64> totaux[] = {
        {"Totaux du mois", "mois_en_cours", duMois},
        {"Report du mois précédent", "mois_anterieurs", anterieurs},
        {"Totaux depuis le 1er Janvier", "cumul_annuel", duMois + anterieurs}};
    // Headcounts come from the JSON object of each total, but the expense is the sum made here. A
    // whole line has to match, so stray text before or after it fails.
    for (const auto& [titre, cle, valeur] : totaux) {
        const QString attendu = ligneValeur(QString::fromUtf8(titre),
                                            mois.value(QLatin1String(cle)).toObject(), valeur);
        EXPECT_TRUE(t.split('\n').contains(attendu)) << attendu.toStdString();
    }
}
