#include "CliProcess.h"
#include "MensuelsFixture.h"
#include "mensuels/UDocumentsMensuels.h"

#include "UCVFormatMontant.h"
#include "UCodes.h"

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

namespace {

double Nombre(const QString& cellule) {
    return QString(cellule).remove(QLatin1Char(' ')).toDouble();
}

qint64 Centimes(double x) {
    return qRound64(x * 100);
}

// A loss of `quantite` at `pu` of the demo file's first foodstuff on `jour`.
void PerteDemo(FichierMensuel& f, const QDate& jour, double quantite, double pu) {
    f.mouvement(
        f.valeur(QStringLiteral("select max(num_mvt)+1 from stock")).toInt(),
        f.valeur(QStringLiteral("select min(code_art) from articles where code_art>0")).toInt(),
        NAT_PERTE, jour, quantite, pu);
}

// One monthly document read back: its day lines and its total line, cells from the right
// (-1 the last), and the columns that add up.
struct DocumentAdditionne {
    const char* nom;
    qtest::DocumentMensuel document;
    int cellules;            // cells of a day line
    int cellulesTotal;       // cells of the total line
    QString jour;            // how the day's cell reads
    int celluleJour;         // where it is, from the right
    QString total;           // the total line's title
    std::vector<int> sommes; // columns whose total is the sum of the days
    // The costs of the total line, from its printed sums and the month's persons fed.
    std::function<void(const std::function<double(int)>& total, int nourris)> couts;
};

} // namespace

// Every column of the three monthly documents adds up over a demo month whose days serve one
// meal or two: a total is the sum of the lines above it, and a cost the printed sum divided by
// the printed persons fed.
TEST(TotauxMensuels, EveryColumnAddsUpOverADemoMonth) {
    auto f = FichierMensuel::Demo(2023);
    // Lunch only on the 1st, dinner only on the 2nd; Fridays feed nobody.
    f->sql("update menu_effect set m4=0 where date_menu='2023-03-01'");
    f->sql("update menu_effect set m2=0 where date_menu='2023-03-02'");
    // Spoilt goods on the 10th: an exit that feeds nobody, on no day's line.
    PerteDemo(*f, QDate(2023, 3, 10), 3, 41.5);
    const QDate jour(2023, 3, 15);
    const auto cout = [](double valeur, double par) { return par != 0 ? valeur / par : 0.0; };

    // Type 14 gives the month's persons fed, which type 15 divides by without printing.
    int nourrisDuMois = -1;
    const DocumentAdditionne documents[] = {
        {"type 14",
         EtatMensuel,
         8,
         8,
         QStringLiteral("^\\d{1,2}$"),
         -8,
         QStringLiteral("Totaux du mois"),
         {-7, -6, -5, -4, -3, -2},
         [&](const std::function<double(int)>& t, int) {
             nourrisDuMois = int(t(-3));
             EXPECT_EQ(Centimes(t(-1)), Centimes(cout(t(-2), t(-3))));
         }},
        {"type 15",
         DepensesMensuelles,
         9,
         8,
         QStringLiteral("^\\d{1,2}$"),
         -9,
         QStringLiteral("TOTAUX DU MOIS"),
         {-7, -6, -5, -4, -3},
         [&](const std::function<double(int)>& t, int nourris) {
             EXPECT_EQ(Centimes(t(-2)), Centimes(cout(t(-3), nourris))); // C = B / persons fed
             EXPECT_EQ(Centimes(t(-1)), Centimes(cout(t(-3), t(-4))));   // D = B / A
         }},
        {"type 16",
         CarteMensuelleAR,
         11,
         11,
         QStringLiteral("^\\d\\d/03/2023$"),
         -1,
         QStringLiteral("المجمـــــــــوع"),
         {-9, -8, -7, -6, -5, -4, -3, -2},
         [&](const std::function<double(int)>& t, int) {
             EXPECT_EQ(Centimes(t(-10)), Centimes(cout(t(-9), t(-8)))); // (6) = (5) / (4)
             EXPECT_EQ(Centimes(t(-11)), Centimes(cout(t(-9), t(-8)) / 2));
         }},
    };
    for (const DocumentAdditionne& d : documents) {
        SCOPED_TRACE(d.nom);
        const QString pdf = f->imprimer(d.document, jour);
        ASSERT_FALSE(pdf.isEmpty());
        const QRegularExpression motifJour(d.jour);
        std::map<int, qint64> sommes;
        int jours = 0;
        QStringList total;
        for (const QStringList& l : CellulesDesLignes(pdf)) {
            const auto cellule = [&l](int i) { return l.value(l.size() + i); };
            if (l.size() == d.cellules && motifJour.match(cellule(d.celluleJour)).hasMatch()) {
                ++jours;
                // The fixture's days of one meal: counted in full on their line.
                if (d.cellules == 8 && (l[0] == QLatin1String("1") || l[0] == QLatin1String("2"))) {
                    EXPECT_EQ(Nombre(cellule(l[0] == QLatin1String("1") ? -4 : -6)), 0);
                    EXPECT_EQ(Nombre(cellule(-3)), Nombre(cellule(-4)) + Nombre(cellule(-6)));
                    EXPECT_GT(Nombre(cellule(-3)), 0);
                }
                for (int c : d.sommes) {
                    sommes[c] += Centimes(Nombre(cellule(c)));
                }
            } else if (l.contains(d.total)) {
                total = l;
            }
        }
        EXPECT_EQ(jours, 31);
        ASSERT_EQ(total.size(), d.cellulesTotal) << total.join('|').toStdString();
        const auto t = [&total](int i) { return Nombre(total.value(total.size() + i)); };
        for (int c : d.sommes) {
            EXPECT_EQ(Centimes(t(c)), sommes[c]) << "column " << c;
        }
        d.couts(t, nourrisDuMois);
        if (d.cellules != 8) {
            continue; // the three total lines are type 14's
        }
        // The year to date: this month's line plus the earlier months' one, column by column.
        const QList<QStringList> lignes = CellulesDesLignes(pdf, 1);
        const QStringList report = LigneTitree(lignes, QStringLiteral("Report du mois précédent"));
        const QStringList cumul =
            LigneTitree(lignes, QStringLiteral("Totaux depuis le 1er Janvier"));
        ASSERT_EQ(report.size(), 8);
        ASSERT_EQ(cumul.size(), 8);
        EXPECT_GT(Nombre(report[5]), 0);
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(Centimes(Nombre(cumul[c])), Centimes(t(c - 8)) + Centimes(Nombre(report[c])))
                << "column " << c;
        }
        EXPECT_EQ(Centimes(Nombre(cumul[7])), Centimes(cout(Nombre(cumul[6]), Nombre(cumul[5]))));
    }
    EXPECT_GT(nourrisDuMois, 0);
}

// A loss leaves every figure of the three monthly documents as it was and prints on a line of
// its own with the month's losses only; a month without one prints no such line.
TEST(TotauxMensuels, TheMonthsLossesStandOnALineOfTheirOwn) {
    auto f = FichierMensuel::Demo(2023);
    const QDate jour(2023, 3, 15);
    struct Cas {
        const char* nom;
        qtest::DocumentMensuel document;
        QString ligne; // a text of the losses line
        int page;      // the days and their totals (type 14's second page values the store)
    } cas[] = {
        {"type 14", EtatMensuel, QStringLiteral("dont pertes"), 1},
        {"type 15", DepensesMensuelles, QStringLiteral("Pertes du mois (hors consommation)"), 0},
        {"type 16", CarteMensuelleAR, QStringLiteral("خسائر الشهر"), 0},
    };
    // Every line but the losses' and the closing one, as printed.
    const auto sansPertes = [](const QString& pdf, const Cas& c) {
        QStringList lignes;
        for (const QStringList& l : CellulesDesLignes(pdf, c.page)) {
            const QString texte = l.join(QLatin1Char('|'));
            if (!texte.contains(c.ligne) && !texte.contains(QStringLiteral("clôturé"))) {
                lignes << texte;
            }
        }
        return lignes;
    };
    std::vector<QStringList> avant;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString pdf = f->imprimer(c.document, jour);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_FALSE(qtest::TexteEnLignes(pdf).contains(c.ligne));
        avant.push_back(sansPertes(pdf, c));
    }
    // March's losses (two lines of them), and February's, which March's documents leave out
    // (type 14 reckons from the 1st of January: it holds them).
    PerteDemo(*f, QDate(2023, 3, 10), 3, 41.5);
    PerteDemo(*f, QDate(2023, 3, 31), 1.25, 8);
    PerteDemo(*f, QDate(2023, 2, 20), 100, 1);
    const double mars = 3 * 41.5 + 1.25 * 8;
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(c.nom);
        const QString pdf = f->imprimer(c.document, jour);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(sansPertes(pdf, c), avant[i]);
        QStringList perte;
        for (const QStringList& l : CellulesDesLignes(pdf)) {
            if (l.join(QLatin1Char('|')).contains(c.ligne)) {
                perte = l;
            }
        }
        ASSERT_FALSE(perte.isEmpty());
        EXPECT_TRUE(perte.contains(FormatMontant(i == 0 ? mars + 100 : mars)))
            << perte.join(QLatin1Char('|')).toStdString();
    }
}
