/*
 * Opens the article editor, types into its boxes as a user would, then reads the table back with
 * SQL to see what was stored. The form runs inside the call that opens it, so answers and scripts
 * are queued with the dialog handler beforehand. Rows written by the tests reach the editor
 * through a refresh of the articles dataset, and the editor works on its current record.
 */
#include "EditeursStock.h"
#include "UFArticle.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

class Articles : public testing::Test {
protected:
    FichierGestion f;
    Tfdb& m = f.module();

    // Queues the script first, because EditerArticle returns after the form has closed. The script
    // is captured by reference, which holds since it runs before this function returns.
    bool editer(bool ajout, const std::function<void(QDialog&)>& script) {
        f.dialogues().answerForm([&](QDialog& d) { return piloter(d, script); });
        return EditerArticle(ajout);
    }
};

TEST_F(Articles, NewArticleChecksItsBoxesAndShowsTheOpeningValue) {
    m.db_ARTICLES.Refresh();
    EXPECT_FALSE(EditerArticle(false)); // nothing to modify
    EXPECT_TRUE(f.dialogues().asked().isEmpty());
    ASSERT_TRUE(editer(true, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Article"));
        EXPECT_FALSE(enfant<QTreeWidget>(d, "LVHistorique")->isVisible());
        // The new foodstuff's picture in its place, drawn from the program's own resources.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/stock/images/article.svg")));
        EXPECT_FALSE(enfant<QLabel>(d, "IArticle")->pixmap().isNull());
        // The table is empty, so the proposed code is 1.
        EXPECT_EQ(enfant<QLineEdit>(d, "DBE_CODE_ART")->text(), QStringLiteral("1"));
        auto* ok = enfant<QPushButton>(d, "BOk");
        EXPECT_FALSE(ok->isEnabled()); // no name yet
        // A name made of blanks counts as no name.
        taper(enfant<QLineEdit>(d, "DBE_DESIGNATION"), QStringLiteral("   "));
        EXPECT_FALSE(ok->isEnabled());
        taper(enfant<QLineEdit>(d, "DBE_DESIGNATION"),
              QStringLiteral("huile d'olive; 5L 100% زيت"));
        EXPECT_TRUE(ok->isEnabled());
        taper(enfant<QLineEdit>(d, "DBE_PU"), QString());
        EXPECT_FALSE(ok->isEnabled());
        taper(enfant<QLineEdit>(d, "DBE_PU"), QStringLiteral("80"));
        // An emptied supplier code turns into 0 and leaves the form acceptable, whereas an emptied
        // price blocks it.
        taper(enfant<QLineEdit>(d, "DBE_CODE_FOUR"), QString());
        EXPECT_EQ(enfant<QLineEdit>(d, "DBE_CODE_FOUR")->text(), QStringLiteral("0"));
        EXPECT_TRUE(ok->isEnabled());
        taper(enfant<QLineEdit>(d, "DBE_QT31DEC"), QStringLiteral("12.5"));
        taper(enfant<QLineEdit>(d, "DBE_PU31DEC"), QStringLiteral("80"));
        // 12.5 x 80 = 1000, shown with a thousands separator and two decimals.
        EXPECT_EQ(enfant<QLineEdit>(d, "EValeur")->text(), QStringLiteral("1 000.00"));
        enfant<QLineEdit>(d, "DBE_CODE_ART")->setFocus();
        QStringList vus;
        // Each name is noted before Enter is pressed, so the seventh press lands on BOk. Nothing
        // else in the script accepts the form, so that press is what saves the article.
        for (int i = 0; i < 7; ++i) {
            vus << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(vus.join(u','), QStringLiteral("DBE_CODE_ART,DBE_DESIGNATION,DBE_PU,"
                                                 "DBE_CODE_FOUR,DBE_QT31DEC,DBE_PU31DEC,BOk"));
    }));
    // The name comes back in capitals, with its apostrophe, semicolon, percent sign and Arabic
    // letters intact.
    EXPECT_EQ(f.valeur(QStringLiteral("select designation||'/'||pu||'/'||code_four||'/'||qt31dec "
                                      "from articles")),
              QStringLiteral("HUILE D'OLIVE; 5L 100% زيت/80.0/0/12.5"));
}

TEST_F(Articles, HistoryListsEveryMovementInDateOrderAndDeleteKeepsThem) {
    f.article(4, QStringLiteral("LAIT"), 10, 1);
    // The rows go in out of date order, so the list has to sort them itself. On 3 and 5 February,
    // which have two movements each, the lower number comes first.
    f.mouvement(5, 4, 22, J(3, 2), 2, 1);
    f.mouvement(2, 4, 10, J(1, 2), 5, 1.2);
    f.mouvement(3, 4, 10, J(3, 2), 1, 1.5);
    f.mouvement(1, 4, 10, J(5, 2), 4, 1);
    f.mouvement(4, 4, 21, J(5, 2), 3, 1);
    m.db_ARTICLES.Refresh();
    editer(false, [](QDialog& d) {
        auto* h = enfant<QTreeWidget>(d, "LVHistorique");
        EXPECT_TRUE(h->isVisible());
        ASSERT_EQ(h->topLevelItemCount(), 5);
        QStringList lignes;
        for (int i = 0; i < 5; ++i) {
            QStringList l;
            for (int c = 0; c < 6; ++c) {
                l << h->topLevelItem(i)->text(c);
            }
            lignes << l.join(u' ');
        }
        // The last column is quantity times price: 5.00 x 1.20 = 6.00 for movement 2.
        EXPECT_EQ(lignes, (QStringList{QStringLiteral("2 01/02/2009 Entrée 5.00 1.20 6.00"),
                                       QStringLiteral("3 03/02/2009 Entrée 1.00 1.50 1.50"),
                                       QStringLiteral("5 03/02/2009 Sortie 2.00 1.00 2.00"),
                                       QStringLiteral("1 05/02/2009 Entrée 4.00 1.00 4.00"),
                                       QStringLiteral("4 05/02/2009 Sortie 3.00 1.00 3.00")}));
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_TRUE(Action_supprimer_article());
    EXPECT_EQ(f.dialogues().asked().back().text,
              QStringLiteral(" Voulez-vous  Confirmer la Suppression de l'Article 4-LAIT    ? "));
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from articles")), QStringLiteral("0"));
    // Deleting the article leaves its five movements in place.
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("5"));
}

} // namespace
