// The player's settings row seen from outside: a start while another process holds the settings
// database locked keeps the stored window rectangle and takes it once the lock is gone, and a write of
// the row by another process just before QUIT survives the save at quit.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QString MainId = QStringLiteral("WID000000001");
const QRect DefaultRect(100, 100, 800, 600);

// Geometry of each viewable top-level X window titled "Vistrela", from xwininfo.
QList<QRect> playerWindows()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    if (!tree.waitForFinished(5000))
        return {};
    static const QRegularExpression line(
        QStringLiteral("^\\s*(0x[0-9a-f]+) \"Vistrela\""), QRegularExpression::MultilineOption);
    QList<QRect> windows;
    auto matches = line.globalMatch(QString::fromLocal8Bit(tree.readAllStandardOutput()));
    while (matches.hasNext()) {
        QProcess info;
        info.start(QStringLiteral("xwininfo"), { QStringLiteral("-id"), matches.next().captured(1) });
        if (!info.waitForFinished(5000))
            continue;
        const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
        if (!text.contains(QLatin1String("Map State: IsViewable")))
            continue;
        const auto number = [&text](const char *label) {
            const QRegularExpression field(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)));
            return field.match(text).captured(1).toInt();
        };
        windows << QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height"));
    }
    return windows;
}

// The one player window on the screen, or a null rectangle.
QRect playerWindow()
{
    const QList<QRect> windows = playerWindows();
    return windows.size() == 1 ? windows.first() : QRect();
}

QString text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestPlayerSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;
    QProcess *m_holder = nullptr;

    QProcess *startPlayer()
    {
        auto *player = new QProcess(this);
        player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
        player->setArguments({ QStringLiteral("--withoutSplashScreen"), QStringLiteral("--noSilent") });
        player->setStandardErrorFile(m_dir.filePath(QStringLiteral("player%1.txt").arg(m_players.size())));
        player->setStandardOutputFile(QProcess::nullDevice());
        player->start();
        m_players << player;
        return player;
    }

    bool quitPlayer(QProcess *player)
    {
        return request(MainId, JovIpcCommand::Cmd_Quit) == JovIpcCommand::Param_ACT
            && player->waitForFinished(20000) && player->exitStatus() == QProcess::NormalExit
            && player->exitCode() == 0;
    }

    // Writes the main window's settings row as another process would: reads it, changes it, saves it.
    static bool writeRow(const std::function<void(JovConfig &)> &change)
    {
        JovConfig config;
        config.setDirPath(dataFolder());
        if (!config.load(nullptr))
            return false;
        change(config);
        return config.save(nullptr);
    }

    static QVariantMap storedRow()
    {
        JovConfig config;
        config.setDirPath(dataFolder());
        QSqlDatabase db = config.getDataBaseObject();
        bool found = false;
        const QVariantMap row = config.loadAndGetParamsFromDataBase(db, MainId, nullptr, &found);
        db.close();
        return found ? row : QVariantMap();
    }

    static QJsonObject storedGroup(const QString &group)
    {
        return QJsonDocument::fromJson(storedRow().value(group).toByteArray()).object();
    }

    static QRect storedRect()
    {
        return JovConfig::getMapFromJsonStringOfWindow(
            storedRow().value(QStringLiteral("Windows")).toByteArray())
            .value(QStringLiteral("Rect"))
            .toRect();
    }

    static int storedDuration()
    {
        return storedGroup(QStringLiteral("Content")).value(QStringLiteral("Duration")).toInt(-1);
    }

    void prepareSettings(const QRect &rect, qint64 duration)
    {
        const QString folder = m_dir.filePath(QStringLiteral("content"));
        QDir().mkpath(folder);
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(QDir(folder).filePath(QStringLiteral("a.png"))));
        QDir().mkpath(dataFolder());
        QVERIFY(writeRow([&](JovConfig &config) {
            config.setDataDirPath(folder);
            config.setDuration(duration);
            config.setTransTypeNumber(0);
            config.setWindowRect(rect);
        }));
    }

private slots:
    void cleanup()
    {
        if (m_holder) {
            m_holder->kill();
            m_holder->waitForFinished(5000);
            delete m_holder;
            m_holder = nullptr;
        }
        endPlayers(m_players, QDir(m_dir.path()));
    }

    // Another process holds the database locked past the player's busy timeout at start: the window
    // opens with the defaults but writes none of them; once the lock is gone, the stored values apply.
    void lockAtStartKeepsTheStoredRectangle()
    {
        const QRect stored(123, 45, 555, 444);
        prepareSettings(stored, 7000);
        const QVariantMap before = storedRow();
        QCOMPARE(storedRect(), stored);

        m_holder = new QProcess(this);
        m_holder->start(QStringLiteral(JOVDATABASE_WRITER),
            { QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")), QStringLiteral("hold") });
        QVERIFY(m_holder->waitForReadyRead(20000));
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("locked"));

        QProcess *player = startPlayer();
        // the server starts after the settings have been read: its answer means that read gave up
        QVERIFY(waitForServer(MainId, 60000));
        QTRY_COMPARE_WITH_TIMEOUT(text(playerWindow()), text(DefaultRect), 30000);

        m_holder->closeWriteChannel();
        QVERIFY(m_holder->waitForFinished(20000));
        QCOMPARE(m_holder->exitCode(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(text(playerWindow()), text(stored), 20000);
        QCOMPARE(storedRect(), stored);
        QVERIFY(quitPlayer(player));
        const QVariantMap after = storedRow();
        QCOMPARE(storedRect(), stored);
        for (const char *group : { "Basic", "Content", "Transition", "MotionEffect", "Others" }) {
            const QString name = QLatin1String(group);
            QCOMPARE(QJsonDocument::fromJson(after.value(name).toByteArray()),
                QJsonDocument::fromJson(before.value(name).toByteArray()));
        }
    }

    // Another process writes the running window's row and QUIT follows at once: the save at quit keeps
    // the other process's groups and writes the player's own.
    void outsideWriteThenQuit_data()
    {
        QTest::addColumn<bool>("outsideRect");
        QTest::newRow("outside rectangle and duration") << true;
        QTest::newRow("outside duration, own rectangle") << false;
    }

    void outsideWriteThenQuit()
    {
        QFETCH(bool, outsideRect);
        for (int round = 1; round <= 3; ++round) {
            prepareSettings(QRect(10, 20, 400, 300), 5000);
            QProcess *player = startPlayer();
            QVERIFY(waitForServer(MainId, 60000));
            QTRY_COMPARE_WITH_TIMEOUT(text(playerWindow()), text(QRect(10, 20, 400, 300)), 30000);

            const QRect own(30 + round, 40, 500, 350);
            if (!outsideRect) {
                QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(own)),
                    JovIpcCommand::Param_ACT);
                // a reload applies the whole window group of a changed row: the move reaches the row first
                QTRY_COMPARE_WITH_TIMEOUT(text(storedRect()), text(own), 20000);
            }
            const QRect outside(200 + round, 100, 420, 320);
            // whole tenths of a second: the settings pane shows and writes back one decimal
            const int duration = 7000 + 100 * round;
            QVERIFY(writeRow([&](JovConfig &config) {
                if (outsideRect)
                    config.setWindowRect(outside);
                config.setDuration(duration);
            }));
            QVERIFY2(quitPlayer(player), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(storedDuration(), duration);
            QCOMPARE(text(storedRect()), text(outsideRect ? outside : own));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlayerSettings)
#include "tst_player_settings.moc"
