// The real player's window on the screen of its X server, as a person would see it: a requested
// rectangle leaves at least the window's smallest size on the screen, a screen smaller than that size
// takes the window whole, and the stored rectangle is the window's. The test runs on a 1024 x 768
// screen and, for the small-screen case, on a 240 x 320 one.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QProcess>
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

    // Once the window stands still, the row holds its rectangle.
    static void rowIsTheWindow(const QString &what)
    {
        QRect window;
        QVERIFY2(waitForWindow([](const QRect &rect) { return !rect.isNull() && storedRect() == rect; }, 20000, &window),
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
        QVERIFY(waitForWindow([](const QRect &rect) { return rect == QRect(100, 100, 500, 400); }, 30000));
        const QList<QRect> requests { QRect(1023, 767, 400, 400), QRect(-399, -299, 400, 300),
            QRect(1000, 100, 400, 300) };
        for (const QRect &requested : requests) {
            const QString what = QStringLiteral("SET_RECT %1").arg(text(requested));
            QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect,
                         JovIpcCommand::rectToString(requested)),
                JovIpcCommand::Param_ACT);
            QVERIFY2(waitForWindow([&](const QRect &rect) { return rect.size() == requested.size(); }, 20000),
                qPrintable(what));
            rowIsTheWindow(what);
            QRect window;
            QVERIFY(waitForWindow([](const QRect &rect) { return !rect.isNull(); }, 20000, &window));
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
        QVERIFY(waitForWindow([&](const QRect &rect) { return screen.contains(rect) && rect.width() == 240; }, 30000));
        rowIsTheWindow(QStringLiteral("start"));
        QCOMPARE(player->state(), QProcess::Running);
        QVERIFY(quitPlayer(player));
    }
};

QTEST_GUILESS_MAIN(TestPlayerGeometry)
#include "tst_player_geometry.moc"
