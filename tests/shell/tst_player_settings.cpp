// The player's settings row seen from outside: a start while another process holds the settings
// database locked keeps every stored group and takes them once the lock is gone, a change of the row by
// another process is kept whole while the player runs and after QUIT, with the settings pane open or
// closed, and values nobody touched in the player are stored as they were.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <functional>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QString MainId = QStringLiteral("WID000000001");
const QRect DefaultRect(100, 100, 800, 600);
// The lock test: how long the window answers GET_NAME in time before its own start counts as over,
// by when after its server's first answer that must have happened (a start on a loaded core takes
// about 15 s), and how long the replies are then checked at least while the database is held.
constexpr qint64 SettleMs = 6000;
constexpr qint64 SettledLatestMs = 30000;
constexpr qint64 StrictMs = 8000;

QString text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Rounds of each repeated case: a few in a normal run, more when VISTRELA_SETTINGS_ROUNDS asks.
int rounds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("VISTRELA_SETTINGS_ROUNDS", &ok);
    return ok && asked > 0 ? asked : 2;
}

// Log files under the folder, as paths relative to it.
QStringList logFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, { QStringLiteral("*.log") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// An outside change of one Basic key together with the durations and two Basic keys read after it.
struct OutsideChange
{
    QString key; // "Theme", "ShufflePlayback" or "DirectoryHierarchyDepth"
    int round = 0;

    [[nodiscard]] QJsonValue keyValue() const
    {
        if (key == QLatin1String("Theme"))
            return round % 2 == 1 ? 0 : 2;
        if (key == QLatin1String("ShufflePlayback"))
            return round % 2 == 1;
        return 2 + round % 8;
    }
    // none of them whole tenths of a second, which the settings pane shows
    [[nodiscard]] int duration() const { return 6001 + 37 * round; }
    [[nodiscard]] int transDuration() const { return 1201 + 11 * round; }
    [[nodiscard]] int retentionDays() const { return 40 + round; }
    [[nodiscard]] bool contentStart() const { return round % 2 == 1; }

    void apply(JovConfig &config) const
    {
        if (key == QLatin1String("Theme"))
            config.setThemeStyle(keyValue().toInt());
        else if (key == QLatin1String("ShufflePlayback"))
            config.setShufflePlayback(keyValue().toBool());
        else
            config.setDirectoryHierarchyDepth(keyValue().toInt());
        config.setDuration(duration());
        config.setTransDuration(transDuration());
        config.setLogRetentionDays(retentionDays());
        config.setLogContentStart(contentStart());
    }
};

} // namespace

class TestPlayerSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;
    QProcess *m_holder = nullptr;

    QProcess *startPlayer(const QStringList &arguments = {}, const QString &workingFolder = QString())
    {
        return PlayerProcess::startPlayer(m_players, QDir(m_dir.path()), arguments, workingFolder);
    }

    static int storedDuration()
    {
        return storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(-1);
    }

    static int storedTransDuration()
    {
        return storedGroup(QStringLiteral("Transition")).value(QStringLiteral("Duration")).toInt(-1);
    }

    // The row holds the whole outside change.
    static void keptWhole(const OutsideChange &change, const QString &when)
    {
        const QString what = QStringLiteral("%1, round %2, %3").arg(change.key).arg(change.round).arg(when);
        const QJsonObject basic = storedGroup(QStringLiteral("Basic"));
        QVERIFY2(basic.value(change.key) == change.keyValue(), qPrintable(what));
        QVERIFY2(basic.value(QStringLiteral("LogRetentionDays")).toInt() == change.retentionDays(),
            qPrintable(what));
        QVERIFY2(basic.value(QStringLiteral("LogContentStart")).toBool() == change.contentStart(),
            qPrintable(what));
        QVERIFY2(storedDuration() == change.duration(), qPrintable(what));
        QVERIFY2(storedTransDuration() == change.transDuration(), qPrintable(what));
    }

    // The player has handled what came before: a rectangle sent after it reaches the row.
    static void takesMarker(int round)
    {
        const QRect marker(40 + round % 2 * 20, 50, 420, 320);
        QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(marker)),
            JovIpcCommand::Param_ACT);
        QTRY_COMPARE_WITH_TIMEOUT(text(storedRect()), text(marker), 20000);
    }

    void prepareSettings(const QRect &rect, qint64 duration)
    {
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), rect, duration));
    }

private slots:
    void cleanup()
    {
        endHolder(m_holder);
        endPlayers(m_players, QDir(m_dir.path()));
    }

    // Another process holds the database locked past the player's busy timeout at start, and the stored
    // theme is not the default: the window plays the defaults but writes none of them, no file comes from
    // them, and once the lock is gone every stored group applies and stays. A SET_RECT sent during the
    // lock is answered and stays the window's and the row's after it, and the window answers GET_NAME
    // within 1 s all through the lock. A 40 s lock runs when VISTRELA_SETTINGS_LONG_LOCK is set.
    void lockAtStartKeepsEveryGroup_data()
    {
        QTest::addColumn<int>("lockMs");
        QTest::newRow("25 s") << 25000;
        if (qEnvironmentVariableIsSet("VISTRELA_SETTINGS_LONG_LOCK"))
            QTest::newRow("40 s") << 40000;
    }

    void lockAtStartKeepsEveryGroup()
    {
        QFETCH(int, lockMs);
        const QRect stored(123, 45, 555, 444);
        prepareSettings(stored, 7777);
        const QString logFolder = m_dir.filePath(QStringLiteral("logs-%1").arg(lockMs));
        const QString workFolder = m_dir.filePath(QStringLiteral("work-%1").arg(lockMs));
        QVERIFY(QDir().mkpath(logFolder));
        QVERIFY(QDir().mkpath(workFolder));
        QVERIFY(writeRow([&](JovConfig &config) {
            config.setThemeStyle(0);
            config.setTransDuration(1234);
            config.setContentStretch(1);
            config.setEnableLogging(true);
            config.setLogFolderPath(logFolder);
        }));
        const QVariantMap before = storedRow();
        QCOMPARE(storedRect(), stored);
        const QString defaultLogs = QDir(dataFolder()).filePath(QStringLiteral("Logs"));
        const QStringList defaultLogsBefore = logFiles(defaultLogs);

        m_holder = new QProcess(this);
        m_holder->start(QStringLiteral(JOVDATABASE_WRITER),
            { QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")), QStringLiteral("hold") });
        QVERIFY(m_holder->waitForReadyRead(20000));
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("locked"));
        QElapsedTimer locked;
        locked.start();

        QProcess *player = startPlayer({}, workFolder);
        // the server starts after the settings have been read: its answer means that read gave up
        QVERIFY(waitForServer(MainId, 60000));
        const qint64 serverAt = locked.elapsed();
        const QRect requested(50, 60, 500, 350);
        QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(requested)),
            JovIpcCommand::Param_ACT);
        // The window answers all the while. Its own start (the QML, the settings pane, which loads
        // at most 5 s after the event loop begins) keeps it busy for about a second on a free core and
        // for seconds on a loaded one, lock or not: the replies count once the window has answered
        // within 1 s for SettleMs in a row, and the lock lasts at least StrictMs beyond that.
        qint64 streakFrom = -1;
        qint64 settled = -1;
        qint64 slowest = 0;
        qint64 slowestSettled = 0;
        int asked = 0;
        QStringList late;
        const auto lockEnd = [&] {
            return settled < 0 ? serverAt + SettledLatestMs : qMax(qint64(lockMs), settled + StrictMs);
        };
        while (locked.elapsed() < lockEnd() && player->state() == QProcess::Running) {
            QElapsedTimer reply;
            reply.start();
            bool answered = false;
            const qint64 at = locked.elapsed();
            request(MainId, JovIpcCommand::Cmd_GetName, QString(), &answered);
            const qint64 took = answered ? reply.elapsed() : 4000;
            slowest = qMax(slowest, took);
            if (settled >= 0) {
                ++asked;
                slowestSettled = qMax(slowestSettled, took);
                if (took >= 1000)
                    late << QStringLiteral("%1 ms at %2 ms").arg(took).arg(at);
            } else if (took >= 1000) {
                streakFrom = -1;
            } else if (streakFrom < 0) {
                streakFrom = at;
            } else if (at - streakFrom >= SettleMs) {
                settled = at;
            }
            QTest::qWait(200);
        }
        qInfo("GET_NAME during the lock: slowest reply %lld ms; from %lld ms on (settled) %d asked, slowest %lld ms; "
              "lock held %lld ms",
            slowest, settled, asked, slowestSettled, locked.elapsed());
        QVERIFY2(settled >= 0, "the window did not answer within 1 s for long while its start was surely over");
        QVERIFY(asked >= StrictMs / 1000);
        QVERIFY2(late.isEmpty(), qPrintable(QStringLiteral("replies later than 1 s: ") + late.join(", ")));
        QCOMPARE(player->state(), QProcess::Running);
        m_holder->closeWriteChannel();
        QVERIFY(m_holder->waitForFinished(20000));
        QCOMPARE(m_holder->exitCode(), 0);

        // the first read keeps what the request changed, and the row takes it
        QTRY_COMPARE_WITH_TIMEOUT(text(storedRect()), text(requested), 30000);
        QVERIFY(waitForWindow([&](const QRect &rect) { return rect == requested; }, 20000));
        takesMarker(1);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(quitPlayer(player));
        const QVariantMap after = storedRow();
        for (const char *group : { "Basic", "Content", "Transition", "MotionEffect", "Others" }) {
            const QString name = QLatin1String(group);
            QCOMPARE(QJsonDocument::fromJson(after.value(name).toByteArray()),
                QJsonDocument::fromJson(before.value(name).toByteArray()));
        }
        QCOMPARE(logFiles(workFolder), QStringList());
        QCOMPARE(logFiles(defaultLogs), defaultLogsBefore);
        QVERIFY(!logFiles(logFolder).isEmpty());
    }

    // Another process changes the theme, the playback order or the folder depth together with the
    // durations and two Basic keys read after them: the row stays as written while the player runs and
    // after QUIT, with the settings pane open or closed.
    void outsideChangeIsKeptWhole_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("paneOpen");
        for (const char *key : { "Theme", "ShufflePlayback", "DirectoryHierarchyDepth" }) {
            QTest::addRow("%s, pane closed", key) << QString::fromLatin1(key) << false;
            QTest::addRow("%s, pane open", key) << QString::fromLatin1(key) << true;
        }
    }

    void outsideChangeIsKeptWhole()
    {
        QFETCH(QString, key);
        QFETCH(bool, paneOpen);
        const QRect start(10, 20, 400, 300);
        prepareSettings(start, 5000);
        const QStringList arguments
            = paneOpen ? QStringList { QStringLiteral("--openSettings") } : QStringList();
        OutsideChange change { key, 0 };
        // one player serves every round while it runs; each later start ends with a change and QUIT
        for (int start = 1; start <= rounds(); ++start) {
            QProcess *player = startPlayer(arguments);
            QVERIFY(waitForServer(MainId, 60000));
            takesMarker(0);
            if (QTest::currentTestFailed())
                return;
            for (int round = 1; start == 1 && round <= rounds(); ++round) {
                ++change.round;
                QVERIFY(writeRow([&](JovConfig &config) { change.apply(config); }));
                keptWhole(change, QStringLiteral("written"));
                takesMarker(change.round);
                keptWhole(change, QStringLiteral("running"));
                if (QTest::currentTestFailed())
                    return;
            }
            ++change.round;
            QVERIFY(writeRow([&](JovConfig &config) { change.apply(config); }));
            QVERIFY2(quitPlayer(player), qPrintable(QStringLiteral("round %1").arg(change.round)));
            keptWhole(change, QStringLiteral("after QUIT"));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Values another tool wrote that the settings pane shows rounded stay as written when the player
    // quits, with the pane never opened or open.
    void valuesNobodyTouchedStayAsWritten_data()
    {
        QTest::addColumn<bool>("paneOpen");
        QTest::newRow("pane never opened") << false;
        QTest::newRow("pane open") << true;
    }

    void valuesNobodyTouchedStayAsWritten()
    {
        QFETCH(bool, paneOpen);
        prepareSettings(QRect(10, 20, 400, 300), 5000);
        QVERIFY(writeRow([](JovConfig &config) {
            config.setDuration(7777);
            config.setTransDuration(1234);
        }));
        QProcess *player
            = startPlayer(paneOpen ? QStringList { QStringLiteral("--openSettings") } : QStringList());
        QVERIFY(waitForServer(MainId, 60000));
        takesMarker(0);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedDuration(), 7777);
        QCOMPARE(storedTransDuration(), 1234);
        QVERIFY(quitPlayer(player));
        QCOMPARE(storedDuration(), 7777);
        QCOMPARE(storedTransDuration(), 1234);
    }

    // Another process writes the running window's row and QUIT follows at once: the save at quit keeps
    // the other process's groups and writes the player's own.
    void outsideWriteThenQuit_data()
    {
        QTest::addColumn<bool>("outsideRect");
        QTest::newRow("outside rectangle and duration") << true;
        QTest::newRow("outside duration, own rectangle") << false;
    }

    void outsideWriteThenQuit()
    {
        QFETCH(bool, outsideRect);
        for (int round = 1; round <= 3; ++round) {
            prepareSettings(QRect(10, 20, 400, 300), 5000);
            QProcess *player = startPlayer();
            QVERIFY(waitForServer(MainId, 60000));
            QVERIFY(waitForWindow([](const QRect &rect) { return rect == QRect(10, 20, 400, 300); }, 30000));

            const QRect own(30 + round, 40, 500, 350);
            if (!outsideRect) {
                QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(own)),
                    JovIpcCommand::Param_ACT);
                // a reload applies the whole window group of a changed row: the move reaches the row first
                QTRY_COMPARE_WITH_TIMEOUT(text(storedRect()), text(own), 20000);
            }
            const QRect outside(200 + round, 100, 420, 320);
            const int duration = 7001 + 37 * round;
            QVERIFY(writeRow([&](JovConfig &config) {
                if (outsideRect)
                    config.setWindowRect(outside);
                config.setDuration(duration);
            }));
            QVERIFY2(quitPlayer(player), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(storedDuration(), duration);
            QCOMPARE(text(storedRect()), text(outsideRect ? outside : own));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlayerSettings)
#include "tst_player_settings.moc"
