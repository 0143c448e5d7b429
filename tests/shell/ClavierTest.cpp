// The main window by keyboard alone: mnemonics, the menu bar from F10, the day's keys,
// Tab through the areas of a tab.

#include "FenetreQorda.h"
#include "Saisie.h"
#include "UCVTexte.h"
#include "UOperationsGestion.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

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

// The title is drawn lit on the bar: the highlight colour fills most of its place.
bool Allume(QMenuBar* barre, QAction* titre) {
    const QImage image = barre->grab(barre->actionGeometry(titre)).toImage();
    const QRgb lumiere = barre->palette().color(QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) == lumiere ? 1 : 0;
        }
    }
    return n > image.width() * image.height() / 2;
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

// From program start, with no click: the keys reach the foodstuffs, and Ctrl+Tab the tabs.
TEST_F(Clavier, KeyboardStartsOnTheFoodstuffs) {
    QWidget* articles = q.w("DBGrid1");
    EXPECT_EQ(QApplication::focusWidget(), articles);
    const int ligne = q.w<QTableView>("DBGrid1")->currentIndex().row();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(q.w<QTableView>("DBGrid1")->currentIndex().row(), ligne + 1);
    // Ctrl+Tab onto the day's menu lands on the headcounts: no meal editor pops up unasked
    // (an unexpected form fails the test).
    BrancherEditeurs(q.fenetre());
    auto* onglets = q.w<QTabWidget>("PC0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(onglets->currentWidget(), q.w("TSMenu"));
    EXPECT_EQ(QApplication::focusWidget(), q.w("SGEffectifs"));
    // Entering a menu box still opens its editor.
    bool editeur = false;
    q.dialogues().answerForm([&editeur](QDialog&) {
        editeur = true;
        return int(QDialog::Rejected);
    });
    q.w("DBMemo2")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(editeur);
}

// A click on the day's menu tab, the focus still in the foodstuffs, shows the tab and no meal
// editor: neither in the active window nor in one the click brings back to the front (the
// focus then reaches the first box only as the window is activated again). A click in a box
// still opens its editor.
TEST_F(Clavier, ClickOnTheMenuTabOpensNoEditor) {
    BrancherEditeurs(q.fenetre());
    int editeurs = 0;
    q.dialogues().answerForm([&editeurs](QDialog&) {
        ++editeurs;
        return int(QDialog::Rejected);
    });
    auto* onglets = q.w<QTabWidget>("PC0");
    QTabBar* barre = onglets->tabBar();
    const auto cliquerOnglet = [&](const char* onglet) {
        QTest::mouseClick(barre, Qt::LeftButton, {},
                          barre->tabRect(onglets->indexOf(q.w(onglet))).center());
        QApplication::processEvents();
        ASSERT_EQ(onglets->currentWidget(), q.w(onglet));
    };
    for (const bool auPremierPlan : {false, true}) {
        SCOPED_TRACE(auPremierPlan ? "active window" : "window in the background");
        cliquerOnglet("TSMouvements");
        q.w("DBGrid1")->setFocus();
        QWidget autre;
        if (!auPremierPlan) {
            autre.show();
            QApplication::setActiveWindow(&autre);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&autre));
        }
        cliquerOnglet("TSMenu");
        QApplication::setActiveWindow(&q.fenetre());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&q.fenetre()));
        QApplication::processEvents();
        EXPECT_EQ(editeurs, 0);
        EXPECT_EQ(QApplication::focusWidget(), q.w("SGEffectifs"));
    }
    QTest::mouseClick(q.w("DBMemo2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(editeurs, 1);
}

// Alt pressed and released alone lights the first menu title without opening it, as in the
// office PCs' usual programs; Alt with another key (the day's keys, Tab) or a click does not.
TEST_F(Clavier, AltAloneReachesTheMenuBar) {
    QMenuBar* barre = q.fenetre().menuBar();
    struct Cas {
        const char* nom;
        std::function<void(QWidget*)> frappe;
        bool barreActive;
        int jours;
    };
    QAction* premier = barre->actions().constFirst();
    const Cas cas[] = {
        {"Alt alone",
         [](QWidget* w) {
             QTest::keyPress(w, Qt::Key_Alt);
             QTest::keyRelease(w, Qt::Key_Alt, Qt::AltModifier);
         },
         true, 0},
        {"Alt+Left", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier); }, false,
         -1},
        {"Alt+Right", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier); }, false,
         1},
        {"Alt+Tab", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Tab, Qt::AltModifier); }, false, 0},
        {"Alt+G", [](QWidget* w) { QTest::keyClick(w, Qt::Key_G, Qt::AltModifier); }, false, 0},
        {"Alt with a click between",
         [](QWidget* w) {
             QTest::keyPress(w, Qt::Key_Alt);
             QTest::mouseClick(w, Qt::LeftButton, Qt::AltModifier);
             QTest::keyRelease(w, Qt::Key_Alt, Qt::AltModifier);
         },
         false, 0},
    };
    for (const Cas& c : cas) {
        q.fenetre().ChangerJour(J(7, 3));
        QWidget* filtre = q.w("EFiltreArticles");
        filtre->setFocus();
        c.frappe(filtre);
        EXPECT_EQ(q.jour(), J(7, 3).addDays(c.jours)) << c.nom;
        EXPECT_EQ(barre->activeAction() != nullptr, c.barreActive) << c.nom;
        // The user sees where he is.
        EXPECT_EQ(Allume(barre, premier), c.barreActive) << c.nom;
        if (!c.barreActive || !barre->activeAction()) {
            continue;
        }
        EXPECT_EQ(SansRaccourci(barre->activeAction()->text()), "Bases de Données");
        // Only the title is lit: no menu opens before Enter.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        QTest::keyClick(barre, Qt::Key_Right);
        ASSERT_NE(barre->activeAction(), nullptr);
        EXPECT_EQ(SansRaccourci(barre->activeAction()->text()), "Mises à Jour");
        EXPECT_TRUE(Allume(barre, barre->activeAction()));
        EXPECT_FALSE(Allume(barre, premier));
        QTest::keyClick(barre, Qt::Key_Return);
        EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "Enter opens the menu";
        while (QWidget* p = QApplication::activePopupWidget()) {
            p->close();
        }
        barre->setActiveAction(nullptr);
    }
}

// Esc, and Alt again, leave the menu bar for the control that had the focus.
TEST_F(Clavier, EscOrAltLeavesTheMenuBar) {
    QMenuBar* barre = q.fenetre().menuBar();
    QWidget* filtre = q.w("EFiltreArticles");
    for (const Qt::Key sortie : {Qt::Key_Escape, Qt::Key_Alt}) {
        filtre->setFocus();
        QTest::keyPress(filtre, Qt::Key_Alt);
        QTest::keyRelease(filtre, Qt::Key_Alt, Qt::AltModifier);
        ASSERT_NE(barre->activeAction(), nullptr);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyPress(focus, sortie);
        QTest::keyRelease(focus, sortie, sortie == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier);
        EXPECT_EQ(barre->activeAction(), nullptr) << sortie;
        EXPECT_FALSE(Allume(barre, barre->actions().constFirst())) << sortie;
        EXPECT_EQ(QApplication::focusWidget(), filtre) << sortie;
    }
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

namespace {

// Claims Ctrl+U for the box it watches, as a line edit does under X11.
class Revendique : public QObject {
protected:
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_U && k->modifiers() == Qt::ControlModifier) {
                k->accept();
                return true;
            }
        }
        return QObject::eventFilter(objet, e);
    }
};

// The window's keys win over a box's own: the filter box, where the focus comes back after each
// movement, would take Ctrl+U for its own line deletion.
TEST_F(Clavier, WindowKeysWinOverTheFilterBox) {
    q.fenetre().ChangerJour(J(7, 3));
    BrancherEditeurs(q.fenetre());
    auto* filtre = q.w<QLineEdit>("EFiltreArticles");
    ASSERT_NE(filtre, nullptr);
    filtre->setFocus();
    filtre->setText(QStringLiteral("RI"));
    // The X11 key bindings give Ctrl+U to a line edit (delete the line); the offscreen platform's
    // do not. The box claims it here as it does on a desktop.
    Revendique revendique;
    filtre->installEventFilter(&revendique);
    bool modifier = false;
    q.dialogues().answerForm([&modifier](QDialog& d) {
        modifier = d.windowTitle() == QStringLiteral("Modifier Mouvement");
        return int(QDialog::Rejected);
    });
    QTest::keyClick(filtre, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(modifier) << qPrintable(q.dialogues().transcript());
    EXPECT_EQ(filtre->text(), QStringLiteral("RI"));
}

} // namespace

namespace {

TEST_F(Clavier, DayBoxOpensByKeyAndKeepsADayItCannotRead) {
    auto* boite = q.w<QLineEdit>("EDate");
    q.touche(Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(boite->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), boite);
    EXPECT_EQ(boite->selectedText(), boite->text());
    qtest::frapper(QStringLiteral("150309"));
    qtest::touche(Qt::Key_Return);
    EXPECT_EQ(q.jour(), J(15, 3));
    EXPECT_FALSE(boite->isVisible());

    q.touche(Qt::Key_J, Qt::ControlModifier);
    qtest::frapper(QStringLiteral("32/13/09"));
    qtest::touche(Qt::Key_Return);
    EXPECT_TRUE(boite->isVisible());
    EXPECT_EQ(q.jour(), J(15, 3));
    EXPECT_TRUE(q.fenetre().statusBar()->currentMessage().contains(QStringLiteral("invalide")))
        << qPrintable(q.fenetre().statusBar()->currentMessage());
    // What is typed next replaces the refused text.
    qtest::frapper(QStringLiteral("7/3/09"));
    qtest::touche(Qt::Key_Return);
    EXPECT_EQ(q.jour(), J(7, 3));

    // The calendar beside the box, for the mouse; Enter on a day takes it too.
    q.touche(Qt::Key_J, Qt::ControlModifier);
    auto* calendrier = boite->findChild<QAction*>(QStringLiteral("ACalendrierJour"));
    ASSERT_NE(calendrier, nullptr);
    calendrier->trigger();
    auto* popup = q.fenetre().findChild<QCalendarWidget*>(QStringLiteral("CalendrierJour"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->selectedDate(), J(7, 3));
    auto* jours = popup->findChild<QTableView*>();
    ASSERT_NE(jours, nullptr);
    QTest::keyClick(jours, Qt::Key_Right);
    QTest::keyClick(jours, Qt::Key_Return);
    EXPECT_EQ(q.jour(), J(8, 3));
}

TEST_F(Clavier, ExitOfAnEmptyArticleSaysWhyInTheStatusBar) {
    BrancherEditeurs(q.fenetre());
    ASSERT_TRUE(q.module().db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {3}));
    q.w("DBGrid1")->setFocus();
    q.touche(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(q.dialogues().asked().isEmpty()) << qPrintable(q.dialogues().transcript());
    EXPECT_EQ(q.fenetre().statusBar()->currentMessage(),
              QStringLiteral("Sortie impossible : HUILE n'a rien en stock ce jour."));
}

} // namespace

namespace {

// The headcounts by keyboard: Enter on their grid, or Alt+T ("Edi&ter le Menu"), opens their
// editor.
TEST_F(Clavier, HeadcountEditorOpensFromTheKeyboard) {
    BrancherEditeurs(q.fenetre());
    q.fenetre().ChangerJour(J(7, 3));
    q.onglet("TSMenu");
    auto* effectifs = q.w("SGEffectifs");
    ASSERT_NE(effectifs, nullptr);
    int ouverts = 0;
    for (int i = 0; i < 2; ++i) {
        q.dialogues().answerForm([&ouverts](QDialog&) {
            ++ouverts;
            return int(QDialog::Rejected);
        });
    }
    effectifs->setFocus();
    QTest::keyClick(effectifs, Qt::Key_Return);
    EXPECT_EQ(ouverts, 1);
    q.touche(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(ouverts, 2) << qPrintable(q.dialogues().transcript());
}

} // namespace

namespace {

// Ctrl+F closes the file; the window then says so and Ctrl+C opens that same file again, with
// no file dialog.
TEST_F(Clavier, AfterCtrlFTheWindowSaysHowToReopenAndCtrlCReopens) {
    const QString chemin = q.module().CheminBase;
    ASSERT_FALSE(chemin.isEmpty());
    q.touche(Qt::Key_F, Qt::ControlModifier);
    ASSERT_FALSE(q.module().Connecte());
    auto* mot = q.w<QLabel>("LAucunFichier");
    ASSERT_NE(mot, nullptr);
    EXPECT_TRUE(mot->isVisible());
    EXPECT_TRUE(mot->text().contains(QStringLiteral("Ctrl+C")));
    EXPECT_TRUE(mot->text().contains(QFileInfo(chemin).fileName()));
    q.touche(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(q.module().Connecte()) << qPrintable(q.dialogues().transcript());
    EXPECT_EQ(q.module().CheminBase, chemin);
    EXPECT_FALSE(mot->isVisible());
    EXPECT_TRUE(q.dialogues().asked().isEmpty()) << qPrintable(q.dialogues().transcript());
}

} // namespace

namespace {

// Back from an editor the focus is in the filter box: Alt+G, its caption's key, selects what it
// holds, so the next article's name replaces the last one.
TEST_F(Clavier, TheFilterBoxKeySelectsItsTextEvenWhenItHasTheFocus) {
    auto* filtre = q.w<QLineEdit>("EFiltreArticles");
    filtre->setFocus();
    QTest::keyClicks(filtre, QStringLiteral("RIZ"));
    ASSERT_EQ(filtre->text(), QStringLiteral("RIZ"));
    q.touche(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), filtre);
    qtest::frapper(QStringLiteral("SU"));
    EXPECT_EQ(filtre->text(), QStringLiteral("SU"));
}

} // namespace
