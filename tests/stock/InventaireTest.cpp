#include "FichierGestion.h"
#include "UClotureMois.h"
#include "UCodes.h"
#include "UDepenseMensuelle.h"
#include "UHistorique.h"
#include "UInventaire.h"
#include "UListeDenrees.h"
#include "UMenuJour.h"
#include "UPeremption.h"
#include "UStockSuivi.h"

#include <gtest/gtest.h>

#include <functional>

using qtest::FichierGestion;
using qtest::J;

namespace {

int K(int jour, int mois, int annee = 2009) {
    return annee * 10000 + mois * 100 + jour;
}

// ---- best-before dates, oldest entries out first ----

struct CasRepartition {
    const char* nom;
    double stock;
    int cle;
    std::vector<TLotPeremption> attendu;
    std::vector<TPertePerimee> perimees = {};
};

TEST(PeremptionTest, StockOnHandIsMadeOfTheLatestEntries) {
    // Opening 5 (no row), then in this order: 20 (best before 01/03), 10 undated,
    // 30 (15/02), 8 (10/02: dated before the one before it).
    const std::vector<TEntreeDatee> entrees = {{K(10, 1), 20, J(1, 3)},
                                               {K(15, 1), 10, QDate()},
                                               {K(20, 1), 30, J(15, 2)},
                                               {K(25, 1), 8, J(10, 2)}};
    const CasRepartition cas[] = {
        // 8 + 30 + 10 = 48, the last 2 from the entry of the 10th.
        {"after every entry",
         50,
         K(26, 1),
         {{J(10, 2), 8}, {J(15, 2), 30}, {J(1, 3), 2}, {QDate(), 10}}},
        // The entry of the 25th is not there yet: 30 + 10 + 5.
        {"before the last entry", 45, K(22, 1), {{J(15, 2), 30}, {J(1, 3), 5}, {QDate(), 10}}},
        // 68 from the entries, the opening's 5 and 2 more are undated.
        {"more than the entries",
         75,
         K(26, 1),
         {{J(10, 2), 8}, {J(15, 2), 30}, {J(1, 3), 20}, {QDate(), 17}}},
        {"only the newest", 6, K(31, 1), {{J(10, 2), 6}}},
        // On 12/02, 5 declared spoilt: 50 were on hand as above; the 8 of 10/02 were past their
        // date, 5 of them went.
        {"a spoilt-goods loss",
         45,
         K(12, 2),
         {{J(10, 2), 3}, {J(15, 2), 30}, {J(1, 3), 2}, {QDate(), 10}},
         {{K(12, 2), 5}}},
        // 20 declared spoilt on 20/02: the 8 of 10/02 and 12 of 15/02 (both past), not the
        // undated stock that is older.
        {"more spoilt than past one date",
         30,
         K(20, 2),
         {{J(15, 2), 18}, {J(1, 3), 2}, {QDate(), 10}},
         {{K(20, 2), 20}}},
        // A loss declared later is not counted yet.
        {"a loss after the day",
         50,
         K(26, 1),
         {{J(10, 2), 8}, {J(15, 2), 30}, {J(1, 3), 2}, {QDate(), 10}},
         {{K(12, 2), 5}}},
        {"nothing on hand", 0, K(31, 1), {}},
    };
    for (const CasRepartition& c : cas) {
        const std::vector<TLotPeremption> lots = RepartirStock(c.stock, entrees, c.cle, c.perimees);
        ASSERT_EQ(lots.size(), c.attendu.size()) << c.nom;
        for (std::size_t i = 0; i < lots.size(); ++i) {
            EXPECT_EQ(lots[i].peremption, c.attendu[i].peremption) << c.nom << " lot " << i;
            EXPECT_DOUBLE_EQ(lots[i].quantite, c.attendu[i].quantite) << c.nom << " lot " << i;
        }
    }
}

TEST(PeremptionTest, FoodstuffsToWatchFromTheFile) {
    FichierGestion f;
    f.article(1, "LAIT", 0, 10);
    f.article(2, "RIZ", 0, 5);
    f.article(3, "SEL", 0, 2); // no date at all
    f.mouvement(1, 1, 10, J(2, 1), 12, 10);
    f.mouvement(2, 1, 10, J(5, 1), 20, 10);
    f.mouvement(3, 1, 22, J(6, 1), 15, 10); // takes 12 of the 2nd and 3 of the 5th
    f.mouvement(4, 2, 10, J(2, 1), 40, 5);
    f.mouvement(5, 3, 10, J(2, 1), 40, 2);
    f.sql(QStringLiteral("update stock set peremption='2009-01-15' where num_mvt=1"));
    f.sql(QStringLiteral("update stock set peremption='2009-01-20' where num_mvt=2"));
    f.sql(QStringLiteral("update stock set peremption='2009-03-01' where num_mvt=4"));
    TIndexPeremptions index;
    ASSERT_TRUE(index.Construire(f.module().Database1));
    EXPECT_EQ(index.Codes(), (std::vector<int>{1, 2}));

    const QDate jour = J(7, 1);
    std::map<int, double> stocks;
    for (const TBilanDenree& b : CalculerBilansSQL(jour)) {
        stocks[b.CODE_ART] = b.QuantiteRestes();
    }
    const auto stockDe = [&](int code) { return stocks[code]; };
    // LAIT: 17 on hand, all from the entry of the 5th (best before 20/01).
    std::vector<TDenreeASurveiller> d = index.ASurveiller(jour, 15, stockDe);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].code, 1);
    EXPECT_EQ(d[0].premiere, J(20, 1));
    EXPECT_DOUBLE_EQ(d[0].quantitePremiere, 17);
    EXPECT_EQ(AlertePeremption(d[0], QStringLiteral("KG")),
              QStringLiteral("Attention : 17.00 KG expirent le 20/01/2009"));
    // Within 13 days: not yet; on the 20th past it counts too.
    EXPECT_TRUE(index.ASurveiller(jour, 12, stockDe).empty());
    EXPECT_EQ(index.ASurveiller(J(25, 1), 0, stockDe).size(), 1u);
    // Both, the earliest date first, when the span reaches March.
    d = index.ASurveiller(jour, 60, stockDe);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1].code, 2);
    EXPECT_DOUBLE_EQ(d[1].quantiteEchue, 40);
}

// ---- losses and surpluses against every figure ----

// RIZ: 100 at 6.00 on 31/12; on 05/01 a lunch exit of 10, a loss of 5, a surplus of 3, all at
// 6.00, and 100 persons at lunch.
class PertesFigures : public ::testing::Test {
protected:
    void SetUp() override {
        f.article(1, "RIZ", 100, 6);
        f.mouvement(1, 1, 22, J(5, 1), 10, 6);
        f.mouvement(2, 1, NAT_PERTE, J(5, 1), 5, 6);
        f.mouvement(3, 1, 10, J(5, 1), 3, 6);
        f.sql(QStringLiteral("update stock set motif='Périmé' where num_mvt=2"));
        f.sql(QStringLiteral("update stock set motif='Excédent d''inventaire' where num_mvt=3"));
        f.effectif(J(5, 1), 1, 0, 100, 0, 0);
    }
    FichierGestion f;
};

TEST_F(PertesFigures, StockAndValueCountLossesConsumptionDoesNot) {
    struct Cas {
        const char* figure;
        std::function<double()> valeur;
        double attendu;
    };
    const auto bilan = [] {
        const std::vector<TBilanDenree> b = CalculerBilansSQL(J(5, 1));
        return b.empty() ? TBilanDenree{} : b.front();
    };
    TListeDenrees liste(nullptr, J(5, 1));
    const THistorique historique;
    const auto jourHist = [&historique]() -> const TJourHistorique& {
        return historique.Jours()[static_cast<std::size_t>(historique.Indice(J(5, 1)))];
    };
    const TMenuJour menu(J(5, 1));
    const TDepense_Mensuelle mois(J(5, 1));
    const Cas cas[] = {
        // Stock and value: every exit, the loss among them.
        {"sheet: exits of the day (quantity)", [&] { return bilan()[TBilanDenree::QteSortieJour]; },
         15},
        {"sheet: remains (quantity)", [&] { return bilan().QuantiteRestes(); }, 88},
        {"sheet: remains (value)", [&] { return bilan().ValeurRestes(); }, 528},
        {"day index: remains (value)", [&] { return liste.FindArticle(1)->ValeurRestes(); }, 528},
        {"day index: store's value", [&] { return liste.ValeurMagasinFinJournee(); }, 528},
        {"history: end value", [&] { return jourHist().valeurFin; }, 528},
        {"history: losses", [&] { return jourHist().pertes; }, 30},
        // Consumption: the meal only.
        {"history: exits", [&] { return jourHist().totalSorties; }, 60},
        {"history: expense per person", [&] { return jourHist().depenseParPersonne; }, 0.6},
        {"menu: lunch value", [&] { return menu.ValeurRepas(2); }, 60},
        {"menu: cost per person", [&] { return menu.CoutParPersonne(); }, 0.6},
        {"day index: meals' exits",
         [&] {
             std::array<double, 4> v{};
             liste.SortiesParRepas(J(5, 1), v);
             return v[0] + v[1] + v[2] + v[3];
         },
         60},
        {"month: expense of the month", [&] { return mois.MoisEnCours().valeurTotale; }, 60},
        {"month: cost per person", [&] { return mois.MoisEnCours().coutParPersonne; }, 0.6},
        // A surplus is no purchase.
        {"supplier 0 has no invoice amount",
         [&] { return f.module().MontantFacture(0, J(1, 1), J(31, 1)).isEmpty() ? 0.0 : 1.0; }, 0},
    };
    for (const Cas& c : cas) {
        EXPECT_NEAR(c.valeur(), c.attendu, 1e-9) << c.figure;
    }
}

TEST_F(PertesFigures, KitchenAndSupplierDocumentsLeaveThemOut) {
    // What the issue note and the canteen sheet read: exits to meals only.
    EXPECT_EQ(f.lire(QStringLiteral("select num_mvt from stock where nat_op>=20 and "
                                    "nat_op<>29 order by num_mvt")),
              QStringLiteral("1"));
    // The surplus has no supplier: no supplier list, statement or invoice joins it.
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock s, fournisseur f where "
                                      "s.code_four=f.code_four and s.num_mvt=3")),
              QStringLiteral("0"));
    EXPECT_EQ(f.valeur(QStringLiteral("select code_four from stock where num_mvt=3")),
              QStringLiteral("0"));
}

// ---- the count ----

struct CasQuantite {
    const char* texte;
    bool refusee;
    std::optional<double> quantite;
};

TEST(InventaireTest, CountedQuantitiesAreReadStrictly) {
    const CasQuantite cas[] = {
        {"12.5", false, 12.5},    {" 7 ", false, 7},   {"0", false, 0},    {"3.", false, 3},
        {"", false, {}},          {"   ", false, {}},  {"12,5", true, {}}, {"1 200", true, {}},
        {"12KG", true, {}},       {"douze", true, {}}, {"-3", true, {}},   {"1e3", true, {}},
        {"9999999999", true, {}},
    };
    for (const CasQuantite& c : cas) {
        const TQuantiteLue l = LireQuantiteComptee(QString::fromUtf8(c.texte));
        EXPECT_EQ(l.Refusee(), c.refusee) << c.texte;
        EXPECT_EQ(l.quantite, c.quantite) << c.texte;
        EXPECT_EQ(l.erreur.isEmpty(), l.error.isEmpty()) << c.texte;
    }
    EXPECT_EQ(LireQuantiteComptee(QStringLiteral("12,5")).erreur,
              QStringLiteral("« 12,5 » : le séparateur décimal est le point (12.5)."));
}

// Three foodstuffs on 31/01: RIZ 100 at 6.00 then 20 at 7.00 (book 120, worth 740); SEL 50
// at 2.00; HUILE nothing; supplier 4 is RIZ's.
class InventaireFichier : public ::testing::Test {
protected:
    void SetUp() override {
        f.article(1, "RIZ", 100, 6);
        f.article(2, "SEL", 50, 2);
        f.article(3, "HUILE", 0, 9);
        f.sql(QStringLiteral("update articles set code_four=4 where code_art=1"));
        f.mouvement(1, 1, 10, J(10, 1), 20, 7);
    }
    TInventaire compte(const QDate& jour) {
        return TInventaire::Preparer(jour, CalculerBilansSQL(jour));
    }
    FichierGestion f;
};

TEST_F(InventaireFichier, ValidatingPostsOneLossOrSurplusPerDifference) {
    TInventaire inv = compte(J(31, 1));
    ASSERT_EQ(inv.Lignes().size(), 3u);
    TLigneInventaire& riz = *inv.Ligne(1);
    EXPECT_DOUBLE_EQ(riz.livre, 120);
    EXPECT_DOUBLE_EQ(riz.valeurLivre, 740);
    EXPECT_DOUBLE_EQ(riz.pu, 6.17); // 740 / 120 to the cent
    riz.compte = 111.5;             // 8.50 short
    inv.Ligne(2)->compte = 50;      // as booked
    inv.Ligne(3)->compte = 4;       // found, at the article's price
    EXPECT_DOUBLE_EQ(riz.Ecart(), -8.5);
    EXPECT_DOUBLE_EQ(riz.ValeurEcart(), -52.45);
    const TInventaire::TTotaux t = inv.Totaux();
    EXPECT_DOUBLE_EQ(t.valeurLivre, 840);
    EXPECT_DOUBLE_EQ(t.pertes, 52.45);
    EXPECT_DOUBLE_EQ(t.excedents, 36);
    EXPECT_DOUBLE_EQ(t.valeurComptee, 840 - 52.45 + 36);
    EXPECT_EQ(t.ecarts, 2);

    int postes = -1;
    EXPECT_EQ(inv.Valider(f.module(), QStringLiteral("ALI"), &postes), QString());
    EXPECT_EQ(postes, 2);
    EXPECT_EQ(f.lire(QStringLiteral("select code_art||':'||nat_op||':'||quantite||':'||pu||':'||"
                                    "code_four||':'||motif||':'||date_op from stock where "
                                    "num_mvt>1 order by num_mvt")),
              QStringLiteral("1:29:8.5:6.17:4:Écart d'inventaire:2009-01-31|"
                             "3:10:4.0:9.0:0:Excédent d'inventaire:2009-01-31"));
    // The books now say what was counted; the store lost 8.5 x 6.17 and gained 4 x 9 (the
    // report rounds each line to the cent, the file keeps quantity x price).
    const TInventaire apres = compte(J(31, 1));
    EXPECT_DOUBLE_EQ(apres.Lignes()[0].livre, 111.5);
    EXPECT_DOUBLE_EQ(apres.Lignes()[2].livre, 4);
    TListeDenrees liste(nullptr, J(31, 1));
    EXPECT_NEAR(liste.ValeurMagasinFinJournee(), 840 - 8.5 * 6.17 + 36, 1e-6);
    EXPECT_EQ(ValeurInventaire(f.module(), J(31, 1)), std::optional<double>(t.valeurComptee));
    EXPECT_EQ(ValeurInventaire(f.module(), J(30, 1)), std::nullopt);
    // One journal entry per movement posted, naming the user.
    QStringList journal;
    for (const Registre::TEntree& e : Registre::LireJournal(f.module().Database1)) {
        journal << e.utilisateur + u':' + e.action + u':' + e.table + u':' + e.cle;
    }
    EXPECT_EQ(journal, (QStringList{QStringLiteral("ALI:ajout:STOCK:NUM_MVT=2"),
                                    QStringLiteral("ALI:ajout:STOCK:NUM_MVT=3")}));
}

TEST_F(InventaireFichier, RefusedCountsPostNothing) {
    // A later exit that the loss would leave short: refused by the stock check, naming the day.
    f.mouvement(2, 1, 22, J(5, 2), 115, 6);
    TInventaire inv = compte(J(31, 1));
    inv.Ligne(1)->compte = 110;
    inv.Ligne(3)->compte = 2; // a surplus in the same count is not posted either
    const QString refus = inv.Valider(f.module(), QStringLiteral("ALI"));
    EXPECT_NE(refus.indexOf(QStringLiteral("05/02/2009")), -1) << refus.toStdString();
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("2"));
    EXPECT_EQ(ValeurInventaire(f.module(), J(31, 1)), std::nullopt);

    // A day of a closed month.
    f.sql(QStringLiteral("delete from stock where num_mvt=2"));
    CloturerMois(f.module(), 2009, 1);
    const QString clos = inv.Valider(f.module(), QStringLiteral("ALI"));
    EXPECT_TRUE(clos.startsWith(QStringLiteral("Le mois de janvier 2009 est clôturé depuis le ")))
        << clos.toStdString();
    EXPECT_TRUE(clos.endsWith(QStringLiteral("un inventaire ne peut pas y être enregistré.")))
        << clos.toStdString();
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("1"));

    // A day outside the management year.
    TInventaire ailleurs = compte(J(31, 12, 2010));
    ailleurs.Ligne(2)->compte = 1;
    EXPECT_EQ(ailleurs.Valider(f.module(), {}),
              QStringLiteral("Le 31/12/2010 n'est pas un jour de la gestion 2009."));
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("1"));
}

TEST_F(InventaireFichier, AnUnfinishedCountIsSavedAndResumed) {
    TInventaire inv = compte(J(31, 1));
    inv.Ligne(1)->compte = 119;
    EXPECT_EQ(inv.Enregistrer(f.module()), QString());
    EXPECT_TRUE(InventaireEnCours(f.module(), J(31, 1)));
    EXPECT_FALSE(InventaireEnCours(f.module(), J(30, 1)));

    f.rouvrir();
    TInventaire repris = compte(J(31, 1));
    EXPECT_EQ(repris.Reprendre(f.module()), 1);
    EXPECT_EQ(repris.Ligne(1)->compte, std::optional<double>(119));
    EXPECT_EQ(repris.Ligne(2)->compte, std::nullopt);
    // Validated, the saved counts of the day are gone.
    EXPECT_EQ(repris.Valider(f.module(), {}), QString());
    EXPECT_FALSE(InventaireEnCours(f.module(), J(31, 1)));
}

TEST(SuiviColonnesTest, AnOlderFileGainsTheColumnsAndNothingElse) {
    FichierGestion f;
    f.article(1, "RIZ", 10, 1);
    f.mouvement(1, 1, 10, J(2, 1), 5, 1);
    // As an older file has it: the columns and tables dropped.
    for (const char* s : {"drop table inventaire_compte", "drop table inventaire_valide",
                          "drop table inventaire_ligne", "alter table stock drop column peremption",
                          "alter table stock drop column motif"}) {
        f.sql(QString::fromLatin1(s));
    }
    EXPECT_FALSE(ColonnesSuiviPresentes(f.module().Database1));
    f.rouvrir();
    EXPECT_TRUE(ColonnesSuiviPresentes(f.module().Database1));
    EXPECT_TRUE(TableComptesPresente(f.module().Database1));
    EXPECT_EQ(f.lire(QStringLiteral("select num_mvt||':'||quantite||':'||coalesce(peremption,"
                                    "'-')||':'||coalesce(motif,'-') from stock")),
              QStringLiteral("1:5.0:-:-"));
}

} // namespace
