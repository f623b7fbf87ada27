/*
 * Brings QML, native window events, IPC requests and timers together in one QObject. QML reads
 * bound properties, calls invokables and public slots, and hears back through signals, while
 * private slots take the reports of the helper objects and timers. The helpers are held as raw
 * pointers that start as null, so code that runs early has to expect one that is not there yet.
 * Window rectangle, window state and playing state each have a recorded value and a mutex of their
 * own. Slow or uncertain actions, such as opening the scheduler, report their outcome by signal
 * instead of by return value.
 */
#pragma once

#include "JovCommon.h"
#include "ZibDataInfo.h"

#include <QFileSystemWatcher>
#include <QFont>
#include <QFontMetricsF>
#include <QMutex>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>

class MacGestureEventFilter;
class QAction;
class QMenuBar;
class QQmlApplicationEngine;
class QQuickWindow;
class QTimer;
class QWindow;

namespace Nerot {
class ZibScheduler;
}

namespace Pyra {

class JovConfig;
class JovIpcManager;
class JovMediaInfo;
class JovScreenManager;
class JovToolWindowManager;
class JovVersionInfo;
class JovVideoItem;
class JovWindowManager;

// The application controller of one player process ("manager" in QML): binds the settings record
// to QML, the web engine, the window manager, the scheduler and the database watch; creates the
// screen once the settings pane has loaded; starts, pauses and stops playback; serves the IPC
// requests; and runs the quit chain that ends the process in order.
class JovManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Qt::WindowState windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)
    Q_PROPERTY(Qt::WindowStates windowStates READ windowStates WRITE setWindowStates NOTIFY windowStatesChanged)
    Q_PROPERTY(QString currentMediaUri READ currentMediaUri NOTIFY currentMediaUriChanged)
    Q_PROPERTY(bool hasClipboardText READ hasClipboardText NOTIFY clipboardTextDataChanged)
public:
    // versionInfo may be left out, so m_versionInfo can stay null and needs a check before use.
    // The settings record is no argument either; it comes in through setConfig().
    JovManager(QQmlApplicationEngine *engine, JovVersionInfo *versionInfo = nullptr, QObject *parent = nullptr);
    ~JovManager() override;

    // Static, so it needs no manager instance, and objects other than the manager can be attached
    // under a name too.
    static void attachObjectToQmlEngine(QQmlApplicationEngine *engine, QObject *object, const QString &name);

    void setConfig(JovConfig *config);
    [[nodiscard]] JovConfig *config() const { return m_config; }
    void setSplashScreenPid(qint64 pid) { m_splashScreenPid = pid; }
    [[nodiscard]] QString currentMediaUri() const { return m_currentMediaUri; }
    [[nodiscard]] quint32 playingState() const;
    [[nodiscard]] JovScreenManager *screenManager() const { return m_screenManager; }
    [[nodiscard]] JovIpcManager *ipcManager() const { return m_ipcManager; }
    [[nodiscard]] JovWindowManager *windowManager() const { return m_windowManager; }
    [[nodiscard]] Nerot::ZibScheduler *scheduler() const { return m_scheduler; }
    [[nodiscard]] QWindow *rootWindow() const;

    // Returning true ends the event here and the watched object does not get it; false lets it
    // pass on.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Path of the schedule-editing program's bundle, empty when none was found.
    [[nodiscard]] static QString getSchedulerPath();
    [[nodiscard]] QMenuBar *menuBar() const { return m_menuBar; }
    [[nodiscard]] int dragMode() const { return m_dragMode; }

    Q_INVOKABLE QString getShortLicense() const;
    // Returns nothing: the text comes through licenseTextGotten() and the end through
    // gettingLicenseTextFinished(), so connect to both before calling.
    Q_INVOKABLE void getLicenseText();
    Q_INVOKABLE bool isPaused() const;
    Q_INVOKABLE QString getAppDirPath() const;
    Q_INVOKABLE bool hasClipboardText() const;
    Q_INVOKABLE void toggleWindowState();
    Q_INVOKABLE bool isFitFullScreenWindowMonitor() const;
    Q_INVOKABLE QRect windowRect() const;
    Q_INVOKABLE void setWindowRect(QRect rect);
    Q_INVOKABLE void moveWindowTo(QString area);
    Q_INVOKABLE bool openPathWithShell(QString path);
    Q_INVOKABLE bool openUrl(QString url);
    Q_INVOKABLE bool openProcMon();
    // The outcome comes as openSchedulerSucceeded() or openSchedulerFailed(), not as a return
    // value.
    Q_INVOKABLE void openScheduler();
    Q_INVOKABLE void writeEndLog();

signals:
    void windowStateChanged(Qt::WindowState state);
    void windowStatesChanged(Qt::WindowStates states);
    void showHideTopBottomBar(bool visiblity);
    void quitAppInQml();
    void messageCallbackFunctionChanged(QString funcName);
    void requestMessageBox(QString message, QString type);
    void currentMediaUriChanged(QString uri);
    void hideSplashScreen();
    void requestLoadConfigQml();
    void clipboardTextDataChanged(bool hasText);
    void requestShowConfig();
    void requestChangePageToAbout();
    void requestChangePageToHelp();
    void paused();
    void stopped();
    void started();
    void licenseTextGotten(QString text);
    void gettingLicenseTextFinished();
    void subWindowItemModelChanged();
    void monitorDatabase();
    void openSchedulerFailed();
    void openSchedulerSucceeded();
    void currentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeInfo);

public slots:
    Qt::WindowState windowState() const;
    void setWindowState(Qt::WindowState state);
    // The plural form is a set of flags, the singular one a single value. A maximized window that
    // is then minimized can carry WindowMinimized | WindowMaximized, 1 | 2 = 3, which
    // windowState() cannot express.
    Qt::WindowStates windowStates() const;
    void setWindowStates(Qt::WindowStates states);
    QFontMetricsF getFontMetrics(QFont font) const;
    qreal getFontHeight(QFont font) const;
    void callFunctionByName(QString funcName);
    void loadConfigQml();
    void startUpWhenShown();
    bool isWindowFullScreen() const;
    QRect getWorkingArea() const;
    void moveToScreenAtCursor();
    void moveToScreen(QPoint ptInScreen);
    void correctMaximizedWindow();
    void showConfig();
    void changePageToAbout();
    void changePageToHelp();
    void setupScreen();
    void setupIpcManager();
    bool quitApp();
    void startScreen(int id);
    void stopScreen(int id);
    void pauseScreen(int id);
    void startAllScreens();
    void stopAllScreens();
    void pauseAllScreens();
    void pause();
    void start();
    void onTopBarShowing();
    void onTopBarHidden();
    void onReqSetWindowRect(QRect rect);
    void onReqSetWindowState(int state);
    bool setTopmost(bool topmost);
    void onDisplayChanged();
    void onDpiChanged();
    void restoreWindow();
    void setWindowPinning(bool pinning);
    // Because of the default argument, moc registers a one-argument form as well, so QML can pass
    // the message alone and a signal carrying one string can be connected.
    void showMessageBox(QString message, QString type = QStringLiteral("info"));
    void onConfigShown();

private slots:
    void startUp();
    void hideTopBottomBar();
    void showTopBottomBar();
    void correctWindowPosAfterNormalized();
    // The Pyra:: prefix is kept even inside the namespace because moc records signatures as text,
    // and a string-based connect has to match that spelling.
    void onErrorOccuredInScreen(QString message, Pyra::JovCommon::ErrorCode errorCode);
    void onScreenManagerFinished();
    void onIpcManagerFinished();
    // The shared pointer keeps the media info alive while the slot runs, even when the call was
    // queued.
    void onCurrentMediaItemChanged(QSharedPointer<Pyra::JovMediaInfo> mediaInfo);
    void setCurrentMediaUri(QString uri);
    void hideCursor();
    void hideCursorEx();
    void showCursor();
    void onClipboardDataChanged();
    void changeWindowSizeAuto();
    // The answer goes back through the pointer, which is null by default and must be checked. A
    // queued connection would not suit it, as the emitter's variable could be gone by the time the
    // slot runs.
    void canResize(bool *enabled = nullptr);
    void onWindowManagerFinished();
    void resGetPlayingStatus(int *status);
    void onWindowRectChanged();
    void saveWindowRect();
    void onWindowStateChanged();
    void saveWindowState();
    void onConfigWindowRectChanged(QRect rect);
    void findRootWindowFirstTime();
    void onWindowPinningChanged(bool pinning);
    void onStarted();
    void onStopped();
    void onPaused();
    void onCurrentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo info);
    // QFileSystemWatcher also reports a file that was renamed or removed, so path may name a file
    // that no longer exists.
    void onDatabaseFileChanged(const QString &path);

private:
    void setPlayingState(quint32 state);
    void saveOnQuit();
    // Watches the settings database file, also one made again or replaced; a file that is not
    // there is looked for every second until it is.
    void watchDatabaseFile();
    [[nodiscard]] QList<JovScreenManager *> screenManagers() const;
    [[nodiscard]] JovScreenManager *findScreenManager(int id) const;
    void setCoverVisible(bool visible);
    void buildMenuBar();
    void updateFullScreenActionText();
    bool testMovingHandles(const QPointF &position);
    bool testResizingHandles(const QPointF &position);
    void dragTo(QWindow *window, const QPoint &cursor);
    // the screen manager, set up, starting by itself after its set-up when autoStart is on
    void createScreen(bool autoStart);

    QQmlApplicationEngine *m_engine = nullptr;
    JovVersionInfo *m_versionInfo = nullptr;
    JovConfig *m_config = nullptr;
    JovScreenManager *m_screenManager = nullptr;
    JovIpcManager *m_ipcManager = nullptr;
    JovWindowManager *m_windowManager = nullptr;
    Nerot::ZibScheduler *m_scheduler = nullptr;
    JovToolWindowManager *m_toolWindowManager = nullptr;
    JovVideoItem *m_blankVideoItem = nullptr;
    QString m_currentMediaUri;
    quint32 m_playingState = 0;
    // Mutable so that const readers such as playingState() can lock it; m_rectLock and
    // m_windowStateLock are not, so const methods cannot take those.
    mutable QMutex m_stateLock;
    qint64 m_splashScreenPid = 0;
    // Drops a file from its list once that file is renamed or removed, so a replacement under the
    // same path has to be added again.
    QFileSystemWatcher m_watcher;
    // A replaced file keeps its path, so the path alone cannot tell whether the watch still sits
    // on the current file.
    QString m_watchedFileIdentity; // of the database file the watch is on
    QTimer *m_databaseWatchTimer = nullptr;
    QTimer *m_barTimer = nullptr;
    QTimer *m_periodicBarTimer = nullptr;
    QTimer *m_rootWindowSearchTimer = nullptr;
    QTimer *m_rectSaveTimer = nullptr;
    QTimer *m_stateSaveTimer = nullptr;

    // drag modes: 0 none, 1 pressed without drag, 2/4 moving by the top/bottom handle,
    // sums of 64 (bottom), 128 (left) and 256 (right) resizing
    int m_dragMode = 0;
    QPoint m_movingOffset;
    QPoint m_resizingCursor;
    QRect m_resizingRect;
    QPoint m_lastCursor;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    QMutex m_rectLock;
    QRect m_recordedRect;
    // Invalid until first started, and elapsed() is undefined before that; the same holds for
    // m_recordedStateTime.
    QElapsedTimer m_recordedRectTime; // since the rectangle last changed
    QMutex m_windowStateLock;
    Qt::WindowState m_recordedState = Qt::WindowNoState;
    QElapsedTimer m_recordedStateTime;
    bool m_inPinningHandler = false;
    QMenuBar *m_menuBar = nullptr;
    QAction *m_fullScreenAction = nullptr;
    MacGestureEventFilter *m_gestureFilter = nullptr;
    // Turns null by itself when the window is destroyed, unlike the raw pointers above, so a stale
    // window is not mistaken for the current one.
    QPointer<QWindow> m_wiredWindow;
    bool m_quitting = false;
    // Qt adds a second connection when the same connect is made twice, and the slot would then run
    // twice per timeout, so the wiring has to happen once.
    bool m_periodicBarWired = false;
    bool m_startedUp = false;
    bool m_configQmlRequested = false;
};

} // namespace Pyra
