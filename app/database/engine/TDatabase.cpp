#include "TDatabase.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "TDataSet.h"
#include "TSession.h"

#include <QFileInfo>

TDatabase::TDatabase(TSession* session) {
    SetSession(session);
}

TDatabase::~TDatabase() {
    Close();
    for (TDataSet* ds : m_datasets) {
        ds->m_database = nullptr;
    }
    if (m_session) {
        m_session->Detacher(this);
    }
}

void TDatabase::SetSession(TSession* session) {
    if (m_session) {
        m_session->Detacher(this);
    }
    m_session = session;
    if (m_session) {
        m_session->Attacher(this);
    }
}

void TDatabase::Open() {
    if (m_db) {
        return;
    }
    if (OnLogin) {
        OnLogin(*this, m_params);
    }
    if (m_databaseName.isEmpty() || !QFileInfo(m_databaseName).isFile()) {
        throw EDatabaseError(
            QStringLiteral("Unable to open the database file '%1'").arg(m_databaseName));
    }
    sqlite3* raw = nullptr;
    const int flags =
        (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(m_databaseName.toUtf8().constData(), &raw, flags, nullptr);
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw))
                                : QStringLiteral("Unable to open the database file");
        throw EDatabaseError(msg);
    }
    sqlite3_extended_result_codes(raw, 0);
    sqlite3_busy_timeout(raw, 5000);
    EnregistrerFonctionsSQL(raw);
    // A file that is not a database is refused now rather than at its first query.
    if (sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(raw)));
    }
    // A year of movements stays in memory once read: moving between articles and days then
    // costs no file reads.
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    m_db = std::move(db);
}

void TDatabase::Close() {
    if (!m_db) {
        return;
    }
    const QVector<TDataSet*> datasets = m_datasets;
    for (TDataSet* ds : datasets) {
        ds->Close();
    }
    m_db.reset();
}

void TDatabase::Erreur() const {
    throw EDatabaseError(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get()))
                              : QStringLiteral("The database is not connected"));
}

SqliteStatement TDatabase::Preparer(const QString& sql) const {
    if (!m_db) {
        Erreur();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), text.constData(), int(text.size()), &raw, &tail) !=
        SQLITE_OK) {
        Erreur();
    }
    SqliteStatement st(raw);
    if (!st) {
        throw EDatabaseError(QStringLiteral("Empty statement"));
    }
    // One statement at a time: a second one in the text is refused, not run.
    if (tail) {
        for (const char* p = tail; *p; ++p) {
            if (*p != ';' && !QChar::isSpace(uchar(*p))) {
                throw EDatabaseError(QStringLiteral("Only one statement can be run at a time"));
            }
        }
    }
    return st;
}

void TDatabase::ExecSQL(const QString& sql) {
    SqliteStatement st = Preparer(AdapterSQL(sql));
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        Erreur();
    }
    m_rowsAffected = sqlite3_changes(m_db.get());
}

QStringList TDatabase::TableNames() const {
    QStringList names;
    SqliteStatement st = Preparer(QStringLiteral(
        "select name from sqlite_master where type='table' and name not like 'sqlite_%' "
        "order by name"));
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    }
    return names;
}

QStringList TDatabase::FieldNames(const QString& table) const {
    QStringList names;
    SqliteStatement st = Preparer(QStringLiteral("select name from pragma_table_info(?)"));
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    }
    return names;
}

void TDatabase::StartTransaction() {
    ExecSQL(QStringLiteral("BEGIN IMMEDIATE"));
}
void TDatabase::Commit() {
    ExecSQL(QStringLiteral("COMMIT"));
}
void TDatabase::Rollback() {
    if (InTransaction()) {
        ExecSQL(QStringLiteral("ROLLBACK"));
    }
}
bool TDatabase::InTransaction() const {
    return m_db && !sqlite3_get_autocommit(m_db.get());
}

void TDatabase::Attacher(TDataSet* ds) {
    if (!m_datasets.contains(ds)) {
        m_datasets.append(ds);
    }
}

void TDatabase::Detacher(TDataSet* ds) {
    m_datasets.removeAll(ds);
}
