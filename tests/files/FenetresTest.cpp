/*
 * Drives the options form, the clock display and the title strip through clicks, keys and setters,
 * and checks what they show and store. The options tests share a fixture that writes a régime into
 * a file and opens it, and they queue their answers before calling EditerOptions, since these run
 * while the form is open. The outcome is then read both from the file and from the data module,
 * which can differ when nothing is reloaded. The clock and title tests need no file.
 */
#include "Environnement.h"
#include "FichierTest.h"
#include "UCVDIGIT.h"
#include "UFOptions.h"
#include "UFrame_titre.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class Options : public EnvironnementFichiers {
protected:
    // The options row must be in the file before the connection, so that the form finds this
    // régime in force. Each test calls this before EditerOptions.
    void Ouvrir(int regime) {
        f.executer(
            QStringLiteral("insert into options values(2,2009,'FR','BATNA',%1)").arg(regime));
        gestion->ProchainFichier = f.chemin();
        ASSERT_TRUE(gestion->Action_connectExecute());
    }
    FichierTest f;
};

// Régime 2 shows as the boarding button and 1 as half board: the file starts at 2, the click on
// RBDemiPension followed by BAccepter stores 1, and the module holds 1 as well.
TEST_F(Options, ChoosingHalfBoardAndAcceptingStoresAndReloads) {
    Ouvrir(2);
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& dlg) {
        auto* internat = dlg.findChild<QRadioButton*>(QStringLiteral("RBInternat"));
        auto* demi = dlg.findChild<QRadioButton*>(QStringLiteral("RBDemiPension"));
        EXPECT_TRUE(internat->isChecked());
        // Bold is checked on the régime in force when the form opens, underline on the one just
        // chosen.
        EXPECT_TRUE(internat->font().bold());
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("LOrganisme"))->text(),
                  QStringLiteral("LYCEE - INTERNAT"));
        EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("DBEGestion"))->text(),
                  QStringLiteral("2009"));
        QTest::mouseClick(demi, Qt::LeftButton);
        EXPECT_TRUE(demi->font().underline());
        return Cliquer(dlg, "BAccepter");
    });
    EXPECT_TRUE(EditerOptions());
    EXPECT_EQ(f.valeur("select regime from options"), QStringLiteral("1"));
    EXPECT_EQ(module.regime, 1);
}

// The choice is made and then dropped, so the file must still say 2. The 7 put in the module
// matches neither button, so its survival shows that cancelling does not read the options again.
TEST_F(Options, CancelKeepsTheRegime) {
    Ouvrir(2);
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& dlg) {
        QTest::mouseClick(dlg.findChild<QRadioButton*>(QStringLiteral("RBDemiPension")),
                          Qt::LeftButton);
        return Cliquer(dlg, "BAnnuler");
    });
    module.regime = 7; // would be overwritten by a reload
    EXPECT_FALSE(EditerOptions());
    EXPECT_EQ(f.valeur("select regime from options"), QStringLiteral("2"));
    EXPECT_EQ(module.regime, 7);
}

TEST_F(Options, TheKeyboardPathKeepsTheRegimeAndItsAltKeysChangeIt) {
    Ouvrir(2);
    qtest::ScriptedDialogs d;
    d.answerForm([](QDialog& dlg) {
        // Keyboard focus needs a shown and active window; without these two calls focusWidget()
        // could be null and the key presses would have no target.
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        auto* internat = dlg.findChild<QRadioButton*>(QStringLiteral("RBInternat"));
        auto* demi = dlg.findChild<QRadioButton*>(QStringLiteral("RBDemiPension"));
        // Fixes the starting point, so that a single Tab leads to the checked button.
        dlg.findChild<QLineEdit*>(QStringLiteral("DBEGestion"))->setFocus();
        // Tab then Space, as on a button: the régime in force stays.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), internat);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(internat->isChecked());
        // Alt+D chooses half board on purpose.
        QTest::keyClick(&dlg, Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(demi->isChecked());
        return Cliquer(dlg, "BAccepter");
    });
    EXPECT_TRUE(EditerOptions());
    EXPECT_EQ(f.valeur("select regime from options"), QStringLiteral("1"));
}

TEST_F(Options, IdentityButtonOpensTheIdentityDialog) {
    Ouvrir(2);
    // Two answers are queued, used in the order the forms open. The click on BIdentite opens the
    // second form from within the first, so the second answer runs before the first one returns.
    qtest::ScriptedDialogs d;
    QString identite;
    d.answerForm([](QDialog& dlg) {
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("BIdentite")), Qt::LeftButton);
        return Cliquer(dlg, "BAnnuler");
    });
    d.answerForm([&identite](QDialog& dlg) {
        identite = dlg.objectName();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(EditerOptions());
    EXPECT_EQ(identite, QStringLiteral("FIdentiteOrganisme"));
    // Shows that both answers were used, hence that the second form really opened.
    EXPECT_TRUE(d.scriptDone());
}

TEST(Horloge, GlyphsAndRepaints) {
    TCVDIGIT horloge;
    EXPECT_EQ(horloge.size(), QSize(105, 105));
    auto glyphes = TCVDIGIT::GlyphesParDefaut(20);
    horloge.setImageList(glyphes);
    // Before any text is set, the width is that of 14 glyphs. With a text it is one glyph per
    // character: 8 for 09:05:07.
    EXPECT_EQ(horloge.width(), 14 * glyphes->Width());
    horloge.setText(QStringLiteral("09:05:07"));
    EXPECT_EQ(horloge.width(), 8 * glyphes->Width());
    EXPECT_EQ(horloge.height(), 20);
    struct Cas {
        QChar c;
        int index;
    };
    // Digits map to their own value and the three signs to 11, 12 and 13; a character without a
    // glyph gives -1.
    for (const Cas c :
         {Cas{u'0', 0}, Cas{u'9', 9}, Cas{u'.', 11}, Cas{u',', 12}, Cas{u':', 13}, Cas{u'a', -1}}) {
        EXPECT_EQ(TCVDIGIT::IndexGlyphe(c.c), c.index) << c.c.toLatin1();
    }
    horloge.show();
    // Painting happens in the event loop, so the counter is read only after the loop has run.
    // Setting the same text again must not add a repaint, while changing the last digit must.
    QTest::qWait(20);
    const int apres = horloge.NombreDessins();
    EXPECT_GT(apres, 0);
    horloge.setText(QStringLiteral("09:05:07"));
    QTest::qWait(20);
    EXPECT_EQ(horloge.NombreDessins(), apres);
    horloge.setText(QStringLiteral("09:05:08"));
    QTest::qWait(20);
    EXPECT_GT(horloge.NombreDessins(), apres);

    // Right alignment keeps the right edge in place.
    QWidget parent;
    // Declared after `parent` and so destroyed before it; in the other order the parent would
    // delete a child that lives on the stack.
    TCVDIGIT droite(&parent);
    droite.setAlignment(Qt::AlignRight);
    droite.setImageList(glyphes);
    droite.setText(QStringLiteral("12:00:00"));
    const int bord = droite.geometry().right();
    // Going from 8 characters to 3 narrows the display by 5 glyph widths, so the left edge has to
    // move right by that much for the right edge to stay put.
    droite.setText(QStringLiteral("1.5"));
    EXPECT_EQ(droite.geometry().right(), bord);
    EXPECT_EQ(droite.width(), 3 * glyphes->Width());
}

TEST(TitreStrip, TitleIsSet) {
    TFrame_titre t;
    auto* l = t.findChild<QLabel*>(QStringLiteral("Titre"));
    // Fatal on purpose, as the label is dereferenced below.
    ASSERT_NE(l, nullptr);
    t.SetTitre(QStringLiteral("Facture N° 12"));
    EXPECT_EQ(l->text(), QStringLiteral("Facture N° 12"));
}

} // namespace
