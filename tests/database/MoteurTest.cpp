// The dataset engine over a management file: connections, queries, tables with order,
// master/detail, filters, editing, conversions and the SQL the program writes.

#include "EDatabaseError.h"
#include "FichierTest.h"
#include "SqlDialecte.h"
#include "TDatabase.h"
#include "TQuery.h"
#include "TSession.h"
#include "TTable.h"
#include "UCVFiltreDate.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// These tests drive the dataset engine against a real file and check results twice over, through
// the datasets and by reading the file directly with f.valeur. This fixture links articles as
// master to stock as detail on one connection, so moving in articles changes the rows stock holds.
// The tests using both open articles before stock, then move, edit, filter or refresh and look at
// what each table shows. The SQL, connection and query tests build their own connection on their
// own file.
class Moteur : public ::testing::Test {
protected:
    void SetUp() override {
        // The movements of article 1 are inserted as 5, 2, 9 on purpose: read back as 2, 5, 9 they
        // prove that the index order is applied and not the order of insertion.
        f.executer(
            "insert into ARTICLES values (1,'RIZ',70,1,10,60,600),(2,'SUCRE',60,2,0,0,0),"
            "(3,'LAIT',25,1,5,20,100);"
            "insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU,CODE_FOUR) values "
            "(5,1,10,'2009-03-15',4,70,1),(2,1,22,'2009-03-14',1,70,1),(9,1,22,'2009-03-15',2,70,1)"
            ","
            "(3,2,10,'2009-03-15',8,60,2),(7,3,22,'2009-03-16',1,25,1);");
        LierArticlesMouvements(db, f.chemin(), articles, stock);
    }

    // Walks the whole dataset from First, so the answer does not depend on where it stood, and
    // leaves it at the end. A row with no NUM_MVT would raise, as AsInteger refuses null.
    QList<int> numeros(TDataSet& ds) {
        QList<int> r;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            r << ds.FieldByName("NUM_MVT").AsInteger();
        }
        return r;
    }

    // The tables are declared last and so destroyed first, while the connection they use still
    // exists. The connection in turn goes before its session and the file.
    FichierTest f;
    TSession session;
    TDatabase db{&session};
    TTable articles;
    TTable stock;
};

TEST(SqlDialecte, DateFunctionsReadIsoAndShortDates) {
    FichierTest f;
    TDatabase db;
    db.SetDatabaseName(f.chemin());
    db.Open();
    struct Case {
        const char* expr;
        const char* attendu; // "" = NULL
    };
    // A value that is not a real day, such as 30 February, or not one of the two text forms, gives
    // NULL rather than an error. left() counts characters, not bytes: 'éa' cut to 1 keeps the
    // whole é. The combined expression gives 2009*10000 + 3*100 + 15 = 20090315, a number that
    // sorts as the days do.
    const Case cases[] = {
        {"year('2009-03-15')", "2009"},
        {"month('2009-03-15')", "3"},
        {"day('2009-03-15')", "15"},
        {"day('2009-03-15 00:00:00')", "15"},
        {"year('15/03/2009')", "2009"},
        {"month('15/03/2009')", "3"},
        {"day('05/11/2009')", "5"},
        {"year('2009-02-30')", ""},
        {"year('15-03-2009')", ""},
        {"year(null)", ""},
        {"year(2009)", ""},
        {"left('RIZ BLANC',3)", "RIZ"},
        {"left('RIZ',10)", "RIZ"},
        {"left('éa',1)", "é"},
        {"left(null,2)", ""},
        // The program compares years with quoted numbers.
        {"year('2009-03-15')='2009'", "1"},
        {"year('2009-03-15')>'2008'", "1"},
        {"month('2009-03-15')=3", "1"},
        {"year('2009-03-15')*10000+month('2009-03-15')*100+day('2009-03-15')", "20090315"},
        {"'year(x)'", "year(x)"},
    };
    for (const Case& c : cases) {
        TQuery q;
        q.SetDatabase(&db);
        q.SetSQL(QStringLiteral("select %1 as v").arg(c.expr));
        q.Open();
        // AsString turns NULL into an empty text, which is how the cases marked "" are recognised.
        EXPECT_EQ(q.FieldByName("v").AsString().toStdString(), c.attendu) << c.expr;
    }
}

// A period's one-call filter selects the rows of the two bound filters it replaces, whatever
// the form the day is stored in, on the bounds and on the days around them.
TEST(SqlDialecte, PeriodFilterSelectsTheRowsOfTheTwoBoundFilters) {
    FichierTest f;
    // The days sit on both sides of month and year ends, where a comparison off by one day would
    // show.
    const QDate jours[] = {QDate(2008, 12, 31), QDate(2009, 1, 1),  QDate(2009, 2, 28),
                           QDate(2009, 3, 1),   QDate(2009, 5, 31), QDate(2009, 6, 1),
                           QDate(2009, 6, 16),  QDate(2009, 6, 30), QDate(2009, 7, 1),
                           QDate(2009, 12, 31), QDate(2010, 1, 1),  QDate(2010, 6, 15)};
    QStringList valeurs;
    int num = 0;
    // Numbers the rows from 1 in the order they are added. The value arrives as finished SQL,
    // quotes included, so that NULL, a bare number or an x'' literal can be stored as well as a
    // text.
    const auto ajouter = [&](const QString& v) {
        valeurs << QStringLiteral("(%1,1,10,%2,1,1)").arg(++num).arg(v);
    };
    // Each day is stored in four forms, so twelve days make rows 1 to 48, and the ten unreadable
    // values that follow are rows 49 to 58. For example 2009-06-16, the seventh day, is rows 25 to
    // 28.
    for (const QDate& j : jours) {
        ajouter(u'\'' + j.toString(Qt::ISODate) + u'\'');
        ajouter(u'\'' + j.toString(Qt::ISODate) + QStringLiteral(" 23:59:59'"));
        ajouter(u'\'' + j.toString(Qt::ISODate) + QStringLiteral("T08:00'"));
        ajouter(u'\'' + j.toString(QStringLiteral("dd/MM/yyyy")) + u'\'');
    }
    // Unreadable days are never in a period.
    for (const char* v :
         {"'2009-06-31'", "'31/06/2009'", "'2009-06-16x'", "'16/06/09'", "'16-06-2009'",
          "' 2009-06-16'", "''", "NULL", "20090616", "x'323030392d30362d3136'"}) {
        ajouter(QString::fromLatin1(v));
    }
    f.executer(QStringLiteral("insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU)"
                              " values ") +
               valeurs.join(u','));
    TDatabase db;
    db.SetDatabaseName(f.chemin());
    db.Open();
    // The rows are sorted by number, so two lists are equal exactly when the two filters select
    // the same rows.
    const auto numeros = [&db](const QString& filtre) {
        TQuery q;
        q.SetDatabase(&db);
        q.SetSQL(QStringLiteral("select num_mvt from stock where ") + filtre +
                 QStringLiteral(" order by num_mvt"));
        q.Open();
        QList<int> r;
        for (q.First(); !q.Eof(); q.Next()) {
            r << q.FieldByName(QStringLiteral("num_mvt")).AsInteger();
        }
        return r;
    };
    struct Periode {
        QDate du, au;
    };
    // The list has a single day, periods across a year end and a whole year. The last one ends the
    // day before it begins and must select nothing.
    const Periode periodes[] = {
        {QDate(2009, 6, 1), QDate(2009, 6, 30)},  {QDate(2009, 6, 16), QDate(2009, 6, 16)},
        {QDate(2008, 12, 31), QDate(2009, 1, 1)}, {QDate(2009, 3, 1), QDate(2009, 5, 31)},
        {QDate(2009, 1, 1), QDate(2009, 12, 31)}, {QDate(2009, 12, 31), QDate(2010, 6, 15)},
        {QDate(2009, 7, 1), QDate(2009, 6, 30)},
    };
    const QString c = QStringLiteral("date_op");
    for (const Periode& p : periodes) {
        const QList<int> attendus =
            numeros(FiltreDate(QStringLiteral(">="), c, p.du) + QStringLiteral(" and ") +
                    FiltreDate(QStringLiteral("<="), c, p.au));
        EXPECT_EQ(numeros(FiltrePeriodeSQL(c, p.du, p.au)), attendus)
            << p.du.toString(Qt::ISODate).toStdString() << " "
            << p.au.toString(Qt::ISODate).toStdString();
        // The reference itself must take the period's days in every form.
        EXPECT_EQ(attendus.isEmpty(), p.du > p.au);
    }
}

TEST(SqlDialecte, AdaptationLeavesQuotedTextAndQualifiedNamesAlone) {
    // The call inside quotes is text and x.year is a name qualified by a dot; neither is the date
    // function, so both come through unchanged.
    EXPECT_EQ(AdapterSQL("select 'year(d)' from t where x.year(1)=2").toStdString(),
              "select 'year(d)' from t where x.year(1)=2");
    // The end of the call is found by matching parentheses: day(...) closes after the whole iif,
    // not at the first ")" that follows b. Case is kept, the space before the parenthesis goes,
    // and the quoted '2' is untouched.
    EXPECT_EQ(AdapterSQL("YEAR (d)=1 and day(iif(a,(b),c))>'2'").toStdString(),
              "CAST(YEAR(d) AS INTEGER)=1 and CAST(day(iif(a,(b),c)) AS INTEGER)>'2'");
    // Only left followed by a parenthesis is the function, and it gets quoted. The left of "left
    // join" is the keyword and must remain one.
    EXPECT_EQ(AdapterSQL("select left(x,2) from a left join b on 1").toStdString(),
              "select \"left\"(x,2) from a left join b on 1");
}

// Days go to the file as bound values (stored as ISO text); a quoted text is the user's and
// stays as typed even when it looks like a day. Filters still take days in the short format.
TEST(SqlDialecte, DaysAreBoundAndQuotedTextsStayAsTyped) {
    // Three near misses for a conversion: a short day, one with a two-digit year and one with a
    // trailing space. None may be rewritten.
    const std::string texte = "where d='15/03/2009' and o='15/03/09' and r='15/03/2009 '";
    EXPECT_EQ(AdapterSQL(QString::fromStdString(texte)).toStdString(), texte);
    FichierTest f;
    TDatabase db;
    db.SetDatabaseName(f.chemin());
    db.Open();
    // The same day goes in once as a QDate and once as a string. The check below finds the first
    // in ISO form and the second exactly as given, so the type of the parameter decides and not
    // its look.
    db.ExecSQL("insert into menu_liste (date_menu, code_categ, num_ord, nom) values (?, 6, 1, ?)",
               {QDate(2009, 3, 15), QString("15/03/2009")});
    EXPECT_EQ(f.valeur("select date_menu||' '||nom from menu_liste"), "2009-03-15 15/03/2009");
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName("menu_liste");
    // The column holds 2009-03-15, yet the filter in short form has to find it: a filter compares
    // days, not the stored characters.
    t.SetFilter("date_menu='15/03/2009'");
    t.SetFiltered(true);
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1);
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL("select count(*) as n from menu_liste where date_menu=? and nom=?");
    q.SetParams({QDate(2009, 3, 15), QString("15/03/2009")});
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 1);
    q.Close();
    // Only the parameters change between the two openings; the SQL text stays set on the query.
    q.SetParams({QDate(2009, 3, 16), QString("15/03/2009")});
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 0) << "the parameters are bound again on opening";
}

TEST(Connexion, RefusesMissingAndForeignFilesWithoutCreatingThem) {
    QTemporaryDir dir;
    const QString absent = dir.filePath("ABSENT.MDB");
    TDatabase db;
    db.SetDatabaseName(absent);
    EXPECT_THROW(db.Open(), EDatabaseError);
    EXPECT_FALSE(db.Connected());
    // A refused opening must not leave an empty file behind, which a later opening could find.
    EXPECT_FALSE(QFile::exists(absent));

    const QString texte = dir.filePath("TEXTE.MDB");
    QFile t(texte);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // The file exists and is not empty, so the refusal has to come from its content.
    t.write(QByteArray(4096, 'x'));
    t.close();
    db.SetDatabaseName(texte);
    // A try block replaces EXPECT_THROW because the message itself is checked.
    try {
        db.Open();
        FAIL() << "a text file opened as a database";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

TEST(Connexion, TablesFieldsLoginAndStatements) {
    FichierTest f;
    TDatabase db;
    db.SetDatabaseName(f.chemin());
    int logins = 0;
    // The handler must be in place before Open, which calls it once. What it adds to the list it
    // receives is found again in Params().
    db.OnLogin = [&logins](TDatabase&, QStringList& params) {
        ++logins;
        params << "PASSWORD=secret";
    };
    db.Open();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(db.Params().contains("PASSWORD=secret"));
    const QStringList tables = db.TableNames();
    for (const char* t : {"ARTICLES", "STOCK", "fournisseur", "FACTURES", "version", "users"}) {
        EXPECT_TRUE(tables.contains(t)) << t;
    }
    // The lists are compared whole, so the order of the columns counts as well as their names.
    EXPECT_EQ(db.FieldNames("FACTURES"), QStringList({"CODE_FOUR", "NUM_FACTURE", "DATE_FACTURE",
                                                      "PERIODE_DU", "PERIODE_AU", "OBS"}));

    db.ExecSQL("insert into version values ('X')");
    EXPECT_EQ(db.RowsAffected(), 1);
    try {
        db.ExecSQL("insert into nulle_part values (1)");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("nulle_part")) << e.Message().toStdString();
    }
    // A second statement hidden behind the first is refused, not run.
    EXPECT_THROW(db.ExecSQL("delete from version; delete from organismes"), EDatabaseError);
    // All seven rows are still there, which shows that the second statement had no effect.
    EXPECT_EQ(f.valeur("select count(*) from organismes"), "7");
    EXPECT_NO_THROW(db.ExecSQL("delete from version;  ")) << "a trailing semicolon is accepted";
}

TEST(Connexion, ReadOnlyFileRefusesEveryWrite) {
    FichierTest f;
    // The row is written through the test file itself, because the connection below refuses
    // writes.
    f.executer("insert into ARTICLES (CODE_ART, DESIGNATION) values (1,'RIZ')");
    TDatabase db;
    db.SetDatabaseName(f.chemin());
    db.SetReadOnly(true);
    db.Open();
    EXPECT_THROW(db.ExecSQL("delete from ARTICLES"), EDatabaseError);
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName("ARTICLES");
    t.Open();
    EXPECT_EQ(t.RecordCount(), 1);
    // The refusal comes at Append and Edit, before anything can be typed, and not only at Post.
    EXPECT_THROW(t.Append(), EDatabaseError);
    EXPECT_THROW(t.Edit(), EDatabaseError);
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES"), "1");
}

TEST(Connexion, SessionClosingClosesConnectionsAndDatasets) {
    FichierTest f;
    TSession s("session_old");
    TDatabase db(&s);
    db.SetDatabaseName(f.chemin());
    db.Open();
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName("organismes");
    t.Open();
    EXPECT_TRUE(s.Active());
    // Closing goes down the chain, from the session to its connection and on to the table open on
    // that connection. The objects remain and can still be asked for their state.
    s.SetActive(false);
    EXPECT_FALSE(s.Active());
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(s.SessionName(), "session_old");
    // Sessions created without a name each get a different one.
    EXPECT_NE(TSession().SessionName(), TSession().SessionName());
}

// A query on a fresh file.
class Requete : public ::testing::Test {
protected:
    void SetUp() override {
        db.SetDatabaseName(f.chemin());
        db.Open();
        q.SetDatabase(&db);
    }

    FichierTest f;
    TDatabase db;
    TQuery q;
};

TEST_F(Requete, EmptyAggregatesAndFieldDefinitions) {
    // An aggregate without group by returns one row even over an empty table, here with both
    // values NULL. RecordCount is therefore 1, and an empty result cannot be told by the count.
    q.SetSQL("select sum(quantite) as s, max(num_mvt) as new from stock");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_TRUE(q.FieldByName("s").IsNull());
    EXPECT_TRUE(q.FieldByName("new").IsNull());
    // Reading NULL as a number raises, so a caller has to test IsNull first, while AsString gives
    // an empty text. In the same way FieldByName raises on an unknown name and FindField returns a
    // null pointer.
    EXPECT_THROW(q.FieldByName("new").AsInteger(), EDatabaseError);
    EXPECT_THROW(q.FieldByName("s").AsFloat(), EDatabaseError);
    EXPECT_EQ(q.FieldByName("s").AsString(), "");
    EXPECT_THROW(q.FieldByName("absent"), EDatabaseError);
    EXPECT_EQ(q.FindField("absent"), nullptr);

    TQuery defs;
    defs.SetDatabase(&db);
    defs.SetSQL("select code_four, nom_prenom, cle_controle, daten from fournisseur");
    defs.Open();
    // ASSERT stops the test here if the count is wrong, since the next lines index into the list.
    ASSERT_EQ(defs.FieldDefs().size(), 4);
    EXPECT_EQ(defs.FieldDefs()[1].name, "nom_prenom");
    EXPECT_EQ(defs.FieldDefs()[1].size, 50);
    EXPECT_EQ(defs.FieldDefs()[2].size, 2);
    EXPECT_TRUE(defs.IsEmpty());
    EXPECT_TRUE(defs.Eof());
    // A query's rows are read only, even on a connection that accepts writes.
    EXPECT_THROW(defs.Append(), EDatabaseError);
}

TEST_F(Requete, OpenRaisesTheEnginesMessage) {
    q.SetSQL("select * from tableabsente");
    try {
        q.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("tableabsente")) << e.Message().toStdString();
    }
    // A failed Open leaves the query closed, not half open.
    EXPECT_FALSE(q.Active());
}

TEST_F(Moteur, DetailHoldsTheMasterRowsMovementsInIndexOrder) {
    articles.Open();
    stock.Open();
    EXPECT_EQ(numeros(stock), QList<int>({2, 5, 9}));
    articles.Next();
    EXPECT_EQ(numeros(stock), QList<int>({3}));
    articles.Next();
    EXPECT_EQ(numeros(stock), QList<int>({7}));
    // Next on the last row raises Eof but keeps the position: article 3 remains current and its
    // fields stay readable.
    articles.Next();
    EXPECT_TRUE(articles.Eof());
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 3);
    ASSERT_TRUE(articles.FindKey({1}));
    EXPECT_EQ(numeros(stock), QList<int>({2, 5, 9}));
    // A search that fails does not move the table, so the master stays on article 1.
    EXPECT_FALSE(articles.FindKey({42}));
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 1);
}

TEST_F(Moteur, AppendedDetailRowTakesTheMastersKey) {
    articles.Open();
    stock.Open();
    ASSERT_TRUE(articles.FindKey({2}));
    stock.Append();
    EXPECT_EQ(stock.state(), TDataSet::dsInsert);
    // The linking field is filled from the master's row at Append, before the test assigns
    // anything, so the new movement belongs to article 2 without being told.
    EXPECT_EQ(stock.FieldByName("CODE_ART").AsInteger(), 2);
    stock.FieldByName("NUM_MVT").SetValue(11);
    // Texts are converted by the type of the field: the day typed in short form is stored as ISO
    // text and "2.5" as a number.
    stock.FieldByName("DATE_OP").SetValue("17/03/2009");
    stock.FieldByName("QUANTITE").SetValue("2.5");
    stock.Post();
    EXPECT_EQ(stock.state(), TDataSet::dsBrowse);
    EXPECT_EQ(numeros(stock), QList<int>({3, 11}));
    EXPECT_EQ(f.valeur("select DATE_OP from STOCK where NUM_MVT=11"), "2009-03-17");
    EXPECT_EQ(f.valeur("select QUANTITE from STOCK where NUM_MVT=11"), "2.5");
}

TEST_F(Moteur, DetailFollowsANewMasterRowAndKeepsItsPendingRow) {
    articles.Open();
    stock.Open();
    articles.Append();
    EXPECT_TRUE(stock.IsEmpty()) << "a master row not yet stored has no details";
    articles.Cancel();
    // Cancelling the new master row returns to article 1, and the detail reads that article's
    // movements again.
    EXPECT_EQ(numeros(stock), QList<int>({2, 5, 9}));

    stock.Append();
    stock.FieldByName("NUM_MVT").SetValue(12);
    // The detail's row has to be posted before the master moves. Its CODE_ART is then 1, the
    // article it was typed under, and not 2, the one being moved to.
    articles.Next();
    EXPECT_EQ(f.valeur("select CODE_ART from STOCK where NUM_MVT=12"), "1")
        << "a changed pending row is posted when the master moves";
    EXPECT_EQ(numeros(stock), QList<int>({3}));
    // Values set by OnNewRecord count as defaults and do not mark the row as changed. Leaving it
    // therefore writes nothing: the file keeps the five original movements and number 12, six in
    // all.
    stock.OnNewRecord = [](TDataSet& ds) { ds.FieldByName("NAT_OP").SetValue(10); };
    stock.Append();
    EXPECT_EQ(stock.FieldByName("NAT_OP").AsInteger(), 10);
    articles.Next();
    EXPECT_EQ(f.valeur("select count(*) from STOCK"), "6")
        << "a new row holding only its defaults is dropped";
    EXPECT_EQ(stock.state(), TDataSet::dsBrowse);
}

// A pending detail row that cannot be stored keeps the master where it is, with the row and what
// was typed still there to be mended.
TEST_F(Moteur, RefusedDetailPostStopsTheMasterMove) {
    articles.Open();
    stock.Open();
    stock.Append();
    stock.FieldByName("NUM_MVT").SetValue(12);
    // The text is too long for the field, and the refusal arrives when the row is posted by the
    // master's move, not at SetValue.
    stock.FieldByName("OBS").SetValue(QString(500, 'X'));
    EXPECT_THROW(articles.Next(), EDatabaseError);
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 1) << "the master did not move";
    EXPECT_EQ(stock.state(), TDataSet::dsInsert);
    EXPECT_EQ(stock.FieldByName("NUM_MVT").AsInteger(), 12) << "what was typed is kept";
    EXPECT_EQ(f.valeur("select count(*) from STOCK where NUM_MVT=12"), "0");

    stock.FieldByName("OBS").SetValue("livraison");
    // Once the text is shortened, the same move succeeds: the pending row is stored first, then
    // the master goes on to article 2.
    articles.Next();
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 2);
    EXPECT_EQ(f.valeur("select OBS from STOCK where NUM_MVT=12"), "livraison");
}

TEST_F(Moteur, FilterSwitchesOnAndOffWithoutReopening) {
    articles.Open();
    stock.Open();
    int ouvertures = 0;
    // Attached after the tables are open, so the count can only rise if switching a filter closes
    // and reopens the table.
    stock.AfterOpen = [&ouvertures](TDataSet&) { ++ouvertures; };
    stock.SetFilter("date_op='15/03/2009'");
    EXPECT_EQ(numeros(stock), QList<int>({2, 5, 9})) << "filter text alone does nothing";
    stock.SetFiltered(true);
    // Movement 2 is dated the 14th and drops out; 5 and 9 are of the 15th.
    EXPECT_EQ(numeros(stock), QList<int>({5, 9}));
    // The handler works together with the filter text, and a row has to pass both: of 5 and 9,
    // only 9 has a NAT_OP of 20 or more. Assigning the handler changes nothing by itself, hence
    // the Refresh, needed again below after it is removed.
    stock.OnFilterRecord = [](TDataSet& ds) { return ds.FieldByName("NAT_OP").AsInteger() >= 20; };
    stock.Refresh();
    EXPECT_EQ(numeros(stock), QList<int>({9}));
    stock.OnFilterRecord = nullptr;
    // The row is written by a statement, behind the table's back, and appears only after Refresh.
    // It is the last one written but comes first in the index.
    db.ExecSQL("insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP) values (1,1,10,'2009-03-15')");
    stock.Refresh();
    EXPECT_EQ(numeros(stock), QList<int>({1, 5, 9})) << "filtered rows keep the index order";
    stock.SetFiltered(false);
    EXPECT_EQ(numeros(stock), QList<int>({1, 2, 5, 9}));
    stock.SetFilter("num_mvt=0");
    EXPECT_EQ(stock.RecordCount(), 4) << "a new filter text waits for the filter to be on";
    stock.SetFiltered(true);
    EXPECT_TRUE(stock.IsEmpty());
    EXPECT_EQ(ouvertures, 0);
    EXPECT_TRUE(stock.Active());

    articles.SetFilter("code_art>1 and (designation='LAIT' or designation='SUCRE')");
    articles.SetFiltered(true);
    EXPECT_EQ(articles.RecordCount(), 2);
    // The filter is on, so a new text takes effect at once and a bad one raises in SetFilter
    // itself. The four texts lack a value, name an unknown column, end on an operator and leave a
    // parenthesis open. The text is emptied after each so that the next starts from no filter.
    for (const char* bad : {"code_art>", "inconnu=1", "code_art=1 or", "(code_art=1"}) {
        EXPECT_THROW(articles.SetFilter(bad), EDatabaseError) << bad;
        articles.SetFilter("");
    }
}

TEST_F(Moteur, RefreshSeesStatementsAndKeepsTheCurrentRow) {
    articles.Open();
    ASSERT_TRUE(articles.FindKey({2}));
    db.ExecSQL("update articles set pu=61.5 where code_art=2");
    EXPECT_EQ(articles.FieldByName("PU").AsFloat(), 60.0) << "rows are read when opened";
    // Article 0 sorts before the others and pushes article 2 from row 1 to row 2. Refresh has to
    // follow the row itself and not its number.
    db.ExecSQL("insert into articles (code_art, designation) values (0, 'HUILE')");
    articles.Refresh();
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 2);
    EXPECT_EQ(articles.FieldByName("PU").AsFloat(), 61.5);
    EXPECT_EQ(articles.RecordCount(), 4);
    db.ExecSQL("delete from articles where code_art=2");
    articles.Refresh();
    EXPECT_EQ(articles.RecordCount(), 3);
    // The rows were 0, 1, 2, 3 with article 2 at row 2. Without it they are 0, 1, 3, and row 2 is
    // now article 3.
    EXPECT_EQ(articles.CurrentRow(), 2) << "stays at the same place when its row went";
}

TEST_F(Moteur, EditPostCancelDeleteAndScrollEvents) {
    articles.Open();
    // The counters are attached after Open, so the scroll made by opening is not in them.
    int scrolls = 0, posts = 0, deletes = 0;
    articles.AfterScroll = [&scrolls](TDataSet&) { ++scrolls; };
    articles.AfterPost = [&posts](TDataSet&) { ++posts; };
    articles.AfterDelete = [&deletes](TDataSet&) { ++deletes; };
    articles.Next();
    EXPECT_EQ(scrolls, 1);

    articles.Edit();
    EXPECT_EQ(articles.state(), TDataSet::dsEdit);
    articles.FieldByName("DESIGNATION").SetValue("SUCRE CRISTALLISE");
    articles.Cancel();
    EXPECT_EQ(articles.FieldByName("DESIGNATION").AsString(), "SUCRE");
    EXPECT_EQ(f.valeur("select DESIGNATION from ARTICLES where CODE_ART=2"), "SUCRE");

    // A post writes only the fields it changed: a statement's change to another column stays.
    articles.Edit();
    articles.FieldByName("DESIGNATION").SetValue("SUCRE CRISTALLISE");
    // The statement changes another column of the same row between Edit and Post. Writing the
    // whole row back would restore the old price of 60 and lose the 99.
    db.ExecSQL("update articles set pu=99 where code_art=2");
    articles.Post();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(f.valeur("select DESIGNATION||'/'||PU from ARTICLES where CODE_ART=2"),
              "SUCRE CRISTALLISE/99.0");
    // The price was not assigned here, so 99 can only come from the row being read again after the
    // post.
    EXPECT_EQ(articles.FieldByName("PU").AsFloat(), 99.0);

    // Moving while editing posts the change.
    articles.Edit();
    articles.FieldByName("PU").SetValue(12);
    articles.Next();
    EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=2"), "12.0");

    // The move above left the table on article 3, the last row. Deleting it has no next row to
    // show, so the table falls back to article 2.
    articles.Delete();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES where CODE_ART=3"), "0");
    EXPECT_EQ(articles.RecordCount(), 2);
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 2);
    EXPECT_THROW(articles.FieldByName("PU").SetValue(1), EDatabaseError)
        << "assignment outside edit state";
}

TEST_F(Moteur, RefusedPostLeavesTheRowPendingAndTheFileUnchanged) {
    articles.Open();
    articles.Append();
    articles.FieldByName("CODE_ART").SetValue(4);
    // The designation is one of 51 characters. The refused Post leaves the state at dsInsert, so
    // the row can be corrected and posted again.
    articles.FieldByName("DESIGNATION").SetValue(QString(51, 'A'));
    EXPECT_THROW(articles.Post(), EDatabaseError);
    EXPECT_EQ(articles.state(), TDataSet::dsInsert);
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES"), "3");

    // An exception from BeforePost stops the post, even though the designation is now short
    // enough. Nothing is written, and Cancel then drops the row.
    articles.BeforePost = [](TDataSet&) { throw EDatabaseError("refusé"); };
    articles.FieldByName("DESIGNATION").SetValue("HUILE");
    EXPECT_THROW(articles.Post(), EDatabaseError);
    articles.Cancel();
    EXPECT_EQ(articles.state(), TDataSet::dsBrowse);
    EXPECT_EQ(f.valeur("select count(*) from ARTICLES"), "3");

    TTable users;
    users.SetDatabase(&db);
    users.SetTableName("users");
    users.Open();
    for (const char* nom : {"ADMIN", "admin"}) {
        users.Append();
        users.FieldByName("username").SetValue(nom);
        users.FieldByName("priorite").SetValue("A");
        if (QString(nom) == "ADMIN") {
            users.Post();
        } else {
            EXPECT_THROW(users.Post(), EDatabaseError) << "the key is unique whatever the case";
            // The refused row would otherwise still be pending when the table is destroyed.
            users.Cancel();
        }
    }
    EXPECT_EQ(f.valeur("select count(*) from users"), "1");
}

TEST_F(Moteur, FieldConversionsAndEmptyValues) {
    articles.Open();
    // A field accepts a value only in an edit or insert state, so the conversions are tried on a
    // new row, which is cancelled at the end.
    articles.Append();
    TField& pu = articles.FieldByName("PU");
    struct Case {
        QVariant in;
        QVariant out; // invalid = throws
    };
    // An expected QVariant() means that the field reads back as null: an empty text and a null
    // value both clear it. Spaces around a number are ignored, and a comma serves as decimal
    // separator as well as a point.
    const Case nombres[] = {
        {QString("12.5"), 12.5},   {QString(" 3 "), 3.0},    {7, 7.0},
        {QString(""), QVariant()}, {QVariant(), QVariant()}, {QString("12,5"), 12.5},
        {QString("-0,25"), -0.25},
    };
    for (const Case& c : nombres) {
        pu.SetValue(c.in);
        EXPECT_EQ(pu.Value(), c.out) << c.in.toString().toStdString();
    }
    // Refused are two commas, a point together with a comma, a text that is no number, and 1e999,
    // which is beyond the range of a double.
    for (const char* bad : {"1,2,5", "1.2,5", "abc", "1e999"}) {
        EXPECT_THROW(pu.SetValue(QString(bad)), EDatabaseError) << bad;
    }
    TField& code = articles.FieldByName("CODE_ART");
    code.SetValue("42");
    EXPECT_EQ(code.AsInteger(), 42);
    EXPECT_THROW(code.SetValue("4x"), EDatabaseError);
    EXPECT_THROW(code.SetValue("12,5"), EDatabaseError) << "no decimals in an integer";
    code.Clear();
    EXPECT_TRUE(code.IsNull());
    EXPECT_THROW(code.AsInteger(), EDatabaseError);
    articles.Cancel();

    stock.Open();
    stock.Append();
    // A day field takes both the short and the ISO form and shows the day in the short one. 31
    // February raises instead of rolling over into March.
    TField& jour = stock.FieldByName("DATE_OP");
    jour.SetValue("15/03/2009");
    EXPECT_EQ(jour.AsDate(), QDate(2009, 3, 15));
    EXPECT_EQ(jour.AsString(), "15/03/2009");
    jour.SetValue("2009-12-31");
    EXPECT_EQ(jour.AsDate(), QDate(2009, 12, 31));
    EXPECT_THROW(jour.SetValue("31/02/2009"), EDatabaseError);
    stock.Cancel();
}

TEST(Masques, FormatFloatLikeMasks) {
    struct Case {
        const char* mask;
        double v;
        const char* attendu;
    };
    // A 0 in the mask always prints a digit, so zero gives "0.00", while a # prints nothing for a
    // missing one. The spaces group digits, also past the length of the mask: 1234567 in "### ##0"
    // gives "1 234 567". The double nearest to 2.675 lies slightly below it, yet the result has to
    // be 2.68, so rounding follows the decimal value and not the binary one.
    const Case cases[] = {
        {"### ### ### ##0.00", 1234567.891, "1 234 567.89"},
        {"### ### ### ##0.00", 0, "0.00"},
        {"### ### ### ##0.00", -1234.5, "-1 234.50"},
        {"###########0.00", 1234567.891, "1234567.89"},
        {"###########0.00", 2.675, "2.68"},
        {"### ##0.000", 1234.5, "1 234.500"},
        {"##0", 1234.4, "1234"},
        {"### ##0", 1234567, "1 234 567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMasque(c.mask, c.v).toStdString(), c.attendu) << c.mask << " " << c.v;
    }
}

TEST_F(Moteur, DisplayAndEditTextsFollowTheMasks) {
    articles.Open();
    TField& val = articles.FieldByName("VAL31DEC");
    val.SetDisplayFormat("### ### ### ##0.00");
    val.SetEditFormat("###########0.00");
    ASSERT_TRUE(articles.FindKey({1}));
    EXPECT_EQ(val.DisplayText(), "600.00");
    // The field is held by reference across the Refresh and has to show the new value, grouped for
    // display and without spaces for editing.
    db.ExecSQL("update articles set val31dec=1234567.5 where code_art=1");
    articles.Refresh();
    EXPECT_EQ(val.DisplayText(), "1 234 567.50");
    EXPECT_EQ(val.EditText(), "1234567.50");
    EXPECT_TRUE(val.Alignment() & Qt::AlignRight);
    EXPECT_TRUE(articles.FieldByName("DESIGNATION").Alignment() & Qt::AlignLeft);

    // The function receives a dataset and reads the row being shown from it. That lets
    // DisplayTextAt compute the text of row 2 while the table stays on row 0.
    TField& lib = articles.AddCalcField(
        "LIB", [](TDataSet& ds) { return ds.FieldByName("DESIGNATION").AsString().toLower(); });
    EXPECT_EQ(lib.DisplayText(), "riz");
    EXPECT_EQ(articles.DisplayTextAt(2, lib), "lait") << "any row, without moving";
    EXPECT_EQ(articles.CurrentRow(), 0);
    EXPECT_TRUE(lib.ReadOnly());
    articles.Close();
    articles.Open();
    // The field objects themselves are kept over Close and Open, so references taken earlier stay
    // valid, and so do the masks set on them.
    EXPECT_EQ(articles.FindField("LIB"), &lib) << "computed fields survive a reopen";
    EXPECT_EQ(articles.FindField("VAL31DEC"), &val);
    EXPECT_EQ(val.DisplayFormat(), "### ### ### ##0.00");
}

// The grouped query of the daily balances, written as the program writes it.
TEST_F(Moteur, DailyAggregateInTheProgramsDialect) {
    QString sql =
        " select code_art ,sum(iif((nat_op=10)and(#YYMMJJ<$YYMMJJ),quantite,0))    as "
        "entree_veille_quantite ,sum(iif((nat_op>=20)and(#YYMMJJ<$YYMMJJ),quantite,0))    as "
        "sortie_veille_quantite ,sum(iif((nat_op=10)and(#YYMMJJ=$YYMMJJ),quantite*PU,0)) as "
        "entree_jour_valeur ,sum(iif((nat_op>=20)and(#YYMMJJ=$YYMMJJ),PU,0)) as "
        "sortie_jour_sum_pu ,sum(iif((nat_op>=20)and(#YYMMJJ=$YYMMJJ),1,0)) as sortie_jour_nbr "
        "from stock where (#YYMMJJ<=$YYMMJJ) group by code_art order by code_art";
    // Both markers are replaced everywhere in the text, the first by an expression giving the day
    // as a number, the second by the chosen day. The comparisons are then between integers such as
    // 20090314 < 20090315.
    sql.replace("#YYMMJJ", "(year(date_op)*10000+month(date_op)*100+day(date_op))");
    sql.replace("$YYMMJJ", "20090315");
    TQuery q;
    q.SetDatabase(&db);
    q.SetSQL(sql);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2) << "the movement of the 16th is after the day";
    EXPECT_EQ(q.FieldByName("code_art").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("entree_veille_quantite").AsFloat(), 0.0);
    // For article 1, movement 2 of the 14th is the only earlier exit, with quantity 1. On the day
    // itself, movement 5 brings in 4 * 70 = 280 and movement 9 is the one exit, at a price of 70.
    EXPECT_EQ(q.FieldByName("sortie_veille_quantite").AsFloat(), 1.0);
    EXPECT_EQ(q.FieldByName("entree_jour_valeur").AsFloat(), 280.0);
    EXPECT_EQ(q.FieldByName("sortie_jour_sum_pu").AsFloat(), 70.0);
    EXPECT_EQ(q.FieldByName("sortie_jour_nbr").AsInteger(), 1);
    q.Next();
    EXPECT_EQ(q.FieldByName("code_art").AsInteger(), 2);
    // Article 2 has only movement 3, 8 * 60 = 480.
    EXPECT_EQ(q.FieldByName("entree_jour_valeur").AsFloat(), 480.0);
}

TEST_F(Moteur, LocateByFieldsAndEmptyTableNavigation) {
    articles.Open();
    EXPECT_TRUE(articles.Locate("DESIGNATION", {"LAIT"}));
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 3);
    // Several fields are separated by semicolons and matched with the values in order; the text
    // "70" matches the numeric price. The table stood on article 3, so the search also covers the
    // rows before the current one.
    EXPECT_TRUE(articles.Locate("CODE_FOUR;PU", {1, "70"}));
    EXPECT_EQ(articles.FieldByName("CODE_ART").AsInteger(), 1);
    EXPECT_FALSE(articles.Locate("DESIGNATION", {"HUILE"}));

    TTable vide;
    vide.SetDatabase(&db);
    vide.SetTableName("FACTURES");
    vide.SetIndexFieldNames("CODE_FOUR;NUM_FACTURE");
    vide.Open();
    EXPECT_TRUE(vide.IsEmpty());
    EXPECT_TRUE(vide.Eof());
    // Moving in an empty table does nothing and raises nothing, and its fields read as null.
    // Delete is different: it needs a row and raises.
    vide.First();
    vide.Next();
    EXPECT_TRUE(vide.Eof());
    EXPECT_TRUE(vide.FieldByName("OBS").IsNull());
    EXPECT_THROW(vide.Delete(), EDatabaseError);

    TTable absente;
    absente.SetDatabase(&db);
    absente.SetTableName("MENUS");
    // The name is only checked on opening, so a missing table raises here and not in SetTableName.
    EXPECT_THROW(absente.Open(), EDatabaseError);
    EXPECT_FALSE(absente.Active());
}

} // namespace
