/*
 * Makes a picture for each play-list entry on a thread of its own, one thread at a time. A Start
 * during a run replaces the input and sends the same thread back to the first entry. The restart
 * and stop flags are looked at between entries, while the mutex guards the input and m_running.
 * Both signals are emitted from the worker thread.
 */
#include "CThumbnailWorker.h"

CThumbnailWorker::CThumbnailWorker(QObject* parent) : QObject(parent) {}

CThumbnailWorker::~CThumbnailWorker() {
    StopAndWait();
}

void CThumbnailWorker::Start(const QStringList& playList, const QList<QImage>& current,
                             Maker maker) {
    std::lock_guard lock(m_mutex);
    m_playList = playList;
    m_current = current;
    m_maker = std::move(maker);
    if (m_running) {
        m_restart = true;
        return;
    }
    if (m_thread.joinable()) {
        m_thread.join(); // the previous worker has already left its loop
    }
    m_restart = false;
    m_stop = false;
    m_running = true;
    ++m_threadsStarted;
    m_thread = std::thread([this] { Run(); });
}

void CThumbnailWorker::StopAndWait() {
    // Takes no lock: Run needs m_mutex to finish, so holding it would block the join for good. The
    // wait includes the maker call in progress.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool CThumbnailWorker::IsRunning() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

void CThumbnailWorker::Run() {
    QStringList playList;
    QList<QImage> current;
    Maker maker;
    auto take = [&] {
        std::lock_guard lock(m_mutex);
        playList = m_playList;
        current = m_current;
        maker = m_maker;
    };
    take();
    for (;;) {
        qsizetype i = 0;
        while (i < playList.size()) {
            if (m_restart.exchange(false)) {
                take();
                i = 0;
                continue;
            }
            if (m_stop) {
                break;
            }
            const QImage picture =
                maker(playList.at(i), i < current.size() ? current.at(i) : QImage());
            // After a restart `i` still counts in the replaced list, so the picture is dropped.
            if (!picture.isNull() && !m_restart && !m_stop) {
                emit pictureReady(static_cast<int>(i), picture);
            }
            ++i;
        }
        // One lock covers this check and the clearing of m_running, so a Start either sets
        // m_restart in time or finds no run and makes a new thread.
        std::lock_guard lock(m_mutex);
        // A request that came while the last item was being made still counts.
        if (m_restart.exchange(false) && !m_stop) {
            // Copied in place, because take() would lock m_mutex, already held here.
            playList = m_playList;
            current = m_current;
            maker = m_maker;
            continue;
        }
        m_stop = false;
        m_running = false;
        break;
    }
    emit finished();
}

#include "moc_CThumbnailWorker.cpp"
