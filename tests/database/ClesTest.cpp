// Keys the store can trust: a code already taken is refused by every editor's save, in the
// data module and in the file itself; a value no document can print is refused too.

#include "FichierTest.h"
#include "ScriptedDialogs.h"
#include "UDB.h"

#include <gtest/gtest.h>

namespace {

// Opens a data module on a small file with known rows. f is declared before module, so the module
// is destroyed first, while the file object still exists.
class Cles : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows the cases collide with: articles 1 RIZ and 2 SEL, suppliers 1 HAMIDI and 2 BLE,
        // invoice 7 of supplier 1, and movements 1 and 2, one for each article.
        f.executer("insert into options values(1,2009,'FR','',1);"
                   "insert into articles values(1,'RIZ',2,0,10,2,20),(2,'SEL',1,0,5,1,5);"
                   "insert into fournisseur (code_four,nom_prenom) values(1,'HAMIDI'),(2,'BLE');"
                   "insert into factures values(1,7,'2009-03-31','2009-03-01','2009-03-31','');"
                   "insert into stock (num_mvt,code_art,nat_op,date_op,quantite,pu) values"
                   "(1,1,10,'2009-03-01',5,3),(2,2,10,'2009-03-01',5,3)");
        module.Connecter(f.chemin());
    }
    FichierTest f;
    Tfdb module;
};

TEST_F(Cles, ACodeAlreadyTakenIsRefusedAndNothingIsStored) {
    // Each row fills in a bad record, then names the expected message and a query showing that the
    // file is unchanged. All rows use the same module and file, so the counts also rely on the
    // earlier refusals having stored nothing: articles must still number 2 in the sixth row.
    const struct {
        const char* nom;
        TTable& table;
        std::function<void(TTable&)> saisie;
        QString message;
        const char* compte; // rows that must stay as they were
        const char* attendu;
    } cas[] = {
        {"a new foodstuff with RIZ's code", module.db_ARTICLES,
         [](TTable& t) {
             // Only the code clashes; the designation is new. The query then gives "1/1": one row
             // with code 1, and that row is still RIZ.
             t.Append();
             t.FieldByName("CODE_ART").SetValue(1);
             t.FieldByName("DESIGNATION").SetValue(QStringLiteral("DOUBLON"));
         },
         QStringLiteral(" --- :Le code 1 est déjà celui d'un autre article."),
         "select count(*)||'/'||sum(designation='RIZ') from articles where code_art=1", "1/1"},
        {"SEL renumbered to RIZ's code", module.db_ARTICLES,
         [](TTable& t) {
             // Changing the key of an existing record is checked like a new one. SEL must still be
             // found under code 2 afterwards.
             t.Locate("CODE_ART", {2});
             t.Edit();
             t.FieldByName("CODE_ART").SetValue(1);
         },
         QStringLiteral(" --- :Le code 1 est déjà celui d'un autre article."),
         "select count(*) from articles where code_art=2", "1"},
        {"a supplier with HAMIDI's code", module.db_fournisseur,
         [](TTable& t) {
             t.Append();
             t.FieldByName("code_four").SetValue(1);
             t.FieldByName("nom_prenom").SetValue(QStringLiteral("AUTRE"));
         },
         QStringLiteral(" --- :Le code 1 est déjà celui d'un autre fournisseur."),
         "select count(*) from fournisseur", "2"},
        {"a second invoice 7 of HAMIDI", module.db_FACTURES,
         [this](TTable& t) {
             // The invoice takes its supplier from the current record of db_fournisseur, so HAMIDI
             // must be selected before Append. The number has to be unique within one supplier,
             // and 7 is taken for supplier 1.
             module.db_fournisseur.Locate("code_four", {1});
             t.Append();
             t.FieldByName("NUM_FACTURE").SetValue(7);
         },
         QStringLiteral(" --- :La facture numéro 7 de ce fournisseur existe déjà."),
         "select count(*) from factures", "1"},
        {"movement 2 renumbered 1", module.db_STOCK,
         [this](TTable& t) {
             // db_STOCK shows the movements of the current article, so with SEL selected First
             // lands on movement 2. Number 1 belongs to RIZ, which shows that the check covers all
             // movements and not just those in view.
             module.db_ARTICLES.Locate("CODE_ART", {2});
             t.First();
             t.Edit();
             t.FieldByName("NUM_MVT").SetValue(1);
         },
         QStringLiteral(" --- :Le mouvement numéro 1 existe déjà."),
         "select group_concat(num_mvt) from stock order by num_mvt", "1,2"},
        {"an article without designation", module.db_ARTICLES,
         [](TTable& t) {
             t.Append();
             // Blanks alone count as no designation.
             t.FieldByName("DESIGNATION").SetValue(QStringLiteral("   "));
         },
         QStringLiteral(" --- :La désignation de l'article est obligatoire."),
         "select count(*) from articles", "2"},
        {"a quantity no document prints", module.db_STOCK,
         [this](TTable& t) {
             module.db_ARTICLES.Locate("CODE_ART", {1});
             t.Append();
             // This is a finite number that a double can hold, so it is the upper limit of 999 999
             // 999.99 that stops it.
             t.FieldByName("QUANTITE").SetValue(1e308);
         },
         QStringLiteral(" --- :La quantité doit être entre 0 et 999 999 999.99."),
         "select count(*) from stock", "2"},
        {"a negative exit", module.db_STOCK,
         [this](TTable& t) {
             module.db_ARTICLES.Locate("CODE_ART", {1});
             t.Append();
             t.FieldByName("NAT_OP").SetValue(22);
             // The sign is refused at entry even for an exit: the quantity has to be zero or more
             // whatever the operation.
             t.FieldByName("QUANTITE").SetValue(-5);
         },
         QStringLiteral(" --- :La quantité doit être entre 0 et 999 999 999.99."),
         "select count(*) from stock", "2"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        qtest::ScriptedDialogs d;
        // The answer is queued before the save, because SaveDataSet shows its message and needs
        // the reply before it returns.
        d.answer(QMessageBox::Ok);
        c.saisie(c.table);
        EXPECT_FALSE(module.SaveDataSet(c.table, true));
        // Exactly one message is expected. This must be an ASSERT, since the next line reads the
        // first entry and there would be none if nothing had been asked.
        ASSERT_EQ(d.asked().size(), 1);
        EXPECT_EQ(d.asked()[0].text, c.message);
        // The count is asked through f, so it shows what the file holds and not what the module's
        // tables have in memory.
        EXPECT_EQ(f.valeur(QString::fromLatin1(c.compte)), QLatin1String(c.attendu));
    }
}

// The file refuses a duplicate whoever writes it.
TEST_F(Cles, TheFileItselfRefusesDuplicateKeys) {
    // Plain SQL does not pass through SaveDataSet, so the refusal has to come from the database.
    // The statements collide in turn with RIZ, BLE, HAMIDI's invoice 7 and movement 2; the invoice
    // key is the pair of supplier and number.
    for (const char* sql : {"insert into articles (code_art,designation) values(1,'DOUBLON')",
                            "insert into fournisseur (code_four) values(2)",
                            "insert into factures (code_four,num_facture) values(1,7)",
                            "insert into stock (num_mvt,code_art) values(2,1)"}) {
        EXPECT_THROW(module.Database1.ExecSQL(QString::fromLatin1(sql)), EDatabaseError) << sql;
    }
}

} // namespace
