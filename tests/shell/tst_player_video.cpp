// Videos on the real player, seen from outside: whether a video runs to its end switched by another
// process while a clip plays keeps the walk going, and a clip whose stream asks for a quarter turn is
// shown turned on either media back end.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "VideoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;

class TestPlayerVideo : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Player m_player;

    ContentFolder m_content { m_dir };

    QString content(const QString &name = QString()) const { return m_content.path(name); }

    void startPlayer(const std::function<void(JovConfig &)> &settings)
    {
        QVERIFY(m_player.start(content(), 1500, settings));
    }

    void quitPlayer() { QVERIFY(m_player.quit()); }

    // How the window's picture lies: "turned" with red above blue, "upright" with red left of blue.
    static QString pictureLie()
    {
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, WindowRect.x(), WindowRect.y(), WindowRect.width(), WindowRect.height())
                                .toImage();
        const auto colour = [&shot](int x, int y) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 180 && qBlue(pixel) < 80)
                return 'r';
            if (qBlue(pixel) > 180 && qRed(pixel) < 80)
                return 'b';
            return '?';
        };
        QByteArray seen;
        seen.append(colour(100, 60)).append(colour(220, 60)).append(colour(100, 180)).append(colour(220, 180));
        if (seen == "rrbb")
            return QStringLiteral("turned");
        if (seen == "rbrb")
            return QStringLiteral("upright");
        return QString::fromLatin1(seen);
    }

private slots:
    void init() { QVERIFY(m_content.renew()); }

    void cleanup()
    {
        m_player.kill();
        showLogIfFailed();
    }

    void runToEndSwitchedWhileAClipPlays_data()
    {
        QTest::addColumn<QString>("clipName");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("byName"); // the time in the name is switched, not the video's own length
        QTest::addColumn<bool>("runsToEnd"); // what it is switched to
        for (bool on : { true, false }) {
            const char *to = on ? "on" : "off";
            QTest::addRow("MP4, switched %s", to) << QStringLiteral("2-clip.mp4") << false << false << on;
            QTest::addRow("MP4 with sound, switched %s", to) << QStringLiteral("2-clip.mp4") << true << false << on;
            QTest::addRow("WebM, switched %s", to) << QStringLiteral("2-clip.webm") << false << false << on;
            // a name that asks for the clip's own length counts while times in names are read
            QTest::addRow("MP4 named for its own length, names read %s", to)
                << QStringLiteral("2-clip@t-2.mp4") << false << true << on;
        }
    }

    // Pictures and a clip at 1.5 s an item with a 0.3 s fade; 0.3 s after the clip's start line
    // another process switches "video runs to its end" (or the reading of times in names, for a
    // clip named for its own length): pictures and the clip keep starting.
    void runToEndSwitchedWhileAClipPlays()
    {
        QFETCH(QString, clipName);
        QFETCH(bool, sound);
        QFETCH(bool, byName);
        QFETCH(bool, runsToEnd);
        const auto rule = [byName](JovConfig &config, bool on) {
            if (byName)
                config.setExtractingDurationEmbeddedInName(on);
            else
                config.setVideoUseOwnDuration(on);
        };
        const QStringList pictures { QStringLiteral("1-red.png"), QStringLiteral("3-green.png") };
        QVERIFY(PlayerWalk::writePicture(content(pictures.first()), Qt::red));
        QVERIFY(PlayerWalk::writePicture(content(pictures.last()), Qt::green));
        VideoFixtures::Clip clip { 2500, 160, 120, 25, false };
        clip.sound = sound;
        QVERIFY(VideoFixtures::makeClip(content(clipName), clip));

        startPlayer([runsToEnd, &rule](JovConfig &config) {
            config.setTransTypeNumber(JovDefs::TransitionType_Fade);
            config.setTransDuration(300);
            config.setVideoUseOwnDuration(false);
            config.setExtractingDurationEmbeddedInName(false);
            rule(config, !runsToEnd);
        });
        QVERIFY2(QTest::qWaitFor([&clipName] { return starts(clipName) > 0; }, 30000),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        // a moment into the clip, as a hand on another machine's settings would
        QTest::qWait(300);
        JovConfig config;
        config.setDirPath(dataFolder());
        QVERIFY(config.load(nullptr));
        rule(config, runsToEnd);
        QVERIFY(config.save(nullptr));

        const int clipBefore = starts(clipName);
        const int redBefore = starts(pictures.first());
        const int greenBefore = starts(pictures.last());
        QElapsedTimer clock;
        clock.start();
        const bool walked = QTest::qWaitFor([&] {
            return starts(clipName) > clipBefore && starts(pictures.first()) > redBefore + 1
                && starts(pictures.last()) > greenBefore + 1;
        }, 30000);
        qInfo("after the switch: %d clip, %d red and %d green starts in %lld ms", starts(clipName) - clipBefore,
            starts(pictures.first()) - redBefore, starts(pictures.last()) - greenBefore, clock.elapsed());
        QVERIFY2(walked, qPrintable(contentStartPaths(mainLog()).join(' ')));
        quitPlayer();
    }

    // A picture, a 20 s clip that runs to its end and a picture, 3 s an item: 12 s into the clip a
    // click into the window pauses the player while its bars show, another process switches "video
    // runs to its end" off, and when the bars have hidden again the player goes on: the next item is
    // the picture after the clip.
    void runToEndSwitchedOffWhileAClipIsPaused()
    {
        const QString id = JovConfig::CONFIG_ID_MAIN;
        const QString clipName = QStringLiteral("2-long.mp4");
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("1-red.png")), Qt::red));
        QVERIFY(PlayerWalk::writePicture(content(QStringLiteral("3-green.png")), Qt::green));
        QVERIFY(VideoFixtures::makeClip(content(clipName), VideoFixtures::Clip { 20000, 160, 120, 25, false }));
        QVERIFY(m_player.start(content(), 3000, [](JovConfig &config) {
            config.setVideoUseOwnDuration(true);
            config.setExtractingDurationEmbeddedInName(false);
        }));
        QVERIFY2(QTest::qWaitFor([&clipName] { return starts(clipName) > 0; }, 30000),
            qPrintable(contentStartPaths(mainLog()).join(' ')));
        const int startsBefore = contentStartPaths(mainLog()).size();
        // the clip plays on for 12 s, past the display time its picture would have
        QElapsedTimer clip;
        clip.start();
        QVERIFY(QTest::qWaitFor([&clip] { return clip.elapsed() >= 12000; }, 13000));
        const auto playing = [&id] { return request(id, JovIpcCommand::Cmd_GetPlayingStatus).toInt(); };
        QVERIFY(click(WindowRect.center()));
        QTRY_VERIFY_WITH_TIMEOUT(playing() & JovDefs::PlayingState_Paused, 5000);
        JovConfig config;
        config.setDirPath(dataFolder());
        QVERIFY(config.load(nullptr));
        config.setVideoUseOwnDuration(false);
        QVERIFY(config.save(nullptr));
        // the bars hide a few seconds after the click, and playing goes on
        QTRY_VERIFY_WITH_TIMEOUT(playing() & JovDefs::PlayingState_Started, 30000);
        QVERIFY(QTest::qWaitFor([startsBefore] { return contentStartPaths(mainLog()).size() > startsBefore; }, 20000));
        const QStringList after = contentStartPaths(mainLog()).mid(startsBefore);
        QCOMPARE(QFileInfo(after.first()).fileName(), QStringLiteral("3-green.png"));
        quitPlayer();
    }

    void turnedClipIsShownTurned_data()
    {
        QTest::addColumn<bool>("usingFFmpeg");
        QTest::newRow("FFmpeg") << true;
        QTest::newRow("default back end") << false;
    }

    // A clip red on the left and blue on the right whose stream asks for a quarter turn clockwise
    // is shown with red above blue.
    void turnedClipIsShownTurned()
    {
        QFETCH(bool, usingFFmpeg);
        VideoFixtures::Clip clip { 3000, 160, 120, 25, false };
        clip.rotation = 90;
        clip.picture = QStringLiteral("color=c=red:s=80x120:r=25[l];color=c=blue:s=80x120:r=25[r];[l][r]hstack");
        QVERIFY(VideoFixtures::makeClip(content(QStringLiteral("turned.mp4")), clip));

        startPlayer([usingFFmpeg](JovConfig &config) {
            config.setUsingFFmpeg(usingFFmpeg);
            config.setDuration(3000);
        });
        QVERIFY(QTest::qWaitFor([] { return starts(QStringLiteral("turned.mp4")) > 0; }, 30000));
        QStringList seen;
        const bool turned = QTest::qWaitFor([&seen] {
            const QString lie = pictureLie();
            if (seen.isEmpty() || seen.last() != lie)
                seen << lie;
            return lie == QLatin1String("turned");
        }, 10000);
        QVERIFY2(turned, qPrintable(seen.join(' ')));
        quitPlayer();
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerVideo test;
    return PlayerWalk::exec(&test, argc, argv);
}

#include "tst_player_video.moc"
