/*
 * Checks who is let in at login, how passwords are hashed and compared, and how a priority letter
 * grants or refuses access. The login tests fill the users table, queue scripted answers and call
 * IdentifierUtilisateur, then read the outcome from its result and from UtilisateurCourant.
 * Answers have to be queued before that call, because the dialogs run inside it. The current user
 * is state shared by the login and the access check, which is why the access test can set a
 * priority without any login.
 */
#include "FichierTest.h"
#include "Saisie.h"
#include "ScriptedDialogs.h"
#include "UCVLib.h"
#include "UDB.h"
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

// Types a password into the prompt and presses Ok (or Annuler for nothing).
qtest::ScriptedDialogs::FormScript Repondre(std::optional<QString> mdp) {
    // mdp is captured by value because the script runs after Repondre has returned. No value means
    // Annuler, which differs from an empty string: that would press Ok with nothing typed.
    return [mdp](QDialog& d) {
        if (!mdp) {
            return cliquer(d, "BAnnuler");
        }
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("EPWD")), *mdp);
        return cliquer(d, "BOk");
    };
}

// f is declared before module, so the database file is there when the constructor connects to it,
// and module is destroyed first. The table is emptied so that each test alone decides how many
// users exist, which is what selects the kind of login.
class Users : public ::testing::Test {
protected:
    Users() {
        f.executer("delete from users");
        module.Connecter(f.chemin());
    }
    // An empty mdp is stored as an empty string instead of a hash, and this is how a user without
    // password is recorded.
    void Ajouter(const QString& nom, const QString& mdp, const QString& lettre) {
        f.executer(QStringLiteral("insert into users values('%1','%2','%3')")
                       .arg(nom, mdp.isEmpty() ? QString() : HacherMotDePasse(mdp), lettre));
    }
    qtest::ScopedHome home;
    TCVLib lib{TImprimantesSysteme{}};
    FichierTest f;
    Tfdb module;
};

// No answer is queued, as neither login may open a dialog. With an empty table the priority is A.
// With the single user chef, letter c, the name comes back as CHEF and the priority is raised to
// A.
TEST_F(Users, NobodyOrOneUserWithoutPasswordIsLetInSilently) {
    qtest::ScriptedDialogs d;
    EXPECT_TRUE(IdentifierUtilisateur(module));
    EXPECT_EQ(UtilisateurCourant().priorite, QStringLiteral("A"));
    Ajouter(QStringLiteral("chef"), QString(), QStringLiteral("c"));
    EXPECT_TRUE(IdentifierUtilisateur(module));
    EXPECT_EQ(UtilisateurCourant().nom, QStringLiteral("CHEF"));
    // Nobody else holds "A": somebody must be able to manage users.
    EXPECT_EQ(UtilisateurCourant().priorite, QStringLiteral("A"));
    EXPECT_TRUE(d.asked().isEmpty());
}

TEST_F(Users, OneUserWithPassword) {
    Ajouter(QStringLiteral("CHEF"), QStringLiteral("secret12"), QStringLiteral("B"));
    // X is gone again before the first login, so CHEF with letter B is the only user and nobody
    // holds A. The last check of this test relies on that.
    Ajouter(QStringLiteral("X"), QString(), QStringLiteral("A"));
    f.executer("delete from users where username='X'");
    struct Cas {
        QList<std::optional<QString>> reponses;
        bool attendu;
    };
    const Cas cas[] = {
        {{QStringLiteral("faux"), QStringLiteral("faux"), QStringLiteral("faux")}, false},
        {{std::nullopt}, false},
        {{QStringLiteral("faux"), QStringLiteral("secret12")}, true},
        // Case does not matter, and only the first 8 characters count.
        {{QStringLiteral("SeCrEt12xyz")}, true},
    };
    for (const Cas& c : cas) {
        // A new recorder for each case makes asked() start from zero. Its size must equal the
        // number of answers: three wrong passwords bring no fourth prompt, and Annuler ends the
        // login after one.
        qtest::ScriptedDialogs d;
        for (const auto& r : c.reponses) {
            d.answerForm(Repondre(r));
        }
        EXPECT_EQ(IdentifierUtilisateur(module), c.attendu) << d.transcript().toStdString();
        EXPECT_EQ(d.asked().size(), c.reponses.size());
        EXPECT_EQ(d.asked()[0].title, QStringLiteral("Mot de passe Requis"));
    }
    // After a wrong password the prompt says so, not only shows itself again.
    qtest::ScriptedDialogs d;
    QStringList textes;
    for (const char* r : {"faux", "secret12"}) {
        // r is captured by value because the loop is over when the script runs, while textes
        // outlives the call. The label is read before typing, so it is the text the prompt opened
        // with.
        d.answerForm([&textes, r](QDialog& dlg) {
            textes << dlg.findChild<QLabel*>(QStringLiteral("Label1"))->text();
            return Repondre(QString::fromLatin1(r))(dlg);
        });
    }
    EXPECT_TRUE(IdentifierUtilisateur(module));
    EXPECT_EQ(textes, QStringList({QStringLiteral("Entrez  le mot de passe ..."),
                                   QStringLiteral("Mot de Passe incorrect")}));
    EXPECT_EQ(UtilisateurCourant().priorite, QStringLiteral("A")); // no "A" among the users
}

TEST_F(Users, LoginDialogWithSeveralUsers) {
    Ajouter(QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("A"));
    Ajouter(QStringLiteral("MAGASINIER"), QStringLiteral("stock"), QStringLiteral("C"));
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Mot de passe Requis"));
        auto* noms = dlg.findChild<QComboBox*>(QStringLiteral("CBUser"));
        auto* mdp = dlg.findChild<QLineEdit*>(QStringLiteral("EPassword"));
        auto* erreur = dlg.findChild<QLabel*>(QStringLiteral("MError"));
        EXPECT_EQ(noms->count(), 2);
        noms->setCurrentIndex(noms->findText(QStringLiteral("MAGASINIER")));
        QTest::keyClicks(mdp, QStringLiteral("faux"));
        // The result is ignored on purpose: a wrong password leaves the dialog open, so the same
        // script goes on to the second try.
        cliquer(dlg, "BOk");
        EXPECT_TRUE(mdp->text().isEmpty());
        EXPECT_EQ(erreur->text(), QStringLiteral("Mot de Passe incorrect"));
        // isHidden tells whether the label itself was hidden, while isVisible would also depend on
        // its parents being shown.
        EXPECT_FALSE(erreur->isHidden());
        QTest::keyClicks(mdp, QStringLiteral("stock"));
        EXPECT_TRUE(erreur->isHidden());
        return cliquer(dlg, "BOk");
    });
    ASSERT_TRUE(IdentifierUtilisateur(module)) << d.transcript().toStdString();
    EXPECT_EQ(UtilisateurCourant().nom, QStringLiteral("MAGASINIER"));
    EXPECT_EQ(UtilisateurCourant().priorite, QStringLiteral("C"));
    // A successful login writes this entry, and the second login below depends on it to preselect
    // the name.
    EXPECT_EQ(Profile().Lire(QStringLiteral("LAST_USERNAME")), QStringLiteral("MAGASINIER"));

    // The last user is preselected; three wrong tries in a row end the login.
    d.answerForm([](QDialog& dlg) {
        auto* noms = dlg.findChild<QComboBox*>(QStringLiteral("CBUser"));
        EXPECT_EQ(noms->currentText(), QStringLiteral("MAGASINIER"));
        auto* mdp = dlg.findChild<QLineEdit*>(QStringLiteral("EPassword"));
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(mdp, QStringLiteral("faux"));
            cliquer(dlg, "BOk");
        }
        // The third wrong try ends the dialog by itself, so the script hands back the result
        // already set instead of clicking a button.
        return dlg.result();
    });
    EXPECT_FALSE(IdentifierUtilisateur(module));
}

TEST_F(Users, LoginKeyboardPath) {
    Ajouter(QStringLiteral("ADMIN"), QStringLiteral("ADM"), QStringLiteral("A"));
    Ajouter(QStringLiteral("B"), QString(), QStringLiteral("B"));
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& dlg) {
        // A widget has the focus only inside an active window, so the dialog is shown and
        // activated before the first hasFocus check.
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        auto* noms = dlg.findChild<QComboBox*>(QStringLiteral("CBUser"));
        auto* mdp = dlg.findChild<QLineEdit*>(QStringLiteral("EPassword"));
        noms->setFocus();
        QTest::keyClick(noms, Qt::Key_Return);
        EXPECT_TRUE(mdp->hasFocus());
        QTest::keyClicks(mdp, QStringLiteral("adm"));
        QTest::keyClick(mdp, Qt::Key_Up);
        EXPECT_TRUE(noms->hasFocus());
        // The password is typed once, before this trip to the list and back. ADMIN must still get
        // in at the end, so moving between the fields may lose neither the name nor the password.
        QTest::keyClick(noms, Qt::Key_Down);
        QTest::keyClick(mdp, Qt::Key_Return);
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("BOk"));
        EXPECT_TRUE(ok->hasFocus());
        QTest::keyClick(ok, Qt::Key_Return);
        return dlg.result();
    });
    EXPECT_TRUE(IdentifierUtilisateur(module)) << d.transcript().toStdString();
    EXPECT_EQ(UtilisateurCourant().nom, QStringLiteral("ADMIN"));
}

TEST_F(Users, PlainPasswordOfAnOlderFileBecomesAHash) {
    // An older file: 8-character password column, plain upper-case passwords.
    f.executer("drop table users; create table users (username text(30) primary key, password "
               "text(8), priorite text(1)); insert into users values('CHEF','SECRET','A')");
    qtest::ScriptedDialogs d;
    d.answerForm(Repondre(QStringLiteral("secret")));
    // The table was rebuilt after the constructor had connected the module, so the change to a
    // hash happens during this login. Typing secret matches the stored SECRET because case is
    // ignored.
    ASSERT_TRUE(IdentifierUtilisateur(module));
    const QString stocke = f.valeur("select password from users");
    EXPECT_TRUE(stocke.startsWith(QStringLiteral("$argon2id$"))) << stocke.toStdString();
    EXPECT_TRUE(VerifierMotDePasse(QStringLiteral("secret"), stocke));
    EXPECT_EQ(UtilisateurCourant().motDePasse, stocke);
    // The column declared text(8) must be widened as well, since a hash is far longer than eight
    // characters.
    EXPECT_EQ(f.valeur("select type from pragma_table_info('users') where name='password'"),
              QStringLiteral("text(255)"));
    // The next login checks the hash.
    d.answerForm(Repondre(QStringLiteral("SECRET")));
    EXPECT_TRUE(IdentifierUtilisateur(module));
}

TEST(MotsDePasse, HashesNeverHoldThePassword) {
    const QString h = HacherMotDePasse(QStringLiteral("abc"));
    EXPECT_FALSE(h.contains(QStringLiteral("ABC")));
    EXPECT_NE(h, HacherMotDePasse(QStringLiteral("abc"))); // salted
    // Outer spaces and case are ignored, so " Abc " matches the hash of "abc".
    EXPECT_TRUE(VerifierMotDePasse(QStringLiteral(" Abc "), h));
    EXPECT_FALSE(VerifierMotDePasse(QStringLiteral("abd"), h));
    // An empty password never matches an empty stored value here, so a user without password is
    // not let in through this check. Below, three spaces count as no password and give no hash.
    EXPECT_FALSE(VerifierMotDePasse(QString(), QString()));
    EXPECT_TRUE(HacherMotDePasse(QStringLiteral("   ")).isEmpty());
}

TEST(Droits, AccesAutorise) {
    struct Cas {
        const char* lettre;
        const char* lettres;
        bool attendu;
    };
    // Access is granted when the user's letter is in the list, whatever its case: d is found in
    // ABCD, while C is not in AB.
    for (const Cas c : {Cas{"A", "A", true}, Cas{"B", "AB", true}, Cas{"C", "AB", false},
                        Cas{"d", "ABCD", true}, Cas{"B", "A", false}}) {
        qtest::ScriptedDialogs d;
        UtilisateurCourant().priorite = QString::fromLatin1(c.lettre);
        // With false as second argument a refusal is silent; with true it also shows one warning.
        // The silent call comes first so that the count of one below belongs to the second call
        // alone.
        EXPECT_EQ(AccesAutorise(QString::fromLatin1(c.lettres), false), c.attendu) << c.lettre;
        EXPECT_TRUE(d.asked().isEmpty());
        if (!c.attendu) {
            d.answer(QMessageBox::Ok);
            EXPECT_FALSE(AccesAutorise(QString::fromLatin1(c.lettres), true));
            ASSERT_EQ(d.asked().size(), 1);
            EXPECT_EQ(d.asked()[0].title, QStringLiteral("User"));
            EXPECT_EQ(d.asked()[0].icon, QMessageBox::Warning);
        }
    }
    // The priority set above would otherwise outlive this test and reach whatever runs next in the
    // same process.
    OublierUtilisateur();
}

} // namespace
