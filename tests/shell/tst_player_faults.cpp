// Passing faults of the content folder, seen from outside on the real player run as an ordinary
// user: a file that failed plays again once its fault has passed (made readable again, replaced
// through its live update, skipped while the machine was busy), and a file being copied in costs
// at most one log line.
#include "JovConfig.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "TestSupport.h"
#include "VideoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/resource.h>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;

namespace {

// The first back-off of a failed file that has not changed.
constexpr int FirstBackOffMs = 30000;
constexpr int TwoMinutes = 120000;
// the player's nice value on the busy core: low enough that a 4K clip shows no picture for 10 s,
// high enough that the walk still reaches it soon
constexpr int LowPriority = 10;

// Sets the nice value of every thread of the process (threads it makes later take their maker's).
void reniceThreads(qint64 pid, int nice)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ::setpriority(PRIO_PROCESS, id_t(thread.toInt()), nice);
}

} // namespace

class TestPlayerFaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Player m_player;
    BusyCore m_busyCore;

    ContentFolder m_content { m_dir };

    QString content(const QString &name = QString()) const { return m_content.path(name); }

    void writePictures(const QStringList &names)
    {
        const QList<QColor> colours { Qt::red, Qt::green, Qt::blue };
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(PlayerWalk::writePicture(content(names.at(i)), colours.at(i % colours.size())));
    }

    // A clip that will not play: random bytes.
    static QByteArray noise(int bytes)
    {
        QByteArray data(bytes, '\0');
        QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
        return data;
    }

    void startPlayer(qint64 duration, bool videoOwnDuration = false)
    {
        QVERIFY(m_player.start(content(), duration,
            [videoOwnDuration](JovConfig &config) { config.setVideoUseOwnDuration(videoOwnDuration); },
            m_busyCore.running() ? m_busyCore.wrapper() : QStringList()));
    }

    void quitPlayer() { QVERIFY(m_player.quit()); }

    // Waits until the file's start line is written; the time that took, or -1 after ms.
    static qint64 timeToStart(const QString &name, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        return QTest::qWaitFor([&name] { return starts(name) > 0; }, ms) ? clock.elapsed() : -1;
    }

private slots:
    void init() { QVERIFY(m_content.renew()); }

    void cleanup()
    {
        m_player.kill();
        m_busyCore.stop();
        showLogIfFailed();
    }

    void unreadablePictureComesBack_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::newRow("beside other pictures") << false;
        QTest::newRow("the only file") << true;
    }

    // A picture that cannot be read, made readable again (which changes neither its size nor its
    // modification time): it is on screen again well within the first back-off, with one line when
    // it failed and one when it plays again.
    void unreadablePictureComesBack()
    {
        QFETCH(bool, alone);
        const QString target = QStringLiteral("2-blue.png");
        const QStringList neighbours
            = alone ? QStringList() : QStringList { QStringLiteral("1-red.png"), QStringLiteral("3-green.png") };
        writePictures(neighbours);
        QVERIFY(PlayerWalk::writePicture(content(target), Qt::blue));
        QVERIFY(QFile::setPermissions(content(target), QFileDevice::Permissions()));

        startPlayer(1000);
        QVERIFY2(QTest::qWaitFor([&target] { return !linesAbout(target).isEmpty(); }, 30000),
            qPrintable(logLines(mainLog()).join('\n')));
        // the walk goes on meanwhile
        for (const QString &name : neighbours)
            QVERIFY(QTest::qWaitFor([&name] { return starts(name) >= 2; }, 30000));
        QCOMPARE(starts(target), 0);

        QVERIFY(QFile::setPermissions(content(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const qint64 back = timeToStart(target, TwoMinutes);
        qInfo("the picture made readable again is on screen after %lld ms", back);
        QVERIFY2(back >= 0 && back < FirstBackOffMs, qPrintable(contentStartPaths(mainLog()).join(' ')));

        QVERIFY(QTest::qWaitFor(
            [&target] { return !linesAbout(target).filter(QLatin1String("plays again")).isEmpty(); }, 10000));
        const QStringList about = linesAbout(target);
        QVERIFY2(about.size() == 2 && about.first().contains(QLatin1String("cannot be opened")),
            qPrintable(about.join('\n')));
        // a blank screen says so once, and once when something plays again
        const QStringList lines = logLines(mainLog());
        QCOMPARE(lines.filter(QLatin1String("Nothing in the content folder can be played")).size(), alone ? 1 : 0);
        QCOMPARE(lines.filter(QLatin1String("The content folder plays again")).size(), alone ? 1 : 0);
        quitPlayer();
    }

    // A damaged clip replaced through its live-update file: the update goes in at the clip's next
    // try, and the new clip plays.
    void damagedClipReplacedByItsLiveUpdate()
    {
        const QString clip = QStringLiteral("2-clip.mp4");
        const QString good = m_dir.filePath(QStringLiteral("good.mp4"));
        QVERIFY(QFile::exists(good) || VideoFixtures::makeClip(good, { 2000, 160, 120, 25, false }));
        writePictures({ QStringLiteral("1-red.png"), QStringLiteral("3-green.png") });
        QVERIFY(TestSupport::writeFile(content(clip), noise(200 * 1024)));

        startPlayer(1000);
        QVERIFY2(QTest::qWaitFor([&clip] { return !linesAbout(clip).isEmpty(); }, 30000),
            qPrintable(logLines(mainLog()).join('\n')));
        QVERIFY(QFile::copy(good, content(clip + QStringLiteral("._qxu"))));
        const qint64 replaced = timeToStart(clip, TwoMinutes);
        qInfo("the clip replaced through its live update plays after %lld ms", replaced);
        QVERIFY2(replaced >= 0, qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY(!QFile::exists(content(clip + QStringLiteral("._qxu"))));
        QCOMPARE(QFileInfo(content(clip)).size(), QFileInfo(good).size());
        quitPlayer();
    }

    // A good clip too big for one busy core, with the player at low priority, is skipped by the
    // stall bound; once the load is gone it plays again, unchanged, after its back-off.
    void clipSkippedOnABusyCorePlaysAgain()
    {
        const QString clip = QStringLiteral("2-big.mp4");
        QVERIFY(VideoFixtures::makeClip(content(clip), { 2000, 3840, 2160, 25, false }));
        writePictures({ QStringLiteral("1-red.png"), QStringLiteral("3-green.png") });

        QVERIFY(m_busyCore.start());
        // the clip runs to its end: only the stall bound ends it
        startPlayer(2000, true);
        QVERIFY(QTest::qWaitFor([] { return starts(QStringLiteral("1-red.png")) > 0; }, 60000));
        reniceThreads(m_player.processId(), LowPriority);
        QVERIFY2(QTest::qWaitFor([&clip] { return !linesAbout(clip).isEmpty(); }, TwoMinutes),
            qPrintable(logLines(mainLog()).join('\n')));
        const QStringList skipped = linesAbout(clip);
        qInfo().noquote() << "on the busy core:" << skipped.first();
        QVERIFY2(skipped.first().contains(QLatin1String(" for 10 s and is skipped")), qPrintable(skipped.join('\n')));
        const int startsWhileBusy = starts(clip);

        m_busyCore.stop();
        reniceThreads(m_player.processId(), 0);
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(QTest::qWaitFor([&clip, startsWhileBusy] { return starts(clip) > startsWhileBusy; }, TwoMinutes),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        qInfo("the clip skipped on the busy core plays %lld ms after the load has gone", clock.elapsed());
        quitPlayer();
    }

    // A 13 MB clip copied in over 20 s: it is not tried while it grows, and then plays; at most one
    // line is written about it.
    void clipCopiedInSlowlyWritesAtMostOneLine()
    {
        const QString clip = QStringLiteral("2-clip.mp4");
        const QString source = m_dir.filePath(QStringLiteral("copied.mp4"));
        VideoFixtures::Clip big { 4000, 1280, 720, 30, false };
        big.bitrateKbps = 27000;
        QVERIFY(VideoFixtures::makeClip(source, big));
        QFile from(source);
        QVERIFY(from.open(QIODevice::ReadOnly));
        const QByteArray bytes = from.readAll();
        QVERIFY2(bytes.size() > 12 * 1024 * 1024, qPrintable(QString::number(bytes.size())));
        writePictures({ QStringLiteral("1-red.png"), QStringLiteral("3-green.png") });

        startPlayer(1000);
        QVERIFY(QTest::qWaitFor([] { return starts(QStringLiteral("3-green.png")) > 0; }, 30000));
        QFile to(content(clip));
        QVERIFY(to.open(QIODevice::WriteOnly));
        constexpr int Parts = 20;
        for (int part = 0; part < Parts; ++part) {
            const qsizetype from = bytes.size() * part / Parts;
            QVERIFY(to.write(bytes.mid(from, bytes.size() * (part + 1) / Parts - from)) > 0);
            QVERIFY(to.flush());
            // a copy at its own pace, a twentieth a second
            QTest::qWait(1000);
        }
        to.close();
        const qint64 played = timeToStart(clip, 60000);
        qInfo("the copied clip plays %lld ms after its copy ended; lines about it: %lld", played,
            qlonglong(linesAbout(clip).size()));
        QVERIFY2(played >= 0, qPrintable(contentStartPaths(mainLog()).join(' ')));
        QVERIFY2(linesAbout(clip).size() <= 1, qPrintable(linesAbout(clip).join('\n')));
        quitPlayer();
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerFaults test;
    return PlayerWalk::exec(&test, argc, argv);
}

#include "tst_player_faults.moc"
