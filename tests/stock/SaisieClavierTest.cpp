// Typing as a fast typist does: whatever is in a box when the keyboard enters it is replaced,
// and nothing reaches the file with another figure than the one on screen.

#include "EditeursStock.h"
#include "UFArticle.h"
#include "UFSTOCK3.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Keys are mostly sent to whatever widget has the focus, as from a real keyboard, so these tests
// also depend on where each key leaves the focus. Each one starts with an article at zero stock on
// 15 March 2009.
class SaisieClavier : public testing::Test {
protected:
    FichierGestion f;
    Tfdb& m = f.module();

    void SetUp() override {
        f.sql(QStringLiteral(
            "insert into fournisseur (code_four, nom_prenom) values (1, 'SARL BLE')"));
        f.article(1, QStringLiteral("RIZ"), 0, 0);
        // The opening balance has no price, so the article is given one separately. The entry form
        // then proposes 78.50, and typing has something to replace.
        f.sql(QStringLiteral("update articles set pu=78.5 where code_art=1"));
        m.db_ARTICLES.Refresh();
        m.db_fournisseur.Refresh();
        feuilleDuJour(m, QDate(2009, 3, 15));
        // A failure in SetUp makes googletest skip the body of the test, so nothing runs on the
        // wrong article.
        ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
        m.db_STOCK.Refresh();
    }

    // Opens a new entry and runs the script in it. The result tells whether it was saved, and the
    // script has to close the window itself.
    bool entree(const std::function<void(QDialog&)>& script) {
        f.dialogues().answerForm([&](QDialog& d) { return piloter(d, script); });
        return SaisirMouvement(true, 10);
    }
};

TEST_F(SaisieClavier, EnterToTheNextBoxReplacesItsTextInsteadOfAppending) {
    ASSERT_TRUE(entree([](QDialog& d) {
        EXPECT_EQ(QApplication::focusWidget(), enfant<QLineEdit>(d, "DBE10"));
        EXPECT_EQ(enfant<QLineEdit>(d, "DBEPU")->text(), QStringLiteral("78.50"));
        frapper(QStringLiteral("100"));
        touche(Qt::Key_Return);
        frapper(QStringLiteral("80"));
        touche(Qt::Key_Return);
        frapper(QStringLiteral("1"));
        // Read once the focus has moved to the supplier: leaving the price box is what turns 80
        // into 80.00.
        EXPECT_EQ(enfant<QLineEdit>(d, "DBEPU")->text(), QStringLiteral("80.00"));
        enfant<QPushButton>(d, "BOk")->click();
    }));
    EXPECT_EQ(f.valeur(QStringLiteral("select quantite||'/'||pu||'/'||code_four from stock")),
              QStringLiteral("100.0/80.0/1"));
}

TEST_F(SaisieClavier, EveryKeyboardWayIntoABoxSelectsItsWholeText) {
    // The box to start from, then the key and its modifiers that should lead to the price.
    struct Cas {
        const char* depuis;
        int cle;
        Qt::KeyboardModifiers mods;
    };
    // Four ways forward from the quantity and two ways back from the supplier. Qt reports
    // Shift+Tab as Key_Backtab, and the Enter of the number pad as a key of its own.
    const Cas cas[] = {
        {"DBE10", Qt::Key_Tab, Qt::NoModifier},       {"DBE10", Qt::Key_Return, Qt::NoModifier},
        {"DBE10", Qt::Key_Enter, Qt::KeypadModifier}, {"DBE10", Qt::Key_Down, Qt::NoModifier},
        {"DBE1", Qt::Key_Up, Qt::NoModifier},         {"DBE1", Qt::Key_Backtab, Qt::ShiftModifier},
    };
    entree([&](QDialog& d) {
        auto* pu = enfant<QLineEdit>(d, "DBEPU");
        for (const Cas& c : cas) {
            // Entered as if by the mouse, so that no keyboard rule has been applied before the key
            // under test.
            enfant<QLineEdit>(d, c.depuis)->setFocus(Qt::MouseFocusReason);
            // Clears the selection left by the previous round, which would otherwise make this one
            // pass by itself.
            pu->deselect();
            touche(c.cle, c.mods);
            EXPECT_EQ(QApplication::focusWidget(), pu) << c.depuis << ' ' << c.cle;
            // The box holds the proposed 78.50, so the comparison is between real texts and not
            // two empty ones.
            EXPECT_EQ(pu->selectedText(), pu->text()) << c.depuis << ' ' << c.cle;
        }
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
}

TEST_F(SaisieClavier, AFigureWithMoreDecimalsThanShownIsRefusedWhereTyped) {
    struct Cas {
        const char* prix;
        bool accepte;
    };
    // The point and the comma are both decimal signs. 78.508 would be shown as 78.51 and is
    // refused, while 78.500 has a third decimal that changes nothing and is accepted.
    for (const Cas& c :
         {Cas{"78.508", false}, Cas{"78,505", false}, Cas{"78.500", true}, Cas{"78,5", true}}) {
        const bool saved = entree([&](QDialog& d) {
            auto* ok = enfant<QPushButton>(d, "BOk");
            taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("10"));
            taper(enfant<QLineEdit>(d, "DBEPU"), QString::fromLatin1(c.prix));
            taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("1"));
            EXPECT_EQ(ok->isEnabled(), c.accepte) << c.prix;
            // Searched with findChild because the label may not exist while nothing has been
            // refused; enfant is kept for widgets the form is expected to have.
            auto* raison = d.findChild<QLabel*>(QStringLiteral("raison_DBEPU"));
            EXPECT_EQ(raison != nullptr && raison->isVisible(), !c.accepte) << c.prix;
            // Enter on OK or a click cannot store what is refused.
            ok->setFocus();
            touche(Qt::Key_Return);
            if (!c.accepte) {
                EXPECT_TRUE(d.isVisible()) << c.prix;
                enfant<QPushButton>(d, "BAnnuler")->click();
            }
        });
        EXPECT_EQ(saved, c.accepte) << c.prix;
    }
    // The two accepted spellings give the same stored price, and the two refused ones left no row.
    EXPECT_EQ(f.valeur(QStringLiteral("select group_concat(pu, ' ') from stock")),
              QStringLiteral("78.5 78.5"));
}

TEST_F(SaisieClavier, MovementDatesTakeTheDayBoxFormsAndRefuseTheRestInFrench) {
    struct Cas {
        const char* texte;
        const char* stocke; // empty: refused
    };
    // The day comes first, so 3/2/09 is 3 February. Six digits and the year-first form are also
    // read. 31/02/2009 is refused because that day does not exist, and 3/2 because it has no year.
    for (const Cas& c : {Cas{"150309", "2009-03-15"}, Cas{"3/2/09", "2009-02-03"},
                         Cas{"2009-03-01", "2009-03-01"}, Cas{"31/02/2009", ""}, Cas{"3/2", ""}}) {
        // The stored date is read with max() over the whole table, so a row left from the previous
        // round would hide the result of this one.
        f.sql(QStringLiteral("delete from stock"));
        m.db_STOCK.Refresh();
        const bool saved = entree([&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("10"));
            taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("1"));
            taper(enfant<QLineEdit>(d, "DBE_DATE_BC"), QString::fromLatin1(c.texte));
            auto* ok = enfant<QPushButton>(d, "BOk");
            const bool refuse = *c.stocke == 0;
            EXPECT_EQ(ok->isEnabled(), !refuse) << c.texte;
            auto* raison = d.findChild<QLabel*>(QStringLiteral("raison_DBE_DATE_BC"));
            if (refuse) {
                ASSERT_NE(raison, nullptr) << c.texte;
                EXPECT_TRUE(raison->isVisible());
                EXPECT_EQ(raison->text(), QStringLiteral("Date invalide : jj/mm/aaaa"));
                // Clicking the disabled button must change nothing: the window is still there with
                // the wrong date in it.
                ok->click();
                EXPECT_TRUE(d.isVisible());
                enfant<QPushButton>(d, "BAnnuler")->click();
            } else {
                ok->click();
            }
        });
        EXPECT_EQ(saved, *c.stocke != 0) << c.texte;
        // With no row, max() gives NULL, which ifnull turns into the empty text of the refused
        // cases.
        EXPECT_EQ(f.valeur(QStringLiteral("select ifnull(max(date_bc),'') from stock")),
                  QString::fromLatin1(c.stocke))
            << c.texte;
        // No English message was ever shown.
        for (const Asked& a : f.dialogues().asked()) {
            // The list also records the forms that were opened. Each entry has to be one of them:
            // a message box would appear with another kind.
            EXPECT_EQ(a.kind, Asked::Form) << a.text.toStdString();
        }
    }
}

// Each window opens as an entry and the Alt key turns it into one of the four exits, so the nature
// that is stored can only come from the key.
TEST_F(SaisieClavier, EachMealExitHasItsAltKey) {
    // The four meal exits are offered under regime 2 and have to be there for their keys to work.
    m.regime = 2;
    // Bought the day before, so that there is stock to take out: exits are locked for an empty
    // article, and the four rounds use 4 of the 50.
    f.mouvement(1, 1, 10, QDate(2009, 3, 14), 50, 2);
    feuilleDuJour(m, QDate(2009, 3, 15));
    ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
    m.db_STOCK.Refresh();
    struct Cas {
        Qt::Key lettre;
        int nature;
    };
    // The purchase is movement 1, so the exits receive 2 to 5. The number is raised after each
    // save and finds the row just written.
    int num = 1;
    for (const Cas& c :
         {Cas{Qt::Key_P, 21}, Cas{Qt::Key_D, 22}, Cas{Qt::Key_G, 23}, Cas{Qt::Key_I, 24}}) {
        f.dialogues().answerForm([&](QDialog& d) {
            return piloter(d, [&](QDialog& d) {
                touche(c.lettre, Qt::AltModifier);
                // The key chose the meal and left the focus on the quantity.
                EXPECT_EQ(QApplication::focusWidget(), enfant<QLineEdit>(d, "DBE10"));
                // Typed without clicking anywhere. Had Alt moved the focus to the radio button,
                // the digit would not have reached the quantity.
                frapper(QStringLiteral("1"));
                touche(Qt::Key_Return);
                frapper(QStringLiteral("2"));
                touche(Qt::Key_Return);
                enfant<QPushButton>(d, "BOk")->click();
            });
        });
        ASSERT_TRUE(SaisirMouvement(true, 10)) << c.nature;
        ++num;
        EXPECT_EQ(f.valeur(QStringLiteral("select nat_op||'/'||quantite||'/'||pu from stock "
                                          "where num_mvt=%1")
                               .arg(num)),
                  QStringLiteral("%1/1.0/2.0").arg(c.nature))
            << c.nature;
    }
}

// The stock is 5 at 2 and 7 at 3. Choosing the second level has to propose its 7, neither the
// first level's 5 nor the 12 of the whole stock.
TEST_F(SaisieClavier, EnterOnAPriceLevelTakesIt) {
    f.mouvement(1, 1, 10, QDate(2009, 3, 10), 5, 2);
    f.mouvement(2, 1, 10, QDate(2009, 3, 11), 7, 3);
    feuilleDuJour(m, QDate(2009, 3, 15));
    ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
    m.db_STOCK.Refresh();
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            auto* niveaux = enfant<QTableWidget>(d, "SG2");
            niveaux->setFocus(Qt::TabFocusReason);
            // Row 0 holds the headings, so this is the first level; Down then moves to the second,
            // which Enter takes.
            niveaux->setCurrentCell(1, 0);
            touche(Qt::Key_Down);
            touche(Qt::Key_Return);
            // The second level: its price and all it holds, the focus back on the quantity.
            EXPECT_EQ(enfant<QLineEdit>(d, "DBEPU")->text(), QStringLiteral("3.00"));
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE10")->text(), QStringLiteral("7.00"));
            EXPECT_EQ(QApplication::focusWidget(), enfant<QLineEdit>(d, "DBE10"));
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(SaisirMouvement(true, 22));
    EXPECT_EQ(f.valeur(QStringLiteral("select quantite||'/'||pu from stock where nat_op=22")),
              QStringLiteral("7.0/3.0"));
}

// The same rule in the article form: what is typed on reaching the price replaces the figure
// already there instead of joining it.
TEST_F(SaisieClavier, ArticlePriceTypedOverTheZeroIsTheFigureTyped) {
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [](QDialog& d) {
            enfant<QLineEdit>(d, "DBE_DESIGNATION")->setFocus();
            frapper(QStringLiteral("SUCRE"));
            touche(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), enfant<QLineEdit>(d, "DBE_PU"));
            frapper(QStringLiteral("78,50"));
            // The focus is still in the box, so the text is what was typed, comma included, and
            // has not been rewritten.
            EXPECT_EQ(enfant<QLineEdit>(d, "DBE_PU")->text(), QStringLiteral("78,50"));
            // click() does not move the focus, so the price is saved from a box that is still
            // being edited.
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    ASSERT_TRUE(EditerArticle(true));
    EXPECT_EQ(f.valeur(QStringLiteral("select pu from articles where designation='SUCRE'")),
              QStringLiteral("78.5"));
}

} // namespace
