/*
 * Shows a dataset in a table view and keeps the current row of both the same. The model holds no
 * data: it reads cells from the dataset on demand and turns the dataset's signals into resets,
 * repaints and LigneCourante. The grid passes row changes in both directions, and the shared flag
 * m_synchro stops one side's change from coming back as a new request. The dataset is not owned
 * and may disappear first.
 */
#include "TDBGridModel.h"

#include "EDatabaseError.h"

#include <QHeaderView>

#include <algorithm>

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TDBGridModel::SetDataSet(TDataSet* dataset, const QVector<TDBColonne>& colonnes) {
    beginResetModel();
    // Without this, signals of the previous dataset would still reset or move the grid.
    for (const auto& c : m_liens) {
        disconnect(c);
    }
    m_liens.clear();
    m_dataset = dataset;
    m_colonnes = colonnes;
    if (m_dataset && m_colonnes.isEmpty()) {
        for (const auto& f : m_dataset->Fields()) {
            m_colonnes.append(TDBColonne{f->FieldName(), {}, 0, {}, {}});
        }
    }
    if (m_dataset) {
        m_liens << connect(m_dataset, &TDataSet::RowsReset, this, &TDBGridModel::reinitialiser);
        m_liens << connect(m_dataset, &TDataSet::CurrentChanged, this,
                           [this] { emit LigneCourante(m_dataset->CurrentRow()); });
        // A state change can alter what the current row shows, so that row alone is repainted.
        m_liens << connect(m_dataset, &TDataSet::StateChanged, this, [this] {
            const int r = m_dataset->CurrentRow();
            if (r >= 0 && r < rowCount()) {
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
            }
        });
        // The QPointer is already null when destroyed is emitted, so rowCount gives 0 and only the
        // columns remain to be cleared.
        m_liens << connect(m_dataset, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_colonnes.clear();
            endResetModel();
        });
    }
    endResetModel();
}

void TDBGridModel::reinitialiser() {
    beginResetModel();
    if (m_dataset && m_dataset->Active()) {
        // Columns named before the dataset was open get their fields now.
        if (m_colonnes.isEmpty()) {
            for (const auto& f : m_dataset->Fields()) {
                m_colonnes.append(TDBColonne{f->FieldName(), {}, 0, {}, {}});
            }
        }
    }
    endResetModel();
}

// Fields are looked up by name at each call, so no field pointer is kept across a closing or
// reopening of the dataset. Callers must handle null, which also covers an unknown name.
const TField* TDBGridModel::champ(int column) const {
    if (!m_dataset || column < 0 || column >= m_colonnes.size()) {
        return nullptr;
    }
    return m_dataset->FindField(m_colonnes[column].champ);
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, hence 0 for any valid parent.
    if (parent.isValid() || !m_dataset || !m_dataset->Active()) {
        return 0;
    }
    return m_dataset->RecordCount();
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_colonnes.size());
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    const TField* f = champ(index.column());
    if (!f || index.row() >= rowCount()) {
        return {};
    }
    const TDBColonne& c = m_colonnes[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        // A mask applies to numeric fields only. A null value shows as blank, not as a formatted
        // 0.
        if (!c.masque.isEmpty() && f->IsNumeric()) {
            const QVariant v = m_dataset->ValueAt(index.row(), *f);
            return v.isNull() ? QString() : FormatMasque(c.masque, v.toDouble());
        }
        return m_dataset->DisplayTextAt(index.row(), *f);
    }
    case Qt::TextAlignmentRole:
        return int(c.alignement ? c.alignement : f->Alignment());
    default:
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_colonnes.size()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        const TDBColonne& c = m_colonnes[section];
        if (!c.titre.isEmpty()) {
            return c.titre;
        }
        // Heading order: the column's title, the field's label, then the bare field name when the
        // field is not found.
        const TField* f = champ(section);
        return f ? f->DisplayLabel() : c.champ;
    }
    return {};
}

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), m_modele(new TDBGridModel(this)) {
    // Has to precede the connections below: setModel creates the selection model they use, and the
    // view handles a reset before the lambda that selects the row again.
    setModel(m_modele);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    connect(m_modele, &TDBGridModel::LigneCourante, this, &TDBGrid::suivreDataSet);
    connect(m_modele, &QAbstractItemModel::modelReset, this, [this] {
        if (m_modele->DataSet()) {
            suivreDataSet(m_modele->DataSet()->CurrentRow());
        }
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { suivreVue(current); });
}

void TDBGrid::SetDataSet(TDataSet* dataset, const QVector<TDBColonne>& colonnes) {
    m_modele->SetDataSet(dataset, colonnes);
    for (int i = 0; i < m_modele->Colonnes().size(); ++i) {
        // Never narrower than the heading: widths chosen for a small font cut it otherwise.
        const int w = m_modele->Colonnes()[i].largeur;
        // A width of 40 under a heading that needs 70 gives 70; width 0 leaves the view's default.
        if (w > 0) {
            setColumnWidth(i, std::max(w, horizontalHeader()->sectionSizeHint(i)));
        }
    }
    if (dataset) {
        suivreDataSet(dataset->CurrentRow());
    }
}

void TDBGrid::suivreDataSet(int row) {
    // Set while suivreVue moves the dataset, whose signal would otherwise re-enter here.
    if (m_synchro) {
        return;
    }
    m_synchro = true;
    if (row >= 0 && row < m_modele->rowCount()) {
        // Keeps the user's column; with no current cell the column is -1 and becomes 0.
        const QModelIndex i = m_modele->index(row, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_synchro = false;
}

void TDBGrid::suivreVue(const QModelIndex& current) {
    TDataSet* ds = m_modele->DataSet();
    // Nothing to do when the dataset is already on that row, as after a move that started there.
    if (m_synchro || !ds || !current.isValid() || current.row() == ds->CurrentRow()) {
        return;
    }
    m_synchro = true;
    try {
        ds->SetCurrentRow(current.row());
    } catch (const EDatabaseError&) {
        // A pending row that cannot be posted keeps the dataset where it was.
    }
    m_synchro = false;
    // Run after the flag is cleared, or it would return at once. If the user clicks row 5 while
    // row 2 cannot be posted, the dataset stays on 2 and this brings the selection back to 2.
    suivreDataSet(ds->CurrentRow());
}

#include "moc_TDBGridModel.cpp"
