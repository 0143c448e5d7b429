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
