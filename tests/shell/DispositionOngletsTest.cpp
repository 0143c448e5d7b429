// A tab widget whose page only changed a text does not repaint the rest of the page, while a
// change that moves its tab bar, or a page that grows, is still laid out.

#include "UDispositionOnglets.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class TPeintures : public QObject {
public:
    int nombre = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++nombre;
        }
        return false;
    }
};

struct Fenetre {
    QWidget fenetre;
    QTabWidget* onglets = new QTabWidget;
    QLabel* chiffre = new QLabel(QStringLiteral("0.00"));
    QPushButton* bouton = new QPushButton(QStringLiteral("Entrée"));
    QWidget* page = new QWidget;

    explicit Fenetre(bool filtre) {
        auto* l = new QVBoxLayout(page);
        l->addWidget(chiffre);
        l->addWidget(bouton);
        onglets->addTab(page, QStringLiteral("Mouvements"));
        onglets->addTab(new QWidget, QStringLiteral("Menu"));
        (new QVBoxLayout(&fenetre))->addWidget(onglets);
        if (filtre) {
            new TDispositionOnglets(onglets);
        }
        fenetre.resize(400, 300);
        fenetre.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        QApplication::processEvents();
    }
};

} // namespace

TEST(DispositionOnglets, ATextChangeRepaintsItselfNotItsNeighbours) {
    struct Cas {
        const char* nom;
        bool filtre;
        bool boutonRepeint;
    };
    // Without the filter the whole page is repainted: the case shows the test sees the fault.
    for (const Cas& c : {Cas{"without", false, true}, Cas{"with", true, false}}) {
        SCOPED_TRACE(c.nom);
        Fenetre f(c.filtre);
        TPeintures bouton, chiffre;
        f.bouton->installEventFilter(&bouton);
        f.chiffre->installEventFilter(&chiffre);
        for (const char* texte : {"12 345.67", "1.00", "123 456 789.00"}) {
            f.chiffre->setText(QString::fromLatin1(texte));
            QApplication::processEvents();
        }
        EXPECT_GE(chiffre.nombre, 3);
        EXPECT_EQ(bouton.nombre > 0, c.boutonRepeint) << bouton.nombre;
    }
}

TEST(DispositionOnglets, TabBarAndGrowingPagesAreStillLaidOut) {
    for (const bool filtre : {false, true}) {
        SCOPED_TRACE(filtre ? "with" : "without");
        Fenetre f(filtre);
        // A tab's text that widens the tab bar.
        const int avant = f.onglets->tabBar()->width();
        f.onglets->setTabText(1, QStringLiteral("Historique du magasin et fournisseurs"));
        QApplication::processEvents();
        EXPECT_GT(f.onglets->tabBar()->width(), avant);
        // A page that needs more room than the window has: the window's layout hears it.
        f.bouton->setMinimumHeight(600);
        for (int i = 0; i < 6; ++i) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        EXPECT_GE(f.bouton->height(), 600);
        EXPECT_GE(f.fenetre.minimumHeight(), 600);
    }
}
