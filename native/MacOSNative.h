#pragma once

#include <QList>
#include <QtGlobal>

class QWindow;

// Native services of the platform, as static functions; never instantiated.
// Window levels and style masks are kept on the window (levels map to window flags here);
// the display-sleep assertion is an in-process record.
class MacOSNative
{
public:
    static const int WindowLevel_Normal;
    static const int WindowLevel_Status;
    static const int WindowLevel_ScreenSaver;

    static const quint64 StyleMask_Titled;
    static const quint64 StyleMask_Closable;
    static const quint64 StyleMask_Miniaturizable;
    static const quint64 StyleMask_Resizable;

    // True while a process with that id exists (including one we may not signal).
    [[nodiscard]] static bool isProcessRunning(qint64 pid);

    static void setWindowToMinimized(QWindow *window);
    static void removeResizableMaskFromWindow(QWindow *window);
    static void setWindowLevel(quint64 winId, int level);
    static void setTopmost(quint64 winId, bool topmost);
    static void preventMonitorPowerOff();
    static void resetPreventMonitorPowerOff();

    // The last level set on the window (normal when none was set or no window has that id).
    [[nodiscard]] static int windowLevel(quint64 winId);
    // The window's style mask (frameless windows start resizable only, others with all four bits).
    [[nodiscard]] static quint64 styleMask(QWindow *window);
    // Ids of the display-sleep assertions this process holds.
    [[nodiscard]] static QList<quint32> pmAssertionIds();

private:
    MacOSNative() = delete;
};
