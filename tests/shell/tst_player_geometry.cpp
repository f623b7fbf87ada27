// The real player's window on the screen of its X server, as a person would see it: a requested
// rectangle leaves at least the window's smallest size on the screen, a screen smaller than that size
// takes the window whole, and the stored rectangle is the window's. The test runs on a 1024 x 768
// screen, for the small-screen case on a 240 x 320 one, and for walls of screens on a 3840 x 2160 one
// cut into RandR monitors.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QProcess>
#include <QRegion>
#include <QRegularExpression>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

QString text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The X server's screen, from xwininfo.
QRect rootWindow()
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), { QStringLiteral("-root") });
    if (!info.waitForFinished(5000))
        return {};
    const QString output = QString::fromLocal8Bit(info.readAllStandardOutput());
    const auto number = [&output](const char *label) {
        return QRegularExpression(QStringLiteral("%1:\\s+(\\d+)").arg(QLatin1String(label)))
            .match(output)
            .captured(1)
            .toInt();
    };
    return QRect(0, 0, number("Width"), number("Height"));
}

// Runs xrandr on the X display; false when it fails.
bool xrandr(const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xrandr"), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return true;
}

// Cuts the X screen into these monitors, each a screen of its own to a program started afterwards;
// the first takes the X screen's output, which otherwise shows as one more monitor.
bool setMonitors(const QList<QRect> &monitors)
{
    static const QRegularExpression ours(QStringLiteral("^\\s*\\d+: (Wall\\d+) "), QRegularExpression::MultilineOption);
    QString listed;
    if (!xrandr({ QStringLiteral("--listmonitors") }, &listed))
        return false;
    for (auto it = ours.globalMatch(listed); it.hasNext();) {
        if (!xrandr({ QStringLiteral("--delmonitor"), it.next().captured(1) }))
            return false;
    }
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect &m = monitors.at(i);
        // sizes in millimetres at 96 dots per inch
        const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                     .arg(m.width())
                                     .arg(m.width() * 254 / 960)
                                     .arg(m.height())
                                     .arg(m.height() * 254 / 960)
                                     .arg(m.x())
                                     .arg(m.y());
        if (!xrandr({ QStringLiteral("--setmonitor"), QStringLiteral("Wall%1").arg(i), geometry,
                      i == 0 ? QStringLiteral("screen") : QStringLiteral("none") }))
            return false;
    }
    return xrandr({ QStringLiteral("--listmonitors") }, &listed)
        && listed.startsWith(QStringLiteral("Monitors: %1\n").arg(monitors.size()));
}

bool onMonitors(const QRect &rect, const QList<QRect> &monitors)
{
    QRegion off(rect);
    for (const QRect &monitor : monitors)
        off -= monitor;
    return off.isEmpty();
}

} // namespace

class TestPlayerGeometry : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

    void prepareSettings(const QRect &rect)
    {
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), rect, 10000));
    }

    // Once the window stands still, the row holds its rectangle (a loaded machine may take long to
    // get there: the window's start, its settings pane and the save all wait for the processor).
    static void rowIsTheWindow(const QString &what)
    {
        QRect window;
        QVERIFY2(waitForWindow([](const QRect &rect) { return !rect.isNull() && storedRect() == rect; }, 60000, &window),
            qPrintable(QStringLiteral("%1: window %2, row %3").arg(what, text(window), text(storedRect()))));
    }

private slots:
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    // Rectangles with a pixel, or less than the smallest size, on the 1024 x 768 screen.
    void requestedRectangleStaysOnTheScreen()
    {
        const QRect screen = rootWindow();
        if (screen.size() != QSize(1024, 768))
            QSKIP("needs a 1024 x 768 screen");
        prepareSettings(QRect(100, 100, 500, 400));
        QProcess *player = startPlayer(m_players, QDir(m_dir.path()));
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        QVERIFY(waitForWindow([](const QRect &rect) { return rect == QRect(100, 100, 500, 400); }, 60000));
        const QList<QRect> requests { QRect(1023, 767, 400, 400), QRect(-399, -299, 400, 300),
            QRect(1000, 100, 400, 300) };
        for (const QRect &requested : requests) {
            const QString what = QStringLiteral("SET_RECT %1").arg(text(requested));
            QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect,
                         JovIpcCommand::rectToString(requested)),
                JovIpcCommand::Param_ACT);
            QVERIFY2(waitForWindow([&](const QRect &rect) { return rect.size() == requested.size(); }, 60000),
                qPrintable(what));
            rowIsTheWindow(what);
            QRect window;
            QVERIFY(waitForWindow([](const QRect &rect) { return !rect.isNull(); }, 60000, &window));
            const QRect shown = window & screen;
            QVERIFY2(shown.width() >= 250 && shown.height() >= 250,
                qPrintable(QStringLiteral("%1: window %2").arg(what, text(window))));
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(quitPlayer(player));
    }

    // A 200 x 200 window stored for a 240 x 320 screen: the player starts and its window lies on the
    // screen, as wide as the screen.
    void screenSmallerThanTheSmallestSize()
    {
        const QRect screen = rootWindow();
        if (screen.size() != QSize(240, 320))
            QSKIP("needs a 240 x 320 screen");
        prepareSettings(QRect(20, 30, 200, 200));
        QProcess *player = startPlayer(m_players, QDir(m_dir.path()));
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        QVERIFY(waitForWindow([&](const QRect &rect) { return screen.contains(rect) && rect.width() == 240; }, 60000));
        rowIsTheWindow(QStringLiteral("start"));
        QCOMPARE(player->state(), QProcess::Running);
        QVERIFY(quitPlayer(player));
    }

    // Walls of screens: a request the screens hold together ends wholly on them, one larger than the
    // wall is the wall, and a window kept as asked stays so; the row is the window, also after a
    // restart.
    void wallsOfScreens_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QList<QRect>>("requests");
        QTest::addColumn<QList<QRect>>("windows");
        const QList<QRect> two { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080) };
        QTest::newRow("two side by side")
            << two
            << QList<QRect> { QRect(5000, 0, 3000, 1000), QRect(-5000, 0, 3000, 1000), QRect(960, 100, 1920, 800),
                   QRect(0, 0, 3840, 1080) }
            << QList<QRect> { QRect(840, 0, 3000, 1000), QRect(0, 0, 3000, 1000), QRect(960, 100, 1920, 800),
                   QRect(0, 0, 3840, 1080) };
        const QList<QRect> four { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(0, 1080, 1920, 1080),
            QRect(1920, 1080, 1920, 1080) };
        QTest::newRow("2x2 wall")
            << four
            << QList<QRect> { QRect(0, -20, 3840, 2200), QRect(1000, 500, 1840, 1160), QRect(-1, 0, 3841, 2160) }
            << QList<QRect> { QRect(0, 0, 3840, 2160), QRect(1000, 500, 1840, 1160), QRect(0, 0, 3840, 2160) };
        const QList<QRect> largeAndSmall { QRect(0, 0, 1920, 1080), QRect(1920, 0, 240, 320) };
        QTest::newRow("large and small")
            << largeAndSmall << QList<QRect> { QRect(1800, 0, 360, 300), QRect(1920, 0, 200, 200) }
            << QList<QRect> { QRect(1800, 0, 360, 300), QRect(1920, 0, 240, 250) };
    }

    void wallsOfScreens()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(QList<QRect>, requests);
        QFETCH(QList<QRect>, windows);
        if (rootWindow().size() != QSize(3840, 2160))
            QSKIP("needs a 3840 x 2160 screen");
        QVERIFY(setMonitors(monitors));
        const QRect start(100, 100, 500, 400);
        prepareSettings(start);
        QProcess *player = startPlayer(m_players, QDir(m_dir.path()));
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        QVERIFY(waitForWindow([&](const QRect &rect) { return rect == start; }, 60000));
        for (int i = 0; i < requests.size(); ++i) {
            const QRect &requested = requests.at(i);
            const QRect &expected = windows.at(i);
            const QString what = QStringLiteral("SET_RECT %1").arg(text(requested));
            QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect,
                         JovIpcCommand::rectToString(requested)),
                JovIpcCommand::Param_ACT);
            QRect window;
            QVERIFY2(waitForWindow([&](const QRect &rect) { return rect == expected; }, 60000, &window),
                qPrintable(QStringLiteral("%1: window %2, wanted %3").arg(what, text(window), text(expected))));
            rowIsTheWindow(what);
            if (QTest::currentTestFailed())
                return;
            if (expected != requested)
                QVERIFY2(onMonitors(expected, monitors), qPrintable(what));
        }
        QVERIFY(quitPlayer(player));
        // the last window again after a restart
        startPlayer(m_players, QDir(m_dir.path()));
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        QVERIFY(waitForWindow([&](const QRect &rect) { return rect == windows.last(); }, 60000));
        rowIsTheWindow(QStringLiteral("restart"));
        QVERIFY(quitPlayer(m_players.last()));
    }
};

QTEST_GUILESS_MAIN(TestPlayerGeometry)
#include "tst_player_geometry.moc"
