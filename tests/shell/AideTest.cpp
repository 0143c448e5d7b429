// F1 and "? → Aide" show the guide in the program's own window, at the page of the window in
// front.

#include "FenetreQorda.h"
#include "UCVDialogs.h"
#include "UOperationsGestion.h"

#include <QApplication>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

using qtest::FenetreQorda;
using qtest::J;

namespace {

// Presses F1 in tabs, modal forms, message and input boxes and the restore points, then checks
// which page of the guide opened. FenetreAide() finds the visible help window and Page() turns it
// into the fragment of its browser's address, which is what the tests compare. The fixture
// connects the main window and makes it active before each test, since focus depends on it.
// Scripted forms are checked in a callback while they are open; BoitesReelles builds real boxes
// instead and notes the page for each.
QWidget* FenetreAide() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("FenetreAide") && w->isVisible()) {
            return w;
        }
    }
    // Second pass for a help widget embedded in another window: topLevelWidgets() lists only
    // widgets that are windows themselves.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == QStringLiteral("FenetreAide") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// "?" stands for no help window or no browser in it, so a missing guide fails the comparison
// instead of crashing. An address without a fragment gives an empty string.
QString Page(QWidget* aide) {
    auto* t = aide ? aide->findChild<QTextBrowser*>(QStringLiteral("TBAide")) : nullptr;
    return t ? t->source().fragment() : QStringLiteral("?");
}

class Aide : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(q.connecter());
        QApplication::setActiveWindow(&q.fenetre());
    }
    void TearDown() override {
        // Runs after a failed assertion too, while q still exists: the fixture's members are
        // destroyed only after TearDown().
        if (QWidget* a = FenetreAide()) {
            a->close();
        }
    }
    FenetreQorda q;
};

TEST_F(Aide, F1OnEachTabOpensItsPage) {
    // Tab, then the fragment expected. The help window is not closed between turns, so each page
    // differs from the one before: staying on "mouvements" would fail at "TSMenu".
    const std::pair<const char*, const char*> cas[] = {{"TSMouvements", "mouvements"},
                                                       {"TSMenu", "menu"},
                                                       {"TSHistorique", "historique"},
                                                       {"TSFournisseurs", "fournisseurs"},
                                                       {"TSArchive", "sauvegarder"}};
    for (const auto& [onglet, page] : cas) {
        q.onglet(onglet);
        q.touche(Qt::Key_F1);
        QWidget* aide = FenetreAide();
        ASSERT_NE(aide, nullptr) << onglet;
        EXPECT_EQ(Page(aide), QString::fromLatin1(page)) << onglet;
        auto* texte = aide->findChild<QTextBrowser*>(QStringLiteral("TBAide"));
        EXPECT_TRUE(texte->toPlainText().contains(QStringLiteral("Guide")) ||
                    texte->toPlainText().contains(QStringLiteral("Qorda")));
    }
    // The pictures are drawn in true colours, no wider than the page.
    auto* texte = FenetreAide()->findChild<QTextBrowser*>(QStringLiteral("TBAide"));
    // Asking the document for the picture by its relative name goes through the browser's own
    // loading, so the image checked is the one the page gets.
    const QVariant image = texte->document()->resource(QTextDocument::ImageResource,
                                                       QUrl(QStringLiteral("guide/menu.png")));
    ASSERT_TRUE(image.canConvert<QImage>()) << image.typeName();
    // A null image has width 0 and an invalid format, so it would pass both checks below; this one
    // gives them their meaning.
    EXPECT_FALSE(image.value<QImage>().isNull());
    EXPECT_LE(image.value<QImage>().width(), texte->viewport()->width());
    EXPECT_NE(image.value<QImage>().format(), QImage::Format_Indexed8);
    // The menu's "Aide" is the same window.
    q.onglet("TSMenu");
    q.action("Action_aide")->trigger();
    // The loop ended on "sauvegarder", so "menu" proves that the action changed the page.
    EXPECT_EQ(Page(FenetreAide()), QStringLiteral("menu"));
}

TEST_F(Aide, F1InAModalEditorOpensAHelpWindowItDoesNotBlock) {
    BrancherEditeurs(q.fenetre());
    q.fenetre().ChangerJour(J(7, 3));
    QWidget* aide = nullptr;
    QString page;
    // The callback stands in for the user while the editor is open. What is needed later is copied
    // out here, because the help window is a child of d and cannot outlive it.
    q.dialogues().answerForm([&](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        QTest::keyClick(&d, Qt::Key_F1);
        aide = FenetreAide();
        page = Page(aide);
        // A window of the modal editor: the user can scroll and read it.
        EXPECT_TRUE(aide && aide->isWindow() && aide->parentWidget() == &d);
        return int(QDialog::Rejected);
    });
    q.action("Action_ajouter_mvt_entree")->trigger();
    // Only compared with null, never dereferenced: the window may be gone by now. Had the editor
    // not opened, aide would still be null and page empty.
    EXPECT_NE(aide, nullptr);
    EXPECT_EQ(page, QStringLiteral("mouvements"));
}

// Real message and input boxes, titled as the program's own services title them: F1 is pressed
// in each, the guide's page it opened is kept, then the box is answered (Yes, else Cancel, else
// OK; the texts given, in order).
class BoitesReelles final : public DialogServices {
public:
    explicit BoitesReelles(QStringList textes) : m_textes(std::move(textes)) {}
    QStringList pages;

    QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& r) override {
        QMessageBox boite(r.icon, r.title, r.text, r.buttons, parent);
        f1(boite);
        // The order decides: Yes|No|Cancel answers Yes, Ok|Cancel answers Cancel, and Ok alone
        // falls through to the return below.
        for (const QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::Cancel}) {
            if (r.buttons.testFlag(b)) {
                return b;
            }
        }
        return QMessageBox::Ok;
    }
    std::optional<QString> input(QWidget* parent, const InputRequest& r) override {
        QInputDialog boite(parent);
        boite.setWindowTitle(r.title);
        boite.setLabelText(r.label);
        // Pressed before the texts are checked, so even an unexpected input leaves its page in the
        // list.
        f1(boite);
        // takeFirst() must not be called on an empty list; an input too many fails the test and is
        // answered as cancelled.
        if (m_textes.isEmpty()) {
            ADD_FAILURE() << "unexpected input: " << r.label.toStdString();
            return std::nullopt;
        }
        return m_textes.takeFirst();
    }
    QString openFile(QWidget*, const FileRequest&) override { return {}; }
    QString saveFile(QWidget*, const FileRequest&) override { return {}; }
    int execForm(QDialog& form) override {
        ADD_FAILURE() << "unexpected form " << form.objectName().toStdString();
        return QDialog::Rejected;
    }

private:
    void f1(QDialog& boite) {
        boite.show();
        QApplication::setActiveWindow(&boite);
        QTest::keyClick(&boite, Qt::Key_F1);
        // Read while the box is still alive, giving for example "Mois clôturé → cloture", or "→ ?"
        // when F1 opened nothing.
        pages << boite.windowTitle() + QStringLiteral(" → ") + Page(FenetreAide());
    }
    QStringList m_textes;
};

TEST_F(Aide, F1OnTheClosingCountAndPointsWindowsOpensTheirPages) {
    BrancherEditeurs(q.fenetre());
    // Forms: opened from their menu entry, F1 pressed inside.
    const std::pair<const char*, const char*> formulaires[] = {
        {"Action_journal_corrections", "cloture"},
        {"Action_inventaire", "inventaire"},
        {"Action_denrees_surveiller", "inventaire"},
    };
    for (const auto& [action, attendue] : formulaires) {
        // Declared inside the loop, so a form that never opens leaves it empty instead of keeping
        // the previous form's page.
        QString page;
        q.dialogues().answerForm([&page](QDialog& d) {
            d.show();
            QApplication::setActiveWindow(&d);
            QTest::keyClick(&d, Qt::Key_F1);
            page = Page(FenetreAide());
            return int(QDialog::Rejected);
        });
        q.action(action)->trigger();
        // The scripted answer must have been used up, which shows that the action did open a form.
        EXPECT_TRUE(q.dialogues().scriptDone()) << action;
        EXPECT_EQ(page, QString::fromLatin1(attendue)) << action;
    }

    // Boxes: closing January (today is in March), the lock of a closed day, reopening.
    struct Boites {
        const char* action;
        QDate jour;
        QStringList textes;
        QStringList pages;
    };
    // One line per box is expected, in the order they appear. Reopening shows three boxes but has
    // only two texts, so at least one of them must be a message: a third input would find the list
    // empty and fail.
    const Boites boites[] = {
        {"Action_cloturer_mois",
         J(10, 3),
         {},
         {"Clôturer le mois → cloture", "Clôturer le mois → cloture"}},
        {"Action_verrou_jour", J(10, 1), {}, {"Mois clôturé → cloture"}},
        {"Action_rouvrir_mois",
         J(10, 3),
         {"01/2009", "oubli"},
         {"Rouvrir un mois → cloture", "Rouvrir un mois → cloture", "Rouvrir un mois → cloture"}},
    };
    for (const Boites& b : boites) {
        q.fenetre().ChangerJour(b.jour);
        BoitesReelles reelles(b.textes);
        // Declared after reelles, so it is destroyed first and never outlives the object it refers
        // to.
        ScopedDialogServices portee(reelles);
        q.action(b.action)->trigger();
        // Comparing whole lists also catches a box too many, a missing one or a changed order.
        EXPECT_EQ(reelles.pages, b.pages) << b.action;
    }

    // The restore points of the archive tab have their own page; the rest of the tab keeps its.
    q.onglet("TSArchive");
    const std::pair<const char*, const char*> parties[] = {{"TVPoints", "points"},
                                                           {"BRestaurerPoint", "points"}};
    for (const auto& [nom, attendue] : parties) {
        QWidget* w = q.w(nom);
        ASSERT_NE(w, nullptr) << nom;
        // A disabled widget takes neither focus nor keys, so it is enabled by force, whatever
        // state the tab left it in.
        w->setEnabled(true);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F1);
        EXPECT_EQ(Page(FenetreAide()), QString::fromLatin1(attendue)) << nom;
    }
    // Focus leaves the restore points; the last page was "points", so "sauvegarder" shows that the
    // page follows the focus within one tab.
    q.w("PC0")->setFocus();
    QTest::keyClick(q.w("PC0"), Qt::Key_F1);
    EXPECT_EQ(Page(FenetreAide()), QStringLiteral("sauvegarder"));
}

} // namespace
