// The print menu through its real forms: the list, the parameter page of each document, the
// keyboard path, and what reaches the document.

#include "FichierGestion.h"
#include "UCVLocale.h"
#include "UCorvanta_Print.h"
#include "UDocument.h"
#include "UListeDenrees.h"
#include "UMenuEditions.h"
#include "URemplirCatalogue.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

using qtest::FichierGestion;
using qtest::J;

namespace {

using TD = TTypeDocument;

// One call of a registered document: the type it was registered under and a copy of the parameters
// as they stood then, so later edits in the form do not change what was recorded.
struct Appel {
    TTypeDocument type;
    TParametresEdition p;
};

// Finds a child by object name and class; the default class accepts any widget. A missing child is
// recorded as a failure and null is returned, so a caller expecting absence must use findChild
// directly.
template <class T = QWidget>
T* w(const QWidget& d, const char* nom) {
    T* x = d.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(x, nullptr) << nom;
    return x;
}

// Empty when nothing has the focus, so a comparison with a field's name fails instead of crashing.
QString focus() {
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

// The line of the list whose title is `titre`, -1 when absent.
int ligne(const QWidget& d, const QString& titre) {
    const auto* l = w<QListWidget>(d, "LBDocuments");
    for (int i = 0; i < l->count(); ++i) {
        // The title is matched behind its number, because the number shifts with the organisation:
        // "Stock" finds "01 - Stock". The leading " - " keeps a title from matching the mere last
        // words of a longer one.
        if (l->item(i)->text().endsWith(QStringLiteral(" - ") + titre)) {
            return i;
        }
    }
    return -1;
}

// The names of the panel's fields that are shown, top to bottom.
QStringList champsMontres(const QWidget& d) {
    QList<QWidget*> champs;
    for (const char* nom : {"ECode_art", "ECode_four", "ENum_facture", "EJournee", "EPeriode_du",
                            "EPeriode_au", "EFaitle", "LBModele"}) {
        QWidget* c = w(d, nom);
        // isHidden() looks at the widget's own state, whereas isVisible() would also be false for
        // a field whose parent is not on screen.
        if (c != nullptr && !c->isHidden()) {
            champs << c;
        }
    }
    // The names are listed above in a fixed order that need not be the one on screen; sorting by y
    // gives the order the user sees.
    std::sort(champs.begin(), champs.end(),
              [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    QStringList noms;
    for (const QWidget* c : champs) {
        noms << c->objectName();
    }
    return noms;
}

// Runs the real menu on a catalogue whose documents print nothing: each records its call in appels
// and then runs the pendant hook. A test opens the menu with ouvrir, drives the form from its
// script and compares appels with what was chosen.
class MenuEditionsTest : public testing::Test {
protected:
    void SetUp() override {
        // Fixes today as 4 March 2009, from which the expected default dates are worked out.
        f.module().Aujourdhui = [] { return J(4, 3); };
        // These parameters are shared by the whole program and outlive a menu, so they are reset
        // to keep one test's entries out of the next.
        ParametresEdition() = TParametresEdition{};
        liste = std::make_unique<TListeDenrees>(nullptr, J(4, 3));
        for (TTypeDocument type : kTypesDocument) {
            catalogue.Enregistrer(
                type, [this, type](const TParametresEdition& p, TContexteDocument& ctx) {
                    appels.push_back({type, p});
                    // Addresses are compared: the document must get the very list given to the
                    // menu, not an equal one.
                    EXPECT_EQ(&ctx.Liste(), liste.get());
                    // The call is recorded before the hook runs, so a hook that throws still
                    // leaves its entry in appels.
                    if (pendant) {
                        pendant();
                    }
                    return true;
                });
        }
    }

    // Opens the menu; `script` drives the form once it is on screen.
    void ouvrir(std::optional<TTypeDocument> type, const std::function<void(QDialog&)>& script) {
        // Without a script no answer is queued, which suits a choice expected to print without
        // showing the form.
        if (script) {
            f.dialogues().answerForm([&script](QDialog& d) {
                // The form must be shown and active before the script runs, since Qt reports a
                // focus widget for the active window only and the scripts check the focus.
                d.show();
                QApplication::setActiveWindow(&d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                script(d);
                d.close();
                return int(QDialog::Rejected);
            });
        }
        // The services take plain pointers; the fixture keeps ownership of the catalogue and the
        // list, which must outlive the call to MenuEditions.
        TServicesEditions s;
        s.catalogue = &catalogue;
        s.liste = liste.get();
        MenuEditions(type, s);
        // Catches a queued script that did not run, whose expectations would otherwise go
        // unchecked without a word.
        EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    }

    // Chooses the line of `titre` and presses "Suivant >>".
    static void choisir(QDialog& d, const QString& titre) {
        // A failed ASSERT leaves this helper only; the script that called it carries on with its
        // next step.
        const int i = ligne(d, titre);
        ASSERT_GE(i, 0) << titre.toStdString();
        w<QListWidget>(d, "LBDocuments")->setCurrentRow(i);
        QTest::mouseClick(w<QPushButton>(d, "BSuivant"), Qt::LeftButton);
    }

    // Declared first, so it is built before the members below and destroyed after them.
    FichierGestion f;
    std::unique_ptr<TListeDenrees> liste;
    TCatalogueDocuments catalogue;
    std::vector<Appel> appels;
    // Called inside each document run when set; empty by default.
    std::function<void()> pendant;
};

} // namespace

TEST_F(MenuEditionsTest, InvoiceActionOpensOnTheInvoicePageWithoutWayBack) {
    // A type given at the start skips the list: the form opens on that type's parameter page, and
    // with no list to return to, "BPrecedent" is disabled.
    ouvrir(TD::FactureAchat, [this](QDialog& d) {
        EXPECT_EQ(w<QLabel>(d, "LTitle")->text(), QStringLiteral("Facture d'Achat"));
        EXPECT_TRUE(w(d, "PListe")->isHidden());
        EXPECT_FALSE(w(d, "BPrecedent")->isEnabled());
        EXPECT_TRUE(w(d, "GBLangue")->isHidden());
        // The document runs within the click, so its call can be checked on the next line.
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        // On failure this leaves the script alone; ouvrir still closes the form.
        ASSERT_EQ(appels.size(), 1u);
        EXPECT_EQ(appels[0].type, TD::FactureAchat);
        // The form stays, ready for another document; the way back stays closed.
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(w(d, "BPrecedent")->isEnabled());
        EXPECT_TRUE(w(d, "BImprimer")->isEnabled());
    });
}

TEST_F(MenuEditionsTest, DocumentsWithoutParametersPrintAtOnce) {
    // With no type given the menu opens on its list. Each choice below prints straight from there,
    // so the list must still be showing after it.
    ouvrir(std::nullopt, [this](QDialog& d) {
        EXPECT_FALSE(w(d, "GBLangue")->isVisible());
        choisir(d, QStringLiteral("Stock"));
        choisir(d, QStringLiteral("Liste des Fournisseurs"));
        // A double click is the same as "Suivant >>".
        auto* l = w<QListWidget>(d, "LBDocuments");
        l->setCurrentRow(ligne(d, QStringLiteral("Feuille de Cons. Journal.Global (A3)")));
        // visualItemRect() answers in the viewport's coordinates, which is why the mouse events
        // are sent to the viewport and not to the list.
        const QPoint centre = l->visualItemRect(l->currentItem()).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, centre);
        EXPECT_FALSE(w(d, "PListe")->isHidden());
        // So is Enter on a line.
        l->setCurrentRow(ligne(d, QStringLiteral("Stock")));
        l->setFocus();
        QTest::keyClick(l, Qt::Key_Return);
    });
    // Four choices, four calls: the click and double click on the A3 sheet count as one print, and
    // the keyboard choice as another.
    ASSERT_EQ(appels.size(), 4u);
    EXPECT_EQ(appels[0].type, TD::Stock);
    EXPECT_EQ(appels[1].type, TD::ListeFournisseurs);
    EXPECT_EQ(appels[2].type, TD::FeuilleGlobaleA3);
    EXPECT_EQ(appels[3].type, TD::Stock);
    // The shared parameters keep the type of the last document printed.
    EXPECT_EQ(ParametresEdition().type, TD::Stock);

    // Preselected without a parameter page: printed without showing the form.
    appels.clear();
    // No form is scripted here: the single call has to come from MenuEditions itself.
    ouvrir(TD::Stock, nullptr);
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].type, TD::Stock);
}

TEST_F(MenuEditionsTest, SeparatorLinesCannotBeChosen) {
    ouvrir(std::nullopt, [this](QDialog& d) {
        auto* l = w<QListWidget>(d, "LBDocuments");
        const QString separateur(100, u'-');
        int separateurs = 0;
        for (int i = 0; i < l->count(); ++i) {
            if (l->item(i)->text() != separateur) {
                continue;
            }
            ++separateurs;
            l->setCurrentRow(i);
            QTest::mouseClick(w<QPushButton>(d, "BSuivant"), Qt::LeftButton);
            // A refused choice shows in two ways: the list stays in front, and the title, which a
            // chosen document would fill, stays empty.
            EXPECT_FALSE(w(d, "PListe")->isHidden()) << i;
            EXPECT_TRUE(w<QLabel>(d, "LTitle")->text().isEmpty()) << i;
        }
        // Also proves that the loop met the separators, as it would pass without testing anything
        // if their text changed.
        EXPECT_EQ(separateurs, 6);
    });
    EXPECT_TRUE(appels.empty());
}

TEST_F(MenuEditionsTest, NumberingCountsOnlyDocumentsAndCanteenEntries) {
    // The last entry's number is the count of documents, and the other lines are separators: 19
    // documents in 25 lines leave 6, 21 in 28 leave 7. The canteen organisation has two more
    // entries ahead of the "Crédence" sheet, which moves from 08 to 10.
    struct Cas {
        int organisme;
        const char* credence;
        int lignes;
        bool cantine;
    } cas[] = {{1, "08 - Feuille de Crédence (Magasin/Cuisine)", 25, false},
               {4, "10 - Feuille de Crédence (Magasin/Cuisine)", 28, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.organisme);
        // Set before the menu is opened, because the organisation decides which lines the list
        // holds.
        f.module().organisme = c.organisme;
        ouvrir(std::nullopt, [&c](QDialog& d) {
            auto* l = w<QListWidget>(d, "LBDocuments");
            EXPECT_EQ(l->count(), c.lignes);
            EXPECT_EQ(l->item(0)->text(), QStringLiteral("01 - Stock"));
            EXPECT_EQ(
                l->item(ligne(d, QStringLiteral("Feuille de Crédence (Magasin/Cuisine)")))->text(),
                QString::fromUtf8(c.credence));
            // ligne() gives -1 for an absent title, so the sign of the result tells whether the
            // canteen entry is there.
            EXPECT_EQ(ligne(d, QStringLiteral("Bon de Sortie Cantine (A4)(Excel)")) >= 0,
                      c.cantine);
            // The two extra canteen entries push this one from 16 to 18 and the last one from 19
            // to 21.
            EXPECT_EQ(l->item(ligne(d, QStringLiteral("Liste des Fournisseurs")))->text(),
                      QString::number(c.cantine ? 18 : 16) +
                          QStringLiteral(" - Liste des Fournisseurs"));
            // The count's documents come last.
            EXPECT_EQ(l->item(l->count() - 1)->text(),
                      QString::number(c.cantine ? 21 : 19) +
                          QStringLiteral(" - Denrées à surveiller"));
        });
    }
}

TEST_F(MenuEditionsTest, FaitLeTypedShortIsShownAsUnderstood) {
    ouvrir(std::nullopt, [this](QDialog& d) {
        // This document has a parameter page, so the choice opens that page instead of printing.
        choisir(d, QStringLiteral("Feuille de Crédence (Magasin/Cuisine)"));
        auto* e = w<QLineEdit>(d, "EFaitle");
        EXPECT_EQ(focus(), QStringLiteral("EFaitle"));
        EXPECT_EQ(e->text(), QStringLiteral("04/03/2009"));
        // Selecting the whole default date makes the typed characters replace it rather than add
        // to it.
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("5/3/09"));
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        // Printing rewrites the box in full form: "5/3/09" becomes "05/03/2009", so the user sees
        // which century was understood. The same day must reach the document, as checked after the
        // form closes.
        EXPECT_EQ(e->text(), QStringLiteral("05/03/2009"));
        // "<< Précédent" leads back to the list, the panel goes back to its own form.
        EXPECT_TRUE(w(d, "BPrecedent")->isEnabled());
        QTest::mouseClick(w<QPushButton>(d, "BPrecedent"), Qt::LeftButton);
        EXPECT_FALSE(w(d, "PListe")->isHidden());
        // findChild is used instead of w because the panel must be absent here, and w would record
        // that as a failure.
        EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("P1")), nullptr);
    });
    ASSERT_EQ(appels.size(), 1u);
    EXPECT_EQ(appels[0].type, TD::FeuilleCredence);
    EXPECT_EQ(appels[0].p.fait_le, J(5, 3));
}

TEST_F(MenuEditionsTest, EachTypeStacksItsFieldsAndFocusesTheFirst) {
    // The fields expected on each page from top to bottom, and the one that has the focus on
    // opening. That is the top field except on the invoice page, which starts on the invoice
    // number below the supplier's code.
    struct Cas {
        TTypeDocument type;
        QStringList champs;
        const char* focus;
    };
    const Cas cas[] = {
        {TD::FeuilleCredence, {"EFaitle"}, "EFaitle"},
        {TD::FactureAchat, {"ECode_four", "ENum_facture", "EFaitle", "LBModele"}, "ENum_facture"},
        {TD::EtatDepenses, {"EPeriode_du", "EPeriode_au", "EFaitle"}, "EPeriode_du"},
        {TD::StockParArticle, {"ECode_art", "EPeriode_du", "EPeriode_au", "EFaitle"}, "ECode_art"},
        {TD::EtatMensuelAlimentation, {"EJournee"}, "EJournee"},
        {TD::DepensesMensuelles, {"EJournee"}, "EJournee"},
        {TD::CarteMensuelleRepas, {"EJournee"}, "EJournee"},
        {TD::MenuHebdomadaire, {"EPeriode_du", "EPeriode_au", "LBModele"}, "EPeriode_du"},
        {TD::FicheFournisseur, {"ECode_four", "EPeriode_du", "EPeriode_au"}, "ECode_four"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(Numero(c.type));
        ouvrir(c.type, [&c](QDialog& d) {
            const QStringList champs = champsMontres(d);
            EXPECT_EQ(champs, c.champs);
            // From the top at 10, 6 pixels between fields, each beside its label.
            int haut = 10;
            for (const QString& nom : champs) {
                const QWidget* champ = d.findChild<QWidget*>(nom);
                EXPECT_EQ(champ->y(), haut) << nom.toStdString();
                // A field's label bears its name with the first letter changed to L: "EFaitle"
                // goes with "LFaitle".
                const QWidget* lib = d.findChild<QWidget*>(QString(nom).replace(0, 1, u'L'));
                // The list of models already begins with L, so the replacement would find the list
                // itself; its label has a name of its own.
                if (nom == QStringLiteral("LBModele")) {
                    lib = d.findChild<QWidget*>(QStringLiteral("LModele"));
                }
                EXPECT_TRUE(lib != nullptr && !lib->isHidden() && lib->y() == haut)
                    << nom.toStdString();
                // The taller of field and label sets the step. A field 24 high beside a label 16
                // high, at 10, puts the next one at 10 + 24 + 6 = 40.
                haut += std::max(champ->height(), lib ? lib->height() : 0) + 6;
            }
            EXPECT_EQ(focus(), QString::fromLatin1(c.focus));
        });
    }
}

TEST_F(MenuEditionsTest, DefaultsOfThePage) {
    // The period defaults differ by document: the expenses take the whole month of today, the
    // weekly menu the week from Sunday 1 to Saturday 7 March.
    struct Cas {
        TTypeDocument type;
        const char* champ;
        const char* attendu;
    };
    // Today is 4 March 2009 (a Wednesday), so is the sheet's day.
    const Cas cas[] = {
        {TD::EtatDepenses, "EPeriode_du", "01/03/2009"},
        {TD::EtatDepenses, "EPeriode_au", "31/03/2009"},
        {TD::StockParArticle, "ECode_art", "*"},
        {TD::EtatMensuelAlimentation, "EJournee", "04/03/2009"},
        {TD::MenuHebdomadaire, "EPeriode_du", "01/03/2009"},
        {TD::MenuHebdomadaire, "EPeriode_au", "07/03/2009"},
        {TD::FeuilleCredence, "EFaitle", "04/03/2009"},
    };
    for (const Cas& c : cas) {
        // The field is part of the trace because a type appears here once for each of its fields.
        SCOPED_TRACE(std::to_string(Numero(c.type)) + c.champ);
        ouvrir(c.type, [&c](QDialog& d) {
            EXPECT_EQ(w<QLineEdit>(d, c.champ)->text(), QString::fromLatin1(c.attendu));
        });
    }
    // Models: the invoice has none chosen, the weekly menu its first line.
    ouvrir(TD::FactureAchat, [](QDialog& d) {
        auto* m = w<QListWidget>(d, "LBModele");
        EXPECT_EQ(m->count(), 2);
        // No line is selected at first, and printing in that state is allowed: the document then
        // receives model -1.
        EXPECT_EQ(m->currentRow(), -1);
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
    });
    ouvrir(TD::MenuHebdomadaire, [](QDialog& d) {
        auto* m = w<QListWidget>(d, "LBModele");
        EXPECT_EQ(m->count(), 3);
        EXPECT_EQ(m->currentRow(), 0);
        // The model handed over is the row's index from 0, so the third line gives 2, and the
        // double click on the second gives 1.
        m->setCurrentRow(2);
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        // A double click on a model prints with it.
        const QPoint centre = m->visualItemRect(m->item(1)).center();
        QTest::mouseClick(m->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(m->viewport(), Qt::LeftButton, {}, centre);
    });
    ASSERT_EQ(appels.size(), 3u);
    EXPECT_EQ(appels[0].p.modele, -1);
    EXPECT_EQ(appels[1].p.modele, 2);
    EXPECT_EQ(appels[2].p.modele, 1);
    // The default week was not edited, yet it must be read from the boxes into the parameters.
    EXPECT_EQ(appels[1].p.periode_du, J(1, 3));
    EXPECT_EQ(appels[1].p.periode_au, J(7, 3));
}

TEST_F(MenuEditionsTest, EnterAndArrowsMoveBetweenShownFields) {
    ouvrir(TD::StockParArticle, [](QDialog&) {
        // Each step gives a key and the field it must lead to. Return, Enter and Down go forward,
        // Up goes back, and both directions wrap: Return on the last field leads to the first, and
        // Up from there returns to the last.
        const struct {
            int touche;
            const char* ensuite;
        } pas[] = {{Qt::Key_Return, "EPeriode_du"}, {Qt::Key_Down, "EPeriode_au"},
                   {Qt::Key_Up, "EPeriode_du"},     {Qt::Key_Enter, "EPeriode_au"},
                   {Qt::Key_Return, "EFaitle"},     {Qt::Key_Return, "ECode_art"},
                   {Qt::Key_Up, "EFaitle"}};
        ASSERT_EQ(focus(), QStringLiteral("ECode_art"));
        for (const auto& p : pas) {
            // The key goes to whichever field has the focus now, so each step starts where the one
            // before ended and their order matters.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(p.touche));
            EXPECT_EQ(focus(), QString::fromLatin1(p.ensuite)) << p.touche;
        }
    });
    // The invoice page ends on its model list, then wraps.
    ouvrir(TD::FactureAchat, [](QDialog& d) {
        w(d, "EFaitle")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focus(), QStringLiteral("LBModele"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Wrapping leads to the top field, not to the invoice number on which the page opened.
        EXPECT_EQ(focus(), QStringLiteral("ECode_four"));
    });
}

TEST_F(MenuEditionsTest, FieldsReadIntoTheParameters) {
    // An old end date left in the shared parameters; the first print below must carry the one
    // typed in the form instead.
    ParametresEdition().periode_au = J(9, 9, 2008);
    ouvrir(TD::StockParArticle, [](QDialog& d) {
        // Not a number gives 0 (all articles); a date that cannot be read stops "Imprimer >>"
        // with the reason beside its box.
        w<QLineEdit>(d, "ECode_art")->setText(QStringLiteral("*"));
        w<QLineEdit>(d, "EPeriode_du")->setText(QStringLiteral("2/2/2009"));
        // February has no 31st day: the text has the shape of a date but names none.
        w<QLineEdit>(d, "EPeriode_au")->setText(QStringLiteral("31/02/2009"));
        EXPECT_FALSE(w(d, "BImprimer")->isEnabled());
        auto* raison = d.findChild<QLabel*>(QStringLiteral("raison_EPeriode_au"));
        ASSERT_NE(raison, nullptr);
        EXPECT_TRUE(raison->isVisible());
        // The button is disabled, so this click must print nothing; the count of two calls after
        // the form closes depends on it.
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        // Six digits without separators are read as day, month and two-digit year: 280209 is 28
        // February 2009.
        w<QLineEdit>(d, "EPeriode_au")->setText(QStringLiteral("280209"));
        EXPECT_FALSE(raison->isVisible());
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        w<QLineEdit>(d, "ECode_art")->setText(QStringLiteral("12"));
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
    });
    ASSERT_EQ(appels.size(), 2u);
    EXPECT_EQ(appels[0].p.code_art, 0);
    EXPECT_EQ(appels[0].p.periode_du, J(2, 2));
    EXPECT_EQ(appels[0].p.periode_au, J(28, 2));
    EXPECT_EQ(appels[1].p.code_art, 12);
}

TEST_F(MenuEditionsTest, UnreadableDayOfTheMonthlyStatementsStops) {
    for (TTypeDocument type :
         {TD::EtatMensuelAlimentation, TD::DepensesMensuelles, TD::CarteMensuelleRepas}) {
        SCOPED_TRACE(Numero(type));
        // The three types share one fixture, so the calls of the type before must go for the count
        // of one to hold.
        appels.clear();
        ouvrir(type, [](QDialog& d) {
            // The day is refused where it is typed: no printing, the reason beside the box.
            w<QLineEdit>(d, "EJournee")->setText(QStringLiteral("32/13/2009"));
            EXPECT_FALSE(w(d, "BImprimer")->isEnabled());
            // Has no effect on the disabled button: the single call recorded comes from the second
            // click, once the day can be read.
            QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
            w<QLineEdit>(d, "EJournee")->setText(QStringLiteral("15/02/2009"));
            EXPECT_TRUE(w(d, "BImprimer")->isEnabled());
            QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        });
        ASSERT_EQ(appels.size(), 1u);
        EXPECT_EQ(appels[0].type, type);
        EXPECT_EQ(appels[0].p.journee, J(15, 2));
    }
    // Covers the forms of all three types: the refusal shows beside the box, so no message box may
    // have been raised.
    for (const qtest::Asked& a : f.dialogues().asked()) {
        EXPECT_NE(a.kind, qtest::Asked::Message) << a.text.toStdString();
    }
}

TEST_F(MenuEditionsTest, FailingDocumentBringsTheButtonsBack) {
    QStringList actifsPendant;
    // Runs in the middle of the document and has no handle on the form, so it looks through the
    // application's widgets for enabled buttons whose window is the menu. It then throws, as a
    // failing document would.
    pendant = [&actifsPendant] {
        for (QWidget* b : QApplication::allWidgets()) {
            if (qobject_cast<QPushButton*>(b) &&
                b->window()->objectName() == QStringLiteral("FCORVANTA_PRNMENU") &&
                b->isEnabled()) {
                actifsPendant << b->objectName();
            }
        }
        throw std::runtime_error("no such invoice");
    };
    ouvrir(std::nullopt, [this](QDialog& d) {
        choisir(d, QStringLiteral("Etat des Dépenses"));
        QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
        // The failed run counts as a call, and the exception must not leave the menu: the form is
        // still open to be used again.
        EXPECT_EQ(appels.size(), 1u);
        EXPECT_TRUE(d.isVisible());
        for (const char* b : {"BPrecedent", "BImprimer", "BAnnuler"}) {
            EXPECT_TRUE(w(d, b)->isEnabled()) << b;
        }
    });
    // While a document runs each button of the form must be disabled, so a second print cannot
    // start on top of it.
    EXPECT_TRUE(actifsPendant.isEmpty()) << actifsPendant.join(' ').toStdString();
}

TEST_F(MenuEditionsTest, ProgramDocumentsReachThePreviewFromTheMenu) {
    f.article(1, QStringLiteral("RIZ"), 10, 2);
    f.mouvement(1, 1, 10, J(2, 3), 5, 3);
    f.mouvement(2, 1, 22, J(4, 3), 4, 2);
    // Made again once the article and its movements are in the file; the list from SetUp dates
    // from before them.
    liste = std::make_unique<TListeDenrees>(nullptr, J(4, 3));
    TCatalogueDocuments programme;
    RemplirCatalogue(programme);
    // The flag tells whether the choice opens a parameter page, which then needs a click on
    // "BImprimer" to print.
    struct Cas {
        const char* titre;
        bool page;
    } cas[] = {{"Stock", false},
               {"Feuille de Cons. Journal.Global (A3)", false},
               {"Feuille de Crédence (Magasin/Cuisine)", true},
               {"Etat des Dépenses Mensuelles", true},
               {"MENU HEBDOMADAIRE", true}};
    QStringList apercus;
    // Scripted here rather than through ouvrir, which would use the fixture's recording catalogue
    // instead of the program's own.
    f.dialogues().answerForm([&](QDialog& d) {
        d.show();
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.titre);
            // The answer for the preview is queued before the choice, because the click does not
            // return until the preview has been closed.
            f.dialogues().answerForm([&apercus](QDialog& apercu) {
                apercus << apercu.windowTitle();
                return int(QDialog::Rejected);
            });
            const int avant = int(apercus.size());
            choisir(d, QString::fromUtf8(c.titre));
            if (c.page) {
                QTest::mouseClick(w<QPushButton>(d, "BImprimer"), Qt::LeftButton);
                // Back to the list, where the next turn of the loop makes its choice.
                QTest::mouseClick(w<QPushButton>(d, "BPrecedent"), Qt::LeftButton);
            }
            EXPECT_EQ(apercus.size(), avant + 1) << f.dialogues().transcript().toStdString();
        }
        return int(QDialog::Rejected);
    });
    TServicesEditions s;
    s.catalogue = &programme;
    s.liste = liste.get();
    MenuEditions(std::nullopt, s);
    EXPECT_TRUE(f.dialogues().scriptDone()) << f.dialogues().transcript().toStdString();
    for (const QString& t : apercus) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("Prévisualisation ["))) << t.toStdString();
    }
}

// The user's "Annuler" in the progress window: the document stops and no preview comes.
TEST_F(MenuEditionsTest, CancelledDocumentShowsNothing) {
    class Annulee final : public IProgressionDocument {
    public:
        explicit Annulee(int& demandes) : m_demandes(demandes) {}
        void Init(int, const QString&) override {}
        void Avancer(int) override {}
        // Counts the query and says yes, since the count is at least 1 after the increment. The
        // counter lives in the test because the menu owns and destroys this object; changing it
        // through a reference is allowed in a const method.
        bool Annule() const override { return ++m_demandes > 0; }

    private:
        int& m_demandes;
    };
    f.article(1, QStringLiteral("RIZ"), 10, 2);
    liste = std::make_unique<TListeDenrees>(nullptr, J(4, 3));
    TCatalogueDocuments programme;
    RemplirCatalogue(programme);
    int demandes = 0;
    f.dialogues().answerForm([](QDialog& d) {
        d.show();
        choisir(d, QStringLiteral("Stock"));
        choisir(d, QStringLiteral("Feuille de Cons. Journal.Global (A4)"));
        return int(QDialog::Rejected);
    });
    TServicesEditions s;
    s.catalogue = &programme;
    s.liste = liste.get();
    // Each run gets a new progress object, while the one counter adds up the queries of all of
    // them.
    s.progression = [&demandes] { return std::make_unique<Annulee>(demandes); };
    MenuEditions(std::nullopt, s);
    // Only the menu was shown: no preview form was asked for.
    EXPECT_TRUE(f.dialogues().scriptDone());
    EXPECT_EQ(f.dialogues().asked().size(), 1) << f.dialogues().transcript().toStdString();
    // Two documents were chosen, so at least two queries are expected if each asks once before
    // stopping.
    EXPECT_GE(demandes, 2);
}

TEST(CorvantaPrint, ArabicListReadsRightToLeft) {
    TCorvanta_Print menu(nullptr, nullptr);
    menu.AjouterDocument(1, QStringLiteral("Stock"), nullptr, QStringLiteral("المخزون"));
    // Type 0 makes a separator: it takes row 1 but no number, so the suppliers' list stands on row
    // 2 and reads "02".
    menu.AjouterDocument(0, QString());
    menu.AjouterDocument(12, QStringLiteral("Liste des Fournisseurs"));
    qtest::ScriptedDialogs dialogues;
    dialogues.answerForm([](QDialog& d) {
        auto* l = w<QListWidget>(d, "LBDocuments");
        EXPECT_EQ(l->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(l->item(0)->text(), QStringLiteral("01 - المخزون"));
        // Without an Arabic title the French one is shown.
        EXPECT_EQ(l->item(2)->text(), QStringLiteral("02 - Liste des Fournisseurs"));
        EXPECT_EQ(w<QLabel>(d, "LListe")->text(),
                  QStringLiteral("قــائمـة الوثــائــق الموجــودة"));
        // The choice of language is offered here, where the first document has an Arabic title.
        EXPECT_FALSE(w(d, "GBLangue")->isHidden());
        // Back to French: the same line stays selected.
        l->setCurrentRow(2);
        w<QRadioButton>(d, "RBFrancais")->setChecked(true);
        EXPECT_EQ(l->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(l->item(0)->text(), QStringLiteral("01 - Stock"));
        // The texts change with the language, but the selection is kept by row.
        EXPECT_EQ(l->currentRow(), 2);
        EXPECT_EQ(w<QLabel>(d, "LListe")->text(),
                  QStringLiteral("Liste des Documents Disponibles"));
        return int(QDialog::Rejected);
    });
    // The form runs inside this call, so its script had to be queued beforehand.
    menu.Executer(0, 1);
    EXPECT_TRUE(dialogues.scriptDone());
}

// Every type of the menu starts one document, registered once: a second registration is
// refused, so which family a type belongs to never depends on the order of registration.
TEST(CatalogueDocuments, EveryTypeOfTheMenuIsRegisteredOnce) {
    TCatalogueDocuments programme;
    // Since a repeated type throws, filling the catalogue without an exception shows that no two
    // families claim the same one. The loop then checks the reverse, that no type of the menu was
    // left out.
    ASSERT_NO_THROW(RemplirCatalogue(programme));
    for (TTypeDocument type : kTypesDocument) {
        EXPECT_TRUE(programme.Contient(type)) << "type " << Numero(type);
    }
    // The type is already registered by the program, so even a valid document must be refused.
    EXPECT_THROW(programme.Enregistrer(TD::FactureAchat, [](const TParametresEdition&,
                                                            TContexteDocument&) { return true; }),
                 std::logic_error);
}
