#pragma once

#include <QElapsedTimer>

struct sqlite3;

// A bound on the time one statement may run on a connection. A management file is code-adjacent:
// a view whose query never ends, or a file made to be slow, must not freeze the program. The
// time counted is the time spent inside the engine since the statement began, so a dataset that
// is read a row at a time over minutes is not cut.
class TBorneDuree {
public:
    // The longest a statement of the program may take on a file it has opened.
    static constexpr int kRequeteMs = 30000;
    // The longest a read may take while a file is being judged, before it is opened.
    static constexpr int kOuvertureMs = 10000;

    explicit TBorneDuree(int limiteMs) : m_limite(limiteMs) {}
    TBorneDuree(const TBorneDuree&) = delete;
    TBorneDuree& operator=(const TBorneDuree&) = delete;

    // Installs the bound on `db`; this object must outlive the connection (or be removed with
    // Retirer before it goes).
    void Installer(sqlite3* db);
    static void Retirer(sqlite3* db);
    // True once a statement was stopped for running past the bound.
    bool Depasse() const { return m_depasse; }
    int LimiteMs() const { return m_limite; }

private:
    static int Progres(void* borne);
    static int Trace(unsigned type, void* borne, void*, void*);

    QElapsedTimer m_horloge;
    qint64 m_dernier = 0;
    qint64 m_cumul = 0;
    int m_limite;
    bool m_depasse = false;
};
