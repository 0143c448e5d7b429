#pragma once

#include <QTableWidget>

// The headcount grid: a label column, four meal columns and a totals row below the categories.
// The meal cells are always being edited; Enter moves down a column, then to the top of the
// next meal column; Tab leaves the grid; Esc asks to close the form.
class TGrilleEffectifs : public QTableWidget {
    Q_OBJECT
public:
    explicit TGrilleEffectifs(QWidget* parent = nullptr);

    // Rows for these category labels, then "TOTAUX"; every meal cell blank.
    void Preparer(const QStringList& categories);
    int NombreCategories() const { return rowCount() > 0 ? rowCount() - 1 : 0; }
    // The cell of a category (row from 0) and meal 1..4, read as an integer (0 when it is not
    // a number).
    int Effectif(int categorie, int repas) const;
    void SetEffectif(int categorie, int repas, int valeur);
    // The totals row of meal 1..4 as shown.
    QString Total(int repas) const;
    // Writes what the open cell editor holds into its cell.
    void ValiderSaisie();
    // Opens the editor of the current cell when none is open.
    void EditerCourante();

signals:
    void Echap();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Suivante();
    void Totaliser();
    bool m_totalisation = false;
    // Enter was pressed in the open cell editor.
    bool m_entree = false;
};
