// The application controller with a real frameless window: moving and resizing by the handles,
// bars and modifiers, debounced geometry saves, moving to areas and screens, pinning, the menu
// bar, window requests over the local socket and the outside programs.
#include "JovConfig.h"
#include "JovDefs.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovManager.h"
#include "JovPinnedWindowInfo.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace Pyra;

namespace {

// Handles laid out as in the main document: a 40-pixel top bar with the moving handle between
// two buttons, and a bottom bar with the resizing corners and a moving handle between them.
const char *const Document = R"(
import QtQuick
Window {
    objectName: "rootWindow"
    flags: Qt.FramelessWindowHint
    x: 100; y: 100; width: 800; height: 600
    minimumWidth: 320; minimumHeight: 240
    visible: true
    property int contentPresses: 0
    MouseArea { anchors.fill: parent; onPressed: contentPresses++ }
    Item {
        objectName: "topBar"
        y: 0; width: parent.width; height: 40
        Item { objectName: "topMovingHandle"; x: 40; width: parent.width - 80; height: 40 }
    }
    Item {
        objectName: "bottomBar"
        y: parent.height - 40; width: parent.width; height: 40
        Item { objectName: "bottomLeftResizingHandle"; x: 0; width: 40; height: 40 }
        Item { objectName: "bottomMovingHandle"; x: 40; width: parent.width - 80; height: 40 }
        Item { objectName: "bottomRightResizingHandle"; x: parent.width - 40; width: 40; height: 40 }
    }
}
)";

// QDesktopServices calls a URL handler by the name of its slot, so the handler has to be a QObject
// with a slot that takes a QUrl.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

// All tests share one record, engine, controller and window, created once in initTestCase. init()
// brings window and settings back to a known state before each test, so a test may leave the
// window moved, maximized or pinned.
class TestJovManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void moveWindowTo_data();
    void moveWindowTo();
    void moveToScreen();
    void dragByTopHandle();
    void dragMaximizedWindowByTopHandle();
    void resize_data();
    void resize();
    void pinnedWindowDoesNotDrag();
    void modifiersRequiredToShowBars();
    void movesWrittenOnceAfterTheyStop();
    void maximizedRectNotWritten();
    void setRectOverIpc();
    void pinningOffClearsPinnedWindow();
    void menuBar();
    void procMonNotFound();
    void scheduler();
    void openPathAndUrl();
    void licenseTextWithoutNoticeFolder();
    // Has to stay last, because Qt Test runs the slots in the order of their declaration and this
    // one shuts the shared controller down.
    void quitChain();

private:
    void settle();
    [[nodiscard]] QVariantMap storedRow() const;
    [[nodiscard]] QRect storedRect() const;
    void press(const QPoint &pos);
    void moveTo(const QPoint &pos);
    void release(const QPoint &pos);

    QTemporaryDir m_dir;
    // These are plain pointers, so that cleanupTestCase can decide the order in which they are
    // deleted.
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    JovManager *m_manager = nullptr;
    QWindow *m_window = nullptr;
};

// The order matters: the record is loaded before the controller gets it, the controller has its
// record before IPC is set up, and the root window can be asked for only after the document has
// been loaded.
void TestJovManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_config = new JovConfig;
    // Points the record at the temporary folder before load(), so that the tests read and write
    // their own database.
    m_config->setDirPath(m_dir.path());
    QString message;
    QVERIFY2(m_config->load(&message), qPrintable(message));
    m_engine = new QQmlApplicationEngine;
    m_manager = new JovManager(m_engine);
    // Installed on the application, the filter sees mouse events before the window's content does.
    // dragByTopHandle checks that a press on a handle goes no further.
    qApp->installEventFilter(m_manager);
    m_manager->setConfig(m_config);
    m_manager->setupIpcManager();
    m_engine->loadData(Document);
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = m_manager->rootWindow();
    QVERIFY(m_window);
    // Input and geometry changes are tested on a window that is really shown, so the tests start
    // only after it has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_manager->loadConfigQml();
}

void TestJovManager::init()
{
    // Pinning stops dragging, and required keys stop the bars from showing. Both are switched off
    // here, since tests turn them on and do not reset them.
    m_config->setWindowPinning(false);
    m_config->setKeysRequiredToShowControlBar(false);
    // The state goes back to normal first, so that the geometry is set on a window that is no
    // longer maximized or full screen.
    m_window->setWindowStates(Qt::WindowNoState);
    m_window->setGeometry(100, 100, 800, 600);
    QTRY_COMPARE(m_window->geometry(), QRect(100, 100, 800, 600));
    // the handles follow the new size once the resize has reached the scene
    auto *quickWindow = qobject_cast<QQuickWindow *>(m_window);
    QVERIFY(quickWindow);
    QTRY_COMPARE(quickWindow->contentItem()->size(), QSizeF(800, 600));
}

void TestJovManager::settle()
{
    // the save of the set-up has to be over before a test looks at the stored row
    QTest::qWait(1200);
}

// The controller goes first because it works with both the engine and the record.
void TestJovManager::cleanupTestCase()
{
    delete m_manager;
    delete m_engine;
    delete m_config;
}

// Reads the row from the database itself, since the record in memory would not show whether a
// value has been written. The result is empty when the query fails or finds no row.
QVariantMap TestJovManager::storedRow() const
{
    QSqlDatabase db = m_config->getDataBaseObject();
    // True only if this call opened the connection. One that was already open is left open for its
    // user.
    const bool opened = !db.isOpen() && db.open();
    QVariantMap row;
    {
        // The query lives in a block of its own so that it is gone before the connection is
        // closed.
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT Windows, UpdateTime FROM AppConfig_TBL WHERE ConfigType=0"))
            && query.next()) {
            row.insert(QStringLiteral("Windows"), query.value(0));
            row.insert(QStringLiteral("UpdateTime"), query.value(1));
        }
    }
    if (opened)
        db.close();
    return row;
}

// The window data is stored as JSON text in one column. Without a row the result is a null
// rectangle, which matches no rectangle the tests expect.
QRect TestJovManager::storedRect() const
{
    const QVariantMap windows
        = JovConfig::getMapFromJsonStringOfWindow(storedRow().value(QStringLiteral("Windows")).toByteArray());
    return windows.value(QStringLiteral("Rect")).toRect();
}

// Positions here and in the two helpers below are relative to the window, not to the screen. A
// window that moves during a drag therefore needs a newly converted position for each step.
void TestJovManager::press(const QPoint &pos)
{
    QTest::mousePress(m_window, Qt::LeftButton, {}, pos);
}

void TestJovManager::moveTo(const QPoint &pos)
{
    QTest::mouseMove(m_window, pos);
}

void TestJovManager::release(const QPoint &pos)
{
    QTest::mouseRelease(m_window, Qt::LeftButton, {}, pos);
}

// Each corner area is a quarter of the 1920x1080 screen, 960x540. The names are spelled in mixed
// case on purpose, as case must not matter.
void TestJovManager::moveWindowTo_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("TopRight") << "TopRight" << QRect(960, 0, 960, 540);
    QTest::newRow("topleft") << "topleft" << QRect(0, 0, 960, 540);
    QTest::newRow("BottomLeft") << "BottomLeft" << QRect(0, 540, 960, 540);
    QTest::newRow("bottomRight") << "bottomRight" << QRect(960, 540, 960, 540);
    // The size fits 66 percent of each side, rounded down: 1267 of 1920 and 712 of 1080. Centring
    // gives x = (1920 - 1267) / 2 = 326 and y = (1080 - 712) / 2 = 184, again rounded down.
    QTest::newRow("center") << "center" << QRect(326, 184, 1267, 712);
    // An unknown name leaves the geometry as init() has set it.
    QTest::newRow("unknown") << "middle" << QRect(100, 100, 800, 600);
}

void TestJovManager::moveWindowTo()
{
    QFETCH(QString, area);
    QFETCH(QRect, expected);
    m_manager->moveWindowTo(area);
    QTRY_COMPARE(m_window->geometry(), expected);
}

void TestJovManager::moveToScreen()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    // Too large for the target screen, so the move has to shrink the window as well. It is then
    // maximized, to check that this state survives the move while the normal geometry is still
    // adapted.
    m_window->setGeometry(100, 100, 2400, 1200);
    m_window->setWindowStates(Qt::WindowMaximized);
    m_manager->moveToScreen(QPoint(2500, 300));
    QTRY_COMPARE(m_window->windowStates(), Qt::WindowMaximized);
    m_window->setWindowStates(Qt::WindowNoState);
    // The width becomes 90 percent of the screen, 1728 of 1920, a factor of 0.72 that turns the
    // height of 1200 into 864 and keeps the proportions. Centring on the right screen gives x =
    // 1920 + (1920 - 1728) / 2 = 2016 and y = (1080 - 864) / 2 = 108.
    QTRY_COMPARE(m_window->geometry(), QRect(2016, 108, 1728, 864));
    QCOMPARE(m_config->windowRect(), QRect(2016, 108, 1728, 864));
    QVERIFY(m_window->flags() & Qt::FramelessWindowHint);
}

void TestJovManager::dragByTopHandle()
{
    QSignalSpy bars(m_manager, &JovManager::showHideTopBottomBar);
    const int presses = m_engine->rootObjects().first()->property("contentPresses").toInt();
    // The press is kept in global coordinates because the window moves along with the drag. Every
    // later point is this one plus the travel, converted back with the window's position at that
    // moment.
    const QPoint globalPress = m_window->mapToGlobal(QPoint(200, 20));
    press(QPoint(200, 20));
    QCOMPARE(m_manager->dragMode(), 2);
    moveTo(m_window->mapFromGlobal(globalPress + QPoint(30, 20)));
    moveTo(m_window->mapFromGlobal(globalPress + QPoint(50, 30)));
    // The total travel from the press counts, not the sum of the steps: 100 + 50 and 100 + 30.
    // Adding both steps would give 180, 150.
    QTRY_COMPARE(m_window->position(), QPoint(150, 130));
    release(m_window->mapFromGlobal(globalPress + QPoint(50, 30)));
    QCOMPARE(m_manager->dragMode(), 0);
    // the press is the controller's: the window's content never saw it
    QCOMPARE(m_engine->rootObjects().first()->property("contentPresses").toInt(), presses);
    QTest::qWait(1000);
    // Ending a drag does not hide the bars at once. The signal must be absent for the first second
    // and then arrive with false.
    QCOMPARE(bars.count(), 0);
    QVERIFY(bars.wait(5000));
    QCOMPARE(bars.last().at(0).toBool(), false);
}

void TestJovManager::dragMaximizedWindowByTopHandle()
{
    m_window->setWindowStates(Qt::WindowMaximized);
    QTRY_COMPARE(m_window->windowStates(), Qt::WindowMaximized);
    // A maximized window starts at the screen's origin, so window and global coordinates are the
    // same for this press and the first move.
    press(QPoint(600, 20));
    QCOMPARE(m_manager->dragMode(), 2);
    moveTo(QPoint(620, 30));
    QTRY_COMPARE(m_window->windowStates(), Qt::WindowNoState);
    // cursor 16 pixels below the top edge, horizontally centred
    const QPoint cursor = QPoint(620, 30);
    // With the normal width of 800 from init(), the window lands at 620 - 400 = 220 and 30 - 16 =
    // 14, which keeps the cursor on the top bar after the window has shrunk.
    QTRY_COMPARE(m_window->position(), QPoint(cursor.x() - m_window->width() / 2, cursor.y() - 16));
    release(m_window->mapFromGlobal(cursor));
}

void TestJovManager::resize_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("bottom-right grows") << QPoint(790, 590) << QPoint(100, 50) << QRect(100, 100, 900, 650);
    // 800 - 2000 and 600 - 2000 would be negative. The size stops at the document's minimum of
    // 320x240, and the top left corner stays in place.
    QTest::newRow("bottom-right stops at the minimum")
        << QPoint(790, 590) << QPoint(-2000, -2000) << QRect(100, 100, 320, 240);
    // The left edge follows the pointer from 100 to 50 and the width grows by the same 50, so the
    // right edge remains at 900.
    QTest::newRow("bottom-left widens") << QPoint(10, 590) << QPoint(-50, 20) << QRect(50, 100, 850, 620);
    // Here the minimum width limits the left edge: 900 - 320 = 580. Without that limit the window
    // would be pushed to the right once it could not get any narrower.
    QTest::newRow("bottom-left far right keeps the right edge")
        << QPoint(10, 590) << QPoint(3000, 0) << QRect(580, 100, 320, 600);
}

void TestJovManager::resize()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, travel);
    QFETCH(QRect, expected);
    const QPoint globalPress = m_window->mapToGlobal(pressAt);
    press(pressAt);
    // The two corners report different modes, and the rows press one or the other, so either value
    // is accepted.
    QVERIFY(m_manager->dragMode() == 320 || m_manager->dragMode() == 192);
    // positions are window coordinates of the window as it was at the press
    QTest::mouseMove(m_window, m_window->mapFromGlobal(globalPress + travel / 2));
    QTest::mouseMove(m_window, m_window->mapFromGlobal(globalPress + travel));
    QTRY_COMPARE(m_window->geometry(), expected);
    release(m_window->mapFromGlobal(globalPress + travel));
}

void TestJovManager::pinnedWindowDoesNotDrag()
{
    m_config->setWindowPinning(true);
    press(QPoint(200, 20));
    // The press on the handle is still noticed, but in a mode other than the 2 of a moving drag,
    // and the window stays where it is.
    QCOMPARE(m_manager->dragMode(), 1);
    moveTo(QPoint(300, 100));
    release(QPoint(300, 100));
    QTest::qWait(50);
    QCOMPARE(m_window->position(), QPoint(100, 100));
}

void TestJovManager::modifiersRequiredToShowBars()
{
    m_config->setKeysRequiredToShowControlBar(true);
    m_config->setKeysForToShowControlBar(Qt::ControlModifier);
    QSignalSpy bars(m_manager, &JovManager::showHideTopBottomBar);
    // The point lies in the middle of the content, away from both bars and their handles.
    QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::qWait(100);
    QCOMPARE(bars.count(), 0);

    // the platform reports the state before the key; the event adds the key's own modifier
    QTest::keyPress(m_window, Qt::Key_Control);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::ControlModifier, QPoint(400, 300));
    QTRY_COMPARE(bars.count(), 1);
    QCOMPARE(bars.first().at(0).toBool(), true);
    // Lets go of the key so that later tests do not run with it held down.
    QTest::keyRelease(m_window, Qt::Key_Control, Qt::ControlModifier);
}

// Watches the stored UpdateTime to count the writes. A set keeps each time once, so its size is
// one more than the number of writes seen.
void TestJovManager::movesWrittenOnceAfterTheyStop()
{
    settle();
    // Starts with the time of the last save before the moves, taken after settle() so that the
    // save caused by init() is not counted.
    QSet<QString> times { storedRow().value(QStringLiteral("UpdateTime")).toString() };
    // The moves come 100 ms apart, quicker than the save delay, so each one puts the save off
    // again. The last position is 100 + 20 * 5 = 200 and 100 + 20 * 3 = 160.
    for (int i = 1; i <= 20; ++i) {
        m_window->setPosition(100 + i * 5, 100 + i * 3);
        QTest::qWait(100);
        times << storedRow().value(QStringLiteral("UpdateTime")).toString();
    }
    QCOMPARE(times.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(storedRect(), QRect(200, 160, 800, 600), 3000);
    // A second, superfluous write would come within this time and add a third entry.
    QTest::qWait(1000);
    times << storedRow().value(QStringLiteral("UpdateTime")).toString();
    QCOMPARE(times.size(), 2);
}

void TestJovManager::maximizedRectNotWritten()
{
    m_window->setPosition(120, 130);
    // The normal rectangle has to be in the database first; otherwise the last check could not
    // tell a kept value from a missing one.
    QTRY_COMPARE_WITH_TIMEOUT(storedRect(), QRect(120, 130, 800, 600), 3000);
    m_window->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY(m_window->geometry() != QRect(120, 130, 800, 600));
    // Longer than the save delay, so a wrong save of the maximized geometry would have happened by
    // now.
    QTest::qWait(1500);
    QCOMPARE(storedRect(), QRect(120, 130, 800, 600));
}

void TestJovManager::setRectOverIpc()
{
    // The server was set up in initTestCase under the id of the main window, which completes the
    // name used here.
    JovIpcClient client(QStringLiteral("JovServer_") + JovConfig::CONFIG_ID_MAIN);
    QSignalSpy received(&client, &JovIpcClient::recieved);
    client.send(JovIpcCommand::createCommandText(
        { JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(QRect(10, 20, 640, 480)) }));
    QVERIFY(received.wait(3000));
    // ACT says that the request was accepted. The window changes afterwards, and the save follows
    // later still, so both are awaited.
    QCOMPARE(JovIpcCommand::parse(received.first().at(0).toString()).parameter, JovIpcCommand::Param_ACT);
    QTRY_COMPARE(m_window->geometry(), QRect(10, 20, 640, 480));
    QTRY_COMPARE_WITH_TIMEOUT(storedRect(), QRect(10, 20, 640, 480), 2000);
}

void TestJovManager::pinningOffClearsPinnedWindow()
{
    JovPinnedWindowInfo info;
    info.setWindowRect(QRect(1, 2, 300, 200));
    info.setMonitorRect(QRect(0, 0, 1920, 1080));
    m_config->setPinnedWindow(info, true);
    m_config->setWindowPinning(true);
    QCOMPARE(m_config->pinnedWindowRect().width(), 300.0);
    // Switching pinning off also has to drop the remembered window, or its old rectangle would
    // still be there the next time pinning is switched on.
    m_config->setWindowPinning(false);
    QCOMPARE(m_config->pinnedWindow().windowRect(), QRect());
}

void TestJovManager::menuBar()
{
    QMenuBar *bar = m_manager->menuBar();
    QVERIFY(bar);
    QStringList entries;
    QAction *fullScreen = nullptr;
    for (QAction *menuAction : bar->actions()) {
        for (QAction *action : menuAction->menu()->actions()) {
            entries << menuAction->text() + QLatin1Char('/') + action->text();
            // The entry is found by its shortcut, because its text changes with the state of the
            // window.
            if (action->shortcut() == QKeySequence(QKeySequence::FullScreen))
                fullScreen = action;
        }
    }
    QCOMPARE(entries,
             QStringList({ "File/Settings", "File/About", "File/Quit", "Window/Move to This Monitor",
                           "Window/Enter Full Screen", "Help/Vistrela Help" }));
    // On macOS the role, not the text, decides which entry is moved to the application menu as
    // Quit.
    QCOMPARE(bar->actions().first()->menu()->actions().at(2)->menuRole(), QAction::QuitRole);
    QVERIFY(fullScreen);

    QSignalSpy config(m_manager, &JovManager::requestShowConfig);
    bar->actions().first()->menu()->actions().first()->trigger();
    QCOMPARE(config.count(), 0); // delivered queued
    QTRY_COMPARE(config.count(), 1);

    fullScreen->trigger();
    QTRY_COMPARE(m_window->windowState(), Qt::WindowFullScreen);
    // The text follows the state that the window reports, so it may change a little after the
    // state itself.
    QTRY_COMPARE(fullScreen->text(), QStringLiteral("Exit Full Screen"));
    fullScreen->trigger();
    QTRY_COMPARE(m_window->windowState(), Qt::WindowNoState);
    QTRY_COMPARE(fullScreen->text(), QStringLiteral("Enter Full Screen"));
}

void TestJovManager::procMonNotFound()
{
    QSignalSpy messages(m_manager, &JovManager::requestMessageBox);
    QVERIFY(!m_manager->openProcMon());
    // The failed start is reported once through the message box signal, in addition to the false
    // result.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Vistrela Process Monitor is not found."));
    QCOMPARE(messages.first().at(1).toString(), QStringLiteral("caution"));
}

void TestJovManager::scheduler()
{
    QSignalSpy failed(m_manager, &JovManager::openSchedulerFailed);
    QSignalSpy succeeded(m_manager, &JovManager::openSchedulerSucceeded);
    // a bundle in the working folder is never taken
    const QString bundle = QStringLiteral("Vistrela Scheduler.app");
    const QString cwd = QDir::currentPath();
    QTemporaryDir work;
    // Makes a folder with a matching bundle the working folder. An empty path afterwards shows
    // that the search does not look there.
    QVERIFY(QDir::setCurrent(work.path()));
    QVERIFY(TestSupport::writeScript(work.filePath(bundle + "/Contents/MacOS/Vistrela Scheduler"), "exit 0\n"));
    QCOMPARE(JovManager::getSchedulerPath(), QString());
    m_manager->openScheduler();
    QCOMPARE(failed.count(), 1);
    // Goes back before the temporary folder is removed at the end of the test.
    QVERIFY(QDir::setCurrent(cwd));

    const QString home = QDir::homePath();
    const QString marker = QDir(home).filePath("scheduler-started");
    // The script leaves a file behind, which proves that the bundle was really run. The success
    // signal alone only says that the start worked.
    QVERIFY(TestSupport::writeScript(QDir(home).filePath(bundle + "/Contents/MacOS/Vistrela Scheduler"),
                                     QStringLiteral("touch '%1'\n").arg(marker).toUtf8()));
    QCOMPARE(JovManager::getSchedulerPath(), QDir(home).filePath(bundle));
    m_manager->openScheduler();
    QCOMPARE(succeeded.count(), 1);
    QTRY_VERIFY(QFile::exists(marker));
}

void TestJovManager::openPathAndUrl()
{
    Receiver receiver;
    // A scheme of its own, handled inside the test, keeps any outside program from being opened.
    QDesktopServices::setUrlHandler(QStringLiteral("vistrelatest"), &receiver, "open");
    QVERIFY(m_manager->openUrl(QStringLiteral("vistrelatest://host/a b")));
    QCOMPARE(receiver.urls.size(), 1);
    QCOMPARE(receiver.urls.first().host(), QStringLiteral("host"));
    // The receiver exists only within this function, so the handler must not stay registered after
    // it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("vistrelatest"));

    QVERIFY(!m_manager->openPathWithShell(m_dir.filePath(QStringLiteral("missing"))));
    QVERIFY(!m_manager->openPathWithShell(QString()));
}

void TestJovManager::licenseTextWithoutNoticeFolder()
{
    QSignalSpy texts(m_manager, &JovManager::licenseTextGotten);
    QSignalSpy finished(m_manager, &JovManager::gettingLicenseTextFinished);
    // Two calls in a row, without waiting for the first, must each deliver a text and a finish.
    // The text is empty when there is no folder to read from, so a caller still gets both signals.
    m_manager->getLicenseText();
    m_manager->getLicenseText();
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(texts.count(), 2);
    QCOMPARE(texts.first().at(0).toString(), QString());
}

void TestJovManager::quitChain()
{
    QSignalSpy quit(m_manager, &JovManager::quitAppInQml);
    m_window->setGeometry(30, 40, 700, 500);
    QTRY_COMPARE(m_window->geometry(), QRect(30, 40, 700, 500));
    // Quits straight after the change, before the delayed save is due. The stored rectangle below
    // is therefore right only if quitting writes what is still pending.
    QVERIFY(m_manager->quitApp());
    QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, 10000);
    QCOMPARE(storedRect(), QRect(30, 40, 700, 500));
}

// The test has its own main because the screen layout must be written to a file and named in
// QT_QPA_PLATFORM before the application object is created; the platform plugin reads it at that
// point.
int main(int argc, char *argv[])
{
    // two 1920x1080 screens side by side
    const QString config = QDir(QDir::tempPath()).filePath(QStringLiteral("vistrela-screens.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"windowFrameMargins": false, "screens": [
            {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "right", "x": 1920, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toUtf8());
    QApplication app(argc, argv);
    // Created after the application and so destroyed before it.
    TestJovManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovmanager.moc"
