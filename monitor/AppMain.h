/*
 * Declares the dialog that ties user input, supervisor state changes and screen changes to one
 * Stopped or Monitoring state. Commands arrive through slots fed by actions, menus and buttons,
 * and the dialog reports outwards through its signals. It keeps its own state enum beside
 * Manager::States, so a supervisor change comes in through a separate slot from the dialog's own
 * setState(). Widgets, actions, model and logger are held as pointers that start null, and the
 * private build methods are separate steps from construction.
 */
#pragma once

#include "JovPmDefs.h"
#include "Manager.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QString>

// These types appear here only as pointers, so a forward declaration is enough. Manager.h and
// JovPmDefs.h have to be included because slots below take enums nested in them.
class LoggerAsync;
class ProcessInfoModel;
class QAction;
class QLabel;
class QMenu;
class QScreen;
namespace Pyra {
class JovSharedBlock;
}
class QSplitter;
class QSystemTrayIcon;
class QTextEdit;
class QToolButton;
class QTreeView;

// The monitor's only window: tool bar, window list, colour-coded log, tray icon and menus.
// Owns the window list model (and through it the supervisor) and the log front end.
class AppMain : public QDialog
{
    Q_OBJECT
public:
    // Signals and slots spell this type as AppMain::States, because string-based connections
    // compare the parameter type as written.
    enum States { Stopped = 0, Monitoring = 1 };
    Q_ENUM(States)

    // Qt 6.4 has no colour-scheme API; the scheme is read from the palette's window colour.
    enum class ColorScheme { Unknown = 0, Light = 1, Dark = 2 };
    Q_ENUM(ColorScheme)

    static const QString CommandBlockKey;
    static constexpr int CommandBlockSize = 1024;
    static const QString CommandReady;
    static const QString CommandShow;

    explicit AppMain(QWidget *parent = nullptr);
    ~AppMain() override;

    [[nodiscard]] States state() const { return m_state; }
    [[nodiscard]] QString dataFolderPath() const { return m_dataFolderPath; }
    [[nodiscard]] static ColorScheme currentColorScheme();

public slots:
    void setState(AppMain::States newState);
    void toogleState();
    void start();
    void stop();

signals:
    void stateChanged(AppMain::States state);
    void requestToQuitManager();
    void screenChanged(QScreen *screen);

protected:
    // An override has to pass events it does not consume to QDialog::event(), or painting, key
    // handling and closing stop working.
    bool event(QEvent *event) override;

private slots:
    void showAboutDialog();
    // A direct connection from a signal carrying a bool, such as QAction::triggered, hands its
    // checked flag to center instead of using the default.
    void showMainWindow(bool center = false);
    void toggleMainWindowVisibility();
    void quitApp();
    void showMessageBoxOnCloseButtonClicked();
    void setMessageTextEdit(const QString &msg, JovPmDefs::MessageTypes type);
    void onColorSchemeChanged(AppMain::ColorScheme colorScheme);
    void updateStateIcon();
    void onScreenChanged(QScreen *screen);
    void onScreenAdded(QScreen *screen);
    void onScreenRemoved(QScreen *screen);
    // Qt's DPI change signal carries just the new value, so the connection has to supply the
    // screen it belongs to.
    void onScreenDpiChanged(QScreen *screen, double dpi);
    void onManagerStateChanged(Manager::States state);
    void toggleStartAndStop();
    void includeAllMonitoring();
    void excludeAllMonitoring();
    void onAllTargetsMonitored();
    void onAllTargetsUnmonitored();
    void onPartialTargetsMonitored();
    void onModelFinished();
    void onLoggerFinished();
    void openLogFolder();
    void listenCommand();

    void onAboutToShowMonitoringMenu();
    // Has the parameters of QAbstractItemModel::dataChanged. Both corners are inclusive, and an
    // empty roles list means that any role may have changed.
    void onModelDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                            const QList<int> &roles = {});
    void onSettingsMenuAboutToOpen();
    void onShowWindowAtStartupActionTriggered(bool checked);
    void onStartMonitorAtStartupActionTriggered(bool checked);
    void onPreventMonitorPowerOffChanged(bool enabled);
    void onStartingAtLoginActionCheckedChanged(bool checked);

private:
    friend class TestAppMain;

    void initialize();
    void buildWindow();
    void createActionsAndMenus();
    void createTrayIcon();
    QToolButton *createToolButton(QAction *action, const QString &iconName);
    void applyThemeByPalette();
    void watchScreenDpi(QScreen *screen);
    // Static, so it works on the block it is given and not on m_commandBlock; the caller has to
    // check the result.
    [[nodiscard]] static bool writeCommand(Pyra::JovSharedBlock *block, const QString &text);

    QString m_dataFolderPath;
    QTreeView *m_listView = nullptr;
    QTextEdit *m_logView = nullptr;
    QSplitter *m_splitter = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QToolButton *m_includeAllButton = nullptr;
    QToolButton *m_excludeAllButton = nullptr;
    QToolButton *m_startStopButton = nullptr;
    QLabel *m_stateLabel = nullptr;
    QToolButton *m_menuButton = nullptr;
    QMenu *m_trayMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    States m_state = Monitoring;
    bool m_quitting = false;
    bool m_settingsDamaged = false;
    ProcessInfoModel *m_model = nullptr;
    LoggerAsync *m_logger = nullptr;
    // Qt owns the screens. A pointer kept here must be dropped once its screen is removed, and
    // must not be deleted.
    QList<QScreen *> m_screens;
    QScreen *m_currentScreen = nullptr;

    // One QAction can serve several menus and buttons at once, so changing its text or enabled
    // state shows in each of them.
    QAction *m_quitAction = nullptr;
    QAction *m_showHideAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_startStopAction = nullptr;
    QAction *m_includeAllAction = nullptr;
    QAction *m_excludeAllAction = nullptr;
    QAction *m_openLogFolderAction = nullptr;
    QAction *m_statusAction = nullptr;
    QMenu *m_monitoringMenu = nullptr;
    QMenu *m_settingsMenu = nullptr;
    QAction *m_showWindowAtStartupAction = nullptr;
    QAction *m_startMonitoringAtStartupAction = nullptr;
    QAction *m_preventMonitorPowerOffAction = nullptr;
    QAction *m_startingAtLoginAction = nullptr;

    Pyra::JovSharedBlock *m_commandBlock = nullptr;
    // Unknown differs from both Light and Dark, so a comparison with the first scheme detected
    // finds a change.
    ColorScheme m_colorScheme = ColorScheme::Unknown;
};
