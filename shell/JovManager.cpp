/*
 * Ties the application together: it hands objects to QML, passes playback commands to the screens,
 * follows the main window and leads the program through start-up and quitting. setConfig supplies
 * the record that the database watch, the window manager and the scheduler depend on.
 * startUpWhenShown leads to startUp and from there to loadConfigQml. Window events pass through
 * eventFilter into delayed saves, and quitApp starts a chain from the screens over IPC to the
 * window manager that ends in quitAppInQml. Code here may run before the window or the record
 * exists, so null tests on both belong to the normal flow.
 */
#include "JovManager.h"

#include "JovConfig.h"
#include "JovGetLicenseText.h"
#include "JovHeap.h"
#include "JovIpcManager.h"
#include "JovLog.h"
#include "JovMediaInfo.h"
#include "JovPinnedWindowInfo.h"
#include "JovScreenManager.h"
#include "JovToolWindowManager.h"
#include "JovVersionInfo.h"
#include "JovVideoItem.h"
#include "JovWindowManager.h"
#include "MacGestureEventFilter.h"
#include "MacOSNative.h"
#include "ZibScheduler.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>

Q_LOGGING_CATEGORY(lcManager, "vistrela.shell.manager")

namespace Pyra {

namespace {
// The splash screen is told to hide once per process.
bool g_splashHidden = false;
// Longest wait for the window's first frame, and for the first item before the pane loads.
constexpr int StartUpLatestMs = 2000;
// Counted from startUp, which itself may come as late as StartUpLatestMs, so the pane is asked for
// about 2000 + 3000 = 5000 ms after startUpWhenShown at the latest.
constexpr int PaneLoadLatestMs = 3000;
// The smallest size the settings' Window page lets a window have.
constexpr QSize SmallestWindowSize(250, 250);

// A requested rectangle as the window can take it: at least its smallest size, on the screens.
QRect windowRectFor(const QWindow *window, const QRect &requested)
{
    // The larger minimum is taken for each dimension: a window minimum of 400x200 gives 400x250,
    // and one of 0x0 gives 250x250.
    return JovCommon::boundToScreens(requested, window->minimumSize().expandedTo(SmallestWindowSize));
}
} // namespace

JovManager::JovManager(QQmlApplicationEngine *engine, JovVersionInfo *versionInfo, QObject *parent)
    : QObject(parent), m_engine(engine), m_versionInfo(versionInfo)
{
    // Makes the types known to the meta-object system, so that queued connections and QML can
    // carry them.
    qRegisterMetaType<JovConfig *>("JovConfig*");
    qRegisterMetaType<JovPinnedWindowInfo>("JovPinnedWindowInfo");
    qRegisterMetaType<Nerot::ZibDataInfo::TimeInfo>("Nerot::ZibDataInfo::TimeInfo");

    attachObjectToQmlEngine(m_engine, this, QStringLiteral("manager"));

    // The item gets its engine before it becomes visible to QML, so no binding meets it without
    // one.
    m_blankVideoItem = new JovVideoItem(this);
    m_blankVideoItem->setEngine(m_engine);
    attachObjectToQmlEngine(m_engine, m_blankVideoItem, QStringLiteral("blankvideoitem"));

    m_toolWindowManager = new JovToolWindowManager(this);
    attachObjectToQmlEngine(m_engine, m_toolWindowManager, QStringLiteral("toolWinMgr"));

    // A caller may pass no version info; the one made here belongs to this object.
    if (!m_versionInfo)
        m_versionInfo = new JovVersionInfo(this);
    attachObjectToQmlEngine(m_engine, m_versionInfo, QStringLiteral("versionInfo"));

    // Started by the release of a mouse button in eventFilter. A new release within the 5 seconds
    // starts the count again.
    m_barTimer = new QTimer(this);
    m_barTimer->setSingleShot(true);
    m_barTimer->setInterval(5000);
    connect(m_barTimer, &QTimer::timeout, this, &JovManager::hideTopBottomBar);
    // Has no receiver yet: loadConfigQml connects it and starts it when the setting asks for it.
    m_periodicBarTimer = new QTimer(this);
    m_periodicBarTimer->setInterval(10000);
    // Both save timers repeat by default, but their handlers stop them on entry. They work as
    // delays that a new change starts again.
    m_rectSaveTimer = new QTimer(this);
    m_rectSaveTimer->setInterval(500);
    connect(m_rectSaveTimer, &QTimer::timeout, this, &JovManager::saveWindowRect);
    m_stateSaveTimer = new QTimer(this);
    m_stateSaveTimer->setInterval(500);
    connect(m_stateSaveTimer, &QTimer::timeout, this, &JovManager::saveWindowState);
    m_rootWindowSearchTimer = new QTimer(this);
    m_rootWindowSearchTimer->setInterval(100);
    connect(m_rootWindowSearchTimer, &QTimer::timeout, this, &JovManager::findRootWindowFirstTime);
    // Keeps looking every 100 ms, since neither the window nor the config need exist yet.
    m_rootWindowSearchTimer->start();

    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &JovManager::onClipboardDataChanged, Qt::QueuedConnection);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &JovManager::onDatabaseFileChanged);
    // Stands in for the watcher while the database file cannot be watched; watchDatabaseFile
    // starts and stops it.
    m_databaseWatchTimer = new QTimer(this);
    m_databaseWatchTimer->setInterval(1000);
    connect(m_databaseWatchTimer, &QTimer::timeout, this, [this] {
        // the file is there again (made again by this or another window): read it as a changed one
        if (m_config && QFile::exists(m_config->getDataBaseFilePath()))
            onDatabaseFileChanged(m_config->getDataBaseFilePath());
    });
    // These are the first receivers of the three signals, so m_playingState has its settled value
    // before a directly connected later receiver hears of the change.
    connect(this, &JovManager::started, this, &JovManager::onStarted);
    connect(this, &JovManager::paused, this, &JovManager::onPaused);
    connect(this, &JovManager::stopped, this, &JovManager::onStopped);
    // the menu bar comes with the settings pane (loadConfigQml), after the window's first frame
}

JovManager::~JovManager()
{
    m_periodicBarTimer->stop();
    // The menu bar has no parent that would delete it. If none was built, the pointer is null and
    // delete does nothing.
    delete m_menuBar;
}

void JovManager::attachObjectToQmlEngine(QQmlApplicationEngine *engine, QObject *object, const QString &name)
{
    JovCommon::attachObjectToQmlEngine(engine, object, name);
}

// Null just clears the pointer. The method may run more than once: the window manager and the
// scheduler are built on the first real config, and the unique connections keep a repeated call
// with the same config from doubling a slot.
void JovManager::setConfig(JovConfig *config)
{
    m_config = config;
    if (!m_config)
        return;
    attachObjectToQmlEngine(m_engine, m_config, QStringLiteral("appconfig"));
    if (m_config->hideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (m_windowManager) {
        m_windowManager->setConfig(m_config);
    } else {
        m_windowManager = new JovWindowManager(m_engine, m_config, this);
        connect(m_windowManager, &JovWindowManager::finished, this, &JovManager::onWindowManagerFinished);
        connect(this, &JovManager::monitorDatabase, m_windowManager, &JovWindowManager::onMonitorDatabase);
    }
    watchDatabaseFile();
    m_windowManager->startSubWindowProcesses();
    // A rectangle saved from the window comes back through this signal too. onReqSetWindowRect
    // ends that loop, because the value then equals the window's own geometry.
    connect(m_config, &JovConfig::windowRectChanged, this, &JovManager::onReqSetWindowRect, Qt::UniqueConnection);
    connect(m_config, &JovConfig::topmostChanged, this, &JovManager::setTopmost, Qt::UniqueConnection);
    connect(m_config, &JovConfig::windowPinningChanged, this, &JovManager::onWindowPinningChanged,
            Qt::UniqueConnection);

    if (!m_scheduler) {
        // Built once together with its connections, since a connection to a lambda cannot be made
        // unique and a second pass would double it.
        m_scheduler = new Nerot::ZibScheduler(this);
        connect(m_config, &JovConfig::schedulePathChanged, this,
                [this] { m_scheduler->setSchedulePath(m_config->schedulePath()); });
        // the screens look holidays up in the record's source: the scheduler must answer from the same one
        connect(m_config, &JovConfig::holidayInScheduleChanged, this,
                [this] { m_scheduler->setUseHolidayInSchedule(m_config->holidayInSchedule()); });
        connect(m_scheduler, &Nerot::ZibScheduler::currentTimeInfoChanged, this,
                &JovManager::onCurrentScheduleTimeInfoChanged);
        // a schedule file nobody uses may well be missing: the log says so only while it is in use
        connect(m_config, &JovConfig::usingScheduleChanged, this,
                [this] { m_scheduler->setLookUpErrorsLogged(m_config->usingSchedule()); });
    }
    // The connections above report later changes only, so the present values are handed over by
    // hand before the scheduler starts.
    m_scheduler->setLookUpErrorsLogged(m_config->usingSchedule());
    m_scheduler->setSchedulePath(m_config->schedulePath());
    m_scheduler->setUseHolidayInSchedule(m_config->holidayInSchedule());
    m_scheduler->start();
}

// Called by the watcher and, while no file is watched, by the one-second timer. Reports for a path
// that is not the current database are dropped, and nothing is read again once quitting has begun.
void JovManager::onDatabaseFileChanged(const QString &path)
{
    if (!m_config || m_quitting || path != m_config->getDataBaseFilePath())
        return;
    // a removed database is made again by the record from what it holds
    m_config->loadFromDataBase(nullptr, false, false);
    // Follows the load, which may have made the file again, so that the new file is the one
    // watched. The window manager is told last.
    watchDatabaseFile();
    emit monitorDatabase();
}

// Needs m_config. Puts the watch on the file that is now behind the path. Example: an editor
// replaces the database; the path is still in the watcher's list but the identity differs, so the
// path is taken out and added again, and the new identity is stored.
void JovManager::watchDatabaseFile()
{
    const QString path = m_config->getDataBaseFilePath();
    const QString identity = JovDatabase::fileIdentity(path);
    // a file removed, or replaced by an editor, leaves the watch on a file that is no longer there
    if (m_watcher.files().contains(path) && identity != m_watchedFileIdentity)
        m_watcher.removePath(path);
    if (!identity.isEmpty() && (m_watcher.files().contains(path) || m_watcher.addPath(path))) {
        m_watchedFileIdentity = identity;
        m_databaseWatchTimer->stop();
        return;
    }
    // Polling takes over from here. With no identity remembered, a path the watcher still lists is
    // taken out and added afresh on the next pass.
    m_watchedFileIdentity.clear();
    m_databaseWatchTimer->start();
}

void JovManager::setupScreen()
{
    createScreen(true);
}

// Makes the one screen manager; later calls return at once, so autoStart counts on the first call
// alone. The signals are connected before setup(), so that nothing it reports is lost.
void JovManager::createScreen(bool autoStart)
{
    if (m_screenManager)
        return;
    m_screenManager = new JovScreenManager(m_engine, this);
    m_screenManager->setAutoStartAfterSetup(autoStart);
    connect(m_screenManager, &JovScreenManager::errorOccured, this, &JovManager::onErrorOccuredInScreen);
    connect(m_screenManager, &JovScreenManager::finished, this, &JovManager::onScreenManagerFinished);
    connect(m_screenManager, &JovScreenManager::currentMediaItemChanged, this, &JovManager::onCurrentMediaItemChanged);
    connect(this, &JovManager::currentScheduleTimeInfoChanged, m_screenManager,
            &JovScreenManager::onCurrentScheduleTimeInfoChanged);
    // Direct, so that *isAbort is written before the emit returns.
    connect(
        m_screenManager, &JovScreenManager::setupCompleted, this,
        [this](bool *isAbort) {
            if (!m_config || !m_config->openSettings())
                return;
            if (isAbort)
                *isAbort = true;
            // The pause and the request for the settings wait for the event loop, by when the
            // set-up call that emitted the signal has returned.
            QTimer::singleShot(100, this, [this] {
                pauseAllScreens();
                showTopBottomBar();
                emit requestShowConfig();
            });
        },
        Qt::DirectConnection);
    m_screenManager->setup();
    // the scheduler announces changes only: a screen set up after its first look-up learns the entry in force
    const auto inForce = m_scheduler ? m_scheduler->currentTimeInfo() : Nerot::ZibDataInfo::TimeInfo();
    if (inForce.isValid())
        m_screenManager->onCurrentScheduleTimeInfoChanged(inForce);
    if (m_config && m_config->hideCursor())
        QTimer::singleShot(100, this, &JovManager::hideCursorEx);
}

quint32 JovManager::playingState() const
{
    QMutexLocker locker(&m_stateLock);
    return m_playingState;
}

// In the commands below, 2, 8 and 32 mark a start, pause or stop under way. onStarted, onPaused
// and onStopped replace them by 4, 16 and 64. The commands test these values to decide whether
// they may run.
void JovManager::setPlayingState(quint32 state)
{
    QMutexLocker locker(&m_stateLock);
    m_playingState = state;
}

QList<JovScreenManager *> JovManager::screenManagers() const
{
    // Found through parentage: a screen manager counts while it is a child of this object. With
    // none, the loops over the list do nothing.
    return findChildren<JovScreenManager *>();
}

// Matches the object name derived from the id. An unknown id gives null, and the start, stop and
// pause calls then do nothing.
JovScreenManager *JovManager::findScreenManager(int id) const
{
    const QString name = JovCommon::getScreenManagerQmlName(id);
    for (JovScreenManager *screen : screenManagers()) {
        if (screen->objectName() == name)
            return screen;
    }
    return nullptr;
}

// The cover goes when a screen is started by its id and returns when it is stopped; a pause leaves
// it as it is. A document without the item is accepted.
void JovManager::setCoverVisible(bool visible)
{
    if (QQuickItem *cover = JovCommon::getItem(m_engine, QStringLiteral("coverItem")))
        cover->setVisible(visible);
}

// Acts on one screen and leaves m_playingState alone, unlike startAllScreens.
void JovManager::startScreen(int id)
{
    if (JovScreenManager *screen = findScreenManager(id)) {
        screen->start();
        setCoverVisible(false);
    }
}

void JovManager::stopScreen(int id)
{
    if (JovScreenManager *screen = findScreenManager(id)) {
        screen->stop();
        setCoverVisible(true);
    }
}

void JovManager::pauseScreen(int id)
{
    if (JovScreenManager *screen = findScreenManager(id))
        screen->pause();
}

// Runs from 0, 1, 16 and 64 and is ignored while a start, pause or stop is under way or playback
// runs. From paused, 16 becomes 2, the screens start, and the started signal brings onStarted,
// which sets 4.
void JovManager::startAllScreens()
{
    const quint32 state = playingState();
    qCDebug(lcManager) << "JovManager::state: " << state;
    if (state != 0 && state != 1 && state != 16 && state != 64)
        return;
    setPlayingState(2);
    for (JovScreenManager *screen : screenManagers())
        screen->start();
    if (m_config && m_config->hideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    emit started();
}

// Accepts paused (16) and playing (bit 4). It ignores stopped, as 64 & 4 is 0, and starting, as 2
// & 4 is 0. The state passes over 32 to 64.
void JovManager::stopAllScreens()
{
    const quint32 state = playingState();
    if (state != 16 && !(state & 4))
        return;
    setPlayingState(32);
    for (JovScreenManager *screen : screenManagers())
        screen->stop();
    emit stopped();
}

// Needs bit 4, so a second call finds 16 & 4 = 0 and returns. Callers such as showConfig can
// therefore ask for a pause without looking at the state first.
void JovManager::pauseAllScreens()
{
    if (!(playingState() & 4))
        return;
    setPlayingState(8);
    for (JovScreenManager *screen : screenManagers())
        screen->pause();
    emit paused();
}

void JovManager::start()
{
    startAllScreens();
}

void JovManager::pause()
{
    pauseAllScreens();
}

void JovManager::onTopBarShowing()
{
    pauseAllScreens();
}

// startAllScreens accepts 16 and 64, so hiding the bar resumes paused playback and also starts
// stopped playback.
void JovManager::onTopBarHidden()
{
    startAllScreens();
}

// Pauses, shows the bars and then asks QML for the page; the About and Help variants keep the same
// order. Missing modifier keys can keep the bars hidden, but the request goes out all the same.
void JovManager::showConfig()
{
    pauseAllScreens();
    showTopBottomBar();
    emit requestShowConfig();
}

void JovManager::changePageToAbout()
{
    pauseAllScreens();
    showTopBottomBar();
    emit requestChangePageToAbout();
}

void JovManager::changePageToHelp()
{
    pauseAllScreens();
    showTopBottomBar();
    emit requestChangePageToHelp();
}

// Asks the screen manager's own state bits, not m_playingState. Without a screen manager the
// answer is false.
bool JovManager::isPaused() const
{
    return m_screenManager && (m_screenManager->state() & JovDefs::PlayingState_Paused);
}

// The setting is read at each start. onPaused and onStopped end the hold on the monitor, so it
// lasts no longer than playback.
void JovManager::onStarted()
{
    if (m_config && m_config->preventMonitorPowerOff())
        MacOSNative::preventMonitorPowerOff();
    setPlayingState(4);
    JovLog::info(tr("Vistrela started"));
}

void JovManager::onPaused()
{
    MacOSNative::resetPreventMonitorPowerOff();
    setPlayingState(16);
    JovLog::info(tr("Vistrela paused"));
}

void JovManager::onStopped()
{
    MacOSNative::resetPreventMonitorPowerOff();
    setPlayingState(64);
    JovLog::info(tr("Vistrela stopped"));
}

void JovManager::onConfigShown()
{
    JovLog::info(tr("Settings view shown"));
}

void JovManager::onCurrentMediaItemChanged(QSharedPointer<JovMediaInfo> mediaInfo)
{
    if (mediaInfo) {
        QString uri = mediaInfo->uri();
        if (uri.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive))
            uri.remove(0, 8);
        setCurrentMediaUri(QDir::toNativeSeparators(uri));
    }
    // Stands outside the null test, so a change to no item hides the splash screen as well.
    if (!g_splashHidden) {
        g_splashHidden = true;
        emit hideSplashScreen();
    }
}

void JovManager::setCurrentMediaUri(QString uri)
{
    // An unchanged value raises no signal. A new one is stored before the emit, so a receiver that
    // reads it back sees the new value.
    if (uri == m_currentMediaUri)
        return;
    m_currentMediaUri = uri;
    emit currentMediaUriChanged(uri);
}

void JovManager::onCurrentScheduleTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo info)
{
    emit currentScheduleTimeInfoChanged(info);
}

void JovManager::onErrorOccuredInScreen(QString message, JovCommon::ErrorCode errorCode)
{
    // The error code's number is used directly as the log level.
    JovLog::append(JovLog::Levels(errorCode), message);
}

void JovManager::showMessageBox(QString message, QString type)
{
    emit requestMessageBox(message, type);
}

// Runs once. m_config is handed over as it stands at this moment, so setConfig belongs before this
// call.
void JovManager::setupIpcManager()
{
    if (m_ipcManager)
        return;
    m_ipcManager = new JovIpcManager(m_config, this);
    connect(m_ipcManager, &JovIpcManager::finished, this, &JovManager::onIpcManagerFinished);
    // Direct, since the slot fills the caller's int and must do so before the emit returns.
    connect(m_ipcManager, &JovIpcManager::reqGetPlayingStatus, this, &JovManager::resGetPlayingStatus,
            Qt::DirectConnection);
    connect(m_ipcManager, &JovIpcManager::reqQuitApp, this, &JovManager::quitApp);
    connect(m_ipcManager, &JovIpcManager::reqSetRect, this, &JovManager::onReqSetWindowRect);
    connect(m_ipcManager, &JovIpcManager::reqSetWindowState, this, &JovManager::onReqSetWindowState);
    connect(m_ipcManager, &JovIpcManager::reqMoveToScreen, this, &JovManager::moveToScreen);
    connect(m_ipcManager, &JovIpcManager::reqSetWindowPinning, this, &JovManager::setWindowPinning);
    // Comes last, when the receivers are in place, so that an early request does not go unheard.
    m_ipcManager->startServer();
}

// Gives the screen manager's state, or 0 when there is none; a null pointer is ignored.
void JovManager::resGetPlayingStatus(int *status)
{
    if (status)
        *status = m_screenManager ? int(m_screenManager->state()) : 0;
}

void JovManager::setWindowPinning(bool pinning)
{
    if (!m_config)
        return;
    // Saved at once, without the settling time that moves and state changes go through.
    m_config->setWindowPinning(pinning);
    m_config->saveWindowInfo();
}

void JovManager::writeEndLog()
{
    JovLog::ImmediatelyWrite(JovLog::Levels(2), tr("Vistrela will end"));
}

QString JovManager::getAppDirPath() const
{
    return QCoreApplication::applicationDirPath();
}

bool JovManager::quitApp()
{
    // The close button and an IPC quit may arrive together: the chain runs once.
    if (m_quitting)
        return true;
    // Set before the rest, so that a second quit, a late database change and a pane still waiting
    // to load all find it.
    m_quitting = true;
    writeEndLog();
    m_barTimer->stop();
    m_rootWindowSearchTimer->stop();
    if (m_scheduler)
        m_scheduler->stop();
    // removePaths warns about an empty list, hence the test. With the watch gone, the save below
    // does not come back as a change made by someone else.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    m_databaseWatchTimer->stop();

    QWindow *window = rootWindow();
    if (m_config && window) {
        // Full screen wins over maximized, and other bits are dropped. Minimized | Maximized is
        // stored as maximized and minimized alone as WindowNoState, so the next start does not get
        // a minimized window from here.
        const Qt::WindowStates states = window->windowStates();
        Qt::WindowState stored = Qt::WindowNoState;
        if (states & Qt::WindowFullScreen)
            stored = Qt::WindowFullScreen;
        else if (states & Qt::WindowMaximized)
            stored = Qt::WindowMaximized;
        m_config->setWindowState(stored);
        // The geometry of a maximized or full-screen window is not one to return to, so the record
        // keeps the last normal rectangle.
        if (stored == Qt::WindowNoState)
            m_config->setWindowRect(window->geometry());
        saveOnQuit();
        // Leaves full screen after the save, so that the record was written with the full-screen
        // state.
        if (stored == Qt::WindowFullScreen)
            window->setWindowStates(Qt::WindowNoState);
    } else if (m_config) {
        saveOnQuit();
    }

    // From here the quit runs in stages, each begun when the manager before it reports that it has
    // finished. Where a manager does not exist, its handler is called directly, so the chain does
    // not break off.
    if (m_screenManager)
        m_screenManager->quit();
    else
        onScreenManagerFinished();
    return true;
}

// Needs m_config. Nothing is returned, so a failed save does not hold up the quit.
void JovManager::saveOnQuit()
{
    // the last chance to keep what the user changed: a database held by another process is waited
    // for now; a failure is said where it can be read later, with what was lost
    QString message;
    if (!m_config->writeBeforeQuit(&message)) {
        const QString line = tr("The settings were not saved on quitting: %1").arg(message);
        // without a day log the error output is where it can be read
        if (!JovLog::instance()->running()) {
            std::fprintf(stderr, "Vistrela: %s\n", line.toLocal8Bit().constData());
            std::fflush(stderr);
            return;
        }
        qWarning().noquote() << line;
        JovLog::ImmediatelyWrite(JovLog::Level_Warning, line);
    }
}

void JovManager::onScreenManagerFinished()
{
    qCDebug(lcManager) << "JovManager::onScreenManagerFinished()";
    if (m_ipcManager)
        m_ipcManager->quit();
    else
        onIpcManagerFinished();
}

void JovManager::onIpcManagerFinished()
{
    qCDebug(lcManager) << "JovManager::onIpcManagerFinished()";
    if (m_windowManager) {
        m_windowManager->quit();
    } else {
        // the logger thread must not outlive the process's event loop
        JovLog::stop();
        emit quitAppInQml();
    }
}

// The end of the chain when there is a window manager; without one, onIpcManagerFinished takes the
// same two steps in the same order.
void JovManager::onWindowManagerFinished()
{
    qCDebug(lcManager) << "JovManager::onWindowManagerFinished()";
    JovLog::stop();
    emit quitAppInQml();
}

// ---- window -----------------------------------------------------------------------------

QWindow *JovManager::rootWindow() const
{
    // Looked up by object name on each call, so no pointer to a closed window is kept. The result
    // is null until such a window exists, and callers must test it.
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->objectName() == QLatin1String("rootWindow"))
            return window;
    }
    return nullptr;
}

// Lets the root window's events pass on, except for a press that begins a drag. m_dragMode holds
// what the press began: 0 nothing, 1 a press without a drag, 2 and 4 moving by the top or bottom
// handle, 320 and 192 resizing by a bottom corner.
bool JovManager::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window || window->objectName() != QLatin1String("rootWindow"))
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Both tests store their mode on a hit, so 1 is set here for a miss. Pinning then
        // overrides a hit, which keeps a pinned window from being dragged.
        if (!testMovingHandles(mouse->position()) && !testResizingHandles(mouse->position()))
            m_dragMode = 1;
        if (m_config && m_config->windowPinning())
            m_dragMode = 1;
        if (m_dragMode != 1) {
            // The offset serves moving. The cursor and geometry at the press serve resizing, which
            // works from them and not from the previous mouse move.
            m_movingOffset = mouse->globalPosition().toPoint() - window->position();
            m_resizingCursor = mouse->globalPosition().toPoint();
            m_resizingRect = window->geometry();
            return true;
        }
        // Put off until this press has been handled.
        QTimer::singleShot(1, this, &JovManager::showTopBottomBar);
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // Back to 0 first, since hideTopBottomBar leaves the bars showing while a mode is set.
        m_dragMode = 0;
        m_barTimer->start();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Kept for showTopBottomBar, which compares them with the keys named in the config.
        m_modifiers = static_cast<QKeyEvent *>(event)->modifiers();
        break;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // An equality, not a bit test: with a second button held down the window does not follow
        // the cursor.
        if (mouse->buttons() == Qt::LeftButton)
            dragTo(window, mouse->globalPosition().toPoint());
        break;
    }
    case QEvent::Move:
        if (window->windowState() == Qt::WindowFullScreen)
            qCDebug(lcManager) << "Winodw Moved! in fullscreen mode!!!";
        else
            onWindowRectChanged();
        break;
    case QEvent::Resize:
        if (window->windowState() != Qt::WindowFullScreen)
            onWindowRectChanged();
        break;
    case QEvent::WindowStateChange:
        // The record learns the state at once; saveWindowInfo follows later from saveWindowState,
        // when the state has settled.
        if (m_config) {
            if (window->windowState() == Qt::WindowNoState)
                m_config->setWindowRect(window->geometry());
            m_config->setWindowState(window->windowState());
        }
        onWindowStateChanged();
        break;
    default:
        break;
    }
    return false;
}

// The hit area takes its y from the bar and the rest from the handle, so the handle is taken to
// lie at the bar's top edge. A hit stores 2 for the top or 4 for the bottom handle; a miss leaves
// m_dragMode unchanged.
bool JovManager::testMovingHandles(const QPointF &position)
{
    static const std::pair<const char *, const char *> handles[] = {
        { "topMovingHandle", "topBar" }, { "bottomMovingHandle", "bottomBar" } };
    int mode = 2;
    for (const auto &[handleName, barName] : handles) {
        QQuickItem *handle = JovCommon::getItem(m_engine, QLatin1String(handleName));
        QQuickItem *bar = JovCommon::getItem(m_engine, QLatin1String(barName));
        if (handle && bar && QRectF(handle->x(), bar->y(), handle->width(), handle->height()).contains(position)) {
            m_dragMode = mode;
            return true;
        }
        mode = 4;
    }
    return false;
}

bool JovManager::testResizingHandles(const QPointF &position)
{
    QQuickItem *bar = JovCommon::getItem(m_engine, QStringLiteral("bottomBar"));
    if (!bar)
        return false;
    // The modes are sums of the edge bits that dragTo tests: 320 = 256 + 64 moves the right and
    // bottom edges, 192 = 128 + 64 the left and bottom ones.
    static const std::pair<const char *, int> handles[] = {
        { "bottomRightResizingHandle", 320 }, { "bottomLeftResizingHandle", 192 } };
    for (const auto &[name, mode] : handles) {
        QQuickItem *handle = JovCommon::getItem(m_engine, QLatin1String(name));
        if (handle && QRectF(handle->x(), bar->y(), handle->width(), handle->height()).contains(position)) {
            m_dragMode = mode;
            return true;
        }
    }
    return false;
}

// Called for mouse moves with the left button down. Modes 0 and 1 match no branch, so rect stays
// equal to m_resizingRect and the window is left alone.
void JovManager::dragTo(QWindow *window, const QPoint &cursor)
{
    m_lastCursor = cursor;
    if (m_dragMode == 2 || m_dragMode == 4) {
        // A maximized or full-screen window is made normal first. correctWindowPosAfterNormalized
        // then places it under the cursor, and further moves use the offset stored there.
        if (window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            window->setWindowState(Qt::WindowNoState);
            QTimer::singleShot(1, this, &JovManager::correctWindowPosAfterNormalized);
        } else {
            window->setPosition(cursor - m_movingOffset);
        }
        return;
    }
    // Measured from the press and not from the last move, so a limit reached on the way leaves no
    // lasting shift between cursor and edge.
    const QPoint travel = cursor - m_resizingCursor;
    QRect rect = m_resizingRect;
    // The bottom of a QRect is top + height - 1. With top 100 and a minimum height of 250 it stops
    // at 349, however far up the cursor goes.
    if (m_dragMode & 64)
        rect.setBottom(qMax(rect.bottom() + travel.y(), rect.top() + window->minimumHeight() - 1));
    if (m_dragMode & 256)
        rect.setRight(qMax(rect.right() + travel.x(), rect.left() + window->minimumWidth() - 1));
    // Here the right edge stands. With right at 599 and a minimum width of 250 the left edge stops
    // at 599 - 250 + 1 = 350.
    if (m_dragMode & 128)
        rect.setLeft(qMin(rect.left() + travel.x(), rect.right() - window->minimumWidth() + 1));
    if (rect == m_resizingRect)
        return;
    window->setPosition(rect.topLeft());
    window->resize(rect.size());
    window->setWindowState(Qt::WindowNoState);
}

// Puts a window that was just made normal back under the cursor: centred across, with the cursor
// 16 pixels inside the edge it is held by. For an 800x600 window, cursor (1000, 700) and mode 4,
// the corner is (1000 - 400, 700 - 600 + 16) = (600, 116).
void JovManager::correctWindowPosAfterNormalized()
{
    QWindow *window = rootWindow();
    if (!window || window->windowState() != Qt::WindowNoState)
        return;
    // A stored cursor of (0, 0) counts as null, and the present position is asked for instead.
    const QPoint cursor = m_lastCursor.isNull() ? QCursor::pos() : m_lastCursor;
    QPoint topLeft(cursor.x() - window->width() / 2, window->y());
    if (m_dragMode == 2)
        topLeft.setY(cursor.y() - 16);
    else if (m_dragMode == 4)
        topLeft.setY(cursor.y() - window->height() + 16);
    // The grip has changed with the size, so the offset is taken again, in that example (400,
    // 584). With the old one the next mouse move would make the window jump.
    m_movingOffset = cursor - topLeft;
    window->setPosition(topLeft);
}

Qt::WindowState JovManager::windowState() const
{
    const QWindow *window = rootWindow();
    return window ? window->windowState() : Qt::WindowNoState;
}

void JovManager::setWindowState(Qt::WindowState state)
{
    if (QWindow *window = rootWindow())
        window->setWindowState(state);
}

Qt::WindowStates JovManager::windowStates() const
{
    const QWindow *window = rootWindow();
    return window ? window->windowStates() : Qt::WindowStates(Qt::WindowNoState);
}

void JovManager::setWindowStates(Qt::WindowStates states)
{
    QWindow *window = rootWindow();
    if (!window)
        return;
    // The native call is made for minimized alone; a combination such as Minimized | Maximized
    // goes straight to Qt.
    if (states == Qt::WindowMinimized)
        MacOSNative::setWindowToMinimized(window);
    window->setWindowStates(states);
}

void JovManager::onReqSetWindowState(int state)
{
    // The number is read as Qt's state bits: 0 normal, 1 minimized, 2 maximized, 4 full screen.
    setWindowStates(Qt::WindowStates(state));
}

// Every rectangle handed to the window is bounded first: values no screen can show make the window
// system fail. The window's own rectangle coming back through the record is left as it is.
void JovManager::onReqSetWindowRect(QRect requested)
{
    QWindow *window = rootWindow();
    // the window's own rectangle coming back from the record leaves it where it is
    if (!window || window->geometry() == requested)
        return;
    const QRect rect = windowRectFor(window, requested);
    // Position and size are set apart, and just where they differ, so a plain move asks for no
    // resize.
    if (window->position() != rect.topLeft())
        window->setPosition(rect.topLeft());
    if (window->size() != rect.size())
        window->resize(rect.size());
}

void JovManager::onConfigWindowRectChanged(QRect rect)
{
    onReqSetWindowRect(rect);
}

QRect JovManager::windowRect() const
{
    const QWindow *window = rootWindow();
    return window ? window->geometry() : QRect();
}

void JovManager::setWindowRect(QRect requested)
{
    QWindow *window = rootWindow();
    if (!window || window->geometry() == requested)
        return;
    const QRect rect = windowRectFor(window, requested);
    window->setPosition(rect.topLeft());
    window->resize(rect.size());
}

void JovManager::toggleWindowState()
{
    QWindow *window = rootWindow();
    if (!window)
        return;
    // Just the maximized and full-screen bits change: Minimized | Maximized becomes Minimized, and
    // a normal window becomes maximized.
    const Qt::WindowStates states = window->windowStates();
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        window->setWindowStates(states & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    else
        window->setWindowStates(states | Qt::WindowMaximized);
}

bool JovManager::isWindowFullScreen() const
{
    const QWindow *window = rootWindow();
    return window && window->windowState() == Qt::WindowFullScreen;
}

// Compares sizes alone, on the screen that holds the window's centre. For 1920x1080 at (0, 0),
// right and bottom are 1919 and 1079, which puts the centre at (959, 539). A centre on no screen
// gives false.
bool JovManager::isFitFullScreenWindowMonitor() const
{
    const QWindow *window = rootWindow();
    if (!window)
        return false;
    const QRect g = window->geometry();
    const QPoint centre((g.left() + g.right()) / 2, (g.top() + g.bottom()) / 2);
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(centre))
            return screen->geometry().size() == g.size();
    }
    return false;
}

QRect JovManager::getWorkingArea() const
{
    return {};
}

QFontMetricsF JovManager::getFontMetrics(QFont font) const
{
    return QFontMetricsF(font);
}

qreal JovManager::getFontHeight(QFont font) const
{
    return QFontMetricsF(font).height();
}

void JovManager::callFunctionByName(QString) {}

void JovManager::moveWindowTo(QString area)
{
    QWindow *window = rootWindow();
    if (!window || !window->screen())
        return;
    // The whole screen is divided, including space the menu bar or Dock may take. For 1920x1080 at
    // (0, 0) a quarter is 960x540, and topright begins at (960, 0).
    const QRect screen = window->screen()->geometry();
    const double halfWidth = screen.width() / 2.0;
    const double halfHeight = screen.height() / 2.0;
    const QSize quarter { int(halfWidth), int(halfHeight) };
    const QString name = area.toLower();
    QRect target;
    if (name == QLatin1String("topleft")) {
        target = QRect(screen.topLeft(), quarter);
    } else if (name == QLatin1String("topright")) {
        target = QRect(QPoint(int(screen.left() + halfWidth), screen.top()), quarter);
    } else if (name == QLatin1String("bottomleft")) {
        target = QRect(QPoint(screen.left(), int(screen.top() + halfHeight)), quarter);
    } else if (name == QLatin1String("bottomright")) {
        target = QRect(QPoint(int(screen.left() + halfWidth), int(screen.top() + halfHeight)), quarter);
    } else if (name == QLatin1String("center")) {
        // On that screen the window becomes 1267x712, as int() cuts 1267.2 and 712.8. Its corner
        // is (959 - 633, 539 - 355) = (326, 184).
        const int width = int(screen.width() * 0.66);
        const int height = int(screen.height() * 0.66);
        const int right = screen.left() + screen.width() - 1;
        const int bottom = screen.top() + screen.height() - 1;
        target = QRect((screen.left() + right) / 2 - (width - 1) / 2, (screen.top() + bottom) / 2 - (height - 1) / 2,
                       width, height);
    } else {
        return;
    }
    window->setPosition(target.topLeft());
    window->resize(target.size());
}

// The result tells whether there was a window to act on. A setting made before the window exists
// is applied later by findRootWindowFirstTime.
bool JovManager::setTopmost(bool topmost)
{
    QWindow *window = rootWindow();
    if (!window)
        return false;
    MacOSNative::setTopmost(window->winId(), topmost);
    return true;
}

void JovManager::onWindowPinningChanged(bool pinning)
{
    if (m_inPinningHandler || !m_config || !rootWindow())
        return;
    // Keeps a signal raised by setPinnedWindow below from running this handler again. Work is done
    // just when pinning is turned off: the pinned window's data is then cleared.
    m_inPinningHandler = true;
    if (!pinning) {
        JovPinnedWindowInfo info = m_config->pinnedWindow();
        info.clear();
        m_config->setPinnedWindow(info, false);
    }
    m_inPinningHandler = false;
}

void JovManager::moveToScreenAtCursor()
{
    moveToScreen(QCursor::pos());
}

void JovManager::moveToScreen(QPoint ptInScreen)
{
    QWindow *window = rootWindow();
    if (!window)
        return;
    // a point on no screen gives no screen to move to: the window and its row stay as they are
    if (JovCommon::getScreenRectByPoint(ptInScreen).isEmpty()) {
        const QString text
            = QStringLiteral("Move to screen ignored: no screen at %1,%2").arg(ptInScreen.x()).arg(ptInScreen.y());
        qCWarning(lcManager).noquote() << text;
        JovLog::warn(text);
        return;
    }
    // Flags and states are kept here and put back at the end of a series of timed steps, about 100
    // + 10 + 100 + 100 = 310 ms in all. Each wait gives the window system time to act on the step
    // before, and the guard covers a window deleted in between.
    const Qt::WindowFlags flags = window->flags();
    const Qt::WindowStates states = window->windowStates();
    window->setWindowStates(Qt::WindowNoState);
    QPointer<QWindow> guard(window);
    QTimer::singleShot(100, this, [this, guard, flags, states, ptInScreen] {
        if (!guard)
            return;
        const QRect screen = JovCommon::getScreenRectByPoint(ptInScreen);
        if (screen.isEmpty()) {
            // the screen went away meanwhile
            guard->setWindowStates(states & ~Qt::WindowMinimized);
            return;
        }
        if (!(flags & Qt::FramelessWindowHint))
            guard->setFlags(guard->flags() | Qt::FramelessWindowHint);
        guard->setPosition(screen.topLeft());
        QTimer::singleShot(10, this, [this, guard, flags, states, screen] {
            if (!guard)
                return;
            QSize size = guard->size();
            // The proportions are kept; a height of 0 counts as ratio 1, to avoid dividing by
            // zero. A 2000x1000 window on a 1440x900 screen gets the width 1296 and the height
            // 1296 / 2 = 648, which then passes the height test.
            const double ratio = size.height() > 0 ? double(size.width()) / size.height() : 1.0;
            if (screen.width() < size.width()) {
                size.setWidth(int(screen.width() * 0.9));
                size.setHeight(int(size.width() / ratio));
            }
            if (screen.height() < size.height()) {
                size.setHeight(int(screen.height() * 0.9));
                size.setWidth(int(ratio * size.height()));
            }
            // Centred on the screen: in that example 72 pixels from its left and 126 from its top.
            const QRect rect(screen.left() + (screen.width() - size.width()) / 2,
                             screen.top() + (screen.height() - size.height()) / 2, size.width(), size.height());
            if (m_config)
                m_config->setWindowRect(rect);
            guard->setGeometry(rect);
            guard->setFlags(flags);
            QTimer::singleShot(100, this, [this, guard, states, rect] {
                if (!guard)
                    return;
                // One pixel more and back again: the window goes through a size change although it
                // ends at the size it had.
                guard->setWidth(rect.width() + 1);
                guard->setWidth(rect.width());
                // The minimized bit is dropped, so a window moved while minimized shows up on the
                // new screen.
                QTimer::singleShot(100, this, [guard, states] {
                    if (guard)
                        guard->setWindowStates(states & ~Qt::WindowMinimized);
                });
            });
        });
    });
}

// Takes the window through the normal state, a one-pixel size change and back to maximized, with
// 100 ms between the steps. It ends maximized whatever state it had before.
void JovManager::correctMaximizedWindow()
{
    QWindow *window = rootWindow();
    if (!window)
        return;
    window->setWindowState(Qt::WindowNoState);
    QPointer<QWindow> guard(window);
    QTimer::singleShot(100, this, [this, guard] {
        if (!guard)
            return;
        const int width = guard->width();
        guard->setWidth(width + 1);
        guard->setWidth(width);
        QTimer::singleShot(100, this, [guard] {
            if (guard)
                guard->setWindowState(Qt::WindowMaximized);
        });
    });
}

// The one-pixel change again, without touching the state. The window is looked up when the time is
// over, so no guard is needed.
void JovManager::changeWindowSizeAuto()
{
    QTimer::singleShot(100, this, [this] {
        if (QWindow *window = rootWindow()) {
            const int width = window->width();
            window->setWidth(width + 1);
            window->setWidth(width);
        }
    });
}

// Answers through the pointer; null is ignored. The state must equal paused exactly, where
// isPaused tests a bit, and a full-screen window cannot be resized.
void JovManager::canResize(bool *enabled)
{
    if (!enabled)
        return;
    *enabled = m_screenManager && m_screenManager->state() == JovDefs::PlayingState_Paused && m_config
        && m_config->trackpadGestureResizing() && !isWindowFullScreen();
}

void JovManager::onDisplayChanged() {}
void JovManager::onDpiChanged() {}
void JovManager::restoreWindow() {}

void JovManager::loadConfigQml()
{
    // Stays null in an application without widgets. The rest of the method then does without the
    // full-screen action.
    if (!m_menuBar)
        buildMenuBar();
    emit requestLoadConfigQml();
    if (m_config) {
        {
            // The block releases m_rectLock before m_windowStateLock is taken, so the two are not
            // held together. Both values start from the record, so the first comparison is made
            // with what was stored.
            QMutexLocker locker(&m_rectLock);
            m_recordedRect = m_config->windowRect();
            m_recordedRectTime.start();
        }
        QMutexLocker locker(&m_windowStateLock);
        m_recordedState = m_config->windowState();
        m_recordedStateTime.start();
    }
    if (QWindow *window = rootWindow()) {
        // Made once, though this method may run again. The direct connection lets canResize fill
        // the flag before the filter's emit returns.
        if (!m_gestureFilter) {
            m_gestureFilter = new MacGestureEventFilter(this, m_config);
            connect(m_gestureFilter, &MacGestureEventFilter::tellCanResize, this, &JovManager::canResize,
                    Qt::DirectConnection);
            window->installEventFilter(m_gestureFilter);
        }
        // windowStateChanged also reports changes made without the menu, so the action's text
        // follows them too.
        if (m_fullScreenAction) {
            connect(window, &QWindow::windowStateChanged, this, &JovManager::updateFullScreenActionText,
                    Qt::UniqueConnection);
            updateFullScreenActionText();
        }
    }
    if (!m_config)
        return;
    // The flag does the work of a unique connection, which Qt does not offer for lambdas.
    if (!m_periodicBarWired) {
        m_periodicBarWired = true;
        connect(m_periodicBarTimer, &QTimer::timeout, this, &JovManager::hideTopBottomBar, Qt::QueuedConnection);
        connect(m_config, &JovConfig::hideControlBarAtRegularIntervalsChanged, this,
                [this](bool on) { on ? m_periodicBarTimer->start() : m_periodicBarTimer->stop(); });
    }
    if (m_config->hideControlBarAtRegularIntervals())
        m_periodicBarTimer->start();
}

// Playback and the settings pane begin when the main document's window has shown its first frame,
// so that neither holds that frame back; a window that shows none starts them after a while. The
// screen is set up at once, so that its content is read while the window draws that frame.
void JovManager::startUpWhenShown()
{
    // With auto start off, the screen stays still after its set-up until startUp starts it.
    if (m_config && !m_config->openSettings())
        createScreen(false);
    // Queued, because the render thread may emit frameSwapped; single shot, because the signal
    // comes again with later frames.
    if (auto *window = qobject_cast<QQuickWindow *>(rootWindow()))
        connect(window, &QQuickWindow::frameSwapped, this, &JovManager::startUp,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The frame and the time limit may both lead to startUp; m_startedUp lets the first one
    // through.
    QTimer::singleShot(StartUpLatestMs, this, &JovManager::startUp);
}

// The screen starts and the settings pane is loaded once the first item (the start-up logo) has
// started, so that the logo does not wait for the pane. With "--openSettings" the set-up opens the
// pane, so the pane comes first and sets the screen up when it has loaded.
void JovManager::startUp()
{
    if (m_startedUp)
        return;
    m_startedUp = true;
    // the graphics driver has started: from now on large blocks go back to the system when freed
    JovHeap::fixMappedBlockSize();
    // the program's icon, which the first frame does not need
    QGuiApplication::setWindowIcon(QIcon(QPixmap(QStringLiteral(":/images/vistrela_mac_icon.svg"))
                                             .scaledToWidth(512, Qt::SmoothTransformation)));
    // Shared by the case without a screen, the first started item and the time limit. Whichever
    // comes first loads the pane.
    const auto loadPaneOnce = [this] {
        // a window on its way out needs no pane: loading it would hold the quit for seconds
        if (m_configQmlRequested || m_quitting)
            return;
        m_configQmlRequested = true;
        loadConfigQml();
    };
    // Without a screen there is no first item to wait for.
    if (!m_screenManager) {
        loadPaneOnce();
        return;
    }
    // A finished set-up is started here; one still running is told to start by itself when it is
    // done.
    if (m_screenManager->state() == JovDefs::PlayingState_SetUp)
        m_screenManager->start();
    else
        m_screenManager->setAutoStartAfterSetup(true);
    connect(m_screenManager, &JovScreenManager::mediaItemStarted, this, loadPaneOnce,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // a screen whose first item never starts must not keep the settings away
    QTimer::singleShot(PaneLoadLatestMs, this, loadPaneOnce);
}

// Tried again every 100 ms until both the window and the config exist; after that the timer stays
// stopped.
void JovManager::findRootWindowFirstTime()
{
    m_rootWindowSearchTimer->stop();
    QWindow *window = rootWindow();
    if (!window || !m_config) {
        m_rootWindowSearchTimer->start();
        return;
    }
    if (m_config->topmost())
        MacOSNative::setTopmost(window->winId(), true);
    MacOSNative::removeResizableMaskFromWindow(window);
    // The connection goes to a lambda, so the window is remembered to avoid a second one. The mask
    // is removed again on each state change.
    if (m_wiredWindow != window) {
        m_wiredWindow = window;
        connect(window, &QWindow::windowStateChanged, this,
                [window] { MacOSNative::removeResizableMaskFromWindow(window); });
    }
    if (m_config->windowPinning()) {
        const QRect stored = windowRectFor(window, m_config->windowRect());
        if (window->geometry() != stored)
            window->setGeometry(stored);
        const QRectF pinned = m_config->pinnedWindowRect();
        // With pinning on but no pinned rectangle recorded, the window's data is saved 500 ms
        // later, after the geometry set above has had time to take effect.
        if (!(pinned.width() > 0 && pinned.height() > 0)) {
            QTimer::singleShot(500, this, [this] {
                if (m_config)
                    m_config->saveWindowInfo();
            });
        }
    }
}

// Starts the waiting time again at each move or resize. The time stamp restarts just when the
// rectangle differs, so repeated events with the same values do not count as a new change.
void JovManager::onWindowRectChanged()
{
    QMutexLocker locker(&m_rectLock);
    m_rectSaveTimer->stop();
    if (!m_config)
        return;
    const QRect rect = windowRect();
    if (rect != m_recordedRect) {
        m_recordedRect = rect;
        m_recordedRectTime.start();
    }
    m_rectSaveTimer->start();
}

void JovManager::saveWindowRect()
{
    QMutexLocker locker(&m_rectLock);
    m_rectSaveTimer->stop();
    const QRect rect = windowRect();
    if (rect != m_recordedRect) {
        // a change that came without a move event: wait for it to settle like any other
        m_recordedRect = rect;
        m_recordedRectTime.start();
        m_rectSaveTimer->start();
        return;
    }
    // The rectangle must have stood for more than 500 ms. After a last change at 400 ms the timer
    // fires near 900; if exactly 500 ms are measured, one more round follows and the save comes
    // near 1400.
    if (m_recordedRectTime.isValid() && m_recordedRectTime.elapsed() < 501) {
        m_rectSaveTimer->start();
        return;
    }
    QWindow *window = rootWindow();
    // The rectangle of a maximized, minimized or full-screen window is not recorded, so the normal
    // one is kept.
    if (!m_config || !window || window->windowState() != Qt::WindowNoState)
        return;
    // The value is the window's own geometry, so the signal this may raise ends in
    // onReqSetWindowRect without moving the window while m_rectLock is held.
    m_config->setWindowRect(rect);
    m_config->saveWindowInfo();
}

// The same delay as for the rectangle, with a lock, timer and time stamp of its own, so neither
// save puts the other off.
void JovManager::onWindowStateChanged()
{
    QMutexLocker locker(&m_windowStateLock);
    m_stateSaveTimer->stop();
    if (!m_config)
        return;
    const Qt::WindowState state = windowState();
    if (state != m_recordedState) {
        m_recordedState = state;
        m_recordedStateTime.start();
    }
    m_stateSaveTimer->start();
    // Back in the normal state the window gets its topmost setting from the record again, whether
    // on or off.
    if (state == Qt::WindowNoState) {
        if (QWindow *window = rootWindow())
            MacOSNative::setTopmost(window->winId(), m_config->topmost());
    }
}

void JovManager::saveWindowState()
{
    QMutexLocker locker(&m_windowStateLock);
    m_stateSaveTimer->stop();
    const Qt::WindowState state = windowState();
    // A change not yet noted by onWindowStateChanged starts a new wait instead of being saved
    // straight away.
    if (state != m_recordedState) {
        m_recordedState = state;
        m_recordedStateTime.start();
        m_stateSaveTimer->start();
        return;
    }
    if (m_recordedStateTime.isValid() && m_recordedStateTime.elapsed() < 501) {
        m_stateSaveTimer->start();
        return;
    }
    if (!m_config)
        return;
    m_config->setWindowState(state);
    m_config->saveWindowInfo();
}

// Serves the one-shot and the periodic timer. While a mouse button holds m_dragMode above 0 the
// bars stay; the cursor is hidden either way.
void JovManager::hideTopBottomBar()
{
    m_barTimer->stop();
    if (m_dragMode == 0)
        emit showHideTopBottomBar(false);
    if (m_config && m_config->hideCursor())
        QTimer::singleShot(1, this, &JovManager::hideCursor);
}

// All required keys must be held, and more may be: with Shift and Control required, Shift alone
// shows nothing, while Shift, Control and Alt show the bars. On a refusal the cursor is not
// brought back either.
void JovManager::showTopBottomBar()
{
    if (m_config && m_config->keysRequiredToShowControlBar()) {
        const Qt::KeyboardModifiers required = m_config->keysForToShowControlBar();
        if ((m_modifiers & required) != required)
            return;
    }
    emit showHideTopBottomBar(true);
    if (m_config && m_config->hideCursor())
        QTimer::singleShot(1, this, &JovManager::showCursor);
}

void JovManager::hideCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

// Uses a one-pixel image of almost transparent white, alpha 1 of 255, where hideCursor uses Qt's
// blank cursor. createScreen calls it 100 ms after the set-up has begun.
void JovManager::hideCursorEx()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 255, 1));
    QGuiApplication::setOverrideCursor(QCursor(QPixmap::fromImage(image)));
}

void JovManager::showCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

void JovManager::onClipboardDataChanged()
{
    // The clipboard is read when the queued call arrives, so the signal tells what it holds then.
    emit clipboardTextDataChanged(hasClipboardText());
}

bool JovManager::hasClipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

// ---- outside programs and About texts -------------------------------------------------

bool JovManager::openProcMon()
{
    QDir dir(QCoreApplication::applicationDirPath());
    // Goes down into the bundle as far as its folders exist and skips a missing step. From a
    // folder that holds Sentrel.app the search ends in Sentrel.app/Contents/MacOS; from one
    // without it, it stays where it began.
    for (const char *step : { "Sentrel.app", "Contents", "MacOS" }) {
        if (dir.exists(QLatin1String(step)))
            dir.cd(QLatin1String(step));
    }
    const QString program = dir.filePath(QStringLiteral("Sentrel"));
    // Tested before the start, so that a missing program and one that fails to start give
    // different messages.
    if (!QFileInfo(program).isFile()) {
        emit requestMessageBox(tr("Vistrela Process Monitor is not found."), QStringLiteral("caution"));
        return false;
    }
    if (!QProcess::startDetached(program, { QStringLiteral("-sw") })) {
        emit requestMessageBox(tr("Unable to start Vistrela Process Monitor."), QStringLiteral("caution"));
        return false;
    }
    return true;
}

QString JovManager::getSchedulerPath()
{
    // only the user's home folder and the system's applications folder, never the working folder
    const QString bundle = QStringLiteral("%1.app").arg(QStringLiteral("Vistrela Scheduler"));
    // The home folder comes first, so a copy there wins over one in the applications folder. An
    // empty result means that neither holds the bundle.
    for (const QString &folder : { QDir::homePath(), QStringLiteral("/Applications") }) {
        const QDir dir(folder);
        if (!folder.isEmpty() && dir.exists(bundle))
            return QFileInfo(dir.filePath(bundle)).absoluteFilePath();
    }
    return QString();
}

void JovManager::openScheduler()
{
    QString program = getSchedulerPath();
    if (program.isEmpty()) {
        emit openSchedulerFailed();
        return;
    }
    // starting a bundle runs its executable
    const QFileInfo info(program);
    // The executable is taken to bear the bundle's name: "Vistrela Scheduler.app" leads to
    // Contents/MacOS/Vistrela Scheduler inside it.
    if (info.isDir() && program.endsWith(QLatin1String(".app")))
        program = QDir(program).filePath(QStringLiteral("Contents/MacOS/") + info.completeBaseName());
    // The path goes as one program name with an empty argument list, so the space in it does not
    // split it.
    if (QProcess::startDetached(program, {}))
        emit openSchedulerSucceeded();
    else
        emit openSchedulerFailed();
}

bool JovManager::openUrl(QString url)
{
    // Tolerant parsing accepts small errors such as spaces that are not encoded.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

bool JovManager::openPathWithShell(QString path)
{
    // only something that is there: a folder or a file
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !(info.isDir() || info.isFile())) {
        qCDebug(lcManager) << "not opening a missing path" << path;
        return false;
    }
    // A file URL needs a full path, so a relative one is completed from the working folder first.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString JovManager::getShortLicense() const
{
    return tr("The Morvane End User License Agreement applies to this software.\n"
              "This software uses the Qt libraries as dynamic link libraries.\n"
              "Copyright (C) The Qt Company Ltd. and other contributors.\n"
              "The Qt library files are those whose names begin with \"Qt\" or \"libQt\" and end in \".dll\", "
              "\".dylib\", \".framework\" or \".so\" followed by a version number.\n"
              "The GNU Lesser General Public License version 3 (LGPLv3) applies to the Qt libraries.\n"
              "This software also uses the following libraries:\n"
              "ICU, Botan, MediaInfoLib, zlib, QtWebEngine, TinyXML-2, TinyEXIF, PDFium, FFmpeg");
}

// Each call uses a new thread and a new reader, and the text comes back through licenseTextGotten.
// The end runs in a chain: the reader finishes, the thread quits, the reader is deleted, and its
// destruction leads to the thread object's delete.
void JovManager::getLicenseText()
{
    auto *thread = new QThread();
    auto *reader = new JovGetLicenseText();
    reader->moveToThread(thread);
    connect(thread, &QThread::started, reader, &JovGetLicenseText::start);
    connect(reader, &JovGetLicenseText::finished, this, &JovManager::gettingLicenseTextFinished,
            Qt::QueuedConnection);
    connect(reader, &JovGetLicenseText::finished, thread, &QThread::quit);
    connect(thread, &QThread::finished, reader, &QObject::deleteLater);
    // the thread object goes once its thread has fully ended
    connect(
        reader, &QObject::destroyed, this,
        [thread] {
            // The reader is destroyed while its thread is still winding down, so the thread must
            // be waited for before its object goes. The queued connection brings this to the
            // manager's thread, as a thread cannot wait for itself.
            thread->wait();
            thread->deleteLater();
        },
        Qt::QueuedConnection);
    connect(reader, &JovGetLicenseText::licenseTextGotten, this, &JovManager::licenseTextGotten,
            Qt::QueuedConnection);
    QTimer::singleShot(200, this, [thread] { thread->start(QThread::InheritPriority); });
}

// ---- menu bar ---------------------------------------------------------------------------

void JovManager::buildMenuBar()
{
    // a parentless menu bar is the application's global one; it needs the widgets application
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // Belongs to no window, so the destructor deletes it.
    m_menuBar = new QMenuBar(nullptr);
    QMenu *file = m_menuBar->addMenu(tr("File"));
    QAction *settings = file->addAction(tr("Settings"));
    // On macOS the role moves the entry to the application menu; About and Quit below are placed
    // the same way.
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, &JovManager::showConfig, Qt::QueuedConnection);
    QAction *about = file->addAction(tr("About"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &JovManager::changePageToAbout, Qt::QueuedConnection);
    QAction *quit = file->addAction(tr("Quit"));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &JovManager::quitApp, Qt::QueuedConnection);

    QMenu *windowMenu = m_menuBar->addMenu(tr("Window"));
    QAction *moveHere = windowMenu->addAction(tr("Move to This Monitor"));
    // Without a role Qt may move an entry because of its text; NoRole keeps this one in its menu.
    moveHere->setMenuRole(QAction::NoRole);
    connect(moveHere, &QAction::triggered, this, &JovManager::moveToScreenAtCursor, Qt::QueuedConnection);
    m_fullScreenAction = windowMenu->addAction(tr("Enter Full Screen"));
    m_fullScreenAction->setMenuRole(QAction::NoRole);
    m_fullScreenAction->setShortcut(QKeySequence::FullScreen);
    // The state is read when the action runs, so the entry leaves full screen however it was
    // entered. A maximized window goes to full screen, and leaving it gives the normal state.
    connect(
        m_fullScreenAction, &QAction::triggered, this,
        [this] {
            if (QWindow *window = rootWindow())
                window->setWindowState(window->windowState() == Qt::WindowFullScreen ? Qt::WindowNoState
                                                                                     : Qt::WindowFullScreen);
        },
        Qt::QueuedConnection);

    QMenu *help = m_menuBar->addMenu(tr("Help"));
    QAction *helpAction = help->addAction(tr("Vistrela Help"));
    helpAction->setMenuRole(QAction::NoRole);
    connect(helpAction, &QAction::triggered, this, &JovManager::changePageToHelp, Qt::QueuedConnection);
}

void JovManager::updateFullScreenActionText()
{
    // The action is missing when no menu bar could be built.
    if (!m_fullScreenAction)
        return;
    m_fullScreenAction->setText(isWindowFullScreen() ? tr("Exit Full Screen") : tr("Enter Full Screen"));
}

} // namespace Pyra
