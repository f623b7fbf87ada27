// The real player's settings row when the disk stands in the way: the data folder removed while the
// window plays is made again with the whole row, so that a move and QUIT reach it and the next start
// plays the folder where it was; a move made while the data folder is full or read-only reaches the
// row soon after the disk takes writes again, without a quit.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QString MainId = QStringLiteral("WID000000001");
const QRect Moved(40, 30, 360, 260);

QString text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestPlayerDisk : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;
    QStringList m_mounts; // mount points, the last one made last

    QProcess *startPlayer() { return PlayerProcess::startPlayer(m_players, QDir(m_dir.path())); }

    // The debug output of the player started index-th in this test (warnings reach it with --noSilent).
    [[nodiscard]] QString playerOutput(int index) const
    {
        QFile file(m_dir.filePath(QStringLiteral("player%1.txt").arg(index)));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // Its lines about the settings.
    [[nodiscard]] QString settingsLines(int index) const
    {
        QStringList lines = playerOutput(index).split(QLatin1Char('\n'));
        lines = lines.filter(QStringLiteral("settings"));
        return lines.join(QLatin1Char('\n'));
    }

    // A folder "content" with one red picture, the main window's settings playing it.
    QString prepareSettings()
    {
        const QString content = m_dir.filePath(QStringLiteral("content"));
        if (!QDir().mkpath(content) || !PlayerWalk::writePicture(QDir(content).filePath(QStringLiteral("red.png")), Qt::red)
            || !PlayerWalk::writeSettings(content, 3000))
            return {};
        return content;
    }

    bool mount(const QStringList &arguments, const QString &point)
    {
        if (!run(QStringLiteral("mount"), arguments + QStringList { point }))
            return false;
        m_mounts << point;
        return true;
    }

private slots:
    void cleanup()
    {
        endPlayers(m_players, QDir(m_dir.path()));
        while (!m_mounts.isEmpty())
            run(QStringLiteral("umount"), { QStringLiteral("-l"), m_mounts.takeLast() });
        QDir(dataFolder()).removeRecursively();
    }

    // The data folder is removed while the window plays; a move and QUIT follow. The row holds the
    // move and the content folder, and the next start plays the folder in the moved window.
    void dataFolderRemovedWhilePlaying()
    {
        const QString content = prepareSettings();
        QVERIFY(!content.isEmpty());
        QProcess *player = startPlayer();
        QVERIFY(waitForServer(MainId, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(PlayerWalk::starts(QStringLiteral("red.png")) >= 1, 30000);

        // the player may write its day log there meanwhile: gone is gone
        QTRY_VERIFY_WITH_TIMEOUT(QDir(dataFolder()).removeRecursively(), 10000);
        QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(Moved)),
            JovIpcCommand::Param_ACT);
        QVERIFY(waitForWindow([](const QRect &rect) { return rect == Moved; }, 20000));
        QVERIFY(quitPlayer(player));
        QCOMPARE(text(storedRect()), text(Moved));
        QCOMPARE(storedGroup(QStringLiteral("Basic")).value(QStringLiteral("Dir")).toString(),
            QDir::toNativeSeparators(content));

        QFile::remove(PlayerWalk::mainLog());
        startPlayer();
        QVERIFY(waitForServer(MainId, 60000));
        QVERIFY(waitForWindow([](const QRect &rect) { return rect == Moved; }, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(PlayerWalk::starts(QStringLiteral("red.png")) >= 1, 30000);
        PlayerWalk::showLogIfFailed();
    }

    // The data folder, on a 16 MB file system of its own, is filled up or made read-only while the
    // window plays; a move follows. The player says why it cannot save, and once the disk takes
    // writes again the row holds the move within 15 s, before any quit.
    void changeWaitsForTheDisk_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full") << true << QStringLiteral("the disk is full");
        QTest::newRow("read-only") << false << QStringLiteral("the settings database or its folder is read-only");
    }

    void changeWaitsForTheDisk()
    {
        QFETCH(bool, full);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(dataFolder()));
        if (::geteuid() != 0
            || !mount({ QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=16m"),
                          QStringLiteral("tmpfs") },
                dataFolder()))
            QSKIP("mounting a small file system for the data folder needs root (CI runs as root)");
        QVERIFY(!prepareSettings().isEmpty());
        startPlayer();
        QVERIFY(waitForServer(MainId, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(PlayerWalk::starts(QStringLiteral("red.png")) >= 1, 30000);
        const QRect before = storedRect();

        const QString filler = QDir(dataFolder()).filePath(QStringLiteral("filler"));
        if (full) {
            QFile file(filler);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(1024 * 1024, 'f');
            while (file.write(block) == block.size() && file.flush()) {
            }
            file.close();
        } else {
            QVERIFY(mount({ QStringLiteral("--bind"), dataFolder() }, dataFolder()));
            QVERIFY(run(QStringLiteral("mount"),
                { QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), dataFolder() }));
        }
        QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(Moved)),
            JovIpcCommand::Param_ACT);
        QVERIFY(waitForWindow([](const QRect &rect) { return rect == Moved; }, 20000));
        QTRY_VERIFY2_WITH_TIMEOUT(playerOutput(0).contains(QStringLiteral("cannot be saved at the moment: ") + reason),
            qPrintable(settingsLines(0)), 20000);
        QCOMPARE(text(storedRect()), text(before));

        if (full)
            QVERIFY(QFile::remove(filler));
        else
            QVERIFY(run(QStringLiteral("umount"), { m_mounts.takeLast() }));
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(text(storedRect()), text(Moved), 15000);
        qInfo("the move reached the row %lld ms after the disk took writes again", clock.elapsed());
        QTRY_VERIFY_WITH_TIMEOUT(playerOutput(0).contains(QStringLiteral("The settings are saved again")), 5000);
        // one line (the day log's echo of it aside)
        QVERIFY2(playerOutput(0).count(QStringLiteral("\nThe settings cannot be saved at the moment")) == 1,
            qPrintable(settingsLines(0)));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerDisk test;
    return PlayerWalk::exec(&test, argc, argv);
}

#include "tst_player_disk.moc"
