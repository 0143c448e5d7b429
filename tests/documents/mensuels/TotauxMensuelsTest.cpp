#include "CliProcess.h"
#include "MensuelsFixture.h"
#include "mensuels/UDocumentsMensuels.h"

#include "UCVFormatMontant.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using qtest::CellulesDesLignes;
using qtest::FichierMensuel;

namespace {

// The cells of the first line whose first cell is `titre`; empty when none.
QStringList LigneTitree(const QList<QStringList>& lignes, const QString& titre) {
    for (const QStringList& l : lignes) {
        if (!l.isEmpty() && l.first() == titre) {
            return l;
        }
    }
    return {};
}

// Two months: February's days (100 and 50 fed), then March's five days of two meals whose
// persons fed are 265, 263, 260, 262 and 260, and a day of lunch only (80). Halving the
// month's summed headcounts gives 1 312 for the five days, and halves the lunch-only day.
void DeuxMois(FichierMensuel& f) {
    f.article(1, QStringLiteral("RIZ"), 10000, 10);
    f.effectif(QDate(2024, 2, 10), 1, 0, 101, 0, 100);
    f.effectif(QDate(2024, 2, 11), 1, 0, 50, 0, 0);
    const int dejeuner[] = {265, 263, 260, 262, 260};
    for (int i = 0; i < 5; ++i) {
        f.effectif(QDate(2024, 3, 4 + i), 1, 10, dejeuner[i], 0, dejeuner[i] + 1);
    }
    f.effectif(QDate(2024, 3, 11), 1, 0, 80, 0, 0);
    f.mouvement(1, 1, 22, QDate(2024, 2, 10), 30, 10);
    f.mouvement(2, 1, 22, QDate(2024, 3, 4), 100, 10);
    f.mouvement(3, 1, 24, QDate(2024, 3, 11), 39, 10);
}

} // namespace

// The persons fed of a span are the sum of its days' persons fed, on the statement, in the
// month's stored row and on the command line, and the cost per person is worked from that sum.
TEST(TotauxMensuels, PersonsFedOfASpanAreTheSumOfItsDays) {
    FichierMensuel f(2024);
    DeuxMois(f);
    const QDate jour(2024, 3, 15);
    const QString pdf = f.imprimer(EtatMensuel, jour);
    ASSERT_FALSE(pdf.isEmpty());
    const QList<QStringList> lignes = CellulesDesLignes(pdf, 1);

    int jours = 0;
    for (const QStringList& l : lignes) {
        if (l.size() == 8 &&
            QRegularExpression(QStringLiteral("^\\d{1,2}$")).match(l[0]).hasMatch()) {
            jours += l[5].toInt();
        }
    }
    EXPECT_EQ(jours, 265 + 263 + 260 + 262 + 260 + 80);
    struct Cas {
        const char* titre;
        int nourris;
        double depense;
    } cas[] = {{"Totaux du mois", 1390, 1390.0},
               {"Report du mois précédent", 150, 300.0},
               {"Totaux depuis le 1er Janvier", 1540, 1690.0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.titre);
        const QStringList l = LigneTitree(lignes, QString::fromUtf8(c.titre));
        ASSERT_EQ(l.size(), 8) << l.join('|').toStdString();
        EXPECT_EQ(l[5].toInt(), c.nourris);
        EXPECT_EQ(l[6], FormatMontant(c.depense));
        EXPECT_EQ(l[7], FormatMontant(c.depense / c.nourris));
    }
    EXPECT_EQ(f.valeur(QStringLiteral("select nbr_mois from etat_mensuel where mois=3")),
              QStringLiteral("1390"));

    const qtest::CliResult cli =
        qtest::runCli({QStringLiteral("month"), f.chemin(), QStringLiteral("15/03/2024"),
                       QStringLiteral("--json")});
    ASSERT_EQ(cli.code, 0) << cli.err.toStdString();
    const QJsonObject mois = QJsonDocument::fromJson(cli.out.toUtf8()).object();
    const std::pair<const char*, int> cles[] = {
        {"mois_en_cours", 1390}, {"mois_anterieurs", 150}, {"cumul_annuel", 1540}};
    for (const auto& [cle, nourris] : cles) {
        EXPECT_EQ(
            mois.value(QLatin1String(cle)).toObject().value(QStringLiteral("persons_fed")).toInt(),
            nourris)
            << cle;
    }
}
