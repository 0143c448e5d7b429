#pragma once

#include <QString>
#include <QVector>

class TDatabase;

// A group of connections. Deactivating a session closes its connections and their datasets.
class TSession {
public:
    // An empty name gives an automatic one ("Session1", "Session2", ...).
    explicit TSession(const QString& name = QString());
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    const QString& SessionName() const { return m_name; }
    void SetSessionName(const QString& name) { m_name = name; }
    bool Active() const;
    // Off: closes every connection of the session. On: nothing to do until a connection opens.
    void SetActive(bool active);
    void Close() { SetActive(false); }

    void Attacher(TDatabase* db);
    void Detacher(TDatabase* db);
    const QVector<TDatabase*>& Databases() const { return m_databases; }

private:
    QString m_name;
    QVector<TDatabase*> m_databases;
};
