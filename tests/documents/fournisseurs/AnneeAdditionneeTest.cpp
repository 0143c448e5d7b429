// Over a whole demo year, every total a document prints equals the sum of the lines printed
// above it: read back from the PDF, never recomputed from the database.

#include "EtatOutils.h"
#include "FichierFournisseurs.h"
#include "UCVMontant.h"
#include "UContextesDocument.h"
#include "UDocument.h"
#include "fournisseurs/UDocumentsFournisseurs.h"
#include "journee/JourneeTestUtil.h"
#include "journee/UDocumentsJournee.h"
#include "journee/UFeuilleJournee.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using qtest::FichierFournisseurs;
using qtest::Le;

namespace {

// The amounts of a printed line, in cents: each ends with its two decimals, its integer digits
// plain or grouped by three with one blank.
QList<long long> Montants(const QString& ligne) {
    static const QRegularExpression nombre(
        QStringLiteral("(?<![\\d./])(\\d+(?: \\d{3})*)\\.(\\d\\d)(?!\\d)"));
    QList<long long> m;
    for (auto it = nombre.globalMatch(ligne); it.hasNext();) {
        const auto n = it.next();
        m << QString(n.captured(1)).remove(u' ').toLongLong() * 100 + n.captured(2).toLongLong();
    }
    return m;
}

// The A3 sheet's table, left of its block (as the sheet's own tests read it).
constexpr double kLargeurTableA3 = 8 + 34 + 8 * 19 + 1;

double EnDinars(long long centimes) {
    return double(centimes) / 100.0;
}

QString SansBlancs(QString s) {
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

class AnneeAdditionnee : public testing::Test {
protected:
    static void SetUpTestSuite() { s_fichier = std::make_unique<FichierFournisseurs>(20000); }
    static void TearDownTestSuite() { s_fichier.reset(); }
    static FichierFournisseurs& f() { return *s_fichier; }

private:
    static std::unique_ptr<FichierFournisseurs> s_fichier;
};
std::unique_ptr<FichierFournisseurs> AnneeAdditionnee::s_fichier;

// Every invoice of the year: its TOTAL and its amount in words say the sum of its printed line
// amounts, on however many pages they run.
TEST_F(AnneeAdditionnee, EveryInvoiceTotalIsTheSumOfItsLines) {
    TQuery q;
    q.SetDatabase(&f().module().Database1);
    q.SetSQL(QStringLiteral("select code_four, num_facture from factures"
                            " order by code_four, num_facture"));
    q.Open();
    int factures = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        TParametresEdition p;
        p.code_four = q.FieldByName(QStringLiteral("code_four")).AsInteger();
        p.num_facture = q.FieldByName(QStringLiteral("num_facture")).AsInteger();
        p.fait_le = Le(31, 12);
        SCOPED_TRACE(testing::Message()
                     << "supplier " << p.code_four << " invoice " << p.num_facture);
        if (!f().produire(FactureAchat, p)) {
            continue; // an invoice whose period holds no purchase prints nothing
        }
        ++factures;
        long long lignes = 0;
        int nombre = 0;
        QList<long long> total;
        for (const QString& l : f().lignes()) {
            const QList<long long> m = Montants(l);
            if (l.contains(QStringLiteral("T O T A L"))) {
                total = m;
            } else if (m.size() >= 3) {
                lignes += m.last();
                ++nombre;
            }
        }
        ASSERT_GT(nombre, 0);
        ASSERT_EQ(total.size(), 1);
        EXPECT_EQ(total[0], lignes);
        EXPECT_TRUE(
            SansBlancs(f().texte())
                .contains(SansBlancs(MontantEnLettres(QStringLiteral("FR"), EnDinars(lignes)))));
    }
    EXPECT_GT(factures, 20);
}

// The statement of expenses, for the year and month by month: its total is the sum of the
// suppliers' printed amounts.
TEST_F(AnneeAdditionnee, StatementOfExpensesAddsUp) {
    std::vector<std::pair<QDate, QDate>> periodes{{Le(1, 1), Le(31, 12)}};
    for (int m = 1; m <= 12; ++m) {
        const QDate debut(2009, m, 1);
        periodes.emplace_back(debut, debut.addMonths(1).addDays(-1));
    }
    for (const auto& [du, au] : periodes) {
        SCOPED_TRACE(testing::Message() << du.toString().toStdString());
        TParametresEdition p;
        p.periode_du = du;
        p.periode_au = au;
        p.fait_le = au;
        if (!f().produire(EtatDepenses, p)) {
            continue;
        }
        // The amount is the line's last column: an address may end with a number too, so the
        // columns are told apart by the wide blanks of the page's layout.
        static const QRegularExpression ligneFournisseur(QStringLiteral("^\\d+\\s+\\d+\\s"));
        static const QRegularExpression colonnes(QStringLiteral("\\s{2,}"));
        long long lignes = 0;
        int nombre = 0;
        QList<long long> total;
        QStringList brutes;
        for (int page = 1; page <= f().pages(); ++page) {
            brutes << qtest::TexteMisEnPage(f().pdf(), page).split(u'\n');
        }
        for (const QString& brute : brutes) {
            const QString l = brute.trimmed();
            const QList<long long> montant = Montants(l.split(colonnes).last());
            if (l.contains(QStringLiteral("T O T A L"))) {
                total = montant;
            } else if (ligneFournisseur.match(l).hasMatch() && montant.size() == 1) {
                lignes += montant[0];
                ++nombre;
            }
        }
        ASSERT_GT(nombre, 0);
        ASSERT_EQ(total.size(), 1);
        EXPECT_EQ(total[0], lignes);
    }
}

// Stock by article over the year: each article's TOTAUX are the sums of its printed quantities
// and values, the two unit-price columns left out.
TEST_F(AnneeAdditionnee, StockByArticleTotalsAddUp) {
    TParametresEdition p;
    p.periode_du = Le(1, 1);
    p.periode_au = Le(31, 12);
    p.fait_le = Le(31, 12);
    ASSERT_TRUE(f().produire(StockParArticle, p));
    static const QRegularExpression debut(QStringLiteral("^\\d+ \\d\\d/\\d\\d/\\d{4} "));
    std::array<long long, 6> sommes{};
    int articles = 0;
    for (const QString& l : f().lignes()) {
        if (l.startsWith(QStringLiteral("TOTAUX"))) {
            const QList<long long> t = Montants(l);
            ASSERT_EQ(t.size(), 4) << l.toStdString();
            EXPECT_EQ(t[0], sommes[0]) << l.toStdString();
            EXPECT_EQ(t[1], sommes[2]) << l.toStdString();
            EXPECT_EQ(t[2], sommes[3]) << l.toStdString();
            EXPECT_EQ(t[3], sommes[5]) << l.toStdString();
            sommes = {};
            ++articles;
        } else if (const auto m = debut.match(l); m.hasMatch()) {
            const QList<long long> v = Montants(l.mid(m.capturedLength()));
            ASSERT_EQ(v.size(), 6) << l.toStdString();
            for (int i = 0; i < 6; ++i) {
                sommes[size_t(i)] += v[i];
            }
        }
    }
    EXPECT_EQ(articles,
              f().valeur(QStringLiteral("select count(distinct code_art) from stock")).toInt());
}

// The global A3 sheet on the busiest day of each month: the value of the exits in the block
// on its right is the exit column's total, and the cost per person is worked out from it.
TEST_F(AnneeAdditionnee, DaySheetBlockSaysTheExitColumnTotal) {
    TCatalogueDocuments catalogue;
    EnregistrerDocumentsJournee(catalogue);
    static const QRegularExpression depense(
        QStringLiteral("(\\d+(?: \\d{3})*\\.\\d\\d) / (\\d+) = (\\d+(?: \\d{3})*\\.\\d\\d)"));
    for (int m = 1; m <= 12; ++m) {
        const QVariant jour = f().valeur(
            QStringLiteral(
                "select date_op from stock where nat_op>=20 and strftime('%m', date_op)=?"
                " group by date_op order by count(*) desc, date_op limit 1"),
            {QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))});
        if (!jour.isValid()) {
            continue;
        }
        const QDate d = jour.toDate();
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        TListeDenrees liste(nullptr, d);
        const QString pdf = f().pdf();
        TContexteFichier ctx(liste, pdf);
        TParametresEdition p;
        p.type = TTypeDocument::FeuilleGlobaleA3;
        ASSERT_TRUE(catalogue.Lancer(*p.type, p, ctx));
        QRegularExpressionMatch bloc;
        for (int page = 1; page <= ctx.NombrePages(); ++page) {
            for (const QString& l : qtest::TextePdf(pdf, page).split(u'\n')) {
                const QString t = l.simplified();
                if (const auto b = depense.match(t); b.hasMatch()) {
                    bloc = b;
                }
            }
        }
        ASSERT_TRUE(bloc.hasMatch());
        // The table without the block: its rows and the totals line of the last page.
        long long sorties = 0;
        QList<qtest::LigneLue> totaux;
        for (int page = 1; page <= ctx.NombrePages(); ++page) {
            const qtest::PageFeuilleLue lu =
                qtest::LirePageFeuille(qtest::TexteMisEnPage(pdf, page, kLargeurTableA3));
            for (const qtest::LigneLue& l : lu.lignes) {
                sorties += Montants(l.valeurs.value(ColSortiesValeur)).value(0);
            }
            totaux = lu.totaux;
        }
        ASSERT_EQ(totaux.size(), 1);
        EXPECT_EQ(Montants(totaux[0].valeurs.value(ColSortiesValeur)).value(0), sorties);
        const QList<long long> valeur = Montants(bloc.captured(1));
        ASSERT_EQ(valeur.size(), 1);
        EXPECT_EQ(valeur[0], sorties);
        const int personnes = bloc.captured(2).toInt();
        if (personnes > 0) {
            EXPECT_EQ(bloc.captured(3), FormatMontant(EnDinars(sorties) / personnes));
        }
    }
}

} // namespace
