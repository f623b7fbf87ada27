/*
 * Runs the monitor's main window inside the test process, with its supervisor and logger threads,
 * and checks what it shows, stores and logs. init() gives each test an emptied data folder; the
 * test then writes the player's database with createSettings() and the target list with
 * setTargets() before it builds AppMain, which acts on both while it is being built. Later changes
 * come back from the supervisor through the event loop, so they are awaited with QTRY checks. A
 * window on the stack is ended with finish(), after which the day log can be read; quitChain()
 * goes through the real application quit instead.
 */
#include "AppMain.h"
#include "Config.h"
#include "FakePlayers.h"
#include "JovMacOSNative.h"
#include "LoggerAsync.h"
#include "ProcessInfoModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Holds the settings file, the database and the logs, and init() deletes it with everything in it.
// On Linux the location follows XDG_DATA_HOME, so that variable moves the whole fixture.
QString dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("com.morvane.Vistrela"));
}

QString dbPath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db"));
}

// The player's settings table with enabled rows for the given ids (the first is the main window).
bool createSettings(const QStringList &ids)
{
    QFile script(":/SQL/CreateTableAppConfig.sql");
    // SQLite does not create missing folders, so the path has to exist before the database is
    // opened.
    if (!script.open(QIODevice::ReadOnly) || !QDir().mkpath(dataFolder()))
        return false;
    bool ok = true;
    {
        // The inner scope destroys the database handle and the queries before removeDatabase(),
        // which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(dbPath());
        ok = db.open() && QSqlQuery(db).exec(QString::fromUtf8(script.readAll()));
        for (int i = 0; ok && i < ids.size(); ++i) {
            QSqlQuery query(db);
            query.prepare("INSERT INTO AppConfig_TBL (Id, Enabled, ConfigType, Name, AutoStart, UpdateTime) "
                          "VALUES (:Id, 1, :ConfigType, :Name, 0, '2026-12-15 09:05:00.000')");
            query.bindValue(":Id", ids.at(i));
            // For two ids the rows are ConfigType 0 with "Window 0" and ConfigType 1 with "Window
            // 1". The loop ends at the first insert that fails, and the function then returns
            // false.
            query.bindValue(":ConfigType", i == 0 ? 0 : 1);
            query.bindValue(":Name", QStringLiteral("Window %1").arg(i));
            ok = query.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

// Saves the list to the settings file, since the window takes its settings from there. Call it
// before the window is built.
void setTargets(const QStringList &ids)
{
    QList<ProcessInfo> list;
    for (const QString &id : ids)
        list.append(ProcessInfo(id, {}, true, {}, 0, JovPmDefs::Unmonitoring));
    Config::setTargetInfoList(list);
    Config::save();
}

// Takes the date at the moment of the call, so the window must have logged on the same day.
QString dayLogPath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("ProcMon_Logs/ProcMonLog_%1.txt")
                                           .arg(QDate::currentDate().toString("yyyy-MM-dd")));
}

// A file that cannot be opened gives an empty list, so a search for a line in it fails like a line
// that was not logged. Runs of line breaks count as one, whatever their style.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts);
}

} // namespace

class TestAppMain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void logLine_data();
    void logLine();
    void monitoringFollowsTheSupervisor();
    void unusableDatabase_data();
    void unusableDatabase();
    void damagedSettingsFile();
    void closeHidesTheWindow();
    void placement_data();
    void placement();
    void menus();
    void settingsMenu();
    void colourScheme();
    void quitChain();

private:
    // Ends a window's supervisor and logger threads without the application's quit.
    void finish(AppMain &window);

    // Created in init() and deleted in cleanup(), so each test and each data row has a set of its
    // own.
    FakePlayers *m_players = nullptr;
};

void TestAppMain::initTestCase()
{
    // Icon names that the current theme lacks are looked up in this theme.
    QIcon::setFallbackThemeName(QStringLiteral("default-theme"));
    // Lets QSignalSpy record the argument of stateChanged().
    qRegisterMetaType<AppMain::States>();
}

// Runs before each test and each data row. The folder goes first, so that load() does not find the
// settings of the test before; Config is static and would otherwise carry them over. The folder
// must exist again before save(). With the close message suppressed, closing a window opens no
// modal box that would hold up the test; closeHidesTheWindow() turns the message on again for
// itself.
void TestAppMain::init()
{
    QDir(dataFolder()).removeRecursively();
    Config::setAppDataFolderPath(dataFolder());
    Config::load();
    QVERIFY(QDir().mkpath(dataFolder()));
    // the window reads its settings from the file
    Config::setSurpressMessageOnWindowClosed(true);
    Config::save();
    Config::gOptions = false;
    m_players = new FakePlayers;
}

void TestAppMain::cleanup()
{
    m_players->killAll();
    // The hold on the display's power is reached through static calls, not through a window.
    // settingsMenu() and quitChain() expect exactly one, so it is reset between tests.
    JovMacOSNative::resetPreventMonitorPowerOff();
    delete m_players;
    m_players = nullptr;
}

// Needed before a window on the stack goes out of scope, and before the day log is read, since the
// logger writes from its own thread. Both spies are set up before the request is sent, or a quick
// finish could be missed. A failed check in here returns to the calling test, which then runs on
// although it is already marked as failed.
void TestAppMain::finish(AppMain &window)
{
    // outside exec() the application's quit at the end of the chain does nothing
    QSignalSpy finished(window.m_model, &ProcessInfoModel::allThreadFinished);
    std::unique_ptr<QSignalSpy> loggerFinished;
    if (window.m_logger)
        loggerFinished = std::make_unique<QSignalSpy>(window.m_logger, &LoggerAsync::finished);
    emit window.requestToQuitManager();
    QVERIFY(finished.wait(10000));
    // The logger may have finished while the line above was waiting. The spy's count still shows
    // that, whereas a wait() started now would miss it.
    if (loggerFinished)
        QTRY_VERIFY_WITH_TIMEOUT(!loggerFinished->isEmpty(), 5000);
}

void TestAppMain::logLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("typeText");
    // the type texts are the stored ones, spelling included
    QTest::newRow("information") << int(JovPmDefs::Information) << "blue" << "Infomation";
    QTest::newRow("notice") << int(JovPmDefs::Notice) << "green" << "Notice";
    QTest::newRow("warning") << int(JovPmDefs::Warning) << "Orange" << "Warning";
    // Critical has a colour of its own but shares the text "Warning".
    QTest::newRow("critical") << int(JovPmDefs::Critical) << "Red" << "Warning";
    // 9 stands for a value outside the known types: it takes the colour of an information line and
    // a type text of its own.
    QTest::newRow("unknown value") << 9 << "blue" << "Unkown";
}

void TestAppMain::logLine()
{
    QFETCH(int, type);
    QFETCH(QString, colour);
    QFETCH(QString, typeText);
    AppMain window;
    QVERIFY(window.m_logger);
    const QString msg = QStringLiteral("Line with <b>markup</b> & more.");
    window.setMessageTextEdit(msg, JovPmDefs::MessageTypes(type));

    const QTextBlock block = window.m_logView->document()->lastBlock();
    // The block's text is plain, so the tags are gone and "&" stands as itself. The group captures
    // what is between the brackets.
    const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d \\[(.*)\\] Line with markup & more\\.$"));
    const QRegularExpressionMatch match = shape.match(block.text());
    QVERIFY2(match.hasMatch(), qPrintable(block.text()));
    QCOMPARE(match.captured(1), typeText);
    // the type text alone carries the colour; the markup of the message is applied
    bool coloured = false;
    bool bold = false;
    // A block is split into fragments wherever the format changes. The type text must therefore be
    // a fragment of its own: if the brackets were coloured too, the fragment would read "[Notice]"
    // and coloured would stay false.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.text() == typeText)
            coloured = fragment.charFormat().foreground().color() == QColor(colour);
        if (fragment.text() == QLatin1String("markup"))
            bold = fragment.charFormat().fontWeight() == QFont::Bold;
    }
    QVERIFY(coloured);
    QVERIFY(bold);

    // The first 16 characters are the date and time, as in "2026-12-15 09:05": 10 + 1 + 5.
    const QString stamp = block.text().left(16);
    finish(window);
    const QStringList fileLines = lines(dayLogPath());
    // The file gets the message as it was passed in, tags included, unlike the view.
    QVERIFY(fileLines.contains(QStringLiteral("%1 [%2] %3").arg(stamp, typeText, msg)));
}

void TestAppMain::monitoringFollowsTheSupervisor()
{
    const QString wid = QStringLiteral("WID000000002");
    // The player is started before the window, so that the supervisor finds it at work.
    QVERIFY(m_players->start(wid));
    QVERIFY(createSettings({ "WID000000001", wid }));
    setTargets({ wid });

    AppMain window;
    QCOMPARE(window.state(), AppMain::Monitoring);
    QCOMPARE(window.m_statusAction->text(), QString("Monitoring Now"));
    QCOMPARE(window.m_startStopAction->text(), QString("Stop Monitoring"));
    QCOMPARE(window.m_stateLabel->toolTip(), QString("Monitoring"));
    QTRY_VERIFY(window.m_logView->toPlainText().contains("Vistrela (WID000000002) is working."));

    // the display changes only on the supervisor's report, not on the click
    window.m_startStopAction->trigger();
    QCOMPARE(window.state(), AppMain::Monitoring);
    QCOMPARE(window.m_statusAction->text(), QString("Monitoring Now"));
    // The click disables the button at once, while state and texts wait for the report.
    QVERIFY(!window.m_startStopButton->isEnabled());
    QTRY_COMPARE(window.state(), AppMain::Stopped);
    QCOMPARE(window.m_statusAction->text(), QString("Monitoring is Stopped"));
    QCOMPARE(window.m_startStopAction->text(), QString("Start Monitoring"));
    QCOMPARE(window.m_stateLabel->toolTip(), QString("Stopped"));
    // The button may come back later than the state changes, so it has a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(window.m_startStopButton->isEnabled(), 1500);

    window.m_startStopAction->trigger();
    QTRY_COMPARE(window.state(), AppMain::Monitoring);
    QCOMPARE(window.m_statusAction->text(), QString("Monitoring Now"));

    // only Running and Stopped reports move the state
    QSignalSpy changes(&window, &AppMain::stateChanged);
    const QList<Manager::States> ignored { Manager::Idle, Manager::Starting, Manager::Paused, Manager::Stopping };
    // The model's signal is emitted by the test itself, and the window reacts within the emit, so
    // the state can be compared right after it without waiting.
    for (Manager::States report : ignored)
        emit window.m_model->managerStateChanged(report);
    QCOMPARE(window.state(), AppMain::Monitoring);
    emit window.m_model->managerStateChanged(Manager::Stopped);
    QCOMPARE(window.state(), AppMain::Stopped);
    emit window.m_model->managerStateChanged(Manager::Running);
    QCOMPARE(window.state(), AppMain::Monitoring);
    // The four ignored reports add nothing; Stopped and Running add one change each.
    QCOMPARE(changes.size(), 2);
    finish(window);
}

// The two ways in which the database cannot be used, each with the message that the model is
// expected to log for it.
void TestAppMain::unusableDatabase_data()
{
    QTest::addColumn<bool>("textFile");
    QTest::addColumn<QString>("modelMessage");
    QTest::newRow("missing") << false << "The settings of Vistrela does not exist.";
    QTest::newRow("text file") << true << "The settings of Vistrela is probably corrupted.";
}

void TestAppMain::unusableDatabase()
{
    QFETCH(bool, textFile);
    QFETCH(QString, modelMessage);
    if (textFile) {
        QVERIFY(QDir().mkpath(dataFolder()));
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a database\n");
    }
    setTargets({ "WID000000002" });

    AppMain window;
    // Compared without waiting: the failed start is already known when the constructor returns,
    // and so are its log lines.
    QCOMPARE(window.state(), AppMain::Stopped);
    QCOMPARE(window.m_statusAction->text(), QString("Monitoring is Stopped"));
    const QStringList logLines = window.m_logView->toPlainText().split('\n');
    // -1 means that the line was not found. The check below needs the model's message first and
    // the window's after it: 0 and 1 pass, 1 and 0 fail, and a missing line fails as well.
    int model = -1;
    int unable = -1;
    for (int i = 0; i < logLines.size(); ++i) {
        if (logLines.at(i).endsWith(modelMessage))
            model = i;
        if (logLines.at(i).endsWith("[Warning] Unable to start monitoring."))
            unable = i;
    }
    QVERIFY2(model >= 0 && unable > model, qPrintable(logLines.join('\n')));

    // window and menus still work
    window.m_showHideAction->trigger();
    QVERIFY(window.isVisible());
    window.onAboutToShowMonitoringMenu();
    QCOMPARE(window.m_monitoringMenu->actions().size(), 1);
    QCOMPARE(window.m_monitoringMenu->actions().first()->text(), QString("( None )"));
    // Asks for a start that cannot succeed. finish() must still see the threads end after it.
    window.m_startStopAction->trigger();
    finish(window);
    // Opening a missing SQLite file normally creates it. A file that was missing must still be
    // missing, so the monitor may not create the player's database, and the text file must keep
    // its content.
    QCOMPARE(QFileInfo(dbPath()).exists(), textFile);
    if (textFile) {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("this is not a database\n"));
    }
}

void TestAppMain::damagedSettingsFile()
{
    QVERIFY(createSettings({ "WID000000001" }));
    {
        // Replaces the file that init() saved. The scope closes it, so the bytes are on disk
        // before the window reads them.
        QFile file(Config::settingsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The length is given because the data contains zero bytes: 4 + 7 + 1 = 12. Without it the
        // array would end before the first zero, after 3 bytes.
        file.write(QByteArray("\x1f\x8b\x08\0garbage\0", 12));
    }
    AppMain window;
    const QString expected
        = QStringLiteral("[Warning] The settings file of the monitor could not be read: %1. The "
                         "settings that could not be read keep their defaults, so some windows "
                         "may not be monitored.")
              .arg(QDir::toNativeSeparators(Config::settingsFilePath()));
    QVERIFY2(window.m_logView->toPlainText().contains(expected), qPrintable(window.m_logView->toPlainText()));
    finish(window);
    bool logged = false;
    // The warning has to reach the day log as well as the view. The log is read after finish(),
    // when the logger is done.
    for (const QString &line : lines(dayLogPath()))
        logged = logged || line.endsWith(expected);
    QVERIFY2(logged, qPrintable(lines(dayLogPath()).join('\n')));
}

void TestAppMain::closeHidesTheWindow()
{
    Config::setSurpressMessageOnWindowClosed(false);
    Config::save();
    AppMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.m_showHideAction->text(), QString("Hide Window"));

    int boxes = 0;
    QString title;
    // Answers the message box as a user would: ticks its check box and accepts it. Without a box
    // it does nothing, and boxes stays as it is.
    auto answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++boxes;
        title = box->windowTitle();
        box->checkBox()->setChecked(true);
        box->accept();
    };
    // Has to be armed before close(), which does not return until the modal box is answered. The
    // timer fires in the box's own event loop.
    QTimer::singleShot(200, this, answer);
    // close() returns false because the window refuses the close event and hides instead.
    QVERIFY(!window.close());
    QCOMPARE(boxes, 1);
    QCOMPARE(title, QString("Vistrela Process Monitor"));
    QVERIFY(Config::surpressMessageOnWindowClosed());
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(window.m_showHideAction->text(), QString("Show Window"));

    // suppressed now: no box, still hidden
    window.m_showHideAction->trigger();
    QTRY_VERIFY(window.isVisible());
    QCOMPARE(window.m_showHideAction->text(), QString("Hide Window"));
    // No answer is armed this time, so a box would keep close() from returning.
    QVERIFY(!window.close());
    QCOMPARE(boxes, 1);
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(window.m_showHideAction->text(), QString("Show Window"));
    finish(window);
}

void TestAppMain::placement_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("center");
    QTest::addColumn<QPoint>("expected");
    // 1920 × 1080 screen, 480 × 320 window
    QTest::newRow("upper right, left edge at pointer") << QPoint(1200, 200) << false << QPoint(1200, 0);
    // At 1600 the window would reach to 2080, past the screen. It is moved left to 1919 - 480 =
    // 1439, where 1919 is the last pixel column.
    QTest::newRow("upper right, kept on screen") << QPoint(1600, 200) << false << QPoint(1439, 0);
    // Left of the middle, the window's right edge goes to the pointer: 700 - 480 = 220. For the
    // next row 300 - 480 = -180 is off the screen, so 0 is expected.
    QTest::newRow("upper left, right edge at pointer") << QPoint(700, 200) << false << QPoint(220, 0);
    QTest::newRow("upper left, kept on screen") << QPoint(300, 200) << false << QPoint(0, 0);
    // In the lower half the window sits at the bottom: 1079 - 320 = 759. In the upper half its top
    // is 0.
    QTest::newRow("lower left") << QPoint(700, 900) << false << QPoint(220, 759);
    QTest::newRow("lower right") << QPoint(1600, 900) << false << QPoint(1439, 759);
    // The pointer plays no part here: (1920 - 480) / 2 = 720 and (1080 - 320) / 2 = 380.
    QTest::newRow("centred") << QPoint(1600, 900) << true << QPoint(720, 380);
}

void TestAppMain::placement()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real display");
    QFETCH(QPoint, pointer);
    QFETCH(bool, center);
    QFETCH(QPoint, expected);
    // The expected points hold for this screen size without panels, so another set-up fails here
    // and not with a confusing position.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));

    AppMain window;
    QCursor::setPos(pointer);
    // The pointer must have arrived before the window is shown, because the position is worked out
    // from it.
    QTRY_COMPARE(QCursor::pos(), pointer);
    window.showMainWindow(center);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry().size(), QSize(480, 320));
    QTRY_COMPARE(window.frameGeometry().topLeft(), expected);
    QCOMPARE(window.windowState(), Qt::WindowNoState);
    finish(window);
}

void TestAppMain::menus()
{
    // Just the second window gets a player. The third is a target without one, and the first is in
    // the database but is not a target.
    QVERIFY(m_players->start("WID000000002"));
    QVERIFY(createSettings({ "WID000000001", "WID000000002", "WID000000003" }));
    setTargets({ "WID000000002", "WID000000003" });

    AppMain window;
    const QStringList trayTexts = [&] {
        QStringList texts;
        for (QAction *action : window.m_trayMenu->actions())
            texts.append(action->isSeparator() ? QString("-") : action->text());
        return texts;
    }();
    QCOMPARE(trayTexts, QStringList({ "Monitoring Now", "-", "Show Window", "Stop Monitoring", "Monitoring Targets", "-",
                                      "Settings", "-", "Open Log Folder...", "About...", "-", "Quit" }));
    QStringList windowTexts;
    for (QAction *action : window.m_windowMenu->actions())
        windowTexts.append(action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(windowTexts, QStringList({ "Show Window", "-", "Stop Monitoring", "-", "Include All", "Exclude All", "-",
                                        "Settings", "-", "Open Log Folder...", "About...", "-", "Quit" }));

    window.onAboutToShowMonitoringMenu();
    QList<QAction *> entries = window.m_monitoringMenu->actions();
    // The menu lists the three windows of the database, targets or not.
    QCOMPARE(entries.size(), 3);
    QVERIFY(window.m_monitoringMenu->isEnabled());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(entries.at(i)->text(), QStringLiteral("WID00000000%1").arg(i + 1));
        // The id's number serves as the row's internal id, so WID000000001 has 1.
        QCOMPARE(entries.at(i)->property("internalId").toULongLong(), quint64(i + 1));
        QVERIFY(entries.at(i)->isCheckable());
        // The first window is not in the target list, so it alone is unchecked.
        QCOMPARE(entries.at(i)->isChecked(), i > 0);
    }
    // The state is awaited first, because the icon compared below changes with it.
    QTRY_VERIFY(window.m_model->index(1, 0).data(Qt::ToolTipRole).toString() == "Running");
    // the entry's icon follows the row's state icon
    const QIcon runningIcon = window.m_model->index(1, 0).data(Qt::DecorationRole).value<QIcon>();
    // QIcon has no comparison, so both icons are drawn at 16 pixels and the images are compared.
    QTRY_COMPARE(entries.at(1)->icon().pixmap(16).toImage(), runningIcon.pixmap(16).toImage());

    // unchecking an entry removes the target once the supervisor confirms
    entries.at(2)->trigger();
    QVERIFY(!entries.at(2)->isChecked());
    QTRY_COMPARE(window.m_model->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // One of three windows is still a target, so both actions have something to do. Each is
    // disabled once nothing is left for it.
    QVERIFY(window.m_includeAllAction->isEnabled());
    QVERIFY(window.m_excludeAllAction->isEnabled());

    window.m_excludeAllAction->trigger();
    QTRY_VERIFY(!window.m_excludeAllAction->isEnabled());
    QVERIFY(window.m_includeAllAction->isEnabled());
    for (QAction *entry : window.m_monitoringMenu->actions())
        QVERIFY(!entry->isChecked());
    // Fills the menu a second time. Still three entries show that the old ones were replaced, not
    // added to. The actions are fetched from the menu again instead of reusing the earlier list.
    window.onAboutToShowMonitoringMenu();
    QCOMPARE(window.m_monitoringMenu->actions().size(), 3);
    for (QAction *entry : window.m_monitoringMenu->actions())
        QVERIFY(!entry->isChecked());

    window.m_includeAllAction->trigger();
    QTRY_VERIFY(!window.m_includeAllAction->isEnabled());
    for (QAction *entry : window.m_monitoringMenu->actions())
        QVERIFY(entry->isChecked());
    QVERIFY(!window.m_includeAllButton->icon().isNull());
    QVERIFY(!window.m_excludeAllButton->icon().isNull());
    finish(window);
}

void TestAppMain::settingsMenu()
{
    AppMain window;
    // There is no database in this test, so the menu holds just the disabled placeholder.
    window.onAboutToShowMonitoringMenu();
    QCOMPARE(window.m_monitoringMenu->actions().size(), 1);
    QCOMPARE(window.m_monitoringMenu->actions().first()->text(), QString("( None )"));
    QVERIFY(!window.m_monitoringMenu->isEnabled());
    window.onAboutToShowMonitoringMenu();
    QCOMPARE(window.m_monitoringMenu->actions().first()->text(), QString("( None )"));

    QVERIFY(window.m_preventMonitorPowerOffAction->isChecked());
    // The window takes the hold while it is being built, as the setting is on by default.
    QCOMPARE(JovMacOSNative::heldAssertionIds().size(), 1);

    // Changes the settings behind the window's back. The actions must follow when the menu is
    // about to open.
    Config::setShowWindowAtStartup(true);
    Config::setStartMonitoringAtStartup(false);
    window.onSettingsMenuAboutToOpen();
    QVERIFY(window.m_showWindowAtStartupAction->isChecked());
    QVERIFY(!window.m_startMonitoringAtStartupAction->isChecked());
    QVERIFY(!window.m_startingAtLoginAction->isChecked());

    window.m_showWindowAtStartupAction->trigger();
    QVERIFY(!Config::showWindowAtStartup());
    window.m_startMonitoringAtStartupAction->trigger();
    QVERIFY(Config::startMonitoringAtStartup());

    // trigger() flips the check mark and then runs the action, so the setting and the hold go off
    // here and come back with the second trigger further down.
    window.m_preventMonitorPowerOffAction->trigger();
    QVERIFY(!Config::preventMonitorPowerOff());
    QVERIFY(JovMacOSNative::heldAssertionIds().isEmpty());
    window.onSettingsMenuAboutToOpen();
    QVERIFY(!window.m_preventMonitorPowerOffAction->isChecked());
    window.m_preventMonitorPowerOffAction->trigger();
    QCOMPARE(JovMacOSNative::heldAssertionIds().size(), 1);

    // "Launch at Login" shows whether the agent file exists
    QVERIFY(QDir().mkpath(JovMacOSNative::launchAgentsFolderPath()));
    window.m_startingAtLoginAction->trigger();
    QVERIFY(QFileInfo::exists(QDir(JovMacOSNative::launchAgentsFolderPath()).filePath(JovMacOSNative::agentFileName())));
    // setChecked() emits toggled() but not triggered(), so the mark is now wrong while the agent
    // file still exists. Opening the menu has to correct it from the file.
    window.m_startingAtLoginAction->setChecked(false);
    window.onSettingsMenuAboutToOpen();
    QVERIFY(window.m_startingAtLoginAction->isChecked());
    // The mark is set again, so this trigger clears it and takes the agent file away.
    window.m_startingAtLoginAction->trigger();
    window.onSettingsMenuAboutToOpen();
    QVERIFY(!window.m_startingAtLoginAction->isChecked());

    finish(window);
}

void TestAppMain::colourScheme()
{
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette original = QApplication::palette();
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    QApplication::setPalette(light);
    AppMain window;
    QCOMPARE(QIcon::themeName(), QString("light-theme"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    // The window learns of the new palette through an event, so the theme changes with a delay.
    QTRY_COMPARE(QIcon::themeName(), QString("dark-theme"));
    QVERIFY(QIcon::hasThemeIcon("stop_circle_icon"));
    QVERIFY(QIcon::hasThemeIcon("app_icon"));
    QApplication::setPalette(original);
    // The original palette may be light or dark, depending on the desktop, so the expected name is
    // worked out from the current scheme.
    QTRY_COMPARE(QIcon::themeName(), QString(AppMain::currentColorScheme() == AppMain::ColorScheme::Dark
                                                 ? "dark-theme" : "light-theme"));
    QVERIFY(!window.m_stateLabel->pixmap().isNull());
    finish(window);
}

void TestAppMain::quitChain()
{
    QVERIFY(m_players->start("WID000000002"));
    QVERIFY(createSettings({ "WID000000001", "WID000000002", "WID000000003" }));
    setTargets({ "WID000000002" });

    // On the heap, so that the window can be deleted after exec() has returned and before the
    // files are checked. finish() is not used, because the quit action has to end the threads.
    auto *window = new AppMain;
    QCOMPARE(JovMacOSNative::heldAssertionIds().size(), 1);
    QTRY_VERIFY(window->m_logView->toPlainText().contains("Vistrela (WID000000002) is working."));
    // Fires once exec() is running. A quit before that would find no event loop to end.
    QTimer::singleShot(0, window->m_quitAction, &QAction::trigger);
    QElapsedTimer clock;
    clock.start();
    const int result = QApplication::exec();
    const qint64 elapsed = clock.elapsed();
    qInfo("Quit to exec() returning: %lld ms", elapsed);
    QCOMPARE(result, 0);
    // The limit covers the whole chain with a player running, from the start of the event loop to
    // its end.
    QVERIFY(elapsed < 1500);
    QVERIFY(JovMacOSNative::heldAssertionIds().isEmpty());
    delete window;

    QSettings settings(QDir(dataFolder()).filePath("ProcMon.config"), QSettings::IniFormat);
    const int size = settings.beginReadArray("TargetInfo");
    QStringList ids;
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        ids.append(settings.value("WId").toString());
    }
    settings.endArray();
    // Stopping to quit must not drop the target from the saved list.
    QCOMPARE(ids, QStringList({ "WID000000002" }));

    const QStringList logLines = lines(dayLogPath());
    QVERIFY(!logLines.isEmpty());
    // The quit message must be the last line, so nothing may be logged after it, and the logger
    // must have written it before the application ended.
    QVERIFY2(logLines.last().endsWith("[Warning] Quit the Sentrel..."), qPrintable(logLines.last()));
}

// Supplies main() with a QApplication, as the tests need widgets.
QTEST_MAIN(TestAppMain)
#include "tst_appmain.moc"
