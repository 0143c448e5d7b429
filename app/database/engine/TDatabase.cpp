/*
 * Holds one connection to an existing SQLite file and runs single statements on it, with
 * savepoints and the rebuild of a table whose text column must grow. SQL text goes through
 * Preparer, which refuses an empty or multiple statement; ExecSQL then waits for a pending check,
 * binds and steps. Erreur turns the connection's last error into an exception, so it must be
 * called before any other SQLite call on that connection. Two one-shot hooks precede writing:
 * m_attenteEcriture is awaited before a write runs, m_avantEcriture is called while the first
 * writing statement is being prepared. Close drops both.
 */
#include "TDatabase.h"

#include "EDatabaseError.h"
#include "SqlDialecte.h"
#include "SqliteValeurs.h"
#include "TDataSet.h"
#include "TSession.h"

#include <QFileInfo>
#include <QRegularExpression>

TDatabase::TDatabase(TSession* session) {
    SetSession(session);
}

TDatabase::~TDatabase() {
    // Datasets are closed while the connection still exists. Those that outlive it then lose their
    // back pointer, so they cannot reach a destroyed object.
    Close();
    for (TDataSet* ds : m_datasets) {
        ds->m_database = nullptr;
    }
    if (m_session) {
        m_session->Detacher(this);
    }
}

void TDatabase::SetSession(TSession* session) {
    // The old session is left before the new one is joined, so the connection is registered with
    // one at most; null leaves it with none.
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
    // Runs before the path is checked and receives the connection itself, so it may still set the
    // file name as well as the parameters.
    if (OnLogin) {
        OnLogin(*this, m_params);
    }
    if (m_databaseName.isEmpty() || !QFileInfo(m_databaseName).isFile()) {
        throw EDatabaseError(
            QStringLiteral("Unable to open the database file '%1'").arg(m_databaseName));
    }
    sqlite3* raw = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is never made. NOMUTEX means SQLite does not
    // serialise calls: two threads must not use this connection at the same time.
    const int flags =
        (m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(m_databaseName.toUtf8().constData(), &raw, flags, nullptr);
    // Owned before rc is tested, because SQLite can hand back a handle even when opening fails,
    // and it has to be closed too.
    SqliteDb db(raw);
    if (rc != SQLITE_OK) {
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw))
                                : QStringLiteral("Unable to open the database file");
        throw EDatabaseError(msg, raw ? sqlite3_extended_errcode(raw) : rc);
    }
    // Calls return primary codes such as SQLITE_BUSY, which are simple to compare; the detailed
    // code is asked for with sqlite3_extended_errcode where an error is raised.
    sqlite3_extended_result_codes(raw, 0);
    // A file locked by another program is retried for up to five seconds before the call fails as
    // busy.
    sqlite3_busy_timeout(raw, 5000);
    m_borne.Installer(raw);
    // Registered before any program SQL is prepared: a statement naming an unknown function
    // already fails at preparation.
    EnregistrerFonctionsSQL(raw);
    // A file that is not a database is refused now rather than at its first query.
    if (sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        // Erreur cannot serve here, since m_db is not set yet. The message is copied before the
        // local handle closes the file.
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(raw)), sqlite3_extended_errcode(raw));
    }
    // A year of movements stays in memory once read: moving between articles and days then
    // costs no file reads.
    sqlite3_exec(raw, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // Only a fully set up connection is published: every throw above leaves Connected() false, and
    // Open can be tried again.
    m_db = std::move(db);
}

void TDatabase::AttendreAvantEcriture() {
    if (m_attenteEcriture) {
        m_attenteEcriture();
        // Cleared only once the wait has returned. If it throws, it stays in place and the next
        // write meets it again.
        m_attenteEcriture = nullptr;
    }
}

void TDatabase::Close() {
    // Dropped even when nothing is open, since a wait can be set before Open.
    m_attenteEcriture = nullptr;
    if (!m_db) {
        return;
    }
    // A copy is walked, so a dataset that detaches itself while closing does not disturb the loop.
    const QVector<TDataSet*> datasets = m_datasets;
    for (TDataSet* ds : datasets) {
        ds->Close();
    }
    m_db.reset();
    m_avantEcriture = nullptr;
}

void TDatabase::AvantPremiereEcriture(std::function<void()> action) {
    if (!m_db) {
        return;
    }
    // Replaces an action not yet run; an empty one removes the authorizer.
    m_avantEcriture = std::move(action);
    // The authorizer sees every statement as it is prepared, before it takes any lock: the
    // action can still read the file from another connection. It stays installed (changing it
    // from inside its own call is not allowed) and lets everything through.
    sqlite3_set_authorizer(m_db.get(), m_avantEcriture ? &TDatabase::AutoriserEcriture : nullptr,
                           this);
}

int TDatabase::AutoriserEcriture(void* db, int action, const char*, const char*, const char* base,
                                 const char*) {
    auto* self = static_cast<TDatabase*>(db);
    // Once the action has run, the authorizer remains installed and this test makes it a plain
    // pass-through.
    if (!self->m_avantEcriture) {
        return SQLITE_OK;
    }
    bool ecriture = false;
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_ALTER_TABLE:
        // Work tables of the connection's own are not the file.
        ecriture = !base || qstrcmp(base, "temp") != 0;
        break;
    // Reads, BEGIN and SAVEPOINT end up here: opening a transaction does not trigger the action,
    // its first writing statement does.
    default:
        break;
    }
    if (ecriture) {
        // Taken out of the member before the call, so it runs once even if it throws.
        const std::function<void()> faire = std::move(self->m_avantEcriture);
        self->m_avantEcriture = nullptr;
        // No exception may cross SQLite's frames.
        try {
            faire();
        } catch (...) {
        }
    }
    return SQLITE_OK;
}

// A null handle gets its own message. An interruption is reported as a statement that ran too long
// only when m_borne says its limit was passed; otherwise SQLite's text is kept, with the system
// error number for file failures.
void TDatabase::Erreur() const {
    if (!m_db) {
        throw EDatabaseError(QStringLiteral("The database is not connected"));
    }
    const int code = sqlite3_extended_errcode(m_db.get());
    if (code == SQLITE_INTERRUPT && m_borne.Depasse()) {
        throw EDatabaseError(QStringLiteral("interrupted: a statement ran for more than %1 s on "
                                            "%2 (not the work of a management file)")
                                 .arg(m_borne.LimiteMs() / 1000)
                                 .arg(m_databaseName),
                             code);
    }
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db.get())), code,
                         sqlite3_system_errno(m_db.get()));
}

SqliteStatement TDatabase::Preparer(const QString& sql) const {
    if (!m_db) {
        Erreur();
    }
    // Kept in a variable because tail points into these bytes after the preparation.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), text.constData(), int(text.size()), &raw, &tail) !=
        SQLITE_OK) {
        Erreur();
    }
    SqliteStatement st(raw);
    // Blank text or a lone comment prepares without error but gives a null statement.
    if (!st) {
        throw EDatabaseError(QStringLiteral("Empty statement"));
    }
    // One statement at a time: a second one in the text is refused, not run.
    if (tail) {
        // "select 1; " passes, as only blanks and semicolons follow; "select 1; select 2" is
        // refused, and so is a comment after the semicolon.
        for (const char* p = tail; *p; ++p) {
            if (*p != ';' && !QChar::isSpace(uchar(*p))) {
                throw EDatabaseError(QStringLiteral("Only one statement can be run at a time"));
            }
        }
    }
    return st;
}

void TDatabase::ExecSQL(const QString& sql) {
    ExecSQL(sql, {});
}

void TDatabase::ExecSQL(const QString& sql, const QVariantList& params) {
    SqliteStatement st = Preparer(AdapterSQL(sql));
    // The statement must be prepared to know whether it writes, but nothing has changed in the
    // file until the first step, so the wait still comes in time.
    if (!sqlite3_stmt_readonly(st.get())) {
        AttendreAvantEcriture();
    }
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers its marks from 1: params[0] goes to mark 1. A mark left without a value
        // reads as null.
        LierValeur(st.get(), i + 1, params[i]);
    }
    int rc;
    // Any rows are discarded, but stepping must go on to the end for the statement to complete.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        Erreur();
    }
    // SQLite counts the last INSERT, UPDATE or DELETE; a CREATE or BEGIN leaves the earlier
    // figure.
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
    // Waits before the lock is requested. IMMEDIATE then takes the write lock at once, so a busy
    // file fails here and not halfway through the work.
    AttendreAvantEcriture();
    ExecSQL(QStringLiteral("BEGIN IMMEDIATE"));
}
void TDatabase::Commit() {
    ExecSQL(QStringLiteral("COMMIT"));
}
void TDatabase::Rollback() {
    // SQLite ends a transaction by itself after some errors, such as a full disk; a ROLLBACK would
    // then fail and hide the first error.
    if (InTransaction()) {
        ExecSQL(QStringLiteral("ROLLBACK"));
    }
}
bool TDatabase::InTransaction() const {
    // Autocommit is off from BEGIN, or an outermost SAVEPOINT, until the end of the transaction.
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

namespace {
// Nested savepoints can share one name because SQLite picks the most recent match; they must
// therefore end in reverse order, as scopes do.
const char* const kSavepoint = "SAVEPOINT qorda_ecriture";
const char* const kRelease = "RELEASE qorda_ecriture";
const char* const kRollback = "ROLLBACK TO qorda_ecriture";
} // namespace

TSavepoint::TSavepoint(TDatabase& db) : m_db(db) {
    if (!m_db.Handle()) {
        m_db.Erreur();
    }
    m_db.AttendreAvantEcriture();
    // Outside a transaction the write lock is taken first: what the write reads (checks, next
    // numbers) is then the file's last state, and no other program writes before it commits.
    if (!m_db.InTransaction()) {
        if (sqlite3_exec(m_db.Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            m_db.Erreur();
        }
        m_transaction = true;
    }
    if (sqlite3_exec(m_db.Handle(), kSavepoint, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The error is copied before ROLLBACK replaces it. The transaction must be ended here,
        // since the destructor does not run when a constructor throws.
        const EDatabaseError e(QString::fromUtf8(sqlite3_errmsg(m_db.Handle())),
                               sqlite3_extended_errcode(m_db.Handle()),
                               sqlite3_system_errno(m_db.Handle()));
        if (m_transaction) {
            sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw e;
    }
    m_ouvert = true;
}

TSavepoint::~TSavepoint() {
    // ROLLBACK TO undoes the writes but keeps the savepoint, hence the RELEASE. An outer
    // transaction stays open with its earlier writes; one begun here is ended. Failures are
    // ignored, as a destructor must not throw.
    if (m_ouvert && m_db.Handle()) {
        sqlite3_exec(m_db.Handle(), kRollback, nullptr, nullptr, nullptr);
        sqlite3_exec(m_db.Handle(), kRelease, nullptr, nullptr, nullptr);
        if (m_transaction) {
            sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
}

void TSavepoint::Valider() {
    if (!m_ouvert) {
        return;
    }
    // On failure m_ouvert stays true, so the destructor undoes the writes.
    if (sqlite3_exec(m_db.Handle(), kRelease, nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_db.Erreur();
    }
    // Inside an outer transaction nothing is committed here: the writes last only if that
    // transaction commits. A COMMIT refused as busy leaves the transaction open, hence the
    // explicit ROLLBACK.
    if (m_transaction && m_db.InTransaction() &&
        sqlite3_exec(m_db.Handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const EDatabaseError e(QString::fromUtf8(sqlite3_errmsg(m_db.Handle())),
                               sqlite3_extended_errcode(m_db.Handle()),
                               sqlite3_system_errno(m_db.Handle()));
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_ouvert = false;
        throw e;
    }
    m_ouvert = false;
}

bool TDatabase::ElargirColonne(const QString& table, const QString& colonne, int taille) {
    QString declare;
    {
        // The inner scope finalizes the statement; a pending read would make the later DROP TABLE
        // fail as locked.
        SqliteStatement st =
            Preparer(QStringLiteral("select type from pragma_table_info(?) where name = ? "
                                    "collate nocase"));
        LierValeur(st.get(), 1, table);
        LierValeur(st.get(), 2, colonne);
        if (sqlite3_step(st.get()) != SQLITE_ROW) {
            throw EDatabaseError(QStringLiteral("no such column: %1.%2").arg(table, colonne));
        }
        declare = LireColonne(st.get(), 0).toString();
    }
    static const QRegularExpression texte(
        QStringLiteral("^\\s*(TEXT|VARCHAR|CHAR|NVARCHAR|NCHAR)\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = texte.match(declare);
    // With taille 40, VARCHAR(20) goes on to be rebuilt, while VARCHAR(50) or a plain TEXT returns
    // false.
    if (!m.hasMatch() || m.captured(2).toInt() >= taille) {
        return false;
    }
    // The table's own statement, with only that column's declaration changed.
    QString creation;
    QStringList annexes;
    {
        // Indexes made for UNIQUE or PRIMARY KEY have null sql and are skipped: the new CREATE
        // TABLE makes them again.
        SqliteStatement st = Preparer(QStringLiteral(
            "select type, sql from sqlite_master where tbl_name = ? collate nocase and sql is "
            "not null order by type = 'table' desc, rowid"));
        LierValeur(st.get(), 1, table);
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const QString type = LireColonne(st.get(), 0).toString();
            const QString sql = LireColonne(st.get(), 1).toString();
            if (type == QLatin1String("table")) {
                creation = sql;
            } else if (type == QLatin1String("index") || type == QLatin1String("trigger")) {
                annexes << sql;
            }
        }
    }
    const QString nom = QRegularExpression::escape(colonne);
    // Finds the column after "(" or ",", bare or quoted in three ways. In "(A INTEGER, NOM
    // VARCHAR(20))" group 1 is ", NOM ", kept as it stands, and only the type and size are
    // rewritten.
    const QRegularExpression definition(
        QStringLiteral("([(,]\\s*(?:\"%1\"|\\[%1\\]|`%1`|%1)\\s+)%2\\s*\\(\\s*\\d+\\s*\\)")
            .arg(nom, QRegularExpression::escape(m.captured(1))),
        QRegularExpression::CaseInsensitiveOption);
    const auto d = definition.match(creation);
    // A second match makes the place ambiguous, so the rebuild is refused before anything is
    // written.
    if (!d.hasMatch() || definition.match(creation, d.capturedEnd()).hasMatch()) {
        throw EDatabaseError(
            QStringLiteral("Cannot widen %1.%2: its declaration was not understood")
                .arg(table, colonne));
    }
    QString nouvelle = creation;
    nouvelle.replace(d.capturedStart(), d.capturedLength(),
                     d.captured(1) + m.captured(1) + QStringLiteral("(%1)").arg(taille));
    static const QRegularExpression entete(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`|[^\\s(]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto e = entete.match(nouvelle);
    if (!e.hasMatch()) {
        throw EDatabaseError(QStringLiteral("Cannot widen %1.%2").arg(table, colonne));
    }
    const QString temporaire = table + QStringLiteral("_qorda_elargie");
    nouvelle.replace(e.capturedStart(1), e.capturedLength(1), IdentifiantSQL(temporaire));

    // The documented way to change a column: a new table, the rows copied, the old one dropped,
    // the new one renamed, its indexes made again; all in one savepoint.
    QStringList colonnes;
    for (const QString& c : FieldNames(table)) {
        colonnes << IdentifiantSQL(c);
    }
    const QString liste = colonnes.join(u',');
    TSavepoint reconstruction(*this);
    ExecSQL(nouvelle);
    // Rowids are copied explicitly, otherwise SQLite could renumber the rows.
    ExecSQL(QStringLiteral("insert into %1 (rowid,%2) select rowid,%2 from %3")
                .arg(IdentifiantSQL(temporaire), liste, IdentifiantSQL(table)));
    ExecSQL(QStringLiteral("drop table ") + IdentifiantSQL(table));
    ExecSQL(QStringLiteral("alter table %1 rename to %2")
                .arg(IdentifiantSQL(temporaire), IdentifiantSQL(table)));
    // Dropping the old table removed its indexes and triggers. Their SQL names the original table,
    // so they are run after the rename.
    for (const QString& sql : std::as_const(annexes)) {
        ExecSQL(sql);
    }
    reconstruction.Valider();
    return true;
}
