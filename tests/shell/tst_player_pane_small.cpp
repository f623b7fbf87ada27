// The settings pane of the real player in the first start's 640x480 window, worked with the pointer
// and the keyboard (xdotool): the Window page's Top and Height fields take a click and typed values,
// the horizontal scroll bar of the page, which shows itself when the pointer comes near, lying
// under the page's rows and never over them.
#include "JovConfig.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QRect StartRect(0, 0, 640, 480);
// Window positions of the pane's parts in a 640x480 window: the category entries and their accent
// bar, and the middle of the Top and Height fields of the Window page as it opens.
const QPoint BasicEntry(60, 100);
const QPoint WindowEntry(60, 140);
constexpr int AccentBarX = 13;
const QPoint TopField(350, 415);
const QPoint HeightField(548, 415);

QString text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The category entry at the window position is the current one: its accent bar is drawn.
bool currentEntry(const QPoint &window, const QPoint &entry)
{
    const QPoint at = window + QPoint(AccentBarX, entry.y());
    const QRgb pixel = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
    return qBlue(pixel) > 180 && qRed(pixel) < 140;
}

// Clicks the field, as a user would with the pointer coming to it, and types the value over its text.
bool typeInto(const QPoint &field, int value)
{
    return click(field) && xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+a") })
        && xdotool({ QStringLiteral("type"), QString::number(value) })
        && xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
}

} // namespace

class TestPlayerPaneSmall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

private slots:
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    // Top 40 and Height 400 typed on the Window page move and size the window and are stored.
    void windowPageTakesTopAndHeight()
    {
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), StartRect, 5000));
        QProcess *player = startPlayer(m_players, QDir(m_dir.path()), { QStringLiteral("--openSettings") });
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        QRect window;
        QVERIFY2(waitForWindow([](const QRect &rect) { return rect == StartRect && currentEntry(rect.topLeft(), BasicEntry); },
                     30000, &window),
            qPrintable(text(window)));
        QVERIFY(click(WindowEntry));
        QTRY_VERIFY_WITH_TIMEOUT(currentEntry(StartRect.topLeft(), WindowEntry), 10000);

        QVERIFY(typeInto(StartRect.topLeft() + TopField, 40));
        QVERIFY2(waitForWindow([](const QRect &rect) { return rect.y() == 40; }, 20000, &window), qPrintable(text(window)));
        QVERIFY(typeInto(window.topLeft() + HeightField, 400));
        QVERIFY2(waitForWindow([](const QRect &rect) { return rect.height() == 400; }, 20000, &window),
            qPrintable(text(window)));
        QCOMPARE(text(window), text(QRect(0, 40, 640, 400)));

        QVERIFY(quitPlayer(player));
        QCOMPARE(text(storedRect()), text(QRect(0, 40, 640, 400)));
    }
};

int main(int argc, char *argv[])
{
    // the screen is read to tell where the pane stands
    QGuiApplication app(argc, argv);
    TestPlayerPaneSmall test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_pane_small.moc"
