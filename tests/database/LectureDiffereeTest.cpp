// A table opened with its reading deferred reads its rows at their first use, and from then
// on is the table an ordinary Open gives.

#include "EDatabaseError.h"
#include "FichierTest.h"
#include "TDatabase.h"
#include "TSession.h"
#include "TTable.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test sets a table whose reading is deferred beside one opened the ordinary way on the same
// file and expects the same answers. The fixture writes the rows, opens one connection, and
// table() hands out closed tables on it, so a test can still attach events before Open. vue()
// flattens a table into one string, so comparing two strings compares position, ends and rows at
// once. Rows written straight to the file through f, between Open and a first use, show at which
// of the two moments a table really read.
class LectureDifferee : public ::testing::Test {
protected:
    void SetUp() override {
        f.executer("insert into ARTICLES values (1,'RIZ',70,1,10,60,600),(2,'SUCRE',60,2,0,0,0),"
                   "(3,'LAIT',25,1,5,20,100),(4,'HUILE',90,2,1,1,90);"
                   "insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU,CODE_FOUR) "
                   "values (5,1,10,'2009-03-15',4,70,1),(3,2,10,'2009-03-15',8,60,2);");
        db.SetDatabaseName(f.chemin());
        db.Open();
    }

    // The table comes back closed. The index order fixes the row numbers the tests rely on: in
    // CODE_ART order, row 2 is LAIT and row 3 is HUILE.
    std::unique_ptr<TTable> table(bool differee, const char* nom = "ARTICLES",
                                  const char* ordre = "CODE_ART") {
        auto t = std::make_unique<TTable>();
        t->SetDatabase(&db);
        t->SetTableName(QString::fromLatin1(nom));
        t->SetIndexFieldNames(QString::fromLatin1(ordre));
        t->SetLectureDifferee(differee);
        return t;
    }

    // Everything a reader sees: the position, the ends and each row's code and name.
    static QString vue(TTable& t) {
        QStringList s{QString::number(t.RecordCount()), QString::number(t.CurrentRow()),
                      QString::number(t.CurrentRowid()), t.Eof() ? "eof" : "", t.Bof() ? "bof" : ""};
        // The position is noted before the walk over the rows and put back after it, so taking a
        // view does not change what the next check sees.
        const int ici = t.CurrentRow();
        for (int r = 0; r < t.RecordCount(); ++r) {
            s << t.ValueAt(r, t.FieldByName("CODE_ART")).toString() + '=' +
                     t.DisplayTextAt(r, t.FieldByName("DESIGNATION"));
        }
        // A negative row number leaves no row to go back to, so the restore is skipped.
        if (ici >= 0) {
            t.SetCurrentRow(ici);
        }
        return s.join(u'|');
    }

    // Members are destroyed in reverse order: the connection goes before the session it points to,
    // and both go before the file. Tables are locals of the tests and are gone earlier still.
    FichierTest f;
    TSession session;
    TDatabase db{&session};
};

TEST_F(LectureDifferee, EveryFirstUseGivesWhatAnOpenTableGives) {
    struct Voie {
        const char* nom;
        std::function<QString(TTable&)> lire;
    };
    // Each entry is run as the very first use of a fresh deferred table. Its result is packed into
    // one string, often a flag or count followed by a field, so a wrong landing row shows as well
    // as a wrong return value: finding LAIT gives 1 then 3, that is "13".
    const Voie voies[] = {
        {"Eof", [](TTable& t) { return QString::number(t.Eof()); }},
        {"Bof", [](TTable& t) { return QString::number(t.Bof()); }},
        {"IsEmpty", [](TTable& t) { return QString::number(t.IsEmpty()); }},
        {"RecordCount", [](TTable& t) { return QString::number(t.RecordCount()); }},
        {"CurrentRow", [](TTable& t) { return QString::number(t.CurrentRow()); }},
        {"CurrentRowid", [](TTable& t) { return QString::number(t.CurrentRowid()); }},
        {"field value", [](TTable& t) { return t.FieldByName("DESIGNATION").AsString(); }},
        {"ValueAt", [](TTable& t) { return t.ValueAt(2, t.FieldByName("PU")).toString(); }},
        {"DisplayTextAt",
         [](TTable& t) { return t.DisplayTextAt(3, t.FieldByName("DESIGNATION")); }},
        {"First",
         [](TTable& t) {
             t.First();
             return t.FieldByName("CODE_ART").AsString();
         }},
        {"Last",
         [](TTable& t) {
             t.Last();
             return t.FieldByName("CODE_ART").AsString();
         }},
        {"Next",
         [](TTable& t) {
             t.Next();
             return t.FieldByName("CODE_ART").AsString();
         }},
        {"Prior",
         [](TTable& t) {
             t.Prior();
             return QString::number(t.Bof()) + t.FieldByName("CODE_ART").AsString();
         }},
        {"SetCurrentRow",
         [](TTable& t) {
             t.SetCurrentRow(2);
             return t.FieldByName("DESIGNATION").AsString();
         }},
        {"Locate",
         [](TTable& t) {
             return QString::number(t.Locate("DESIGNATION", {"LAIT"})) +
                    t.FieldByName("CODE_ART").AsString();
         }},
        {"FindKey",
         [](TTable& t) {
             return QString::number(t.FindKey({4})) + t.FieldByName("DESIGNATION").AsString();
         }},
        {"filter",
         [](TTable& t) {
             // Setting the filter text and switching it on both come before any row is asked for,
             // so the first reading has to take the filter into account. CODE_FOUR=2 keeps SUCRE
             // and HUILE.
             t.SetFilter("CODE_FOUR=2");
             t.SetFiltered(true);
             return QString::number(t.RecordCount()) + t.FieldByName("DESIGNATION").AsString();
         }},
        {"Refresh",
         [](TTable& t) {
             t.Refresh();
             return t.FieldByName("CODE_ART").AsString();
         }},
        {"Edit and Post",
         [](TTable& t) {
             t.Edit();
             t.FieldByName("DESIGNATION").SetValue(QStringLiteral("RIZ LONG"));
             t.Post();
             return t.FieldByName("DESIGNATION").AsString() + QString::number(t.RecordCount());
         }},
        {"Append and Cancel",
         [](TTable& t) {
             t.Append();
             t.Cancel();
             return QString::number(t.RecordCount()) + t.FieldByName("CODE_ART").AsString();
         }},
        {"Delete",
         [](TTable& t) {
             t.Delete();
             return QString::number(t.RecordCount()) + t.FieldByName("CODE_ART").AsString();
         }},
    };
    for (const Voie& v : voies) {
        SCOPED_TRACE(v.nom);
        // Both tables must be open before either is used: some ways write to the file, and the
        // ordinary table has to hold the four starting rows.
        auto ouverte = table(false);
        ouverte->Open();
        int defilements = 0;
        auto differee = table(true);
        // The handler is attached before Open, so a scroll raised by the opening itself would be
        // counted. Zero afterwards shows that neither Open nor Active() placed the table on a row.
        differee->AfterScroll = [&defilements](TDataSet&) { ++defilements; };
        differee->Open();
        EXPECT_TRUE(differee->Active());
        EXPECT_EQ(defilements, 0);
        // The expected texts are taken now, while the ordinary table still shows the outcome of
        // its own way. The file is then put back to four rows, so the deferred table starts from
        // the same data.
        const QString attendu = v.lire(*ouverte);
        const QString vueAttendue = vue(*ouverte);
        // The writing ways changed the file: the deferred table reads what the open one read.
        f.executer("delete from ARTICLES; insert into ARTICLES values (1,'RIZ',70,1,10,60,600),"
                   "(2,'SUCRE',60,2,0,0,0),(3,'LAIT',25,1,5,20,100),(4,'HUILE',90,2,1,1,90);");
        EXPECT_EQ(v.lire(*differee), attendu);
        // At least one, not exactly one, because a way such as Next may scroll again after the
        // first reading has set the position.
        EXPECT_GE(defilements, 1);
        EXPECT_EQ(vue(*differee), vueAttendue);
        // The deferred table may have written too, so the rows are restored for the next way.
        f.executer("delete from ARTICLES; insert into ARTICLES values (1,'RIZ',70,1,10,60,600),"
                   "(2,'SUCRE',60,2,0,0,0),(3,'LAIT',25,1,5,20,100),(4,'HUILE',90,2,1,1,90);");
    }
}

TEST_F(LectureDifferee, RowsAreReadAtFirstUseButLinkedTablesAtOpen) {
    // Rows written after Open are in a deferred table, not in an open one.
    auto ouverte = table(false);
    auto differee = table(true);
    ouverte->Open();
    differee->Open();
    int apresOuverture = 0;
    auto menus = table(true, "categories", "code_categ");
    // AfterOpen belongs to Open even when the rows wait, so it must have fired once before
    // anything is read.
    menus->AfterOpen = [&apresOuverture](TDataSet&) { ++apresOuverture; };
    menus->Open();
    EXPECT_EQ(apresOuverture, 1);
    f.executer("insert into ARTICLES values (5,'FARINE',40,1,0,0,0)");
    EXPECT_EQ(ouverte->RecordCount(), 4);
    EXPECT_EQ(differee->RecordCount(), 5);

    // A master and its detail are read at Open even when asked to wait: the detail follows
    // its master's row.
    auto maitre = table(true);
    auto detail = table(true, "STOCK", "CODE_ART;NUM_MVT");
    detail->SetMasterSource(maitre.get(), "CODE_ART");
    // The master is opened first, since the detail takes its rows from the master's current one.
    maitre->Open();
    detail->Open();
    f.executer("insert into ARTICLES values (6,'SEL',10,1,0,0,0);"
               "insert into STOCK (NUM_MVT,CODE_ART,NAT_OP,DATE_OP,QUANTITE,PU,CODE_FOUR) "
               "values (8,1,22,'2009-03-16',1,70,1)");
    // The file now has six articles, and article 1 has two movements. Counts of 5 and 1 show that
    // both tables had already read before SEL and movement 8 were written.
    EXPECT_EQ(maitre->RecordCount(), 5);
    EXPECT_EQ(detail->RecordCount(), 1);

    // Closed before any use, it reads nothing and opens again as ever.
    auto fermee = table(true);
    fermee->Open();
    fermee->Close();
    EXPECT_FALSE(fermee->Active());
    // Closing drops the pending reading too: a use after Close raises instead of fetching the rows
    // late.
    EXPECT_THROW(fermee->First(), EDatabaseError);
    fermee->SetLectureDifferee(false);
    fermee->Open();
    // Six rows are the four of SetUp plus FARINE and SEL, added earlier in this test.
    EXPECT_EQ(fermee->RecordCount(), 6);
}

} // namespace
