// Closed months in the main window: closing and reopening from the menu, the lock of a closed
// day, the journal window, the warning at opening when a closed month changed outside.

#include "FenetreQorda.h"
#include "UClotureMois.h"
#include "URegistre.h"
#include "UUsers.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

using qtest::FenetreQorda;
using qtest::J;

namespace {

// Gives the text of the latest dialog, or an empty string when none was asked, so that a failed
// expectation prints a text instead of reading an empty list.
QString dernier(FenetreQorda& q) {
    return q.dialogues().asked().isEmpty() ? QString() : q.dialogues().asked().back().text;
}

// Goes through one life of the register in a single window. The steps depend on each other: the
// months closed first are those whose days are locked, then reopened, and the journal read at the
// end holds the trace of both.
TEST(RegistreFenetre, ClosingLocksTheDayAndReopeningFreesIt) {
    FenetreQorda q;
    for (const char* a : {"Action_ajouter_mvt_entree", "Action_ajouter_mvt_sortie"}) {
        // Both actions get a stub handler before the file is opened. They are never triggered
        // here; the test reads their enabled state and their tooltip.
        q.fenetre().Brancher(QLatin1String(a), [] { return false; });
    }
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    // Today is 20 March: January and February can close, in that order; March cannot yet.
    for (const char* mois : {"janvier", "février"}) {
        // The answers are queued before the trigger, because the dialogs open and close inside
        // trigger(): Yes for the confirmation, then Ok for the result.
        q.dialogues().answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        q.action("Action_cloturer_mois")->trigger();
        ASSERT_GE(q.dialogues().asked().size(), 2) << q.dialogues().transcript().toStdString();
        // The result is the last dialog asked, so the confirmation is the one before it.
        const QString confirmation = q.dialogues().asked()[q.dialogues().asked().size() - 2].text;
        EXPECT_TRUE(confirmation.contains(
            QStringLiteral("Clôture du mois de %1 2009").arg(QString::fromUtf8(mois))))
            << confirmation.toStdString();
        EXPECT_TRUE(dernier(q).startsWith(
            QStringLiteral("Le mois de %1 2009 est clôturé.").arg(QString::fromUtf8(mois))))
            << dernier(q).toStdString();
    }
    q.dialogues().answer(QMessageBox::Ok);
    // One answer is enough this time: March is refused by a message, with no confirmation first.
    q.action("Action_cloturer_mois")->trigger();
    EXPECT_EQ(dernier(q), QStringLiteral("Le mois de mars 2009 ne peut être clôturé qu'après son "
                                         "dernier jour (31/03/2009)."));
    EXPECT_TRUE(q.dialogues().scriptDone());
    // The refused month left no record: January and February make two.
    EXPECT_EQ(Registre::Clotures(q.module().Database1).size(), 2u);

    // A closed day: the lock by the day button, the movement editors off, the reason told.
    q.fenetre().ChangerJour(J(10, 2));
    // The same action object is kept and read again after each change of day, to see the lock come
    // and go.
    QAction* verrou = q.action("Action_verrou_jour");
    EXPECT_TRUE(verrou->isVisible());
    // The tooltip of the lock carries the reason. The disabled actions and boxes must show this
    // very text, so it is kept for the comparisons below.
    const QString refus = verrou->toolTip();
    EXPECT_TRUE(refus.startsWith(QStringLiteral("Le mois de février 2009 est clôturé depuis le ")))
        << refus.toStdString();
    for (const char* a : {"Action_ajouter_mvt_entree", "Action_ajouter_mvt_sortie"}) {
        EXPECT_FALSE(q.action(a)->isEnabled()) << a;
        EXPECT_EQ(q.action(a)->toolTip(), refus) << a;
    }
    for (const char* b : {"BEntree", "BEditerMenu", "DBMemo1"}) {
        EXPECT_FALSE(q.w(b)->isEnabled()) << b;
        EXPECT_EQ(q.w(b)->toolTip(), refus) << b;
    }
    // An open day keeps its editors and their own tooltips.
    q.fenetre().ChangerJour(J(10, 3));
    EXPECT_FALSE(verrou->isVisible());
    EXPECT_TRUE(q.action("Action_ajouter_mvt_entree")->isEnabled());
    // The reason must not stay on the button once the day is open, hence the comparison with the
    // text kept from February.
    EXPECT_NE(q.w<QPushButton>("BEntree")->toolTip(), refus);
    EXPECT_TRUE(q.w("DBMemo1")->isEnabled());

    // Reopening January reopens February too.
    q.dialogues()
        .answerText(QStringLiteral("01/2009"))
        .answerText(QStringLiteral("facture oubliée"))
        .answer(QMessageBox::Ok);
    // The texts are consumed in the order queued: the month to reopen, then the reason, then Ok on
    // the result.
    q.action("Action_rouvrir_mois")->trigger();
    // February comes first in the message: the months are told from the latest back to the one
    // asked for.
    EXPECT_EQ(dernier(q), QStringLiteral("Mois rouverts : février 2009, janvier 2009."));
    EXPECT_TRUE(Registre::Clotures(q.module().Database1).empty());
    q.fenetre().ChangerJour(J(10, 2));
    EXPECT_FALSE(verrou->isVisible());
    EXPECT_TRUE(q.action("Action_ajouter_mvt_entree")->isEnabled());

    // The journal window from the keyboard, filtered on the reopenings.
    q.dialogues().answerForm([](QDialog& d) {
        auto* grille = d.findChild<QTreeWidget*>(QStringLiteral("TVJournal"));
        EXPECT_NE(grille, nullptr);
        QStringList actions;
        for (int i = 0; i < grille->topLevelItemCount(); ++i) {
            // Rows with nothing in the action column are left out, so the list holds the actions
            // of the journal in the order of its rows.
            if (!grille->topLevelItem(i)->text(3).isEmpty()) {
                actions << grille->topLevelItem(i)->text(3);
            }
        }
        // One reopening command gives two entries, one for each month it reopened, to match the
        // two closings.
        EXPECT_EQ(actions, QStringList({"cloture", "cloture", "reouverture", "reouverture"}));
        auto* filtre = d.findChild<QComboBox*>(QStringLiteral("CBAction"));
        // Choosing the action in the box refills or narrows the grid at once, so the details are
        // read right after.
        filtre->setCurrentIndex(filtre->findText(QStringLiteral("reouverture")));
        QStringList details;
        for (int i = 0; i < grille->topLevelItemCount(); ++i) {
            details << grille->topLevelItem(i)->text(6);
        }
        EXPECT_TRUE(details.contains(QStringLiteral("motif : facture oubliée")))
            << details.join(u'\n').toStdString();
        EXPECT_FALSE(details.join(u' ').contains(QStringLiteral("cloture")));
        return int(QDialog::Accepted);
    });
    // The shortcut opens the journal window, and the form script queued above runs inside this
    // call.
    q.touche(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(q.dialogues().scriptDone()) << q.dialogues().transcript().toStdString();
}

// The same file is tried with three outcomes: C may not close, B may close but not reopen, and
// each refusal leaves the number of closed months as it was.
TEST(RegistreFenetre, ClosingNeedsRightsAOrBAndReopeningA) {
    FenetreQorda q;
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    // A copy, not a reference: UtilisateurCourant() is changed in place below and must be put
    // back.
    const TUtilisateur avant = UtilisateurCourant();
    UtilisateurCourant().priorite = QStringLiteral("C");
    q.dialogues().answer(QMessageBox::Ok);
    q.action("Action_cloturer_mois")->trigger();
    EXPECT_TRUE(dernier(q).contains(QStringLiteral("Accès refusé"))) << dernier(q).toStdString();
    EXPECT_TRUE(Registre::Clotures(q.module().Database1).empty());
    UtilisateurCourant().priorite = QStringLiteral("B");
    // With right B the confirmation appears, so two answers are needed where a refusal takes one.
    q.dialogues().answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    q.action("Action_cloturer_mois")->trigger();
    EXPECT_EQ(Registre::Clotures(q.module().Database1).size(), 1u);
    q.dialogues().answer(QMessageBox::Ok);
    q.action("Action_rouvrir_mois")->trigger();
    EXPECT_TRUE(dernier(q).contains(QStringLiteral("Accès refusé")));
    EXPECT_EQ(Registre::Clotures(q.module().Database1).size(), 1u);
    // The current user is shared beyond this window; without this line the following tests would
    // run with right B.
    UtilisateurCourant() = avant;
    EXPECT_TRUE(q.dialogues().scriptDone()) << q.dialogues().transcript().toStdString();
}

// The month is closed through the module, the file is changed while the window is disconnected,
// and two openings follow: the first tells and journals the change, the second only tells it.
TEST(RegistreFenetre, AClosedMonthChangedOutsideIsToldAtOpeningAndJournaled) {
    FenetreQorda q;
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    CloturerMois(q.module(), 2009, 1);
    q.action("Action_disconnect")->trigger();
    // Another program raises the opening stock January was closed with.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(q.fichier().chemin().toUtf8().constData(), &db), SQLITE_OK);
    // Written straight through SQLite, so that nothing of the application sees the change as it
    // happens; it can be found only by checking the closed month at the next opening.
    ASSERT_EQ(sqlite3_exec(db, "update articles set qt31dec=99 where code_art=1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    q.dialogues().answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    EXPECT_TRUE(dernier(q).startsWith(QStringLiteral("Le mois de janvier 2009, clôturé le ")))
        << q.dialogues().transcript().toStdString();
    EXPECT_TRUE(dernier(q).contains(QStringLiteral("« empreinte non conforme »")));
    const std::vector<Registre::TEntree> j = Registre::LireJournal(q.module().Database1);
    ASSERT_FALSE(j.empty());
    // The opening itself added this entry, so it is the last one of the journal.
    EXPECT_EQ(j.back().action, QStringLiteral("changement-exterieur"));
    EXPECT_EQ(j.back().cle, QStringLiteral("mois=2009-01"));
    // The mention ends with the warning; 24 is the length of the expected text, dash and spaces
    // included.
    EXPECT_EQ(Registre::Mention(q.module().Database1, 2009, 1).right(24),
              QStringLiteral("— empreinte non conforme"));
    // Told again at the next opening, journaled once.
    q.action("Action_disconnect")->trigger();
    q.dialogues().answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    EXPECT_TRUE(dernier(q).startsWith(QStringLiteral("Le mois de janvier 2009, clôturé le ")));
    // The size is compared with the journal read after the first opening: a second entry for the
    // same change would make it one longer.
    EXPECT_EQ(Registre::LireJournal(q.module().Database1).size(), j.size());
    EXPECT_TRUE(q.dialogues().scriptDone());
}

} // namespace
