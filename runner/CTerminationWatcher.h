#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal, so that a runner told to stop still deletes
// what it extracted (the handler only writes one byte to a pipe; the event loop does the rest).
class CTerminationWatcher : public QObject {
    Q_OBJECT

public:
    explicit CTerminationWatcher(QObject* parent = nullptr);
    ~CTerminationWatcher() override;

signals:
    void requested();

private:
    void OnReadable();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
