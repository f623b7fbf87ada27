// The player program under Xvfb with a clip that has a sound track, on each media back end: it plays
// on whether or not the system has an audio output device, takes every clip's video sink down
// cleanly, and quits cleanly.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"
#include "VideoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

// Matched as a substring of the log lines, so it has to keep the player's exact wording. If the
// two drift apart, the count at the end is 0 and the test fails only on a machine without an audio
// device.
const QString NoDeviceLine = QStringLiteral("No audio output device: videos play without sound.");
constexpr int PlayMs = 30000;
// The picture and the clip get 2 s each, so a round takes about 4 s and 30 s hold about seven clip
// starts. Asking for three leaves room for a slow machine.
constexpr int LeastClipStarts = 3;

} // namespace

class TestPlayerSound : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The index of the newest entry names that player's error file, so the list must not change
    // between the start and the reading of that file.
    QList<QProcess *> m_players;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString content = m_dir.filePath(QStringLiteral("content"));
        // A folder of its own keeps the error files, which go directly into m_dir, out of what the
        // player shows.
        QVERIFY(QDir().mkpath(content));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(QDir(content).filePath(QStringLiteral("a.png"))));
        VideoFixtures::Clip clip;
        clip.durationMs = 2000;
        clip.sound = true;
        QVERIFY(VideoFixtures::makeClip(QDir(content).filePath(QStringLiteral("b.mp4")), clip));
    }

    // Qt Test calls this after each data row, also when a failed check has left the test function
    // early with its player still running.
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    void clipWithSoundPlaysOn_data()
    {
        QTest::addColumn<bool>("usingFFmpeg");
        QTest::newRow("FFmpeg") << true;
        QTest::newRow("default back end") << false;
    }

    void clipWithSoundPlaysOn()
    {
        QFETCH(bool, usingFFmpeg);
        const QString log = dayLog(JovConfig::CONFIG_ID_MAIN);
        // Both rows write to the same day's log, and starts left from the row before would count
        // towards this one.
        QFile::remove(log);
        QDir().mkpath(dataFolder());
        JovConfig config;
        config.setDirPath(dataFolder());
        QVERIFY(config.load(nullptr));
        config.setDataDirPath(m_dir.filePath(QStringLiteral("content")));
        config.setDuration(2000);
        config.setEnableLogging(true);
        config.setLogContentStart(true);
        config.setTransTypeNumber(0);
        config.setMotionEffectType(MotionEffect::AnimationType_None);
        config.setWindowRect(QRect(0, 0, 320, 240));
        config.setUsingFFmpeg(usingFFmpeg);
        QVERIFY(config.save(nullptr));

        auto *player = new QProcess(this);
        m_players << player;
        player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
        player->setArguments({ QStringLiteral("--withoutSplashScreen") });
        player->setStandardOutputFile(QProcess::nullDevice());
        player->setStandardErrorFile(QDir(m_dir.path()).filePath(QStringLiteral("player%1.txt").arg(m_players.size() - 1)));
        player->start();
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN));

        // the whole time, however often the clip comes round on a loaded machine
        QElapsedTimer clock;
        clock.start();
        (void)QTest::qWaitFor([player] { return player->state() != QProcess::Running; }, PlayMs);
        // Running into the time limit is the good outcome, so the wait's result is dropped and the
        // process state decides. An early exit ends the wait at once.
        QVERIFY2(player->state() == QProcess::Running,
                 qPrintable(QStringLiteral("ended after %1 ms, exit code %2").arg(clock.elapsed()).arg(player->exitCode())));
        const int clipStarts = int(contentStartPaths(log).count(QStringLiteral("b.mp4")));
        qInfo("the clip started %d times in %lld ms", clipStarts, clock.elapsed());
        QVERIFY2(clipStarts >= LeastClipStarts, qPrintable(contentStartPaths(log).join(QLatin1Char(' '))));

        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player->exitCode(), 0);

        // every clip's video sink was taken down cleanly
        QFile errors(QDir(m_dir.path()).filePath(QStringLiteral("player%1.txt").arg(m_players.size() - 1)));
        QVERIFY(errors.open(QIODevice::ReadOnly));
        const QByteArray output = errors.readAll();
        // GStreamer prints this when an element is released before it has been set to the NULL
        // state. On failure only the last 2000 bytes are shown.
        QVERIFY2(!output.contains("Trying to dispose element"), output.right(2000).constData());

        // without a device the log says so, once
        const int told = int(logLines(log).filter(NoDeviceLine).size());
        // The expected count comes from the devices this test process sees itself, so the check
        // holds on machines with and without sound.
        QCOMPARE(told, QMediaDevices::audioOutputs().isEmpty() ? 1 : 0);
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerSound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_sound.moc"
