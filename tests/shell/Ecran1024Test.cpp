// On a 1024×768 screen (the office PCs of schools), a 1366×768 school laptop and a 1920×1080
// laptop at 150 % (1280×720 pixels of layout): the main window shows every figure without
// scrolling, and every form of the program fits the screen with its buttons in reach. test_ecran
// runs on the first offscreen screen (ecran-1024x768.json), test_ecran_hd on the second
// (ecran-1920x1080.json and QT_SCALE_FACTOR=1.5).

#include "FenetreQorda.h"
#include "TestDirs.h"
#include "UFCHECKPWD.h"
#include "UFChangePassword.h"
#include "UFConvertir.h"
#include "UFDLGPrint.h"
#include "UFEffectifs.h"
#include "UFIdentiteOrganisme.h"
#include "UFMENU_HEBDOMADAIRE_AR.h"
#include "UFMENU_HEBDOMADAIRE_FR.h"
#include "UFMenuRepas.h"
#include "UFOptions.h"
#include "UFPWD.h"
#include "UFPrepareDos.h"
#include "UFProgression.h"
#include "UFRIB.h"
#include "UFUpdateUser.h"
#include "UFUserList.h"
#include "UFZoom.h"
#include "UOperationsGestion.h"
#include "UPrevForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using qtest::FenetreQorda;

namespace {

QRect Ecran() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString Rect(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// A label shows its whole text.
void TexteEntier(const QLabel* l) {
    EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
        << qPrintable(l->objectName()) << " cuts \"" << qPrintable(l->text()) << '"';
}

// The form, shown as the program shows it, lies on the screen with every button in reach.
void Tient(QDialog& d) {
    const QString nom = QString::fromLatin1(d.metaObject()->className());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d)) << qPrintable(nom);
    QApplication::processEvents();
    const QRect ecran = Ecran();
    EXPECT_TRUE(ecran.contains(d.frameGeometry()))
        << qPrintable(nom) << " at " << qPrintable(Rect(d.frameGeometry())) << " on "
        << qPrintable(Rect(ecran));
    const QSize minimum = d.minimumSizeHint().expandedTo(d.minimumSize());
    EXPECT_LE(minimum.width(), ecran.width()) << qPrintable(nom);
    EXPECT_LE(minimum.height(), ecran.height()) << qPrintable(nom);
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&d) || qobject_cast<QScrollArea*>(b->parentWidget())) {
            continue;
        }
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        EXPECT_TRUE(ecran.contains(r)) << qPrintable(nom) << ": \"" << qPrintable(b->text())
                                       << "\" at " << qPrintable(Rect(r));
    }
}

int Verifier(QDialog& d) {
    Tient(d);
    return QDialog::Rejected;
}

class Ecran1024 : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Ecran().size() == QSize(1024, 768) || Ecran().size() == QSize(1280, 720) ||
                    Ecran().size() == QSize(1366, 768))
            << "run on 1024x768, 1366x768 or 1920x1080 at 150 %, not on "
            << qPrintable(Rect(Ecran()));
        BrancherEditeurs(q.fenetre());
        ASSERT_NO_FATAL_FAILURE(q.connecter());
        // Maximised: the whole screen.
        q.fenetre().setGeometry(Ecran());
        QApplication::processEvents();
    }
    qtest::ScopedHome home; // documents a test prints stay out of the user's folders
    FenetreQorda q;
};

TEST_F(Ecran1024, MainWindowShowsEveryFigureWithoutScrolling) {
    // Amounts of a real store.
    for (int f = 0; f < ISheetFigures::NombreFigures; ++f) {
        q.fenetre().setFigure(ISheetFigures::Figure(f), QStringLiteral("16 742 727.25"));
    }
    q.fenetre().figuresWritten();
    QApplication::processEvents();

    auto* defilement = q.w<QScrollArea>("SBFenetre");
    ASSERT_NE(defilement, nullptr);
    EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(defilement->verticalScrollBar()->isVisible());
    const QRect vue = defilement->viewport()->rect();
    const char* const figures[] = {"LMagasinVeilleQte", "LMagasinVeilleEntreesQte",
                                   "LRestesQte",        "LValeurVeille",
                                   "LValeurEntrees",    "LTotal",
                                   "LValeurSorties",    "LValeurCeJour"};
    // On a short screen the figure groups give their room to the day's movements: the summary
    // below, which repeats every figure, is then where they are read (checked below).
    const bool groupes = q.w("GBQuantites")->isVisibleTo(&q.fenetre());
    for (const char* nom : figures) {
        auto* l = q.w<QLabel>(nom);
        if (!groupes) {
            continue;
        }
        TexteEntier(l);
        const QRect r(l->mapTo(defilement->viewport(), QPoint(0, 0)), l->size());
        EXPECT_TRUE(vue.contains(r)) << nom << " at " << qPrintable(Rect(r));
    }
    for (const char* titre : {"LTMagasinVeilleEntreesQte", "LTRestesQte", "LTValeurCeJour"}) {
        if (groupes) {
            TexteEntier(q.w<QLabel>(titre));
        }
    }
    // Six rows of the day's movements at least.
    auto* mouvements = q.w<QTableView>("DBGrid2");
    EXPECT_GE(mouvements->viewport()->height(),
              6 * mouvements->verticalHeader()->defaultSectionSize());

    // The summary's amounts, whole and in view.
    auto* arbre = q.w<QTreeWidget>("VST1");
    const int finMontants =
        arbre->header()->sectionViewportPosition(1) + arbre->header()->sectionSize(1);
    EXPECT_LE(finMontants, arbre->viewport()->width());
    for (int ligne : {1, 2, 3, 5, 6, 7, 8, 9}) {
        EXPECT_EQ(arbre->topLevelItem(ligne)->text(1), QStringLiteral("16 742 727.25"))
            << "row " << ligne + 1;
    }
    for (int i = 0; i < arbre->topLevelItemCount(); ++i) {
        const QString texte = arbre->topLevelItem(i)->text(1);
        const QRect r = arbre->visualItemRect(arbre->topLevelItem(i));
        EXPECT_TRUE(arbre->viewport()->rect().contains(r)) << "row " << i + 1;
        QFontMetrics fm(arbre->topLevelItem(i)->font(1));
        EXPECT_GE(arbre->header()->sectionSize(1), fm.horizontalAdvance(texte)) << "row " << i + 1;
    }

    // Every column of the articles, "Restes" included.
    auto* articles = q.w<QTableView>("DBGrid1");
    const int derniere = articles->model()->columnCount() - 1;
    EXPECT_LE(articles->columnViewportPosition(derniere) + articles->columnWidth(derniere),
              articles->viewport()->width());
    EXPECT_GE(q.w<QLineEdit>("EFiltreArticles")->width(), 120);
    TexteEntier(q.w<QLabel>("LOrganisme"));

    // "Quitter" is on the toolbar, not in its overflow.
    auto* barre = q.w<QToolBar>("ToolBar1");
    QWidget* quitter = barre->widgetForAction(q.action("Action_exit"));
    ASSERT_NE(quitter, nullptr);
    EXPECT_TRUE(quitter->isVisible());
    EXPECT_TRUE(barre->rect().contains(QRect(quitter->pos(), quitter->size())));

    // The menu tab's figures too.
    q.onglet("TSMenu");
    for (const char* nom : {"LPersonnes", "LSortiesJour", "LDepensePersonne", "LMagasinCeJour"}) {
        auto* l = q.w<QLabel>(nom);
        l->setText(QStringLiteral("16 742 727.25"));
        TexteEntier(l);
        const QRect r(l->mapTo(defilement->viewport(), QPoint(0, 0)), l->size());
        EXPECT_TRUE(vue.contains(r)) << nom << " at " << qPrintable(Rect(r));
    }
}

// Without a file (before the first opening, after "Déconnexion") the header keeps the height it
// has above the tabs instead of spreading its labels over the whole window.
TEST_F(Ecran1024, HeaderKeepsItsHeightWithoutAFile) {
    QWidget* entete = q.w("PEntete");
    const int hauteur = entete->height();
    EXPECT_LT(hauteur, Ecran().height() / 4);
    q.action("Action_disconnect")->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(q.w("PC0")->isVisible());
    EXPECT_EQ(entete->height(), hauteur);
}

// Every tab shows whole: no scroll bar on the window; the menu tab's boxes, the hospitalised
// staff grid with two rows and its buttons in view.
TEST_F(Ecran1024, EveryTabShowsWithoutScrolling) {
    auto* defilement = q.w<QScrollArea>("SBFenetre");
    ASSERT_NE(defilement, nullptr);
    for (const char* onglet :
         {"TSMouvements", "TSMenu", "TSHistorique", "TSFournisseurs", "TSArchive"}) {
        q.onglet(onglet);
        QApplication::processEvents();
        EXPECT_FALSE(defilement->verticalScrollBar()->isVisible()) << onglet;
        EXPECT_FALSE(defilement->horizontalScrollBar()->isVisible()) << onglet;
    }
    q.onglet("TSMenu");
    QApplication::processEvents();
    const QRect vue = defilement->viewport()->rect();
    for (const char* nom :
         {"DBMemo1", "DBMemo2", "DBMemo3", "DBMemo4", "BEditerMenu", "BSupprimerMenu",
          "SGEffectifs", "SGRecap", "DBGrid5", "BPhAjouter", "BPhModifier", "BPhSupprimer"}) {
        QWidget* w = q.w(nom);
        const QRect r(w->mapTo(defilement->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(vue.contains(r)) << nom << " at " << qPrintable(Rect(r));
    }
    // Every category of people fed, none behind a scroll bar.
    auto* effectifs = q.w<QTableWidget>("SGEffectifs");
    ASSERT_GE(effectifs->rowCount(), 7);
    EXPECT_GE(effectifs->viewport()->height(),
              effectifs->rowCount() * effectifs->verticalHeader()->defaultSectionSize());
    EXPECT_FALSE(effectifs->verticalScrollBar()->isVisible());
    auto* personnel = q.w<QTableView>("DBGrid5");
    EXPECT_GE(personnel->viewport()->height(),
              2 * personnel->verticalHeader()->defaultSectionSize());
    auto* memo = q.w<QWidget>("DBMemo1");
    EXPECT_GE(memo->height(), 2 * memo->fontMetrics().height()) << "two lines of a menu";
}

// Every heading of the window's grids reads whole; the day's movements show every column
// without scrolling sideways, their figures as wide as before.
TEST_F(Ecran1024, GridHeadingsReadWhole) {
    const std::pair<const char*, const char*> grilles[] = {
        {"TSMouvements", "DBGrid1"},   {"TSMouvements", "DBGrid2"}, {"TSFournisseurs", "DBGrid3"},
        {"TSFournisseurs", "DBGrid4"}, {"TSMenu", "DBGrid5"},
    };
    for (const auto& [onglet, nom] : grilles) {
        q.onglet(onglet);
        auto* grille = q.w<QTableView>(nom);
        ASSERT_NE(grille, nullptr) << nom;
        QHeaderView* entete = grille->horizontalHeader();
        for (int i = 0; i < entete->count(); ++i) {
            if (entete->isSectionHidden(i)) {
                continue;
            }
            const QString titre = grille->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(entete->sectionSize(i), entete->sectionSizeHint(i))
                << nom << ": \"" << qPrintable(titre) << '"';
        }
    }
    q.onglet("TSMouvements");
    auto* mouvements = q.w<QTableView>("DBGrid2");
    const int derniere = mouvements->model()->columnCount() - 1;
    EXPECT_LE(mouvements->columnViewportPosition(derniere) + mouvements->columnWidth(derniere),
              mouvements->viewport()->width());
    EXPECT_FALSE(mouvements->horizontalScrollBar()->isVisible());
    const int chiffres = mouvements->fontMetrics().horizontalAdvance(QStringLiteral("99 999.99"));
    for (int i : {2, 3}) {
        EXPECT_GE(mouvements->columnWidth(i), chiffres + 12) << "column " << i;
    }
    // The store's history: every column in view, each heading's lines whole.
    q.onglet("TSHistorique");
    auto* historique = q.w<QTreeWidget>("LVHistorique");
    ASSERT_NE(historique, nullptr);
    QHeaderView* colonnes = historique->header();
    const int fin = colonnes->sectionViewportPosition(colonnes->count() - 1) +
                    colonnes->sectionSize(colonnes->count() - 1);
    EXPECT_LE(fin, historique->viewport()->width());
    for (int i = 0; i < colonnes->count(); ++i) {
        for (const QString& ligne : historique->headerItem()->text(i).split(u'\n')) {
            EXPECT_GE(colonnes->sectionSize(i),
                      colonnes->fontMetrics().horizontalAdvance(ligne) + 12)
                << qPrintable(ligne);
        }
    }
    // The invoices' amounts in view beside their dates.
    q.onglet("TSFournisseurs");
    auto* factures = q.w<QTableView>("DBGrid4");
    EXPECT_LE(factures->columnViewportPosition(4) + factures->columnWidth(4),
              factures->viewport()->width());
    EXPECT_GE(factures->columnWidth(4), chiffres + 12);
}

// The editors opened from the window's actions, as a user opens them.
TEST_F(Ecran1024, EveryEditorFits) {
    const std::pair<const char*, const char*> cas[] = {
        {"TSMouvements", "Action_ajouter_article"},
        {"TSMouvements", "Action_ajouter_mvt_entree"},
        {"TSMouvements", "Action_ajouter_mvt_sortie"},
        {"TSFournisseurs", "Action_ajouter_four"},
        {"TSFournisseurs", "Action_ajouter_facture"},
        {"TSMenu", "Action_ph_ajouter"},
    };
    for (const auto& [onglet, action] : cas) {
        SCOPED_TRACE(action);
        q.onglet(onglet);
        ASSERT_TRUE(q.action(action)->isEnabled());
        q.dialogues().answerForm(Verifier);
        q.action(action)->trigger();
        EXPECT_TRUE(q.dialogues().scriptDone()) << qPrintable(q.dialogues().transcript());
    }
    QString rib = QStringLiteral("00100101123456789000");
    const std::pair<const char*, std::function<void()>> directs[] = {
        {"EditerEffectifs", [this] { EditerEffectifs(&q.fenetre()); }},
        {"EditerMenuRepas", [this] { EditerMenuRepas(2, &q.fenetre()); }},
        {"EditerRIB", [&] { EditerRIB(rib, true, &q.fenetre()); }},
        {"EditerOptions", [this] { EditerOptions(&q.fenetre()); }},
        {"EditerIdentiteOrganisme", [this] { EditerIdentiteOrganisme(&q.fenetre()); }},
    };
    for (const auto& [nom, ouvrir] : directs) {
        SCOPED_TRACE(nom);
        q.dialogues().answerForm(Verifier);
        ouvrir();
        EXPECT_TRUE(q.dialogues().scriptDone()) << qPrintable(q.dialogues().transcript());
    }
}

// The print menu with the parameters of each of its documents; a document without parameters
// opens its preview, which must fit too.
TEST_F(Ecran1024, PrintMenuAndEveryDocumentPanelFit) {
    int panneaux = 0;
    bool apercuAttendu = false;
    const auto attendreApercu = [&] {
        if (!apercuAttendu) {
            apercuAttendu = true;
            q.dialogues().answerForm([&apercuAttendu](QDialog& d) {
                apercuAttendu = false;
                return Verifier(d);
            });
        }
    };
    q.dialogues().answerForm([&](QDialog& d) {
        Tient(d);
        auto* liste = d.findChild<QListWidget*>(QStringLiteral("LBDocuments"));
        auto* suivant = d.findChild<QAbstractButton*>(QStringLiteral("BSuivant"));
        auto* precedent = d.findChild<QAbstractButton*>(QStringLiteral("BPrecedent"));
        EXPECT_TRUE(liste && suivant && precedent);
        for (int i = 0; liste && i < liste->count(); ++i) {
            liste->setCurrentRow(i);
            if (!suivant->isEnabled() || liste->item(i)->text().contains(QStringLiteral("Excel"))) {
                continue; // a separator, or a spreadsheet opened outside the program
            }
            SCOPED_TRACE(liste->item(i)->text().toStdString());
            attendreApercu();
            suivant->click();
            if (!precedent->isVisible()) {
                continue; // printed at once, without parameters
            }
            ++panneaux;
            Tient(d);
            precedent->click();
        }
        return int(QDialog::Rejected);
    });
    q.action("Action_imprimer")->trigger();
    EXPECT_GT(panneaux, 5);
    if (apercuAttendu) {
        QDialog vide; // takes the answer no document asked for
        Dialogs().execForm(vide);
    }
}

// Forms opened from elsewhere (the opening, the print preview, the user list), made directly.
TEST_F(Ecran1024, OtherFormsFit) {
    TListeUtilisateurs utilisateurs;
    TFCHECKPWD login({QStringLiteral("ADMIN")}, {QString()});
    Tient(login);
    TFPWD pwd;
    Tient(pwd);
    TFChangePassword changer(QString(), QStringLiteral("ADMIN"));
    Tient(changer);
    TFUpdateUser utilisateur(QStringLiteral("ADMIN"), QStringLiteral("A"), false);
    Tient(utilisateur);
    TFUserList liste(utilisateurs);
    Tient(liste);
    TFMENU_HEBDOMADAIRE_FR fr;
    Tient(fr);
    TFMENU_HEBDOMADAIRE_AR ar;
    Tient(ar);
    TFConvertir convertir(QStringLiteral("/tmp/DOS1_2009.MDB"));
    Tient(convertir);
    TFPrepareDos preparer(QStringLiteral("/tmp"));
    Tient(preparer);
    TFProgression progression;
    Tient(progression);
    TFZoom zoom(100);
    Tient(zoom);
    TFDLGPrint impression(1, 3);
    Tient(impression);
    TPrevForm apercu;
    Tient(apercu);
}

} // namespace
