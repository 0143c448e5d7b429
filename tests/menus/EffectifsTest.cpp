#include "MenusTestUtil.h"
#include "Saisie.h"
#include "UFEffectifs.h"
#include "UGrilleEffectifs.h"
#include "UMenuJour.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

TGrilleEffectifs* Grille(QDialog& d) {
    return d.findChild<TGrilleEffectifs*>("SG1");
}
// The grid's cells, row by row ("|" between cells, "/" between rows), the label column too.
QString Cellules(const TGrilleEffectifs* g) {
    QStringList lignes;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < g->columnCount(); ++c) {
            l << (g->item(r, c) ? g->item(r, c)->text() : QString("?"));
        }
        lignes << l.join('|');
    }
    return lignes.join('/');
}
// Keys to whatever has the focus, one at a time (the cell editor opens on the first).
void Touches(const QString& texte) {
    for (const QChar c : texte) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
}
void Touche(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    // A cell editor closes on Enter through a queued call, as in the event loop.
    QCoreApplication::processEvents();
}
const char* kEffectifs = "select code_categ || ':' || m1 || ',' || m2 || ',' || m3 || ',' || m4"
                         " from menu_effect where date_menu='2009-03-04' order by code_categ";

TEST(Effectifs, OpensWithTheDaysHeadcountsAndTotals) {
    FichierMenus f;
    f.effectif(J(4, 3), 1, 50, 100, 0, 90);
    f.effectif(J(4, 3), 6, 0, 3, 0, 2);
    f.effectif(J(4, 3), 9, 7, 7, 7, 7); // not a category of the file
    f.effectif(J(5, 3), 2, 1, 1, 1, 1); // another day
    f.menu(J(4, 3), "CAFE", "COUSCOUS", "", "SOUPE");
    f.rafraichir();
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Menu du Jour / Effectifs de la Journée");
        EXPECT_EQ(d.findChild<QTabWidget*>("PageControl1")->tabText(0), "Menu du Jour");
        EXPECT_EQ(d.findChild<QLabel*>("LabelTitre")->text(),
                  "Effectifs de la Journée du 04/03/2009");
        const TGrilleEffectifs* g = Grille(d);
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Catégories");
        EXPECT_EQ(g->horizontalHeaderItem(4)->text(), "Diner");
        EXPECT_EQ(g->columnWidth(0), 170);
        EXPECT_EQ(g->columnWidth(2), 81);
        EXPECT_EQ(Cellules(g), "Internes|50|100||90/Demi-pensionnaires||||/Enseignants||||/"
                               "Adjoint d'éducation||||/Personnel de service||||/"
                               "Personnel hospitalisé||3||2/Invités||||/TOTAUX|50|103|0|92");
        // Neither the labels nor the totals can be chosen.
        EXPECT_FALSE(g->item(0, 0)->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(g->item(7, 1)->flags() & Qt::ItemIsSelectable);
        EXPECT_EQ(d.findChild<QPlainTextEdit*>("DBMemo2")->toPlainText(), "COUSCOUS");
        qtest::cliquer(d, "BAnnuler");
        return d.result();
    });
    EXPECT_FALSE(EditerEffectifs());
}

// Enter goes down the column, then to the top of the next meal column; totals follow every
// change; on "Accepter" a category with a row keeps it (zeros too), a blank one gets none.
TEST(Effectifs, TypedFromTheKeyboardAndWritten) {
    FichierMenus f;
    f.effectif(J(4, 3), 2, 5, 5, 5, 5);
    f.effectif(J(4, 3), 3, 4, 4, 4, 4);
    f.rafraichir();
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_TRUE(Activer(d));
        TGrilleEffectifs* g = Grille(d);
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->currentColumn(), 1);
        // Breakfast: 10 for the first category, the second emptied, then Enter down the column.
        Touches("10");
        Touche(Qt::Key_Return);
        EXPECT_EQ(g->Total(1), "19");
        Touche(Qt::Key_Backspace);
        for (int r = 1; r < 7; ++r) {
            Touche(Qt::Key_Return);
        }
        EXPECT_EQ(g->Total(1), "14");
        // From the last category row of breakfast to the top of lunch.
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->currentColumn(), 2);
        Touches("120");
        g->setCurrentCell(6, 2); // moving elsewhere keeps the typed cell and goes there
        EXPECT_EQ(g->currentRow(), 6);
        Touche(Qt::Key_Return);
        EXPECT_EQ(g->currentRow(), 0);
        EXPECT_EQ(g->currentColumn(), 3);
        g->setCurrentCell(6, 4);
        Touche(Qt::Key_Return);
        EXPECT_EQ(g->currentRow(), 6); // the last cell stays
        EXPECT_EQ(g->currentColumn(), 4);
        Touches("7"); // still being edited: no Enter
        // Tab leaves the grid for the menu boxes.
        Touche(Qt::Key_Tab);
        EXPECT_EQ(Focus(), "DBMemo1");
        Taper(QApplication::focusWidget(), "THE \"MENTHE\"");
        qtest::cliquer(d, "BOk");
        return d.result();
    });
    EXPECT_TRUE(EditerEffectifs());
    EXPECT_EQ(f.lire(kEffectifs), "1:10,120,0,0|2:0,5,5,5|3:4,4,4,4|7:0,0,0,7");
    EXPECT_EQ(f.lire("select menu1 from menu_menu"), "THE \"MENTHE\"");

    // The day's figures follow at once.
    const TMenuJour m(J(4, 3));
    EXPECT_EQ(m.TotalRepas(2), 129);
    EXPECT_EQ(m.PersonnesNourries(), 72); // (129 + 16) / 2
}

TEST(Effectifs, EmptiedRowIsKeptWithZerosAndCancelWritesNothing) {
    FichierMenus f;
    f.effectif(J(4, 3), 1, 0, 8, 0, 0);
    f.rafraichir();
    f.dialogues()
        .answerForm([](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            Grille(d)->setCurrentCell(0, 2);
            Touche(Qt::Key_Backspace);
            Touche(Qt::Key_Return);
            qtest::cliquer(d, "BOk");
            return d.result();
        })
        .answerForm([](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            Touches("99");
            Touche(Qt::Key_Return);
            Touche(Qt::Key_Escape); // Esc in the grid, what was typed given up
            EXPECT_FALSE(d.isVisible());
            return d.result();
        })
        .answer(QMessageBox::Yes);
    EXPECT_TRUE(EditerEffectifs());
    EXPECT_EQ(f.lire(kEffectifs), "1:0,0,0,0");
    EXPECT_FALSE(EditerEffectifs());
    EXPECT_EQ(f.lire(kEffectifs), "1:0,0,0,0");
    EXPECT_EQ(f.lire("select count(*) from menu_menu"), "1"); // the first save made the day's row
}

TEST(Effectifs, EscAsksBeforeThrowingAwayWhatWasTyped) {
    FichierMenus f;
    f.effectif(J(4, 3), 1, 0, 8, 0, 0);
    f.rafraichir();
    f.dialogues()
        .answerForm([](QDialog& d) {
            // Nothing typed: Esc closes at once.
            EXPECT_TRUE(Activer(d));
            Touche(Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
            return d.result();
        })
        .answerForm([&f](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            Touches("45");
            Touche(Qt::Key_Escape);
            // "No": the form stays with the figure typed, which is then saved.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(f.dialogues().asked().last().text,
                      QStringLiteral("Abandonner les effectifs et les menus tapés ?"));
            EXPECT_EQ(Grille(d)->Effectif(0, 1), 45);
            qtest::cliquer(d, "BOk");
            return d.result();
        })
        .answer(QMessageBox::No);
    EXPECT_FALSE(EditerEffectifs());
    EXPECT_EQ(f.dialogues().asked().size(), 1);
    EXPECT_TRUE(EditerEffectifs());
    EXPECT_EQ(f.lire(kEffectifs), "1:45,8,0,0");
}

// By keyboard alone: the headcounts meal by meal, Tab out of the grid into the four menus (each
// typed over what it held), Tab to "Accepter", Enter.
TEST(Effectifs, TheWholeDayByKeyboard) {
    FichierMenus f;
    f.effectif(J(4, 3), 1, 3, 3, 3, 3);
    f.sql("insert into menu_menu (date_menu, menu1, menu2, menu3, menu4) values"
          " ('2009-03-04', 'ANCIEN 1', 'ANCIEN 2', 'ANCIEN 3', 'ANCIEN 4')");
    f.rafraichir();
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_TRUE(Activer(d));
        const int n = Grille(d)->NombreCategories();
        for (int m = 1; m <= 4; ++m) {
            for (int c = 0; c < n; ++c) {
                Touches(QString::number(10 * m + c));
                Touche(Qt::Key_Return);
            }
        }
        Touche(Qt::Key_Tab);
        for (const char* menu : {"LAIT, PAIN", "COUSCOUS", "JUS", "SOUPE"}) {
            EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
                << menu << ": " << qPrintable(QApplication::focusWidget()->objectName());
            Touches(QString::fromLatin1(menu));
            Touche(Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), d.findChild<QPushButton*>("BOk"));
        Touche(Qt::Key_Return);
        return d.result();
    });
    ASSERT_TRUE(EditerEffectifs());
    EXPECT_EQ(f.lire("select m1 || ',' || m2 || ',' || m3 || ',' || m4 from menu_effect"
                     " where date_menu='2009-03-04' and code_categ=1"),
              "10,20,30,40");
    EXPECT_EQ(f.lire("select menu1 || '/' || menu2 || '/' || menu3 || '/' || menu4 from "
                     "menu_menu where date_menu='2009-03-04'"),
              "LAIT, PAIN/COUSCOUS/JUS/SOUPE");
}

TEST(Effectifs, NoCategoriesOnlyTotals) {
    FichierMenus f;
    f.sql("delete from categories");
    f.module().CreerListeCategories();
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_EQ(Cellules(Grille(d)), "TOTAUX|0|0|0|0");
        qtest::cliquer(d, "BOk");
        return d.result();
    });
    EXPECT_TRUE(EditerEffectifs());
    EXPECT_EQ(f.lire("select count(*) from menu_effect"), "0");
}

// A day without headcounts: nobody fed, nothing divided by zero.
TEST(Effectifs, DayWithoutHeadcountsCostsNothing) {
    FichierMenus f;
    f.article(1, "RIZ", 100, 2);
    f.mouvement(1, 1, 22, J(4, 3), 10, 2);
    const TMenuJour m(J(4, 3));
    EXPECT_EQ(m.PersonnesNourries(), 0);
    EXPECT_DOUBLE_EQ(m.ValeurTotale(), 20);
    EXPECT_EQ(m.CoutRepas(2), 0.0);
    EXPECT_EQ(m.CoutParPersonne(), 0.0);
}

// A headcount that cannot be written (read-only file) loses nothing else and reports false.
TEST(Effectifs, MenuTooLongStaysInTheForm) {
    FichierMenus f;
    const QString texte = QString(251, u'M');
    f.dialogues()
        .answerForm([&](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            Touches("5");
            auto* memo = d.findChild<QPlainTextEdit*>("DBMemo4");
            memo->setFocus();
            Taper(memo, texte);
            qtest::cliquer(d, "BOk");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(memo->toPlainText(), texte);
            QTest::keyClick(memo, Qt::Key_Escape);
            return d.result();
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Yes);
    EXPECT_FALSE(EditerEffectifs());
    // Refused before anything was written.
    EXPECT_EQ(f.lire("select count(*) from menu_effect"), "0");
    EXPECT_EQ(f.lire("select count(*) from menu_menu"), "0");
}

} // namespace
