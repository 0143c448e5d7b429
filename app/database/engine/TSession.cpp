/*
 * Keeps a list of connections the session does not own; whether it is active is worked out from
 * them at each call, and its destructor closes them and clears their pointer back to it.
 */
#include "TSession.h"

#include "TDatabase.h"

#include <atomic>

TSession::TSession(const QString& name) : m_name(name) {
    static std::atomic<int> counter{0};
    if (m_name.isEmpty()) {
        m_name = QStringLiteral("Session%1").arg(++counter);
    }
}

TSession::~TSession() {
    for (TDatabase* db : m_databases) {
        db->Close();
        db->m_session = nullptr;
    }
}

bool TSession::Active() const {
    for (TDatabase* db : m_databases) {
        if (db->Connected()) {
            return true;
        }
    }
    return false;
}

void TSession::SetActive(bool active) {
    if (!active) {
        for (TDatabase* db : m_databases) {
            db->Close();
        }
    }
}

void TSession::Attacher(TDatabase* db) {
    // Each connection is listed once, however often it is attached.
    if (!m_databases.contains(db)) {
        m_databases.append(db);
    }
}

void TSession::Detacher(TDatabase* db) {
    m_databases.removeAll(db);
}
