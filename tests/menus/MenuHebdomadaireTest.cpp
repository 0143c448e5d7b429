#include "MenusTestUtil.h"
#include "Saisie.h"
#include "UFMENU_HEBDOMADAIRE_AR.h"
#include "UMenuHebdomadaire.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

QPlainTextEdit* Boite(QDialog& d, int jour, int repas) {
    return d.findChild<QPlainTextEdit*>(QStringLiteral("M%1%2").arg(jour).arg(repas));
}
// The horizontal middle of a widget in the dialog's coordinates.
int Milieu(QDialog& d, const QWidget* w) {
    return w->mapTo(&d, QPoint(w->width() / 2, 0)).x();
}

// Both languages: the period comes back as typed (an emptied box keeps the date passed in),
// the texts by day and meal with their line breaks.
TEST(MenuHebdomadaire, PeriodAndTextsReturned) {
    for (const char* langue : {"FR", "AR"}) {
        ScriptedDialogs dialogues;
        const QString arabe = QStringLiteral("شوربة\nخبز");
        dialogues.answerForm([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "MENU HEBDOMADAIRE");
            EXPECT_TRUE(Activer(d));
            auto* du = d.findChild<QLineEdit*>("DateDu");
            auto* au = d.findChild<QLineEdit*>("DateAu");
            EXPECT_EQ(du->text(), "01/03/2009");
            EXPECT_EQ(au->text(), "07/03/2009");
            du->clear();
            au->selectAll();
            QTest::keyClicks(au, "08/03/2009");
            Taper(Boite(d, 3, 3), "SOUPE\nPAIN"); // Tuesday's dinner
            Taper(Boite(d, 7, 1), arabe);         // Saturday's breakfast
            qtest::cliquer(d, "BOk");
            return d.result();
        });
        QDate du(2009, 3, 1), au(2009, 3, 7);
        QStringList textes;
        EXPECT_TRUE(EditerMenuHebdomadaire(langue, du, au, textes)) << langue;
        EXPECT_EQ(du, QDate(2009, 3, 1));
        EXPECT_EQ(au, QDate(2009, 3, 8));
        ASSERT_EQ(textes.size(), 21);
        EXPECT_EQ(textes[8], "SOUPE\nPAIN");
        EXPECT_EQ(textes[18], arabe);
        EXPECT_EQ(textes.join("").size(), QString("SOUPE\nPAIN").size() + arabe.size());
    }
}

TEST(MenuHebdomadaire, CancelledStillHandsBackWhatWasTyped) {
    ScriptedDialogs dialogues;
    dialogues.answerForm([](QDialog& d) {
        EXPECT_TRUE(Activer(d));
        Taper(Boite(d, 1, 2), "COUSCOUS");
        QTest::keyClick(Boite(d, 1, 2), Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    QDate du(2009, 3, 1), au(2009, 3, 7);
    QStringList textes;
    EXPECT_FALSE(EditerMenuHebdomadaire("FR", du, au, textes));
    EXPECT_EQ(textes.value(1), "COUSCOUS");
}

// Entering a text box switches the keyboard to the dialog's language and selects the text;
// leaving it drops the selection. The tab order goes day by day, meal by meal.
TEST(MenuHebdomadaire, EnteringABoxSwitchesTheKeyboard) {
    ScriptedDialogs dialogues;
    QStringList claviers;
    dialogues.answerForm([&](QDialog& d) {
        auto& f = dynamic_cast<TFMenuHebdomadaire&>(d);
        f.SetChangerClavier([&](const QString& l) { claviers << l; });
        EXPECT_TRUE(Activer(d));
        Boite(d, 1, 1)->setPlainText("CAFE");
        Boite(d, 1, 2)->setPlainText("RIZ");
        d.findChild<QLineEdit*>("DateDu")->setFocus();
        QStringList ordre;
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}) {
            QTest::keyClick(QApplication::focusWidget(), k);
            ordre << Focus();
        }
        EXPECT_EQ(ordre.join(','), "DateAu,M11,M12,M13,M21");
        EXPECT_TRUE(d.isVisible()); // Enter in a period box does not close the dialog
        EXPECT_EQ(Boite(d, 1, 1)->textCursor().selectedText(), "");
        Boite(d, 1, 2)->setFocus();
        EXPECT_EQ(Boite(d, 1, 2)->textCursor().selectedText(), "RIZ");
        qtest::cliquer(d, "BAnnuler");
        return d.result();
    });
    QDate du(2009, 3, 1), au(2009, 3, 7);
    QStringList textes;
    EXPECT_FALSE(EditerMenuHebdomadaire("AR", du, au, textes));
    ASSERT_GE(claviers.size(), 4);
    EXPECT_EQ(claviers.filter("AR").size(), claviers.size());
}

// The Arabic dialog is the French one mirrored: days on the right, breakfast next to them,
// dinner leftmost; its texts are the Arabic ones.
TEST(MenuHebdomadaire, ArabicDialogIsMirrored) {
    for (const char* langue : {"FR", "AR"}) {
        ScriptedDialogs dialogues;
        dialogues.answerForm([&](QDialog& d) {
            EXPECT_TRUE(Activer(d));
            const int jour = Milieu(d, d.findChild<QLabel*>("LabelJour1"));
            const int pdej = Milieu(d, Boite(d, 1, 1));
            const int dej = Milieu(d, Boite(d, 1, 2));
            const int diner = Milieu(d, Boite(d, 1, 3));
            if (QString(langue) == "AR") {
                EXPECT_GT(jour, pdej);
                EXPECT_GT(pdej, dej);
                EXPECT_GT(dej, diner);
                EXPECT_EQ(d.findChild<QLabel*>("LabelJour3")->text(), "الثـلاثـاء");
                EXPECT_EQ(d.findChild<QPushButton*>("BOk")->text(), "مـــوافـــق");
                EXPECT_EQ(d.findChild<QLabel*>("LabelTitre"), nullptr);
            } else {
                EXPECT_LT(jour, pdej);
                EXPECT_LT(pdej, dej);
                EXPECT_LT(dej, diner);
                EXPECT_EQ(d.findChild<QLabel*>("LabelJour3")->text(), "Mardi");
                EXPECT_EQ(d.findChild<QLabel*>("LabelDu")->text(), "Journée  DU");
            }
            qtest::cliquer(d, "BAnnuler");
            return d.result();
        });
        QDate du, au;
        QStringList textes;
        EditerMenuHebdomadaire(langue, du, au, textes);
    }
}

} // namespace
