// F1 and "? → Aide" show the guide in the program's own window, at the page of the window in
// front.

#include "FenetreQorda.h"
#include "UOperationsGestion.h"

#include <QApplication>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

using qtest::FenetreQorda;
using qtest::J;

namespace {

QWidget* FenetreAide() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("FenetreAide") && w->isVisible()) {
            return w;
        }
    }
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == QStringLiteral("FenetreAide") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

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
        if (QWidget* a = FenetreAide()) {
            a->close();
        }
    }
    FenetreQorda q;
};

TEST_F(Aide, F1OnEachTabOpensItsPage) {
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
    const QVariant image = texte->document()->resource(QTextDocument::ImageResource,
                                                       QUrl(QStringLiteral("guide/menu.png")));
    ASSERT_TRUE(image.canConvert<QImage>()) << image.typeName();
    EXPECT_FALSE(image.value<QImage>().isNull());
    EXPECT_LE(image.value<QImage>().width(), texte->viewport()->width());
    EXPECT_NE(image.value<QImage>().format(), QImage::Format_Indexed8);
    // The menu's "Aide" is the same window.
    q.onglet("TSMenu");
    q.action("Action_aide")->trigger();
    EXPECT_EQ(Page(FenetreAide()), QStringLiteral("menu"));
}

TEST_F(Aide, F1InAModalEditorOpensAHelpWindowItDoesNotBlock) {
    BrancherEditeurs(q.fenetre());
    q.fenetre().ChangerJour(J(7, 3));
    QWidget* aide = nullptr;
    QString page;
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
    EXPECT_NE(aide, nullptr);
    EXPECT_EQ(page, QStringLiteral("mouvements"));
}

} // namespace
