#pragma once

// The dataset engine over SQLite files:
//   TSession s; TDatabase db(&s); db.SetDatabaseName(path); db.Open();
//   db.ExecSQL(sql);                       // one statement, EDatabaseError on failure
//   TTable t; t.SetDatabase(&db); t.SetTableName("STOCK");
//   t.SetIndexFieldNames("CODE_ART;NUM_MVT"); t.SetMasterSource(&articles, "CODE_ART"); t.Open();
//   for (t.First(); !t.Eof(); t.Next()) t.FieldByName("QUANTITE").AsFloat();
//   t.Append(); t.FieldByName("PU").SetValue(2.5); t.Post();
//   TQuery q; q.SetDatabase(&db); q.SetSQL("select ..."); q.Open();
// Days are stored as ISO text; the SQL may use year/month/day/left and short-format days.

#include "SqliteHandles.h"
#include "UBorneDuree.h"

#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

class TDataSet;
class TSession;

// A connection to one management file (an SQLite database file). Opening never creates a
// file: a missing or foreign file raises EDatabaseError. Every connection knows the date and
// text functions the program's SQL uses (year, month, day, left).
class TDatabase {
public:
    explicit TDatabase(TSession* session = nullptr);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    TSession* Session() const { return m_session; }
    void SetSession(TSession* session);

    // The file's path.
    void SetDatabaseName(const QString& path) { m_databaseName = path; }
    const QString& DatabaseName() const { return m_databaseName; }
    void SetAliasName(const QString& alias) { m_aliasName = alias; }
    const QString& AliasName() const { return m_aliasName; }
    // Connection parameters ("USER NAME=admin", "PASSWORD=..."); SQLite files carry no
    // password, so they are kept for the login event only.
    QStringList& Params() { return m_params; }
    // Called on Open to fill the parameters instead of asking the user.
    std::function<void(TDatabase&, QStringList&)> OnLogin;

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }

    void Open();
    // Closes every dataset of the connection, then the file.
    void Close();
    bool Connected() const { return bool(m_db); }

    // Runs one statement that returns no rows; raises EDatabaseError with the engine's message.
    // The statement is atomic.
    void ExecSQL(const QString& sql);
    // The same with values bound to its "?" marks: texts and days typed by users go this way.
    void ExecSQL(const QString& sql, const QVariantList& params);
    // Rows changed by the last statement.
    int RowsAffected() const { return m_rowsAffected; }

    // Widens a text column declared narrower than `taille` (files of older layouts): the table
    // is rebuilt with the wider declaration in one transaction, rows, rowids and indexes kept.
    // Returns whether it changed anything; raises EDatabaseError (file unchanged) on failure.
    bool ElargirColonne(const QString& table, const QString& colonne, int taille);

    QStringList TableNames() const;
    QStringList FieldNames(const QString& table) const;

    // Explicit transactions for work that writes many rows at once.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // A wait for a check of the file still running beside the opening: the first write of any
    // kind (a statement that changes the file, a transaction, a savepoint) calls it first; it
    // raises EDatabaseError when the file must not be written, and is then called again by
    // the next write. Closing the file drops it.
    void SetAttenteEcriture(std::function<void()> attente) {
        m_attenteEcriture = std::move(attente);
    }
    void AttendreAvantEcriture();
    // Runs `action` once, just before the first statement that writes to the file is prepared
    // (while the file still holds what it held before), then forgets it. Only while connected;
    // closing forgets it too.
    void AvantPremiereEcriture(std::function<void()> action);

    sqlite3* Handle() const { return m_db.get(); }
    // Prepares a statement or raises EDatabaseError.
    SqliteStatement Preparer(const QString& sql) const;
    // Raises EDatabaseError with the connection's last message.
    [[noreturn]] void Erreur() const;

    void Attacher(TDataSet* ds);
    void Detacher(TDataSet* ds);

private:
    friend class TSession;
    TSession* m_session = nullptr;
    QString m_databaseName;
    QString m_aliasName;
    QStringList m_params;
    bool m_readOnly = false;
    // Declared before the connection: it outlives it.
    TBorneDuree m_borne{TBorneDuree::kRequeteMs};
    SqliteDb m_db;
    std::function<void()> m_attenteEcriture;
    int m_rowsAffected = 0;
    QVector<TDataSet*> m_datasets;
    std::function<void()> m_avantEcriture;
    static int AutoriserEcriture(void* db, int action, const char*, const char*, const char* base,
                                 const char*);
};

// A savepoint on a connection, inside or outside a transaction: Valider keeps what was written
// since it was taken; leaving the scope otherwise (an exception) undoes it all. Outside a
// transaction it holds the file's write lock from the start (BEGIN IMMEDIATE) and commits.
class TSavepoint {
public:
    explicit TSavepoint(TDatabase& db);
    ~TSavepoint();
    TSavepoint(const TSavepoint&) = delete;
    TSavepoint& operator=(const TSavepoint&) = delete;
    void Valider();

private:
    TDatabase& m_db;
    bool m_ouvert = false;
    bool m_transaction = false; // begun here
};
