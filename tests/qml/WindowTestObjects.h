#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class FakeWindowServer;
class QQmlEngine;

namespace Pyra {
class JovManager;
class JovWindowManager;
} // namespace Pyra

// The program's window-management objects for the Quick tests ("windowSetup"): the application
// controller "manager" and the window manager "windowManager" with "subWindowItemModel" and
// "screenItemModel", made on the settings record that "settingsSetup" published; sub-window rows
// written with SQL, and fake sub-window servers that answer the manager's requests.
class WindowTestObjects : public QObject
{
    Q_OBJECT
public:
    explicit WindowTestObjects(QQmlEngine *engine, QObject *parent = nullptr);
    ~WindowTestObjects() override;

    // Needs a published "appconfig"; sub windows are started as a harmless program.
    Q_INVOKABLE bool publish();
    Q_INVOKABLE void unpublish();

    Q_INVOKABLE bool insertSubWindow(const QString &wid, const QString &name, const QRect &rect, int state,
        bool pinning, bool autoStart, bool enabled = true);
    // Replaces the window group ("Windows" JSON) of the window's row.
    Q_INVOKABLE bool storeWindowGroup(const QString &wid, const QString &json);
    // Clears the record's pinned values when pinning is switched off, as the controller bound to the
    // record does (the controller itself is not bound here: that would start its scheduler).
    Q_INVOKABLE bool followPinning();
    // The application's windows of that object name, most recently created first.
    Q_INVOKABLE [[nodiscard]] QVariantList windowsNamed(const QString &objectName) const;
    // The native level last set on the window (0 for anything but a shown window).
    Q_INVOKABLE [[nodiscard]] int windowLevel(QObject *window) const;
    // A key press and release delivered to that window (Quick Test keys go to the test's own window).
    Q_INVOKABLE void sendKey(QObject *window, int key, int modifiers = 0) const;
    // Column name -> value of the window's row as stored now; empty when there is none.
    Q_INVOKABLE [[nodiscard]] QVariantMap storedRow(const QString &wid) const;

    // A fake local server of the window: GET_RUNNING answers "true", the window commands "ACT",
    // QUIT "RES_QUIT"/"ACT".
    Q_INVOKABLE bool startFakeWindow(const QString &wid);
    Q_INVOKABLE void stopFakeWindow(const QString &wid);
    // "COMMAND parameter" of every request the fake received, oldest first.
    Q_INVOKABLE [[nodiscard]] QStringList fakeRequests(const QString &wid) const;
    Q_INVOKABLE void clearFakeRequests(const QString &wid);

    // The published controller follows the record's topmost flag, as when it is bound.
    Q_INVOKABLE bool followTopmost();

private:
    void setAll(QObject *manager, QObject *windowManager, QObject *subWindows, QObject *screens, QObject *tools);

    QQmlEngine *m_engine = nullptr;
    QPointer<Pyra::JovManager> m_manager;
    QPointer<Pyra::JovWindowManager> m_windowManager;
    QHash<QString, FakeWindowServer *> m_fakes;
};
