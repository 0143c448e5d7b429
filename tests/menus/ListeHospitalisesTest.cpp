/*
 * Checks the day's list of hospitalised people, from the one-person form to the operations on the
 * whole list: delete, default list, transfer of totals, closed month. Rows are put in the file by
 * plain SQL, so rafraichir has to follow before the program's data module is used. Replies to
 * forms and questions are queued before the action, since they are consumed while it runs, in the
 * order given. What was written is then read back from the file as one string, and what was asked
 * is read from the script's record.
 */
#include "MenusTestUtil.h"
#include "UFPersonne.h"
#include "UListeHospitalises.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// One person of the list on a day: name, then meals 1..4.
void Personne(FichierMenus& f, const QDate& jour, int num, const QString& nom, int m1, int m2,
              int m3, int m4) {
    // The category is fixed at 6 and the order number is the caller's, so gaps can be made on
    // purpose. Quotes are doubled for the SQL literal: O'NEIL goes in as 'O''NEIL'.
    f.sql(QStringLiteral("insert into menu_liste (date_menu, code_categ, num_ord, nom, m1, m2, m3,"
                         " m4) values ('%1', 6, %2, '%3', %4, %5, %6, %7)")
              .arg(jour.toString(Qt::ISODate))
              .arg(num)
              .arg(QString(nom).replace("'", "''"))
              .arg(m1)
              .arg(m2)
              .arg(m3)
              .arg(m4));
}

// Gives the day's rows in number order, joined by "|". The four meals run together without a
// separator, so "1:ALI:1101" reads as 1, 1, 0, 1; keep test figures to one digit.
QString Liste(FichierMenus& f, const QDate& jour) {
    return f.lire(QStringLiteral("select num_ord || ':' || nom || ':' || m1 || m2 || m3 || m4"
                                 " from menu_liste where date_menu='%1' and code_categ=6"
                                 " order by num_ord")
                      .arg(jour.toString(Qt::ISODate)));
}

// The keyboard path of the person editor: name, breakfast, lunch, (snack skipped: disabled),
// dinner, the button, and round again; Up goes back.
TEST(Personne, AddedFromTheKeyboardAlone) {
    FichierMenus f;
    Personne(f, J(4, 3), 1, "ALI", 1, 1, 0, 1);
    // The 7 belongs to another day: the person added below must get number 2, following the 1 of
    // the 4th, and not 8.
    Personne(f, J(5, 3), 7, "AUTRE JOUR", 1, 1, 0, 1);
    f.rafraichir();
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Menu du Jour / Personnel hospitalisé");
        EXPECT_TRUE(Activer(d));
        EXPECT_EQ(Focus(), "DBENom");
        EXPECT_FALSE(d.findChild<QLineEdit*>("DBEM3")->isEnabled());
        // Typed in small letters, expected in the file as BENALI OMAR.
        QTest::keyClicks(QApplication::focusWidget(), "benali omar");
        QStringList chemin;
        // Enter comes before the typing, so each text goes into the box just reached: 1 in
        // breakfast, nothing in lunch, 2 in dinner. The lunch left blank and the disabled snack
        // are stored as 0, hence 1002.
        for (const char* saisie : {"1", "", "2"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            chemin << Focus();
            QTest::keyClicks(QApplication::focusWidget(), saisie);
        }
        // From dinner: Down to the button, Up back to dinner, Down to the button, Down round to
        // the name. The last Up stays on the name, so going back does not wrap to the button.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(QApplication::focusWidget(), k);
            chemin << Focus();
        }
        EXPECT_EQ(chemin.join(','), "DBEM1,DBEM2,DBEM4,BOk,DBEM4,BOk,DBENom,DBENom");
        // The arrows ended on the name box, where Enter would only move to the next box.
        d.findChild<QPushButton*>("BOk")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return d.result();
    });
    EXPECT_TRUE(EditerPersonne(true));
    EXPECT_EQ(Liste(f, J(4, 3)), "1:ALI:1101|2:BENALI OMAR:1002");
    EXPECT_EQ(Liste(f, J(5, 3)), "7:AUTRE JOUR:1101");
}

TEST(Personne, ModifyOnAnEmptyListDoesNothing) {
    FichierMenus f;
    // The file does hold a person, but not on the current day: only the day's list counts as empty
    // or not.
    Personne(f, J(5, 3), 1, "AUTRE JOUR", 1, 1, 0, 1);
    f.rafraichir();
    EXPECT_FALSE(EditerPersonne(false)); // no form is asked for
    EXPECT_TRUE(f.dialogues().asked().isEmpty());
}

TEST(Personne, ModifiedOrCancelled) {
    FichierMenus f;
    Personne(f, J(4, 3), 1, "ALI", 1, 1, 0, 1);
    f.rafraichir();
    f.dialogues()
        .answerForm([](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>("DBENom")->text(), "ALI");
            auto* diner = d.findChild<QLineEdit*>("DBEM4");
            // With the old figure selected, the 3 replaces the 1 instead of following it: 1101
            // becomes 1103.
            diner->selectAll();
            QTest::keyClicks(diner, "x3"); // only digits are taken
            QTest::mouseClick(d.findChild<QPushButton*>("BOk"), Qt::LeftButton);
            return d.result();
        })
        .answerForm([](QDialog& d) {
            // Escape gives up the typed name: the call returns false and the row keeps ALI and the
            // dinner saved by the first form.
            QTest::keyClicks(d.findChild<QLineEdit*>("DBENom"), "ZZZ");
            QTest::keyClick(d.findChild<QLineEdit*>("DBENom"), Qt::Key_Escape);
            return d.result();
        });
    EXPECT_TRUE(EditerPersonne(false));
    EXPECT_FALSE(EditerPersonne(false));
    EXPECT_EQ(Liste(f, J(4, 3)), "1:ALI:1103");
}

TEST(ListeHospitalises, DeleteAsksThenDeletesTheCurrentPerson) {
    FichierMenus f;
    Personne(f, J(4, 3), 1, "ALI", 1, 1, 0, 1);
    Personne(f, J(4, 3), 2, "OMAR", 0, 1, 0, 0);
    f.rafraichir();
    // The delete acts on the current record, so this makes OMAR the one named in the question.
    f.module().db_menu_liste.Last();
    f.dialogues().answer(QMessageBox::Cancel).answer(QMessageBox::Ok);
    EXPECT_FALSE(Action_ph_supprimer());
    EXPECT_EQ(Liste(f, J(4, 3)), "1:ALI:1101|2:OMAR:0100");
    EXPECT_TRUE(Action_ph_supprimer());
    EXPECT_EQ(Liste(f, J(4, 3)), "1:ALI:1101");
    const Asked& q = f.dialogues().asked().first();
    EXPECT_EQ(q.title, "Confirmation");
    EXPECT_EQ(q.text,
              " Voulez-vous  Confirmer la Suppression de l'enregistrement Nom : OMAR    ? ");
    // With Cancel as the default button, a plain Enter does not delete.
    EXPECT_EQ(q.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(q.icon, QMessageBox::Question);
}

// Saved from one day, restored on another whose list it replaces entirely.
TEST(ListeHospitalises, DefaultListSavedAndRestored) {
    FichierMenus f;
    Personne(f, J(4, 3), 3, "ALI", 1, 1, 0, 1);
    Personne(f, J(4, 3), 5, "O'NEIL", 0, 1, 0, 0);
    // These numbers (1, 2, 9) differ from the saved ones (3, 5), so any row left over after the
    // restore would show up in the list.
    Personne(f, J(6, 3), 1, "ANCIEN", 1, 1, 1, 1);
    Personne(f, J(6, 3), 2, "ANCIENNE", 1, 1, 1, 1);
    Personne(f, J(6, 3), 9, "TROISIEME", 1, 1, 1, 1);
    f.rafraichir();
    EXPECT_TRUE(Action_ph_save_default());
    // The numbers are saved as they are, gap included, not counted again from 1.
    EXPECT_EQ(f.lire("select num_ord || nom from menu_liste_defaut order by num_ord"),
              "3ALI|5O'NEIL");

    // Replacing this function moves the actions to the 6th. No rafraichir follows, so the record
    // count below also checks that the restore itself brings the open list to the new day.
    f.module().Aujourdhui = [] { return J(6, 3); };
    EXPECT_TRUE(Action_ph_load_default());
    EXPECT_EQ(Liste(f, J(6, 3)), "3:ALI:1101|5:O'NEIL:0100");
    EXPECT_EQ(Liste(f, J(4, 3)), "3:ALI:1101|5:O'NEIL:0100");
    // The restored rows are the day's: the list shows them and the day's filter finds them.
    EXPECT_EQ(f.module().db_menu_liste.RecordCount(), 2);
    EXPECT_TRUE(f.dialogues().asked().isEmpty());
}

// The list's totals become the headcounts of its category, the row made when missing.
TEST(ListeHospitalises, TotalsTransferredToTheHeadcounts) {
    FichierMenus f;
    Personne(f, J(4, 3), 1, "A", 0, 1, 0, 1);
    Personne(f, J(4, 3), 2, "B", 1, 1, 0, 0);
    Personne(f, J(4, 3), 3, "C", 0, 1, 0, 1);
    Personne(f, J(4, 3), 4, "D", 0, 0, 0, 0);
    Personne(f, J(5, 3), 1, "E", 5, 5, 5, 5);
    f.effectif(J(4, 3), 1, 10, 20, 30, 40);
    f.rafraichir();
    const char* effectifs = "select code_categ || ':' || m1 || m2 || m3 || m4 from menu_effect"
                            " where date_menu='2009-03-04' order by code_categ";
    EXPECT_TRUE(Action_ph_actualiser());
    // Sums over A to D: breakfast 0+1+0+0=1, lunch 1+1+1+0=3, snack 0, dinner 1+0+1+0=2. E is of
    // another day, and the row of category 1 is left alone.
    EXPECT_EQ(f.lire(effectifs), "1:10203040|6:1302");
    // Changed behind the data module's back and without a refresh: the second transfer must still
    // see it, lunch going from 3 to 2 in the row that now exists.
    f.sql("update menu_liste set m2=0 where nom='A'");
    EXPECT_TRUE(Action_ph_actualiser());
    EXPECT_EQ(f.lire(effectifs), "1:10203040|6:1202");

    // An empty list changes nothing.
    f.module().Aujourdhui = [] { return J(7, 3); };
    EXPECT_FALSE(Action_ph_actualiser());
    EXPECT_EQ(f.lire("select count(*) from menu_effect where date_menu='2009-03-07'"), "0");
}

TEST(ListeHospitalises, DeletingTheDaysMenuRemovesAllOfTheDay) {
    FichierMenus f;
    // Both days get the same rows in the three tables, so the delete is shown to stop at the 4th.
    for (const QDate& j : {J(4, 3), J(5, 3)}) {
        f.menu(j, "A", "B", "C", "D");
        f.effectif(j, 1, 1, 2, 3, 4);
        Personne(f, j, 1, "ALI", 1, 1, 0, 1);
    }
    f.rafraichir();
    f.dialogues().answer(QMessageBox::Cancel).answer(QMessageBox::Ok);
    EXPECT_FALSE(SupprimerMenuJour());
    EXPECT_TRUE(SupprimerMenuJour());
    EXPECT_EQ(f.dialogues().asked().first().text,
              " Voulez-vous  Confirmer la Suppression du Menu de la journée du 04/03/2009    ? ");
    for (const char* t : {"menu_menu", "menu_effect", "menu_liste"}) {
        EXPECT_EQ(f.lire(QStringLiteral("select group_concat(date_menu) from %1").arg(t)),
                  "2009-03-05")
            << t;
    }
    // The file still has the headcounts of the 5th; the open table is empty because it shows the
    // current day only.
    EXPECT_TRUE(f.module().db_menu_effect.IsEmpty());
}

TEST(ListeHospitalises, ActionsEnabledByTheDaysList) {
    FichierMenus f;
    Personne(f, J(5, 3), 1, "AUTRE JOUR", 1, 1, 0, 1);
    f.rafraichir();
    // Six flags as 0 or 1, in the order add, modify, delete, save, restore, transfer.
    auto etat = [] {
        const EtatActionsListe e = EtatListeHospitalises();
        return QString("%1%2%3%4%5%6")
            .arg(e.ajouter)
            .arg(e.modifier)
            .arg(e.supprimer)
            .arg(e.sauver)
            .arg(e.restaurer)
            .arg(e.actualiser);
    };
    // With nobody on the day's list only modify and delete are off; the transfer stays enabled
    // although it returns false on an empty list.
    EXPECT_EQ(etat(), "100111");
    Personne(f, J(4, 3), 1, "ALI", 1, 1, 0, 1);
    f.rafraichir();
    EXPECT_EQ(etat(), "111111");
    f.module().Deconnecter();
    EXPECT_EQ(etat(), "000000");
}

} // namespace

namespace {

// The day's whole-list operations of a closed month change nothing and say why; in an open month
// the rows they remove are journaled.
TEST(ListeHospitalises, AClosedMonthKeepsItsListsAndMenus) {
    FichierMenus f;
    for (const QDate& j : {J(4, 3), J(4, 4)}) {
        f.menu(j, "A", "B", "C", "D");
        f.effectif(j, 1, 1, 2, 3, 4);
        Personne(f, j, 1, "ALI", 1, 1, 0, 1);
    }
    f.sql("insert into menu_liste_defaut (code_categ, num_ord, nom, m1, m2, m3, m4) values"
          " (6, 1, 'NOUVEAU', 1, 1, 1, 1)");
    // Closes March 2009 only. The date and the user given here are the ones the refusal must
    // quote, as 02/04/2009 and ALI.
    f.sql("insert into clotures (annee, mois, quand, utilisateur, empreinte) values"
          " (2009, 3, '2009-04-02T10:00:00', 'ALI', '00')");
    f.module().Aujourdhui = [] { return J(4, 3); };
    f.rafraichir();
    const QString avant = f.lire("select date_menu || nom from menu_liste order by date_menu");
    const QString refus = QStringLiteral("Le mois de mars 2009 est clôturé depuis le 02/04/2009 "
                                         "(ALI) : ");
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_FALSE(Action_ph_load_default());
    EXPECT_TRUE(f.dialogues().asked().last().text.startsWith(refus))
        << f.dialogues().transcript().toStdString();
    // Two replies this time: the first for the usual confirmation, the second for the refusal,
    // which is why the last message is the one checked.
    f.dialogues().answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    EXPECT_FALSE(SupprimerMenuJour());
    EXPECT_TRUE(f.dialogues().asked().last().text.startsWith(refus))
        << f.dialogues().transcript().toStdString();
    EXPECT_EQ(f.lire("select date_menu || nom from menu_liste order by date_menu"), avant);
    EXPECT_EQ(f.lire("select count(*) from menu_menu"), "2");
    // A refused operation leaves no trace in the journal either.
    EXPECT_EQ(f.lire("select count(*) from journal"), "0");

    // April is open: the list is replaced, the removed row journaled.
    f.module().Aujourdhui = [] { return J(4, 4); };
    f.rafraichir();
    EXPECT_TRUE(Action_ph_load_default());
    EXPECT_EQ(Liste(f, J(4, 4)), "1:NOUVEAU:1111");
    // One line only, for ALI's removed row: the restored NOUVEAU has the same key but is not
    // journaled as a removal.
    EXPECT_EQ(f.lire("select action || ' ' || nom_table || ' ' || cle from journal"),
              "suppression menu_liste date_menu=2009-04-04;code_categ=6;num_ord=1");
}

} // namespace
