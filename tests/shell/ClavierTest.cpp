// The main window by keyboard alone: mnemonics, the menu bar from F10, the day's keys,
// Tab through the areas of a tab.

#include "FenetreQorda.h"
#include "UCVTexte.h"
#include "UOperationsGestion.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

using qtest::FenetreQorda;
using qtest::J;

namespace {

// The letter after the mnemonic mark, lower case; empty without one.
QString Lettre(const QString& texte) {
    for (qsizetype i = 0; i + 1 < texte.size(); ++i) {
        if (texte.at(i) == u'&') {
            if (texte.at(i + 1) != u'&') {
                return texte.at(i + 1).toLower();
            }
            ++i;
        }
    }
    return QString();
}

// Every entry of the menu has a letter of its own; the same for its sub-menus.
void LettresUniques(const QMenu* menu) {
    QHash<QString, QString> vues;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            continue;
        }
        const QString l = Lettre(a->text());
        EXPECT_FALSE(l.isEmpty()) << qPrintable(menu->title()) << ": " << qPrintable(a->text());
        EXPECT_FALSE(vues.contains(l)) << qPrintable(menu->title()) << ": " << qPrintable(a->text())
                                       << " and " << qPrintable(vues.value(l));
        vues.insert(l, a->text());
        if (a->menu()) {
            LettresUniques(a->menu());
        }
    }
}

class Clavier : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(q.connecter());
        QApplication::setActiveWindow(&q.fenetre());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&q.fenetre()));
    }
    void TearDown() override {
        while (QWidget* p = QApplication::activePopupWidget()) {
            p->close();
        }
    }
    FenetreQorda q;
};

TEST_F(Clavier, MenusHaveOneLetterEach) {
    QMenuBar* barre = q.fenetre().menuBar();
    QHash<QString, QString> titres;
    for (QAction* a : barre->actions()) {
        const QString l = Lettre(a->text());
        EXPECT_FALSE(l.isEmpty()) << qPrintable(a->text());
        EXPECT_FALSE(titres.contains(l)) << qPrintable(a->text());
        titres.insert(l, a->text());
        LettresUniques(a->menu());
    }
    LettresUniques(q.w<QMenu>("PopupMenu1"));

    // On each tab the buttons' letters clash neither with each other nor with the menu bar.
    for (const char* onglet : {"TSMouvements", "TSMenu", "TSFournisseurs", "TSArchive"}) {
        q.onglet(onglet);
        QHash<QString, QString> vues = titres;
        for (QAbstractButton* b : q.w(onglet)->findChildren<QAbstractButton*>()) {
            const QString l = Lettre(b->text());
            if (!b->isVisible() || b->text().isEmpty()) {
                continue;
            }
            EXPECT_FALSE(l.isEmpty()) << onglet << ": " << qPrintable(b->text());
            EXPECT_FALSE(l.isEmpty() || vues.contains(l))
                << onglet << ": " << qPrintable(b->text()) << " and " << qPrintable(vues.value(l));
            vues.insert(l, b->text());
        }
    }
}

TEST_F(Clavier, F10OpensTheMenuBar) {
    QMenuBar* barre = q.fenetre().menuBar();
    q.w("EFiltreArticles")->setFocus();
    QTest::keyClick(q.w("EFiltreArticles"), Qt::Key_F10);
    ASSERT_NE(barre->activeAction(), nullptr);
    EXPECT_EQ(SansRaccourci(barre->activeAction()->text()), "Bases de Données");
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    while (QWidget* p = QApplication::activePopupWidget()) {
        p->close();
    }
    barre->setActiveAction(nullptr);
}

TEST_F(Clavier, DayKeysAndExitKey) {
    q.fenetre().ChangerJour(J(7, 3));
    q.touche(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(q.jour(), J(8, 3));
    q.touche(Qt::Key_Left, Qt::AltModifier);
    q.touche(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(q.jour(), J(6, 3));
    q.touche(Qt::Key_F5);
    EXPECT_EQ(q.jour(), J(7, 3));

    BrancherEditeurs(q.fenetre());
    q.w("DBGrid1")->setFocus();
    bool sortie = false;
    q.dialogues().answerForm([&sortie](QDialog& d) {
        auto* rb = d.findChild<QRadioButton*>(QStringLiteral("RB22"));
        sortie = rb && rb->isChecked();
        return int(QDialog::Rejected);
    });
    q.touche(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sortie) << qPrintable(q.dialogues().transcript());
}

// Tab walks the movements tab from the filter through both grids, and back.
TEST_F(Clavier, TabLeavesTheGrids) {
    q.fenetre().ChangerJour(J(7, 3));
    QWidget* filtre = q.w("EFiltreArticles");
    filtre->setFocus();
    QList<QWidget*> parcours;
    for (int i = 0; i < 40 && !parcours.contains(QApplication::focusWidget()); ++i) {
        parcours << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList noms;
    for (QWidget* w : parcours) {
        noms << (w ? w->objectName() : QStringLiteral("?"));
    }
    for (const char* nom : {"CBJournee", "DBGrid1", "DBGrid2"}) {
        EXPECT_TRUE(parcours.contains(q.w(nom)))
            << nom << " not in " << qPrintable(noms.join(u','));
    }
    // And back with Shift+Tab out of the article grid.
    q.w("DBGrid1")->setFocus();
    QTest::keyClick(q.w("DBGrid1"), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), q.w("DBGrid1"));
    // A letter reaches the filter from anywhere.
    q.touche(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), filtre);
}

} // namespace
