/*
 * Drives the editor of one meal's menu text the way a user would and then reads the menu_menu
 * table to see what was stored. The form is handled by a function queued with answerForm before
 * EditerMenuRepas is called; it types, presses keys or buttons and hands back the form's result.
 * The meal number, 1 to 4, picks the column menu1 to menu4. Checks inside the handler look at the
 * form, checks after the call look at the database.
 */
#include "MenusTestUtil.h"
#include "Saisie.h"
#include "UFMenuRepas.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

QPlainTextEdit* Memo(QDialog& d) {
    return d.findChild<QPlainTextEdit*>(QStringLiteral("DBMemo1"));
}

TEST(MenuRepas, CancellingOnADayWithoutMenuLeavesNoRow) {
    FichierMenus f;
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Menu du Jour");
        EXPECT_TRUE(d.findChild<QLabel*>("LabelMenu")->text().contains("DEJEUNER"));
        EXPECT_EQ(d.findChild<QLabel*>("LabelJournee")->text(), "Journée du 04/03/2009");
        EXPECT_TRUE(Activer(d));
        Taper(Memo(d), "RIZ");
        QTest::keyClick(Memo(d), Qt::Key_Escape); // Esc inside the box closes
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    // No row may remain after a cancel, whether the editor adds one on opening or only on
    // acceptance; the count in the table covers both cases.
    EXPECT_FALSE(EditerMenuRepas(2));
    EXPECT_EQ(f.lire("select count(*) from menu_menu"), "0");
}

// From the keyboard alone: Tab leaves the text for the button, Enter presses it.
TEST(MenuRepas, AcceptingAnEmptyTextCreatesTheDaysRow) {
    FichierMenus f;
    f.dialogues().answerForm([](QDialog& d) {
        EXPECT_TRUE(Activer(d));
        EXPECT_EQ(Focus(), "DBMemo1");
        // The focus widget is read again for each key, so Return reaches BOk; sent to the text box
        // it would type a line break instead.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Focus(), "BOk");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return d.result();
    });
    EXPECT_TRUE(EditerMenuRepas(4));
    // In SQL a null joined with || makes the whole result null, hence an ifnull around each text.
    // The expected value is the date, the slash and four texts that are null or empty.
    EXPECT_EQ(f.lire("select date_menu || '/' || ifnull(menu1,'') || ifnull(menu2,'') ||"
                     " ifnull(menu3,'') || ifnull(menu4,'') from menu_menu"),
              "2009-03-04/");
}

// Whatever is typed is stored exactly, in the meal's column, beside the other meals.
TEST(MenuRepas, TextsAreSavedExactly) {
    // The last text is 249 + 1 = 250 characters, the longest one accepted; its final Z would be
    // missing if the text were cut short.
    const QString texts[] = {
        QStringLiteral("L'AGNEAU \"ROTI\" ; 100% BIO"),
        QStringLiteral("SOUPE\nPOULET ROTI\n\nFRUIT"),
        QStringLiteral("كسكس بالخضر\nحليب"),
        QStringLiteral("Crème brûlée, pâtes"),
        QString(249, u'X') + u'Z',
    };
    for (const QString& texte : texts) {
        // A new management file for each text, so that no row from the previous round is left.
        FichierMenus f;
        f.menu(J(4, 3), "CAFE", "ANCIEN TEXTE", "GATEAU", "SOUPE");
        // The row was added behind the module's tables, which have to be refreshed for the form to
        // start from ANCIEN TEXTE.
        f.rafraichir();
        f.dialogues().answerForm([&](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            // The whole text is selected: typing replaces it.
            EXPECT_EQ(Memo(d)->textCursor().selectedText(), "ANCIEN TEXTE");
            Taper(Memo(d), texte);
            qtest::cliquer(d, "BOk");
            return d.result();
        });
        EXPECT_TRUE(EditerMenuRepas(2));
        EXPECT_EQ(f.lire("select menu2 from menu_menu"), texte);
        EXPECT_EQ(f.lire("select menu1 || menu3 || menu4 from menu_menu"), "CAFEGATEAUSOUPE");
    }
}

// 251 characters are refused with a message; the form stays open with the whole text.
TEST(MenuRepas, TooLongTextIsRefusedAndKept) {
    FichierMenus f;
    // 250 times A and one B, so that removing the last character leaves exactly the 250 letters A
    // expected at the end.
    const QString texte = QString(250, u'A') + u'B';
    f.dialogues()
        .answerForm([&](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            Taper(Memo(d), texte);
            qtest::cliquer(d, "BOk");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Memo(d)->toPlainText(), texte);
            // The cursor stands after the last typed character, so Backspace removes the B and the
            // second click on BOk is within the limit.
            QTest::keyClick(Memo(d), Qt::Key_Backspace);
            qtest::cliquer(d, "BOk");
            return d.result();
        })
        .answer(QMessageBox::Ok);
    EXPECT_TRUE(EditerMenuRepas(1));
    // Entry 0 is the form and entry 1 the message, which is answered while the form's handler is
    // still running.
    ASSERT_EQ(f.dialogues().asked().size(), 2);
    EXPECT_TRUE(f.dialogues().asked()[1].text.contains("250"))
        << f.dialogues().transcript().toStdString();
    EXPECT_TRUE(f.dialogues().asked()[1].text.contains("251"));
    EXPECT_EQ(f.lire("select menu1 from menu_menu"), QString(250, u'A'));
}

} // namespace
