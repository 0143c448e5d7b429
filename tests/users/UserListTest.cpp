/*
 * Drives the user list, the user editor and the password dialog as a user would, then compares the
 * rows left in the users table. Scripts are queued on a ScriptedDialogs object before the call or
 * click that opens their dialog. Each one types, clicks and returns the result that closes the
 * form. Edits stay in the list until the saving question is answered Yes, so database checks come
 * after GererUtilisateurs returns. The logged-in user is shared state reached through
 * UtilisateurCourant, which the test of changing one's own password fills by hand.
 */
#include "FichierTest.h"
#include "Saisie.h"
#include "ScriptedDialogs.h"
#include "UCVLib.h"
#include "UDB.h"
#include "UFUpdateUser.h"
#include "UMotDePasse.h"
#include "UUsers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using qtest::cliquer;

using Script = qtest::ScriptedDialogs::FormScript;

QTreeWidget* Liste(QDialog& d) {
    return d.findChild<QTreeWidget*>(QStringLiteral("LVUsers"));
}

// The comparison is exact, case included. A name that is not in the list leaves the current row as
// it was, so the next click would act on the row selected before.
void Choisir(QDialog& d, const QString& nom) {
    QTreeWidget* l = Liste(d);
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        if (l->topLevelItem(i)->text(0) == nom) {
            l->setCurrentItem(l->topLevelItem(i));
        }
    }
}

// The user editor: a name typed over the old one and a letter.
Script Editeur(const QString& nom, const QString& lettre, bool* lettreForcee = nullptr) {
    // The captures are copies because the script runs later, when the editor opens. The pointer is
    // copied too, so the bool behind it must outlive the dialog.
    return [=](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>(QStringLiteral("EUserName"));
        auto* p = d.findChild<QComboBox*>(QStringLiteral("CBPriorite"));
        // Reads the state before anything is typed, so it shows how the editor opened.
        if (lettreForcee) {
            *lettreForcee = !p->isEnabled();
        }
        e->clear();
        QTest::keyClicks(e, nom);
        // A disabled letter box is left alone and its letter stays. This lets a test ask for "D"
        // on the only administrator and still find "A" in the table.
        if (p->isEnabled()) {
            p->setCurrentIndex(p->findText(lettre));
        }
        return cliquer(d, "BOk");
    };
}

// In the user editor the arrows on "Priorité" choose the letter; Enter moves on to Ok.
TEST(EditeurUtilisateur, ArrowsChooseTheRightsLetter) {
    TFUpdateUser f(QStringLiteral("ALI"), QStringLiteral("A"), false);
    f.show();
    // Focus exists only in the active window. Without this wait the hasFocus checks below would
    // fail whatever the editor does, hence the ASSERT that stops the test.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto* p = f.findChild<QComboBox*>(QStringLiteral("CBPriorite"));
    p->setFocus();
    const std::pair<Qt::Key, const char*> touches[] = {
        {Qt::Key_Down, "B"}, {Qt::Key_Down, "C"}, {Qt::Key_Up, "B"}};
    // Starting from "A": Down gives "B", Down gives "C", Up returns to "B". Focus must stay on the
    // box after each arrow, or the arrows would be moving between fields instead of choosing.
    for (const auto& [touche, lettre] : touches) {
        QTest::keyClick(p, touche);
        EXPECT_EQ(f.Priorite(), QString::fromLatin1(lettre));
        EXPECT_TRUE(p->hasFocus());
    }
    QTest::keyClick(p, Qt::Key_Return);
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("BOk"))->hasFocus());
}

// Members are built in declaration order and destroyed in reverse: home and lib exist before the
// file is created, and module goes before the file it is connected to.
class UserList : public ::testing::Test {
protected:
    // The table is emptied first, so each test inserts exactly the users it needs. module then
    // opens the same file as f, which lets f read back what the dialogs saved.
    UserList() {
        f.executer("delete from users");
        module.Connecter(f.chemin());
    }
    // Gives one "name:letter:flag" entry per user, sorted by name, with flag 1 when a password is
    // stored: "ADMIN:A:1 CHEF:C:0". The password must be '' and not NULL when there is none,
    // because a NULL would make the whole entry NULL and group_concat would skip it. An empty
    // table gives an empty string.
    QString Table() {
        return f.valeur("select group_concat(username||':'||priorite||':'||(length(password)>0), "
                        "' ') from (select * from users order by username)");
    }
    qtest::ScopedHome home;
    TCVLib lib{TImprimantesSysteme{}};
    FichierTest f;
    Tfdb module;
};

TEST_F(UserList, OnlyAdministratorCannotBeDeletedWhileOthersRemain) {
    f.executer(QStringLiteral("insert into users values('ADMIN','%1','A'),('CHEF','','C'),"
                              "('AIDE','','D')")
                   .arg(HacherMotDePasse(QStringLiteral("X"))));
    qtest::ScriptedDialogs d;
    d.answerForm([&d](QDialog& dlg) {
        QTreeWidget* l = Liste(dlg);
        EXPECT_EQ(l->topLevelItemCount(), 3);
        // Rows come sorted by name, not in insertion order: AIDE was inserted last but stands
        // second. Column 2 says whether the user has a password.
        EXPECT_EQ(l->topLevelItem(0)->text(2), QStringLiteral("Oui")); // ADMIN
        EXPECT_EQ(l->topLevelItem(1)->text(2), QStringLiteral("~"));   // AIDE
        Choisir(dlg, QStringLiteral("ADMIN"));
        // The answer is queued before the click because the click opens a modal box and returns
        // only once that box is closed.
        d.answer(QMessageBox::Ok);
        cliquer(dlg, "BSupprimer");
        EXPECT_EQ(l->topLevelItemCount(), 3);
        // Another user is deleted after confirmation.
        Choisir(dlg, QStringLiteral("AIDE"));
        d.answer(QMessageBox::Ok);
        cliquer(dlg, "BSupprimer");
        EXPECT_EQ(l->topLevelItemCount(), 2);
        // Yes goes to the saving question that BAccept raises; until then the deletion exists only
        // in the list.
        d.answer(QMessageBox::Yes);
        return cliquer(dlg, "BAccept");
    });
    EXPECT_TRUE(GererUtilisateurs(module)) << d.transcript().toStdString();
    // Entry 0 is the user list itself, so the refusal is 1, the confirmation 2 and the saving
    // question 3. The ASSERT protects these indexes.
    ASSERT_GE(d.asked().size(), 4);
    EXPECT_EQ(d.asked()[1].title, QStringLiteral("Information"));
    EXPECT_EQ(d.asked()[1].text, QStringLiteral("Il y a un seul utilisateur de priorité \" A \", "
                                                "vous ne pouvez pas le supprimer."));
    EXPECT_EQ(d.asked()[2].text,
              QStringLiteral(" Voulez-vous  Confirmer la Suppression de l'Utilisateur AIDE  ? "));
    EXPECT_EQ(d.asked()[3].title, QStringLiteral("Enregistrer"));
    EXPECT_EQ(Table(), QStringLiteral("ADMIN:A:1 CHEF:C:0"));
}

TEST_F(UserList, AloneAdministratorMayGoAndThenAnybodyEnters) {
    f.executer("insert into users values('ADMIN','','A')");
    qtest::ScriptedDialogs d;
    // ADMIN is the last user here, so the rule that protects the only "A" no longer applies. No
    // row is chosen before the click: the list opens with its first row current.
    d.answerForm([&d](QDialog& dlg) {
        d.answer(QMessageBox::Ok);
        cliquer(dlg, "BSupprimer");
        EXPECT_EQ(Liste(dlg)->topLevelItemCount(), 0);
        EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("BModifier"))->isEnabled());
        d.answer(QMessageBox::Yes);
        return cliquer(dlg, "BAccept");
    });
    EXPECT_TRUE(GererUtilisateurs(module));
    EXPECT_EQ(Table(), QString());
    // No script is queued for this login, since an empty table lets anybody in without a prompt.
    EXPECT_TRUE(IdentifierUtilisateur(module));
}

TEST_F(UserList, AddAndRenameRules) {
    f.executer("insert into users values('ADMIN','','A'),('CHEF','','C')");
    qtest::ScriptedDialogs d;
    // Starts false, so a true value at the end proves that the editor ran and found its letter box
    // disabled.
    bool forcee = false;
    d.answerForm([&](QDialog& dlg) {
        // A name already in the list (whatever its case) is not added twice.
        d.answerForm(Editeur(QStringLiteral("chef"), QStringLiteral("B")));
        cliquer(dlg, "BAjouter");
        EXPECT_EQ(Liste(dlg)->topLevelItemCount(), 2);
        // The name is typed in lower case and kept in upper case. The new row also becomes the
        // current one, which the check below relies on.
        d.answerForm(Editeur(QStringLiteral("comptable"), QStringLiteral("B")));
        cliquer(dlg, "BAjouter");
        EXPECT_EQ(Liste(dlg)->currentItem()->text(0), QStringLiteral("COMPTABLE"));
        // Renaming to a name in the list changes nothing.
        Choisir(dlg, QStringLiteral("CHEF"));
        // Both the name and the letter "D" are dropped when the name is taken; the letter is not
        // applied on its own.
        d.answerForm(Editeur(QStringLiteral("ADMIN"), QStringLiteral("D")));
        cliquer(dlg, "BModifier");
        EXPECT_EQ(Liste(dlg)->currentItem()->text(0), QStringLiteral("CHEF"));
        EXPECT_EQ(Liste(dlg)->currentItem()->text(1), QStringLiteral("C"));
        // The only administrator keeps "A".
        Choisir(dlg, QStringLiteral("ADMIN"));
        // CHEF has "C" and COMPTABLE has "B", so ADMIN is the only "A". The new name is accepted
        // while the requested "D" is not, which gives PATRON:A in the table.
        d.answerForm(Editeur(QStringLiteral("PATRON"), QStringLiteral("D"), &forcee));
        cliquer(dlg, "BModifier");
        d.answer(QMessageBox::Yes);
        return cliquer(dlg, "BAccept");
    });
    EXPECT_TRUE(GererUtilisateurs(module)) << d.transcript().toStdString();
    EXPECT_TRUE(forcee);
    EXPECT_EQ(Table(), QStringLiteral("CHEF:C:0 COMPTABLE:B:0 PATRON:A:0"));

    // "No" at the saving question keeps the table.
    d.answerForm([&d](QDialog& dlg) {
        d.answer(QMessageBox::Ok);
        Choisir(dlg, QStringLiteral("CHEF"));
        cliquer(dlg, "BSupprimer");
        d.answer(QMessageBox::No);
        return cliquer(dlg, "BAccept");
    });
    EXPECT_FALSE(GererUtilisateurs(module));
    EXPECT_EQ(Table(), QStringLiteral("CHEF:C:0 COMPTABLE:B:0 PATRON:A:0"));
}

TEST_F(UserList, PasswordOfAnEntryIsStoredAsAHash) {
    f.executer("insert into users values('ADMIN','','A')");
    qtest::ScriptedDialogs d;
    d.answerForm([&d](QDialog& dlg) {
        d.answerForm([](QDialog& p) {
            auto* e1 = p.findChild<QLineEdit*>(QStringLiteral("Edit1"));
            auto* e2 = p.findChild<QLineEdit*>(QStringLiteral("Edit2"));
            auto* e3 = p.findChild<QLineEdit*>(QStringLiteral("Edit3"));
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Mot de Passe ( ADMIN )"));
            // The current password is not asked for here, unlike in ChangingOwnPassword, so typing
            // starts in Edit2.
            EXPECT_FALSE(e1->isEnabled());
            QTest::keyClicks(e2, QStringLiteral("neuf"));
            QTest::keyClicks(e3, QStringLiteral("NEUX"));
            // NEUF and NEUX differ, so Enter empties the entry and keeps Ok disabled. Edit3 has to
            // be emptied as well, or the second try would read "NEUXNEUF " and never match.
            QTest::keyClick(e3, Qt::Key_Return);
            EXPECT_TRUE(e2->text().isEmpty());
            EXPECT_FALSE(p.findChild<QPushButton*>(QStringLiteral("BOk"))->isEnabled());
            QTest::keyClicks(e2, QStringLiteral("neuf"));
            // Matches "neuf" because neither case nor the trailing space counts.
            QTest::keyClicks(e3, QStringLiteral("NEUF "));
            QTest::keyClick(e3, Qt::Key_Return);
            return cliquer(p, "BOk");
        });
        cliquer(dlg, "BMotDePasse");
        // The list shows the new password before anything is saved.
        EXPECT_EQ(Liste(dlg)->topLevelItem(0)->text(2), QStringLiteral("Oui"));
        d.answer(QMessageBox::Yes);
        return cliquer(dlg, "BAccept");
    });
    EXPECT_TRUE(GererUtilisateurs(module)) << d.transcript().toStdString();
    const QString stocke = f.valeur("select password from users");
    // The prefix is the standard marker of an encoded Argon2id hash, so the column holds neither
    // "neuf" nor "NEUF".
    EXPECT_TRUE(stocke.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("neuf"), stocke));
}

TEST_F(UserList, ChangingOwnPassword) {
    // No user: the user list opens instead.
    {
        // This object lives in its own block so that the second half of the test starts with an
        // empty queue and an empty record of dialogs.
        qtest::ScriptedDialogs d;
        d.answerForm([](QDialog& dlg) { return cliquer(dlg, "BAnnuler"); });
        EXPECT_FALSE(ChangerMotDePasse(module));
        EXPECT_EQ(d.asked()[0].text, QStringLiteral("FUserList"));
    }
    f.executer(QStringLiteral("insert into users values('CHEF','%1','A')")
                   .arg(HacherMotDePasse(QStringLiteral("VIEUX"))));
    // Puts CHEF in the state a login would leave: any earlier user is cleared, then the name and
    // the stored hash are set. ChangerMotDePasse works on this user and checks the typed current
    // password.
    OublierUtilisateur();
    UtilisateurCourant().nom = QStringLiteral("CHEF");
    UtilisateurCourant().motDePasse = f.valeur("select password from users");
    qtest::ScriptedDialogs d;
    d.answerForm([&d](QDialog& p) {
        auto* e1 = p.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* e2 = p.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        auto* e3 = p.findChild<QLineEdit*>(QStringLiteral("Edit3"));
        EXPECT_TRUE(e1->isEnabled());
        EXPECT_FALSE(e2->isEnabled());
        // A wrong current password is told, and typed again.
        d.answer(QMessageBox::Ok);
        // The dialog works in two stages: Edit2 stays disabled until Enter in Edit1 confirms the
        // current password. "faux" fails and keeps the first stage; "vieux" matches the hash of
        // "VIEUX", locks Edit1 and opens Edit2.
        QTest::keyClicks(e1, QStringLiteral("faux"));
        QTest::keyClick(e1, Qt::Key_Return);
        EXPECT_EQ(d.asked().last().text, QStringLiteral("Le mot de passe actuel est incorrect."));
        EXPECT_TRUE(e1->text().isEmpty());
        EXPECT_FALSE(e2->isEnabled());
        QTest::keyClicks(e1, QStringLiteral("vieux"));
        QTest::keyClick(e1, Qt::Key_Return);
        EXPECT_FALSE(e1->isEnabled());
        EXPECT_TRUE(e2->isEnabled());
        QTest::keyClicks(e2, QStringLiteral("nouveau"));
        QTest::keyClicks(e3, QStringLiteral("nouveau"));
        QTest::keyClick(e3, Qt::Key_Return);
        return cliquer(p, "BOk");
    });
    EXPECT_TRUE(ChangerMotDePasse(module)) << d.transcript().toStdString();
    EXPECT_TRUE(
        VerifierMotDePasse(QStringLiteral("NOUVEAU"), f.valeur("select password from users")));
    // The lines are joined before the search, so a hash written under any key of the profile would
    // be found.
    EXPECT_FALSE(Profile().Lignes().join(u' ').contains(QStringLiteral("argon2")));
}

} // namespace
