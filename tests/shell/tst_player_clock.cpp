// The player program on a wall clock of its own that NTP moves while it plays (only the wall clock
// moves): the item on screen keeps its display time over a step back or a day ahead, the day logs
// written before a year ahead outlive it, and a window move is stored over a step back.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;
using TestSupport::FakeClock;

namespace {

QDir logFolder()
{
    return QDir(QDir(dataFolder()).filePath(QStringLiteral("Logs/") + JovConfig::CONFIG_ID_MAIN));
}

// The main window's day logs by the date of their names.
QMap<QDate, QString> dayLogs()
{
    static const QRegularExpression name(QStringLiteral(R"(^logs_(\d\d\d\d-\d\d-\d\d)\.log$)"));
    QMap<QDate, QString> logs;
    for (const QString &file : logFolder().entryList(QDir::Files)) {
        const auto match = name.match(file);
        if (match.hasMatch())
            logs.insert(QDate::fromString(match.captured(1), Qt::ISODate), logFolder().filePath(file));
    }
    return logs;
}

// Content starts in all the day logs, whatever day the clock said.
int allStarts()
{
    int count = 0;
    for (const QString &log : dayLogs())
        count += int(contentStarts(log).size());
    return count;
}

} // namespace

class TestPlayerClock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void displayTimeOverAStepBack() { displayTimeOverAJump(QStringLiteral("-1h")); }
    void displayTimeOverADayAhead() { displayTimeOverAJump(QStringLiteral("+1d")); }
    void dayLogsOutliveAYearAhead();
    void windowMoveStoredOverAStepBack();

private:
    void displayTimeOverAJump(const QString &offset);
    bool startPlayer(qint64 duration);

    QTemporaryDir m_dir;
    Player m_player;
    qint64 m_pid = 0;
    FakeClock m_clock { m_dir.filePath(QStringLiteral("clock")) };
};

void TestPlayerClock::initTestCase()
{
    QVERIFY2(FakeClock::available(), "the faketime package is not installed");
    const QDir content(m_dir.filePath(QStringLiteral("content")));
    QVERIFY(content.mkpath(QStringLiteral(".")));
    QVERIFY(writePicture(content.filePath(QStringLiteral("a.png")), Qt::red));
    QVERIFY(writePicture(content.filePath(QStringLiteral("b.png")), Qt::green));
    QVERIFY(writePicture(content.filePath(QStringLiteral("c.png")), Qt::blue));
}

void TestPlayerClock::cleanup()
{
    showLogIfFailed();
    m_player.kill();
    FakeClock::removeLeftovers(m_pid);
    m_pid = 0;
    logFolder().removeRecursively();
    QVERIFY(m_clock.set(QStringLiteral("+0")));
}

bool TestPlayerClock::startPlayer(qint64 duration)
{
    const bool started = m_player.start(m_dir.filePath(QStringLiteral("content")), duration, {}, m_clock.wrapper());
    m_pid = m_player.processId();
    return started;
}

// Three pictures at 20 s an item; 3 s after an item starts the clock moves: the next item comes
// when the item's 20 s are up, neither an hour later nor at once.
void TestPlayerClock::displayTimeOverAJump(const QString &offset)
{
    QVERIFY(startPlayer(20000));
    QTRY_VERIFY_WITH_TIMEOUT(allStarts() >= 1, 60000);
    QElapsedTimer sinceStart;
    sinceStart.start();
    const int starts = allStarts();
    // the clock moves once the item has been on screen for 3 s
    QTRY_VERIFY_WITH_TIMEOUT(sinceStart.elapsed() >= 3000, 10000);
    QVERIFY(m_clock.set(offset));
    QElapsedTimer sinceJump;
    sinceJump.start();
    QTest::qWaitFor([&] { return allStarts() != starts; }, 30000);
    const qint64 shown = sinceStart.elapsed();
    qInfo("next item %lld ms after the jump, %lld ms after the item was seen to start", sinceJump.elapsed(), shown);
    QVERIFY2(allStarts() > starts, "no next item within 30 s of the jump");
    // the start was seen up to a log cycle late, so the item was on screen at least this long
    QVERIFY2(shown >= 17000, qPrintable(QStringLiteral("the item stayed only %1 ms").arg(shown)));
}

// A clock a year ahead for a moment, with logging on: the day logs written before it are kept.
void TestPlayerClock::dayLogsOutliveAYearAhead()
{
    const QDate today = QDate::currentDate();
    QVERIFY(logFolder().mkpath(QStringLiteral(".")));
    const QStringList earlier { logFolder().filePath(QStringLiteral("logs_%1.log").arg(today.addDays(-1).toString(Qt::ISODate))),
        logFolder().filePath(QStringLiteral("logs_%1.log").arg(today.addDays(-20).toString(Qt::ISODate))) };
    for (const QString &log : earlier)
        QVERIFY(TestSupport::writeFile(log, "2000-01-01T00:00:00\t[Notice]\tan earlier line\n"));
    QVERIFY(startPlayer(2000));
    const QString todays = dayLog(JovConfig::CONFIG_ID_MAIN);
    QTRY_VERIFY_WITH_TIMEOUT(contentStarts(todays).size() >= 1, 60000);
    const QString firstLine = logLines(todays).value(0);

    QVERIFY(m_clock.set(QStringLiteral("+1y")));
    auto aheadStarts = [today] {
        const QMap<QDate, QString> logs = dayLogs();
        return !logs.isEmpty() && logs.lastKey() > today.addDays(300) ? int(contentStarts(logs.last()).size()) : 0;
    };
    // two items played under the clock a year ahead: the logger has looked at the folder then
    QTRY_VERIFY_WITH_TIMEOUT(aheadStarts() >= 2, 60000);
    for (const QString &log : earlier)
        QVERIFY2(QFileInfo::exists(log), qPrintable(log + QStringLiteral(" was deleted")));
    QVERIFY(QFileInfo::exists(todays));
    QVERIFY(m_clock.set(QStringLiteral("+0")));
    const int todaysStarts = int(contentStarts(todays).size());
    QTRY_VERIFY_WITH_TIMEOUT(contentStarts(todays).size() > todaysStarts + 1, 60000);

    for (const QString &log : earlier)
        QVERIFY2(QFileInfo::exists(log), qPrintable(log + QStringLiteral(" was deleted")));
    QCOMPARE(logLines(todays).value(0), firstLine);
    QCOMPARE(dayLogs().size(), 4);
}

// A window moved through SET_RECT, and the clock an hour back as soon as the window has moved: the
// rectangle is stored within 5 s.
void TestPlayerClock::windowMoveStoredOverAStepBack()
{
    QVERIFY(startPlayer(20000));
    QVERIFY(waitForWindow([](const QRect &rect) { return !rect.isNull(); }, 60000));
    const QRect requested(60, 50, 400, 300);
    QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(requested)),
        JovIpcCommand::Param_ACT);
    QRect window;
    QVERIFY(waitForWindow([&](const QRect &rect) { return rect.size() == requested.size(); }, 60000, &window));
    QVERIFY(m_clock.set(QStringLiteral("-1h")));
    QTRY_COMPARE_WITH_TIMEOUT(storedRect(), window, 5000);
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerClock test;
    return PlayerWalk::exec(&test, argc, argv);
}

#include "tst_player_clock.moc"
