#include "UBorneDuree.h"

#include <sqlite3.h>

namespace {

// Engine steps between two looks at the clock: a few microseconds of work.
constexpr int kPas = 4000;
// A longer gap between two looks is time spent outside the engine (between two rows read).
constexpr qint64 kEcartDehorsMs = 50;

} // namespace

void TBorneDuree::Installer(sqlite3* db) {
    m_horloge.start();
    m_dernier = 0;
    m_cumul = 0;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &TBorneDuree::Trace, this);
    sqlite3_progress_handler(db, kPas, &TBorneDuree::Progres, this);
}

void TBorneDuree::Retirer(sqlite3* db) {
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

int TBorneDuree::Trace(unsigned type, void* borne, void*, void* x) {
    // Each statement that begins (not a trigger's inner one) starts its own count.
    if (type == SQLITE_TRACE_STMT && x &&
        !(static_cast<const char*>(x)[0] == '-' && static_cast<const char*>(x)[1] == '-')) {
        auto* b = static_cast<TBorneDuree*>(borne);
        b->m_cumul = 0;
        b->m_dernier = b->m_horloge.elapsed();
    }
    return 0;
}

int TBorneDuree::Progres(void* borne) {
    auto* b = static_cast<TBorneDuree*>(borne);
    const qint64 maintenant = b->m_horloge.elapsed();
    const qint64 ecart = maintenant - b->m_dernier;
    if (ecart < kEcartDehorsMs) {
        b->m_cumul += ecart;
    }
    b->m_dernier = maintenant;
    if (b->m_cumul > b->m_limite) {
        b->m_depasse = true;
        return 1;
    }
    return 0;
}
