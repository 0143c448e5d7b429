// The data module over a management file: options, categories, new-row defaults, the price
// update, record filters, computed fields, saving and ad-hoc queries.

#include "EDatabaseError.h"
#include "FichierTest.h"
#include "ScriptedDialogs.h"
#include "UDB.h"

#include <gtest/gtest.h>

namespace {

// Balances of a fixed day, for the computed columns and the day filter.
class ListeFixe : public IListeDenrees {
public:
    QDate jour{2009, 3, 15};
    // Article code to the three figures of the day: stock of the day before, entries, exits.
    QMap<int, std::array<double, 3>> quantites;
    // Keeps the code of each Recompute in call order, so a test can see which articles were
    // recomputed and how many times.
    QList<int> recalculs;
    int affichages = 0;
    QDate WorkingDate() const override { return jour; }
    void Recompute(int code) override { recalculs << code; }
    void ShowSheetFigures() override { ++affichages; }
    // An unknown code returns false and leaves the three results untouched. The module must then
    // show zero balances and treat the article as not having moved.
    bool QuantitesJour(int code, double& v, double& e, double& s) const override {
        if (!quantites.contains(code)) {
            return false;
        }
        v = quantites[code][0];
        e = quantites[code][1];
        s = quantites[code][2];
        return true;
    }
};

// The texts and the switch are plain members a test sets directly. The module is not told of a
// change, so the test refreshes the table afterwards.
class Filtres : public IFiltresPrincipaux {
public:
    QString articles, fournisseurs;
    bool jour = false;
    QString FiltreArticles() const override { return articles; }
    bool EntreesSortiesJournee() const override { return jour; }
    QString FiltreFournisseurs() const override { return fournisseurs; }
};

class Donnees : public ::testing::Test {
protected:
    // Kept out of SetUp so that a test can first write its rows; the tables, options and
    // categories are read here. Activation comes last, when the balance list and the filters that
    // an active module consults are in place.
    void ouvrir() {
        ASSERT_EQ(m.Connecter(f.chemin()), "");
        m.LoadOptions();
        m.CreerListeCategories();
        auto l = std::make_unique<ListeFixe>();
        // The pointer is taken before the move, because the module owns the list afterwards. It
        // must not be used once the module has dropped its list, as Deconnecter and
        // LibererListeDenrees do.
        liste = l.get();
        m.SetListeDenrees(std::move(l));
        m.SetFiltres(&filtres);
        m.SetActif(true);
    }
    void SetUp() override {
        f.executer("insert into options values (2, 2009, 'FR', 'ORAN', 2)");
        // The fixed day lies outside management year 2009 on purpose: a date taken from today
        // without being brought back into the year would show.
        m.Aujourdhui = [] { return QDate(2010, 5, 20); };
    }

    FichierTest f;
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
    ListeFixe* liste = nullptr;
    Filtres filtres;
};

TEST_F(Donnees, TheModuleIsTheGlobalOneAndOpensEveryTable) {
    // Checked before ouvrir: constructing the module is enough to set the global pointer.
    EXPECT_EQ(fdb, &m);
    ouvrir();
    for (TTable* t : m.Tables()) {
        EXPECT_TRUE(t->Active()) << t->TableName().toStdString();
    }
    EXPECT_EQ(m.CheminBase, f.chemin());
    EXPECT_EQ(m.gestion, 2009);
    EXPECT_EQ(m.faita, "ORAN");
    // With these links STOCK shows the movements of the current article and FACTURES the invoices
    // of the current supplier. Several tests below move the master first for that reason.
    EXPECT_EQ(m.db_STOCK.MasterSource(), &m.db_ARTICLES);
    EXPECT_EQ(m.db_FACTURES.MasterSource(), &m.db_fournisseur);
    // Disconnecting undoes the whole of ouvrir: tables closed, both lists dropped, path cleared. A
    // pointer to either list taken earlier is invalid from here on.
    m.Deconnecter();
    EXPECT_FALSE(m.Connecte());
    EXPECT_FALSE(m.db_ARTICLES.Active());
    EXPECT_EQ(m.ListeCategories, nullptr);
    EXPECT_EQ(m.ListeDenrees(), nullptr);
    EXPECT_EQ(m.Tag, 0);
    EXPECT_TRUE(m.CheminBase.isEmpty());
}

TEST_F(Donnees, MissingTablesAreReportedAndTheOthersOpen) {
    // Two tables are dropped so that the report has two entries and the dividing line between them
    // can be checked.
    f.executer("drop table menu_liste; drop table etat_mensuel");
    const QString rapport = m.Connecter(f.chemin());
    EXPECT_TRUE(rapport.contains("menu_liste")) << rapport.toStdString();
    EXPECT_TRUE(rapport.contains("\r\n------------\r\n")) << rapport.toStdString();
    EXPECT_TRUE(m.db_ARTICLES.Active());
    EXPECT_FALSE(m.db_menu_liste.Active());
    QTemporaryDir dir;
    // Missing tables give a report and leave the rest usable, whereas a missing file throws.
    EXPECT_THROW(m.Connecter(dir.filePath("ABSENT.MDB")), EDatabaseError);
}

// One options row and what LoadOptions must make of it: the expected fields of the module, then
// the regime found in the file afterwards.
struct CasOptions {
    const char* nom;
    const char* preparation; // statements on the file before opening
    int organisme, gestion, regime;
    const char* langue;
    const char* regimeStocke; // stored regime afterwards ("" = NULL or no row)
};

class Options : public ::testing::TestWithParam<CasOptions> {};

TEST_P(Options, LoadOptionsReadsEachValueOnItsOwn) {
    const CasOptions& c = GetParam();
    FichierTest f;
    // Gives the file an options table without the regime column; LoadOptions must add it, as
    // checked below through FieldNames.
    f.executer("alter table options drop column regime");
    // The NoRow case has nothing to run and leaves the options table empty.
    if (*c.preparation) {
        f.executer(c.preparation);
    }
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
    // This year differs from those in the rows, so a gestion of 2011 shows that the year came from
    // today's date for want of a stored one.
    m.Aujourdhui = [] { return QDate(2011, 6, 1); };
    m.Connecter(f.chemin());
    m.LoadOptions();
    EXPECT_EQ(m.organisme, c.organisme);
    EXPECT_EQ(m.gestion, c.gestion);
    EXPECT_EQ(m.regime, c.regime);
    EXPECT_EQ(m.langue.toStdString(), c.langue);
    EXPECT_TRUE(m.Database1.FieldNames("options").contains("regime"));
    // Read from the file and not from the module, to prove that a regime worked out from the
    // organisation was written back.
    EXPECT_EQ(f.valeur("select regime from options").toStdString(), c.regimeStocke);
}

// Without a stored regime, organisation 1 gives 1 and organisation 3 gives 2, and the result is
// stored. With no row, or with organisation 0, the regime stays -1 and nothing is stored. In
// EmptyValues the year falls back to 2011 and the language to FR, one by one, while the regime 1
// already in the file is kept.
INSTANTIATE_TEST_SUITE_P(
    Donnees, Options,
    ::testing::Values(CasOptions{"HalfBoard", "insert into options values (1, 2009, 'FR', 'BLIDA')",
                                 1, 2009, 1, "FR", "1"},
                      CasOptions{"Boarding", "insert into options values (3, 2008, 'AR', '')", 3,
                                 2008, 2, "AR", "2"},
                      CasOptions{"NoRow", "", 0, 2011, -1, "FR", ""},
                      CasOptions{"NotPrepared", "insert into options values (0, 2009, 'FR', '')", 0,
                                 2009, -1, "FR", ""},
                      CasOptions{
                          "EmptyValues",
                          "insert into options values (4, null, null, null); "
                          "alter table options add column regime int; update options set regime=1",
                          4, 2011, 1, "FR", "1"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Donnees, CategoriesAreOrderedAndTheOldLabelsRenamed) {
    // The rows are inserted out of order to prove the sort by code. "Maitres (1)" appears under
    // codes 3 and 5, yet only code 3 becomes "Enseignants": the renaming looks at the code as well
    // as the label.
    f.executer("delete from categories; insert into categories values "
               "(4,'Maitres au pair','م'),(3,'Maitres (1)','أ'),(1,'Internes','د'),"
               "(5,'Maitres (1)','x')");
    ouvrir();
    const TListeCategories& l = *m.ListeCategories;
    ASSERT_EQ(l.Count(), 4);
    const char* attendus[] = {"Internes", "Enseignants", "Adjoint d'éducation", "Maitres (1)"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(l.Item(i), nullptr);
        EXPECT_EQ(l.Item(i)->position, i);
        EXPECT_EQ(l.Item(i)->lib_fr.toStdString(), attendus[i]);
    }
    // A position outside the list gives null at either end, and so does a code that is not in it;
    // callers must test the pointer.
    EXPECT_EQ(l.Item(4), nullptr);
    EXPECT_EQ(l.Item(-1), nullptr);
    // ParCode searches by category code and not by position: code 3 stands at position 1. Its
    // Arabic label is untouched by the renaming.
    EXPECT_EQ(l.ParCode(3)->lib_ar, "أ");
    EXPECT_EQ(l.ParCode(7), nullptr);
}

TEST_F(Donnees, ValidateDateClampsIntoTheManagementYear) {
    ouvrir();
    // A date outside the year goes to the nearest end of it and does not keep its day and month:
    // 15 March 2010 becomes 31 December 2009. Both ends belong to the year.
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2010, 3, 15), QDate(2009, 12, 31)},  {QDate(2008, 12, 31), QDate(2009, 1, 1)},
        {QDate(2009, 7, 4), QDate(2009, 7, 4)},     {QDate(2009, 1, 1), QDate(2009, 1, 1)},
        {QDate(2009, 12, 31), QDate(2009, 12, 31)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(m.ValidateDate(in), out) << in.toString().toStdString();
    }
}

TEST_F(Donnees, NewArticleAndMovementNumbers) {
    ouvrir();
    m.db_ARTICLES.Append();
    EXPECT_EQ(m.db_ARTICLES.FieldByName("CODE_ART").AsInteger(), 1) << "first article";
    EXPECT_EQ(m.db_ARTICLES.FieldByName("PU").AsFloat(), 0.0);
    EXPECT_TRUE(m.db_ARTICLES.FieldByName("VAL31DEC").IsNull());
    // The appended row was not stored, so cancelling it leaves the table empty for the numbering
    // below.
    m.db_ARTICLES.Cancel();

    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION, PU, PU31DEC) values "
               "(3,'RIZ',2.5,null),(7,'SEL',0.5,null),(5,'LAIT',2,3);"
               "insert into STOCK (NUM_MVT, CODE_ART, NAT_OP) values (40,7,10),(12,3,22)");
    m.db_ARTICLES.Refresh();
    m.db_ARTICLES.Append();
    // The next code is the highest plus one, 7 + 1 = 8; counting the three rows would give 4, and
    // following the last inserted one would give 6.
    EXPECT_EQ(m.db_ARTICLES.FieldByName("CODE_ART").AsInteger(), 8);
    m.db_ARTICLES.Cancel();

    // The movement number is the highest over every article, not the current one.
    ASSERT_TRUE(m.db_ARTICLES.FindKey({3}));
    m.db_STOCK.Append();
    // The current article, 3, has movement 12, but 40 under article 7 is the highest, so the new
    // number is 41.
    EXPECT_EQ(m.db_STOCK.FieldByName("NUM_MVT").AsInteger(), 41);
    EXPECT_EQ(m.db_STOCK.FieldByName("CODE_ART").AsInteger(), 3);
    EXPECT_EQ(m.db_STOCK.FieldByName("NAT_OP").AsInteger(), 10);
    // Both dates come from the working date of the foodstuff list, not from today, which is in
    // 2010 here.
    EXPECT_EQ(m.db_STOCK.FieldByName("DATE_OP").AsDate(), QDate(2009, 3, 15));
    EXPECT_EQ(m.db_STOCK.FieldByName("DATE_BL").AsDate(), QDate(2009, 3, 15));
    EXPECT_TRUE(m.db_STOCK.FieldByName("NUM_BC").IsNull());
    m.db_STOCK.Cancel();

    // Default price: the larger of PU and PU31DEC, an empty one counting 1.00.
    const std::pair<int, double> prix[] = {{3, 2.5}, {7, 1.0}, {5, 3.0}};
    // Article 3 compares 2.5 with an empty price counted as 1.00 and gives 2.5. Article 7 compares
    // 0.5 with 1.00 and gives 1.00. Article 5 compares 2 with 3 and gives 3.
    for (const auto& [code, pu] : prix) {
        ASSERT_TRUE(m.db_ARTICLES.FindKey({code}));
        m.db_STOCK.Append();
        EXPECT_EQ(m.db_STOCK.FieldByName("PU").AsFloat(), pu) << code;
        m.db_STOCK.Cancel();
    }
}

TEST_F(Donnees, PostedMovementUpdatesTheArticlesPriceAndRecomputes) {
    // RIZ has stock for the exit.
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION, PU, PU31DEC, QT31DEC) values "
               "(1,'RIZ',2.5,2,10),(2,'SEL',1,1,0)");
    ouvrir();
    ASSERT_TRUE(m.db_ARTICLES.FindKey({1}));
    struct Cas {
        int nature;
        QVariant prix;
        const char* puArticle;
    };
    // The cases build on one another. An exit at 2.75 changes the article's price just as an entry
    // does; a price of 0 and an empty one leave 2.75 in place; 3.125 is stored rounded to two
    // decimals as 3.13.
    const Cas cas[] = {
        {22, 2.75, "2.75"}, {10, 0.0, "2.75"}, {10, QVariant(), "2.75"}, {10, 3.125, "3.13"}};
    for (const Cas& c : cas) {
        m.db_STOCK.Append();
        m.db_STOCK.FieldByName("NAT_OP").SetValue(c.nature);
        m.db_STOCK.FieldByName("QUANTITE").SetValue(1);
        m.db_STOCK.FieldByName("PU").SetValue(c.prix);
        EXPECT_TRUE(m.SaveDataSet(m.db_STOCK, true));
        EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=1"), c.puArticle)
            << c.prix.toString().toStdString();
        // Saving rereads the articles to show the new price, and must not move them off article 1:
        // STOCK follows the current article, so the next movement would go to another one.
        EXPECT_EQ(m.db_ARTICLES.FieldByName("CODE_ART").AsInteger(), 1);
        EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=2"), "1.0");
    }
    EXPECT_EQ(m.db_ARTICLES.FieldByName("PU").AsString(), "3.13") << "the article list is fresh";
    // One recompute for each saved movement, including the two that left the price alone, since
    // the quantity changes the balance in any case.
    EXPECT_EQ(liste->recalculs, QList<int>({1, 1, 1, 1}));
    EXPECT_EQ(m.db_STOCK.RecordCount(), 4);
    // The count is noted just before the deletion, because the saves above may already have shown
    // the figures.
    const int avant = liste->affichages;
    m.db_STOCK.Delete();
    EXPECT_EQ(liste->recalculs.size(), 5);
    EXPECT_GT(liste->affichages, avant);
}

TEST_F(Donnees, SaveDataSetPostsCancelsAndReports) {
    f.executer("insert into fournisseur (code_four, nom_prenom) values (1,'ALI')");
    ouvrir();
    m.db_fournisseur.Append();
    m.db_fournisseur.FieldByName("nom_prenom").SetValue("OMAR");
    // With false the pending row is dropped and the result is false, so a caller can use the
    // result as "was it saved".
    EXPECT_FALSE(m.SaveDataSet(m.db_fournisseur, false));
    EXPECT_EQ(m.db_fournisseur.state(), TDataSet::dsBrowse);
    EXPECT_EQ(f.valeur("select count(*) from fournisseur"), "1");

    EXPECT_TRUE(m.SaveDataSet(m.db_fournisseur, true)) << "nothing pending, accepted";
    // With nothing pending the result simply repeats the choice: true for accept, false for
    // cancel.
    EXPECT_FALSE(m.SaveDataSet(m.db_fournisseur, false));

    m.db_fournisseur.Append();
    // Three characters where a key has two: the database refuses the row when it is posted, not
    // when the value is set.
    m.db_fournisseur.FieldByName("cle_controle").SetValue("123");
    // The answer must be queued before the save, since the message box opens inside the call and
    // waits for it.
    dialogs.answer(QMessageBox::Ok);
    EXPECT_FALSE(m.SaveDataSet(m.db_fournisseur, true));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(" --- :")) << dialogs.transcript().toStdString();
    EXPECT_TRUE(dialogs.asked()[0].text.contains("cle_controle"));
    // A refused row is also dropped: the table returns to browsing and nothing of the row remains
    // to be corrected.
    EXPECT_EQ(m.db_fournisseur.state(), TDataSet::dsBrowse);
    EXPECT_EQ(f.valeur("select count(*) from fournisseur"), "1");

    m.db_fournisseur.Append();
    // The next code is 1 + 1 = 2, as neither the cancelled row nor the refused one used up a
    // number.
    EXPECT_EQ(m.db_fournisseur.FieldByName("code_four").AsInteger(), 2);
    EXPECT_EQ(m.db_fournisseur.FieldByName("rsociale").AsString(), "");
    // New rows get empty texts, not NULL, while dates stay NULL because there is no empty date.
    EXPECT_FALSE(m.db_fournisseur.FieldByName("rsociale").IsNull());
    EXPECT_TRUE(m.db_fournisseur.FieldByName("daten").IsNull());
    EXPECT_TRUE(m.SaveDataSet(m.db_fournisseur, true));
    // An empty name followed by the default amount gives "0.0". Had the name been NULL, the whole
    // SQL expression would be NULL.
    EXPECT_EQ(f.valeur("select nom_prenom||montant_max from fournisseur where code_four=2"), "0.0");
}

TEST_F(Donnees, ReadOnlyFileSavesNothing) {
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values (1,'RIZ')");
    // The second argument opens the file for reading only. Accepting with nothing pending gives
    // true on a writable file, but false here.
    m.Connecter(f.chemin(), true);
    m.db_ARTICLES.First();
    EXPECT_FALSE(m.SaveDataSet(m.db_ARTICLES, true));
}

TEST_F(Donnees, GetQueryShowsTheEnginesMessageAndReturnsNothing) {
    ouvrir();
    dialogs.answer(QMessageBox::Ok);
    TQuery* q = m.GetQuery("select * from MENUS");
    // No table MENUS exists, so the engine refuses the statement. The user sees its message and
    // the caller gets a null pointer to test.
    EXPECT_EQ(q, nullptr);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("MENUS"));
    q = m.GetQuery("select count(*) as n from organismes");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->FieldByName("n").AsInteger(), 7);
    // FreeQuery clears the caller's pointer, and calling it again on the null pointer does
    // nothing.
    m.FreeQuery(q);
    EXPECT_EQ(q, nullptr);
    m.FreeQuery(q);
}

TEST_F(Donnees, ArticleFilterByNameAndDayMovements) {
    // Each row tries one rule of the name filter: other case, leading blank, word not at the
    // start, other name, no name, and a name without a code.
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values "
               "(1,'RIZ BLANC'),(2,'riz rond'),(3,' RIZ'),(4,'GRAINS DE RIZ'),(5,'SUCRE'),"
               "(6,null),(null,'RIZ SANS CODE')");
    ouvrir();
    // Article 1 has an exit, article 5 an entry, and article 3 a record with nothing but zeros;
    // the other articles have no record at all.
    liste->quantites = {{1, {5, 0, 2}}, {3, {0, 0, 0}}, {5, {1, 1, 0}}};
    // Walks the table as filtered. The row without a code sorts first and gives the empty item
    // before the first comma.
    const auto codes = [this] {
        QStringList r;
        for (m.db_ARTICLES.First(); !m.db_ARTICLES.Eof(); m.db_ARTICLES.Next()) {
            r << m.db_ARTICLES.FieldByName("CODE_ART").AsString();
        }
        return r.join(',');
    };
    m.db_ARTICLES.SetFiltered(true);
    EXPECT_EQ(codes(), ",1,2,3,4,5,6");
    // Blanks round the filter text and before the name are ignored, and so is case. The match is
    // at the start of the name, so GRAINS DE RIZ is left out.
    filtres.articles = " riz ";
    m.db_ARTICLES.Refresh();
    EXPECT_EQ(codes(), ",1,2,3");
    // The two filters add up. Of the rows found by name, article 1 alone had an entry or an exit
    // that day; article 3 has a record, but its zeros do not count as a movement.
    filtres.jour = true;
    m.db_ARTICLES.Refresh();
    EXPECT_EQ(codes(), "1") << "the code-less row fails the day test";
    // With the name filter empty, the day filter alone decides, and article 5 comes back for its
    // entry.
    filtres.articles.clear();
    m.db_ARTICLES.Refresh();
    EXPECT_EQ(codes(), "1,5");
    m.SetActif(false);
    m.db_ARTICLES.Refresh();
    EXPECT_EQ(codes(), ",1,2,3,4,5,6") << "an inactive module filters nothing";
}

TEST_F(Donnees, SupplierFilterAndBankIdentity) {
    f.executer("insert into fournisseur (code_four, nom_prenom, code_banque, code_agence, "
               "num_compte, cle_controle) values "
               "(1,'BENALI','001','12345','6789012345','61'),"
               "(2,'benamar','001','1234','6789012345','61'),"
               "(3,'SARL BENALI',null,null,null,null),"
               "(4,'ZIANE','001','12345','6789012345',null)");
    ouvrir();
    const TField& rib = m.db_fournisseur.FieldByName("rib");
    // The full identity is 3 + 5 + 10 + 2 = 20 digits. Dots replace it as soon as one part is
    // missing or has the wrong length, as with the four-digit branch of row 2.
    const char* attendus[] = {"00112345678901234561", "...", "...", "..."};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.db_fournisseur.DisplayTextAt(i, rib).toStdString(), attendus[i]) << i;
    }
    filtres.fournisseurs = "ben";
    m.db_fournisseur.SetFiltered(true);
    // BENALI and benamar begin with "ben"; SARL BENALI merely contains it.
    EXPECT_EQ(m.db_fournisseur.RecordCount(), 2);
    // The table's own filter text is applied on top of the module's filter, leaving benamar alone.
    m.db_fournisseur.SetFilter("code_four>1");
    EXPECT_EQ(m.db_fournisseur.RecordCount(), 1);
}

TEST_F(Donnees, ComputedFieldsOfMovementsArticlesAndHeadcounts) {
    // All the movements belong to article 1, which is current after opening, so the linked STOCK
    // table shows the seven of them. The categories are filled before ouvrir because it builds the
    // list of labels.
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values (1,'RIZ'),(2,null);"
               "insert into STOCK (NUM_MVT, CODE_ART, NAT_OP, QUANTITE, PU) values "
               "(1,1,10,3,2.5),(2,1,20,1234,1000),(3,1,21,1,1),(4,1,22,1,1),(5,1,23,1,1),"
               "(6,1,24,1,1),(7,1,2,null,1);"
               "insert into menu_effect values ('2009-03-15',6,1,2,3,4),('2009-03-15',9,0,0,0,0);"
               "insert into categories select * from categories_organisme_2");
    ouvrir();
    liste->quantites = {{1, {10, 5, 4}}};
    // Code 20 is a plain exit and 21 to 24 name the meal. A code that is neither entry nor exit,
    // here 2, gives an empty label.
    const char* natures[] = {
        "Entrée",       "Sortie", "Sortie Pet.Déjeuner", "Sortie Déjeuner", "Sortie Gouter",
        "Sortie Diner", ""};
    // Quantity times price: 3 * 2.5 = 7.50 and 1234 * 1000 = 1 234 000.00. The empty quantity of
    // the last row counts as 0.
    const char* valeurs[] = {"7.50", "1 234 000.00", "1.00", "1.00", "1.00", "1.00", "0.00"};
    const TField& nature = m.db_STOCK.FieldByName("LNature");
    const TField& valeur = m.db_STOCK.FieldByName("VALEUR");
    ASSERT_EQ(m.db_STOCK.RecordCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m.db_STOCK.DisplayTextAt(i, nature).toStdString(), natures[i]) << i;
        EXPECT_EQ(m.db_STOCK.DisplayTextAt(i, valeur).toStdString(), valeurs[i]) << i;
    }
    EXPECT_TRUE(valeur.ReadOnly());
    EXPECT_TRUE(valeur.Alignment() & Qt::AlignRight);

    const auto texte = [this](int row, const char* champ) {
        return m.db_ARTICLES.DisplayTextAt(row, m.db_ARTICLES.FieldByName(champ)).toStdString();
    };
    EXPECT_EQ(texte(0, "ART_LIB"), "1 - RIZ");
    // Without a designation the label is the bare code, with no dash after it.
    EXPECT_EQ(texte(1, "ART_LIB"), "2");
    EXPECT_EQ(texte(0, "VEILLE"), "10.00");
    EXPECT_EQ(texte(0, "ENTREE"), "5.00");
    EXPECT_EQ(texte(0, "SORTIE"), "4.00");
    // What remains is the day before plus entries minus exits: 10 + 5 - 4 = 11.
    EXPECT_EQ(texte(0, "RESTES"), "11.00");
    EXPECT_EQ(texte(1, "RESTES"), "0.00") << "no balance record";
    m.SetActif(false);
    // The text is computed when asked for, so making the module inactive empties it without a
    // refresh.
    EXPECT_EQ(texte(0, "VEILLE"), "") << "nothing while the module is inactive";

    const TField& lib = m.db_menu_effect.FieldByName("lib");
    // The label is looked up by category code in the module's list. Code 6 is found there; code 9
    // is not and gives an empty text.
    EXPECT_EQ(m.db_menu_effect.DisplayTextAt(0, lib), "Personnel hospitalisé (table commune)");
    EXPECT_EQ(m.db_menu_effect.DisplayTextAt(1, lib), "");
}

TEST_F(Donnees, MenuDefaultsUseTheWorkingDate) {
    // The 9 belongs to another category and the 12 to another day. Neither may count, so the next
    // number for category 6 on 15 March is 4 + 1 = 5.
    f.executer("insert into menu_liste (date_menu, code_categ, num_ord, nom) values "
               "('2009-03-15',6,4,'A'),('2009-03-15',5,9,'B'),('2009-03-14',6,12,'C')");
    ouvrir();
    m.db_menu_liste.Append();
    EXPECT_EQ(m.db_menu_liste.FieldByName("num_ord").AsInteger(), 5);
    EXPECT_EQ(m.db_menu_liste.FieldByName("code_categ").AsInteger(), 6);
    EXPECT_EQ(m.db_menu_liste.FieldByName("date_menu").AsDate(), QDate(2009, 3, 15));
    m.db_menu_liste.Cancel();
    // Numbering starts again at 1 on a day without rows, and the default follows the list's date
    // as it stands at the moment of Append.
    liste->jour = QDate(2009, 3, 16);
    m.db_menu_liste.Append();
    EXPECT_EQ(m.db_menu_liste.FieldByName("num_ord").AsInteger(), 1);
    m.db_menu_liste.Cancel();

    m.db_menu_effect.Append();
    EXPECT_EQ(m.db_menu_effect.FieldByName("code_categ").AsInteger(), 1);
    EXPECT_EQ(m.db_menu_effect.FieldByName("m3").AsInteger(), 0);
    EXPECT_EQ(m.db_menu_effect.FieldByName("date_menu").AsDate(), QDate(2009, 3, 16));
    m.db_menu_effect.Cancel();
    m.db_menu_menu.Append();
    EXPECT_EQ(m.db_menu_menu.FieldByName("menu4").AsString(), "");
    EXPECT_TRUE(m.SaveDataSet(m.db_menu_menu, true));
    // The row was saved with its defaults alone, which proves that the date reached the file.
    EXPECT_EQ(f.valeur("select date_menu from menu_menu"), "2009-03-16");

    // Without a foodstuff list the day is today clamped into the year.
    m.LibererListeDenrees();
    // Today is 20 May 2010, beyond management year 2009, so it is brought back to the year's last
    // day.
    EXPECT_EQ(m.DateTravail(), QDate(2009, 12, 31));
}

// Two expectations per case: the period NouvellePeriodeFacture finds, and the dates a new invoice
// gets, which are filled in even when no period is found.
struct CasPeriode {
    const char* nom;
    const char* factures; // rows of FACTURES for supplier 1 (periode_au values)
    bool trouve;
    QDate du, au;       // from NouvellePeriodeFacture
    QDate defDu, defAu; // the new invoice's defaults
};

class Periodes : public ::testing::TestWithParam<CasPeriode> {};

TEST_P(Periodes, NextPeriodAndNewInvoiceDefaults) {
    const CasPeriode& c = GetParam();
    FichierTest f;
    // Supplier 1 has an entry on 3 March and an exit on the 20th. The movement of the 25th belongs
    // to supplier 2 and must not extend the period of supplier 1.
    f.executer("insert into options values (2, 2009, 'FR', '', 2);"
               "insert into fournisseur (code_four, nom_prenom) values (1,'A'),(2,'B');"
               "insert into STOCK (NUM_MVT, CODE_ART, NAT_OP, DATE_OP, QUANTITE, PU, CODE_FOUR) "
               "values (1,1,10,'2009-03-03',2,10,1),(2,1,22,'2009-03-20',1,10,1),"
               "(3,1,10,'2009-03-25',1,10,2)");
    if (*c.factures) {
        f.executer(c.factures);
    }
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
    m.Aujourdhui = [] { return QDate(2009, 11, 17); };
    m.Connecter(f.chemin());
    m.LoadOptions();
    QDate du, au;
    // When nothing is left to invoice the result is false and both dates stay invalid, which is
    // what QDate() stands for in the cases.
    EXPECT_EQ(m.NouvellePeriodeFacture(1, du, au), c.trouve);
    EXPECT_EQ(du, c.du);
    EXPECT_EQ(au, c.au);
    // Invoices follow the current supplier, so supplier 1 must be current before Append for the
    // code, dates and number to be its own.
    ASSERT_TRUE(m.db_fournisseur.FindKey({1}));
    m.db_FACTURES.Append();
    EXPECT_EQ(m.db_FACTURES.FieldByName("CODE_FOUR").AsInteger(), 1);
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_DU").AsDate(), c.defDu);
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_AU").AsDate(), c.defAu);
    EXPECT_EQ(m.db_FACTURES.FieldByName("DATE_FACTURE").AsDate(), QDate(2009, 11, 17));
    // The invoices of each case are numbered from 1 without a gap, so the next number is also the
    // count plus one.
    EXPECT_EQ(m.db_FACTURES.FieldByName("NUM_FACTURE").AsInteger(),
              m.db_FACTURES.RecordCount() + 1);
    m.db_FACTURES.Cancel();
}

// The period begins at the first movement, or the day after the latest invoiced day, and ends at
// the last movement: from 3 to 20 March, then from 11 to 20 March. In NothingLeft the latest end
// is 20 March, in invoice 1, although invoice 2 has the higher number. Nothing follows it, so the
// default runs from the 21st to the end of that month.
INSTANTIATE_TEST_SUITE_P(
    Donnees, Periodes,
    ::testing::Values(
        CasPeriode{"NoInvoiceYet", "", true, QDate(2009, 3, 3), QDate(2009, 3, 20),
                   QDate(2009, 3, 3), QDate(2009, 3, 20)},
        CasPeriode{"LastEndsTenth",
                   "insert into FACTURES values (1,1,'2009-03-11','2009-03-01','2009-03-10','')",
                   true, QDate(2009, 3, 11), QDate(2009, 3, 20), QDate(2009, 3, 11),
                   QDate(2009, 3, 20)},
        CasPeriode{"NothingLeft",
                   "insert into FACTURES values (1,1,'2009-03-21','2009-03-01','2009-03-20',''),"
                   "(1,2,'2009-03-21','2009-01-01','2009-01-31','')",
                   false, QDate(), QDate(), QDate(2009, 3, 21), QDate(2009, 3, 31)}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Factures, SupplierWithoutMovementsGetsTheCurrentMonthOrTheNextOne) {
    FichierTest f;
    // Supplier 1 has neither movements nor invoices; supplier 2 has one invoice, numbered 4 and
    // ending on 31 January.
    f.executer("insert into options values (2, 2009, 'FR', '', 2);"
               "insert into fournisseur (code_four, nom_prenom) values (1,'A'),(2,'B');"
               "insert into FACTURES values (2,4,'2009-02-03','2009-01-01','2009-01-31','')");
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
    m.Aujourdhui = [] { return QDate(2009, 11, 17); };
    m.Connecter(f.chemin());
    QDate du, au;
    EXPECT_FALSE(m.NouvellePeriodeFacture(1, du, au));
    m.db_FACTURES.Append();
    // With nothing to start from, the default is the whole month of today, 17 November.
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_DU").AsDate(), QDate(2009, 11, 1));
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_AU").AsDate(), QDate(2009, 11, 30));
    EXPECT_EQ(m.db_FACTURES.FieldByName("NUM_FACTURE").AsInteger(), 1);
    m.db_FACTURES.Cancel();
    // Moving to supplier 2 also moves the linked invoices, so the next Append works from that
    // supplier's last invoice.
    m.db_fournisseur.Next();
    m.db_FACTURES.Append();
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_DU").AsDate(), QDate(2009, 2, 1));
    // From the day after 31 January to the end of that month, 28 February. The number follows the
    // highest one, 4 + 1 = 5, not the count of invoices.
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_AU").AsDate(), QDate(2009, 2, 28));
    EXPECT_EQ(m.db_FACTURES.FieldByName("NUM_FACTURE").AsInteger(), 5);
    m.db_FACTURES.Cancel();
}

TEST(Factures, AmountCountsOnlyTheSuppliersEntriesInThePeriod) {
    FichierTest f;
    // For the first invoice movement 1 alone qualifies. The others fail one test each: 2 is an
    // exit, 3 falls after the period, and 4 belongs to another supplier. Movement 5 puts an exit,
    // and nothing else, in the second invoice's period.
    f.executer("insert into fournisseur (code_four, nom_prenom) values (1,'A'),(2,'B');"
               "insert into STOCK (NUM_MVT, CODE_ART, NAT_OP, DATE_OP, QUANTITE, PU, CODE_FOUR) "
               "values (1,1,10,'2009-03-03',2,1000.5,1),(2,1,22,'2009-03-04',1,10,1),"
               "(3,1,10,'2009-03-25',1,7,1),(4,1,10,'2009-03-05',1,9,2),"
               "(5,1,22,'2009-04-02',1,10,1);"
               "insert into FACTURES values (1,1,'2009-03-11','2009-03-01','2009-03-10',''),"
               "(1,2,'2009-04-11','2009-04-01','2009-04-30',''),(1,3,null,'2009-03-01',null,'')");
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
    m.Connecter(f.chemin());
    const TField& total = m.db_FACTURES.FieldByName("total");
    ASSERT_EQ(m.db_FACTURES.RecordCount(), 3);
    // 2 * 1000.5 = 2001, shown with its thousands grouped. An invoice without a matching entry
    // shows an empty text, not 0.00.
    EXPECT_EQ(m.db_FACTURES.DisplayTextAt(0, total), "2 001.00");
    EXPECT_EQ(m.db_FACTURES.DisplayTextAt(1, total), "") << "exits only";
    EXPECT_EQ(m.db_FACTURES.DisplayTextAt(2, total), "") << "no end date";
}

TEST(Modele, SchemaVersionAndOrganisationLists) {
    FichierTest f;
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
    m.Connecter(f.chemin());
    const QStringList tables = m.Database1.TableNames();
    for (const char* t : {"ARTICLES", "STOCK", "fournisseur", "FACTURES", "etat_mensuel",
                          "categories", "menu_menu", "menu_effect", "menu_liste",
                          "menu_liste_defaut", "options", "organismes", "users", "version"}) {
        EXPECT_TRUE(tables.contains(t)) << t;
    }
    EXPECT_EQ(f.valeur("select version from version"), "QORDA-2009-07-26");
    EXPECT_EQ(f.valeur("select count(*) from version"), "1");
    EXPECT_EQ(f.valeur("select count(*) from options"), "0");
    // Joining the names compares their order as well as their presence, so a column added or moved
    // fails here.
    EXPECT_EQ(m.Database1.FieldNames("fournisseur").join(',').toStdString(),
              "code_four,groupe,nom_prenom,daten,villen,adresse,c_postal,ville,tel,fax,n_regc,"
              "codefisc,n_impot,rsociale,specialite,centre,code_banque,code_agence,num_compte,"
              "cle_controle,pi_nature,pi_numero,pi_dlv_le,pi_dlv_a,montant_max");
    for (int code : {1, 3, 4, 5}) {
        EXPECT_EQ(
            f.valeur(
                QStringLiteral("select count(*) from organismes where organisme=%1").arg(code)),
            "1")
            << code;
    }
    EXPECT_EQ(f.valeur("select count(*) from organismes where ministere is null or "
                       "ministere='' or libelle like '%INTERNAT%'"),
              "3")
        << "every kind has its ministry; three boarding kinds";
    // The loop takes the codes to run from 1 to the number of organisations; each must have its
    // own two list tables, named after its code.
    const int n = f.valeur("select count(*) from organismes").toInt();
    for (int code = 1; code <= n; ++code) {
        // The preparation copies the lists with "select *".
        FichierTest g;
        // Each organisation gets a fresh file, because copying a second list into the same tables
        // would mix the two and repeat the codes.
        g.executer(QStringLiteral("insert into articles select * from articles_organisme_%1 "
                                  "order by code_art; insert into categories select * from "
                                  "categories_organisme_%1 order by code_categ")
                       .arg(code));
        EXPECT_GE(g.valeur("select count(*) from ARTICLES").toInt(), 40) << code;
        EXPECT_EQ(g.valeur("select count(*) from ARTICLES where DESIGNATION<>upper(DESIGNATION) "
                           "or PU<=0 or QT31DEC<>0 or CODE_ART is null"),
                  "0")
            << code;
        // SQLite gives 1 for a true comparison. An empty code would also fail, since
        // count(distinct) leaves NULL out and count(*) does not.
        EXPECT_EQ(g.valeur("select count(distinct CODE_ART)=count(*) from ARTICLES"), "1");
        EXPECT_EQ(g.valeur("select group_concat(code_categ) from categories where "
                           "lib_fr<>'' and lib_ar<>''"),
                  "1,2,3,4,5,6,7")
            << code;
        // Category 6 keeps the same meaning in each list; the named list of menu_liste and its
        // headcounts go by that code.
        EXPECT_TRUE(
            g.valeur("select lib_fr from categories where code_categ=6").contains("hospitalisé"));
    }
}

} // namespace
