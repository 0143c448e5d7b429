/*
 * Paints a table's cells by hand and sets the table up for it: row 0 is an ordinary model row
 * drawn as the header, so the widget's own headers are hidden and data starts at row 1.
 */
#include "UGrilleStock.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

TDessinGrille::TDessinGrille(QTableWidget* grille, std::function<bool()> surligner)
    : QStyledItemDelegate(grille), m_grille(grille), m_surligner(std::move(surligner)) {}

void TDessinGrille::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const QString texte = index.data(Qt::DisplayRole).toString();
    const QRect r = option.rect;
    p->save();
    if (index.row() == 0) {
        p->fillRect(r, Qt::black);
        p->setPen(Qt::white);
        p->drawText(r, Qt::AlignCenter, texte);
    } else {
        // Row 0 is taken by the header, so row 1 gets the darker shade and row 2 the lighter one.
        QColor fond = index.row() % 2 == 1 ? QColor(224, 221, 207) : QColor(244, 243, 238);
        // The callback is asked at each paint, so highlighting can change without a new delegate;
        // an empty one means no highlight.
        if (m_surligner && m_surligner() && m_grille->currentRow() == index.row()) {
            fond = QColor(166, 202, 240);
        }
        p->fillRect(r, fond);
        // A "-" anywhere in the text turns it red, not only a leading sign.
        p->setPen(texte.contains(u'-') ? QColor(215, 0, 0) : QColor(Qt::black));
        p->drawText(r.adjusted(2, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, texte);
    }
    p->restore();
}

void PreparerGrille(QTableWidget* grille, int colonnes, int lignes,
                    std::function<bool()> surligner) {
    grille->setColumnCount(colonnes);
    grille->setRowCount(lignes);
    grille->horizontalHeader()->hide();
    grille->verticalHeader()->hide();
    // Rows as tall as the font asks (the grid is drawn by hand, without margins of the style).
    grille->verticalHeader()->setMinimumSectionSize(1);
    grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 6);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setItemDelegate(new TDessinGrille(grille, std::move(surligner))); // owned by grid
}

#include "moc_UGrilleStock.cpp"
