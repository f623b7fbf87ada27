/*
 * Finds an application window by its object name and raises its native window to the macOS status
 * level. An unknown name is ignored.
 */
#include "JovToolWindowManager.h"

#include "MacOSNative.h"

#include <QGuiApplication>
#include <QWindow>

namespace Pyra {

JovToolWindowManager::JovToolWindowManager(QObject *parent)
    : QObject(parent)
{
}

QWindow *JovToolWindowManager::getWindow(const QString &objectName)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        if (window->objectName() == objectName)
            return window;
    }
    return nullptr;
}

void JovToolWindowManager::setAsToolWindow(const QString &objectName)
{
    QWindow *window = getWindow(objectName);
    if (!window)
        return;
    // winId() makes Qt create the native window if it does not exist yet.
    MacOSNative::setWindowLevel(window->winId(), MacOSNative::WindowLevel_Status);
}

} // namespace Pyra
