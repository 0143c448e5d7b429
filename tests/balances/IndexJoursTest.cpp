// The day index against the database's own computation, over random files and random
// sequences of posts, edits, deletes, writes behind the list's back and day changes.

#include "FichierGestion.h"
#include "UBalancesSql.h"
#include "UCodes.h"
#include "UListeDenrees.h"

#include <gtest/gtest.h>

#include <random>

using qtest::FichierGestion;
using qtest::J;

namespace {

// The records must carry the same figures as the grouped SQL computation; sums taken in
// another order may differ in the last bits only.
void comparer(const TListeDenrees& liste, const std::string& etape) {
    const auto reference = CalculerBilansSQL(liste.WorkingDate());
    ASSERT_EQ(liste.Records().size(), reference.size()) << etape;
    TBilanDenree::Valeurs totaux{};
    for (const TBilanDenree& r : reference) {
        const TBilanDenree* b = liste.FindArticle(r.CODE_ART);
        ASSERT_NE(b, nullptr) << etape << " article " << r.CODE_ART;
        for (int i = 0; i < TBilanDenree::NombreValeurs; ++i) {
            EXPECT_NEAR((*b)[i], r[i], 1e-9 * std::max(1.0, std::abs(r[i])))
                << etape << " article " << r.CODE_ART << " value " << i + 1;
            totaux[std::size_t(i)] += r[i];
        }
    }
    // The day's exits per meal, as the day's menu reads them from the file.
    std::array<double, 4> repas{};
    ParcourirRequete(
        QStringLiteral("select nat_op, sum(quantite*pu) as v from stock where nat_op>=20 and"
                       " date_op='%1' group by nat_op")
            .arg(liste.WorkingDate().toString("yyyy-MM-dd")),
        [&](const TLigneRequete& l) {
            const int r = RepasDeSortie(int(l.NombreOu0("nat_op")));
            if (r > 0) {
                repas[std::size_t(r - 1)] += l.NombreOu0("v");
            }
        });
    std::array<double, 4> memoire{};
    ASSERT_TRUE(liste.SortiesParRepas(liste.WorkingDate(), memoire)) << etape;
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_NEAR(memoire[r], repas[r], 1e-9 * std::max(1.0, repas[r])) << etape << " meal " << r;
    }
    for (int i = 0; i < TBilanDenree::NombreValeurs; ++i) {
        EXPECT_NEAR(liste.Total(i), totaux[std::size_t(i)],
                    1e-9 * std::max(1.0, std::abs(totaux[std::size_t(i)])))
            << etape << " total " << i + 1;
    }
}

class IndexJoursTest : public testing::TestWithParam<unsigned> {};

TEST_P(IndexJoursTest, EqualsTheSqlComputationOverRandomChanges) {
    std::mt19937 alea(GetParam());
    const auto entier = [&](int a, int b) {
        return std::uniform_int_distribution<int>(a, b)(alea);
    };
    const auto jour = [&] { return J(1, 1).addDays(entier(0, 364)); };
    const int natures[] = {10, 10, 10, 20, 21, 22, 23, 24, 1, 2};
    const auto nature = [&] { return natures[entier(0, 9)]; };
    const auto montant = [&] { return entier(0, 4000) / 100.0; };

    FichierGestion f;
    const int articles = 8;
    for (int a = 1; a <= articles; ++a) {
        // Enough in store that no random exit is refused (the stock never goes below zero).
        f.article(a, QStringLiteral("ART %1").arg(a), 100000 + entier(0, 50), montant());
    }
    int num = 0;
    for (int i = 0; i < 250; ++i) {
        // Article 9 does not exist: its movements never count.
        f.mouvement(++num, entier(1, articles + 1), nature(), jour(), montant(), montant());
    }
    Tfdb& m = f.module();
    m.db_ARTICLES.Refresh();
    m.SetListeDenrees(std::make_unique<TListeDenrees>(nullptr, jour()));
    m.SetActif(true);
    auto& liste = static_cast<TListeDenrees&>(*m.ListeDenrees());
    ASSERT_NO_FATAL_FAILURE(comparer(liste, "start"));

    for (int etape = 0; etape < 120; ++etape) {
        const int choix = entier(0, 5);
        std::string quoi;
        ASSERT_TRUE(m.db_ARTICLES.Locate("CODE_ART", {entier(1, articles)}));
        if (choix == 0) {
            quoi = "post";
            m.db_STOCK.Append();
            m.db_STOCK.FieldByName("NAT_OP").SetValue(nature());
            m.db_STOCK.FieldByName("DATE_OP").SetValue(entier(0, 1) ? liste.WorkingDate() : jour());
            m.db_STOCK.FieldByName("QUANTITE").SetValue(montant());
            m.db_STOCK.FieldByName("PU").SetValue(montant());
            ASSERT_TRUE(m.SaveDataSet(m.db_STOCK, true));
        } else if (choix == 1 || choix == 2) {
            // Edit or delete one of the article's movements of any day.
            quoi = choix == 1 ? "edit" : "delete";
            m.db_STOCK.SetFiltered(false);
            if (!m.db_STOCK.IsEmpty()) {
                m.db_STOCK.SetCurrentRow(entier(0, m.db_STOCK.RecordCount() - 1));
                if (choix == 1) {
                    m.db_STOCK.Edit();
                    m.db_STOCK.FieldByName("QUANTITE").SetValue(montant());
                    m.db_STOCK.FieldByName("DATE_OP").SetValue(jour());
                    ASSERT_TRUE(m.SaveDataSet(m.db_STOCK, true));
                } else {
                    m.db_STOCK.Delete();
                }
            }
            m.db_STOCK.SetFiltered(true);
        } else if (choix == 3) {
            // Written behind the list's back: the next day change must still see it.
            quoi = "sql";
            f.sql(QStringLiteral("update stock set quantite=quantite+1.25 where num_mvt=%1")
                      .arg(entier(1, num)));
            if (entier(0, 1)) {
                f.sql(QStringLiteral("update articles set qt31dec=qt31dec+1 where code_art=%1")
                          .arg(entier(1, articles)));
            }
            liste.SetWorkingDate(jour());
        } else {
            quoi = "day";
            liste.SetWorkingDate(jour());
        }
        ASSERT_NO_FATAL_FAILURE(comparer(liste, std::to_string(etape) + " " + quoi));
    }
}

INSTANTIATE_TEST_SUITE_P(Graines, IndexJoursTest, testing::Values(1u, 7u, 2009u));

} // namespace
