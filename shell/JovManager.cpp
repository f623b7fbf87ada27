#include "JovManager.h"

#include "JovConfig.h"
#include "JovIpcManager.h"
#include "JovLog.h"
#include "JovMediaInfo.h"
#include "JovPinnedWindowInfo.h"
#include "JovScreenManager.h"
#include "JovToolWindowManager.h"
#include "JovVersionInfo.h"
#include "JovVideoItem.h"
#include "JovWindowManager.h"
#include "MacOSNative.h"
#include "ZibScheduler.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

Q_LOGGING_CATEGORY(lcManager, "vistrela.shell.manager")

namespace Pyra {

namespace {
// The splash screen is told to hide once per process.
bool g_splashHidden = false;
} // namespace

JovManager::JovManager(QQmlApplicationEngine *engine, JovVersionInfo *versionInfo, QObject *parent)
    : QObject(parent), m_engine(engine), m_versionInfo(versionInfo)
{
    qRegisterMetaType<JovConfig *>("JovConfig*");
    qRegisterMetaType<JovPinnedWindowInfo>("JovPinnedWindowInfo");
    qRegisterMetaType<Nerot::ZibDataInfo::TimeInfo>("Nerot::ZibDataInfo::TimeInfo");

    attachObjectToQmlEngine(m_engine, this, QStringLiteral("manager"));

    m_blankVideoItem = new JovVideoItem(this);
    m_blankVideoItem->setEngine(m_engine);
    attachObjectToQmlEngine(m_engine, m_blankVideoItem, QStringLiteral("blankvideoitem"));

    m_toolWindowManager = new JovToolWindowManager(this);
    attachObjectToQmlEngine(m_engine, m_toolWindowManager, QStringLiteral("toolWinMgr"));

    if (!m_versionInfo)
        m_versionInfo = new JovVersionInfo(this);
    attachObjectToQmlEngine(m_engine, m_versionInfo, QStringLiteral("versionInfo"));

    m_barTimer = new QTimer(this);
    m_barTimer->setSingleShot(true);
    m_barTimer->setInterval(5000);
    connect(m_barTimer, &QTimer::timeout, this, &JovManager::hideTopBottomBar);
    m_periodicBarTimer = new QTimer(this);
    m_periodicBarTimer->setInterval(10000);
    m_rootWindowSearchTimer = new QTimer(this);
    m_rootWindowSearchTimer->setInterval(100);

    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &JovManager::onClipboardDataChanged, Qt::QueuedConnection);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &JovManager::onDatabaseFileChanged);
    connect(this, &JovManager::started, this, &JovManager::onStarted);
    connect(this, &JovManager::paused, this, &JovManager::onPaused);
    connect(this, &JovManager::stopped, this, &JovManager::onStopped);
}

JovManager::~JovManager()
{
    m_periodicBarTimer->stop();
}

void JovManager::attachObjectToQmlEngine(QQmlApplicationEngine *engine, QObject *object, const QString &name)
{
    JovCommon::attachObjectToQmlEngine(engine, object, name);
}

void JovManager::setConfig(JovConfig *config)
{
    m_config = config;
    if (!m_config)
        return;
    attachObjectToQmlEngine(m_engine, m_config, QStringLiteral("appconfig"));
    if (m_config->hideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (QQuickWebEngineProfile *profile = QQuickWebEngineProfile::defaultProfile()) {
        profile->setHttpCacheType(QQuickWebEngineProfile::HttpCacheType(m_config->httpCacheType()));
        profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
    }
    if (m_windowManager) {
        m_windowManager->setConfig(m_config);
    } else {
        m_windowManager = new JovWindowManager(m_engine, m_config, this);
        connect(m_windowManager, &JovWindowManager::finished, this, &JovManager::onWindowManagerFinished);
        connect(this, &JovManager::monitorDatabase, m_windowManager, &JovWindowManager::onMonitorDatabase);
    }
    const QString database = m_config->getDataBaseFilePath();
    if (!m_watcher.files().contains(database))
        m_watcher.addPath(database);
    m_windowManager->startSubWindowProcesses();
    connect(m_config, &JovConfig::windowRectChanged, this, &JovManager::onReqSetWindowRect, Qt::UniqueConnection);
    connect(m_config, &JovConfig::topmostChanged, this, &JovManager::setTopmost, Qt::UniqueConnection);
    connect(m_config, &JovConfig::windowPinningChanged, this, &JovManager::onWindowPinningChanged,
            Qt::UniqueConnection);

    if (!m_scheduler) {
        m_scheduler = new Nerot::ZibScheduler(this);
        connect(m_config, &JovConfig::schedulePathChanged, this,
                [this] { m_scheduler->setSchedulePath(m_config->schedulePath()); });
        connect(m_scheduler, &Nerot::ZibScheduler::currentTimeInfoChanged, this,
                &JovManager::onCurrentScheduleTimeInfoChanged);
    }
    m_scheduler->setSchedulePath(m_config->schedulePath());
    m_scheduler->start();
}

void JovManager::onDatabaseFileChanged(const QString &path)
{
    if (!m_config || path != m_config->getDataBaseFilePath())
        return;
    m_config->loadFromDataBase(nullptr, false, false);
    // an editor that replaces the file drops it from the watch: watch it again
    if (!m_watcher.files().contains(path) && QFile::exists(path))
        m_watcher.addPath(path);
    emit monitorDatabase();
}

void JovManager::setupScreen()
{
    if (m_screenManager)
        return;
    m_screenManager = new JovScreenManager(m_engine, this);
    m_screenManager->setAutoStartAfterSetup(true);
    connect(m_screenManager, &JovScreenManager::errorOccured, this, &JovManager::onErrorOccuredInScreen);
    connect(m_screenManager, &JovScreenManager::finished, this, &JovManager::onScreenManagerFinished);
    connect(m_screenManager, &JovScreenManager::currentMediaItemChanged, this, &JovManager::onCurrentMediaItemChanged);
    connect(this, &JovManager::currentScheduleTimeInfoChanged, m_screenManager,
            &JovScreenManager::onCurrentScheduleTimeInfoChanged);
    connect(
        m_screenManager, &JovScreenManager::setupCompleted, this,
        [this](bool *isAbort) {
            if (!m_config || !m_config->openSettings())
                return;
            if (isAbort)
                *isAbort = true;
            QTimer::singleShot(100, this, [this] {
                pauseAllScreens();
                showTopBottomBar();
                emit requestShowConfig();
            });
        },
        Qt::DirectConnection);
    m_screenManager->setup();
    if (m_config && m_config->hideCursor())
        QTimer::singleShot(100, this, &JovManager::hideCursorEx);
}

quint32 JovManager::playingState() const
{
    QMutexLocker locker(&m_stateLock);
    return m_playingState;
}

void JovManager::setPlayingState(quint32 state)
{
    QMutexLocker locker(&m_stateLock);
    m_playingState = state;
}

QList<JovScreenManager *> JovManager::screenManagers() const
{
    return findChildren<JovScreenManager *>();
}

JovScreenManager *JovManager::findScreenManager(int id) const
{
    const QString name = JovCommon::getScreenManagerQmlName(id);
    for (JovScreenManager *screen : screenManagers()) {
        if (screen->objectName() == name)
            return screen;
    }
    return nullptr;
}

void JovManager::setCoverVisible(bool visible)
{
    if (QQuickItem *cover = JovCommon::getItem(m_engine, QStringLiteral("coverItem")))
        cover->setVisible(visible);
}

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

void JovManager::onTopBarHidden()
{
    startAllScreens();
}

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

bool JovManager::isPaused() const
{
    return m_screenManager && (m_screenManager->state() & JovDefs::PlayingState_Paused);
}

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
    if (!g_splashHidden) {
        g_splashHidden = true;
        emit hideSplashScreen();
    }
}

void JovManager::setCurrentMediaUri(QString uri)
{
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
    JovLog::append(JovLog::Levels(errorCode), message);
}

void JovManager::showMessageBox(QString message, QString type)
{
    emit requestMessageBox(message, type);
}

void JovManager::setupIpcManager()
{
    if (m_ipcManager)
        return;
    m_ipcManager = new JovIpcManager(m_config, this);
    connect(m_ipcManager, &JovIpcManager::finished, this, &JovManager::onIpcManagerFinished);
    connect(m_ipcManager, &JovIpcManager::reqGetPlayingStatus, this, &JovManager::resGetPlayingStatus,
            Qt::DirectConnection);
    connect(m_ipcManager, &JovIpcManager::reqQuitApp, this, &JovManager::quitApp);
    connect(m_ipcManager, &JovIpcManager::reqSetRect, this, &JovManager::onReqSetWindowRect);
    connect(m_ipcManager, &JovIpcManager::reqSetWindowState, this, &JovManager::onReqSetWindowState);
    connect(m_ipcManager, &JovIpcManager::reqMoveToScreen, this, &JovManager::moveToScreen);
    connect(m_ipcManager, &JovIpcManager::reqSetWindowPinning, this, &JovManager::setWindowPinning);
    m_ipcManager->startServer();
}

void JovManager::resGetPlayingStatus(int *status)
{
    if (status)
        *status = m_screenManager ? int(m_screenManager->state()) : 0;
}

void JovManager::setWindowPinning(bool pinning)
{
    if (!m_config)
        return;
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
    m_quitting = true;
    writeEndLog();
    m_barTimer->stop();
    m_rootWindowSearchTimer->stop();
    if (m_scheduler)
        m_scheduler->stop();
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());

    QWindow *window = rootWindow();
    if (m_config && window) {
        const Qt::WindowStates states = window->windowStates();
        Qt::WindowState stored = Qt::WindowNoState;
        if (states & Qt::WindowFullScreen)
            stored = Qt::WindowFullScreen;
        else if (states & Qt::WindowMaximized)
            stored = Qt::WindowMaximized;
        m_config->setWindowState(stored);
        if (stored == Qt::WindowNoState)
            m_config->setWindowRect(window->geometry());
        m_config->save();
        if (stored == Qt::WindowFullScreen)
            window->setWindowStates(Qt::WindowNoState);
    } else if (m_config) {
        m_config->save();
    }

    if (m_screenManager)
        m_screenManager->quit();
    else
        onScreenManagerFinished();
    return true;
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

void JovManager::onWindowManagerFinished()
{
    qCDebug(lcManager) << "JovManager::onWindowManagerFinished()";
    JovLog::stop();
    emit quitAppInQml();
}

// ---- window -----------------------------------------------------------------------------

QWindow *JovManager::rootWindow() const
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->objectName() == QLatin1String("rootWindow"))
            return window;
    }
    return nullptr;
}

bool JovManager::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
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
    if (states == Qt::WindowMinimized)
        MacOSNative::setWindowToMinimized(window);
    window->setWindowStates(states);
}

void JovManager::onReqSetWindowState(int state)
{
    setWindowStates(Qt::WindowStates(state));
}

void JovManager::onReqSetWindowRect(QRect rect)
{
    QWindow *window = rootWindow();
    if (!window)
        return;
    if (window->position() != rect.topLeft())
        window->setPosition(rect.topLeft());
    if (window->size() != rect.size())
        window->resize(rect.size());
}

QRect JovManager::windowRect() const
{
    const QWindow *window = rootWindow();
    return window ? window->geometry() : QRect();
}

void JovManager::setWindowRect(QRect rect)
{
    if (QWindow *window = rootWindow())
        window->setGeometry(rect);
}

void JovManager::toggleWindowState()
{
    QWindow *window = rootWindow();
    if (!window)
        return;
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
    if (!m_config || !rootWindow() || pinning)
        return;
    JovPinnedWindowInfo info = m_config->pinnedWindow();
    info.clear();
    m_config->setPinnedWindow(info, false);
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
    const QRect screen = JovCommon::getScreenRectByPoint(ptInScreen);
    QSize size = window->size();
    const double ratio = size.height() > 0 ? double(size.width()) / size.height() : 1.0;
    if (screen.width() < size.width()) {
        size.setWidth(int(screen.width() * 0.9));
        size.setHeight(int(size.width() / ratio));
    }
    if (screen.height() < size.height()) {
        size.setHeight(int(screen.height() * 0.9));
        size.setWidth(int(ratio * size.height()));
    }
    const QRect rect(screen.left() + (screen.width() - size.width()) / 2,
                     screen.top() + (screen.height() - size.height()) / 2, size.width(), size.height());
    window->setWindowStates(Qt::WindowNoState);
    if (m_config)
        m_config->setWindowRect(rect);
    window->setGeometry(rect);
}

void JovManager::correctMaximizedWindow() {}
void JovManager::onDisplayChanged() {}
void JovManager::onDpiChanged() {}
void JovManager::restoreWindow() {}

void JovManager::loadConfigQml()
{
    emit requestLoadConfigQml();
    if (!m_config)
        return;
    if (!m_periodicBarWired) {
        m_periodicBarWired = true;
        connect(m_periodicBarTimer, &QTimer::timeout, this, &JovManager::hideTopBottomBar, Qt::QueuedConnection);
        connect(m_config, &JovConfig::hideControlBarAtRegularIntervalsChanged, this,
                [this](bool on) { on ? m_periodicBarTimer->start() : m_periodicBarTimer->stop(); });
    }
    if (m_config->hideControlBarAtRegularIntervals())
        m_periodicBarTimer->start();
}

void JovManager::hideTopBottomBar()
{
    m_barTimer->stop();
    emit showHideTopBottomBar(false);
    if (m_config && m_config->hideCursor())
        QTimer::singleShot(1, this, &JovManager::hideCursor);
}

void JovManager::showTopBottomBar()
{
    emit showHideTopBottomBar(true);
    if (m_config && m_config->hideCursor())
        QTimer::singleShot(1, this, &JovManager::showCursor);
}

void JovManager::hideCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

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
    emit clipboardTextDataChanged(hasClipboardText());
}

bool JovManager::hasClipboardText() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

} // namespace Pyra
