// The settings pane of the real player, worked with the pointer and the keyboard (xdotool) while
// another process writes the settings row: an edit not yet stored outlives an outside change of
// another group and is stored when the pane closes, and values nobody touched are stored as they were
// written, keys the player does not know included; in the first start's small window the Window
// page's fields take the pointer.
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QRect StartRect(0, 0, 1024, 768);
// Window positions of the pane's parts on a 1024 pixel wide window: the category entries and their
// accent bar, and the close button.
const QPoint BasicEntry(60, 100);
const QPoint BehaviorEntry(60, 180);
constexpr int AccentBarX = 13;
const QPoint CloseButton(996, 58);
// The first start's 640x480 window: its Window entry, and the middle of the Top and Height fields
// of the Window page as it opens.
const QRect SmallRect(0, 0, 640, 480);
const QPoint WindowEntry(60, 140);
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

// Another process writes some keys of one group of the main window's row, as they are given, with a
// newer UpdateTime.
bool writeKeys(const QString &group, const QJsonObject &keys)
{
    QJsonObject object = storedGroup(group);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        object.insert(it.key(), it.value());
    JovDatabase::setDatabaseFile(QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")));
    QSqlDatabase db = JovDatabase::getDatabase();
    const bool done = JovDatabase::updateDataBase({ { QStringLiteral("Id"), JovConfig::CONFIG_ID_MAIN },
                                                      { group, QJsonDocument(object).toJson(QJsonDocument::Compact) },
                                                      { QStringLiteral("UpdateTime"),
                                                          JovDatabase::getCurrentDateTimeString() } },
        db);
    db.close();
    return done;
}

} // namespace

class TestPlayerPane : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

    void prepareSettings(qint64 duration)
    {
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), StartRect, duration));
    }

    // Starts the player with its pane open, where the window should be.
    QProcess *startWithPane()
    {
        QProcess *player = startPlayer(m_players, QDir(m_dir.path()), { QStringLiteral("--openSettings") });
        if (!waitForServer(JovConfig::CONFIG_ID_MAIN, 60000))
            return nullptr;
        const bool open = waitForWindow(
            [](const QRect &rect) { return rect == StartRect && currentEntry(StartRect.topLeft(), BasicEntry); }, 30000);
        return open ? player : nullptr;
    }

    // Starts the player with the display time in the settings and its pane open on the Behavior
    // page, the display time field focused.
    void startOnDisplayTime(qint64 duration, QProcess **player)
    {
        prepareSettings(duration);
        *player = startWithPane();
        QVERIFY2(*player, "the pane did not open on the Basic page at the expected place");
        QVERIFY(click(BehaviorEntry));
        QTRY_VERIFY_WITH_TIMEOUT(currentEntry(StartRect.topLeft(), BehaviorEntry), 10000);
        // the page gives its heading the focus; Tab takes it to the display time
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Tab") }));
    }

    // The player has handled what came before: a move sent after it reaches the row.
    static void takesMarker(const QRect &marker)
    {
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(marker)),
            JovIpcCommand::Param_ACT);
        QTRY_COMPARE_WITH_TIMEOUT(text(storedRect()), text(marker), 20000);
        QRect window;
        QVERIFY2(waitForWindow([&](const QRect &rect) { return rect == marker; }, 20000, &window),
            qPrintable(text(window)));
    }

private slots:
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    // The display time is stepped up twice in the pane (7.8 s to 9.8 s); another process then turns
    // sound off: the pane's close stores both, and so does QUIT.
    void editOutlivesAnOutsideChangeOfAnotherGroup()
    {
        QProcess *player = nullptr;
        startOnDisplayTime(7777, &player);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Up") }));
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Up") }));

        QVERIFY(writeKeys(QStringLiteral("Others"), { { QStringLiteral("Muted"), true } }));
        const QRect marker = StartRect.translated(0, 10);
        takesMarker(marker);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 7777);

        QVERIFY(click(marker.topLeft() + CloseButton));
        QTRY_COMPARE_WITH_TIMEOUT(storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 9800,
            20000);
        QVERIFY(storedGroup(QStringLiteral("Others")).value(QStringLiteral("Muted")).toBool());
        QVERIFY(quitPlayer(player));
        QCOMPARE(storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 9800);
        QVERIFY(storedGroup(QStringLiteral("Others")).value(QStringLiteral("Muted")).toBool());
    }

    // Another process holds the database for 8 s while the pane's close stores a display time stepped
    // up (7.8 s to 8.8 s) and a move arrives: after the lock both are in the row, written once, so that
    // UpdateTime changes at most twice in the 6 s after it with nothing else writing.
    void editAndMoveDuringALockAreStoredOnce()
    {
        QProcess *player = nullptr;
        startOnDisplayTime(7777, &player);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Up") }));

        QProcess holder;
        holder.start(QStringLiteral(JOVDATABASE_WRITER),
            { QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")), QStringLiteral("hold") });
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        QElapsedTimer locked;
        locked.start();
        QVERIFY(click(StartRect.topLeft() + CloseButton));
        QTRY_VERIFY_WITH_TIMEOUT(!currentEntry(StartRect.topLeft(), BehaviorEntry), 10000);
        const QRect marker = StartRect.translated(0, 10);
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(marker)),
            JovIpcCommand::Param_ACT);
        QVERIFY(waitForWindow([&](const QRect &rect) { return rect == marker; }, 20000));
        QVERIFY2(locked.elapsed() < 8000, "the pane's close and the move took longer than the lock");
        // the lock's length is the case itself
        while (locked.elapsed() < 8000)
            QTest::qWait(100);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QCOMPARE(holder.exitCode(), 0);

        QElapsedTimer after;
        after.start();
        QStringList times;
        while (after.elapsed() < 6000) {
            const QString time = storedRow().value(QStringLiteral("UpdateTime")).toString();
            if (times.isEmpty() || times.last() != time)
                times << time;
            QTest::qWait(50);
        }
        QCOMPARE(storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 8800);
        QCOMPARE(text(storedRect()), text(marker));
        QVERIFY2(times.size() - 1 <= 2, qPrintable(QStringLiteral("UpdateTime after the lock: ") + times.join(", ")));
        QVERIFY(quitPlayer(player));
        QCOMPARE(storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(), 8800);
    }

    // Values the pane shows bounded, names and keys the player does not know, written from outside:
    // QUIT stores them as written, with the pane never opened or opened and closed.
    void valuesNobodyTouchedSurviveQuit_data()
    {
        QTest::addColumn<bool>("paneOpened");
        QTest::addColumn<double>("scaleFactor");
        QTest::newRow("pane never opened, factor 0.5") << false << 0.5;
        QTest::newRow("pane opened and closed, factor 20") << true << 20.0;
    }

    void valuesNobodyTouchedSurviveQuit()
    {
        QFETCH(bool, paneOpened);
        QFETCH(double, scaleFactor);
        prepareSettings(5000);
        const QJsonObject motion { { QStringLiteral("Type"), 1 }, { QStringLiteral("ScaleFactor"), scaleFactor } };
        const QJsonObject basic { { QStringLiteral("DirectoryHierarchyDepth"), 0 } };
        const QJsonObject others { { QStringLiteral("KeysForToShowControlBar"), QJsonArray { QStringLiteral("HyperModifier") } },
            { QStringLiteral("FutureOption"), QJsonObject { { QStringLiteral("Level"), 3 } } } };
        const QJsonObject content { { QStringLiteral("Vendor"), QStringLiteral("kept") } };
        QVERIFY(writeKeys(QStringLiteral("MotionEffect"), motion));
        QVERIFY(writeKeys(QStringLiteral("Basic"), basic));
        QVERIFY(writeKeys(QStringLiteral("Others"), others));
        QVERIFY(writeKeys(QStringLiteral("Content"), content));
        const QVariantMap written = storedRow();

        QProcess *player = nullptr;
        if (paneOpened) {
            player = startWithPane();
            QVERIFY2(player, "the pane did not open on the Basic page at the expected place");
            QVERIFY(click(StartRect.topLeft() + CloseButton));
            QTRY_VERIFY_WITH_TIMEOUT(!currentEntry(StartRect.topLeft(), BasicEntry), 10000);
        } else {
            player = startPlayer(m_players, QDir(m_dir.path()));
            QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        }
        takesMarker(StartRect.translated(0, 10));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(quitPlayer(player));
        for (const char *group : { "Basic", "Content", "Transition", "MotionEffect", "Others" }) {
            const QString name = QLatin1String(group);
            QCOMPARE(QJsonDocument::fromJson(storedRow().value(name).toByteArray()),
                QJsonDocument::fromJson(written.value(name).toByteArray()));
        }
    }

    // In the first start's 640x480 window, Top 40 and Height 400 typed on the Window page move and
    // size the window and are stored: the page's sideways scroll bar, which shows itself and takes
    // presses as soon as the pointer comes near, lies under the page's rows, not over them.
    void smallWindowPageTakesTopAndHeight()
    {
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), SmallRect, 5000));
        QProcess *player = startPlayer(m_players, QDir(m_dir.path()), { QStringLiteral("--openSettings") });
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN, 60000));
        QRect window;
        QVERIFY2(waitForWindow(
                     [](const QRect &rect) { return rect == SmallRect && currentEntry(rect.topLeft(), BasicEntry); },
                     30000, &window),
            qPrintable(text(window)));
        QVERIFY(click(WindowEntry));
        QTRY_VERIFY_WITH_TIMEOUT(currentEntry(SmallRect.topLeft(), WindowEntry), 10000);

        QVERIFY(typeInto(SmallRect.topLeft() + TopField, 40));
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
    TestPlayerPane test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_pane.moc"
