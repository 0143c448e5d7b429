#pragma once

// The data-aware parts of the forms:
//   TDBGridModel / TDBGrid   a grid over a dataset: columns (field, title, width, alignment,
//                            mask), the current row follows the dataset and the other way round;
//   TDBEdit, TDBMemo, TDBRadioGroup, TDBLookupCombo (UDBControles.h)
//                            one widget bound to one field of a dataset's current row.

#include "TDataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

// One column of a grid. Empty title, zero width, no alignment or empty mask: the field's own.
struct TDBColonne {
    QString champ;
    QString titre;
    int largeur = 0;
    Qt::Alignment alignement = {};
    QString masque;
};

class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);

    // Every field of the dataset when `colonnes` is empty.
    void SetDataSet(TDataSet* dataset, const QVector<TDBColonne>& colonnes = {});
    TDataSet* DataSet() const { return m_dataset; }
    const QVector<TDBColonne>& Colonnes() const { return m_colonnes; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The dataset's current row changed (-1: none).
    void LigneCourante(int row);

private:
    const TField* champ(int column) const;
    void reinitialiser();

    QPointer<TDataSet> m_dataset;
    QVector<TDBColonne> m_colonnes;
    QVector<QMetaObject::Connection> m_liens;
};

// A table view whose current row is the dataset's: clicking a row moves the dataset, moving the
// dataset selects the row.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);

    void SetDataSet(TDataSet* dataset, const QVector<TDBColonne>& colonnes = {});
    TDBGridModel* Modele() const { return m_modele; }

private:
    void suivreDataSet(int row);
    void suivreVue(const QModelIndex& current);

    TDBGridModel* m_modele;
    bool m_synchro = false;
};
