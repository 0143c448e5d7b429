#pragma once

#include "UCVCauses.h"

#include <QString>

#include <sqlite3.h>

#include <stdexcept>

// The error every dataset operation raises; its message is the engine's text, shown as it is.
// `Code` is SQLite's extended result code when the engine gave one (0 otherwise): it tells a
// locked, damaged or replaced file from a refused row.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message, int code = 0, int errnoSysteme = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code),
          m_errno(errnoSysteme) {}
    const QString& Message() const { return m_message; }
    int Code() const { return m_code; }
    // The system's errno of a failed file operation (a full disk behind an I/O error), or 0.
    int ErrnoSysteme() const { return m_errno; }
    // Another program holds the file's lock (it is writing): worth trying again.
    bool Verrouille() const {
        return (m_code & 0xff) == SQLITE_BUSY || (m_code & 0xff) == SQLITE_LOCKED;
    }
    // What failed, in the words every writer uses.
    CauseEchec Cause() const { return CauseDeSqlite(m_code, m_errno); }
    // The file was replaced or moved under the open connection.
    bool FichierRemplace() const { return m_code == SQLITE_READONLY_DBMOVED; }

private:
    QString m_message;
    int m_code = 0;
    int m_errno = 0;
};
