/*
 * Runs an SQL text and loads its whole result into memory as dataset rows. DefinirChamps prepares
 * the statement and describes its columns; ChargerLignes then binds the parameters and steps
 * through that same statement, preparing it again if it was released.
 */
#include "TQuery.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "TDatabase.h"
#include "TTable.h"

TQuery::TQuery(QObject* parent) : TDataSet(parent) {}

void TQuery::SetSQL(const QString& sql) {
    Close();
    m_sql = sql;
    // Parameters belong to one text, so SetParams must come after SetSQL.
    m_params.clear();
}

void TQuery::ExecSQL() {
    if (!m_database) {
        throw EDatabaseError(QStringLiteral("The database is not connected"));
    }
    // The text goes unadapted, since TDatabase::ExecSQL adapts it itself.
    m_database->ExecSQL(m_sql, m_params);
}

QString TQuery::texteExecute() const {
    return AdapterSQL(m_sql);
}

void TQuery::DefinirChamps() {
    m_st = m_database->Preparer(texteExecute());
    sqlite3_stmt* st = m_st.get();
    const int n = sqlite3_column_count(st);
    if (n == 0) {
        m_st.reset();
        throw EDatabaseError(QStringLiteral("The statement returns no rows"));
    }
    QVector<ColonneDef> cols;
    m_defs.clear();
    for (int i = 0; i < n; ++i) {
        ColonneDef c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        // An expression such as count(*) has no declared type, so its column is Unknown with size
        // 0.
        c.type = decl ? TypeDeclare(QString::fromUtf8(decl), &c.size) : TFieldType::Unknown;
        cols << c;
        m_defs << FieldDef{c.name, c.size};
    }
    DefinirColonnes(cols);
}

void TQuery::Fermer() {
    m_st.reset();
}

std::vector<TDataSet::Row> TQuery::ChargerLignes() {
    if (Filtered() && !Filter().trimmed().isEmpty()) {
        throw EDatabaseError(QStringLiteral("Filter expressions apply to tables only"));
    }
    if (!m_st) {
        m_st = m_database->Preparer(texteExecute());
    }
    sqlite3_stmt* st = m_st.get();
    // SQLite accepts bindings only on a reset statement, and a reset keeps the old ones; once
    // cleared, marks without a parameter read as null.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (int i = 0; i < m_params.size(); ++i) {
        LierValeur(st, i + 1, m_params[i]);
    }
    QVector<TFieldType> types;
    for (const auto& f : Fields()) {
        // Skipping calculated fields keeps types[i] in line with result column i.
        if (!f->IsCalculated()) {
            types << f->DataType();
        }
    }
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Row r;
        // A position counted from 1, not the rowid of a table.
        r.rowid = qint64(rows.size()) + 1;
        r.values.resize(types.size());
        for (int i = 0; i < types.size(); ++i) {
            r.values[i] = LireColonneTypee(st, i, types[i]);
        }
        rows.push_back(std::move(r));
    }
    // Ends the read so no lock lingers; the error of a failed step remains available to Erreur.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        m_database->Erreur();
    }
    return rows;
}

#include "moc_TQuery.cpp"
