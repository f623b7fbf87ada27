/*
 * Keeps a level and a style mask for Qt windows, checks process ids and tracks the display-sleep
 * assertion ids. Level and mask live as dynamic properties on the QWindow itself, so they end with
 * it and need no cleanup here. The level calls find their window by native id and also translate
 * the level into Qt window flags. The assertion ids are file-wide state without a lock.
 */
#include "MacOSNative.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVariant>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/types.h>

Q_LOGGING_CATEGORY(lcMacOSNative, "vistrela.macos")

const int MacOSNative::WindowLevel_Normal = 0;
const int MacOSNative::WindowLevel_Status = 25;
const int MacOSNative::WindowLevel_ScreenSaver = 1000;

const quint64 MacOSNative::StyleMask_Titled = 1;
const quint64 MacOSNative::StyleMask_Closable = 2;
const quint64 MacOSNative::StyleMask_Miniaturizable = 4;
const quint64 MacOSNative::StyleMask_Resizable = 8;

namespace {

const char *const LevelProperty = "_vistrela_windowLevel";
const char *const StyleMaskProperty = "_vistrela_styleMask";

QList<quint32> s_pmAssertionIds;
quint32 s_lastAssertionId = 0;

// The window whose native id this is; windows without a platform window have no id yet.
QWindow *findWindow(quint64 winId)
{
    if (winId == 0 || !QGuiApplication::instance())
        return nullptr;
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        // handle() is tested first because winId() would create the platform window of one that
        // has none yet.
        if (window->handle() && quint64(window->winId()) == winId)
            return window;
    }
    return nullptr;
}

void setStyleMask(QWindow *window, quint64 mask)
{
    window->setProperty(StyleMaskProperty, QVariant::fromValue(mask));
}

} // namespace

bool MacOSNative::isProcessRunning(qint64 pid)
{
    // Zero and negative ids address process groups in kill(), and a value above pid_t's range
    // would be cut to another id by the cast.
    if (pid < 1 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // signal 0 only checks that the process exists and may be signalled
    if (::kill(pid_t(pid), 0) == 0)
        return true;
    // EPERM means the process exists but may not be signalled by this user.
    return errno == EPERM;
}

quint64 MacOSNative::styleMask(QWindow *window)
{
    if (!window)
        return 0;
    const QVariant stored = window->property(StyleMaskProperty);
    // Once a mask is stored it wins over the flags; until then it is derived from them, 8 for a
    // frameless window and 15 for others.
    if (stored.isValid())
        return stored.toULongLong();
    if (window->flags().testFlag(Qt::FramelessWindowHint))
        return StyleMask_Resizable;
    return StyleMask_Titled | StyleMask_Closable | StyleMask_Miniaturizable | StyleMask_Resizable;
}

void MacOSNative::setWindowToMinimized(QWindow *window)
{
    if (!window)
        return;
    setStyleMask(window, styleMask(window) | StyleMask_Miniaturizable);
    window->showMinimized();
}

void MacOSNative::removeResizableMaskFromWindow(QWindow *window)
{
    if (!window)
        return;
    // Clears one bit and keeps the rest: 15 becomes 7.
    setStyleMask(window, styleMask(window) & ~StyleMask_Resizable);
}

void MacOSNative::setWindowLevel(quint64 winId, int level)
{
    QWindow *window = findWindow(winId);
    if (!window)
        return;
    const auto isToolLevel = [](int value) {
        return value > WindowLevel_Normal && value < WindowLevel_ScreenSaver;
    };
    // Read before the property is overwritten below, since the type decision needs the level the
    // window is leaving.
    const QVariant previous = window->property(LevelProperty);
    Qt::WindowFlags flags = window->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, level > WindowLevel_Normal);
    // levels between normal and topmost are tool windows; leaving them makes a plain window again
    Qt::WindowType type = window->type();
    // Level 25 makes a tool window that stays on top. Going on to 1000 keeps it on top but makes
    // it a plain window again. A window that was a tool without such a level recorded stays one.
    if (isToolLevel(level))
        type = Qt::Tool;
    else if (type == Qt::Tool && previous.isValid() && isToolLevel(previous.toInt()))
        type = Qt::Window;
    flags = (flags & ~Qt::WindowType_Mask) | type;
    window->setProperty(LevelProperty, level);
    // The level is recorded either way, but unchanged flags are not applied again.
    if (flags != window->flags())
        window->setFlags(flags);
    qCDebug(lcMacOSNative) << "window level" << level << "for" << window->objectName();
}

void MacOSNative::setTopmost(quint64 winId, bool topmost)
{
    setWindowLevel(winId, topmost ? WindowLevel_ScreenSaver : WindowLevel_Normal);
}

int MacOSNative::windowLevel(quint64 winId)
{
    QWindow *window = findWindow(winId);
    if (!window)
        return WindowLevel_Normal;
    const QVariant level = window->property(LevelProperty);
    return level.isValid() ? level.toInt() : WindowLevel_Normal;
}

void MacOSNative::preventMonitorPowerOff()
{
    // At most one id is held, so repeated calls take nothing more and a single reset undoes them
    // all.
    if (!s_pmAssertionIds.isEmpty())
        return;
    s_pmAssertionIds.append(++s_lastAssertionId);
    qCDebug(lcMacOSNative) << "display-sleep assertion taken" << s_lastAssertionId;
}

void MacOSNative::resetPreventMonitorPowerOff()
{
    if (s_pmAssertionIds.isEmpty())
        return;
    const quint32 id = s_pmAssertionIds.takeLast();
    qCDebug(lcMacOSNative) << "display-sleep assertion released" << id;
}

QList<quint32> MacOSNative::pmAssertionIds()
{
    return s_pmAssertionIds;
}
