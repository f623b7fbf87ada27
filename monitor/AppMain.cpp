/*
 * Runs the monitor's window, tray icon and menus around a ProcessInfoModel that does the watching.
 * The constructor loads the settings and makes the menus, then builds the window and the model,
 * then starts polling a shared memory block through which another process can ask for the window.
 * User actions go to the model, and the manager's state signals come back to set m_state, which
 * drives the icons and texts. Quitting is a chain: quitApp saves and asks the manager to quit, the
 * model's end stops the logger, and the logger's end stops the application.
 */
#include "AppMain.h"

#include "AboutDialog.h"
#include "Config.h"
#include "JovDefs.h"
#include "JovMacOSNative.h"
#include "JovSharedBlock.h"
#include "LoggerAsync.h"
#include "ProcessInfoModel.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSpacerItem>
#include <QSplitter>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <cstring>

// The block is found by its name alone, so a program that sends commands has to use this same key.
const QString AppMain::CommandBlockKey = Pyra::JovDefs::ApplicationId + QStringLiteral(".Sentrel.command");
// The resting text of the block: no command is waiting.
const QString AppMain::CommandReady = QStringLiteral("Ready");
const QString AppMain::CommandShow = QStringLiteral("Show");

namespace {

const QString TrayIconRunning = QStringLiteral(":/images/app_icon_mono_running.svg");
const QString TrayIconStopped = QStringLiteral(":/images/app_icon_mono_stopped.svg");
// The placeholder takes running or stopped, so the picture files must keep these two words in
// their names.
const QString StatePicturePath = QStringLiteral(":/icons/default-theme/ui-icons/app_icon_%1.svg");

// Marking the picture as a mask lets macOS colour it to suit a light or dark menu bar.
QIcon maskIcon(const QString &path)
{
    QIcon icon(path);
    icon.setIsMask(true);
    return icon;
}

} // namespace

// The order matters: initialize makes the actions and the window menu that buildWindow puts on its
// buttons, and it finds the data folder that the model is given.
AppMain::AppMain(QWidget *parent)
    : QDialog(parent)
{
    initialize();
    buildWindow();
    listenCommand();
    JovMacOSNative::setActivationPolicyAccessory();
    // Put off by a timer so that it runs from the event loop, after the constructor has returned.
    QTimer::singleShot(1, this, [] { JovMacOSNative::registerLogoutNotification(); });
}

AppMain::~AppMain()
{
    // the two submenus have no parent widget
    delete m_monitoringMenu;
    delete m_settingsMenu;
    // Not a QObject, so no parent would free it.
    delete m_commandBlock;
}

// Judges by the window background, whose lightness runs from 0 to 255: 127 is still dark, 128 is
// light.
AppMain::ColorScheme AppMain::currentColorScheme()
{
    const QColor window = QApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? ColorScheme::Dark : ColorScheme::Light;
}

void AppMain::initialize()
{
    // the player's data folder: application identifier, no organisation
    const QString appName = QCoreApplication::applicationName();
    const QString orgName = QCoreApplication::organizationName();
    const QString orgDomain = QCoreApplication::organizationDomain();
    QCoreApplication::setApplicationName(Pyra::JovDefs::ApplicationId);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QString());
    // The location is built from the names in force at this moment, so it has to be read before
    // they are put back below.
    m_dataFolderPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(appName);
    QCoreApplication::setOrganizationName(orgName);
    QCoreApplication::setOrganizationDomain(orgDomain);

    // The settings are looked for in this folder, so it must be set before the load.
    Config::setAppDataFolderPath(m_dataFolderPath);
    // Only remembered here, because the log view that shows the warning is not there until
    // buildWindow.
    m_settingsDamaged = !Config::load();

    if (Config::preventMonitorPowerOff())
        JovMacOSNative::preventMonitorPowerOff();

    m_logger = new LoggerAsync(m_dataFolderPath, this);
    if (m_logger->initialize()) {
        // Connected before the start, so that an early end is not missed. The application's own
        // end hangs on this signal.
        connect(m_logger, &LoggerAsync::finished, this, &AppMain::onLoggerFinished);
        m_logger->start();
    } else {
        // From here on a null logger means that nothing is written to disk; the functions that use
        // it test for that, and onModelFinished then quits directly.
        delete m_logger;
        m_logger = nullptr;
    }

    setWindowTitle(tr("Vistrela Process Monitor"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("app_icon")));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // The tray icon takes m_trayMenu as its context menu, so the menus come first.
    createActionsAndMenus();
    createTrayIcon();

    connect(this, &AppMain::screenChanged, this, &AppMain::onScreenChanged);
    connect(qApp, &QGuiApplication::screenAdded, this, &AppMain::onScreenAdded);
    connect(qApp, &QGuiApplication::screenRemoved, this, &AppMain::onScreenRemoved);
    // Screens that are already there send no screenAdded, so they are entered by hand.
    for (QScreen *screen : QGuiApplication::screens()) {
        m_screens.append(screen);
        watchScreenDpi(screen);
    }
    m_currentScreen = screen();
}

// The signals carry the new value but not the screen, so the lambda captures it. Both connections
// have the screen as sender and therefore end with it.
void AppMain::watchScreenDpi(QScreen *screen)
{
    connect(screen, &QScreen::logicalDotsPerInchChanged, this,
            [this, screen](qreal dpi) { onScreenDpiChanged(screen, dpi); });
    connect(screen, &QScreen::physicalDotsPerInchChanged, this,
            [this, screen](qreal dpi) { onScreenDpiChanged(screen, dpi); });
}

void AppMain::createActionsAndMenus()
{
    m_trayMenu = new QMenu(this);
    m_statusAction = new QAction(tr("Monitoring Now"), this);
    // A status line in the form of a menu entry; it cannot be chosen.
    m_statusAction->setEnabled(false);
    // A guess at whether the window will be open after the start. The Show and Hide events in
    // event() set the text from then on.
    m_showHideAction = new QAction((Config::showWindowAtStartup() || Config::gOptions) ? tr("Hide Window")
                                                                                        : tr("Show Window"),
                                   this);
    connect(m_showHideAction, &QAction::triggered, this, &AppMain::toggleMainWindowVisibility);
    m_startStopAction = new QAction(tr("Stop Monitoring"), this);
    connect(m_startStopAction, &QAction::triggered, this, &AppMain::toggleStartAndStop);
    m_trayMenu->addAction(m_statusAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_showHideAction);
    m_trayMenu->addAction(m_startStopAction);

    m_includeAllAction = new QAction(tr("Include All"), this);
    connect(m_includeAllAction, &QAction::triggered, this, &AppMain::includeAllMonitoring);
    m_excludeAllAction = new QAction(tr("Exclude All"), this);
    connect(m_excludeAllAction, &QAction::triggered, this, &AppMain::excludeAllMonitoring);

    m_monitoringMenu = new QMenu(tr("Monitoring Targets"));
    connect(m_monitoringMenu, &QMenu::aboutToShow, this, &AppMain::onAboutToShowMonitoringMenu);
    m_trayMenu->addMenu(m_monitoringMenu);
    m_trayMenu->addSeparator();

    m_settingsMenu = new QMenu(tr("Settings"));
    m_showWindowAtStartupAction = m_settingsMenu->addAction(tr("Open Window at Launched"));
    m_showWindowAtStartupAction->setCheckable(true);
    // triggered is sent for the user's choice but not for setChecked, so the refresh in
    // onSettingsMenuAboutToOpen does not write the settings back.
    connect(m_showWindowAtStartupAction, &QAction::triggered, this, &AppMain::onShowWindowAtStartupActionTriggered);
    m_startMonitoringAtStartupAction = m_settingsMenu->addAction(tr("Start Monitoring at Launched"));
    m_startMonitoringAtStartupAction->setCheckable(true);
    connect(m_startMonitoringAtStartupAction, &QAction::triggered, this,
            &AppMain::onStartMonitorAtStartupActionTriggered);
    m_preventMonitorPowerOffAction = m_settingsMenu->addAction(tr("Prevent Monitor PowerOff"));
    m_preventMonitorPowerOffAction->setCheckable(true);
    m_preventMonitorPowerOffAction->setChecked(Config::preventMonitorPowerOff());
    connect(m_preventMonitorPowerOffAction, &QAction::triggered, this, &AppMain::onPreventMonitorPowerOffChanged);
    m_settingsMenu->addSeparator();
    m_startingAtLoginAction = m_settingsMenu->addAction(tr("Launch at Login"));
    m_startingAtLoginAction->setCheckable(true);
    connect(m_startingAtLoginAction, &QAction::triggered, this, &AppMain::onStartingAtLoginActionCheckedChanged);
    connect(m_settingsMenu, &QMenu::aboutToShow, this, &AppMain::onSettingsMenuAboutToOpen);
    m_trayMenu->addMenu(m_settingsMenu);
    m_trayMenu->addSeparator();

    m_openLogFolderAction = new QAction(tr("Open Log Folder..."), this);
    connect(m_openLogFolderAction, &QAction::triggered, this, &AppMain::openLogFolder);
    m_aboutAction = new QAction(tr("About..."), this);
    connect(m_aboutAction, &QAction::triggered, this, &AppMain::showAboutDialog);
    m_quitAction = new QAction(tr("Quit"), this);
    connect(m_quitAction, &QAction::triggered, this, &AppMain::quitApp);
    m_trayMenu->addAction(m_openLogFolderAction);
    m_trayMenu->addAction(m_aboutAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_quitAction);

    // Built from the same action objects as the tray menu, so a new text or enabled state shows in
    // both without further work. Include All and Exclude All appear in this menu only.
    m_windowMenu = new QMenu(this);
    m_windowMenu->addAction(m_showHideAction);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_startStopAction);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_includeAllAction);
    m_windowMenu->addAction(m_excludeAllAction);
    m_windowMenu->addSeparator();
    m_windowMenu->addMenu(m_settingsMenu);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_openLogFolderAction);
    m_windowMenu->addAction(m_aboutAction);
    m_windowMenu->addSeparator();
    m_windowMenu->addAction(m_quitAction);
}

void AppMain::createTrayIcon()
{
    // without a system tray (offscreen, Xvfb) the icon exists but is never seen
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setIcon(maskIcon(TrayIconRunning));
    m_trayIcon->setContextMenu(m_trayMenu);
    // Not repeated later: a tray that appears after the start does not bring the icon up.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_trayIcon->show();
}

QToolButton *AppMain::createToolButton(QAction *action, const QString &iconName)
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    // Must follow setDefaultAction, which has just given the button the action's own icon.
    button->setIcon(QIcon::fromTheme(iconName));
    // a change of the default action resets the button's icon to the action's empty one
    connect(action, &QAction::changed, button, [this, button, action] {
        // Chooses the picture by m_state, so the state has to be stored before the action's text
        // is changed. setState keeps to that order.
        if (action == m_startStopAction)
            button->setIcon(QIcon::fromTheme(m_state == Monitoring ? QStringLiteral("stop_circle_icon")
                                                                    : QStringLiteral("play_circle_icon")));
        else if (action == m_includeAllAction)
            button->setIcon(QIcon::fromTheme(QStringLiteral("checked_circle_icon")));
        else if (action == m_excludeAllAction)
            button->setIcon(QIcon::fromTheme(QStringLiteral("minus_circle_icon")));
    });
    return button;
}

void AppMain::applyThemeByPalette()
{
    const ColorScheme scheme = currentColorScheme();
    // Many palette changes leave the scheme as it was; they stop here and the icon theme is not
    // set again.
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    onColorSchemeChanged(scheme);
}

void AppMain::onColorSchemeChanged(AppMain::ColorScheme colorScheme)
{
    QIcon::setThemeName(colorScheme == ColorScheme::Dark ? QStringLiteral("dark-theme")
                                                         : QStringLiteral("light-theme"));
}

void AppMain::buildWindow()
{
    // The theme name has to be in place before the buttons below look up their icons.
    applyThemeByPalette();

    auto *mainLayout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    mainLayout->addWidget(m_splitter);

    auto *upper = new QWidget(m_splitter);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QHBoxLayout;
    toolBar->setSpacing(0);
    upperLayout->addLayout(toolBar);
    m_listView = new QTreeView(upper);
    upperLayout->addWidget(m_listView);

    auto *lower = new QWidget(m_splitter);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_logView = new QTextEdit(lower);
    // The view is output only; setMessageTextEdit adds the lines.
    m_logView->setReadOnly(true);
    lowerLayout->addWidget(m_logView);
    m_splitter->addWidget(upper);
    m_splitter->addWidget(lower);

    // told before anything else: a settings file that was not read may leave every window unwatched
    if (m_settingsDamaged) {
        const QString path = QDir::toNativeSeparators(Config::settingsFilePath());
        qCWarning(lcSentrel).noquote() << "settings file not read:" << path;
        setMessageTextEdit(
            tr("The settings file of the monitor could not be read: %1. The settings that could not "
               "be read keep their defaults, so some windows may not be monitored.")
                .arg(path),
            JovPmDefs::Warning);
    }

    m_model = new ProcessInfoModel(m_dataFolderPath, this);
    m_listView->setModel(m_model);
    // Connected before initialize and startManager, so that messages and state changes sent while
    // they run already reach the window.
    connect(m_model, &ProcessInfoModel::sendMessage, this, &AppMain::setMessageTextEdit);
    connect(this, &AppMain::requestToQuitManager, m_model, &ProcessInfoModel::quitManager);
    connect(m_model, &ProcessInfoModel::allThreadFinished, this, &AppMain::onModelFinished);
    connect(m_model, &ProcessInfoModel::managerStateChanged, this, &AppMain::onManagerStateChanged);
    connect(m_model, &ProcessInfoModel::allTargetsMonitored, this, &AppMain::onAllTargetsMonitored);
    connect(m_model, &ProcessInfoModel::allTargetsUnmonitored, this, &AppMain::onAllTargetsUnmonitored);
    connect(m_model, &ProcessInfoModel::partialTargetsMonitored, this, &AppMain::onPartialTargetsMonitored);
    connect(m_model, &ProcessInfoModel::dataChanged, this, &AppMain::onModelDataChanged);

    // The view knows no columns before it has a model, so they can be hidden only after setModel.
    m_listView->setColumnHidden(ProcessInfoModel::Column_Update, true);
    m_listView->setColumnHidden(ProcessInfoModel::Column_AutoStart, true);
    resize(480, 320);

    const bool usable = m_model->initialize();
    m_model->updateInfoList();
    m_model->startManager();
    // Shows the stopped state at once when the settings ask for no monitoring at launch, without
    // waiting for a signal of the manager.
    if (usable && !Config::startMonitoringAtStartup())
        setState(Stopped);
    // The window stays open and usable in this case; the user sees the reason in the log view.
    if (!usable) {
        setMessageTextEdit(tr("Unable to start monitoring."), JovPmDefs::Critical);
        setState(Stopped);
    }

    m_listView->setRootIsDecorated(false);
    // Fits the widths once to the rows present now; rows that come later do not change them.
    for (int column = 0; column < ProcessInfoModel::ColumnCount; ++column)
        m_listView->resizeColumnToContents(column);

    m_includeAllButton = createToolButton(m_includeAllAction, QStringLiteral("checked_circle_icon"));
    m_excludeAllButton = createToolButton(m_excludeAllAction, QStringLiteral("minus_circle_icon"));
    m_startStopButton = createToolButton(m_startStopAction, QStringLiteral("play_circle_icon"));
    m_stateLabel = new QLabel(this);
    m_stateLabel->resize(20, 20);
    m_menuButton = new QToolButton(this);
    m_menuButton->setAutoRaise(true);
    // The button has no action of its own, so a press opens the menu at once.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(m_windowMenu);
    m_menuButton->setIcon(QIcon::fromTheme(QStringLiteral("menu_icon")));
    m_menuButton->setToolTip(tr("Menu"));

    toolBar->addWidget(m_includeAllButton);
    toolBar->addWidget(m_excludeAllButton);
    toolBar->addSpacerItem(new QSpacerItem(16, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolBar->addWidget(m_startStopButton);
    toolBar->addWidget(m_stateLabel);
    toolBar->addSpacerItem(new QSpacerItem(16, 16, QSizePolicy::Minimum, QSizePolicy::Minimum));
    toolBar->addWidget(m_menuButton);

    // The state may have been set above, before the label and the buttons existed, so the pictures
    // are brought into line once more at the end.
    updateStateIcon();
}

// The one place where m_state changes. The new state is stored before the icons are updated, since
// the button's icon handler reads it, and the signal comes last, when the window already agrees
// with it.
void AppMain::setState(AppMain::States newState)
{
    if (newState == m_state)
        return;
    m_state = newState;
    if (m_trayIcon)
        m_trayIcon->setIcon(maskIcon(m_state == Monitoring ? TrayIconRunning : TrayIconStopped));
    updateStateIcon();
    emit stateChanged(m_state);
}

void AppMain::toogleState()
{
    setState(m_state == Monitoring ? Stopped : Monitoring);
}

// Does not touch m_state; that follows when the manager reports that it runs. A model that is
// still not initialised after the attempt gives the message.
void AppMain::start()
{
    if (!m_model)
        return;
    m_model->startManager();
    if (!m_model->initialized())
        setMessageTextEdit(tr("Unable to start monitoring."), JovPmDefs::Critical);
}

void AppMain::stop()
{
    if (m_model)
        m_model->stopManager();
}

void AppMain::updateStateIcon()
{
    const bool running = m_state == Monitoring;
    // Each widget and action is tested on its own, because setState can run before they have all
    // been made.
    if (m_stateLabel) {
        // The current screen is null after its removal; the window's own ratio stands in until a
        // move sets a new one.
        const qreal ratio = m_currentScreen ? m_currentScreen->devicePixelRatio() : devicePixelRatioF();
        QPixmap pixmap(StatePicturePath.arg(running ? QStringLiteral("running") : QStringLiteral("stopped")));
        pixmap.setDevicePixelRatio(ratio);
        // The label shows 20 units, so with a ratio of 2 the picture is scaled to 40 by 40 pixels.
        const int side = int(ratio * 20.0);
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_stateLabel->setPixmap(pixmap);
        m_stateLabel->setToolTip(running ? tr("Monitoring") : tr("Stopped"));
    }
    // Names what a click will do, not the present state, so a running monitor reads Stop.
    if (m_startStopAction)
        m_startStopAction->setText(running ? tr("Stop Monitoring") : tr("Start Monitoring"));
    if (m_startStopButton)
        m_startStopButton->setIcon(QIcon::fromTheme(running ? QStringLiteral("stop_circle_icon")
                                                            : QStringLiteral("play_circle_icon")));
    if (m_statusAction)
        m_statusAction->setText(running ? tr("Monitoring Now") : tr("Monitoring is Stopped"));
}

// Only the two settled states count. Another state leaves the display as it was until the manager
// arrives at one of them.
void AppMain::onManagerStateChanged(Manager::States state)
{
    if (state == Manager::Running)
        setState(Monitoring);
    else if (state == Manager::Stopped)
        setState(Stopped);
}

void AppMain::toggleStartAndStop()
{
    if (!m_model)
        return;
    if (m_startStopButton) {
        // Keeps a quick second click from undoing the first while the manager is still changing
        // over. Only the button is locked; the menu entry stays available.
        m_startStopButton->setEnabled(false);
        QTimer::singleShot(1000, this, [this] {
            if (m_startStopButton)
                m_startStopButton->setEnabled(true);
        });
    }
    // Decides by the state last reported, and does not change it here: the manager's answer does
    // that through onManagerStateChanged.
    if (m_state == Monitoring)
        m_model->stopManager();
    else
        start();
}

void AppMain::includeAllMonitoring()
{
    qCDebug(lcSentrel) << "Include All";
    // The enabled states of the two actions are not set here; they follow from the model's signals
    // about how many targets are monitored.
    if (m_model)
        m_model->addMonitoringAllTargets();
}

void AppMain::excludeAllMonitoring()
{
    qCDebug(lcSentrel) << "Exclude All";
    if (m_model)
        m_model->removeMonitoringAllTargets();
}

void AppMain::onAllTargetsMonitored()
{
    // Nothing is left to include. The icons are set after the enabled states, because a change of
    // an action resets the icon of its button.
    m_includeAllAction->setEnabled(false);
    m_excludeAllAction->setEnabled(true);
    m_includeAllButton->setIcon(QIcon::fromTheme(QStringLiteral("checked_circle_icon")));
    m_excludeAllButton->setIcon(QIcon::fromTheme(QStringLiteral("minus_circle_icon")));
}

void AppMain::onAllTargetsUnmonitored()
{
    m_includeAllAction->setEnabled(true);
    m_excludeAllAction->setEnabled(false);
    m_includeAllButton->setIcon(QIcon::fromTheme(QStringLiteral("checked_circle_icon")));
    m_excludeAllButton->setIcon(QIcon::fromTheme(QStringLiteral("minus_circle_icon")));
}

void AppMain::onPartialTargetsMonitored()
{
    // Some targets are watched and some are not, so both commands have something to do.
    m_includeAllAction->setEnabled(true);
    m_excludeAllAction->setEnabled(true);
    m_includeAllButton->setIcon(QIcon::fromTheme(QStringLiteral("checked_circle_icon")));
    m_excludeAllButton->setIcon(QIcon::fromTheme(QStringLiteral("minus_circle_icon")));
}

// Writes one line twice: coloured into the log view, and as plain text through the logger.
void AppMain::setMessageTextEdit(const QString &msg, JovPmDefs::MessageTypes type)
{
    // Without the view the message goes nowhere, not even to the logger.
    if (!m_logView)
        return;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    QString colour;
    switch (type) {
    case JovPmDefs::Notice:
        colour = QStringLiteral("green");
        break;
    case JovPmDefs::Warning:
        colour = QStringLiteral("Orange");
        break;
    case JovPmDefs::Critical:
        colour = QStringLiteral("Red");
        break;
    default:
        colour = QStringLiteral("blue");
        break;
    }
    const QString typeText = JovPmDefs::messageTypeToString(type);
    // The four values go into one arg call, so a percent sign with a digit in the message is not
    // taken for a placeholder.
    m_logView->append(QStringLiteral("%1 [<span style='color: %2'>%3</span>] %4").arg(time, colour, typeText, msg));
    if (m_logger)
        m_logger->addMessage(QStringLiteral("%1 [%2] %3").arg(time, typeText, msg));
}

bool AppMain::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        // Qt has no such signal on a widget, so the move is used to notice it. onScreenChanged
        // stores the new screen, so one crossing gives one signal.
        if (screen() != m_currentScreen)
            emit screenChanged(screen());
        break;
    case QEvent::Show:
        // The text follows the real visibility, whichever way the window was opened or hidden.
        m_showHideAction->setText(tr("Hide Window"));
        break;
    case QEvent::Hide:
        m_showHideAction->setText(tr("Show Window"));
        break;
    case QEvent::Close:
        // Closing only puts the window away until quitApp has set m_quitting. The message comes
        // first and blocks; minimising then leads to the WindowStateChange case, which hides the
        // window. Returning here keeps QDialog from handling the close.
        if (!m_quitting) {
            event->ignore();
            showMessageBoxOnCloseButtonClicked();
            setWindowState(Qt::WindowMinimized);
            return true;
        }
        break;
    case QEvent::WindowStateChange:
        // A minimised window is hidden altogether, so it leaves no trace but the tray icon. The
        // close button and the menu entry both rely on this step.
        if (windowState() == Qt::WindowMinimized)
            hide();
        break;
    case QEvent::ThemeChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        // The same change may arrive as more than one of these events; the comparison in
        // applyThemeByPalette makes the repeats harmless.
        applyThemeByPalette();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void AppMain::showMessageBoxOnCloseButtonClicked()
{
    if (Config::surpressMessageOnWindowClosed())
        return;
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("closeMessageBox"));
    box.setIconPixmap(QIcon(QStringLiteral(":/images/app_icon_mac.svg")).pixmap(128, 128, QIcon::Normal, QIcon::Off));
    box.setWindowTitle(tr("Vistrela Process Monitor"));
    box.setText(tr("\"Process Monitor\" does not quit even if you click the close button."));
    box.setInformativeText(tr("To quit, select \"Quit\" from the menu."));
    auto *check = new QCheckBox(tr("Prevent it from being displayed next time."), &box);
    // Stored as soon as the box is ticked, and taken back if it is unticked before the message is
    // closed.
    connect(check, &QCheckBox::toggled, this, [](bool checked) { Config::setSurpressMessageOnWindowClosed(checked); });
    box.setCheckBox(check);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

// Places the window on the screen with the mouse pointer, either in its middle or beside the
// pointer near the tray. If no screen contains the pointer, the window opens where it last was.
void AppMain::showMainWindow(bool center)
{
    const QPoint p = QCursor::pos();
    QScreen *target = QGuiApplication::screenAt(p);
    if (target) {
        const QRect a = target->availableGeometry();
        const QRect frame = frameGeometry();
        const int fw = frame.width();
        const int fh = frame.height();
        int x = 0;
        int y = 0;
        if (center) {
            // QRect's right edge is left + width - 1, hence the + 1. On a screen from 0 to 1439 a
            // frame 480 wide gets x = (1439 - 480 + 1) / 2 = 480.
            x = a.left() + (a.right() - a.left() - fw + 1) / 2;
            y = a.top() + (a.bottom() - a.top() - fh + 1) / 2;
        } else {
            // The window goes to the top or the bottom edge, whichever half the pointer is in, so
            // it opens next to a menu bar or panel on either side.
            y = p.y() <= a.top() + (a.bottom() - a.top() + 1) / 2 ? a.top() : a.bottom() - fh;
            // In the right half the window starts at the pointer but is held on the screen: with
            // the edges 0 and 1439 and a width of 480, a pointer at 1400 gives min(1400, 959) =
            // 959. In the left half it ends at the pointer, or starts at the left edge when there
            // is no room: 600 gives 120, and 300 gives 0.
            if (p.x() > a.left() + (a.right() - a.left() + 1) / 2)
                x = qMin(p.x(), a.right() - fw);
            else
                x = p.x() > a.left() + fw ? p.x() - fw : a.left();
        }
        move(x, y);
    }
    show();
    // Clears the minimised state that is left from hiding; otherwise the window would be shown but
    // still minimised.
    setWindowState(Qt::WindowNoState);
}

void AppMain::toggleMainWindowVisibility()
{
    // Minimising is enough, because event() turns it into hiding.
    if (isVisible())
        setWindowState(Qt::WindowMinimized);
    else
        showMainWindow(false);
}

void AppMain::onScreenChanged(QScreen *screen)
{
    m_currentScreen = screen;
    // The new screen may have another pixel density, so the picture is made again for it.
    updateStateIcon();
}

void AppMain::onScreenAdded(QScreen *screen)
{
    m_screens.append(screen);
    watchScreenDpi(screen);
}

void AppMain::onScreenRemoved(QScreen *screen)
{
    m_screens.removeAll(screen);
    // The screen object is about to go, and updateStateIcon would otherwise ask it for its ratio.
    if (m_currentScreen == screen)
        m_currentScreen = nullptr;
}

void AppMain::onScreenDpiChanged(QScreen *screen, double dpi)
{
    Q_UNUSED(dpi)
    if (screen != this->screen())
        return;
    // Only the window's own screen gets this far, since the picture depends on that one alone. The
    // value itself is not needed: updateStateIcon reads the ratio afresh.
    qCDebug(lcSentrel) << "screenDpiChanged";
    updateStateIcon();
}

void AppMain::quitApp()
{
    // the Quit entry and a quit signal may both come: the chain runs once
    if (m_quitting)
        return;
    // Also lets the next close event through, which event() has refused so far.
    m_quitting = true;
    setMessageTextEdit(tr("Quit the Sentrel...\n"), JovPmDefs::Warning);
    if (m_model) {
        // a list that was never read keeps the windows of the settings file
        if (m_model->listRead())
            Config::setTargetInfoList(m_model->getMonitoringInfoList());
        // Saved before the manager is told to quit, while the model can still give its list. The
        // other settings are written even when that list was never read.
        Config::save();
    }
    JovMacOSNative::resetPreventMonitorPowerOff();
    // The rest happens by signals: the manager ends, the model sends allThreadFinished, and
    // onModelFinished goes on from there.
    emit requestToQuitManager();
}

void AppMain::onModelFinished()
{
    qCDebug(lcSentrel) << "onModelFinished()";
    // The logger goes last, so messages sent while the manager was ending could still reach it.
    // Its finished signal then leads to the application's end.
    if (m_logger)
        m_logger->quit();
    else
        QCoreApplication::quit();
}

void AppMain::onLoggerFinished()
{
    QCoreApplication::quit();
}

void AppMain::openLogFolder()
{
    // Without a logger there is no folder to show, and the menu entry does nothing.
    if (m_logger)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_logger->logFolderPath()));
}

void AppMain::showAboutDialog()
{
    auto *dialog = new AboutDialog(this);
    // The dialog deletes itself once it is closed, so the pointer must not be used after exec.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

// The caller must hold the lock and be attached for writing, as data() gives null for a read-only
// block.
bool AppMain::writeCommand(Pyra::JovSharedBlock *block, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // The terminating null needs room too: Ready takes 6 bytes. A text that does not fit is
    // refused whole, and the block keeps what it had.
    if (bytes.size() + 1 > block->size())
        return false;
    char *data = static_cast<char *>(block->data());
    std::memcpy(data, bytes.constData(), size_t(bytes.size()));
    // Bytes of a longer, older text may remain behind this null; the reader stops at it.
    data[bytes.size()] = '\0';
    return true;
}

// Looks for a command and sets a timer to call itself again in a second, for as long as the
// program runs. The other side writes Show into the block; this side answers by putting Ready
// back. The first call also makes the block.
void AppMain::listenCommand()
{
    if (!m_commandBlock) {
        m_commandBlock = new Pyra::JovSharedBlock(CommandBlockKey);
        bool created = m_commandBlock->create(CommandBlockSize);
        if (!created) {
            // a block left by a monitor that ended without removing it goes with its last user
            if (m_commandBlock->attach())
                m_commandBlock->detach();
            created = m_commandBlock->create(CommandBlockSize);
        }
        if (created && m_commandBlock->lock()) {
            // A new block is filled with zeros, which is no command, so the resting text is
            // written before the first look.
            writeCommand(m_commandBlock, CommandReady);
            m_commandBlock->unlock();
        }
    } else if (!m_commandBlock->isAttached() && !m_commandBlock->attach()) {
        // With no object left, the next call begins again with create.
        delete m_commandBlock;
        m_commandBlock = nullptr;
    }

    if (m_commandBlock && m_commandBlock->isAttached() && m_commandBlock->lock()) {
        const char *data = static_cast<const char *>(m_commandBlock->constData());
        const int size = m_commandBlock->size();
        // The length is limited to the block's size, so text without a terminating null is not
        // read past the end.
        const QString text = QString::fromUtf8(data, int(qstrnlen(data, uint(size))));
        // Whatever was found is replaced while the lock is still held, so a command is taken once
        // and one written afterwards is not lost.
        if (text.compare(CommandReady, Qt::CaseInsensitive) != 0)
            writeCommand(m_commandBlock, CommandReady);
        m_commandBlock->unlock();
        // Done after the unlock and from a timer, so showing the window never keeps the other
        // process waiting for the lock.
        if (text.compare(CommandShow, Qt::CaseInsensitive) == 0)
            QTimer::singleShot(1, this, [this] { showMainWindow(true); });
    }
    // Set at the end of each call, so two calls never overlap, and a command waits about a second
    // at most when the event loop is free.
    QTimer::singleShot(1000, this, &AppMain::listenCommand);
}

// Brings the menu into line with the model each time it opens. Existing actions are reused by
// position: with 5 actions and 3 rows, two are dropped from the end and three are filled again.
void AppMain::onAboutToShowMonitoringMenu()
{
    if (!m_monitoringMenu || !m_model)
        return;
    const int n = m_model->rowCount();
    QList<QAction *> actions = m_monitoringMenu->actions();
    int k = int(actions.size());
    for (; k < n; ++k) {
        QAction *action = m_monitoringMenu->addAction(QString());
        connect(action, &QAction::triggered, this, [this, action](bool checked) {
            if (!m_model)
                return;
            // The id is read at the click, not when the action was made, because an action can
            // stand for another window after the menu has been refilled.
            const QString wid = JovPmDefs::internalIdToWid(action->property("internalId").toULongLong());
            if (checked)
                m_model->addMonitoringTarget(wid);
            else
                m_model->removeMonitoringTarget(wid);
        });
    }
    for (; k > n; --k) {
        QAction *action = m_monitoringMenu->actions().last();
        // The action is taken out of the menu first, and then deleted here, as nothing else would
        // use it again.
        m_monitoringMenu->removeAction(action);
        delete action;
    }
    actions = m_monitoringMenu->actions();
    for (int i = 0; i < n; ++i) {
        const QModelIndex index = m_model->index(i, 0);
        if (!index.isValid())
            continue;
        QAction *action = actions.at(i);
        // Ties the action to its window; both the click above and onModelDataChanged rely on it.
        action->setProperty("internalId", quint64(index.internalId()));
        action->setCheckable(true);
        action->setText(index.data(Qt::DisplayRole).toString());
        action->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
        action->setIcon(index.data(Qt::DecorationRole).value<QIcon>());
    }
    if (n == 0) {
        m_monitoringMenu->addAction(tr("( None )"));
        m_monitoringMenu->setEnabled(false);
    }
}

// Keeps the menu current while it is open or between two openings. It changes only existing
// actions; adding and removing is left to onAboutToShowMonitoringMenu.
void AppMain::onModelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!m_monitoringMenu || !m_model)
        return;
    const QList<QAction *> actions = m_monitoringMenu->actions();
    // The model may have gained rows since the menu was last filled. There is then no action for
    // them, and the next opening sets everything right.
    if (bottomRight.row() >= actions.size())
        return;
    for (int i = topLeft.row(); i <= bottomRight.row(); ++i) {
        const QModelIndex index = m_model->index(i, 0, topLeft.parent());
        QAction *action = actions.at(i);
        // Rows can have shifted since the menu was filled, so position alone is not enough: an
        // action that stands for another window is left as it is.
        if (action->property("internalId").toLongLong() != qint64(index.internalId()))
            continue;
        if (roles.contains(Qt::CheckStateRole))
            action->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
        if (roles.contains(Qt::DecorationRole))
            action->setIcon(index.data(Qt::DecorationRole).value<QIcon>());
        if (roles.contains(Qt::DisplayRole))
            action->setText(index.data(Qt::DisplayRole).toString());
    }
}

void AppMain::onSettingsMenuAboutToOpen()
{
    // Read afresh at each opening, because the menu keeps no state of its own. The login entry is
    // asked from the system side rather than from Config.
    m_showWindowAtStartupAction->setChecked(Config::showWindowAtStartup());
    m_startMonitoringAtStartupAction->setChecked(Config::startMonitoringAtStartup());
    m_startingAtLoginAction->setChecked(JovMacOSNative::isStartingAtLogin());
}

void AppMain::onShowWindowAtStartupActionTriggered(bool checked)
{
    Config::setShowWindowAtStartup(checked);
}

void AppMain::onStartMonitorAtStartupActionTriggered(bool checked)
{
    Config::setStartMonitoringAtStartup(checked);
}

void AppMain::onPreventMonitorPowerOffChanged(bool enabled)
{
    // Takes effect at once, and the stored value below makes initialize do the same at the next
    // start.
    if (enabled)
        JovMacOSNative::preventMonitorPowerOff();
    else
        JovMacOSNative::resetPreventMonitorPowerOff();
    Config::setPreventMonitorPowerOff(enabled);
}

void AppMain::onStartingAtLoginActionCheckedChanged(bool checked)
{
    // Not kept in Config; the check mark is read back through isStartingAtLogin when the menu
    // opens, so a failed change shows there.
    JovMacOSNative::setStartingAtLogin(checked);
}
