#pragma once

#include "SqliteHandles.h"
#include "TDataSet.h"

#include <QPointer>

// A table of the file, presented in the order of its index columns ("CODE_ART;NUM_MVT").
// As the detail of a master dataset it holds only the rows whose leading index columns equal
// the master's link columns, re-read each time the master's current row changes; with a filter
// expression on, only the matching rows are read. So a dataset never loads more than its link
// and filter need. A post (with the writes of its BeforePost event) and a delete (with those of
// BeforeDelete) are each atomic: all land or none.
class TTable : public TDataSet {
    Q_OBJECT
public:
    explicit TTable(QObject* parent = nullptr);
    ~TTable() override;

    void SetTableName(const QString& name) { m_tableName = name; }
    const QString& TableName() const { return m_tableName; }
    void SetIndexFieldNames(const QString& fields);
    QString IndexFieldNames() const { return m_index.join(u';'); }
    // Makes this table a detail of `master`: its first index columns follow `masterFields`
    // ("code_four"). A null master removes the link.
    void SetMasterSource(TDataSet* master, const QString& masterFields);
    TDataSet* MasterSource() const { return m_master; }

    // How SQLite finds the rows for the current link and filter (EXPLAIN QUERY PLAN lines), to
    // check that no reading scans the whole table.
    QStringList PlanLecture();

    // Positions on the row whose leading index columns hold the values.
    bool FindKey(const QVariantList& values);

    void Append() override;
    void Edit() override;
    void Post() override;
    void Delete() override;

protected:
    std::vector<Row> ChargerLignes() override;
    void DefinirChamps() override;
    void Fermer() override;
    // Refused texts, then texts longer than their column.
    void Valider() const override;
    void RelierAuMaitre() override;
    bool Lie() const override { return m_master || TDataSet::Lie(); }

private:
    // Writes the pending row (insert or update); returns its rowid.
    qint64 Ecrire();
    void MasterChanged();
    QVariantList CleMaitre() const;

    QString m_tableName;
    QStringList m_index;
    QPointer<TDataSet> m_master;
    QStringList m_masterFields;
    QVariantList m_derniereCle;
    // The row being edited: reading the rows again (its master moved) does not change it.
    qint64 m_rowidEdition = 0;
    QMetaObject::Connection m_connexions[3];
    // The prepared reading of the rows for the current link and filter.
    struct Lecture {
        SqliteStatement st;
        QVector<TFieldType> types;
        QVector<int> cles;
        QVariantList params;
        QString filtre;
        bool filtree = false;
        int liens = 0;
        bool trierIci = false;
    };
    void PreparerLecture();
    std::unique_ptr<Lecture> m_lecture;
};

// The type and size of a column from its declared type ("TEXT(50)", "DOUBLE", "DATE").
TFieldType TypeDeclare(const QString& declared, int* size);

// The order of two stored values as SQLite sorts them (-1, 0, 1).
int ComparerValeurs(const QVariant& a, const QVariant& b);
