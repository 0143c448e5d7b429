// Grids and field binders over datasets, offscreen.

#include "EDatabaseError.h"
#include "FichierTest.h"
#include "TDBGridModel.h"
#include "TDatabase.h"
#include "TTable.h"
#include "UDBControles.h"
#include "UFicheEdition.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Checks the field binders and the grid from both sides: a change in the dataset must show in the
// widget, and typing or clicking in the widget must reach the field. Each test starts from the
// three tables SetUp opens on a fresh file, attaches real Qt widgets to them, then compares widget
// text, field value and dataset state. Where it matters that nothing was written too early, the
// file itself is read through FichierTest instead of the open tables. The last test binds a whole
// dialog and drives it by keys alone.
class Controles : public ::testing::Test {
protected:
    void SetUp() override {
        // Article 3 points at supplier 9, which has no row in fournisseur; the radio and combo
        // tests rely on that gap.
        f.executer("insert into ARTICLES (CODE_ART, DESIGNATION, PU, CODE_FOUR) values "
                   "(1,'RIZ',70,2),(2,'SUCRE',1234.5,1),(3,'LAIT',25,9);"
                   "insert into fournisseur (code_four, nom_prenom) values (1,'ALI'),(2,'OMAR');"
                   "insert into menu_menu (date_menu, menu1) values ('2009-03-15','SOUPE')");
        db.SetDatabaseName(f.chemin());
        db.Open();
        // Each table is opened in key order, so the row numbers used below are fixed: in articles,
        // 0 is RIZ, 1 is SUCRE and 2 is LAIT.
        for (auto [t, nom, ordre] : {std::tuple{&articles, "ARTICLES", "CODE_ART"},
                                     std::tuple{&fournisseurs, "fournisseur", "code_four"},
                                     std::tuple{&menus, "menu_menu", "date_menu"}}) {
            t->SetDatabase(&db);
            t->SetTableName(nom);
            t->SetIndexFieldNames(ordre);
            t->Open();
        }
        // The two masks differ only in the grouping of thousands, so the text tells which one was
        // applied: 1234.5 gives "1 234.50" for display and "1234.50" for editing.
        articles.FieldByName("PU").SetDisplayFormat("### ### ### ##0.00");
        articles.FieldByName("PU").SetEditFormat("###########0.00");
    }

    // Members are destroyed in reverse order: the tables go first, then the database, and the
    // folder holding the file last.
    FichierTest f;
    TDatabase db;
    TTable articles, fournisseurs, menus;
};

TEST_F(Controles, GridShowsColumnsAndFollowsTheDataset) {
    TDBGrid grille;
    // PU appears twice on purpose. Column 2 brings no mask and takes the field's display format,
    // while column 3 overrides both mask and alignment for itself alone.
    grille.SetDataSet(&articles, {{"CODE_ART", "Code", 40, {}, {}},
                                  {"DESIGNATION", "Désignation", 200, {}, {}},
                                  {"PU", "", 0, {}, {}},
                                  {"PU", "Brut", 0, Qt::AlignLeft, "###0.00"}});
    TDBGridModel& m = *grille.Modele();
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "Désignation");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "PU");
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "1 234.50");
    EXPECT_EQ(m.data(m.index(1, 3)).toString(), "1234.50");
    // The flag is tested with a mask because the role's value may also carry a vertical alignment.
    EXPECT_TRUE(m.data(m.index(1, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_TRUE(m.data(m.index(1, 3), Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    EXPECT_EQ(grille.columnWidth(1), 200);

    articles.Next();
    EXPECT_EQ(grille.currentIndex().row(), 1) << "the dataset moves the grid";
    grille.setCurrentIndex(m.index(2, 0));
    EXPECT_EQ(articles.FieldByName("DESIGNATION").AsString(), "LAIT")
        << "the grid moves the dataset";

    // The row is added by SQL, not through the table, so Refresh has to bring it in. Code 4 sorts
    // last, so LAIT stays on row 2 and the grid must still point there.
    db.ExecSQL("insert into ARTICLES (CODE_ART, DESIGNATION) values (4,'SEL')");
    articles.Refresh();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(grille.currentIndex().row(), 2);
    articles.Close();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST_F(Controles, EditShowsTypesAndReceivesTheField) {
    QLineEdit designation, prix;
    new TDBEdit(&designation, &articles, "DESIGNATION", true);
    new TDBEdit(&prix, &articles, "PU");
    EXPECT_EQ(designation.text(), "RIZ");
    // The test sets no length itself; the limit of 50 comes from the binder.
    EXPECT_EQ(designation.maxLength(), 50);
    articles.Next();
    EXPECT_EQ(designation.text(), "SUCRE");
    EXPECT_EQ(prix.text(), "1 234.50");

    designation.setFocus();
    // Selecting everything makes the first key replace the old text instead of adding to it.
    designation.selectAll();
    QTest::keyClicks(&designation, "sucre roux");
    EXPECT_EQ(designation.text(), "SUCRE ROUX") << "upper case forced";
    EXPECT_EQ(articles.state(), TDataSet::dsEdit) << "typing puts the row in edit state";
    EXPECT_EQ(articles.FieldByName("DESIGNATION").AsString(), "SUCRE ROUX");
    // Nobody touched this box: typing in the other one put the shared dataset in edit state, and
    // that alone switches the mask here.
    EXPECT_EQ(prix.text(), "1234.50") << "edited with the edit mask";

    // Typed as French users type: the comma is the decimal separator.
    prix.selectAll();
    QTest::keyClicks(&prix, "12,5");
    EXPECT_EQ(articles.FieldByName("PU").AsFloat(), 12.5);
    EXPECT_EQ(prix.text(), "12,5") << "shown as typed while typing";
    const QColor normal = prix.palette().color(QPalette::Text);

    // A text that is no number is refused visibly, and the row cannot be posted with the number
    // that was there before.
    QTest::keyClicks(&prix, ",7");
    EXPECT_EQ(prix.text(), "12,5,7");
    EXPECT_EQ(prix.palette().color(QPalette::Text), QColor(217, 0, 0));
    // The refusal must leave the row in edit state, so that the user can mend the text and post
    // again.
    EXPECT_THROW(articles.Post(), EDatabaseError);
    EXPECT_EQ(articles.state(), TDataSet::dsEdit);
    // Emitted by hand to stand for leaving the box, the moment when a valid number could be
    // reformatted.
    emit prix.editingFinished();
    EXPECT_EQ(prix.text(), "12,5,7") << "kept as typed until mended";
    EXPECT_EQ(f.valeur("select PU from ARTICLES where CODE_ART=2"), "1234.5");
    // The first Backspace leaves "12,5,", the second "12,5", which is a number again, so value and
    // colour both recover.
    QTest::keyClick(&prix, Qt::Key_Backspace);
    QTest::keyClick(&prix, Qt::Key_Backspace);
    EXPECT_EQ(articles.FieldByName("PU").AsFloat(), 12.5);
    EXPECT_EQ(prix.palette().color(QPalette::Text), normal);

    articles.FieldByName("PU").SetValue(3.25);
    EXPECT_EQ(prix.text(), "3.25") << "a change of the field reaches the widget";
    articles.Post();
    EXPECT_EQ(f.valeur("select DESIGNATION||'/'||PU from ARTICLES where CODE_ART=2"),
              "SUCRE ROUX/3.25");
    EXPECT_EQ(prix.text(), "3.25");
}

// A box narrower than its value shows the value's start, as a reader expects, whichever row
// it moves to.
TEST_F(Controles, NarrowEditShowsTheStartOfItsValue) {
    f.executer("update fournisseur set nom_prenom='ETABLISSEMENTS BENALI ET FILS ALIMENTATION' "
               "where code_four=2");
    fournisseurs.Refresh();
    QLineEdit nom;
    nom.resize(60, nom.sizeHint().height());
    new TDBEdit(&nom, &fournisseurs, "nom_prenom");
    // The long name is on row 1 and the short one on row 0, so the box goes from long to short and
    // back. QLineEdit's setText leaves the cursor at the end, which would scroll a narrow box to
    // the tail of the name.
    for (int ligne : {1, 0, 1}) {
        fournisseurs.SetCurrentRow(ligne);
        EXPECT_EQ(nom.cursorPosition(), 0) << qPrintable(nom.text());
    }
    EXPECT_TRUE(nom.text().startsWith("ETABLISSEMENTS"));
    // The same value shown again (the table read anew) keeps its start in view.
    fournisseurs.Refresh();
    EXPECT_EQ(nom.cursorPosition(), 0) << qPrintable(nom.text());
}

TEST_F(Controles, MemoRadioGroupAndLookupCombo) {
    QPlainTextEdit memo;
    new TDBMemo(&memo, &menus, "menu1", true);
    EXPECT_EQ(memo.toPlainText(), "SOUPE");
    // Without this the keys would go in before SOUPE.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, ", pain");
    EXPECT_EQ(menus.FieldByName("menu1").AsString(), "SOUPE, PAIN");
    menus.Cancel();
    EXPECT_EQ(memo.toPlainText(), "SOUPE");

    QWidget boite;
    QButtonGroup groupe;
    QRadioButton b0(&boite), b1(&boite);
    groupe.addButton(&b0, 0);
    groupe.addButton(&b1, 1);
    // The list gives the field value for each button id: button 0 stands for supplier 1, button 1
    // for supplier 2. RIZ has supplier 2, hence b1.
    new TDBRadioGroup(&groupe, &articles, "CODE_FOUR", {1, 2});
    EXPECT_TRUE(b1.isChecked());
    articles.Next();
    EXPECT_TRUE(b0.isChecked());
    articles.Next();
    EXPECT_FALSE(b0.isChecked() || b1.isChecked()) << "a value of no button checks none";
    b1.click();
    EXPECT_EQ(articles.FieldByName("CODE_FOUR").AsInteger(), 2);
    // Brings back supplier 9 on LAIT, which the combo's first check needs.
    articles.Cancel();

    QComboBox combo;
    new TDBLookupCombo(&combo, &articles, "CODE_FOUR", &fournisseurs, "code_four", "nom_prenom");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), -1) << "supplier 9 is not in the list";
    articles.First();
    EXPECT_EQ(combo.currentText(), "OMAR");
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the choice is imitated
    // by the signal. Item 0 is ALI, whose code 1 goes into the field.
    emit combo.activated(0);
    EXPECT_EQ(articles.FieldByName("CODE_FOUR").AsInteger(), 1);
    db.ExecSQL("insert into fournisseur (code_four, nom_prenom) values (9,'ZINA')");
    fournisseurs.Refresh();
    // The list is filled again from the refreshed suppliers, and the choice not yet posted must
    // survive it.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "ALI");
}

// An edit dialog is driven from the keyboard: Enter and the arrows walk the fields to OK (the
// disabled field skipped), Enter on a button presses that button and no other.
TEST_F(Controles, EditDialogKeyboardPathAndButtons) {
    const struct {
        const char* bouton;
        QDialog::DialogCode fin;
    } cas[] = {{"OK", QDialog::Accepted}, {"Annuler", QDialog::Rejected}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.bouton);
        QDialog d;
        auto* couche = new QVBoxLayout(&d);
        // Declared after the dialog, these widgets are destroyed before it and leave its child
        // list, so the dialog does not try to delete objects living on the stack.
        QLineEdit code, pu, designation;
        QPushButton ok("OK"), annuler("Annuler");
        code.setObjectName("code");
        pu.setObjectName("pu");
        designation.setObjectName("designation");
        ok.setObjectName("OK");
        annuler.setObjectName("Annuler");
        // As the forms are drawn: Cancel is not an automatic default.
        annuler.setAutoDefault(false);
        for (QWidget* w :
             std::initializer_list<QWidget*>{&code, &pu, &designation, &ok, &annuler}) {
            couche->addWidget(w);
        }
        articles.First();
        auto* fiche = new TFicheEdition(
            &d, &articles, {{&code, "CODE_ART"}, {&pu, "PU"}, {&designation, "DESIGNATION"}}, &ok,
            &annuler, nullptr);
        int modifications = 0;
        QObject::connect(fiche, &TFicheEdition::Modifie, [&] { ++modifications; });
        // Disabled only once the form is bound, so the walk has to look at the field's state when
        // the key comes.
        pu.setEnabled(false);
        d.show();
        // focusWidget returns null while no window of the application is active.
        QApplication::setActiveWindow(&d);
        QCoreApplication::processEvents();

        const auto focus = [] {
            QWidget* w = QApplication::focusWidget();
            return w ? w->objectName() : QString("?");
        };
        QStringList chemin{focus()};
        // Six keys give seven names: Return skips pu to designation, Return reaches OK, Up goes
        // back, Down returns to OK, Down wraps round to code, and the last Down skips pu again.
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down,
                          Qt::Key_Down}) {
            // Typed just before the Return that leaves the field, so the walk also covers a
            // modified field.
            if (k == Qt::Key_Return && focus() == "designation") {
                designation.selectAll();
                QTest::keyClicks(&designation, "riz long");
            }
            QTest::keyClick(QApplication::focusWidget(), k);
            chemin << focus();
        }
        EXPECT_EQ(chemin.join(u',').toStdString(),
                  "code,designation,OK,designation,OK,code,designation");
        EXPECT_EQ(articles.FieldByName("DESIGNATION").AsString(), "RIZ LONG");
        EXPECT_GT(modifications, 0);
        EXPECT_TRUE(ok.isDefault());

        // OK is still the dialog's default button here, so Return on Annuler shows that the
        // focused button wins over the default.
        d.findChild<QPushButton*>(c.bouton)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.result(), c.fin);
        articles.Cancel();
    }
}

} // namespace
