// The program's wiring: each editor action of the window opens its own form on the open file.

#include "FenetreQorda.h"
#include "UOperationsGestion.h"

#include <QDialog>

#include <gtest/gtest.h>

using qtest::FenetreQorda;

// Fires window actions on a connected file and checks the dialog each one raises: by class name
// for the editors, by content for the print menu. Both tests attach the editors and connect first,
// then select the action's tab, since the action must be enabled before it is triggered. The form
// handler is queued before trigger() because it runs inside that call; it returns Rejected, so
// each dialog ends as cancelled.
TEST(Branchements, EachEditorActionOpensItsForm) {
    struct Cas {
        const char* onglet;
        const char* action;
        const char* formulaire;
    };
    const Cas cas[] = {
        {"TSMouvements", "Action_ajouter_article", "TFArticle"},
        {"TSMouvements", "Action_modifier_article", "TFArticle"},
        {"TSMouvements", "Action_ajouter_mvt_entree", "TFSTOCK3"},
        {"TSMouvements", "Action_ajouter_mvt_sortie", "TFSTOCK3"},
        {"TSFournisseurs", "Action_ajouter_four", "TFFournisseur"},
        {"TSFournisseurs", "Action_modifier_four", "TFFournisseur"},
        {"TSMenu", "Action_ph_ajouter", "TFPersonne"},
    };
    FenetreQorda q;
    BrancherEditeurs(q.fenetre());
    q.connecter();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.action);
        q.onglet(c.onglet);
        QAction* a = q.action(c.action);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        // Fresh for each case: an action that opens nothing leaves it empty and fails the
        // comparison instead of passing on the class name of the previous case.
        QString ouvert;
        q.dialogues().answerForm([&ouvert](QDialog& d) {
            ouvert = QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
        a->trigger();
        EXPECT_EQ(ouvert.toStdString(), c.formulaire) << q.dialogues().transcript().toStdString();
        EXPECT_TRUE(q.dialogues().scriptDone());
    }
}

TEST(Branchements, PrintActionsOpenTheMenu) {
    struct Cas {
        const char* onglet;
        const char* action;
        bool pageListe;
        const char* titre;
    } cas[] = {
        {"TSMouvements", "Action_imprimer", true, ""},
        {"TSFournisseurs", "Action_imprimer_facture", false, "Facture d'Achat"},
    };
    FenetreQorda q;
    BrancherEditeurs(q.fenetre());
    q.connecter();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.action);
        q.onglet(c.onglet);
        QAction* a = q.action(c.action);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        // The checks on the dialog sit inside the handler, so without this flag an action that
        // opened nothing would pass with none of them run.
        bool vu = false;
        q.dialogues().answerForm([&](QDialog& d) {
            vu = true;
            EXPECT_EQ(d.objectName(), QStringLiteral("FCORVANTA_PRNMENU"));
            // isHidden() reads the panel's own flag, whereas isVisible() would also depend on its
            // parents being shown.
            EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("PListe"))->isHidden(), !c.pageListe);
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LTitle"))->text(),
                      QString::fromUtf8(c.titre));
            return int(QDialog::Rejected);
        });
        a->trigger();
        EXPECT_TRUE(vu) << q.dialogues().transcript().toStdString();
    }
}
