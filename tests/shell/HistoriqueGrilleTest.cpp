// The store history tab draws grid lines between its rows and columns.

#include "FenetreQorda.h"

#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

using qtest::FenetreQorda;

TEST(HistoriqueGrille, RowsAndColumnsAreRuled) {
    FenetreQorda q;
    q.connecter();
    q.onglet("TSHistorique");
    auto* h = q.w<QTreeWidget>("LVHistorique");
    ASSERT_GT(h->topLevelItemCount(), 3);
    QApplication::processEvents();
    const QImage image = h->viewport()->grab().toImage();
    const QRect ligne = h->visualItemRect(h->topLevelItem(1));
    // Along the bottom of a row, and down the right edge of the first column, the rule's grey.
    const auto regle = [&image](QPoint p) {
        const QColor c = image.pixelColor(p);
        return qAbs(c.red() - 0xb8) < 24 && qAbs(c.green() - 0xb8) < 24 &&
               qAbs(c.blue() - 0xb8) < 24;
    };
    int horizontale = 0, verticale = 0;
    for (int x = 5; x < 100; ++x) {
        horizontale += regle(QPoint(x, ligne.bottom()));
    }
    const int bord = h->columnWidth(0) - 1;
    for (int y = ligne.top() + 2; y < ligne.bottom() - 1; ++y) {
        verticale += regle(QPoint(bord, y));
    }
    EXPECT_GT(horizontale, 90);
    EXPECT_GT(verticale, ligne.height() - 6);
}

// The selected day stands out: its cells wear the selection colour, its text the selection's.
TEST(HistoriqueGrille, TheSelectedDayReadsInTheSelectionColours) {
    FenetreQorda q;
    q.connecter();
    q.onglet("TSHistorique");
    auto* h = q.w<QTreeWidget>("LVHistorique");
    ASSERT_GT(h->topLevelItemCount(), 3);
    h->setFocus();
    h->setCurrentItem(h->topLevelItem(2));
    QApplication::processEvents();
    const QImage image = h->viewport()->grab().toImage();
    const QRect ligne = h->visualItemRect(h->topLevelItem(2));
    // Active or not, as the window may be behind another on the test screen.
    const QColor fond = h->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor fondInactif = h->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor texte = h->palette().color(QPalette::Active, QPalette::HighlightedText);
    int deFond = 0, deTexte = 0;
    for (int x = 2; x < h->columnWidth(0) - 2; ++x) {
        for (int y = ligne.top() + 1; y < ligne.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // The style shades its selection a little from top to bottom.
            const auto proche = [&c](const QColor& r) {
                return qAbs(c.red() - r.red()) < 16 && qAbs(c.green() - r.green()) < 16 &&
                       qAbs(c.blue() - r.blue()) < 16;
            };
            const bool deSelection = proche(fond) || proche(fondInactif);
            deFond += deSelection;
            deTexte += qAbs(c.lightness() - texte.lightness()) < 40 && !deSelection;
        }
    }
    // Mostly the selection's background, with the date drawn on it in a contrasting colour.
    EXPECT_GT(deFond, (h->columnWidth(0) - 4) * (ligne.height() - 1) / 2);
    EXPECT_GT(deTexte, 10);
}
