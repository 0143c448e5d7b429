// What the main window enables in each state, and what it shows of a demo year: the sheet's
// figures and tree against the foodstuff list, the history, the accessible names.

#include "FenetreQorda.h"
#include "TestDirs.h"
#include "UCVFichiers.h"
#include "UCVLib.h"
#include "UCVMontant.h"
#include "UDemo.h"
#include "UListeDenrees.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using qtest::FenetreQorda;
using qtest::J;

namespace {

// The actions that need an editor attached with Brancher. The first test attaches a handler to
// each of them; UnattachedEditorsStayDisabled attaches none and expects them all off.
const char* const kActionsEditeurs[] = {"Action_ajouter_article",
                                        "Action_modifier_article",
                                        "Action_supprimer_article",
                                        "Action_ajouter_mvt_entree",
                                        "Action_ajouter_mvt_sortie",
                                        "Action_modifier_mvt",
                                        "Action_supprimer_mvt",
                                        "Action_supprimertous_mvt",
                                        "Action_ajouter_four",
                                        "Action_modifier_four",
                                        "Action_supprimer_four",
                                        "Action_ajouter_facture",
                                        "Action_modifier_facture",
                                        "Action_supprimer_facture",
                                        "Action_charger_facture",
                                        "Action_imprimer_facture",
                                        "Action_imprimer"};

// Collects the names of the enabled actions. The "Action_" prefix leaves out actions that Qt or a
// widget adds by itself, and a set makes the comparison independent of the order in which the
// children are found.
std::set<std::string> actives(FenetreQorda& q) {
    std::set<std::string> out;
    for (QAction* a : q.fenetre().findChildren<QAction*>()) {
        if (a->isEnabled() && a->objectName().startsWith("Action_")) {
            out.insert(a->objectName().toStdString());
        }
    }
    return out;
}

TEST(EtatsFenetre, EnablingRulesInEveryState) {
    FenetreQorda q;
    for (const char* nom : kActionsEditeurs) {
        // The handler does nothing and returns false. Having one attached is what matters here,
        // since an action without an editor stays disabled whatever the state.
        q.fenetre().Brancher(nom, [] { return false; });
    }
    // Enabled with or without a file, so they start every expected set below.
    const std::set<std::string> toujours = {"Action_exit", "Action_calc", "Action_aide",
                                            "Action_apropos"};
    // Disconnected: the page control is hidden, only connect and the tools work.
    std::set<std::string> attendu = toujours;
    attendu.insert("Action_connect");
    EXPECT_EQ(actives(q), attendu);
    EXPECT_FALSE(q.w("PC0")->isVisible());

    ASSERT_NO_FATAL_FAILURE(q.connecter());
    // Added to `toujours` as soon as a file is open, whatever the tab. Action_connect is absent,
    // because connecting swaps it for Action_disconnect.
    const std::set<std::string> connecte = {"Action_disconnect",   "Action_imprimer",
                                            "Action_prev_date",    "Action_next_date",
                                            "Action_prev_fc",      "Action_next_fc",
                                            "Action_journee",      "Action_cloturer_mois",
                                            "Action_rouvrir_mois", "Action_journal_corrections"};
    // A state of the window and the actions it adds to the two common sets. `article` and
    // `fournisseur` are codes and must exist in the test file, or the Locate calls below stop the
    // test.
    struct Cas {
        const char* onglet;
        QDate jour;
        int article; // the current article
        int fournisseur;
        std::set<std::string> enPlus;
    };
    // The cases come in pairs where one thing changes: article 1 against 3 on the same day, then
    // supplier 1 against 2. The difference between two `enPlus` sets is thus the effect of having
    // a movement or an invoice.
    const Cas cas[] = {
        // Rice moved on 7 March: every movement action.
        {"TSMouvements",
         J(7, 3),
         1,
         1,
         {"Action_ajouter_article", "Action_modifier_article", "Action_supprimer_article",
          "Action_ajouter_mvt_entree", "Action_ajouter_mvt_sortie", "Action_modifier_mvt",
          "Action_supprimer_mvt", "Action_supprimertous_mvt"}},
        // Oil has no movement that day.
        {"TSMouvements",
         J(7, 3),
         3,
         1,
         {"Action_ajouter_article", "Action_modifier_article", "Action_supprimer_article",
          "Action_ajouter_mvt_entree", "Action_ajouter_mvt_sortie"}},
        // A supplier with an invoice, then one without.
        {"TSFournisseurs",
         J(7, 3),
         1,
         1,
         {"Action_ajouter_four", "Action_modifier_four", "Action_supprimer_four",
          "Action_ajouter_facture", "Action_charger_facture", "Action_modifier_facture",
          "Action_supprimer_facture", "Action_imprimer_facture"}},
        {"TSFournisseurs",
         J(7, 3),
         1,
         2,
         {"Action_ajouter_four", "Action_modifier_four", "Action_supprimer_four",
          "Action_ajouter_facture", "Action_charger_facture"}},
        // Other tabs: none of the editors' actions.
        {"TSHistorique", J(7, 3), 1, 1, {}},
        {"TSArchive", J(7, 3), 1, 1, {}},
    };
    for (const Cas& c : cas) {
        q.onglet(c.onglet);
        q.fenetre().ChangerJour(c.jour);
        ASSERT_TRUE(q.module().db_ARTICLES.Locate("CODE_ART", {c.article}));
        ASSERT_TRUE(q.module().db_fournisseur.Locate("code_four", {c.fournisseur}));
        // The tab, the day and both current records are in place before the window is refreshed,
        // so the enabled actions reflect this case and not the previous one.
        q.fenetre().Refresh();
        attendu = toujours;
        attendu.insert(connecte.begin(), connecte.end());
        attendu.insert(c.enPlus.begin(), c.enPlus.end());
        // Comparing whole sets catches both faults: an action that should be on but is off, and
        // one left on from another state.
        EXPECT_EQ(actives(q), attendu)
            << c.onglet << " article " << c.article << " supplier " << c.fournisseur;
    }
    // The movement buttons follow their actions.
    q.onglet("TSMouvements");
    // The last case left article 1 current, on 7 March. Moving to article 3 is not followed by a
    // call to Refresh here, so the buttons must follow the change of record: an entry can still be
    // added, but there is no movement to modify.
    ASSERT_TRUE(q.module().db_ARTICLES.Locate("CODE_ART", {3}));
    EXPECT_TRUE(q.w("BEntree")->isEnabled());
    EXPECT_FALSE(q.w("BModifierMvt")->isEnabled());

    // Disconnected again: everything back off and the caption of a closed file.
    q.action("Action_disconnect")->trigger();
    // Rebuilt from `toujours`, as `attendu` still holds the set of the last connected case.
    attendu = toujours;
    attendu.insert("Action_connect");
    EXPECT_EQ(actives(q), attendu);
    EXPECT_FALSE(q.w("PC0")->isVisible());
    EXPECT_EQ(q.fenetre().windowTitle(), "FEUILLE DE CONSOMMATION JOURNALIERE - VERSION 2.00");
}

// With a file open and a day that has movements, the only thing lacking is the editors. The
// actions must stay off yet keep their text and shortcuts.
TEST(EtatsFenetre, UnattachedEditorsStayDisabled) {
    FenetreQorda q;
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    q.fenetre().ChangerJour(J(7, 3));
    for (const char* nom : kActionsEditeurs) {
        EXPECT_FALSE(q.action(nom)->isEnabled()) << nom;
        EXPECT_FALSE(q.action(nom)->text().isEmpty()) << nom;
    }
    EXPECT_EQ(q.action("Action_ajouter_mvt_entree")->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(q.action("Action_modifier_four")->shortcut(), QKeySequence("Ctrl+U"));
    EXPECT_EQ(q.action("Action_prev_fc")->shortcut(), QKeySequence(Qt::Key_F4));
}

// The window on a demo year: every figure it shows is the foodstuff list's.
TEST(EtatsFenetre, FiguresTreeAndGridOfADemoYearMatchTheBalances) {
    // This test builds the dialogs, module and window itself instead of using FenetreQorda,
    // because it needs a generated file. Locals are destroyed in reverse order, so the window goes
    // before the module, and the temporary folder goes after both.
    qtest::ScopedHome home;
    QTemporaryDir dir;
    const QString chemin = dir.filePath("DOS1_2009.MDB");
    ParametresDemo p;
    p.annee = 2009;
    // Forty articles, so that the rows 0, 7 and 23 read below exist.
    p.articles = 40;
    p.mouvements = 3000;
    // An empty result means success; otherwise the returned text shows up in the failure.
    ASSERT_EQ(CreerDossierDemo(chemin, p, QDir(qtest::binDir()).filePath("fc.new")), "");
    qtest::ScriptedDialogs dialogues;
    Tfdb module;
    // Today is fixed at 20 March 2009, so the result does not depend on the day the test runs.
    module.Aujourdhui = [] { return J(20, 3); };
    TFQorda fenetre;
    fenetre.show();
    // The file has to be named before the connect action is triggered, since that action opens it.
    fenetre.SetProchainFichier(chemin);
    fenetre.findChild<QAction*>("Action_connect")->trigger();
    ASSERT_TRUE(module.Connecte());
    auto* grille = fenetre.findChild<QTableView*>("DBGrid1");
    auto* arbre = fenetre.findChild<QTreeWidget*>("VST1");
    const auto label = [&](const char* n) {
        return fenetre.findChild<QLabel*>(QString::fromLatin1(n))->text();
    };
    // J takes the day, then the month: 2 January, 20 March (the module's today), 15 July and 31
    // December. The sheet is thus checked near both ends of the year and on days before and after
    // today.
    for (const QDate& jour : {J(2, 1), J(20, 3), J(15, 7), J(31, 12)}) {
        fenetre.ChangerJour(jour);
        TListeDenrees* liste = fenetre.ListeDenrees();
        ASSERT_EQ(liste->WorkingDate(), jour);
        // The balances computed by SQL serve to check the number of records; the figures below are
        // compared with the window's own list.
        const auto reference = CalculerBilansSQL(jour);
        ASSERT_EQ(liste->Records().size(), reference.size());
        for (int ligne : {0, 7, 23}) {
            // Selecting a row makes its article the current record. The code is then read from the
            // dataset rather than assumed from the row number, which also proves that the grid and
            // the dataset move together.
            grille->setCurrentIndex(grille->model()->index(ligne, 1));
            const int code = module.db_ARTICLES.FieldByName("CODE_ART").AsInteger();
            const TBilanDenree* b = liste->FindArticle(code);
            ASSERT_NE(b, nullptr);
            const QString veille = FormatMontant(b->QuantiteVeille());
            // The same two quantities are expected in three places: columns 2 and 5 of the grid,
            // the labels, and rows 1 and 3 of the tree.
            EXPECT_EQ(grille->model()->index(ligne, 2).data().toString(), veille);
            EXPECT_EQ(grille->model()->index(ligne, 5).data().toString(),
                      FormatMontant(b->QuantiteRestes()));
            EXPECT_EQ(label("LMagasinVeilleQte"), veille);
            EXPECT_EQ(label("LRestesQte"), FormatMontant(b->QuantiteRestes()));
            EXPECT_EQ(arbre->topLevelItem(1)->text(1), veille);
            EXPECT_EQ(arbre->topLevelItem(3)->text(1), FormatMontant(b->QuantiteRestes()));
            QString designation = module.db_ARTICLES.FieldByName("DESIGNATION").AsString();
            EXPECT_EQ(arbre->topLevelItem(0)->text(0), "Quantité en Stock (" + designation + ")");
        }
        const auto& t = liste->Totals();
        // The value before the day's movements, from which the other figures follow. With t[5] =
        // 80, t[6] = 50 and t[7] = 30 it is 100; entries t[8] = 40 bring the total to 140, and
        // withdrawals t[9] = 25 leave 115 at the end of the day.
        const double veille = t[5] + t[6] - t[7];
        EXPECT_EQ(label("LValeurVeille"), FormatMontant(veille));
        EXPECT_EQ(label("LValeurEntrees"), FormatMontant(t[8]));
        EXPECT_EQ(label("LTotal"), FormatMontant(veille + t[8]));
        EXPECT_EQ(label("LValeurSorties"), FormatMontant(t[9]));
        EXPECT_EQ(label("LValeurCeJour"), FormatMontant(veille + t[8] - t[9]));
        // In the order of the tree's rows, which start at 5: LTotal, at index 2, is compared with
        // row 7. Changing the order here breaks the match.
        const char* lignes[] = {"LValeurVeille", "LValeurEntrees", "LTotal", "LValeurSorties",
                                "LValeurCeJour"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(arbre->topLevelItem(5 + i)->text(1), label(lignes[i]));
        }
        EXPECT_EQ(arbre->topLevelItem(4)->text(0), "Magasin au " + jour.toString("dd/MM/yyyy"));
        EXPECT_EQ(label("LMagasinCeJour"), FormatMontant(liste->ValeurMagasinFinJournee()));
    }
    // Rows 8 and 9 are the withdrawals and the day's closing value, as matched in the loop above;
    // row 4 is the dated heading.
    EXPECT_EQ(arbre->topLevelItem(8)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(arbre->topLevelItem(9)->foreground(1).color(), QColor(Qt::yellow));
    EXPECT_EQ(arbre->topLevelItem(4)->foreground(0).color(), QColor(255, 255, 128));

    // History: the sheet's day is the selected row; a double click on another row moves the
    // sheet there and shows the movements tab.
    auto* pc = fenetre.findChild<QTabWidget*>("PC0");
    pc->setCurrentWidget(fenetre.findChild<QWidget*>("TSHistorique"));
    auto* h = fenetre.findChild<QTreeWidget*>("LVHistorique");
    ASSERT_GT(h->topLevelItemCount(), 10);
    // The row carries its date as data under Qt::UserRole, so the test need not parse the text
    // shown.
    const QDate jourHistorique = h->topLevelItem(8)->data(0, Qt::UserRole).toDate();
    fenetre.ChangerJour(jourHistorique);
    // Leaving the tab and coming back makes the window select the row on showing the history,
    // which is the moment checked here.
    pc->setCurrentWidget(fenetre.findChild<QWidget*>("TSMouvements"));
    pc->setCurrentWidget(fenetre.findChild<QWidget*>("TSHistorique"));
    ASSERT_NE(h->currentItem(), nullptr);
    EXPECT_EQ(h->currentItem()->text(0), jourHistorique.toString("dd/MM/yyyy"));
    // The first row is the opening stock, dated the day before the demo year begins.
    EXPECT_EQ(h->topLevelItem(0)->text(0), "31/12/2008");
    // A row other than the selected one (5 against 8), so the double click has to change the day
    // to pass.
    QTreeWidgetItem* autre = h->topLevelItem(5);
    const QDate date = autre->data(0, Qt::UserRole).toDate();
    // visualItemRect gives viewport coordinates, so the row must be scrolled into view first or
    // the click would land outside the viewport.
    h->scrollToItem(autre);
    const QPoint centre = h->visualItemRect(autre).center();
    // A double click as a mouse makes it: a click, then the second press.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(fenetre.ListeDenrees()->WorkingDate(), date);
    EXPECT_EQ(pc->currentWidget()->objectName(), "TSMouvements");
    // The opening row leads nowhere.
    pc->setCurrentWidget(fenetre.findChild<QWidget*>("TSHistorique"));
    h->scrollToTop();
    const QPoint premier = h->visualItemRect(h->topLevelItem(0)).center();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, premier);
    QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, premier);
    // The day is still the one reached from row 5 and the history tab is still shown: the double
    // click was ignored.
    EXPECT_EQ(fenetre.ListeDenrees()->WorkingDate(), date);
    EXPECT_EQ(pc->currentWidget()->objectName(), "TSHistorique");
}

// Every control a user reaches has a name a screen reader can say.
TEST(EtatsFenetre, EveryControlHasAnAccessibleName) {
    FenetreQorda q;
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    auto* pc = q.w<QTabWidget>("PC0");
    // Each page is shown in turn, because widgets on a hidden page are not visible and would be
    // skipped below.
    for (int i = 0; i < pc->count(); ++i) {
        pc->setCurrentIndex(i);
        for (QWidget* w : q.fenetre().findChildren<QWidget*>()) {
            // QHeaderView derives from QAbstractItemView, so headers match this test too and are
            // excluded separately.
            const bool controle =
                qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w);
            // Headers are read as part of their grid.
            if (!controle || !w->isVisible() || qobject_cast<QHeaderView*>(w)) {
                continue;
            }
            QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(ai, nullptr);
            // Asks for the name as Qt gives it to assistive tools, so it may come from the
            // widget's own text or from a name set on it. Blanks alone do not count.
            EXPECT_FALSE(ai->text(QAccessible::Name).trimmed().isEmpty())
                << qPrintable(w->objectName()) << " " << w->metaObject()->className();
        }
    }
    // A value label is named after its caption.
    EXPECT_EQ(q.w("LRestesQte")->accessibleName(), "Restes à la fin de la journée Quantité");
    EXPECT_EQ(q.w("DBF_nom_prenom")->accessibleName(), "Nom du Fournisseur");
}

// The file named on the command line opens without becoming the default file.
TEST(EtatsFenetre, CommandLineFileLeavesTheDefault) {
    qtest::ScopedHome home;
    TCVLib lib(TImprimantesSysteme{});
    FenetreQorda q;
    // The default is set to another path, so the checks below can tell the two apart: the window
    // opens the command line's file while the profile keeps this one.
    Profile().Ecrire("DATABASENAME", "/ailleurs/DOS1_2008.MDB");
    q.fenetre().SetFichierLigneCommande(q.fichier().chemin());
    q.action("Action_connect")->trigger();
    EXPECT_EQ(q.module().CheminBase, q.fichier().chemin());
    EXPECT_EQ(Profile().Lire("DATABASENAME"), "/ailleurs/DOS1_2008.MDB");
}

TEST(EtatsFenetre, ArchiveListsTheFilesAndRefusesToDeleteTheOpenOne) {
    qtest::ScopedHome home;
    TCVLib lib(TImprimantesSysteme{});
    FenetreQorda q;
    ASSERT_NO_FATAL_FAILURE(q.connecter());
    const QDir archive(QDir(home.path()).filePath("databases"));
    ASSERT_TRUE(QDir().mkpath(archive.path()));
    ASSERT_TRUE(QFile::copy(q.fichier().chemin(), archive.filePath("DOS1_2008.MDB")));
    ASSERT_TRUE(QFile::copy(q.fichier().chemin(), archive.filePath("DOS2_2009.mdb")));
    // Present in the folder but not listed: of three files only the two named DOS1_2008.MDB and
    // DOS2_2009.mdb are expected, so the extension's case does not matter but the name does.
    qtest::writeFile(archive.filePath("AUTRE.MDB"), "x");
    q.onglet("TSArchive");
    auto* liste = q.w<QListWidget>("LBArchive");
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(0)->text(), "DOS1_2008.MDB");

    // Deleting asks first; Cancel keeps the file.
    liste->setCurrentRow(0);
    // The answer is queued before the click, since the question appears during the click.
    q.dialogues().answer(QMessageBox::Cancel);
    QTest::mouseClick(q.w<QPushButton>("BSupprimer"), Qt::LeftButton);
    ASSERT_EQ(q.dialogues().asked().size(), 1);
    EXPECT_EQ(q.dialogues().asked()[0].text,
              " Voulez vous confirmer la suppression du fichier DOS1_2008.MDB ? ");
    EXPECT_TRUE(QFile::exists(archive.filePath("DOS1_2008.MDB")));
    q.dialogues().answer(QMessageBox::Ok);
    QTest::mouseClick(q.w<QPushButton>("BSupprimer"), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(archive.filePath("DOS1_2008.MDB")));
    EXPECT_EQ(liste->count(), 1);

    // Opening the archive keeps the default file; the open file cannot be deleted.
    Profile().Ecrire("DATABASENAME", q.fichier().chemin());
    // After the deletion, row 0 is DOS2_2009.mdb, the only file left in the list.
    liste->setCurrentRow(0);
    QTest::mouseClick(q.w<QPushButton>("BOuvrir"), Qt::LeftButton);
    EXPECT_EQ(q.module().CheminBase, archive.filePath("DOS2_2009.mdb"));
    EXPECT_EQ(Profile().Lire("DATABASENAME"), q.fichier().chemin());
    EXPECT_EQ(q.w<QTabWidget>("PC0")->currentWidget()->objectName(), "TSMouvements");
    q.onglet("TSArchive");
    liste->setCurrentRow(0);
    QTest::mouseClick(q.w<QPushButton>("BSupprimer"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(archive.filePath("DOS2_2009.mdb")));
    // asked() keeps adding up: one question for Cancel, one for Ok. Still two here means that the
    // open file was refused without asking for confirmation.
    EXPECT_EQ(q.dialogues().asked().size(), 2);
}

} // namespace
