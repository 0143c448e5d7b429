// What a storekeeper types is stored whole or not at all: atomic posts, pending detail rows
// under every master operation, texts and numbers stored as typed, 64-bit integers, columns of
// older layouts widened.

#include "EDatabaseError.h"
#include "FichierTest.h"
#include "ScriptedDialogs.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TTable.h"
#include "UCVTexte.h"
#include "UDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Two articles with one movement each, STOCK being bound as the detail of ARTICLES. Article 1 is
// current after SetUp, first in code order. Results are read through f, on a connection apart from
// db, so a check sees only what db has committed.
class Integrite : public ::testing::Test {
protected:
    // The rows are written before the tables open, so no Refresh is needed. Movements 5 and 3
    // leave number 12 free for mouvement().
    void SetUp() override {
        f.executer("insert into ARTICLES (CODE_ART, DESIGNATION, PU) values "
                   "(1,'RIZ',70),(2,'SUCRE',60);"
                   "insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU) values "
                   "(5,1,10,'2009-03-15',4,70),(3,2,10,'2009-03-15',8,60)");
        LierArticlesMouvements(db, f.chemin(), articles, stock);
        articles.Open();
        stock.Open();
    }

    // A pending movement 12 on the current article; `obs` too long makes it refused.
    void mouvement(bool refuse) {
        // The row is left unposted. CODE_ART is not set here: it has to come from the master,
        // which is what the tests verify through mouvement12().
        stock.Append();
        stock.FieldByName("NUM_MVT").SetValue(12);
        stock.FieldByName("QUANTITE").SetValue(3);
        stock.FieldByName("OBS").SetValue(refuse ? QString(60, 'X') : QString("LIVRAISON"));
    }
    // An empty result means that no movement 12 with an article code has been committed.
    QString mouvement12() { return f.valeur("select CODE_ART from STOCK where NUM_MVT=12"); }

    FichierTest f;
    TDatabase db;
    TTable articles, stock;
};

// The events' writes and the row's own write land together or not at all.
TEST_F(Integrite, RefusedPostKeepsNoneOfItsEventsWrites) {
    // The event writes to another table through the same connection, so undoing the refused STOCK
    // row alone would not be enough: the price 99 has to go as well.
    stock.BeforePost = [this](TDataSet&) {
        db.ExecSQL("update ARTICLES set PU=99 where CODE_ART=1");
    };
    mouvement(true);
    EXPECT_THROW(stock.Post(), EDatabaseError) << "60 characters in a 50-character column";
    // 70 was inserted but 70.0 is read: the column holds reals, and SQLite writes a whole real
    // with its decimal.
    EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=1"), "70.0");
    EXPECT_EQ(stock.state(), TDataSet::dsInsert) << "the typed row stays to be mended";

    // Refused by the file itself (a duplicate key), after the event has run.
    db.ExecSQL("create table CLES (C integer primary key, T text)");
    db.ExecSQL("insert into CLES values (1, 'A')");
    TTable cles;
    cles.SetDatabase(&db);
    cles.SetTableName("CLES");
    cles.SetIndexFieldNames("C");
    cles.Open();
    cles.BeforePost = [this](TDataSet&) {
        db.ExecSQL("update ARTICLES set PU=98 where CODE_ART=2");
    };
    cles.Append();
    // Key 1 is already in CLES, so the insert fails only once BeforePost has written the price 98.
    cles.FieldByName("C").SetValue(1);
    EXPECT_THROW(cles.Post(), EDatabaseError);
    EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=2"), "60.0");
    // A transaction left open by the refusal would hide the writes that follow from f, which sees
    // committed data only.
    EXPECT_FALSE(db.InTransaction());

    // The row refused first is still pending with its number and quantity, so mending OBS is
    // enough. BeforePost is still attached and runs again: this time its price 99 is committed
    // together with the movement.
    stock.FieldByName("OBS").SetValue("LIVRAISON");
    stock.Post();
    EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=1"), "99.0");
    EXPECT_EQ(mouvement12(), "1");
}

TEST_F(Integrite, MasterPostPostsItsDetailsPendingRowFirstAndStopsOnRefusal) {
    articles.Edit();
    articles.FieldByName("DESIGNATION").SetValue("RIZ BLANC");
    mouvement(true);
    // Only the master is posted, and its own change is valid: the exception comes from the detail,
    // whose OBS is too long. Both rows must then stay as typed, with neither in the file.
    EXPECT_THROW(articles.Post(), EDatabaseError);
    EXPECT_EQ(articles.state(), TDataSet::dsEdit) << "the master keeps what was typed";
    EXPECT_EQ(stock.state(), TDataSet::dsInsert);
    EXPECT_EQ(stock.FieldByName("NUM_MVT").AsInteger(), 12);
    EXPECT_EQ(f.valeur("select DESIGNATION from ARTICLES where CODE_ART=1"), "RIZ");
    EXPECT_EQ(mouvement12(), "");

    stock.FieldByName("OBS").SetValue("LIVRAISON");
    // One call stores both rows; the detail ends in dsBrowse without a Post of its own.
    articles.Post();
    EXPECT_EQ(f.valeur("select DESIGNATION from ARTICLES where CODE_ART=1"), "RIZ BLANC");
    EXPECT_EQ(mouvement12(), "1");
    EXPECT_EQ(stock.state(), TDataSet::dsBrowse);
}

TEST_F(Integrite, NewMasterWithADetailRowStoresBothUnderTheMastersFinalKey) {
    articles.Append();
    articles.FieldByName("CODE_ART").SetValue(4);
    articles.FieldByName("DESIGNATION").SetValue("LAIT");
    // The movement is begun while the article's code is 4, and neither row is in the file yet.
    mouvement(false);
    // The key typed again after the movement was begun.
    articles.FieldByName("CODE_ART").SetValue(7);
    // The detail has to take the code the master holds when it is posted, 7. Keeping the 4 current
    // when it was begun would leave it without an article.
    articles.Post();
    EXPECT_EQ(mouvement12(), "7") << "never a movement for an article that does not exist";
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES where CODE_ART=4"), "0");
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 7);
    // The detail view follows the new key: movement 12 is the only one of article 7, since 5 and 3
    // belong to articles 1 and 2.
    EXPECT_EQ(stock.RecordCount(), 1);
}

// The three cases share one cursor and depend on their order: cancelling returns to article 1,
// deleting it moves on to article 2, and the last case edits that one.
TEST_F(Integrite, CancelledOrDeletedMasterStoresNoOrphan) {
    // A new article cancelled takes its movement with it.
    articles.Append();
    articles.FieldByName("CODE_ART").SetValue(4);
    mouvement(false);
    articles.Cancel();
    EXPECT_EQ(mouvement12(), "");
    EXPECT_EQ(stock.state(), TDataSet::dsBrowse);
    // Also a precondition of the next case, where Delete acts on the current article.
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 1);

    // A deleted article: its unsaved movement goes with it.
    mouvement(false);
    articles.Delete();
    EXPECT_EQ(mouvement12(), "");
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES where CODE_ART=1"), "0");
    EXPECT_EQ(stock.state(), TDataSet::dsBrowse);
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 2);

    // An edit of an existing article cancelled leaves the movement typed for it pending.
    articles.Edit();
    articles.FieldByName("DESIGNATION").SetValue("SUCRE ROUX");
    mouvement(false);
    articles.Cancel();
    // Unlike the new article above, article 2 is in the file whether or not its edit is kept, so
    // the movement still has a master and what was typed must not be lost.
    EXPECT_EQ(stock.state(), TDataSet::dsInsert);
    EXPECT_EQ(stock.FieldByName("OBS").AsString(), "LIVRAISON");
    EXPECT_EQ(mouvement12(), "");
    // Posting the detail on its own must not bring back the cancelled SUCRE ROUX.
    stock.Post();
    EXPECT_EQ(mouvement12(), "2");
    EXPECT_EQ(f.valeur("select DESIGNATION from ARTICLES where CODE_ART=2"), "SUCRE");
}

TEST_F(Integrite, DateShapedTextsAreStoredAsTyped) {
    // The files hold dates as 2009-03-15, so a text taken for a date and converted would no longer
    // equal this one. It goes in by three ways: an insert, an update and a posted field.
    const QString jour = "15/03/2009";
    db.ExecSQL("insert into users values (" + QuoterSQL("ALI") + "," + QuoterSQL(jour) + ",'A')");
    db.ExecSQL("update ARTICLES set DESIGNATION=" + QuoterSQL(jour) + " where CODE_ART=2");
    stock.Append();
    stock.FieldByName("NUM_MVT").SetValue(12);
    stock.FieldByName("OBS").SetValue(jour);
    stock.Post();
    EXPECT_EQ(f.valeur("select password from users"), jour);
    EXPECT_EQ(f.valeur("select DESIGNATION from ARTICLES where CODE_ART=2"), jour);
    EXPECT_EQ(f.valeur("select OBS from STOCK where NUM_MVT=12"), jour);
    // Looked up as typed, too.
    TQuery q;
    q.SetDatabase(&db);
    // The literal of a condition must be left alone too: if it were converted, the stored text
    // would not match and the count would be 0.
    q.SetSQL("select count(*) as n from users where password=" + QuoterSQL(jour));
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
}

TEST_F(Integrite, IntegersAreSixtyFourBits) {
    // Above the largest 32-bit int, 2147483647; cut to 32 bits it would become -1294967296.
    const qint64 grand = 3000000000LL;
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values (3000000000,'SEL')");
    // The row was added through another connection while the table was open, so it has to be read
    // again before FindKey can reach it.
    articles.Refresh();
    ASSERT_TRUE(articles.FindKey({grand}));
    EXPECT_EQ(articles.FieldByName("CODE_ART").Value().toLongLong(), grand);
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsString(), "3000000000");
    articles.Edit();
    articles.FieldByName("DESIGNATION").SetValue("SEL FIN");
    articles.Post();
    // The edit reaches its row only if the whole key is used to find it.
    EXPECT_EQ(f.valeur("select DESIGNATION from ARTICLES where CODE_ART=3000000000"), "SEL FIN");
    articles.Append();
    // Given as text this time, the code must still reach the file with all its digits.
    articles.FieldByName("CODE_ART").SetValue("3000000001");
    articles.Post();
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES where CODE_ART=3000000001"), "1");
    EXPECT_THROW(articles.FieldByName("CODE_ART").AsInteger(), EDatabaseError)
        << "too large for an int: refused, never cut";
}

// The data module over a file of its own.
class IntegriteModule : public ::testing::Test {
protected:
    void SetUp() override {
        f.executer("insert into options values (2, 2009, 'FR', 'ORAN', 2);"
                   "insert into ARTICLES (CODE_ART, DESIGNATION, PU, PU31DEC) values "
                   "(1,'RIZ',2.5,2)");
        // A fixed day keeps the results independent of the date of the run.
        m.Aujourdhui = [] { return QDate(2009, 5, 20); };
    }
    // Kept apart from SetUp so that a test can first add rows or rebuild a table in the file.
    // Connecter returns an empty text on success.
    void ouvrir() {
        ASSERT_EQ(m.Connecter(f.chemin()), "");
        m.LoadOptions();
        m.SetActif(true);
    }

    FichierTest f;
    qtest::ScriptedDialogs dialogs;
    Tfdb m;
};

TEST_F(IntegriteModule, RefusedMovementLeavesTheArticlesPrice) {
    ouvrir();
    ASSERT_TRUE(m.db_ARTICLES.FindKey({1}));
    m.db_STOCK.Append();
    m.db_STOCK.FieldByName("QUANTITE").SetValue(1);
    // Different from the article's 2.5, so a price carried over to the article and not undone
    // would show in the check below.
    m.db_STOCK.FieldByName("PU").SetValue(3.75);
    m.db_STOCK.FieldByName("OBS").SetValue(QString(60, 'X'));
    // SaveDataSet reports the refusal in a message box and returns false instead of throwing, so
    // the answer has to be queued before the call.
    dialogs.answer(QMessageBox::Ok);
    EXPECT_FALSE(m.SaveDataSet(m.db_STOCK, true));
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=1"), "2.5");
    EXPECT_EQ(f.valeur("select count(*) from STOCK"), "0");
}

TEST_F(IntegriteModule, NewNumbersPastTheIntRangeAndAtTheEnd) {
    // This is 2 to the power 32, which cut to 32 bits gives 0. Append proposes the highest code
    // plus one, so 4294967297 is expected.
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values (4294967296,'SEL')");
    ouvrir();
    m.db_ARTICLES.Append();
    EXPECT_EQ(m.db_ARTICLES.FieldByName("CODE_ART").Value().toLongLong(), 4294967297LL);
    m.db_ARTICLES.Cancel();

    // The largest signed 64-bit integer: adding one would overflow, so Append has to refuse, and
    // it must leave the table in dsBrowse with no row begun.
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values (9223372036854775807,'X')");
    m.db_ARTICLES.Refresh();
    EXPECT_THROW(m.db_ARTICLES.Append(), EDatabaseError) << "no number after the highest";
    EXPECT_EQ(m.db_ARTICLES.state(), TDataSet::dsBrowse);
}

TEST_F(IntegriteModule, NarrowCompanyNameOfAnOlderLayoutIsWidened) {
    // An older layout: the company name on 30 characters, an index, rows.
    f.executer("drop table fournisseur;"
               "create table fournisseur (code_four INTEGER, nom_prenom TEXT(50), "
               "rsociale TEXT(30), montant_max DOUBLE);"
               "create index fournisseur_code on fournisseur (code_four);"
               "insert into fournisseur values (1,'ALI','SARL ALI',5),(2,'OMAR',null,0)");
    ouvrir();
    // The column was created above with 30 characters: the widening has taken place by the time
    // ouvrir() returns.
    EXPECT_EQ(m.db_fournisseur.FieldByName("rsociale").Size(), 50);
    ASSERT_TRUE(m.db_fournisseur.FindKey({2}));
    // 40 characters fit the widened column but not the former 30.
    const QString raison(40, 'R');
    m.db_fournisseur.Edit();
    m.db_fournisseur.FieldByName("rsociale").SetValue(raison);
    EXPECT_TRUE(m.SaveDataSet(m.db_fournisseur, true)) << dialogs.transcript().toStdString();
    EXPECT_EQ(f.valeur("select rsociale from fournisseur where code_four=2"), raison);
    // Joining two columns gives NULL if either is NULL, so this one read shows that both values of
    // row 1 were kept; 5 in a DOUBLE column reads as 5.0.
    EXPECT_EQ(f.valeur("select rsociale||montant_max from fournisseur where code_four=1"),
              "SARL ALI5.0");
    // SQLite drops a table's indexes along with the table, so an index must be present again if
    // the table was rebuilt.
    EXPECT_EQ(f.valeur("select count(*) from sqlite_master where name='fournisseur_code'"), "1");
    EXPECT_EQ(f.valeur("select type from pragma_table_info('fournisseur') where name='rsociale'"),
              "TEXT(50)");
    // A second opening finds nothing to change.
    const QString schema = f.valeur("select sql from sqlite_master where name='fournisseur'");
    m.Deconnecter();
    ouvrir();
    // The same creation text and the same two rows show that the second opening neither changed
    // the layout nor lost or doubled a row.
    EXPECT_EQ(f.valeur("select sql from sqlite_master where name='fournisseur'"), schema);
    EXPECT_EQ(f.valeur("select count(*) from fournisseur"), "2");
}

// The statements a connection runs whose text holds `motif`.
class Compteur {
public:
    // SQLite keeps one trace callback per connection, so a second counter on the same connection
    // would replace the first. Only statements started after this point are counted.
    Compteur(sqlite3* db, const char* motif) : m_db(db), m_motif(motif) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Compteur::trace, this);
    }
    // An empty mask and a null callback stop the tracing, so SQLite no longer holds a pointer to
    // this object. The connection must still be open here: the counter has to go before it.
    ~Compteur() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // SQLite holds the address of this very object, and the destructor of a copy would stop the
    // original's tracing.
    Compteur(const Compteur&) = delete;
    Compteur& operator=(const Compteur&) = delete;
    int n = 0;

private:
    // Called each time a statement starts to run, so one prepared once and run twice counts twice.
    // For this event x is the SQL text; the search is case-sensitive, so the motif must be spelled
    // exactly as in the query.
    static int trace(unsigned, void* moi, void*, void* x) {
        auto* c = static_cast<Compteur*>(moi);
        if (QString::fromUtf8(static_cast<const char*>(x)).contains(c->m_motif)) {
            ++c->n;
        }
        return 0;
    }
    sqlite3* m_db;
    QString m_motif;
};

TEST(ModuleHorloge, TheConstructorReadsTheInjectedDay) {
    // The day is passed to the constructor because gestion is already set there; a clock assigned
    // afterwards, as in SetUp above, comes too late for that.
    Tfdb m([] { return QDate(2031, 6, 1); });
    EXPECT_EQ(m.gestion, 2031);
    EXPECT_EQ(m.Aujourdhui(), QDate(2031, 6, 1));
    Tfdb systeme;
    EXPECT_EQ(systeme.Aujourdhui(), QDate::currentDate());
}

TEST_F(IntegriteModule, OpeningATableKeepsTheOtherTablesMasks) {
    ouvrir();
    // Differs from the mask STOCK's PU has after opening, so a reset of ARTICLES by the reopening
    // below would be noticed.
    m.db_ARTICLES.FieldByName("PU").SetDisplayFormat("###0.000");
    m.db_STOCK.Close();
    m.db_STOCK.Open();
    EXPECT_EQ(m.db_ARTICLES.FieldByName("PU").DisplayFormat(), "###0.000");
    EXPECT_EQ(m.db_STOCK.FieldByName("PU").DisplayFormat(), "### ### ### ##0.00");
}

TEST_F(IntegriteModule, InvoiceTotalsAreReadOncePerInvoiceAndFollowChanges) {
    // Each invoice adds up the supplier's deliveries within its period: 2 x 5 = 10 for January and
    // 3 x 5 = 15 for February.
    f.executer("insert into fournisseur (code_four, nom_prenom) values (4,'ALI');"
               "insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU,CODE_FOUR) values "
               "(1,1,10,'2009-01-10',2,5,4),(2,1,10,'2009-02-10',3,5,4);"
               "insert into FACTURES (CODE_FOUR,NUM_FACTURE,DATE_FACTURE,PERIODE_DU,PERIODE_AU) "
               "values (4,1,'2009-02-01','2009-01-01','2009-01-31'),"
               "(4,2,'2009-03-01','2009-02-01','2009-02-28')");
    ouvrir();
    ASSERT_TRUE(m.db_fournisseur.FindKey({4}));
    ASSERT_EQ(m.db_FACTURES.RecordCount(), 2);
    // Created after the opening, so only the queries run from here on are counted.
    Compteur sommes(m.Database1.Handle(), "sum(quantite*pu)");
    const TField& total = m.db_FACTURES.FieldByName("total");
    // 20 rounds over two invoices ask for 40 texts, yet the sum may run only twice: later rounds
    // must reuse the totals already read.
    for (int peinture = 0; peinture < 20; ++peinture) {
        EXPECT_EQ(m.db_FACTURES.DisplayTextAt(0, total), "10.00");
        EXPECT_EQ(m.db_FACTURES.DisplayTextAt(1, total), "15.00");
    }
    EXPECT_EQ(sommes.n, 2) << "one query per invoice, not per painted cell";

    // A new entry of that supplier in February shows at once.
    ASSERT_TRUE(m.db_ARTICLES.FindKey({1}));
    // 1 x 2.5 on 20 February falls in the second invoice's period, so its total goes from 15 to
    // 17.50. That total has already been read, so saving the movement must cause it to be worked
    // out again.
    m.db_STOCK.Append();
    m.db_STOCK.FieldByName("DATE_OP").SetValue(QDate(2009, 2, 20));
    m.db_STOCK.FieldByName("QUANTITE").SetValue(1);
    m.db_STOCK.FieldByName("PU").SetValue(2.5);
    m.db_STOCK.FieldByName("CODE_FOUR").SetValue(4);
    ASSERT_TRUE(m.SaveDataSet(m.db_STOCK, true));
    EXPECT_EQ(m.db_FACTURES.DisplayTextAt(1, total), "17.50");
}

TEST_F(IntegriteModule, NewInvoiceReadsTheLastInvoicedDayOnce) {
    // Everything delivered is invoiced already: the next period follows the last invoice.
    f.executer("insert into fournisseur (code_four, nom_prenom) values (4,'ALI');"
               "insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU,CODE_FOUR) values "
               "(1,1,10,'2009-01-10',2,5,4);"
               "insert into FACTURES (CODE_FOUR,NUM_FACTURE,PERIODE_DU,PERIODE_AU) "
               "values (4,1,'2009-01-01','2009-01-31')");
    ouvrir();
    ASSERT_TRUE(m.db_fournisseur.FindKey({4}));
    // Set just before Append, so that it counts the reads made while the new invoice is being
    // filled in.
    Compteur fins(m.Database1.Handle(), "max(periode_au)");
    m.db_FACTURES.Append();
    EXPECT_EQ(fins.n, 1);
    // The only delivery, on 10 January, lies within the invoice ending 31 January. The new period
    // therefore starts the day after, 1 February, and runs to the end of that month.
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_DU").AsDate(), QDate(2009, 2, 1));
    EXPECT_EQ(m.db_FACTURES.FieldByName("PERIODE_AU").AsDate(), QDate(2009, 2, 28));
    m.db_FACTURES.Cancel();
}

} // namespace
