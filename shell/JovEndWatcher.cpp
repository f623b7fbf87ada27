#include "JovEndWatcher.h"

#include "JovLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSharedMemory>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

// last: Xlib's macros (None, Bool, Status...) clash with Qt's names
#include <X11/Xlib.h>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcEndWatcher, "vistrela.shell.end")

namespace Pyra {

namespace {

constexpr int QuitSignals[] = { SIGTERM, SIGINT, SIGHUP };

// [0] written by the signal handler, [1] read on the GUI thread
int g_signalPipe[2] = { -1, -1 };

// What a sudden end releases; set while the watcher lives.
std::atomic<QSharedMemory *> g_processIdBlock { nullptr };
QByteArray g_socketPath;
std::atomic<xcb_connection_t *> g_display { nullptr };
std::atomic<bool> g_ending { false };

void onQuitSignal(int signal)
{
    const int saved = errno;
    const char number = char(signal);
    if (::write(g_signalPipe[0], &number, 1) < 0) {
        // a full pipe already holds a request
    }
    errno = saved;
}

[[noreturn]] void endAtOnce()
{
    // the display may be reported lost on several threads at once: the first one ends the process
    if (g_ending.exchange(true)) {
        for (;;)
            ::pause();
    }
    JovLog::ImmediatelyWrite(JovLog::Level_Warning,
        QCoreApplication::translate("Pyra::JovEndWatcher", "The connection to the display broke; Vistrela ends."));
    // the process ends here, so the block is never used again: its destructor also removes the
    // semaphore of its lock
    if (QSharedMemory *block = g_processIdBlock.exchange(nullptr))
        block->~QSharedMemory();
    if (!g_socketPath.isEmpty())
        ::unlink(g_socketPath.constData());
    ::_exit(1);
}

int onDisplayIoError(Display *)
{
    endAtOnce();
}

} // namespace

JovEndWatcher::JovEndWatcher(QSharedMemory *processIdBlock, const QString &socketPath, QObject *parent)
    : QObject(parent)
{
    g_socketPath = QFile::encodeName(socketPath);
    g_processIdBlock = processIdBlock;
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        g_display = x11->connection();
        XSetIOErrorHandler(onDisplayIoError);
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qCWarning(lcEndWatcher) << "no pipe for the quit signals:" << std::strerror(errno);
        return;
    }
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &JovEndWatcher::onSignalled);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignals)
        ::sigaction(signal, &action, nullptr);
}

JovEndWatcher::~JovEndWatcher()
{
    struct sigaction action {};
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
    // the block and the application go with main's scope, after us
    g_processIdBlock = nullptr;
    g_display = nullptr;
}

void JovEndWatcher::checkDisplay()
{
    // the messages of the end itself come here too
    if (g_ending.load())
        return;
    xcb_connection_t *display = g_display.load();
    if (display && xcb_connection_has_error(display))
        endAtOnce();
}

void JovEndWatcher::onSignalled()
{
    char number = 0;
    if (::read(g_signalPipe[1], &number, 1) != 1)
        return;
    const int signal = number;
    qCDebug(lcEndWatcher) << "quit signal" << signal;
    JovLog::info(tr("Vistrela quits on SIG%1.").arg(QString::fromLatin1(sigabbrev_np(signal))));
    emit quitRequested(signal);
}

} // namespace Pyra
