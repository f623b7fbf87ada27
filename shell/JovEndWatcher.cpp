#include "JovEndWatcher.h"

#include "JovLog.h"
#include "JovQuitSignals.h"
#include "JovSharedBlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <cstring>
#include <unistd.h>

// last: Xlib's macros (None, Bool, Status...) clash with Qt's names
#include <X11/Xlib.h>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcEndWatcher, "vistrela.shell.end")

namespace Pyra {

namespace {

// What a sudden end releases; set while the watcher lives.
std::atomic<JovSharedBlock *> g_processIdBlock { nullptr };
QByteArray g_socketPath;
std::atomic<xcb_connection_t *> g_display { nullptr };
std::atomic<bool> g_ending { false };

[[noreturn]] void endAtOnce()
{
    // the display may be reported lost on several threads at once: the first one ends the process
    if (g_ending.exchange(true)) {
        for (;;)
            ::pause();
    }
    JovLog::ImmediatelyWrite(JovLog::Level_Warning,
        QCoreApplication::translate("Pyra::JovEndWatcher", "The connection to the display broke; Vistrela ends."));
    // the process ends here, so the block is never used again: its last detach also removes it
    // and its lock
    if (JovSharedBlock *block = g_processIdBlock.exchange(nullptr))
        block->detach();
    if (!g_socketPath.isEmpty())
        ::unlink(g_socketPath.constData());
    ::_exit(1);
}

int onDisplayIoError(Display *)
{
    endAtOnce();
}

} // namespace

JovEndWatcher::JovEndWatcher(JovSharedBlock *processIdBlock, const QString &socketPath, QObject *parent)
    : QObject(parent)
{
    g_socketPath = QFile::encodeName(socketPath);
    g_processIdBlock = processIdBlock;
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        g_display = x11->connection();
        XSetIOErrorHandler(onDisplayIoError);
    }

    m_signals = new JovQuitSignals(this);
    connect(m_signals, &JovQuitSignals::quitRequested, this, &JovEndWatcher::onSignalled);
}

JovEndWatcher::~JovEndWatcher()
{
    delete m_signals;
    m_signals = nullptr;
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

bool JovEndWatcher::watchingSignals() const
{
    return m_signals && m_signals->watching();
}

void JovEndWatcher::onSignalled(int signal)
{
    qCDebug(lcEndWatcher) << "quit signal" << signal;
    JovLog::info(tr("Vistrela quits on SIG%1.").arg(QString::fromLatin1(sigabbrev_np(signal))));
    emit quitRequested(signal);
}

} // namespace Pyra
