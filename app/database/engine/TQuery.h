#pragma once

#include "SqliteHandles.h"
#include "TDataSet.h"

// A read-only dataset over an SQL text. Open runs it and raises EDatabaseError with the
// engine's message when it is refused; the rows are then read with First/Next/Eof and
// FieldByName.
class TQuery : public TDataSet {
    Q_OBJECT
public:
    struct FieldDef {
        QString name;
        int size = 0;
    };

    explicit TQuery(QObject* parent = nullptr);

    void SetSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }
    // Values bound to the SQL's "?" marks, in order (days as QDate, texts as typed).
    void SetParams(const QVariantList& params) { m_params = params; }
    const QVariantList& Params() const { return m_params; }
    // The result columns: name and defined size (of a text column taken from a table).
    const QVector<FieldDef>& FieldDefs() const { return m_defs; }
    // Runs a statement that returns no rows.
    void ExecSQL();

protected:
    std::vector<Row> ChargerLignes() override;
    void DefinirChamps() override;
    void Fermer() override;

private:
    QString texteExecute() const;

    QString m_sql;
    QVariantList m_params;
    QVector<FieldDef> m_defs;
    SqliteStatement m_st;
};
