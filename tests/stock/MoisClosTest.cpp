// A closed month through the windows: every editor and delete refuses with the one message, the
// file unchanged; the open months' corrections are journaled.

#include "EditeursStock.h"
#include "UChamps.h"
#include "UFArticle.h"
#include "UFSTOCK3.h"
#include "UMouvements.h"
#include "URegistre.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Compared as a whole with the last dialog's text, so the date and the name in it must match the
// closure rows that SetUp inserts: closed 2009-04-02 by ALI.
const QString kRefusMars = QStringLiteral(
    "Le mois de mars 2009 est clôturé depuis le 02/04/2009 (ALI) : ses mouvements ne peuvent "
    "être ni ajoutés, ni modifiés, ni supprimés.");

// Each test gets a new file with January to March closed and April open. A test first selects a
// row, through ouvrir or Locate, then changes it through a window or directly on a table. A window
// shows its refusal as a message, while a table's Post or Delete throws EMoisClos. Either way the
// tests then read the file and the journal back to see what was kept.
class MoisClos : public testing::Test {
protected:
    FichierGestion f;
    // A reference into f, so f has to stay declared above it: members are initialised in the order
    // of their declaration.
    Tfdb& m = f.module();

    void SetUp() override {
        f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (1, 'SARL')"));
        f.article(1, QStringLiteral("RIZ"), 20, 2);
        f.article(2, QStringLiteral("SUCRE"), 0, 0);
        // RIZ has an exit on each side of the closure, 2 on 15 March and 3 on 15 April. SUCRE has
        // only an entry, on 10 March. The cases below pick these rows by article, day and number,
        // so other dates or numbers here would change what they test.
        f.mouvement(1, 1, 22, J(15, 3), 2, 2);
        f.mouvement(2, 1, 22, J(15, 4), 3, 2);
        f.mouvement(3, 2, 10, J(10, 3), 5, 1);
        // January to March closed by ALI on 2 April.
        for (int mois = 1; mois <= 3; ++mois) {
            // Written by SQL so that the closing date and the user are fixed values which the
            // refusal message can be compared with.
            f.sql(QStringLiteral("insert into clotures (annee, mois, quand, utilisateur, "
                                 "empreinte) values (2009, %1, '2009-04-02T10:00:00', 'ALI', "
                                 "'00')")
                      .arg(mois));
        }
        // Differs from ALI, so a journal entry carrying the name of whoever closed the month,
        // instead of the current user, would fail the tests.
        m.NomUtilisateur = QStringLiteral("SAMIR");
    }

    // Puts the module on one day and one foodstuff, as the windows expect to find it. The tables
    // are refreshed because the rows were inserted by SQL, and db_STOCK comes last, once both the
    // day and the article are set. The helper must keep returning void, since ASSERT_TRUE needs
    // that.
    void ouvrir(int code, const QDate& jour) {
        m.db_ARTICLES.Refresh();
        m.db_fournisseur.Refresh();
        feuilleDuJour(m, jour);
        ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {code}));
        m.db_STOCK.Refresh();
    }

    // Text snapshot of the file, movements before the '#' and article codes after it. After SetUp
    // it ends with "3/2/2009-03-10/5.0#1|2". It holds only the number, article, date and quantity
    // of a movement, so a change to its price would not show here.
    QString etat() {
        return f.lire(QStringLiteral("select num_mvt||'/'||code_art||'/'||date_op||'/'||quantite "
                                     "from stock order by num_mvt")) +
               u'#' + f.lire(QStringLiteral("select code_art from articles order by code_art"));
    }
};

TEST_F(MoisClos, EveryWindowRefusesAChangeInAClosedMonth) {
    struct Cas {
        const char* nom;
        int article;
        QDate jour;
        // Queues the answers its dialogs will need, then runs the action and returns the action's
        // result, which is false for a refusal.
        std::function<bool(Tfdb&, FichierGestion&)> agir;
        QString message;
    };
    // Builds the action for the entry window. A null jour leaves the movement's date alone;
    // otherwise the date is set on the dataset while the form is open, before OK is clicked.
    const auto saisie = [](bool ajout, const char* quantite, const char* jour) {
        return [=](Tfdb& m, FichierGestion& f) {
            // The inner lambdas capture by value, and capturing the reference m that way would
            // copy the module itself; a pointer keeps them on the real one.
            Tfdb* module = &m;
            f.dialogues().answerForm([=](QDialog& d) {
                return piloter(d, [=](QDialog& d) {
                    if (jour) {
                        // A movement moved from April into March.
                        module->db_STOCK.FieldByName(QStringLiteral("DATE_OP"))
                            .SetValue(QDate::fromString(QLatin1String(jour), Qt::ISODate));
                    }
                    taper(enfant<QLineEdit>(d, "DBE10"), QLatin1String(quantite));
                    enfant<QPushButton>(d, "BOk")->click();
                });
            });
            // Answers the refusal message that follows the click on OK. It must be queued after
            // the form's answer, and before the call that opens the window.
            f.dialogues().answer(QMessageBox::Ok);
            return SaisirMouvement(ajout, ajout ? 22 : 0);
        };
    };
    // Two answers, one for the confirmation and one for the refusal after it; a deletion that
    // succeeds, as in the journal test below, takes only one. The nullptr is explicit because a
    // function pointer carries no default arguments.
    const auto confirme = [](bool (*action)(QWidget*)) {
        return [=](Tfdb&, FichierGestion& f) {
            f.dialogues().answer(QMessageBox::Ok).answer(QMessageBox::Ok);
            return action(nullptr);
        };
    };
    // The April rows are refused for what they touch in March: movement 2 keeps its quantity of 3
    // and only its date moves to 20 March, and SUCRE is opened on an April day but has its entry
    // of 10 March.
    const Cas cas[] = {
        {"new exit", 1, J(15, 3), saisie(true, "1", nullptr), kRefusMars},
        {"modified exit", 1, J(15, 3), saisie(false, "1", nullptr), kRefusMars},
        {"moved into March", 1, J(15, 4), saisie(false, "3", "2009-03-20"), kRefusMars},
        {"deleted", 1, J(15, 3), confirme(&Action_supprimer_mvt), kRefusMars},
        {"day's movements deleted", 1, J(15, 3), confirme(&Action_supprimertous_mvt), kRefusMars},
        {"foodstuff with March movements", 2, J(15, 4), confirme(&Action_supprimer_article),
         QStringLiteral("Le mois de mars 2009 est clôturé depuis le 02/04/2009 (ALI) : cet article "
                        "y a des mouvements, il ne peut pas être supprimé.")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvrir(c.article, c.jour);
        if (c.jour.month() == 4 && c.article == 1) {
            ASSERT_TRUE(m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {2}));
        }
        const QString avant = etat();
        EXPECT_FALSE(c.agir(m, f)) << f.dialogues().transcript().toStdString();
        // Stops the test here if no dialog came up, because back() on an empty list is undefined.
        ASSERT_FALSE(f.dialogues().asked().isEmpty());
        EXPECT_EQ(f.dialogues().asked().back().text, c.message)
            << f.dialogues().transcript().toStdString();
        // An answer left in the queue would mean that an expected dialog never appeared, and it
        // would be taken by the next case.
        EXPECT_TRUE(f.dialogues().scriptDone());
        EXPECT_EQ(etat(), avant);
        EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from journal")), QStringLiteral("0"));
    }
}

TEST_F(MoisClos, OpeningStockIsFrozenOnceJanuaryIsClosed) {
    m.db_ARTICLES.Refresh();
    ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
    m.db_ARTICLES.Edit();
    m.db_ARTICLES.FieldByName(QStringLiteral("QT31DEC")).SetValue(25);
    // The check is made at Post, not when the field is set. The record is still being edited after
    // the throw, so Cancel has to drop the 25 before the next Edit.
    EXPECT_THROW(m.db_ARTICLES.Post(), EMoisClos);
    m.db_ARTICLES.Cancel();
    // Its name still changes, journaled.
    m.db_ARTICLES.Edit();
    m.db_ARTICLES.FieldByName(QStringLiteral("DESIGNATION")).SetValue(QStringLiteral("RIZ LONG"));
    m.db_ARTICLES.Post();
    EXPECT_EQ(f.valeur(QStringLiteral("select qt31dec from articles where code_art=1")),
              QStringLiteral("20"));
    EXPECT_EQ(f.valeur(QStringLiteral("select action||' '||nom_table||' '||cle||' '||"
                                      "utilisateur from journal")),
              QStringLiteral("modification ARTICLES CODE_ART=1 SAMIR"));
}

TEST_F(MoisClos, CorrectionsOfOpenMonthsAreJournaledBeforeAndAfter) {
    // Fixes today's date at 20 April, which decides below whether a new movement counts as entered
    // late.
    m.Aujourdhui = [] { return J(20, 4); };
    ouvrir(1, J(15, 4));
    ASSERT_TRUE(m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {2}));
    f.dialogues().answerForm([](QDialog& d) {
        return piloter(d, [](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("4"));
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(SaisirMouvement(false, 0)) << f.dialogues().transcript().toStdString();
    // A movement typed on the 20th for the 15th is journaled; one of the day itself is not.
    for (const QDate& jour : {J(15, 4), J(20, 4)}) {
        // Both additions succeed but only the one dated the 15th reaches the journal, hence three
        // entries in the end: modification, addition, deletion.
        ouvrir(1, jour);
        f.dialogues().answerForm([](QDialog& d) {
            return piloter(d, [](QDialog& d) {
                taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("1"));
                enfant<QPushButton>(d, "BOk")->click();
            });
        });
        ASSERT_TRUE(SaisirMouvement(true, 22)) << f.dialogues().transcript().toStdString();
    }
    ouvrir(1, J(15, 4));
    // The 15th now has two RIZ exits, the original and the one just added, so the row to delete is
    // chosen by its number.
    ASSERT_TRUE(m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {2}));
    f.dialogues().answer(QMessageBox::Ok);
    ASSERT_TRUE(Action_supprimer_mvt());

    const std::vector<Registre::TEntree> j = Registre::LireJournal(m.Database1);
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0].action, QStringLiteral("modification"));
    EXPECT_EQ(j[0].cle, QStringLiteral("NUM_MVT=2"));
    EXPECT_EQ(j[0].avant->value(QStringLiteral("QUANTITE")).toDouble(), 3);
    EXPECT_EQ(j[0].apres->value(QStringLiteral("QUANTITE")).toDouble(), 4);
    EXPECT_EQ(j[1].action, QStringLiteral("ajout"));
    EXPECT_FALSE(j[1].avant);
    EXPECT_EQ(j[1].apres->value(QStringLiteral("DATE_OP")).toString(),
              QStringLiteral("2009-04-15"));
    EXPECT_EQ(j[2].action, QStringLiteral("suppression"));
    // 4 and not the initial 3: the deletion records the row as the earlier modification left it.
    EXPECT_EQ(j[2].avant->value(QStringLiteral("QUANTITE")).toDouble(), 4);
    EXPECT_FALSE(j[2].apres);
    for (const Registre::TEntree& e : j) {
        EXPECT_EQ(e.utilisateur, QStringLiteral("SAMIR"));
    }
    EXPECT_TRUE(Registre::VerifierChaine(m.Database1).isEmpty());
}

// Every table of a month's documents refuses a row of a closed day, and what an open month's
// corrections change of a supplier (bank details) is journaled.
TEST_F(MoisClos, EveryTableOfTheMonthRefusesAClosedDay) {
    // Dated in an open month, so when the edit case moves it to 31 March only the new date can
    // cause the refusal.
    f.sql(QStringLiteral("insert into FACTURES (CODE_FOUR, NUM_FACTURE, DATE_FACTURE) values "
                         "(1, 1, '2009-04-05')"));
    struct Cas {
        const char* nom;
        TTable* table;
        std::function<void(TTable&)> remplir;
        // True appends a new row; false edits the table's first row, which must therefore exist.
        bool ajout;
    };
    const auto jour = [](const char* champ, QDate d) {
        return [=](TTable& t) { t.FieldByName(QLatin1String(champ)).SetValue(d); };
    };
    const Cas cas[] = {
        {"headcount", &m.db_menu_effect, jour("date_menu", J(16, 3)), true},
        {"menu", &m.db_menu_menu, jour("date_menu", J(16, 3)), true},
        {"hospitalised", &m.db_menu_liste, jour("date_menu", J(16, 3)), true},
        {"invoice", &m.db_FACTURES,
         [](TTable& t) {
             t.FieldByName(QStringLiteral("CODE_FOUR")).SetValue(1);
             t.FieldByName(QStringLiteral("NUM_FACTURE")).SetValue(2);
             t.FieldByName(QStringLiteral("DATE_FACTURE")).SetValue(J(20, 3));
         },
         true},
        {"invoice moved into March", &m.db_FACTURES, jour("DATE_FACTURE", J(31, 3)), false},
        // The budget figures the March statement prints.
        {"monthly statement", &m.db_etat_mensuel,
         [](TTable& t) {
             t.FieldByName(QStringLiteral("mois")).SetValue(3);
             t.FieldByName(QStringLiteral("credit_aut_mois")).SetValue(1000);
         },
         true},
    };
    // The invoices are the current supplier's.
    m.db_fournisseur.Refresh();
    ASSERT_TRUE(m.db_fournisseur.Locate(QStringLiteral("code_four"), {1}));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TTable& t = *c.table;
        // Lifts any filter left on the table, then rereads it, so that the invoice inserted by SQL
        // is there for the edit case.
        t.SetFiltered(false);
        t.Refresh();
        if (c.ajout) {
            t.Append();
        } else {
            ASSERT_FALSE(t.IsEmpty());
            t.First();
            t.Edit();
        }
        c.remplir(t);
        EXPECT_THROW(t.Post(), EMoisClos);
        t.Cancel();
    }
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from menu_effect")), QStringLiteral("0"));
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from etat_mensuel")), QStringLiteral("0"));
    // The invoice keeps its April date after the refused move; valeur gives it as day/month/year
    // although it was inserted as 2009-04-05.
    EXPECT_EQ(f.valeur(QStringLiteral("select date_facture from factures")),
              QStringLiteral("05/04/2009"));

    // A supplier with March movements stays; his bank details change, journaled.
    m.db_fournisseur.Refresh();
    ASSERT_TRUE(m.db_fournisseur.Locate(QStringLiteral("code_four"), {1}));
    f.mouvement(9, 2, 10, J(11, 3), 1, 1);
    // Ties the March movement to supplier 1, which is what makes the Delete below throw.
    f.sql(QStringLiteral("update stock set code_four=1 where num_mvt=9"));
    EXPECT_THROW(m.db_fournisseur.Delete(), EMoisClos);
    m.db_fournisseur.Edit();
    m.db_fournisseur.FieldByName(QStringLiteral("code_banque")).SetValue(QStringLiteral("001"));
    m.db_fournisseur.Post();
    const std::vector<Registre::TEntree> j = Registre::LireJournal(m.Database1);
    // One entry only, for the bank code: neither the refused rows above nor the refused deletion
    // left a trace in the journal.
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].table, QStringLiteral("fournisseur"));
    EXPECT_TRUE(j[0].avant->value(QStringLiteral("code_banque")).isNull());
    EXPECT_EQ(j[0].apres->value(QStringLiteral("code_banque")).toString(), QStringLiteral("001"));
}

} // namespace
