/*
 * Carries termination signals into the Qt event loop: the handler writes to one end of a socket
 * pair, and a notifier on the other end calls OnReadable, which emits requested(). The pair is
 * global because a signal handler receives no object.
 */
#include "CTerminationWatcher.h"

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // write() is among the few calls allowed in a signal handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

CTerminationWatcher::CTerminationWatcher(QObject* parent) : QObject(parent) {
    // The pair is made once and reused by a later watcher. If that fails, no handler is installed
    // and the signals keep their previous effect.
    if (g_pipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &CTerminationWatcher::OnReadable);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals) {
        ::sigaction(sig, &action, nullptr);
    }
}

CTerminationWatcher::~CTerminationWatcher() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) {
        ::sigaction(sig, &action, nullptr);
    }
}

void CTerminationWatcher::OnReadable() {
    char buffer[16];
    // Emptying the socket merges signals that arrived together into one request; being
    // non-blocking, it ends the loop once drained.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit requested();
}

#include "moc_CTerminationWatcher.cpp"
