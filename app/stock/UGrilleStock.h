#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QTableWidget;

// The drawing of the movement editor's two grids: a black header row with white centred text,
// then rows in two alternating shades with right-aligned text, red when it holds a "-";
// optionally the selected row in sky blue.
class TDessinGrille : public QStyledItemDelegate {
    Q_OBJECT
public:
    TDessinGrille(QTableWidget* grille, std::function<bool()> surligner);
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QTableWidget* m_grille;
    std::function<bool()> m_surligner;
};

// A read-only grid whose first row is its header, drawn as above.
void PreparerGrille(QTableWidget* grille, int colonnes, int lignes,
                    std::function<bool()> surligner = {});
