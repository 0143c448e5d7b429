/*
 * Drives the inventory window, the movement editor and the list of goods to watch as a storekeeper
 * would, and checks what each one posts to the stock table. Each test queues its form scripts and
 * message answers first, then calls the function that opens the window; the script runs inside
 * that call. The fixture gives every test the same three articles and the sheet of 31/01, so the
 * expected figures can be worked out by hand. The results are read back by SQL and not only from
 * the widgets.
 */
#include "EditeursStock.h"
#include "UCodes.h"
#include "UFDenreesSurveiller.h"
#include "UFInventaire.h"
#include "UFSTOCK3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Keys typed into whatever has the focus, then Enter, as the storekeeper types a count.
void taperLigne(const QString& texte) {
    // The focus is looked up again for each key: the first character typed on a table cell opens
    // the cell's own editor, which takes the focus and must receive the rest.
    for (const QChar c : texte) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// RIZ 100 at 6.00, SEL 50 at 2.00, HUILE none, on the sheet of 31/01.
class InventaireFenetre : public testing::Test {
protected:
    // The sheet is built last so that its balances take in the three articles. The store is then
    // worth 100 x 6 + 50 x 2 = 700.00.
    void SetUp() override {
        f.article(1, QStringLiteral("RIZ (KG)"), 100, 6);
        f.article(2, QStringLiteral("SEL (KG)"), 50, 2);
        f.article(3, QStringLiteral("HUILE (L)"), 0, 9);
        m.db_ARTICLES.Refresh();
        feuilleDuJour(m, J(31, 1));
    }
    // Counted in the table itself, so that a posting is seen whatever the window shows.
    int mouvements() { return f.valeur(QStringLiteral("select count(*) from stock")).toInt(); }
    // f is declared before m because m is a reference to the module it holds.
    FichierGestion f;
    Tfdb& m = f.module();
};

// RIZ is counted short and SEL over, with one badly typed value on the way, to see both kinds of
// posting and the refusal in one count.
TEST_F(InventaireFenetre, EnterRunsDownTheCountedColumnAndValiderPostsOrRefuses) {
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            auto* g = enfant<QTableWidget>(d, "GInventaire");
            ASSERT_EQ(g->rowCount(), 3);
            EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("100.00"));
            EXPECT_EQ(g->currentColumn(), TFInventaire::kColonneCompte);
            g->setFocus();
            taperLigne(QStringLiteral("97.5"));
            // Enter has moved down one row and stayed in the counted column, ready for the next
            // article.
            EXPECT_EQ(g->currentRow(), 1);
            // 97.5 counted less 100 on the sheet is -2.50, and at 6.00 each that is -15.00.
            EXPECT_EQ(g->item(0, 4)->text(), QStringLiteral("-2.50"));
            EXPECT_EQ(g->item(0, 6)->text(), QStringLiteral("-15.00"));
            // The comma is not accepted as a decimal separator. The cursor still goes down; the
            // error is shown below without stopping the typing.
            taperLigne(QStringLiteral("5,2"));
            EXPECT_EQ(g->currentRow(), 2);
            EXPECT_EQ(enfant<QLabel>(d, "LErreur")->text(),
                      QStringLiteral("Article 2 : « 5,2 » : le séparateur décimal est le point "
                                     "(5.2)."));
            // Refused while a box is wrong; nothing posted.
            enfant<QPushButton>(d, "BValider")->click();
            // The refusal brings the cursor back to the row of article 2, so the right count can
            // be typed at once.
            EXPECT_EQ(g->currentRow(), 1);
            g->setFocus();
            // 52 less 50 at 2.00 each gives the surplus of 4.00 in the totals.
            taperLigne(QStringLiteral("52"));
            EXPECT_TRUE(enfant<QLabel>(d, "LErreur")->text().isEmpty());
            EXPECT_TRUE(enfant<QLabel>(d, "LTotaux")
                            ->text()
                            .contains(QStringLiteral("Pertes : 15.00    Excédents : 4.00")));
            // Reading back: by name or code, then only what differs.
            const auto visibles = [g] {
                // Collects the codes of the rows left showing, in table order, so that each filter
                // can be checked with one string.
                QStringList v;
                for (int r = 0; r < g->rowCount(); ++r) {
                    if (!g->isRowHidden(r)) {
                        v << g->item(r, 0)->text();
                    }
                }
                return v.join(u',');
            };
            // Typed in small letters, it still finds "SEL (KG)"; the next filter, "3", finds an
            // article by its code.
            taper(enfant<QLineEdit>(d, "EFiltre"), QStringLiteral("sel"));
            EXPECT_EQ(visibles(), QStringLiteral("2"));
            taper(enfant<QLineEdit>(d, "EFiltre"), QStringLiteral("3"));
            EXPECT_EQ(visibles(), QStringLiteral("3"));
            taper(enfant<QLineEdit>(d, "EFiltre"), QString());
            enfant<QCheckBox>(d, "CBEcarts")->setChecked(true);
            // Article 3 was not counted and has no difference, so it is the one hidden.
            EXPECT_EQ(visibles(), QStringLiteral("1,2"));
            enfant<QCheckBox>(d, "CBEcarts")->setChecked(false);
            EXPECT_EQ(visibles(), QStringLiteral("1,2,3"));
            enfant<QPushButton>(d, "BValider")->click();
        });
    });
    // Both answers are queued after the form script but are used while it runs, one for each click
    // on "Valider".
    f.dialogues().answer(QMessageBox::Ok); // the refusal
    f.dialogues().answer(QMessageBox::Ok); // "Valider l'inventaire du 31/01/2009 ?"
    EXPECT_TRUE(SaisirInventaire());
    EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    // The form itself counts as the first dialog, so the refusal is at index 1 and the
    // confirmation at index 2.
    ASSERT_EQ(f.dialogues().asked().size(), 3);
    EXPECT_TRUE(f.dialogues().asked()[1].text.contains(QStringLiteral("Rien n'a été enregistré")));
    // The counted value is 97.5 x 6 + 52 x 2 = 689.00, which is also 700 less the loss of 15 plus
    // the surplus of 4.
    EXPECT_TRUE(f.dialogues().asked()[2].text.contains(
        QStringLiteral("2 écart(s) : pertes 15.00, excédents 4.00, valeur comptée 689.00.")));
    // The sign of a difference is carried by the kind of movement and not by the quantity: the
    // loss goes out as 29, the surplus comes in as 10, both with positive quantities. Article 3
    // gives no movement.
    EXPECT_EQ(f.lire(QStringLiteral("select code_art||':'||nat_op||':'||quantite from stock "
                                    "order by num_mvt")),
              QStringLiteral("1:29:2.5|2:10:2.0"));
    // The sheet's balances follow.
    EXPECT_DOUBLE_EQ(static_cast<TListeDenrees*>(m.ListeDenrees())->ValeurMagasinFinJournee(), 689);
}

TEST_F(InventaireFenetre, CancelPostsNothingAndASavedCountComesBack) {
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            enfant<QTableWidget>(d, "GInventaire")->setFocus();
            taperLigne(QStringLiteral("90"));
            enfant<QPushButton>(d, "BEnregistrer")->click();
        });
    });
    f.dialogues().answer(QMessageBox::Ok); // "Le comptage est enregistré..."
    // False means that nothing was posted: saving a count is not validating it.
    EXPECT_FALSE(SaisirInventaire());
    EXPECT_EQ(mouvements(), 0);

    // The message is queued before the form here, because the saved count is announced before the
    // window opens.
    f.dialogues().answer(QMessageBox::Ok); // "Le comptage enregistré du 31/01/2009 est repris"
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            auto* g = enfant<QTableWidget>(d, "GInventaire");
            // The 90 typed in the first window is back, and its difference is worked out again: 90
            // less 100.
            EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("90.00"));
            EXPECT_EQ(g->item(0, 4)->text(), QStringLiteral("-10.00"));
            enfant<QPushButton>(d, "BAnnuler")->click();
        });
    });
    EXPECT_FALSE(SaisirInventaire());
    EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    EXPECT_EQ(mouvements(), 0);
}

// Three movements follow each other on article 1, and the order matters: the exit at the end warns
// about the date given to the entry before it.
TEST_F(InventaireFenetre, LossTypedInTheEditorKeepsItsReasonAndAnEntryItsDate) {
    // SaisirMouvement is told the kind of movement but not the article, so the article is made
    // current first.
    ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
    m.db_STOCK.Refresh();
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            // The kind asked for by the caller is already chosen in the editor, so only the
            // quantity and the reason remain to be entered.
            EXPECT_TRUE(enfant<QRadioButton>(d, "RB29")->isChecked());
            taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("3"));
            enfant<QComboBox>(d, "CBMotif")->setCurrentText(QStringLiteral("Avarié"));
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    EXPECT_TRUE(SaisirMouvement(true, NAT_PERTE));
    EXPECT_EQ(f.lire(QStringLiteral("select nat_op||':'||quantite||':'||motif from stock")),
              QStringLiteral("29:3.0:Avarié"));

    // An entry dated to be eaten before its own day is asked about; Cancel keeps the editor.
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("10"));
            taper(enfant<QLineEdit>(d, "DBE1"), QStringLiteral("1"));
            taper(enfant<QLineEdit>(d, "DBE_PEREMPTION"), QStringLiteral("15/01/2009"));
            // 15/01 is before the sheet's day, 31/01, so the question is asked inside this click
            // and receives the Cancel queued further down.
            enfant<QPushButton>(d, "BOk")->click();
            EXPECT_TRUE(d.isVisible());
            taper(enfant<QLineEdit>(d, "DBE_PEREMPTION"), QStringLiteral("15/02/2009"));
            // 15/02 is after 31/01, so this time no question is asked and the entry is posted.
            enfant<QPushButton>(d, "BOk")->click();
        });
    });
    f.dialogues().answer(QMessageBox::Cancel);
    // The supplier can be inserted after the script is queued, since the script does not run until
    // SaisirMouvement opens the editor.
    f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (1, 'SARL')"));
    m.db_fournisseur.Refresh();
    EXPECT_TRUE(SaisirMouvement(true, 10));
    // The date is typed day first but stored year first, and it is the second one typed: the
    // refused 15/01 has left no trace.
    EXPECT_EQ(f.lire(QStringLiteral("select 'le '||peremption from stock where nat_op=10")),
              QStringLiteral("le 2009-02-15"));

    // An exit tells the earliest date on hand.
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            // The 10.00 are those of the entry just posted, the one movement on this article that
            // carries a date.
            EXPECT_EQ(enfant<QLabel>(d, "LAlertePeremption")->text(),
                      QStringLiteral("Attention : 10.00 KG expirent le 15/02/2009"));
            enfant<QPushButton>(d, "BAnnuler")->click();
        });
    });
    // Cancelling the exit posts nothing, hence false.
    EXPECT_FALSE(SaisirMouvement(true, 22));
    EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
}

// One delivery is past its date on 31/01 and the other only close to it. Both are listed, but the
// first alone can be declared as lost.
TEST_F(InventaireFenetre, DeclarerPerimePostsWhatIsPastItsDate) {
    f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values (1, 'SARL')"));
    f.mouvement(1, 1, 10, J(5, 1), 12, 6);
    f.mouvement(2, 2, 10, J(6, 1), 5, 2);
    f.sql(QStringLiteral("update stock set peremption='2009-01-20' where num_mvt=1"));
    f.sql(QStringLiteral("update stock set peremption='2009-02-10' where num_mvt=2"));
    // The movements and dates were written by SQL, so the sheet is built again to take them in.
    feuilleDuJour(m, J(31, 1));
    TSurveillancePeremption surveillance;
    // Fifteen days from 31/01 reach 15/02, so 10/02 is inside the period and 20/01 is already
    // past.
    EXPECT_EQ(surveillance.Denrees(J(31, 1), 15).size(), 2u);
    f.dialogues().answerForm([&](QDialog& d) {
        return piloter(d, [&](QDialog& d) {
            auto* l = enfant<QTreeWidget>(d, "LDenrees");
            ASSERT_EQ(l->topLevelItemCount(), 2);
            // Column 4 tells how much is already past its date: all 12 of RIZ, none of SEL.
            EXPECT_EQ(l->topLevelItem(0)->text(4), QStringLiteral("12.00"));
            EXPECT_EQ(l->topLevelItem(1)->text(4), QStringLiteral("0.00"));
            l->setCurrentItem(l->topLevelItem(1));
            // With nothing past its date on the selected row there is nothing to post, so the
            // button is off.
            EXPECT_FALSE(enfant<QPushButton>(d, "BPerime")->isEnabled());
            l->setCurrentItem(l->topLevelItem(0));
            enfant<QPushButton>(d, "BPerime")->click();
            // The row goes as soon as its loss is posted, while SEL stays to be watched.
            EXPECT_EQ(l->topLevelItemCount(), 1);
            enfant<QPushButton>(d, "BFermer")->click();
        });
    });
    f.dialogues().answer(QMessageBox::Ok);
    EXPECT_TRUE(AfficherDenreesSurveiller(surveillance));
    // The whole expired quantity is posted as one loss, with its reason filled in by the window
    // and not typed.
    EXPECT_EQ(f.lire(QStringLiteral("select code_art||':'||quantite||':'||motif from stock where "
                                    "nat_op=29")),
              QStringLiteral("1:12.0:Périmé"));
}

} // namespace
