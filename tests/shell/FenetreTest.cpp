// The main window on a real file: navigation between days and sheets, the date box, filters,
// the shortcuts shared by two tabs, the enabling rules, the sheet's figures, the tree, the
// history tab and the accessible names.

#include "FenetreQorda.h"
#include "UCVMontant.h"
#include "UListeDenrees.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using qtest::FenetreQorda;
using qtest::J;

namespace {

class FenetreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(q.connecter());
        QApplication::setActiveWindow(&q.fenetre());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&q.fenetre()));
    }
    FenetreQorda q;
};

TEST_F(FenetreTest, OpensOnTodayWithTheFileInTheCaption) {
    EXPECT_EQ(q.jour(), J(20, 3));
    EXPECT_TRUE(q.fenetre().windowTitle().endsWith(q.fichier().chemin()));
    EXPECT_TRUE(q.w("PC0")->isVisible());
    EXPECT_EQ(q.action("Action_journee")->text(), "Journée du 20/03/2009");
    EXPECT_TRUE(q.w("LOrganisme")->isVisible());
}

// Sheets are the days with movements, today and the sheet's own day.
TEST_F(FenetreTest, PreviousAndNextSheetAndDay) {
    struct Cas {
        QDate depart;
        int touche; // a shortcut, or 0 for the toolbar's day buttons
        const char* action;
        QDate attendu;
    };
    const Cas cas[] = {
        {J(7, 3), Qt::Key_F4, "Action_prev_fc", J(3, 3)},
        {J(7, 3), Qt::Key_F5, "Action_next_fc", J(12, 3)},
        {J(12, 3), Qt::Key_F5, "Action_next_fc", J(20, 3)},
        {J(5, 3), Qt::Key_F5, "Action_next_fc", J(7, 3)},
        {J(5, 3), Qt::Key_F4, "Action_prev_fc", J(3, 3)},
        {J(3, 3), Qt::Key_F4, "Action_prev_fc", J(3, 3)},
        {J(7, 3), 0, "Action_next_date", J(8, 3)},
        {J(7, 3), 0, "Action_prev_date", J(6, 3)},
        {J(1, 1), 0, "Action_prev_date", J(1, 1)},
        {J(31, 12), 0, "Action_next_date", J(31, 12)},
    };
    for (const Cas& c : cas) {
        q.fenetre().ChangerJour(c.depart);
        ASSERT_EQ(q.jour(), c.depart);
        if (c.touche != 0) {
            q.touche(c.touche);
        } else {
            auto* barre = q.w<QToolBar>("ToolBar1");
            QTest::mouseClick(barre->widgetForAction(q.action(c.action)), Qt::LeftButton);
        }
        EXPECT_EQ(q.jour(), c.attendu) << c.action << " from " << qPrintable(c.depart.toString());
        EXPECT_EQ(q.action("Action_journee")->text(),
                  QStringLiteral("Journée du ") + c.attendu.toString("dd/MM/yyyy"));
        EXPECT_EQ(q.texte("LDateMvt"), c.attendu.toString("dd/MM/yyyy"));
    }
    EXPECT_TRUE(q.dialogues().asked().isEmpty()) << q.dialogues().transcript().toStdString();
}

TEST_F(FenetreTest, NextSheetPastTheLastAsksForTheNextYearsFile) {
    q.fenetre().ChangerJour(J(20, 3));
    // No file of 2010 beside it: nothing is asked, nothing changes.
    q.touche(Qt::Key_F5);
    EXPECT_TRUE(q.dialogues().asked().isEmpty()) << q.dialogues().transcript().toStdString();
    EXPECT_EQ(q.jour(), J(20, 3));

    // The next year's file: a copy whose year is 2010.
    const QString autre = QFileInfo(q.fichier().chemin()).dir().filePath("DOS1_2010.MDB");
    q.fichier().sql("update options set gestion=2010");
    ASSERT_TRUE(QFile::copy(q.fichier().chemin(), autre));
    q.fichier().sql("update options set gestion=2009");
    q.dialogues().answer(QMessageBox::Cancel);
    q.touche(Qt::Key_F5);
    ASSERT_EQ(q.dialogues().asked().size(), 1);
    const qtest::Asked& a = q.dialogues().asked().first();
    EXPECT_EQ(a.title, "Confirmation");
    EXPECT_EQ(a.text, " Voulez vous charger la gestion 2010 ? ");
    EXPECT_EQ(a.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(a.defaultButton, QMessageBox::Cancel);
    EXPECT_EQ(a.icon, QMessageBox::Warning);
    EXPECT_EQ(q.module().CheminBase, q.fichier().chemin());

    // Accepted: the other file is opened.
    q.dialogues().answer(QMessageBox::Ok);
    q.touche(Qt::Key_F5);
    EXPECT_EQ(q.module().CheminBase, autre);
    EXPECT_EQ(q.module().gestion, 2010);
    // Today (20 March 2009) clamped into the new year.
    EXPECT_EQ(q.jour(), J(1, 1, 2010));
}

TEST_F(FenetreTest, DateBoxKeepsTheDayOnAnImpossibleDate) {
    q.taperJour("15/03/2009");
    EXPECT_EQ(q.jour(), J(15, 3));
    q.taperJour("31/02/2009", false);
    EXPECT_EQ(q.jour(), J(15, 3));
    q.taperJour("n'importe", false);
    EXPECT_EQ(q.jour(), J(15, 3));
    // A day of another year lands in the management year.
    q.taperJour("05/05/2011");
    EXPECT_EQ(q.jour(), J(31, 12));
}

TEST_F(FenetreTest, ArticleFilterAndTheDaysMovementsCheckBox) {
    auto* grille = q.w<QTableView>("DBGrid1");
    q.fenetre().ChangerJour(J(7, 3));
    EXPECT_EQ(grille->model()->rowCount(), 3);
    auto* coche = q.w<QCheckBox>("CBJournee");
    QTest::mouseClick(coche, Qt::LeftButton);
    ASSERT_TRUE(coche->isChecked());
    // On 7 March: rice went out, sugar went out.
    EXPECT_EQ(grille->model()->rowCount(), 2);
    q.fenetre().ChangerJour(J(12, 3));
    q.fenetre().ActualiserJour();
    EXPECT_EQ(grille->model()->rowCount(), 1);
    QTest::mouseClick(coche, Qt::LeftButton);
    EXPECT_EQ(grille->model()->rowCount(), 3);

    auto* filtre = q.w<QLineEdit>("EFiltreArticles");
    QTest::keyClicks(filtre, "su");
    EXPECT_EQ(filtre->text(), "SU");
    ASSERT_EQ(grille->model()->rowCount(), 1);
    EXPECT_EQ(grille->model()->index(0, 1).data().toString(), "SUCRE");
    // A change of tab empties the filter.
    q.onglet("TSHistorique");
    q.onglet("TSMouvements");
    EXPECT_TRUE(filtre->text().isEmpty());
    EXPECT_EQ(grille->model()->rowCount(), 3);
}

// The movement grid lists the current article's movements of the sheet's day: from the opening
// on, after each day change and when another article is chosen.
TEST_F(FenetreTest, MovementGridShowsTheDaysMovementsOfTheArticle) {
    const auto numeros = [this] {
        const QAbstractItemModel* m = q.w<QTableView>("DBGrid2")->model();
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r) {
            l << m->index(r, 0).data().toString();
        }
        return l;
    };
    struct Cas {
        const char* jour; // typed in the date box; null: the day stays
        int article;
        QStringList numeros;
    };
    const Cas cas[] = {
        // 20 March, the opening day: rice has movements on other days only.
        {nullptr, 1, {}},         {"07/03/2009", 1, {"2"}}, {nullptr, 2, {"3"}},
        {"12/03/2009", 2, {"4"}}, {"03/03/2009", 1, {"1"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << (c.jour ? c.jour : "same day") << ", article " << c.article);
        if (c.jour) {
            q.taperJour(QString::fromLatin1(c.jour));
        }
        ASSERT_TRUE(q.module().db_ARTICLES.Locate("CODE_ART", {c.article}));
        EXPECT_EQ(numeros(), c.numeros);
    }
    // The next sheet's key moves the grid too.
    q.touche(Qt::Key_F5);
    ASSERT_EQ(q.jour(), J(7, 3));
    EXPECT_EQ(numeros(), QStringList{"2"});
}

TEST_F(FenetreTest, InsertAndDeleteReachTheActionOfTheVisibleTab) {
    std::map<QString, int> appels;
    for (const char* nom : {"Action_ajouter_mvt_entree", "Action_ajouter_four",
                            "Action_supprimer_mvt", "Action_supprimer_four"}) {
        q.fenetre().Brancher(nom, [&appels, nom] {
            ++appels[nom];
            return false;
        });
    }
    q.fenetre().ChangerJour(J(7, 3));
    q.w("DBGrid1")->setFocus();
    q.touche(Qt::Key_Insert);
    q.touche(Qt::Key_Delete);
    EXPECT_EQ(appels["Action_ajouter_mvt_entree"], 1);
    EXPECT_EQ(appels["Action_supprimer_mvt"], 1);
    EXPECT_EQ(appels["Action_ajouter_four"], 0);

    q.onglet("TSFournisseurs");
    q.w("DBGrid3")->setFocus();
    q.touche(Qt::Key_Insert);
    q.touche(Qt::Key_Delete);
    EXPECT_EQ(appels["Action_ajouter_four"], 1);
    EXPECT_EQ(appels["Action_supprimer_four"], 1);
    EXPECT_EQ(appels["Action_ajouter_mvt_entree"], 1);
    EXPECT_EQ(appels["Action_supprimer_mvt"], 1);
}

TEST_F(FenetreTest, AnEditorThatSavedRefreshesTheSheet) {
    // An editor stand-in that posts a movement through the data module, as an editor does.
    q.fenetre().Brancher("Action_ajouter_mvt_entree", [this] {
        Tfdb& m = q.module();
        m.db_STOCK.Append();
        m.db_STOCK.FieldByName("QUANTITE").SetValue(7.0);
        m.db_STOCK.FieldByName("PU").SetValue(2.0);
        return m.SaveDataSet(m.db_STOCK, true);
    });
    q.fenetre().ChangerJour(J(7, 3));
    ASSERT_TRUE(q.module().db_ARTICLES.Locate("CODE_ART", {1}));
    EXPECT_EQ(q.texte("LRestesQte"), "11.00");
    QTest::mouseClick(q.w<QPushButton>("BEntree"), Qt::LeftButton);
    EXPECT_EQ(q.texte("LRestesQte"), "18.00");
    EXPECT_EQ(q.texte("LValeurEntrees"), "14.00");
    EXPECT_EQ(q.w<QTableView>("DBGrid2")->model()->rowCount(), 2);
    // Not attached: stays disabled even with movements on the day.
    EXPECT_FALSE(q.action("Action_modifier_mvt")->isEnabled());
}

} // namespace
