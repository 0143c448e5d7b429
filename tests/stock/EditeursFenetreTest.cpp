// The store's editors as seen and heard: nothing moves while the user types, the natures are
// radio buttons, every box says what it holds, the article's history grows with its window.

#include "EditeursStock.h"
#include "UFArticle.h"
#include "UFSTOCK3.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Opens the movement editor on one article and one supplier, for tests that look at the window and
// not at what gets stored.
class EditeurMouvement : public testing::Test {
protected:
    FichierGestion f;
    Tfdb& m = f.module();

    void SetUp() override {
        f.sql(QStringLiteral("insert into fournisseur (code_four, nom_prenom) values"
                             " (1, 'SARL BLE')"));
        // 10 in stock at a price of 2: an exit of 3 fits, an exit of 30 does not.
        f.article(1, QStringLiteral("SUCRE"), 10, 2);
        m.db_ARTICLES.Refresh();
        m.db_fournisseur.Refresh();
        feuilleDuJour(m, J(15, 3));
        ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
        // Comes after feuilleDuJour, so the list is read again with the day's filter in place.
        m.db_STOCK.Refresh();
    }

    // Answers Rejected whatever the script did, so the script need not press a button. The
    // scriptDone check matters because the expectations live inside the script: if the form did
    // not open, they would be skipped in silence.
    void saisir(int nature, const std::function<void(QDialog&)>& script) {
        f.dialogues().answerForm([&](QDialog& d) {
            piloter(d, script);
            return int(QDialog::Rejected);
        });
        SaisirMouvement(true, nature);
        EXPECT_TRUE(f.dialogues().scriptDone()) << qPrintable(f.dialogues().transcript());
    }
};

// The error panel empties and the banner shows as the user types: the grids stay where they are.
TEST_F(EditeurMouvement, NothingMovesWhileTyping) {
    saisir(22, [](QDialog& d) {
        auto* sg = enfant<QTableWidget>(d, "SG");
        auto* sg2 = enfant<QTableWidget>(d, "SG2");
        const auto ici = [&] {
            // Pending layout work is carried out before measuring; otherwise a shift could go
            // unseen. The grids are measured relative to the dialog, so moving the window itself
            // makes no difference.
            QCoreApplication::processEvents();
            return std::make_tuple(d.size(), sg->mapTo(&d, QPoint()), sg2->mapTo(&d, QPoint()));
        };
        const auto depart = ici();
        // A new exit starts incomplete, so the panel is there to begin with and its disappearance
        // can be observed.
        ASSERT_TRUE(enfant<QGroupBox>(d, "PError")->isVisible());
        taper(enfant<QLineEdit>(d, "DBEPU"), QStringLiteral("2"));
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("3"));
        EXPECT_FALSE(enfant<QGroupBox>(d, "PError")->isVisible());
        EXPECT_EQ(ici(), depart) << "errors gone";
        // 30 exceeds the 10 in stock, which brings up the banner.
        taper(enfant<QLineEdit>(d, "DBE10"), QStringLiteral("30"));
        EXPECT_TRUE(enfant<QWidget>(d, "PEpuise")->isVisible());
        EXPECT_EQ(ici(), depart) << "banner shown";
    });
}

TEST_F(EditeurMouvement, NaturesAreRadioButtonsAndBoxesHaveNames) {
    saisir(10, [](QDialog& d) {
        for (const char* nom : {"RB10", "RB21", "RB22", "RB23", "RB24"}) {
            // Asks Qt's accessibility layer, which is what a screen reader sees, and not the
            // widget's class.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(enfant(d, nom));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::RadioButton) << nom;
        }
        const std::pair<const char*, const char*> noms[] = {
            {"DBE10", "Quantité"},
            {"DBEPU", "Prix unitaire"},
            {"DBE1", "Code du fournisseur"},
            {"DBLookupComboBox1", "Nom du fournisseur"},
            {"DBE_NUM_BC", "Bon de commande n°"},
            {"DBE_DATE_BC", "Date du bon de commande"},
            {"DBE_NUM_BL", "Bon de livraison n°"},
            {"DBE_DATE_BL", "Date du bon de livraison"},
            {"DBE_OBS", "Observation"},
            {"SG", "Contrôle du stock"},
            {"SG2", "Stock par prix unitaire"},
        };
        for (const auto& [nom, texte] : noms) {
            // The accented names are plain char literals, hence the conversion from UTF-8.
            EXPECT_EQ(enfant(d, nom)->accessibleName(), QString::fromUtf8(texte)) << nom;
        }
    });
}

TEST_F(EditeurMouvement, ArticleHistoryGrowsWithTheWindow) {
    for (int i = 1; i <= 30; ++i) {
        // Odd numbers are entries and even ones exits. The remainder keeps the day between 1 and
        // 28, all valid in February: i = 27 gives the 28th and i = 28 the 1st.
        f.mouvement(i, 1, i % 2 ? 10 : 22, J(1 + i % 28, 2), 1, 2);
    }
    m.db_ARTICLES.Refresh();
    ASSERT_TRUE(m.db_ARTICLES.Locate(QStringLiteral("CODE_ART"), {1}));
    // Queued directly because saisir opens the movement editor, not the article's.
    f.dialogues().answerForm([](QDialog& d) {
        piloter(d, [](QDialog& d) {
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            auto* h = enfant<QTreeWidget>(d, "LVHistorique");
            ASSERT_GE(h->topLevelItemCount(), 30);
            const int avant = h->height();
            d.resize(d.width(), d.height() + 200);
            QCoreApplication::processEvents();
            // Of the 200 pixels added to the window, the list must take at least 190.
            EXPECT_GE(h->height(), avant + 190);
        });
        return int(QDialog::Rejected);
    });
    EditerArticle(false);
    EXPECT_TRUE(f.dialogues().scriptDone());
}

} // namespace
