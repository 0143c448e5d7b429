/*
 * Pins the exact lines, totals and page counts of the supplier documents on small sets of
 * movements whose sums can be done by hand. A test fills a FichierFournisseurs with suppliers,
 * articles and movements, has a document produced for a period, then reads back its printed lines
 * or the text of a page. Movements placed just outside the period, or of another kind or supplier,
 * show what each selection leaves out. The last tests cover failing selections, where a context
 * counts the reports handed over, and names with awkward characters.
 */
#include "FichierFournisseurs.h"
#include "UContextesDocument.h"
#include "fournisseurs/UDocumentsFournisseurs.h"
#include "fournisseurs/UOutilsFournisseurs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using qtest::FichierFournisseurs;
using qtest::Le;

namespace {

// An article code of 0 means all articles for the stock report, whereas the supplier card needs a
// real supplier code and prints nothing for 0. The issue date is fixed at 30 June so that the
// printed "Le 30/06/2009" does not depend on the day of the run.
TParametresEdition Periode(const QDate& du, const QDate& au, int codeArt = 0, int codeFour = 0) {
    TParametresEdition p;
    p.code_art = codeArt;
    p.code_four = codeFour;
    p.periode_du = du;
    p.periode_au = au;
    p.fait_le = Le(30, 6);
    return p;
}

// All printed lines in one string, shown when a check fails.
QString Lignes(const FichierFournisseurs& f) {
    return f.lignes().join(u'\n');
}

} // namespace

// Two articles moved in March, one only in February; article 1 bought twice on 2 March at two
// prices and sent out once.
class StockParArticleTest : public testing::Test {
protected:
    void SetUp() override {
        f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
        f.article(1, QStringLiteral("RIZ"));
        f.article(2, QStringLiteral("SUCRE"));
        f.article(3, QStringLiteral("SEL"));
        // Arguments are number, article, kind, date, quantity and unit price, with an optional
        // supplier last; dates are day then month. Kind 10 is a purchase and 22 an exit.
        f.mouvement(1, 1, 10, Le(2, 3), 5, 10);
        f.mouvement(2, 1, 10, Le(2, 3), 5, 12);
        f.mouvement(3, 1, 22, Le(2, 3), 3, 10);
        // On the last day of March, so it must be counted.
        f.mouvement(4, 2, 10, Le(31, 3), 4, 50);
        f.mouvement(5, 3, 10, Le(28, 2), 1, 1);
        // One day after the period, with a value of 10 000 that would stand out in the totals of
        // article 2 if the upper bound let it through.
        f.mouvement(6, 2, 10, Le(1, 4), 100, 100);
    }
    FichierFournisseurs f;
};

TEST_F(StockParArticleTest, EveryArticleThatMovedOneLinePerDayAndPrice) {
    ASSERT_TRUE(f.produire(StockParArticle, Periode(Le(1, 3), Le(31, 3))));
    const QString texte = f.texte();
    EXPECT_TRUE(texte.contains(QStringLiteral("STOCK PAR ARTICLE")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Période du 01/03/2009 au 31/03/2009")));
    EXPECT_TRUE(texte.contains(qtest::kVille + QStringLiteral(", Le 30/06/2009")));
    EXPECT_EQ(fournisseurs::LieuEtDate(QStringLiteral(" "), QDate(2009, 6, 30)),
              QStringLiteral("Le 30/06/2009"))
        << "no place, no comma";
    // The heading is printed once per article, not once per line.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("Article : 1 - RIZ")).size(), 1)
        << Lignes(f).toStdString();
    EXPECT_EQ(f.lignesAvec(QStringLiteral("Article : 2 - SUCRE")).size(), 1);
    EXPECT_TRUE(f.lignesAvec(QStringLiteral("SEL")).isEmpty()) << "moved only in February";
    // The two purchases at two prices, and the exit at its own price.
    const QStringList jour = f.lignesAvec(QStringLiteral("02/03/2009"));
    // Three lines for one day: the purchases differ in price, and the exit keeps its own line
    // although it has the same price as the first purchase.
    ASSERT_EQ(jour.size(), 3) << Lignes(f).toStdString();
    EXPECT_EQ(jour.filter(QStringLiteral("5.00 10.00 50.00")).size(), 1);
    EXPECT_EQ(jour.filter(QStringLiteral("5.00 12.00 60.00")).size(), 1);
    EXPECT_EQ(jour.filter(QStringLiteral("3.00 10.00 30.00")).size(), 1);
}

TEST_F(StockParArticleTest, EachArticlesTotalsStartFromZero) {
    ASSERT_TRUE(f.produire(StockParArticle, Periode(Le(1, 3), Le(31, 3))));
    const QStringList totaux = f.lignesAvec(QStringLiteral("TOTAUX"));
    ASSERT_EQ(totaux.size(), 2) << Lignes(f).toStdString();
    // Quantities 5 + 5 and values 50 + 60 for the purchases, then 3 and 30 for the exit.
    EXPECT_EQ(totaux[0], QStringLiteral("TOTAUX 10.00 110.00 3.00 30.00"));
    // 4 at 50.00 and no exit. Sums carried over from article 1 would give 14.00 and 310.00
    // instead.
    EXPECT_EQ(totaux[1], QStringLiteral("TOTAUX 4.00 200.00 0.00 0.00"));
}

TEST_F(StockParArticleTest, OneArticleOrNothing) {
    // The third argument restricts the report to article 2, and its totals are the same as in the
    // full report.
    ASSERT_TRUE(f.produire(StockParArticle, Periode(Le(1, 3), Le(31, 3), 2)));
    EXPECT_TRUE(f.lignesAvec(QStringLiteral("RIZ")).isEmpty());
    EXPECT_EQ(f.lignesAvec(QStringLiteral("TOTAUX")),
              QStringList{QStringLiteral("TOTAUX 4.00 200.00 0.00 0.00")});
    // No movement of the article in the period, or an empty period: no document.
    EXPECT_FALSE(f.produire(StockParArticle, Periode(Le(1, 3), Le(31, 3), 3)));
    EXPECT_FALSE(f.produire(StockParArticle, Periode(Le(1, 5), Le(31, 5))));
}

TEST(StockParArticle, APageGoingOnWithAnArticleNamesItAgain) {
    FichierFournisseurs f;
    f.article(1, QStringLiteral("RIZ"));
    f.article(2, QStringLiteral("SUCRE"));
    // One exit a day from 1 January to 11 March: the dates all differ, so no two movements can
    // share a line and the 70 lines run past the first page.
    for (int i = 0; i < 70; ++i) {
        f.mouvement(i + 1, 1, 22, Le(1, 1).addDays(i), 1, 10);
    }
    // Gives page 2 an article that starts there, which must be named without "(suite)".
    f.mouvement(71, 2, 10, Le(15, 3), 1, 10);
    ASSERT_TRUE(f.produire(StockParArticle, Periode(Le(1, 1), Le(31, 3))));
    ASSERT_EQ(f.pages(), 2);
    EXPECT_FALSE(f.texte(1).contains(QStringLiteral("(suite)")));
    EXPECT_TRUE(f.texte(2).contains(QStringLiteral("Article : 1 - RIZ (suite)")))
        << f.texte(2).toStdString();
    EXPECT_FALSE(f.texte(2).contains(QStringLiteral("SUCRE (suite)")));
}

TEST(EtatDepenses, PurchasesPerSupplierWithinTheBoundsAndTheirTotal) {
    FichierFournisseurs f;
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
    f.fournisseur(2, QStringLiteral("ETS BENALI"), QStringLiteral("MEDEA"));
    f.fournisseur(3, QStringLiteral("EURL SANS ACHAT"), QStringLiteral("ALGER"));
    f.article(1, QStringLiteral("RIZ"));
    f.mouvement(1, 1, 10, Le(1, 3), 10, 100, 1); // first day
    f.mouvement(2, 1, 10, Le(31, 3), 5, 20, 1);  // last day
    f.mouvement(3, 1, 10, Le(15, 3), 2, 1250, 2);
    f.mouvement(4, 1, 22, Le(15, 3), 1, 100, 3); // an exit is no expense
    f.mouvement(5, 1, 10, Le(28, 2), 1, 100, 3); // before the period
    f.mouvement(6, 1, 10, Le(1, 4), 1, 100, 2);  // after it
    ASSERT_TRUE(f.produire(EtatDepenses, Periode(Le(1, 3), Le(31, 3))));
    EXPECT_TRUE(f.texte().contains(QStringLiteral("ETAT DES DEPENSES")));
    EXPECT_TRUE(f.texte().contains(QStringLiteral("Période du 01/03/2009 au 31/03/2009")));
    // 10 × 100 on the first day plus 5 × 20 on the last: losing either bound would change the
    // amount.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("SARL EL BARAKA / BLIDA")),
              QStringList{QStringLiteral("1 1 SARL EL BARAKA / BLIDA 1 100.00")});
    EXPECT_EQ(f.lignesAvec(QStringLiteral("ETS BENALI / MEDEA")),
              QStringList{QStringLiteral("2 2 ETS BENALI / MEDEA 2 500.00")});
    // Supplier 3 has only an exit and a purchase made before the period, so its absence shows that
    // both are left out.
    EXPECT_TRUE(f.lignesAvec(QStringLiteral("SANS ACHAT")).isEmpty());
    // 1 100 + 2 500. The purchase of 1 April would have made it 3 700.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("T O T A L")),
              QStringList{QStringLiteral("T O T A L ................... 3 600.00")});
    // A period without purchases gives no document at all, rather than a total of zero.
    EXPECT_FALSE(f.produire(EtatDepenses, Periode(Le(1, 5), Le(31, 5))));
}

TEST(ListeFournisseurs, AccountTextLeavesOutWhatCannotBeRead) {
    FichierFournisseurs f;
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
    // The four values after the town are the parts of the account number; the second and the last
    // are null here.
    f.fournisseur(2, QStringLiteral("ETS BENALI"), QStringLiteral("MEDEA"), QStringLiteral("002"),
                  QVariant(), QStringLiteral("9876543210"), QVariant());
    // No parameter is set, not even the issue date, which is why the document falls back on the
    // date checked below.
    ASSERT_TRUE(f.produire(ListeFournisseurs, {}));
    EXPECT_TRUE(f.texte().contains(QStringLiteral("LISTE DES FOURNISSEURS")));
    // Today as the data module knows it.
    EXPECT_TRUE(f.texte().contains(qtest::kVille + QStringLiteral(", Le 15/06/2009")));
    EXPECT_EQ(f.lignesAvec(QStringLiteral("BARAKA")),
              QStringList{QStringLiteral("1 SARL EL BARAKA / BLIDA 001-00123-0123456789-45")});
    // A null part leaves its place empty but keeps its hyphens, so the parts that remain stay in
    // position.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("BENALI")),
              QStringList{QStringLiteral("2 ETS BENALI / MEDEA 002--9876543210-")});
}

TEST(FicheFournisseur, PurchasesOfThePeriodUnderTheSupplierHeader) {
    FichierFournisseurs f;
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
    f.fournisseur(2, QStringLiteral("ETS BENALI"), QStringLiteral("MEDEA"));
    f.article(1, QStringLiteral("RIZ"));
    f.mouvement(1, 1, 10, Le(1, 3), 10, 100, 1);
    f.mouvement(2, 1, 10, Le(31, 3), 5, 20.5, 1);
    // Three movements that must not appear: one a day too late, one of another supplier, one that
    // is an exit.
    f.mouvement(3, 1, 10, Le(1, 4), 7, 10, 1);
    f.mouvement(4, 1, 10, Le(15, 3), 7, 10, 2);
    f.mouvement(5, 1, 22, Le(15, 3), 7, 10, 1);
    ASSERT_TRUE(f.produire(FicheFournisseur, Periode(Le(1, 3), Le(31, 3), 0, 1)));
    const QString texte = f.texte();
    for (const QString& attendu :
         {QStringLiteral("ETAT INDIVIDUEL"), QStringLiteral("FOURNISSEUR"),
          QStringLiteral("SARL EL BARAKA"), QStringLiteral("025 11 22 33"),
          QStringLiteral("09/00-1234567 B 01"), QStringLiteral("0123456789"),
          QStringLiteral("RECEPTIONS"), QStringLiteral("PAIEMENTS"), QStringLiteral("No des Mdts"),
          QStringLiteral("المورد")}) {
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString();
    }
    // The two bounds of the period, in date order: 10 × 100 and 5 × 20.50. Amounts on the card
    // have no blank between thousands, unlike those of the statement of expenses.
    EXPECT_EQ(f.lignesAvec(QStringLiteral("RIZ")),
              (QStringList{QStringLiteral("01/03/2009 RIZ 10.00 100.00 1000.00"),
                           QStringLiteral("31/03/2009 RIZ 5.00 20.50 102.50")}))
        << Lignes(f).toStdString();
    const QStringList periode = f.lignesAvec(QStringLiteral("01/03/2009 31/03/2009"));
    EXPECT_EQ(periode.size(), 1) << Lignes(f).toStdString();
}

TEST(FicheFournisseur, HeaderAndEmptyTableWithoutPurchasesNothingWithoutSupplier) {
    FichierFournisseurs f;
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
    // Unlike the stock report and the statement of expenses, the card is produced even when the
    // period holds no purchase.
    ASSERT_TRUE(f.produire(FicheFournisseur, Periode(Le(1, 3), Le(31, 3), 0, 1)));
    EXPECT_EQ(f.pages(), 1);
    const QString texte = f.texte();
    EXPECT_TRUE(texte.contains(QStringLiteral("SARL EL BARAKA")));
    EXPECT_TRUE(texte.contains(QStringLiteral("DESIGNATION DES FOURNITURES")));
    // No purchase line: a day followed by a designation.
    EXPECT_TRUE(f.lignes()
                    .filter(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/2009 [A-Z]")))
                    .isEmpty())
        << Lignes(f).toStdString();
    // No supplier given, then a code that does not exist.
    for (int code : {0, 9}) {
        EXPECT_FALSE(f.produire(FicheFournisseur, Periode(Le(1, 3), Le(31, 3), 0, code))) << code;
    }
}

// The lines left for payments written by hand fill what the last page of purchases leaves, and
// never make a page of their own.
TEST(FicheFournisseur, BlankLinesNeverMakeAPageOfTheirOwn) {
    FichierFournisseurs f;
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
    f.article(1, QStringLiteral("RIZ"));
    // The first page holds 15 purchases, the second 26 more; with 10 or 15 (41) purchases the
    // six blank lines no longer fit below them.
    const std::pair<int, int> cas[] = {{10, 1}, {15, 1}, {16, 2}, {41, 2}};
    int n = 0;
    for (const auto& [achats, pages] : cas) {
        while (n < achats) {
            ++n;
            // The remainder keeps every date between 1 and 28 March, inside the period, while the
            // price 10 + n differs for each purchase so that no two are alike.
            f.mouvement(n, 1, 10, Le(1, 3).addDays(n % 28), 1, 10 + n, 1);
        }
        ASSERT_TRUE(f.produire(FicheFournisseur, Periode(Le(1, 3), Le(31, 3), 0, 1)));
        EXPECT_EQ(f.pages(), pages) << achats << " purchases";
        // The last page must carry at least one purchase, otherwise it would hold nothing but
        // blank lines.
        EXPECT_TRUE(f.texte(f.pages()).contains(QStringLiteral("RIZ"))) << achats << " purchases";
    }
}

namespace {

// The program's side: messages may be shown; the reports handed over are counted.
class TContexteInteractif final : public TContexteDocument {
public:
    // Only a reference to the list is kept: the list must outlive the context.
    explicit TContexteInteractif(const TListeDenrees& liste) : m_liste(liste) {}
    const TListeDenrees& Liste() const override { return m_liste; }
    // Accepts the report without displaying it; the count lets a test prove that none was handed
    // over.
    bool Montrer(TEtat&) override {
        ++montres;
        return true;
    }
    // Being interactive is what makes silence meaningful in the test below: a document that shows
    // no message here does so by its own choice.
    bool Interactif() const override { return true; }
    QWidget* Parent() const override { return nullptr; }
    std::unique_ptr<IProgressionDocument> Progression() override {
        return std::make_unique<TProgressionMuette>();
    }
    QString FichierSortie() const override { return {}; }
    int montres = 0;

private:
    const TListeDenrees& m_liste;
};

} // namespace

// Only the card says why its selection failed; the other documents stay silent.
TEST(FicheFournisseur, FailedSelectionShowsTheEngineText) {
    FichierFournisseurs f;
    f.fournisseur(1, QStringLiteral("SARL EL BARAKA"), QStringLiteral("BLIDA"));
    f.facture(1, 1, Le(3, 4), Le(1, 3), Le(31, 3));
    // Makes the selections that read the articles fail, while the supplier and the invoice stay in
    // place.
    f.sql(QStringLiteral("drop table articles"));
    TContexteInteractif ctx(f.liste());
    EXPECT_FALSE(FactureAchat(
        [] {
            TParametresEdition p;
            p.code_four = 1;
            p.num_facture = 1;
            return p;
        }(),
        ctx));
    EXPECT_FALSE(StockParArticle(Periode(Le(1, 3), Le(31, 3)), ctx));
    // Checked before an answer is queued, so that the single message counted further down can only
    // come from the card.
    EXPECT_TRUE(f.dialogues().asked().isEmpty()) << f.dialogues().transcript().toStdString();

    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_FALSE(FicheFournisseur(Periode(Le(1, 3), Le(31, 3), 0, 1), ctx));
    ASSERT_EQ(f.dialogues().asked().size(), 1);
    // The engine's own text names the dropped table.
    EXPECT_TRUE(f.dialogues().asked()[0].text.contains(QStringLiteral("articles")))
        << f.dialogues().asked()[0].text.toStdString();
    // A failed selection hands over no report, for any of the three documents.
    EXPECT_EQ(ctx.montres, 0);
}

// Names with quotes, "%" and Arabic go through every supplier document unchanged.
TEST(DocumentsFournisseurs, NamesWithQuotesPercentAndArabic) {
    FichierFournisseurs f;
    // As long as the columns allow: the lines grow rather than cut or overlap.
    const QString nom =
        QStringLiteral("L'EPI D'OR %1 100% مؤسسة النور للتجارة والتوزيع SARL ALIMENTATION");
    // Quotes, a "%2" and an SQL statement in one address: text pasted into a query or passed
    // through arg() a second time would come out changed or do damage.
    const QString adresse = QStringLiteral("2 RUE 'X' %2; DROP TABLE stock; CITE 1200 LOGTS BT");
    f.fournisseur(1, nom, adresse);
    f.article(1, QStringLiteral("PATE D'ARACHIDE %s"));
    f.facture(1, 1, Le(3, 4), Le(1, 3), Le(31, 3));
    f.mouvement(1, 1, 10, Le(2, 3), 4, 250);
    // The label names the document in failure messages and in the kept copy, and also decides
    // below which name is looked for.
    struct Cas {
        const char* document;
        TFonctionDocument fonction;
        TParametresEdition p;
    } cas[] = {
        {"invoice", FactureAchat,
         [] {
             TParametresEdition p;
             p.code_four = 1;
             p.num_facture = 1;
             p.fait_le = Le(3, 4);
             return p;
         }()},
        {"expenses", EtatDepenses, Periode(Le(1, 3), Le(31, 3))},
        {"suppliers", ListeFournisseurs, {}},
        {"stock", StockParArticle, Periode(Le(1, 3), Le(31, 3))},
        {"card", FicheFournisseur, Periode(Le(1, 3), Le(31, 3), 0, 1)},
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(f.produire(c.fonction, c.p)) << c.document;
        f.garder(QStringLiteral("noms-") + QString::fromLatin1(c.document));
        // Long names may wrap, so line breaks and runs of blanks are reduced to single blanks
        // before searching.
        const QString texte = f.texte().simplified();
        // The stock report is checked by its article name, the other four by the supplier's. The
        // conversion to std::string makes this a comparison of text rather than of pointers.
        const bool parNom = std::string(c.document) != "stock";
        if (parNom) {
            EXPECT_TRUE(texte.contains(QStringLiteral("L'EPI D'OR %1 100%")))
                << c.document << "\n"
                << texte.toStdString();
            // One of the two Arabic words is enough, so the check does not depend on both being
            // read back whole.
            EXPECT_TRUE(texte.contains(QStringLiteral("مؤسسة")) ||
                        texte.contains(QStringLiteral("النور")))
                << c.document;
        } else {
            EXPECT_TRUE(texte.contains(QStringLiteral("PATE D'ARACHIDE %s")))
                << texte.toStdString();
        }
    }
    // The table still exists with its single movement: the statement written in the address was
    // handled as plain text.
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")).toInt(), 1);
}
