/*
 * Fills a test file, shows the main window on it and turns a user's gestures into Qt test events.
 * The constructor leaves the file closed, so a test calls connecter() before it reads a day or a
 * sheet. Widgets and actions are found by object name under the window.
 */
#include "FenetreQorda.h"

#include "UListeDenrees.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>

#include <gtest/gtest.h>

namespace qtest {

FenetreQorda::FenetreQorda() {
    FichierGestion& f = m_fichier;
    f.article(1, "RIZ", 10, 2.00);
    f.article(2, "SUCRE", 20, 1.50);
    f.article(3, "HUILE", 0, 0);
    // Rice starts at 10, takes in 5 on 3 March and gives out 4 on 7 March: the 11.00 left that a
    // test reads on that day.
    f.mouvement(1, 1, 10, J(3, 3), 5, 3.00);
    f.mouvement(2, 1, 22, J(7, 3), 4, 2.00);
    f.mouvement(3, 2, 24, J(7, 3), 2, 1.50);
    f.mouvement(4, 2, 10, J(12, 3), 10, 1.60);
    f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom, adresse) values"
                         " (1, 'BENALI AHMED', 'ORAN'), (2, 'KACI SAID', 'ALGER')"));
    f.sql(QStringLiteral("insert into FACTURES (CODE_FOUR, NUM_FACTURE, DATE_FACTURE,"
                         " PERIODE_DU, PERIODE_AU, OBS) values (1, 1, '2009-03-31',"
                         " '2009-03-01', '2009-03-31', '')"));
    // A fixed day keeps the results independent of the machine's clock.
    module().Aujourdhui = [] { return J(20, 3); };
    // The window opens the file itself.
    module().Deconnecter();
    m_fenetre = std::make_unique<TFQorda>();
    m_fenetre->resize(1280, 900);
    m_fenetre->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_fenetre.get()));
}

FenetreQorda::~FenetreQorda() {
    // The window goes while m_fichier and its module still exist.
    m_fenetre.reset();
}

void FenetreQorda::connecter() {
    m_fenetre->SetProchainFichier(m_fichier.chemin());
    action("Action_connect")->trigger();
    // A failed ASSERT leaves only this function; a caller that must stop too wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(module().Connecte());
}

QAction* FenetreQorda::action(const char* nom) const {
    auto* a = m_fenetre->findChild<QAction*>(QString::fromLatin1(nom));
    // ASSERT needs a void function, so a missing action is reported here and null is still
    // returned.
    EXPECT_NE(a, nullptr) << nom;
    return a;
}

QDate FenetreQorda::jour() const {
    TListeDenrees* l = m_fenetre->ListeDenrees();
    return l ? l->WorkingDate() : QDate();
}

void FenetreQorda::taperJour(const QString& texte, bool lisible) {
    auto* barre = w<QToolBar>("ToolBar1");
    QWidget* bouton = barre->widgetForAction(action("Action_journee"));
    EXPECT_NE(bouton, nullptr);
    QTest::mouseClick(bouton, Qt::LeftButton);
    auto* boite = w<QLineEdit>("EDate");
    EXPECT_TRUE(boite->isVisible());
    // With the old text selected, the first key typed replaces it.
    boite->selectAll();
    QTest::keyClicks(boite, texte);
    QTest::keyClick(boite, Qt::Key_Return);
    // A day that cannot be read stays in its box for a correction.
    EXPECT_EQ(boite->isVisible(), !lisible) << texte.toStdString();
}

void FenetreQorda::touche(int key, Qt::KeyboardModifiers mod) {
    QWidget* cible = QApplication::focusWidget();
    // Without a focused widget in this window, the window itself gets the key.
    if (!cible || cible->window() != m_fenetre.get()) {
        m_fenetre->activateWindow();
        cible = m_fenetre.get();
    }
    QTest::keyClick(cible, Qt::Key(key), mod);
}

void FenetreQorda::onglet(const char* nom) {
    auto* pc = w<QTabWidget>("PC0");
    pc->setCurrentWidget(w(nom));
}

} // namespace qtest
