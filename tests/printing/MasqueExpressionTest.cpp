/*
 * Checks the two small languages that report layouts are written in: display masks for numbers,
 * and expressions over the fields of a row. Most tests walk a table of inputs and expected
 * results. An expression is parsed first, then evaluated through a function that looks up a field
 * by name; aggregates are instead fed one row at a time and evaluated afterwards from what they
 * have gathered.
 */
#include "UCVMontant.h"
#include "UExpression.h"
#include "UMasque.h"

#include <QMap>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The texts are UTF-8 bytes and have to go through fromUtf8 before comparison, since some hold
// accents or the degree sign.
struct CasMasque {
    double valeur;
    const char* masque;
    const char* attendu;
};

TEST(MasqueAffichage, NombresSelonLesMasquesDesEtats) {
    // Rounding follows the decimal value as written: 1.005 is stored slightly below itself, yet
    // must give 1.01. A negative that rounds to zero loses its sign. Digits beyond the mask are
    // kept, but are grouped only where the mask has a space, as in 98765432109 876.00. Semicolons
    // separate the forms for positive, negative and zero values.
    const CasMasque cas[] = {
        {1234567.891, "### ### ### ##0.00", "1 234 567.89"},
        {12.5, "### ### ### ##0.00", "12.50"},
        {0, "### ### ### ##0.00", "0.00"},
        {0.004, "### ### ### ##0.00", "0.00"},
        {-0.004, "### ### ### ##0.00", "0.00"},
        {-1234.5, "### ### ### ##0.00", "-1 234.50"},
        {1.005, "###########0.00", "1.01"},
        {2.675, "###########0.00", "2.68"},
        {999.995, "### ### ##0.00", "1 000.00"},
        {123456789012.0, "###########0.00", "123456789012.00"},
        {98765432109876.0, "### ##0.00", "98765432109 876.00"},
        {1234.5, "###  ### ### ##0.00", "1 234.50"},
        {5, "0.##", "5"},
        {5.5, "0.##", "5.5"},
        {7, "000", "007"},
        {3.14159, "0.0000", "3.1416"},
        {-2, "0.00;(0.00)", "(2.00)"},
        {0, "0.00;(0.00);'néant'", "néant"},
        {42, "'N° '0", "N° 42"},
        {1500, "# ##0 DA", "1 500 DA"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(FormaterMasque(c.valeur, QString::fromUtf8(c.masque)),
                  QString::fromUtf8(c.attendu))
            << c.valeur << " / " << c.masque;
    }
    // Not a number prints as nothing, rather than as a word in the middle of a column.
    EXPECT_EQ(FormaterMasque(std::nan(""), "0.00"), QString());
}

// The amount masks of the layouts must print what the program's own amount format prints.
TEST(MasqueAffichage, LeMasqueDesMontantsDonneLeFormatDesMontants) {
    // The values include halves, a carry into a new thousand (999.999 becomes 1 000.00), a
    // negative and an amount just under 1e12. The mask with spaces is held to FormatMontant and
    // the one without to FormatMontantBrut, so a change in rounding on either side fails here.
    for (double x : {0.0, 0.5, 1.005, 12.345, 999.999, 1000.0, 123456.78, -98765.4321,
                     1234567890.125, 2.675, 1e12 - 0.01}) {
        EXPECT_EQ(FormaterMasque(x, "### ### ### ### ##0.00"), FormatMontant(x)) << x;
        EXPECT_EQ(FormaterMasque(x, "############0.00"), FormatMontantBrut(x)) << x;
    }
}

// Drops everything up to the last dot, so QPrint.pu and pu read the same entry. An absent field
// gives an invalid QVariant, which the "inconnu + 1" case needs.
QVariant Lire(const QMap<QString, QVariant>& ligne, const QString& champ) {
    const int point = champ.lastIndexOf('.');
    return ligne.value(point < 0 ? champ : champ.mid(point + 1));
}

TEST(ExpressionEtat, ValeursSurLaLigneCourante) {
    const QMap<QString, QVariant> ligne{
        {"quantite", 2.5}, {"pu", 40.0}, {"nom", "Riz"}, {"code", QStringLiteral("7")}};
    auto lire = [&](const QString& c) { return Lire(ligne, c); };
    // Lenient cases matter as much as the arithmetic: a division by zero gives 0, an unknown field
    // counts as 0, and the text "7" is used as a number when multiplied. 10 / 4 must give 2.5, not
    // a whole-number division.
    const std::pair<const char*, QVariant> cas[] = {
        {"QPrint.quantite*QPrint.pu", 100.0},
        {"quantite * pu + 1", 101.0},
        {"quantite * (pu + 1)", 102.5},
        {"-quantite - -1", -1.5},
        {"10 / 4", 2.5},
        {"pu / 0", 0.0},
        {"'Article : ' + QPrint.nom", QStringLiteral("Article : Riz")},
        {"code * 2", 14.0},
        {"inconnu + 1", 1.0},
    };
    for (const auto& [texte, attendu] : cas) {
        TExpressionEtat e;
        ASSERT_TRUE(e.Analyser(texte)) << texte << ": " << e.Erreur().toStdString();
        EXPECT_EQ(e.Evaluer(lire), attendu) << texte;
        EXPECT_FALSE(e.ContientAgregat()) << texte;
    }
}

TEST(ExpressionEtat, LesAgregatsComptentLesLignesDepuisLaRemiseAZero) {
    TExpressionEtat somme;
    TExpressionEtat compte;
    TExpressionEtat moyenne;
    TExpressionEtat extremes;
    ASSERT_TRUE(somme.Analyser("sum(QPrint.quantite*QPrint.pu)"));
    ASSERT_TRUE(compte.Analyser("count()"));
    ASSERT_TRUE(moyenne.Analyser("avg(quantite)"));
    ASSERT_TRUE(extremes.Analyser("max(quantite) - min(quantite)"));
    const QList<QMap<QString, QVariant>> lignes = {{{"quantite", 2}, {"pu", 10.0}},
                                                   {{"quantite", 3}, {"pu", 1.5}},
                                                   {{"quantite", -1}, {"pu", 4}}};
    for (const auto& l : lignes) {
        auto lire = [&](const QString& c) { return Lire(l, c); };
        // Each expression holds its own running state and has to see each row exactly once; a
        // second pass would double the sum and the count.
        for (TExpressionEtat* e : {&somme, &compte, &moyenne, &extremes}) {
            e->Accumuler(lire);
        }
    }
    // No field reader is passed, so the results can come only from the accumulated rows: 2 × 10 +
    // 3 × 1.5 − 1 × 4 = 20.5 for the sum, and 3 − (−1) = 4 for the spread.
    EXPECT_DOUBLE_EQ(somme.Evaluer({}).toDouble(), 20 + 4.5 - 4);
    EXPECT_DOUBLE_EQ(compte.Evaluer({}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(moyenne.Evaluer({}).toDouble(), 4.0 / 3);
    EXPECT_DOUBLE_EQ(extremes.Evaluer({}).toDouble(), 4);
    somme.Reinitialiser();
    extremes.Reinitialiser();
    EXPECT_DOUBLE_EQ(somme.Evaluer({}).toDouble(), 0);
    // Answers -5 for whatever field is asked. After the reset, max and min must both be -5, a
    // spread of 0; extremes restarting from zero would give 5, and ones kept from the earlier rows
    // would give 8.
    auto seule = [](const QString&) { return QVariant(-5); };
    extremes.Accumuler(seule);
    EXPECT_DOUBLE_EQ(extremes.Evaluer({}).toDouble(), 0) << "min and max restart from the line";
}

TEST(ExpressionEtat, UnTexteQuiNEstPasUneExpressionEstRefuseAvecSaRaison) {
    // The second text is a fragment of the message, so the rest of its wording may change without
    // breaking the test. Both an empty text and a missing last operand count as incomplete.
    const std::pair<const char*, const char*> cas[] = {
        {"", "incomplète"},
        {"quantite *", "incomplète"},
        {"(quantite", ")"},
        {"sum(quantite", ")"},
        {"total(quantite)", "fonction inconnue"},
        {"sum(sum(quantite))", "agrégat dans un agrégat"},
        {"'texte", "texte sans fin"},
        {"quantite pu", "texte inattendu"},
        {"quantite # 2", "inattendu"},
        {"1.2.3", "nombre illisible"},
    };
    for (const auto& [texte, raison] : cas) {
        TExpressionEtat e;
        EXPECT_FALSE(e.Analyser(texte)) << texte;
        EXPECT_TRUE(e.Erreur().contains(QString::fromUtf8(raison)))
            << texte << " → " << e.Erreur().toStdString();
        // A refused expression can still be evaluated, and gives an invalid value rather than the
        // 0 that a division by zero yields.
        EXPECT_FALSE(e.Evaluer({}).isValid());
    }
}

} // namespace
