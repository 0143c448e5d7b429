/*
 * Drives the form helpers on real Qt widgets: stacking and keyboard navigation of fields, cell
 * updates, column fitting, the save question and the launch of a calculator. Focus, visibility and
 * viewport widths are only meaningful once a window is shown, so the tests that depend on them
 * show it before calling the helper. Fixtures rebuild the widgets for each test, while the
 * question box is answered by a script and the calculators are small shell scripts.
 */
#include "Saisie.h"
#include "ScriptedDialogs.h"
#include "UCVFormulaires.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown and active window, so that focus changes really happen.
std::unique_ptr<QWidget> FenetreActive() {
    // The window is only created and sized here. Callers add their fields first and then pass it
    // to Activer, which has to succeed before focus is checked.
    auto fenetre = std::make_unique<QWidget>();
    fenetre->resize(400, 400);
    return fenetre;
}

using qtest::Activer;

TEST(Forms, StackFieldsTopDown) {
    auto fenetre = FenetreActive();
    QList<QWidget*> champs;
    for (int hauteur : {20, 30, 25}) {
        auto* e = new QLineEdit(fenetre.get());
        e->setGeometry(7, 0, 100, hauteur);
        // Hidden at the start, so that being visible later proves that the call showed them.
        e->hide();
        champs.append(e);
    }
    ASSERT_TRUE(Activer(*fenetre));
    // Each field starts at the previous top plus the previous height plus the gap: 10, then 10 +
    // 20 + 5 = 35, then 35 + 30 + 5 = 70. The horizontal position is kept and the first field gets
    // the focus.
    EmpilerChamps(10, 5, champs, true);
    EXPECT_EQ(champs[0]->y(), 10);
    EXPECT_EQ(champs[1]->y(), 35);
    EXPECT_EQ(champs[2]->y(), 70);
    EXPECT_EQ(champs[2]->x(), 7);
    for (QWidget* c : champs) {
        EXPECT_TRUE(c->isVisible());
    }
    EXPECT_TRUE(champs[0]->hasFocus());

    // With false the fields are hidden but still placed: 0 + 20 + 30 = 50 for the third.
    EmpilerChamps(0, 0, champs, false);
    EXPECT_EQ(champs[2]->y(), 50);
    for (QWidget* c : champs) {
        EXPECT_FALSE(c->isVisible());
    }
}

// e1, e2, e3 (inside a disabled box), e4 (inside a hidden box), e5 (disabled), e6.
class Navigation : public testing::Test {
protected:
    void SetUp() override {
        fenetre = FenetreActive();
        auto* boiteInactive = new QGroupBox(fenetre.get());
        auto* boiteCachee = new QGroupBox(fenetre.get());
        // The fields e3 and e4 are not disabled or hidden themselves; only their parents are, so
        // navigation has to take the state of the ancestors into account.
        boiteInactive->setEnabled(false);
        boiteCachee->hide();
        QWidget* parents[] = {fenetre.get(), fenetre.get(), boiteInactive,
                              boiteCachee,   fenetre.get(), fenetre.get()};
        for (QWidget* parent : parents) {
            auto* e = new QLineEdit(parent);
            e->setObjectName(QString("e%1").arg(champs.size() + 1));
            champs.append(e);
        }
        champs[4]->setEnabled(false);
        ASSERT_TRUE(Activer(*fenetre));
    }

    std::unique_ptr<QWidget> fenetre;
    QList<QWidget*> champs;
};

struct CasNavigation {
    int depart; // 1-based field
    int touche;
    // Expected return value: whether the key moved the focus.
    bool deplace;
    int arrivee;
};

TEST_F(Navigation, MovesAmongFocusableFields) {
    const CasNavigation cas[] = {
        {1, Qt::Key_Down, true, 2},
        {1, Qt::Key_Return, true, 2},
        {1, Qt::Key_Enter, true, 2},
        {2, Qt::Key_Down, true, 6}, // skips disabled/hidden parents and a disabled field
        {6, Qt::Key_Down, true, 1}, // wraps to the first shown field
        {6, Qt::Key_Up, true, 2},
        {2, Qt::Key_Up, true, 1},
        {1, Qt::Key_Up, false, 1}, // no wrap upwards
        {2, Qt::Key_Left, false, 2},
        {2, Qt::Key_Tab, false, 2},
    };
    for (const CasNavigation& c : cas) {
        QWidget* depart = champs[c.depart - 1];
        depart->setFocus();
        // Each case starts from a known focus, so that a focus left by the previous case cannot
        // pass for a result.
        ASSERT_TRUE(depart->hasFocus());
        EXPECT_EQ(NaviguerChamps(depart, c.touche, champs), c.deplace)
            << "from e" << c.depart << " key " << c.touche;
        EXPECT_TRUE(champs[c.arrivee - 1]->hasFocus())
            << "from e" << c.depart << " key " << c.touche << " expected e" << c.arrivee;
    }
}

// The starting widget must be in the list for a move to happen. Otherwise, as with a null sender,
// the call returns false and the focus stays put.
TEST_F(Navigation, SenderOutsideTheListDoesNothing) {
    auto* autre = new QLineEdit(fenetre.get());
    autre->show();
    autre->setFocus();
    ASSERT_TRUE(autre->hasFocus());
    EXPECT_FALSE(NaviguerChamps(autre, Qt::Key_Down, champs));
    EXPECT_TRUE(autre->hasFocus());
    EXPECT_FALSE(NaviguerChamps(nullptr, Qt::Key_Down, champs));
}

TEST(Forms, CellIsSetOnlyWhenItChanges) {
    QTableWidget grille(3, 3);
    QSignalSpy changements(grille.model(), &QAbstractItemModel::dataChanged);
    // The helper takes the column before the row, whereas QTableWidget::item takes the row first.
    MajCellule(&grille, 1, 2, "A"); // column 1, row 2
    ASSERT_NE(grille.item(2, 1), nullptr);
    EXPECT_EQ(grille.item(2, 1)->text(), "A");
    EXPECT_EQ(grille.item(1, 2), nullptr) << "column and row swapped";
    // One write may emit more than one signal, so later checks compare with this count and not
    // with a fixed number.
    const qsizetype apres = changements.size();
    MajCellule(&grille, 1, 2, "A");
    EXPECT_EQ(changements.size(), apres) << "unchanged text must not touch the cell";
    MajCellule(&grille, 1, 2, "B");
    EXPECT_EQ(grille.item(2, 1)->text(), "B");
    EXPECT_GT(changements.size(), apres);
    // Column 5 and row -1 lie outside the 3 by 3 grid; such writes are ignored and must not
    // enlarge it.
    MajCellule(&grille, 5, 0, "out");
    MajCellule(&grille, 0, -1, "out");
    EXPECT_EQ(grille.rowCount(), 3);
    EXPECT_EQ(grille.columnCount(), 3);
}

class Colonnes : public testing::Test {
protected:
    // Four columns of 50 take 200 pixels in a view 500 wide, leaving space to hand out. The view
    // must be exposed before the viewport width can be relied on.
    void SetUp() override {
        modele.setColumnCount(4);
        modele.setRowCount(2);
        vue.setModel(&modele);
        vue.resize(500, 200);
        for (int c = 0; c < 4; ++c) {
            vue.horizontalHeader()->resizeSection(c, 50);
        }
        vue.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vue));
    }
    int Total() const {
        int total = 0;
        for (int c = 0; c < 4; ++c) {
            total += vue.horizontalHeader()->isSectionHidden(c) ? 0 : vue.columnWidth(c);
        }
        return total;
    }
    // The viewport less one pixel per grid line: visible columns + 1.
    int Cible() const {
        int visibles = 0;
        for (int c = 0; c < 4; ++c) {
            visibles += vue.isColumnHidden(c) ? 0 : 1;
        }
        return vue.viewport()->width() - (vue.showGrid() ? visibles + 1 : 0);
    }

    QStandardItemModel modele;
    QTableView vue;
};

TEST_F(Colonnes, WidensFreeColumnsInTurnUntilTheGridIsFull) {
    const int manque = Cible() - 200;
    ASSERT_GT(manque, 10);
    // The list names the columns whose width is fixed; the others share the missing pixels.
    AjusterColonnes(&vue, {0, 2});
    EXPECT_EQ(Total(), Cible());
    EXPECT_EQ(vue.columnWidth(0), 50);
    EXPECT_EQ(vue.columnWidth(2), 50);
    // One pixel to each free column in turn: column 1 gets the odd pixel.
    EXPECT_EQ(vue.columnWidth(1), 50 + (manque + 1) / 2);
    // If manque were 285, column 1 would grow by 143 and column 3 by 142.
    EXPECT_EQ(vue.columnWidth(3), 50 + manque / 2);
}

TEST_F(Colonnes, WithoutGridLinesTheWholeWidthIsUsed) {
    vue.setShowGrid(false);
    AjusterColonnes(&vue, {1, 2, 3});
    EXPECT_EQ(Total(), vue.viewport()->width());
    // Only column 0 is free, so it takes everything beyond the three fixed columns of 50.
    EXPECT_EQ(vue.columnWidth(0), vue.viewport()->width() - 150);
}

TEST_F(Colonnes, HiddenColumnsAreLeftAlone) {
    vue.setColumnHidden(3, true);
    AjusterColonnes(&vue, {0});
    EXPECT_EQ(Total(), Cible());
    EXPECT_EQ(vue.columnWidth(0), 50);
    // A hidden column reports a width of 0, so it is shown again to check that its stored width
    // was not changed.
    vue.setColumnHidden(3, false);
    EXPECT_EQ(vue.columnWidth(3), 50);
}

TEST_F(Colonnes, NothingChangesWhenAllFixedOrAlreadyWide) {
    AjusterColonnes(&vue, {0, 1, 2, 3});
    EXPECT_EQ(Total(), 200);
    // The widths now add up to 600 + 3 * 50 = 750, more than the view holds. Columns are only ever
    // widened, so nothing may shrink even though none is fixed.
    vue.horizontalHeader()->resizeSection(0, 600);
    AjusterColonnes(&vue, {});
    EXPECT_EQ(Total(), 750);
}

TEST(Forms, SaveConfirmation) {
    for (auto [bouton, attendu] : {std::pair{QMessageBox::Yes, true}, {QMessageBox::No, false}}) {
        // A new script for each round, so that asked() holds the box of this round alone.
        qtest::ScriptedDialogs dialogues;
        dialogues.answer(bouton);
        EXPECT_EQ(ConfirmerEnregistrement(), attendu);
        ASSERT_EQ(dialogues.asked().size(), 1);
        const qtest::Asked& a = dialogues.asked().front();
        EXPECT_EQ(a.title, "Enregistrer");
        EXPECT_EQ(a.text, " Voulez-vous confirmer l'enregistrement des modifications    ?     ");
        EXPECT_EQ(a.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(a.icon, QMessageBox::Question);
    }
}

// Puts fake calculators in a private PATH; each writes a file named after itself when run.
class Calculateur : public testing::Test {
protected:
    void SetUp() override {
        m_path = qgetenv("PATH");
        // PATH is replaced and not extended, so a calculator installed on the machine can neither
        // be found nor started.
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", m_path); }

    void Installer(const QString& nom) {
        QFile script(dir.filePath(nom));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script still runs with the reduced PATH because the shell is given by its full path
        // and echo is built into it.
        script.write(QString("#!/bin/sh\necho started > '%1'\n").arg(Marque(nom)).toLocal8Bit());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }
    QString Marque(const QString& nom) const { return dir.filePath(nom + ".ran"); }

    QTemporaryDir dir;

private:
    QByteArray m_path;
};

TEST_F(Calculateur, StartsTheFirstCalculatorFound) {
    Installer("galculator");
    Installer("kcalc");
    Installer("xcalc");
    ASSERT_TRUE(Calculatrice());
    // The program runs on its own, so its marker file may appear after Calculatrice has returned;
    // hence the wait of up to five seconds. kcalc was installed second, so the choice follows the
    // helper's own preference and not the order of installation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(Marque("kcalc")); }, 5000));
    EXPECT_FALSE(QFileInfo::exists(Marque("galculator")));
    EXPECT_FALSE(QFileInfo::exists(Marque("xcalc")));
}

TEST_F(Calculateur, NoCalculatorDoesNothing) {
    EXPECT_FALSE(Calculatrice());
}

} // namespace
