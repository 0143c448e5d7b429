/*
 * Checks the figures that each article gets for a working day from its opening stock and its
 * movements, and the texts they put on the sheet. A list made with a null sheet computes in its
 * constructor and can be read at once. A list handed to the data module by installer is followed
 * through posts, deletes and date changes, with Feuille catching what it displays. Columns and
 * edits work on the current ARTICLES record, so the cursor's place matters.
 */
#include "FichierGestion.h"
#include "UListeDenrees.h"
#include "USheetFigures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using qtest::FichierGestion;
using qtest::J;

namespace {

// What the main window would show.
struct Feuille : ISheetFigures {
    // Indexed by Figure: 0 to 2 are quantities, 3 to 7 values. A slot stays a null string until it
    // is written.
    std::array<QString, NombreFigures> textes;
    int ecritures = 0;
    int grilles = 0;
    void setFigure(Figure f, const QString& t) override { textes[f] = t; }
    void figuresWritten() override { ++ecritures; }
    void articlesChanged() override { ++grilles; }
};

// The list as the data module holds it: the hooks after a post or delete reach it.
TListeDenrees& installer(Tfdb& m, Feuille* feuille, const QDate& jour) {
    m.SetListeDenrees(std::make_unique<TListeDenrees>(feuille, jour));
    m.SetActif(true);
    return static_cast<TListeDenrees&>(*m.ListeDenrees());
}

// Text of the current ARTICLES record, so the answer depends on where the cursor stands. It is
// empty when there is no record or the module is inactive.
QString colonne(Tfdb& m, const char* nom) {
    return m.db_ARTICLES.FieldByName(QString::fromLatin1(nom)).DisplayText();
}

class ListeDenreesTest : public testing::Test {
protected:
    FichierGestion f;
};

// The worked example of the daily sheet: opening stock, an entry, then an exit.
TEST_F(ListeDenreesTest, SheetOfTheWorkedExample) {
    // Opening 10 x 2.00 = 20, entry 5 x 3.00 = 15, exit 4 x 2.00 = 8. On 3 January the entry
    // already belongs to the evening before: 10 + 5 = 15, then 15 - 4 = 11 left.
    f.article(1, "RIZ", 10, 2.00);
    f.mouvement(1, 1, 10, J(2, 1), 5, 3.00);
    f.mouvement(2, 1, 22, J(3, 1), 4, 2.00);
    Tfdb& m = f.module();
    m.db_ARTICLES.Refresh();
    Feuille feuille;
    TListeDenrees& l = installer(m, &feuille, J(3, 1));
    ASSERT_TRUE(m.db_ARTICLES.Locate("CODE_ART", {1}));
    l.ShowSheetFigures();

    EXPECT_EQ(colonne(m, "VEILLE"), "15.00");
    EXPECT_EQ(colonne(m, "ENTREE"), "0.00");
    EXPECT_EQ(colonne(m, "SORTIE"), "4.00");
    EXPECT_EQ(colonne(m, "RESTES"), "11.00");
    const std::array<QString, 8> attendu = {"15.00", "15.00", "11.00", "35.00",
                                            "0.00",  "35.00", "8.00",  "27.00"};
    EXPECT_EQ(feuille.textes, attendu);
    // The value left is 20 + 15 - 8: the exit is taken out at its own price, not by pricing the 11
    // left over.
    EXPECT_DOUBLE_EQ(l.ValeurMagasinFinJournee(), 27.0);

    const TBilanDenree* b = l.FindArticle(1);
    ASSERT_NE(b, nullptr);
    // Five quantities (opening, entries before, exits before, entries and exits of the day), their
    // values in the same order, then the day's two prices. The exit price is 8 / 4 = 2.
    const TBilanDenree::Valeurs valeurs = {10, 5, 0, 0, 4, 20, 15, 0, 0, 8, 0, 2};
    EXPECT_EQ(b->valeurs, valeurs);

    // Going back a day turns the entry into one of the day and drops the exit of 3 January, which
    // now lies ahead. The columns and the sheet follow without another ShowSheetFigures.
    l.SetWorkingDate(J(2, 1));
    EXPECT_EQ(colonne(m, "VEILLE"), "10.00");
    EXPECT_EQ(colonne(m, "ENTREE"), "5.00");
    EXPECT_EQ(colonne(m, "RESTES"), "15.00");
    EXPECT_EQ(feuille.textes[ISheetFigures::ValeurEntrees], "15.00");
    EXPECT_EQ(feuille.textes[ISheetFigures::ValeurMagasinCeJour], "35.00");
    EXPECT_GE(feuille.grilles, 2);
}

// The day's price is its value over its quantity, so that the line multiplies.
TEST_F(ListeDenreesTest, PricesOfTheDayAreValueOverQuantity) {
    f.article(1, "HUILE", 0, 0);
    // Entries give 100 x 2.00 + 1 x 3.00 = 203 over 101 units; the three exit codes share one
    // price, 7 + 4 + 4 = 15 over 9.
    f.mouvement(1, 1, 10, J(5, 2), 100, 2.00);
    f.mouvement(2, 1, 10, J(5, 2), 1, 3.00);
    f.mouvement(3, 1, 21, J(5, 2), 7, 1.00);
    f.mouvement(4, 1, 24, J(5, 2), 1, 4.00);
    f.mouvement(5, 1, 23, J(5, 2), 1, 4.00);
    f.mouvement(6, 1, 10, J(4, 2), 50, 9.00); // the day before: no part of the prices
    const TListeDenrees l(nullptr, J(5, 2));
    const TBilanDenree* b = l.FindArticle(1);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ((*b)[TBilanDenree::PuMoyenEntree], 203.0 / 101); // not (2 + 3) / 2
    EXPECT_DOUBLE_EQ((*b)[TBilanDenree::PuMoyenSortie], 15.0 / 9);    // not (1 + 4 + 4) / 3

    // Without movements the prices are 0, where 0 / 0 would give NaN and fail the comparisons.
    const TListeDenrees sansMouvement(nullptr, J(6, 2));
    b = sansMouvement.FindArticle(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)[TBilanDenree::PuMoyenEntree], 0.0);
    EXPECT_EQ((*b)[TBilanDenree::PuMoyenSortie], 0.0);
}

// Which codes move the stock: 10 enters, 20 and above go out, older 1 and 2 count nowhere.
TEST_F(ListeDenreesTest, OnlyEntryAndExitCodesCount) {
    struct Cas {
        int nat;
        double entree;
        double sortie;
    };
    const Cas cas[] = {{10, 3, 0}, {20, 0, 3}, {21, 0, 3}, {22, 0, 3},
                       {23, 0, 3}, {24, 0, 3}, {1, 0, 0},  {2, 0, 0}};
    int code = 0;
    for (const Cas& c : cas) {
        ++code;
        f.article(code, QStringLiteral("A%1").arg(code), 10, 1);
        f.mouvement(code, code, c.nat, J(10, 3), 3, 5);
        f.mouvement(100 + code, code, c.nat, J(9, 3), 2, 5);
    }
    const TListeDenrees l(nullptr, J(10, 3));
    code = 0;
    for (const Cas& c : cas) {
        ++code;
        const TBilanDenree* b = l.FindArticle(code);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ((*b)[TBilanDenree::QteEntreeJour], c.entree) << "code " << c.nat;
        EXPECT_EQ((*b)[TBilanDenree::QteSortieJour], c.sortie) << "code " << c.nat;
        EXPECT_EQ((*b)[TBilanDenree::ValSortieJour], c.sortie * 5) << "code " << c.nat;
        // The day before moves 2 where the day moves 3, hence the factor 2 / 3: code 10 gives 10 +
        // 2 = 12, an exit code 10 - 2 = 8, codes 1 and 2 leave 10.
        EXPECT_EQ(b->QuantiteVeille(), 10 + (c.entree - c.sortie) * 2 / 3) << "code " << c.nat;
    }
}

TEST_F(ListeDenreesTest, WorkingDateIsClampedIntoTheYear) {
    struct Cas {
        QDate demande;
        QDate attendu;
    };
    const Cas cas[] = {{J(15, 3, 2010), J(31, 12)},
                       {J(1, 6, 2008), J(1, 1)},
                       {J(31, 12), J(31, 12)},
                       {J(1, 1), J(1, 1)},
                       {J(29, 2, 2008), J(1, 1)}};
    f.article(1, "SEL", 4, 1);
    f.mouvement(1, 1, 10, J(31, 12), 1, 1);
    TListeDenrees l(nullptr, J(1, 2));
    for (const Cas& c : cas) {
        l.SetWorkingDate(c.demande);
        EXPECT_EQ(l.WorkingDate(), c.attendu) << c.demande.toString().toStdString();
    }
    l.SetWorkingDate(J(1, 1, 2010));
    EXPECT_EQ(l.FindArticle(1)->QuantiteRestes(), 5.0);

    // Without a day: today, by the module's clock, clamped as well.
    f.module().Aujourdhui = [] { return J(5, 5, 2011); };
    EXPECT_EQ(TListeDenrees(nullptr).WorkingDate(), J(31, 12));
    f.module().Aujourdhui = [] { return J(5, 5); };
    // A null date asks for today, and the clock is read at this call: the list was built before
    // the clock was replaced.
    l.SetWorkingDate(QDate());
    EXPECT_EQ(l.WorkingDate(), J(5, 5));
}

TEST_F(ListeDenreesTest, MovementsOfDeletedArticlesNeverCount) {
    f.article(1, "PATES", 2, 1);
    f.article(2, "LAIT", 3, 1);
    f.mouvement(1, 1, 10, J(2, 1), 5, 1);
    f.mouvement(2, 2, 10, J(2, 1), 7, 1);
    f.mouvement(3, 9, 10, J(2, 1), 1000, 1); // no article 9
    TListeDenrees l(nullptr, J(3, 1));
    ASSERT_EQ(l.Records().size(), 2u);
    EXPECT_EQ(l.Total(TBilanDenree::QteEntreeVeille), 12.0);

    // Plain SQL passes through no hook, so the list keeps article 2 until it is told to recompute
    // that code.
    f.sql("delete from ARTICLES where CODE_ART=2");
    l.Recompute(1);
    EXPECT_NE(l.FindArticle(2), nullptr) << "one article's recomputation touches that one only";
    l.Recompute(2);
    EXPECT_EQ(l.FindArticle(2), nullptr);
    EXPECT_EQ(l.Total(TBilanDenree::QteEntreeVeille), 5.0);
    EXPECT_EQ(l.Total(TBilanDenree::QteOuverture), 2.0);

    f.sql("delete from ARTICLES where CODE_ART=1");
    // -1 recomputes the whole list. With no article left the totals must be exactly zero, with no
    // rounding residue.
    l.Recompute(-1);
    EXPECT_TRUE(l.Records().empty());
    EXPECT_EQ(l.Totals(), TBilanDenree::Valeurs{});
}

TEST_F(ListeDenreesTest, EmptyArticleTable) {
    Tfdb& m = f.module();
    Feuille feuille;
    feuille.textes.fill(QStringLiteral("X"));
    TListeDenrees& l = installer(m, &feuille, J(3, 1));
    l.ShowSheetFigures();
    EXPECT_TRUE(l.Records().empty());
    EXPECT_EQ(colonne(m, "VEILLE"), "");
    EXPECT_EQ(colonne(m, "RESTES"), "");
    // No current article: the quantities read 0.00, the value labels keep their text.
    const std::array<QString, 8> attendu = {"0.00", "0.00", "0.00", "X", "X", "X", "X", "X"};
    EXPECT_EQ(feuille.textes, attendu);
}

TEST_F(ListeDenreesTest, NothingIsShownWhileTheModuleIsInactive) {
    f.article(1, "RIZ", 10, 2.00);
    Tfdb& m = f.module();
    m.db_ARTICLES.Refresh();
    Feuille feuille;
    TListeDenrees& l = installer(m, &feuille, J(3, 1));
    m.SetActif(false);
    // Clears what the activation in installer may have written. The assignment keeps the object's
    // address, so the list still writes here.
    feuille = Feuille{};
    l.ShowSheetFigures();
    // The extra parentheses keep the comma of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(feuille.textes, (std::array<QString, 8>{}));
    EXPECT_EQ(colonne(m, "VEILLE"), "");
}

// Editing an article's opening stock, or adding one, reaches the list through the module.
TEST_F(ListeDenreesTest, ArticlePostsReachTheList) {
    f.article(1, "RIZ", 10, 2.00);
    f.article(3, "SEL", 1, 1.00);
    Tfdb& m = f.module();
    m.db_ARTICLES.Refresh();
    Feuille feuille;
    TListeDenrees& l = installer(m, &feuille, J(3, 1));
    ASSERT_TRUE(m.db_ARTICLES.Locate("CODE_ART", {1}));
    m.db_ARTICLES.Edit();
    m.db_ARTICLES.FieldByName("QT31DEC").SetValue(12.0);
    m.db_ARTICLES.FieldByName("PU31DEC").SetValue(2.5);
    // No Recompute is called here: saving through the module is what brings the list up to date.
    // The opening value becomes 12 x 2.50 + 1 x 1.00 = 31.
    ASSERT_TRUE(m.SaveDataSet(m.db_ARTICLES, true));
    ASSERT_NE(l.FindArticle(1), nullptr);
    EXPECT_EQ(l.FindArticle(1)->QuantiteVeille(), 12.0);
    EXPECT_EQ(l.Total(TBilanDenree::ValOuverture), 31.0);

    m.db_ARTICLES.Append();
    m.db_ARTICLES.FieldByName("DESIGNATION").SetValue("HUILE");
    m.db_ARTICLES.FieldByName("QT31DEC").SetValue(4.0);
    m.db_ARTICLES.FieldByName("PU31DEC").SetValue(10.0);
    ASSERT_TRUE(m.SaveDataSet(m.db_ARTICLES, true));
    ASSERT_EQ(l.Records().size(), 3u);
    // The code was never set: the new article takes 4, one past the highest, and not the free 2.
    // Its 4 x 10.00 brings 31 to 71.
    EXPECT_EQ(l.Records().back().CODE_ART, 4);
    EXPECT_EQ(l.Total(TBilanDenree::ValOuverture), 71.0);
    EXPECT_EQ(feuille.textes[ISheetFigures::ValeurMagasinCeJour], "71.00");
}

// The figures a plain reading of the movements gives, for comparison.
struct Mvt {
    int num, code, nat;
    QDate jour;
    double q, pu;
};
TBilanDenree::Valeurs attendu(double qt31, double pu31, const std::vector<Mvt>& mvts, int code,
                              const QDate& jour) {
    TBilanDenree::Valeurs v{};
    v[0] = qt31;
    v[5] = qt31 * pu31;
    for (const Mvt& x : mvts) {
        if (x.code != code || x.jour > jour || (x.nat != 10 && x.nat < 20)) {
            continue;
        }
        const bool sortie = x.nat >= 20;
        // Slots 1 and 2 hold entries and exits before the day, 3 and 4 those of the day, values
        // five further on. An exit of the day goes to 3 + 1 = 4, its value to 9.
        const int i = (x.jour == jour ? 3 : 1) + (sortie ? 1 : 0);
        v[i] += x.q;
        v[i + 5] += x.q * x.pu;
    }
    // The day's prices: value over quantity.
    v[10] = v[3] != 0 ? v[8] / v[3] : 0;
    v[11] = v[4] != 0 ? v[9] / v[4] : 0;
    return v;
}

// The tolerance grows with the reference b: 1e-6 at zero, about 1e-4 at 100. Updating article by
// article may add the doubles in another order than a full computation, so the last bits may
// differ.
void comparer(const TBilanDenree::Valeurs& a, const TBilanDenree::Valeurs& b, const char* quoi,
              int etape) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-6 * (1 + std::abs(b[i])))
            << quoi << " value " << i + 1 << " at step " << etape;
    }
}

// Posts and deletes through the data module recompute one article at a time; the list must
// then hold what a full recomputation and a plain reading of the movements give.
TEST_F(ListeDenreesTest, OneArticleRecomputationsAgreeWithAFullOne) {
    // Enough in store that no exit is refused (the stock never goes below zero).
    const double qt31[] = {0, 100, 25.5, 100, 400};
    const double pu31[] = {0, 2, 1.25, 3, 0.5};
    for (int c = 1; c <= 4; ++c) {
        f.article(c, QStringLiteral("ART%1").arg(c), qt31[c], pu31[c]);
    }
    Tfdb& m = f.module();
    m.db_ARTICLES.Refresh();
    const QDate jour = J(15, 3);
    Feuille feuille;
    TListeDenrees& l = installer(m, &feuille, jour);
    // Movements are spread over several days; a filter left on could hide the one that Locate must
    // find before a delete.
    m.db_STOCK.SetFiltered(false);

    std::mt19937 rnd(20090315);
    const int natures[] = {10, 10, 10, 20, 21, 22, 23, 24, 1};
    std::vector<Mvt> mvts;
    for (int etape = 0; etape < 120; ++etape) {
        const bool supprimer = !mvts.empty() && rnd() % 3 == 0;
        if (supprimer) {
            const std::size_t i = rnd() % mvts.size();
            const Mvt x = mvts[i];
            ASSERT_TRUE(m.db_ARTICLES.Locate("CODE_ART", {x.code}));
            ASSERT_TRUE(m.db_STOCK.Locate("NUM_MVT", {x.num})) << x.num;
            m.db_STOCK.Delete();
            mvts.erase(mvts.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // A braced list evaluates its items from left to right, so the draws keep a fixed
            // order. Days run from 6 before to 2 after the working date, quantities from 0.25 to
            // 10, prices from 0.00 to 4.99.
            Mvt x{0, 1 + static_cast<int>(rnd() % 4), natures[rnd() % std::size(natures)],
                  // around the working date, so the day and the days before both change
                  jour.addDays(static_cast<int>(rnd() % 9) - 6),
                  static_cast<double>(1 + rnd() % 40) / 4, static_cast<double>(rnd() % 500) / 100};
            // No article code is set on the movement: it comes from the current ARTICLES record,
            // so this Locate must precede the Append.
            ASSERT_TRUE(m.db_ARTICLES.Locate("CODE_ART", {x.code}));
            m.db_STOCK.Append();
            m.db_STOCK.FieldByName("NAT_OP").SetValue(x.nat);
            m.db_STOCK.FieldByName("DATE_OP").SetValue(x.jour);
            m.db_STOCK.FieldByName("QUANTITE").SetValue(x.q);
            m.db_STOCK.FieldByName("PU").SetValue(x.pu);
            // The number is already assigned after Append; it is kept so that a later step can
            // find the movement and delete it.
            x.num = m.db_STOCK.FieldByName("NUM_MVT").AsInteger();
            ASSERT_TRUE(m.SaveDataSet(m.db_STOCK, true));
            mvts.push_back(x);
        }
        const TListeDenrees complete(nullptr, jour);
        ASSERT_EQ(l.Records().size(), 4u);
        for (int c = 1; c <= 4; ++c) {
            const TBilanDenree* b = l.FindArticle(c);
            ASSERT_NE(b, nullptr);
            comparer(b->valeurs, complete.FindArticle(c)->valeurs, "full", etape);
            comparer(b->valeurs, attendu(qt31[c], pu31[c], mvts, c, jour), "plain", etape);
        }
        comparer(l.Totals(), complete.Totals(), "totals", etape);
        // EXPECT failures let the loop go on; leaving here keeps one bad step from being reported
        // again by those after it.
        if (testing::Test::HasFailure()) {
            break;
        }
    }
}

// Deleting an article through the data module takes its stock out of the day's totals at once.
TEST_F(ListeDenreesTest, DeletedArticleLeavesTheTotals) {
    f.article(1, "RIZ", 10, 2.00);
    f.article(2, "SUCRE", 4, 1.50);
    f.article(3, "LAIT", 6, 1.00);
    Tfdb& m = f.module();
    m.db_ARTICLES.Refresh();
    Feuille feuille;
    TListeDenrees& l = installer(m, &feuille, J(3, 1));
    ASSERT_TRUE(m.db_ARTICLES.Locate("CODE_ART", {2}));
    m.db_ARTICLES.Delete();
    EXPECT_EQ(l.FindArticle(2), nullptr);
    const TListeDenrees complete(nullptr, J(3, 1));
    EXPECT_EQ(l.Totals(), complete.Totals());
    EXPECT_EQ(feuille.textes[3], "26.00") << "the store of the evening before, without SUCRE";
}

} // namespace
