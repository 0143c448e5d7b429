/*
 * Implements a table for fast entry of counts, with a cell editor following the current cell and a
 * totals row kept up to date. Every change of a meal cell arrives through itemChanged and
 * recomputes the totals, with m_totalisation stopping the totals from triggering themselves. Keys
 * typed in an editor take two steps: the delegate or keyPressEvent sees the key, then closeEditor
 * decides where to go. Preparer has to run first, since it creates the cells that the other
 * methods read and write.
 */
#include "UGrilleEffectifs.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// Meals sit in columns 1 to kRepas, column 0 holding the labels. The header texts and widths below
// must keep 1 + kRepas entries.
constexpr int kRepas = 4;

// Cells take whole numbers only; a blank cell is valid (it counts 0), so Enter leaves it.
class TDelegueEffectif : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Between 0 and 6 digits, so the largest typed count is 999999, well within an int.
            // The validator is owned by the editor and disappears with it.
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return w;
    }
};

// Builds a label or totals cell. The caller passes it to setItem, which gives the table ownership.
QTableWidgetItem* celluleFixe(const QString& texte, bool gras) {
    auto* item = new QTableWidgetItem(texte);
    // Neither selectable nor editable; drawn in normal text, not greyed.
    item->setFlags(Qt::NoItemFlags);
    item->setForeground(QBrush(Qt::black));
    item->setBackground(QBrush(QColor(0xe8, 0xe8, 0xe8)));
    if (gras) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    return item;
}

} // namespace

TGrilleEffectifs::TGrilleEffectifs(QWidget* parent) : QTableWidget(parent) {
    setColumnCount(1 + kRepas);
    setHorizontalHeaderLabels({QStringLiteral("Catégories"), QStringLiteral("Pet.Déjeuner"),
                               QStringLiteral("Déjeuner"), QStringLiteral("Gouter"),
                               QStringLiteral("Diner")});
    const int largeurs[] = {170, 94, 81, 70, 70};
    for (int c = 0; c <= kRepas; ++c) {
        setColumnWidth(c, largeurs[c]);
    }
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers include a change of current cell, which is how setCurrentCell in Suivante
    // also opens the next editor.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    // With the table's own Tab navigation off, Tab can leave the grid instead of walking through
    // its cells.
    setTabKeyNavigation(false);
    setItemDelegate(new TDelegueEffectif(this));
    // Labels and the totals row are ignored, and so is anything set while m_totalisation is on;
    // without that flag, writing a total would call Totaliser again.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_totalisation && item->row() < NombreCategories() && item->column() > 0) {
            Totaliser();
        }
    });
}

void TGrilleEffectifs::Preparer(const QStringList& categories) {
    // Filling the table fires itemChanged too; the flag holds the totals back until every row is
    // in place.
    m_totalisation = true;
    clearContents();
    setRowCount(int(categories.size()) + 1);
    for (int r = 0; r < categories.size(); ++r) {
        setItem(r, 0, celluleFixe(categories[r], false));
        for (int c = 1; c <= kRepas; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
    const int t = int(categories.size());
    setItem(t, 0, celluleFixe(QStringLiteral("TOTAUX"), true));
    for (int c = 1; c <= kRepas; ++c) {
        QTableWidgetItem* item = celluleFixe(QString(), true);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setItem(t, c, item);
    }
    m_totalisation = false;
    Totaliser();
    // Long labels are shown whole; every row is in view, the totals too.
    resizeColumnToContents(0);
    // Never narrower than 170, with 8 pixels to spare: a label needing 200 gives 208, one needing
    // 120 gives 170.
    setColumnWidth(0, qMax(columnWidth(0) + 8, 170));
    int hauteur = horizontalHeader()->sizeHint().height() + 2 * frameWidth() + 2;
    for (int r = 0; r < rowCount(); ++r) {
        hauteur += rowHeight(r);
    }
    // Equal minimum and maximum fix the height at header, frame and all rows, so a layout can
    // neither stretch nor squeeze the grid.
    setMinimumHeight(hauteur);
    setMaximumHeight(hauteur);
}

// A missing or blank cell gives 0, because toInt leaves ok false on empty text.
int TGrilleEffectifs::Effectif(int categorie, int repas) const {
    const QTableWidgetItem* i = item(categorie, repas);
    bool ok = false;
    const int v = i ? i->text().trimmed().toInt(&ok) : 0;
    return ok ? v : 0;
}

// Zero is shown as a blank cell, which Effectif reads back as 0. Setting the text also refreshes
// the totals through itemChanged.
void TGrilleEffectifs::SetEffectif(int categorie, int repas, int valeur) {
    if (QTableWidgetItem* i = item(categorie, repas)) {
        i->setText(valeur != 0 ? QString::number(valeur) : QString());
    }
}

QString TGrilleEffectifs::Total(int repas) const {
    const QTableWidgetItem* i = item(NombreCategories(), repas);
    return i ? i->text() : QString();
}

// Adds up each meal column over the category rows alone and writes the sum in the row below them.
// The sum is 64-bit, so many large counts cannot overflow it.
void TGrilleEffectifs::Totaliser() {
    m_totalisation = true;
    for (int c = 1; c <= kRepas; ++c) {
        long long somme = 0;
        for (int r = 0; r < NombreCategories(); ++r) {
            somme += Effectif(r, c);
        }
        if (QTableWidgetItem* i = item(NombreCategories(), c)) {
            i->setText(QString::number(somme));
        }
    }
    m_totalisation = false;
}

// Commits without closing: the editor stays open on its cell. Callers need this before reading
// counts, as Effectif sees only what has reached the cell.
void TGrilleEffectifs::ValiderSaisie() {
    if (QWidget* editeur = indexWidget(currentIndex())) {
        commitData(editeur);
    }
}

void TGrilleEffectifs::EditerCourante() {
    // The editable flag excludes label and totals cells, and the state test avoids a second edit
    // request while one is under way.
    if (state() != QAbstractItemView::EditingState && currentIndex().isValid() &&
        (currentIndex().flags() & Qt::ItemIsEditable)) {
        edit(currentIndex());
    }
}

// With 3 categories, row 2 of meal 1 leads to row 0 of meal 2; row 2 of meal 4 is the end. The
// totals row is never entered.
void TGrilleEffectifs::Suivante() {
    const int r = currentRow();
    const int c = currentColumn();
    const int n = NombreCategories();
    if (r < 0 || c < 1 || n == 0) {
        return;
    }
    if (r < n - 1) {
        setCurrentCell(r + 1, c);
    } else if (c < kRepas) {
        setCurrentCell(0, c + 1);
    } else {
        // Last cell: stays, and is edited again.
        edit(currentIndex());
    }
}

// The hint tells how the editor was closed, and thus which key was used. Enter is ambiguous, as
// SubmitModelCache also comes from other closings, hence m_entree.
void TGrilleEffectifs::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache:
        // Closed by Enter: move on; closed by a move elsewhere: stay there.
        if (m_entree) {
            // Cleared before moving on, so that a later closing by a click is not taken for Enter.
            m_entree = false;
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
            Suivante();
        } else {
            QTableWidget::closeEditor(editor, hint);
        }
        break;
    case QAbstractItemDelegate::RevertModelCache: // Esc
        // What was typed in the cell stays: the form asks before throwing anything away.
        commitData(editor);
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        emit Echap();
        break;
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem:
        // NoHint keeps the base class from opening the neighbouring cell; focus then goes to the
        // widget before or after the grid.
        QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        break;
    default:
        QTableWidget::closeEditor(editor, hint);
    }
}

void TGrilleEffectifs::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From a cell editor, Enter comes here too; its closing moves on (closeEditor).
        if (state() == QAbstractItemView::EditingState) {
            // The delegate queues its commit and close on Enter, so this flag is set before
            // closeEditor reads it.
            m_entree = true;
        } else {
            Suivante();
        }
        // Returning without the base call leaves the event accepted, so Enter does not go on to
        // press the dialog's default button.
        return;
    case Qt::Key_Escape:
        emit Echap();
        return;
    default:
        QTableWidget::keyPressEvent(event);
    }
}

#include "moc_UGrilleEffectifs.cpp"
