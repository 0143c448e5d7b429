#include "Mnemoniques.h"
#include "FenetreQorda.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Every tab of the main window, its menus and its popup menu: no Alt key shared. The editors
// are checked the same way each time a test opens one through the dialog seam.
TEST(Mnemoniques, TheMainWindowSharesNoAltKeyOnAnyTab) {
    FenetreQorda q;
    q.connecter();
    const QStringList conflits = ConflitsMnemoniques(&q.fenetre(), true);
    EXPECT_TRUE(conflits.isEmpty()) << conflits.join(u'\n').toStdString();
    // A button of the supplier tab taking the menu bar's "&Divers" is seen on that tab.
    auto* bouton = q.w<QPushButton>("BAjouterFour");
    ASSERT_NE(bouton, nullptr);
    bouton->setText(QStringLiteral("&Divers fournisseurs"));
    const QStringList apres = ConflitsMnemoniques(&q.fenetre(), true);
    ASSERT_EQ(apres.size(), 1) << apres.join(u'\n').toStdString();
    EXPECT_TRUE(apres.first().startsWith(QStringLiteral("Alt+D")));
}

TEST(Mnemoniques, TheCheckerFindsAClash) {
    // The checker itself: two buttons and a menu title of one window on one key.
    QMainWindow w;
    auto* central = new QWidget(&w);
    auto* a = new QPushButton(QStringLiteral("Editer le &Menu"), central);
    auto* b = new QPushButton(QStringLiteral("&Modifier"), central);
    a->move(0, 0);
    b->move(0, 40);
    w.setCentralWidget(central);
    w.menuBar()->addMenu(QStringLiteral("&Divers"))->addAction(QStringLiteral("&Aide"));
    const QStringList conflits = ConflitsMnemoniques(&w);
    ASSERT_EQ(conflits.size(), 1) << conflits.join(u'\n').toStdString();
    EXPECT_TRUE(conflits.first().startsWith(QStringLiteral("Alt+M")));
    b->setText(QStringLiteral("&Divers"));
    EXPECT_TRUE(ConflitsMnemoniques(&w).first().startsWith(QStringLiteral("Alt+D")));
}

} // namespace
