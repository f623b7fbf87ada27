/*
 * Carries a signal from its handler to the Qt event loop as one byte through a socket pair. The
 * handler only writes the signal number, and the notifier wakes onSignalled on the object's
 * thread, which emits quitRequested. The pair is shared process state, so it is made before the
 * handlers are installed and closed after they are removed.
 */
#include "JovQuitSignals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcQuitSignals, "vistrela.foundation.quitsignals", QtInfoMsg)

namespace Pyra {

namespace {

constexpr int QuitSignals[] = { SIGTERM, SIGINT, SIGHUP };

// [0] written by the signal handler, [1] read on the object's thread
int g_signalPipe[2] = { -1, -1 };

void onQuitSignal(int signal)
{
    // The handler may interrupt code that is about to read errno, so write must not leave its own
    // value there.
    const int saved = errno;
    const char number = char(signal);
    if (::write(g_signalPipe[0], &number, 1) < 0) {
        // a full pipe already holds a request
    }
    errno = saved;
}

} // namespace

JovQuitSignals::JovQuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qCWarning(lcQuitSignals) << "no pipe for the quit signals:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &JovQuitSignals::onSignalled);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls interrupted by these signals go on instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignals)
        ::sigaction(signal, &action, nullptr);
}

JovQuitSignals::~JovQuitSignals()
{
    struct sigaction action {};
    // Default actions come back first, so that no new signal runs the handler once the descriptors
    // are closed.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : QuitSignals)
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    for (int &fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void JovQuitSignals::onSignalled()
{
    char number = 0;
    // Takes one byte for each activation; if more are waiting, the notifier fires again.
    if (::read(g_signalPipe[1], &number, 1) != 1)
        return;
    qCDebug(lcQuitSignals) << "quit signal" << int(number);
    emit quitRequested(int(number));
}

} // namespace Pyra
