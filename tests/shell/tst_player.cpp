// The player program as a process: single instance per window id, playing a folder with its day
// log, answering IPC requests, reloading on database changes and quitting in order; following a
// schedule file whose holidays need a locale with a territory, and that goes missing for a while.
#include "JovConfig.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"
#include "ScheduleFixture.h"
#include "ZibDefs.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <functional>

using namespace Pyra;

using namespace PlayerProcess;

namespace {

QString lastContentStart(const QString &log)
{
    const QStringList paths = contentStartPaths(log);
    return paths.isEmpty() ? QString() : paths.last();
}

// Holiday and default slots for the whole of today and tomorrow, each in a folder with one picture.
QString writeHolidaySchedule(const QString &path, const QString &holidayFolder, const QString &defaultFolder)
{
    const QDate today = QDate::currentDate();
    const int url = Nerot::ZibDefs::TIT_Url;
    return ScheduleFixture::createScheduleFile(path,
        { { "2000-01-01", Nerot::ZibDefs::DIT_Holiday, "holiday", 0, 1440, url, holidayFolder, {} },
            { "2000-01-01", Nerot::ZibDefs::DIT_Default, "default", 0, 1440, url, defaultFolder, {} } },
        { { today.toString(Qt::ISODate), "JP", "ja", "h" }, { today.addDays(1).toString(Qt::ISODate), "JP", "ja", "h" } });
}

} // namespace

class TestPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

    QProcess *startPlayer(const QStringList &arguments,
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        auto *player = new QProcess(this);
        player->setProcessEnvironment(environment);
        player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
        player->setArguments(arguments + QStringList{QStringLiteral("--noSilent")});
        player->setStandardErrorFile(m_dir.filePath(QStringLiteral("player%1.txt").arg(m_players.size())));
        player->setStandardOutputFile(QProcess::nullDevice());
        player->start();
        m_players << player;
        return player;
    }

    // A fresh folder of the test holding the pictures.
    QString pictureFolder(const QString &name, const QStringList &pictures)
    {
        const QString folder = m_dir.filePath(name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString &picture : pictures) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            if (!image.save(QDir(folder).filePath(picture)))
                qWarning() << "cannot write" << picture;
        }
        return folder;
    }

    // The settings row of the main window, written before the player starts; `more` changes it further.
    void prepareSettings(const QStringList &pictures, qint64 duration,
                         const std::function<void(JovConfig &)> &more = {})
    {
        const QString folder = pictureFolder(QStringLiteral("content"), pictures);
        QDir().mkpath(dataFolder());
        changeSettings([&](JovConfig &config) {
            config.setDataDirPath(folder);
            config.setDuration(duration);
            config.setEnableLogging(true);
            config.setLogContentStart(true);
            config.setTransTypeNumber(0);
            config.setUsingSchedule(false);
            if (more)
                more(config);
        });
    }

    // Settings that play the schedule file, with the folder of "content.png" where it names none.
    void prepareSchedule(const QString &schedule)
    {
        prepareSettings({ QStringLiteral("content.png") }, 1000, [&](JovConfig &config) {
            config.setSchedulePath(schedule);
            config.setUsingSchedule(true);
            config.setHolidayInSchedule(true);
            config.setUseDefaultPathIfEmptySchedule(true);
        });
    }

    // Writes the main window's settings row as another process would.
    static void changeSettings(const std::function<void(JovConfig &)> &change)
    {
        JovConfig config;
        config.setDirPath(dataFolder());
        QVERIFY(config.load(nullptr));
        change(config);
        QVERIFY(config.save(nullptr));
    }

private slots:
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    void oneProcessPerWindowId()
    {
        const QString id = QStringLiteral("WID000000011");
        QProcess *first = startPlayer({QStringLiteral("--id"), id});
        QVERIFY(waitForServer(id));

        QElapsedTimer clock;
        clock.start();
        QProcess *second = startPlayer({QStringLiteral("--id"), id});
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitCode(), 254); // -2
        QFile secondErrors(m_dir.filePath(QStringLiteral("player1.txt")));
        QVERIFY(secondErrors.open(QIODevice::ReadOnly));
        const QByteArray refusal = secondErrors.readAll();
        QVERIFY2(refusal.contains("window WID000000011 is not started: it is already running."), refusal.constData());
        QVERIFY2(!refusal.contains("QSharedMemory"), refusal.constData());
        QVERIFY(clock.elapsed() < 5000);
        // a lower-case prefix names the same window
        QProcess *lower = startPlayer({QStringLiteral("--id"), id.toLower()});
        QVERIFY(lower->waitForFinished(20000));
        QCOMPARE(lower->exitCode(), 254);

        first->kill();
        QVERIFY(first->waitForFinished(20000));
        QProcess *third = startPlayer({QStringLiteral("--id"), id});
        QVERIFY(waitForServer(id));
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(third->waitForFinished(20000));
        QCOMPARE(third->exitCode(), 0);
    }

    void playsLogsReloadsAndQuits()
    {
        prepareSettings({QStringLiteral("b10.png"), QStringLiteral("b2.png"), QStringLiteral("b1.png")}, 1000);
        const QString id = JovConfig::CONFIG_ID_MAIN;
        QProcess *player = startPlayer({});
        QVERIFY(waitForServer(id));

        QTRY_VERIFY_WITH_TIMEOUT(contentStartPaths(dayLog(id)).size() >= 4, 20000);
        QCOMPARE(contentStartPaths(dayLog(id)).mid(0, 4),
                 (QStringList{"b1.png", "b2.png", "b10.png", "b1.png"}));
        QVERIFY(request(id, JovIpcCommand::Cmd_GetPlayingStatus).toInt() & 4); // started

        // another process writes the settings: the running player follows the new display time
        changeSettings([](JovConfig &config) { config.setDuration(10000); });
        // room for the reload, the item still on its old time and the logger's batching
        QTest::qWait(4000);
        const int before = contentStartPaths(dayLog(id)).size();
        QTest::qWait(4000);
        QCOMPARE(contentStartPaths(dayLog(id)).size(), before);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(30000));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player->exitCode(), 0);
        QFile log(dayLog(id));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).trimmed().split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
        QVERIFY2(lines.at(lines.size() - 2).endsWith(QLatin1String("Vistrela will end")), qPrintable(lines.join('\n')));
        QVERIFY2(lines.last().endsWith(QLatin1String("Logging will end")), qPrintable(lines.last()));
    }

    // the monitor's restart of a window that was deleted meanwhile: it ends and makes no row
    void deletedSubWindowStaysDeleted()
    {
        prepareSettings({ QStringLiteral("a.png") }, 1000);
        const QString id = QStringLiteral("WID000000099");
        QProcess *player
            = startPlayer({ QStringLiteral("--withoutSplashScreen"), QStringLiteral("--id"), id });
        QVERIFY(player->waitForFinished(60000));
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player->exitCode(), 1);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")));
        QVERIFY(db.open());
        {
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM AppConfig_TBL WHERE Id='%1'").arg(id)));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 0);
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    }

    void openSettingsKeepsTheSetUpState()
    {
        prepareSettings({QStringLiteral("a.png")}, 1000);
        const QString id = JovConfig::CONFIG_ID_MAIN;
        const int linesBefore = contentStartPaths(dayLog(id)).size();
        const qsizetype logBefore = logLines(dayLog(id)).size();
        QProcess *player = startPlayer({QStringLiteral("--openSettings")});
        QVERIFY(waitForServer(id));
        // the pane opens after the set-up that held playback back: nothing starts it from then on
        const auto paneShown = [&] {
            return !logLines(dayLog(id)).mid(logBefore).filter(QStringLiteral("Settings view shown")).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(paneShown(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(request(id, JovIpcCommand::Cmd_GetPlayingStatus).toInt(), 1, 30000);
        QCOMPARE(contentStartPaths(dayLog(id)).size(), linesBefore);
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(30000));
    }

    // The web engine's library is loaded with the first web page, not with the program: pictures
    // play without it.
    void webEngineLoadsWithTheFirstWebPage()
    {
        prepareSettings({ QStringLiteral("a.png"), QStringLiteral("b.png") }, 3000);
        const QString page = m_dir.filePath(QStringLiteral("page.html"));
        QFile html(page);
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write("<!DOCTYPE html><html><body style='background:#208080'></body></html>");
        html.close();
        QFile link(m_dir.filePath(QStringLiteral("content/c.url")));
        QVERIFY(link.open(QIODevice::WriteOnly));
        link.write("[InternetShortcut]\nURL=" + QUrl::fromLocalFile(page).toEncoded() + "\n");
        link.close();
        const auto loaded = [](QProcess *player) {
            QFile maps(QStringLiteral("/proc/%1/maps").arg(player->processId()));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
        };
        const auto started = [](const QString &name) {
            return logLines(dayLog(JovConfig::CONFIG_ID_MAIN)).filter(QStringLiteral("[Content Start]")).filter(name).size();
        };

        const int before = started(QStringLiteral("a.png"));
        QProcess *player = startPlayer({});
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN));
        // the web page is prepared half-way through the second picture, 4.5 s after the first one
        QTRY_VERIFY_WITH_TIMEOUT(started(QStringLiteral("a.png")) > before, 30000);
        QVERIFY(!loaded(player));
        QTRY_VERIFY_WITH_TIMEOUT(started(QStringLiteral("c.url")) > 0, 30000);
        QVERIFY(loaded(player));
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(30000));
        QCOMPARE(player->exitCode(), 0);
    }

    // Holidays are matched on the locale's territory, which the C locale lacks: the player says so once
    // in the day log and names the option that chooses a locale.
    void holidaysNeedALocaleWithTerritory_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("played");
        QTest::addColumn<int>("warnings");
        QTest::newRow("C") << QStringList() << QStringLiteral("default.png") << 1;
        QTest::newRow("--locale ja_JP") << QStringList { QStringLiteral("--locale"), QStringLiteral("ja_JP") }
                                        << QStringLiteral("holiday.png") << 0;
    }

    void holidaysNeedALocaleWithTerritory()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, played);
        QFETCH(int, warnings);
        const QString schedule = m_dir.filePath(QStringLiteral("holidays.qxscd"));
        QFile::remove(schedule);
        QCOMPARE(writeHolidaySchedule(schedule, pictureFolder(QStringLiteral("holiday"), { "holiday.png" }),
                     pictureFolder(QStringLiteral("default"), { "default.png" })),
            QString());
        prepareSchedule(schedule);
        const QString id = JovConfig::CONFIG_ID_MAIN;
        const qsizetype before = logLines(dayLog(id)).size();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.remove(QStringLiteral("LANG"));
        QProcess *player = startPlayer(arguments, environment);
        QVERIFY(waitForServer(id));

        const auto newLines = [&] { return logLines(dayLog(id)).mid(before); };
        QTRY_VERIFY_WITH_TIMEOUT(!newLines().filter(QStringLiteral(".png")).isEmpty(), 20000);
        // the scheduler's thread may write its line after the first picture has started
        QTRY_VERIFY_WITH_TIMEOUT(newLines().filter(QStringLiteral("--locale")).size() >= warnings, 30000);
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(30000));
        const QStringList lines = newLines();
        QVERIFY2(!lines.filter(played).isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(lines.filter(QStringLiteral(".png")).filter(QStringLiteral("content.png")).size(), 0);
        const QStringList warned = lines.filter(QStringLiteral("--locale"));
        QCOMPARE(warned.size(), warnings);
        if (warnings > 0)
            QVERIFY2(warned.first().contains(QLatin1String("[Warning]\tThe locale \"C\" has no territory")),
                     qPrintable(warned.first()));
    }

    // A schedule file missing while the schedule is switched off and on: the slot in force plays again
    // when it is switched on, and still once the file is back.
    void restoredScheduleFilePlaysItsSlot()
    {
        const QString slot = pictureFolder(QStringLiteral("slot"), { "slot.png" });
        const QString schedule = m_dir.filePath(QStringLiteral("restored.qxscd"));
        const QString aside = schedule + QStringLiteral(".aside");
        QFile::remove(schedule);
        QCOMPARE(ScheduleFixture::createScheduleFile(schedule,
                     { { "2000-01-01", Nerot::ZibDefs::DIT_Default, "all day", 0, 1440, Nerot::ZibDefs::TIT_Url,
                         slot, {} } }),
                 QString());
        prepareSchedule(schedule);
        const QString id = JovConfig::CONFIG_ID_MAIN;
        QProcess *player = startPlayer({});
        QVERIFY(waitForServer(id));
        QTRY_COMPARE_WITH_TIMEOUT(lastContentStart(dayLog(id)), QStringLiteral("slot.png"), 20000);

        QVERIFY(QFile::rename(schedule, aside));
        changeSettings([](JovConfig &config) { config.setUsingSchedule(false); });
        QTRY_COMPARE_WITH_TIMEOUT(lastContentStart(dayLog(id)), QStringLiteral("content.png"), 10000);
        changeSettings([](JovConfig &config) { config.setUsingSchedule(true); });
        QTRY_COMPARE_WITH_TIMEOUT(lastContentStart(dayLog(id)), QStringLiteral("slot.png"), 10000);

        // the log stamps whole seconds: lines are told apart by their place, not their time
        const qsizetype startsBefore = contentStarts(dayLog(id)).size();
        const QDateTime restored = QDateTime::currentDateTime();
        const QDateTime fromSecond = restored.addMSecs(-restored.time().msec());
        QVERIFY(QFile::rename(aside, schedule));
        const auto startsSinceRestore = [&] { return contentStarts(dayLog(id)).mid(startsBefore); };
        QTRY_VERIFY_WITH_TIMEOUT(!startsSinceRestore().isEmpty(), 6000);
        const ContentStart first = startsSinceRestore().first();
        QCOMPARE(first.name, QStringLiteral("slot.png"));
        QVERIFY2(first.at <= fromSecond.addSecs(2), qPrintable(first.at.toString(Qt::ISODate)));
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
