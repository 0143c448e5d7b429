/*
 * Runs the stock movement editor through its real window, against a stock file prepared for each
 * test, and checks both what the widgets show and what the SQL tables hold afterwards. A test
 * first adds its movements, then chooses the working day and the article, then opens the editor
 * with a script that types, checks and closes the window. The editor takes no article or day as
 * argument: it works on the module's current records, so that order matters. Answers to message
 * boxes and nested forms are queued before the action that raises them, because that action does
 * not return until they are answered.
 */
#include "EditeursStock.h"
#include "UChamps.h"
#include "UCodes.h"
#include "UControleStock.h"
#include "UFSTOCK3.h"
#include "UMouvements.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qtest;

namespace {

// The error box is compared as whole text, so the leading space and the space before the full stop
// are part of what is expected.
const QString kPrix = QStringLiteral(" - Prix unitaire est un champ obligatoire non renseigné .");
const QString kFour =
    QStringLiteral(" - Le code fournisseur est un champ obligatoire non renseigné .");

// googletest builds a new fixture for each test, so movements, suppliers and the regime set by one
// test do not reach the next.
class Mouvements : public testing::Test {
protected:
    FichierGestion f;
    // A reference into f, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    Tfdb& m = f.module();

    // The arithmetic of the tests starts from these opening balances: article 1 has nothing,
    // article 2 has 4 at 9.5 and article 3 has 10 at 2. Changing one of them changes the expected
    // balances, the refusals and the price levels further down.
    void SetUp() override {
        f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values"
                             " (1, 'SARL BLE'), (2, 'EPICERIE DU CENTRE')"));
        f.article(1, QStringLiteral("RIZ"), 0, 0);
        f.article(2, QStringLiteral("HUILE"), 4, 9.5);
        f.article(3, QStringLiteral("SUCRE"), 10, 2);
    }

    // The sheet on `jour`, the article selected in the list.
    void ouvrir(int code, const QDate& jour) {
        // Tests write rows by SQL, outside the datasets, so the articles and suppliers are reread
        // before one is looked up.
        m.db_ARTICLES.Refresh();
        m.db_fournisseur.Refresh();
        feuilleDuJour(m, jour);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks that
        // follow it in the test would still run.
        ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {code}));
        // Reread last, once the day and the article are set. Tests that modify a movement without
        // locating it first work on the record this leaves current.
        m.db_STOCK.Refresh();
    }

    // Runs the editor with `script`; the form's state is checked inside the script.
    bool saisir(bool ajout, int nature, const std::function<void(QDialog&)>& script) {
        // Queued before the call below, which returns when the window closes. The script therefore
        // has to close it, by Annuler or by an accepted OK. For a modification the nature is
        // passed as 0 and the window shows the one stored with the movement.
        f.dialogues().answerForm([&](QDialog& d) { return piloter(d, script); });
        return SaisirMouvement(ajout, nature);
    }
};

// QTableWidget returns null for a cell that was never filled. An empty text then makes the
// comparison fail with a message instead of crashing the run.
QString cellule(QTableWidget* g, int ligne, int colonne) {
    const QTableWidgetItem* i = g->item(ligne, colonne);
    return i ? i->text() : QString();
}

// Article 1 has no stock, so there is nothing to take out: an exit is turned down before a window
// exists, and an entry opens with the exit choices greyed.
TEST_F(Mouvements, ExitOfAnEmptyArticleOpensNothingAndEntryLocksTheExits) {
    ouvrir(1, J(15, 3));
    // Called directly rather than through saisir, since no form should come and a queued script
    // would be left waiting. The empty list after it shows that no message was put up either.
    EXPECT_FALSE(SaisirMouvement(true, 22));
    EXPECT_TRUE(f.dialogues().asked().isEmpty());
    // The refusal must not leave a half-begun insertion behind, or the next editor would start on
    // a dataset already in edit.
    EXPECT_EQ(m.db_STOCK.state(), TDataSet::dsBrowse);

    const bool saved = saisir(true, 10, [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ajouter Mouvement"));
        EXPECT_TRUE(enfant<QRadioButton>(d, "RB10")->isChecked());
        for (const char* rb : {"RB21", "RB22", "RB23", "RB24"}) {
            EXPECT_FALSE(enfant<QRadioButton>(d, rb)->isEnabled()) << rb;
        }
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    EXPECT_FALSE(saved);
    // Annuler drops the new record, so the table is as empty as before the window opened.
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("0"));
}

// The 10 held at 2 are worth 20 and the entry of 12.5 at 2.40 is worth 30, so the balance becomes
// 22.50 for a value of 50.00.
TEST_F(Mouvements, EntryTypedOnTheKeyboardIsSavedAndTheBalancesFollow) {
    ouvrir(3, J(15, 3));
    const bool saved = saisir(true, 10, [](QDialog& d) {
        auto* ok = enfant<QPushButton>(d, "BOk");
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("12.5"));
        taper(enfant<QLineEdit>(d, "DBEPU"), QStringLiteral("2.40"));
        taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("2"));
        EXPECT_TRUE(ok->isEnabled());
        auto* sg = enfant<QTableWidget>(d, "SG");
        // Row 1 of the grid is the balance before the movement and row 3 the balance after it.
        // Both are read before OK, so they follow the typing and not the saved record.
        EXPECT_EQ(cellule(sg, 1, 1), QStringLiteral("10.00"));
        EXPECT_EQ(cellule(sg, 3, 1), QStringLiteral("22.50"));
        EXPECT_EQ(cellule(sg, 3, 3), QStringLiteral("50.00"));
        ok->click();
    });
    ASSERT_TRUE(saved);
    // One string checks four columns at once. SQLite writes the numbers without the padding of the
    // screen: 2.40 in the box is 2.4 here.
    EXPECT_EQ(f.valeur(QStringLiteral("select quantite||'/'||pu||'/'||code_four||'/'||nat_op from "
                                      "stock")),
              QStringLiteral("12.5/2.4/2/10"));
    // The article's price follows the movement; its balance includes it.
    EXPECT_EQ(f.valeur(QStringLiteral("select pu from articles where code_art=3")),
              QStringLiteral("2.4"));
    // Computed again from the stored records after the window has closed, and it has to agree with
    // the 22.50 the grid announced.
    EXPECT_DOUBLE_EQ(StockFinJournee(3).quantite, 22.5);
}

// An exit being modified gives its own quantity back first. With 10 at opening and 5 already
// taken, 5 are left, yet this movement may go up to 5 + 5 = 10.
TEST_F(Mouvements, ModifiedExitMayEmptyTheStockButNotGoBelow) {
    f.mouvement(1, 3, 22, J(15, 3), 5, 2);
    ouvrir(3, J(15, 3));
    EXPECT_DOUBLE_EQ(StockFinJournee(3).quantite, 5);
    struct Cas {
        const char* quantite;
        bool accepte;
    };
    // 10 leaves exactly zero and is accepted, 10.01 leaves -0.01 and is refused. 10.004 would pass
    // as 10.00 if it were rounded before the check, so it has to be refused as typed.
    for (const Cas& c : {Cas{"10", true}, Cas{"10.01", false}, Cas{"10.004", false}}) {
        saisir(false, 0, [&c](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Modifier Mouvement"));
            EXPECT_TRUE(enfant<QRadioButton>(d, "RB22")->isChecked());
            // The balance before the movement is shown without the movement itself: 10.00, not the
            // 5 that are left at the end of the day.
            EXPECT_EQ(cellule(enfant<QTableWidget>(d, "SG"), 1, 1), QStringLiteral("10.00"));
            taper(enfant<QLineEdit>(d, "DBE10"), QString::fromLatin1(c.quantite));
            EXPECT_EQ(enfant<QPushButton>(d, "BOk")->isEnabled(), c.accepte) << c.quantite;
            // Cancelled even when the quantity is accepted, so that each round starts again from
            // the stored 5.
            enfant<QPushButton>(d, "BAnnuler")->click();
        });
    }
    // A third decimal the sheet would round away is refused, whatever the stock allows.
    EXPECT_FALSE(saisir(false, 0, [](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("10.004"));
        // click() does nothing on a disabled button, so the window is still open for Annuler and
        // the call returns false.
        enfant<QPushButton>(d, "BOk")->click();
        enfant<QPushButton>(d, "BAnnuler")->click();
    }));
    EXPECT_EQ(f.valeur(QStringLiteral("select quantite from stock where num_mvt=1")),
              QStringLiteral("5"));
}

// Goes through the entry form in one window, one combination after another. The text of the error
// box, the visibility of its panel and the state of OK are checked separately, because a refusal
// does not always have a line.
TEST_F(Mouvements, ErrorLinesFollowWhatIsMissing) {
    ouvrir(3, J(15, 3));
    saisir(true, 10, [](QDialog& d) {
        auto* erreurs = enfant<QPlainTextEdit>(d, "MError");
        auto* panneau = enfant<QGroupBox>(d, "PError");
        auto* ok = enfant<QPushButton>(d, "BOk");
        // The three texts to type, the lines expected in the error box in their order, and whether
        // OK is enabled.
        struct Cas {
            const char *quantite, *pu, *four;
            QStringList lignes;
            bool accepte;
        };
        const QString qte =
            QStringLiteral(" - La quantité entrée est un champ obligatoire non renseigné .");
        const Cas cas[] = {
            {"5", "0", "1", {kPrix}, false},
            {"5", "", "1", {kPrix}, false},
            {"0", "2", "1", {qte}, false},
            {"5", "2", "0", {kFour}, false},
            {"5", "2", "", {kFour}, false},
            {"5", "2", "999", {}, false}, // unknown supplier: no line, still refused
            {"-3", "2", "1", {QStringLiteral(" - La quantité ne peut pas être négative.")}, false},
            {"5", "2", "1", {}, true},
        };
        // Each round types all three boxes, so nothing from the previous combination remains to
        // explain a result.
        for (const Cas& c : cas) {
            // The supplier last: leaving its box with an unknown code would ask for a new one.
            taper(enfant<QLineEdit>(d, "DBEPU"), QString::fromLatin1(c.pu));
            taper(enfant<QLineEdit>(d, "DBE10"), QString::fromLatin1(c.quantite));
            taper(enfant<QLineEdit>(d, "DBE1"), QString::fromLatin1(c.four));
            // Joining an empty list gives an empty text, which is also the case where the panel
            // has to be hidden.
            const QString attendu = c.lignes.join(u'\n');
            EXPECT_EQ(erreurs->toPlainText(), attendu)
                << c.quantite << " " << c.pu << " " << c.four;
            EXPECT_EQ(panneau->isVisible(), !attendu.isEmpty());
            EXPECT_EQ(ok->isEnabled(), c.accepte) << c.quantite << " " << c.pu << " " << c.four;
        }
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    // In exit mode the supplier is not asked, and the label says so.
    saisir(true, 22, [](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("0"));
        // An exit names "sortie" where an entry names "entrée". No line about the supplier joins
        // it, although that box is empty.
        EXPECT_EQ(enfant<QPlainTextEdit>(d, "MError")->toPlainText(),
                  QStringLiteral(" - La quantité sortie est un champ obligatoire non renseigné ."));
        EXPECT_FALSE(enfant<QLineEdit>(d, "DBE1")->isEnabled());
        EXPECT_TRUE(enfant<QLineEdit>(d, "DBE1")->text().isEmpty());
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
}

// Regime 1 has a single exit button with a general caption; regime 2 shows four, and the same RB22
// becomes the lunch one.
TEST_F(Mouvements, RegimeDecidesTheExitButtons) {
    for (int regime : {1, 2}) {
        // Set before the window opens, since the buttons are already arranged when the script
        // looks at them.
        m.regime = regime;
        ouvrir(3, J(15, 3));
        saisir(true, 22, [regime](QDialog& d) {
            for (const char* rb : {"RB21", "RB23", "RB24"}) {
                // isVisible() is true only while the window itself is on screen, so this can be
                // tested inside the script and not after saisir.
                EXPECT_EQ(enfant<QRadioButton>(d, rb)->isVisible(), regime == 2) << rb;
            }
            EXPECT_TRUE(enfant<QRadioButton>(d, "RB10")->isVisible());
            // text() keeps the & that marks the shortcut letter. That letter differs by regime: S
            // when there is one exit, D when there are several.
            EXPECT_EQ(enfant<QRadioButton>(d, "RB22")->text(),
                      regime == 1 ? QStringLiteral("&Sortie du Stock")
                                  : QStringLiteral("Sortie du Stock - &Déjeuner :"));
            enfant<QPushButton>(d, "BAnnuler")->click();
        });
    }
}

TEST_F(Mouvements, NatureShortcutsAndStoredCodeTwentyBecomesLunch) {
    f.mouvement(1, 3, 20, J(15, 3), 1, 2);
    ouvrir(3, J(15, 3));
    // The nature goes from the stored 20, shown as 22, to 10 by Ctrl+E, back to 22 by Ctrl+S, and
    // ends at 24 by a click. The last choice is the one saved.
    ASSERT_TRUE(saisir(false, 0, [](QDialog& d) {
        EXPECT_TRUE(enfant<QRadioButton>(d, "RB22")->isChecked());
        QTest::keyClick(&d, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(enfant<QRadioButton>(d, "RB10")->isChecked());
        // Becoming an entry opens the supplier box, which stays locked for an exit.
        EXPECT_TRUE(enfant<QLineEdit>(d, "DBE1")->isEnabled());
        EXPECT_EQ(enfant<QLabel>(d, "LNature")->text(), QStringLiteral("ENTREE EN STOCK"));
        QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
        // Coming back from an entry gives 22, the default exit, and not the 20 the movement was
        // stored with.
        EXPECT_TRUE(enfant<QRadioButton>(d, "RB22")->isChecked());
        EXPECT_EQ(enfant<QLabel>(d, "LNature")->text(), QStringLiteral("SORTIE DU STOCK"));
        enfant<QRadioButton>(d, "RB24")->click();
        enfant<QPushButton>(d, "BOk")->click();
    }));
    EXPECT_EQ(f.valeur(QStringLiteral("select nat_op from stock")), QStringLiteral("24"));
}

TEST_F(Mouvements, EnterWalksTheFieldsInOrderSkippingTheLockedOnes) {
    ouvrir(3, J(15, 3));
    // Records the name of the focused box, presses Enter and follows the focus. It stops at BOk
    // before pressing Enter there, which would save and close the window. The bound of 10 ends a
    // walk that goes in circles, and is also the length of the longest path expected below, so a
    // box added to the entry form needs a higher bound.
    const auto parcours = [](QDialog& d) {
        QStringList vus;
        QWidget* w = QApplication::focusWidget();
        for (int i = 0; i < 10 && w; ++i) {
            vus << w->objectName();
            if (w->objectName() == QLatin1String("BOk")) {
                break;
            }
            QTest::keyClick(w, Qt::Key_Return);
            w = QApplication::focusWidget();
        }
        Q_UNUSED(d);
        return vus;
    };
    // A complete movement, so "Accepter" is enabled and ends the walk.
    saisir(true, 10, [&](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("1"));
        taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("1"));
        // The walk starts wherever the focus is, and typing the supplier left it in DBE1.
        enfant<QLineEdit>(d, "DBE10")->setFocus();
        EXPECT_EQ(parcours(d).join(u','),
                  QStringLiteral("DBE10,DBEPU,DBE1,DBE_NUM_BC,DBE_DATE_BC,DBE_NUM_BL,DBE_DATE_BL,"
                                 "DBE_OBS,DBE_PEREMPTION,BOk"));
        // Up goes back.
        enfant<QLineEdit>(d, "DBE1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("DBEPU"));
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    saisir(true, 22, [&](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("1"));
        // An exit has no supplier, order, delivery or expiry date to fill in, so Enter goes from
        // the price straight to the remark.
        EXPECT_EQ(parcours(d).join(u','), QStringLiteral("DBE10,DBEPU,DBE_OBS,BOk"));
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    // A loss asks its reason; "Autre" opens the box that says which.
    saisir(true, NAT_PERTE, [&](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("1"));
        // EPrecision is not on the path yet, because the reason selected at opening does not ask
        // for it.
        EXPECT_EQ(parcours(d).join(u','), QStringLiteral("DBE10,DBEPU,DBE_OBS,CBMotif,BOk"));
        enfant<QComboBox>(d, "CBMotif")->setCurrentText(QStringLiteral("Autre"));
        enfant<QLineEdit>(d, "DBE10")->setFocus();
        // "Autre" with nothing in EPrecision is incomplete. OK has to be enabled again before the
        // second walk, which could not end on it otherwise.
        EXPECT_FALSE(enfant<QPushButton>(d, "BOk")->isEnabled());
        taper(enfant<QLineEdit>(d, "EPrecision"), QStringLiteral("rats"));
        enfant<QLineEdit>(d, "DBE10")->setFocus();
        EXPECT_EQ(parcours(d).join(u','),
                  QStringLiteral("DBE10,DBEPU,DBE_OBS,CBMotif,EPrecision,BOk"));
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
}

TEST_F(Mouvements, SupplierBoxAsksForANewSupplierWhenNeeded) {
    f.sql(QStringLiteral("delete from fournisseur"));
    ouvrir(3, J(15, 3));
    // Queues the reply to the supplier form that opens on top of the editor: the name is typed,
    // then the form is saved or given up. It has to be called before the focus change that opens
    // that form.
    const auto fournisseur = [this](bool enregistrer) {
        f.dialogues().answerForm([enregistrer](QDialog& s) {
            return piloter(s, [enregistrer](QDialog& s) {
                EXPECT_EQ(s.windowTitle(), QStringLiteral("Fournisseur"));
                taper(enfant<QLineEdit>(s, "DBE_nom_prenom"), QStringLiteral("SARL NOUVELLE"));
                enfant<QPushButton>(s, enregistrer ? "BOk" : "BAnnuler")->click();
            });
        });
    };
    ASSERT_TRUE(saisir(true, 10, [&](QDialog& d) {
        auto* code = enfant<QLineEdit>(d, "DBE1");
        // No supplier at all: entering the box asks for one, which becomes the movement's.
        fournisseur(true);
        code->setFocus();
        // Lets the events raised by the focus change run, so the supplier form opens, is answered
        // and closes here, before the next check.
        QCoreApplication::processEvents();
        // Closing the supplier form can leave no active window, and without one Qt gives the focus
        // to no widget. The editor is made active again so that typing goes on.
        QApplication::setActiveWindow(&d);
        // The table had been emptied, so the new supplier receives code 1 and the box takes it
        // over without any typing.
        EXPECT_EQ(code->text(), QStringLiteral("1"));
        // An unknown code asks again on leaving the box; given up, the code becomes 0.
        taper(code, QStringLiteral("999"));
        // Queued before the quantity is typed, because moving to that box is what leaves the
        // supplier box with 999 in it.
        fournisseur(false);
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("3"));
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&d);
        EXPECT_EQ(code->text(), QStringLiteral("0"));
        // Code 0 stands for no supplier, so the entry cannot be saved until a real code is typed.
        EXPECT_FALSE(enfant<QPushButton>(d, "BOk")->isEnabled());
        taper(code, QStringLiteral("1"));
        enfant<QPushButton>(d, "BOk")->click();
    }));
    EXPECT_EQ(f.valeur(QStringLiteral("select code_four from stock")), QStringLiteral("1"));
    // The form that was given up added nothing; the one supplier is the one saved on entering the
    // box.
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from fournisseur")), QStringLiteral("1"));
}

// TControleStock keeps one line per unit price, plus a last line at price 0 that receives a
// movement whose price has no level yet.
TEST_F(Mouvements, PriceLevelsFromOpeningBalanceAndMovements) {
    ouvrir(2, J(15, 3));
    {
        TControleStock c(2, J(15, 3));
        // The opening 4 at 9.5 and the empty line.
        ASSERT_EQ(c.Lignes().size(), 2u);
        EXPECT_DOUBLE_EQ(c.Lignes()[0].pu, 9.5);
        EXPECT_DOUBLE_EQ(c.Lignes()[0].qt_stock, 4);
        EXPECT_DOUBLE_EQ(c.Lignes()[1].pu, 0);

        // A price with no level fills the empty line; another price moves it back there.
        c.AppliquerMouvement(10, 3, 11);
        EXPECT_DOUBLE_EQ(c.Lignes()[1].pu, 11);
        EXPECT_DOUBLE_EQ(c.Lignes()[1].qt_entree, 3);
        c.AppliquerMouvement(20, 3, 9.5);
        EXPECT_DOUBLE_EQ(c.Lignes()[1].pu, 0);
        EXPECT_DOUBLE_EQ(c.Lignes()[1].qt_entree, 0);
        EXPECT_DOUBLE_EQ(c.Lignes()[0].qt_sortie, 3);
        EXPECT_DOUBLE_EQ(c.Lignes()[0].qt_reste, 1);
        EXPECT_FALSE(c.Epuise());
        // 4 - 5 is below zero at this price, which is what Epuise() reports.
        c.AppliquerMouvement(20, 5, 9.5);
        EXPECT_TRUE(c.Epuise());
    }
    // Levels of the day and before: what was bought at 10 and 12, sold at 10.
    f.mouvement(1, 2, 10, J(1, 3), 3, 10);
    f.mouvement(2, 2, 10, J(15, 3), 2, 12);
    f.mouvement(3, 2, 22, J(10, 3), 4, 9.5);
    ouvrir(2, J(15, 3));
    TControleStock c(2, J(15, 3));
    // The opening 4 at 9.5 all went out on the 10th, so that level is gone. The levels at 10 and
    // 12 remain, followed by the empty line.
    ASSERT_EQ(c.Lignes().size(), 3u);
    EXPECT_DOUBLE_EQ(c.Lignes()[0].pu, 10);
    // Bought on the 1st, so it counts as stock held before the day. The 2 at 12 were bought on the
    // 15th itself and are counted under qt_entree instead.
    EXPECT_DOUBLE_EQ(c.Lignes()[0].qt_stock, 3);
    EXPECT_DOUBLE_EQ(c.Lignes()[1].pu, 12);
    EXPECT_DOUBLE_EQ(c.Lignes()[1].qt_entree, 2);
}

// The opening level is used up, which leaves 3 at 10 and 2 at 12: 5 in stock in all, but no more
// than 2 at the price chosen.
TEST_F(Mouvements, DoubleClickOnALevelFillsTheExitAndTheBannerWarns) {
    f.mouvement(1, 2, 22, J(1, 3), 4, 9.5);
    f.mouvement(2, 2, 10, J(2, 3), 3, 10);
    f.mouvement(3, 2, 10, J(3, 3), 2, 12);
    ouvrir(2, J(15, 3));
    ASSERT_TRUE(saisir(true, 22, [](QDialog& d) {
        auto* sg2 = enfant<QTableWidget>(d, "SG2");
        // Row 0 holds the headings, so the first level is in row 1 and the 12.00 one in row 2.
        EXPECT_EQ(cellule(sg2, 0, 0), QStringLiteral("Prix Unitaire"));
        EXPECT_EQ(cellule(sg2, 1, 0), QStringLiteral("10.00"));
        EXPECT_EQ(cellule(sg2, 2, 0), QStringLiteral("12.00"));
        EXPECT_EQ(cellule(sg2, 2, 4), QStringLiteral("2.00"));
        const QRect r = sg2->visualItemRect(sg2->item(2, 0));
        // An item view takes a double click on the cell that was pressed before it, so a plain
        // click on the same place comes first. Both go to the viewport, since visualItemRect() is
        // given in its coordinates.
        QTest::mouseClick(sg2->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(sg2->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(enfant<QLineEdit>(d, "DBEPU")->text(), QStringLiteral("12.00"));
        EXPECT_EQ(enfant<QLineEdit>(d, "DBE10")->text(), QStringLiteral("2.00"));
        EXPECT_EQ(QApplication::focusWidget(), enfant<QLineEdit>(d, "DBE10"));
        // The grid already deducts what the double click proposed: 2 - 2 = 0.00. Reaching zero is
        // allowed and raises no banner.
        EXPECT_EQ(cellule(sg2, 2, 4), QStringLiteral("0.00"));
        EXPECT_FALSE(enfant<QWidget>(d, "PEpuise")->isVisible());
        // More than the level holds, though the whole stock would allow it: the banner shows.
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("3"));
        EXPECT_TRUE(enfant<QWidget>(d, "PEpuise")->isVisible());
        EXPECT_EQ(cellule(sg2, 2, 4), QStringLiteral("-1.00"));
        // The banner is a warning and not a refusal: 3 is more than the 2 held at 12 but fits in
        // the 5 of the whole stock.
        EXPECT_TRUE(enfant<QPushButton>(d, "BOk")->isEnabled());
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("2"));
        enfant<QPushButton>(d, "BOk")->click();
    }));
    // The file held three movements, so the new one has number 4. SQLite writes a real number with
    // its decimal part, hence 2.0 and 12.0.
    EXPECT_EQ(f.valeur(QStringLiteral("select quantite||'@'||pu from stock where num_mvt=4")),
              QStringLiteral("2.0@12.0"));
}

TEST_F(Mouvements, TextBoxesKeepWhatIsTyped) {
    ouvrir(3, J(15, 3));
    // Contains what would be damaged if the text were pasted into a statement or a format: an
    // apostrophe, a semicolon, a percent sign, double quotes and letters written from right to
    // left.
    const QString obs = QStringLiteral("L'HUILE; 50% \"BIO\" 12/03/2009 زيت");
    ASSERT_TRUE(saisir(true, 22, [&](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("1"));
        taper(enfant<QLineEdit>(d, "DBE_OBS"), obs);
        enfant<QPushButton>(d, "BOk")->click();
    }));
    EXPECT_EQ(f.valeur(QStringLiteral("select obs from stock")), obs);
}

// An exit dated later than the working day needs the entries before it: no post (new,
// modified, moved to another article) may leave the stock below zero on any later day.
TEST_F(Mouvements, NoPostLeavesALaterDayNegative) {
    // SUCRE: 10 at opening, +500 on 30/12, -505 on 31/12 (5 left at the year's end).
    f.mouvement(1, 3, 10, J(30, 12), 500, 2);
    f.mouvement(2, 3, 22, J(31, 12), 505, 2);
    // One row per attempt. On 31/12 the stock is 10 + entry - 505, less any earlier exit: an entry
    // of 1 gives -494, one of 495 gives exactly 0, an exit of 6 gives -1 and one of 5 gives 0.
    const struct {
        const char* nom;
        int numero; // 0: a new movement
        int nature;
        QDate jour;
        const char* quantite;
        bool accepte;
        QString refus; // the first day below zero
    } cas[] = {
        {"the entry lowered to 1", 1, 10, J(30, 12), "1", false,
         QStringLiteral("Stock insuffisant : le stock de l'article 3 deviendrait négatif le "
                        "31/12/2009 (-494.00).")},
        {"the entry lowered within what is left", 1, 10, J(30, 12), "495", true, {}},
        {"an exit before both days", 0, 22, J(15, 3), "6", false,
         QStringLiteral("Stock insuffisant : le stock de l'article 3 deviendrait négatif le "
                        "31/12/2009 (-1.00).")},
        {"an exit taking exactly what is left", 0, 22, J(15, 3), "5", true, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // An accepted round leaves a new exit or a changed entry behind. Both are undone before
        // ouvrir, which then reads the restored rows.
        f.sql(QStringLiteral("delete from stock where num_mvt>2"));
        f.sql(QStringLiteral("update stock set quantite=500 where num_mvt=1"));
        ouvrir(3, c.jour);
        if (c.numero > 0) {
            ASSERT_TRUE(m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {c.numero}));
        }
        bool ouvert = false;
        const bool saved = saisir(c.numero == 0, c.nature, [&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE10"), QString::fromLatin1(c.quantite));
            if (c.nature == 10) {
                // The supplier is given so that the entry is complete and the stock is the one
                // thing left to refuse.
                taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("1"));
            }
            if (!c.accepte) {
                // Queued before the click, because the message box holds up click() until it is
                // answered. OK is enabled in these rounds: the later days are checked when saving,
                // not while typing.
                f.dialogues().answer(QMessageBox::Ok);
            }
            enfant<QPushButton>(d, "BOk")->click();
            // A refusal keeps the window open with what was typed.
            ouvert = d.isVisible();
            if (ouvert) {
                // Compared as numbers, since the box may show 6 as 6.00 once it has been left.
                EXPECT_EQ(enfant<QLineEdit>(d, "DBE10")->text().toDouble(),
                          QString::fromLatin1(c.quantite).toDouble());
                enfant<QPushButton>(d, "BAnnuler")->click();
            }
        });
        EXPECT_EQ(saved, c.accepte);
        EXPECT_EQ(ouvert, !c.accepte);
        if (!c.accepte) {
            EXPECT_EQ(f.dialogues().asked().back().text, c.refus);
        }
        // Checked after every round, refused or not: the opening 10 plus the entries less the
        // exits of the whole file.
        EXPECT_TRUE(f.valeur(QStringLiteral("select 10+sum(iif(nat_op=10,quantite,-quantite)) from "
                                            "stock where code_art=3"))
                        .toDouble() >= 0);
    }
}

// While another program holds the file, the editor stays open with what was typed and asks
// whether to try again.
TEST_F(Mouvements, LockedFileKeepsTheEditorOpen) {
    ouvrir(3, J(15, 3));
    sqlite3* autre = nullptr;
    // A second connection to the same file plays the other program.
    sqlite3_open(f.chemin().toUtf8().constData(), &autre);
    // BEGIN IMMEDIATE takes SQLite's write lock at once. Others can usually still read, so the
    // editor opens normally and it is the save that fails.
    ASSERT_EQ(sqlite3_exec(autre, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const bool saved = saisir(true, 22, [&](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("4"));
        // Cancel declines the new attempt, not the movement: the window stays open with its 4.
        f.dialogues().answer(QMessageBox::Cancel);
        enfant<QPushButton>(d, "BOk")->click();
        EXPECT_EQ(f.dialogues().asked().back().text,
                  QStringLiteral("Le fichier est utilisé par un autre programme ; réessayer ?"));
        EXPECT_EQ(f.dialogues().asked().back().buttons, QMessageBox::Retry | QMessageBox::Cancel);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(enfant<QLineEdit>(d, "DBE10")->text(), QStringLiteral("4"));
        // Releases the lock while the editor is still open, so the second click saves the same
        // typing without anything being entered again.
        sqlite3_exec(autre, "ROLLBACK", nullptr, nullptr, nullptr);
        enfant<QPushButton>(d, "BOk")->click();
    });
    sqlite3_close(autre);
    EXPECT_TRUE(saved);
    EXPECT_EQ(f.valeur(QStringLiteral("select quantite from stock")).toDouble(), 4.0);
}

// The editor says why Accepter stays off; a negative quantity is never a movement.
TEST_F(Mouvements, EditorTellsWhyItRefuses) {
    ouvrir(3, J(15, 3));
    // Article 3 has 10, so 10.01 is just too much and 10 takes everything. 1e308 still fits in a
    // double, so it is read as a number and has to be stopped by the upper limit instead.
    saisir(true, 22, [](QDialog& d) {
        auto* ok = enfant<QPushButton>(d, "BOk");
        auto* erreurs = enfant<QPlainTextEdit>(d, "MError");
        const struct {
            const char* quantite;
            bool accepte;
            const char* message;
        } cas[] = {
            {"10.01", false, "Stock insuffisant : 10.00 disponible"},
            {"-5", false, " - La quantité ne peut pas être négative."},
            {"1e308", false, " - La quantité et le prix doivent être au plus"},
            {"10", true, ""},
        };
        for (const auto& c : cas) {
            taper(enfant<QLineEdit>(d, "DBE10"), QString::fromLatin1(c.quantite));
            EXPECT_EQ(ok->isEnabled(), c.accepte) << c.quantite;
            // Looks for part of the text, since the line about the limit goes on after these
            // words.
            EXPECT_TRUE(erreurs->toPlainText().contains(QString::fromUtf8(c.message)))
                << c.quantite << ": " << erreurs->toPlainText().toStdString();
        }
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    saisir(true, 10, [](QDialog& d) {
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("-5"));
        // With the supplier given, the negative quantity is what keeps OK disabled.
        taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("1"));
        EXPECT_FALSE(enfant<QPushButton>(d, "BOk")->isEnabled());
        enfant<QPushButton>(d, "BAnnuler")->click();
    });
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("0"));
}

// Article 1 opens at 0, receives 5 on the 15th, gives 1 the same day and 4 on the 16th, so it ends
// at exactly 0 and the entry cannot be spared.
TEST_F(Mouvements, DeletesAskAndNeverLeaveANegativeStock) {
    f.mouvement(1, 1, 10, J(15, 3), 5, 2);
    f.mouvement(2, 1, 22, J(16, 3), 4, 2);
    f.mouvement(3, 1, 22, J(15, 3), 1, 2);
    ouvrir(1, J(15, 3));
    ASSERT_TRUE(m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {1}));
    f.dialogues().answer(QMessageBox::Cancel);
    // Deletion works on the current movement, hence the Locate before it. Cancel returns false and
    // keeps the record.
    EXPECT_FALSE(Action_supprimer_mvt());
    EXPECT_EQ(
        f.dialogues().asked().back().text,
        QStringLiteral(" Voulez-vous  Confirmer la Suppression du Mouvement Numéro ~ 1    ? "));
    EXPECT_EQ(f.dialogues().asked().back().title, QStringLiteral("Confirmation"));
    // Without the entry the day's own exit, and the next day's, would take what is not there.
    f.dialogues().answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // Two answers were queued, one for the confirmation and one for the refusal. Without the 5 the
    // 15th itself falls to 0 - 1 = -1, so the message names that day and not the 16th.
    EXPECT_FALSE(Action_supprimer_mvt());
    EXPECT_EQ(f.dialogues().asked().back().text, MessageStockNegatif(J(15, 3)));
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("3"));
    // An exit goes.
    ASSERT_TRUE(m.db_STOCK.Locate(QStringLiteral("NUM_MVT"), {3}));
    // Removing an exit can only raise the stock, so the confirmation is the one question asked.
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_TRUE(Action_supprimer_mvt());
    EXPECT_DOUBLE_EQ(StockFinJournee(1).quantite, 5);

    // All of the day: refused while the 16th needs the entry, done once it does not.
    f.dialogues().answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // The entry is the last movement left on the 15th. Without it the 16th would stand at 0 - 4 =
    // -4, although the day being emptied would be fine by itself.
    EXPECT_FALSE(Action_supprimertous_mvt());
    f.sql(QStringLiteral("delete from stock where num_mvt=2"));
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_TRUE(Action_supprimertous_mvt());
    EXPECT_EQ(
        f.dialogues().asked().back().text,
        QStringLiteral(" Voulez-vous  Confirmer la Suppression de tous les Mouvements    ? "));
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("0"));
    EXPECT_TRUE(m.db_STOCK.IsEmpty());
    // With no movement left, the article is back at its opening balance.
    EXPECT_DOUBLE_EQ(StockFinJournee(1).quantite, 0);
}

// A file whose last movement holds the largest number: "Entrée" says why nothing opens.
TEST_F(Mouvements, NoNumberLeftIsToldInsteadOfOpeningNothing) {
    f.mouvement(1, 2, 10, J(2, 3), 1, 9.5);
    // The largest signed 64-bit integer, which is also the largest SQLite can store: one more does
    // not exist, so no new number can be given.
    f.sql(QStringLiteral("update stock set num_mvt=9223372036854775807"));
    ouvrir(2, J(15, 3));
    f.dialogues().answer(QMessageBox::Ok);
    // Called without a script because no form opens; the queued OK answers the message.
    EXPECT_FALSE(SaisirMouvement(true, 10));
    // Exactly one box: the explanation, with no editor and no second message after it.
    ASSERT_EQ(f.dialogues().asked().size(), 1) << f.dialogues().transcript().toStdString();
    EXPECT_TRUE(
        f.dialogues().asked()[0].text.contains(QStringLiteral("plus grand numéro possible")))
        << f.dialogues().asked()[0].text.toStdString();
    EXPECT_EQ(f.valeur(QStringLiteral("select count(*) from stock")), QStringLiteral("1"));
}

} // namespace
