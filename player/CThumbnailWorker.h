#pragma once

// The thread that makes the playlist pictures, one item after the other. A request while it runs
// makes it start again from the first item; finished pictures are handed to the user-interface
// thread through a queued signal.

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CThumbnailWorker : public QObject {
    Q_OBJECT
public:
    // Makes the picture of one video from its current picture; a null image keeps the current one.
    using Maker = std::function<QImage(const QString& videoPath, const QImage& current)>;

    explicit CThumbnailWorker(QObject* parent = nullptr);
    ~CThumbnailWorker() override;

    // Starts a worker on a copy of the list, or makes the running one start again from item 0
    // with this list and maker.
    void Start(const QStringList& playList, const QList<QImage>& current, Maker maker);
    // Asks the worker to end and waits for it.
    void StopAndWait();

    bool IsRunning() const;
    // How many threads were started since construction.
    int ThreadsStarted() const { return m_threadsStarted; }

signals:
    void pictureReady(int index, const QImage& picture);
    void finished();

private:
    void Run();

    mutable std::mutex m_mutex;
    std::thread m_thread;
    bool m_running = false;
    std::atomic<bool> m_restart{false};
    std::atomic<bool> m_stop{false};
    int m_threadsStarted = 0;
    // Guarded by m_mutex; taken by the worker at each (re)start.
    QStringList m_playList;
    QList<QImage> m_current;
    Maker m_maker;
};
