// The player program as a process: single instance per window id, playing a folder with its day
// log, answering IPC requests, reloading on database changes and quitting in order.
#include "JovConfig.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

using namespace Pyra;

using namespace PlayerProcess;

class TestPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

    QProcess *startPlayer(const QStringList &arguments)
    {
        auto *player = new QProcess(this);
        player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
        player->setArguments(arguments + QStringList{QStringLiteral("--noSilent")});
        player->setStandardErrorFile(m_dir.filePath(QStringLiteral("player%1.txt").arg(m_players.size())));
        player->setStandardOutputFile(QProcess::nullDevice());
        player->start();
        m_players << player;
        return player;
    }

    // The settings row of the main window, written before the player starts.
    void prepareSettings(const QStringList &pictures, qint64 duration)
    {
        const QString folder = m_dir.filePath(QStringLiteral("content"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString &name : pictures) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(QDir(folder).filePath(name)));
        }
        QDir().mkpath(dataFolder());
        JovConfig config;
        config.setDirPath(dataFolder());
        QVERIFY(config.load(nullptr));
        config.setDataDirPath(folder);
        config.setDuration(duration);
        config.setEnableLogging(true);
        config.setLogContentStart(true);
        config.setTransTypeNumber(0);
        QVERIFY(config.save(nullptr));
    }

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            for (int i = 0; i < m_players.size(); ++i) {
                QFile out(m_dir.filePath(QStringLiteral("player%1.txt").arg(i)));
                if (out.open(QIODevice::ReadOnly))
                    qWarning().noquote() << "player" << i << ":\n" << out.readAll().right(3000);
            }
        }
        for (QProcess *player : qAsConst(m_players)) {
            if (player->state() != QProcess::NotRunning) {
                player->kill();
                player->waitForFinished(3000);
            }
        }
        qDeleteAll(m_players);
        m_players.clear();
    }

    void oneProcessPerWindowId()
    {
        const QString id = QStringLiteral("WID000000011");
        QProcess *first = startPlayer({QStringLiteral("--id"), id});
        QVERIFY(waitForServer(id));

        QElapsedTimer clock;
        clock.start();
        QProcess *second = startPlayer({QStringLiteral("--id"), id});
        QVERIFY(second->waitForFinished(5000));
        QCOMPARE(second->exitCode(), 254); // -2
        QVERIFY(clock.elapsed() < 5000);
        // a lower-case prefix names the same window
        QProcess *lower = startPlayer({QStringLiteral("--id"), id.toLower()});
        QVERIFY(lower->waitForFinished(5000));
        QCOMPARE(lower->exitCode(), 254);

        first->kill();
        QVERIFY(first->waitForFinished(3000));
        QProcess *third = startPlayer({QStringLiteral("--id"), id});
        QVERIFY(waitForServer(id));
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(third->waitForFinished(5000));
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
        {
            JovConfig writer;
            writer.setDirPath(dataFolder());
            QVERIFY(writer.load(nullptr));
            writer.setDuration(10000);
            QVERIFY(writer.save(nullptr));
        }
        // room for the reload, the item still on its old time and the logger's batching
        QTest::qWait(4000);
        const int before = contentStartPaths(dayLog(id)).size();
        QTest::qWait(4000);
        QCOMPARE(contentStartPaths(dayLog(id)).size(), before);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(5000));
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

    void openSettingsKeepsTheSetUpState()
    {
        prepareSettings({QStringLiteral("a.png")}, 1000);
        const QString id = JovConfig::CONFIG_ID_MAIN;
        const int linesBefore = contentStartPaths(dayLog(id)).size();
        QProcess *player = startPlayer({QStringLiteral("--openSettings")});
        QVERIFY(waitForServer(id));
        QTest::qWait(3000);
        QCOMPARE(request(id, JovIpcCommand::Cmd_GetPlayingStatus).toInt(), 1);
        QCOMPARE(contentStartPaths(dayLog(id)).size(), linesBefore);
        QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
