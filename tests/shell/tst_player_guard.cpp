// The player program in a real window, attacked from outside: rectangles no screen can show,
// moves to points on no screen, a second process started with a window id the settings refuse,
// starts refused for their command line or their missing row, termination signals with an edit
// in the settings pane, and the loss of its display.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QRect StartRect(100, 100, 640, 480);
const QRect MarkerRect(50, 60, 400, 300);
const QRgb Green = qRgb(0, 255, 0);
// The settings pane in a window of this rectangle opens on its Basic page, where the check box
// "Enable Logging" stands at this point of the window.
const QRect PaneRect(0, 0, 800, 600);
const QPoint LoggingCheckBox(237, 511);

QRect desktop()
{
    QRect all;
    for (const QScreen *screen : QGuiApplication::screens())
        all |= screen->geometry();
    return all;
}

// Whether the screen shows the green picture inside the rectangle, at points clear of the
// centred logo and of the bars.
bool showsPicture(const QRect &rect)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    for (double fy : { 0.3, 0.5, 0.7 }) {
        for (double fx : { 0.05, 0.15, 0.85, 0.95 }) {
            const QRgb pixel = shot.pixel(int(rect.width() * fx), int(rect.height() * fy));
            if (qAbs(qRed(pixel) - qRed(Green)) > 40 || qAbs(qGreen(pixel) - qGreen(Green)) > 40
                || qAbs(qBlue(pixel) - qBlue(Green)) > 40)
                return false;
        }
    }
    return true;
}

ino_t socketInode(const QString &id)
{
    struct stat info {};
    if (stat(QFile::encodeName(socketPath(id)).constData(), &info) != 0)
        return 0;
    return info.st_ino;
}

// The process that listens on the window's socket, told by the connection's peer credentials.
qint64 socketPeerPid(const QString &id)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath(id)).constData(), sizeof(address.sun_path));
    qint64 pid = 0;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0) {
        ucred credentials {};
        socklen_t length = sizeof(credentials);
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0)
            pid = credentials.pid;
    }
    ::close(fd);
    return pid;
}

enum class Box { Ticked, Empty, Elsewhere };

// The check box centred at the point, told by a row of pixels through its lower half (clear of the
// tick mark): filled with the accent colour between its edges and dark outside them when ticked, so
// not while the pane still slides in.
Box checkBox(const QPoint &centre)
{
    const QImage row = QGuiApplication::primaryScreen()->grabWindow(0, centre.x() - 12, centre.y() + 8, 27, 1).toImage();
    const auto accent = [&row](int x) {
        const QRgb pixel = row.pixel(x + 12, 0);
        return qBlue(pixel) > 150 && qRed(pixel) < 150;
    };
    if (!accent(0))
        return accent(-7) || accent(9) ? Box::Elsewhere : Box::Empty;
    return accent(-7) && accent(9) && !accent(-12) && !accent(14) ? Box::Ticked : Box::Elsewhere;
}

// The main window's stored logging switch; -1 while the row cannot be read.
int storedLogging()
{
    JovConfig config;
    config.setDirPath(dataFolder());
    if (!config.load(nullptr))
        return -1;
    return config.enableLogging() ? 1 : 0;
}

// Waits until the settings database has not changed for a second; false after ms. A window writes
// its row while it starts (the settings pane's first load, its place) and reads each write back;
// such a read may undo an edit made meanwhile, so the test edits once the row stands still.
bool waitForQuietSettings(int ms)
{
    const QString path = QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db"));
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer quiet;
    quiet.start();
    QDateTime last = QFileInfo(path).lastModified();
    while (clock.elapsed() < ms) {
        QTest::qWait(100);
        const QDateTime modified = QFileInfo(path).lastModified();
        if (modified != last) {
            last = modified;
            quiet.restart();
        } else if (quiet.elapsed() >= 1000) {
            return true;
        }
    }
    return false;
}

bool logHas(const QString &text)
{
    for (const QString &line : logLines(dayLog(JovConfig::CONFIG_ID_MAIN))) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestPlayerGuard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;
    QString m_display; // the X display of the next players, when not the test's own

    QProcess *startPlayer(const QStringList &arguments, bool silent = false)
    {
        auto *player = new QProcess(this);
        player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
        player->setArguments(arguments + QStringList { QStringLiteral("--withoutSplashScreen") }
                             + (silent ? QStringList() : QStringList { QStringLiteral("--noSilent") }));
        if (!m_display.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), m_display);
            player->setProcessEnvironment(environment);
        }
        player->setStandardErrorFile(m_dir.filePath(QStringLiteral("player%1.txt").arg(m_players.size())));
        player->setStandardOutputFile(QProcess::nullDevice());
        player->start();
        m_players << player;
        return player;
    }

    QString errorOutput(int player) const
    {
        QFile file(m_dir.filePath(QStringLiteral("player%1.txt").arg(player)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The main window on a green picture at the rectangle, logging.
    QProcess *startMainWindow(const QStringList &arguments = {}, const QRect &rect = StartRect)
    {
        const QString folder = m_dir.filePath(QStringLiteral("content"));
        QDir().mkpath(folder);
        QImage picture(StartRect.size(), QImage::Format_RGB32);
        picture.fill(Green);
        if (!picture.save(QDir(folder).filePath(QStringLiteral("green.png"))))
            return nullptr;
        QDir().mkpath(dataFolder());
        QFile::remove(dayLog(JovConfig::CONFIG_ID_MAIN));
        JovConfig config;
        config.setDirPath(dataFolder());
        if (!config.load(nullptr))
            return nullptr;
        config.setDataDirPath(folder);
        config.setDuration(600000);
        config.setEnableLogging(true);
        config.setTransTypeNumber(0);
        config.setMotionEffectType(MotionEffect::AnimationType_None);
        config.setWindowRect(rect);
        config.setUsingSchedule(false);
        if (!config.save(nullptr))
            return nullptr;
        QProcess *player = startPlayer(arguments);
        return waitForServer(JovConfig::CONFIG_ID_MAIN) ? player : nullptr;
    }

    // Waits until the row holds the rectangle, or the player has ended.
    static void waitForStoredRect(QProcess *player, const QRect &rect)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 && player->state() == QProcess::Running && storedRect() != rect)
            QTest::qWait(100);
        QVERIFY2(player->state() == QProcess::Running,
                 qPrintable(QStringLiteral("the player ended: %1, code %2")
                                .arg(player->exitStatus() == QProcess::CrashExit ? "crashed" : "exited")
                                .arg(player->exitCode())));
        QCOMPARE(storedRect(), rect);
    }

    // The player has handled what came before: a rectangle sent after it reaches the row.
    static void takesMarker(QProcess *player)
    {
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect, JovIpcCommand::rectToString(MarkerRect)),
                 JovIpcCommand::Param_ACT);
        waitForStoredRect(player, MarkerRect);
    }

    static void quit(QProcess *player)
    {
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(15000));
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player->exitCode(), 0);
    }

private slots:
    void initTestCase() { QVERIFY(!desktop().isEmpty()); }

    void cleanup()
    {
        endPlayers(m_players, QDir(m_dir.path()));
        m_display.clear();
    }

    void rectanglesNoScreenCanShow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<bool>("resizes"); // the window then fills the screens

        QTest::newRow("32768 square") << "SET_RECT" << "0,0,32768,32768" << true;
        QTest::newRow("INT_MAX square") << "SET_RECT" << "0,0,2147483647,2147483647" << true;
        QTest::newRow("INT_MIN origin, INT_MAX size") << "SET_RECT" << "-2147483648,-2147483648,2147483647,2147483647"
                                                      << true;
        QTest::newRow("SET_SIZE 10^9") << "SET_SIZE" << "1000000000,1000000000" << false;
    }

    void rectanglesNoScreenCanShow()
    {
        QFETCH(QString, command);
        QFETCH(QString, parameter);
        QFETCH(bool, resizes);
        QProcess *player = startMainWindow();
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(StartRect), 30000);

        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, command, parameter), JovIpcCommand::Param_ACT);
        if (resizes)
            waitForStoredRect(player, desktop());
        if (QTest::currentTestFailed())
            return;
        takesMarker(player);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_GetRunning), JovIpcCommand::Param_True);
        QVERIFY(desktop().contains(storedRect()));
        quit(player);
    }

    // Rectangles the window cannot take as asked: it ends at least 250 x 250 (the smallest the settings'
    // Window page allows, above the window's own minimum), wholly on the screens, and its row holds
    // exactly its rectangle. One player takes every case, a marker rectangle between two.
    void rectanglesBelowTheSmallestSize()
    {
        const QRect d = desktop();
        struct Case
        {
            QString parameter;
            QRect expected;
        };
        const QList<Case> cases {
            { QStringLiteral("2147483647,2147483647,1,1"), QRect(d.right() - 249, d.bottom() - 249, 250, 250) },
            { QStringLiteral("5000,5000,300,200"), QRect(d.right() - 299, d.bottom() - 249, 300, 250) },
            { QStringLiteral("0,0,1,1"), QRect(0, 0, 250, 250) },
            { QStringLiteral("%1,%2,1,1").arg(d.right()).arg(d.bottom()),
                QRect(d.right() - 249, d.bottom() - 249, 250, 250) },
        };
        QProcess *player = startMainWindow();
        QVERIFY(player);
        QTRY_COMPARE_WITH_TIMEOUT(storedRect(), StartRect, 30000);
        for (const Case &c : cases) {
            QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_SetRect, c.parameter), JovIpcCommand::Param_ACT);
            waitForStoredRect(player, c.expected);
            if (QTest::currentTestFailed())
                return;
            const QRect window = playerWindow();
            QVERIFY2(window == c.expected, qPrintable(c.parameter + QStringLiteral(" gave ") + JovIpcCommand::rectToString(window)));
            QVERIFY2(d.contains(window), qPrintable(c.parameter));
            takesMarker(player);
            if (QTest::currentTestFailed())
                return;
        }
        quit(player);
        QCOMPARE(storedRect(), MarkerRect);
    }

    void moveToAPointOnNoScreen_data()
    {
        QTest::addColumn<QString>("point");
        QTest::newRow("beyond the bottom right") << "99999,99999";
        QTest::newRow("before the top left") << "-5000,-5000";
    }

    void moveToAPointOnNoScreen()
    {
        QFETCH(QString, point);
        QProcess *player = startMainWindow();
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(showsPicture(StartRect), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(storedRect(), StartRect, 10000);

        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_MoveToScreen, point), JovIpcCommand::Param_ACT);
        // either the refusal is logged, or the window has gone somewhere and its row with it
        const QString logged = QStringLiteral("no screen at %1").arg(point);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(logged) || storedRect() != StartRect, 15000);
        QCOMPARE(storedRect(), StartRect);
        QVERIFY(showsPicture(StartRect));
        QVERIFY(logHas(logged));
        quit(player);
        QCOMPARE(storedRect(), StartRect);
    }

    void refusedIdsLeaveTheMainWindowAlone()
    {
        QProcess *main = startMainWindow();
        QVERIFY(main);
        const ino_t inode = socketInode(JovConfig::CONFIG_ID_MAIN);
        QVERIFY(inode != 0);
        QCOMPARE(socketPeerPid(JovConfig::CONFIG_ID_MAIN), main->processId());

        for (const QString id : { QStringLiteral("WID000000000"), QStringLiteral("WID000000005"), QStringLiteral("WID000000010") }) {
            const int index = m_players.size();
            QProcess *intruder = startPlayer({ QStringLiteral("--id"), id });
            QVERIFY2(intruder->waitForFinished(20000), qPrintable(id));
            QCOMPARE(intruder->exitStatus(), QProcess::NormalExit);
            QVERIFY2(intruder->exitCode() != 0, qPrintable(id));
            QVERIFY2(errorOutput(index).contains(id), qPrintable(errorOutput(index)));
            QCOMPARE(socketInode(JovConfig::CONFIG_ID_MAIN), inode);
            QCOMPARE(socketPeerPid(JovConfig::CONFIG_ID_MAIN), main->processId());
        }
        QCOMPARE(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_GetRunning), JovIpcCommand::Param_True);
        quit(main);
    }

    // A window id typed in lower case is the window of the upper-case id: one row, one socket, one
    // log folder, on a fresh home and once the row exists, and the upper-case id finds it.
    void idInLowerCaseIsOneWindow()
    {
        const QString id = QStringLiteral("WID000000011");
        const QString typed = id.toLower();
        QDir(dataFolder()).removeRecursively();
        // the other tests know no sub window
        const auto forget = qScopeGuard([] { QDir(dataFolder()).removeRecursively(); });
        for (const QString &given : { typed, typed, id }) {
            QProcess *player = startPlayer({ QStringLiteral("--id"), given });
            QVERIFY2(waitForServer(id, 60000), qPrintable(given + QLatin1Char(' ') + errorOutput(int(m_players.size()) - 1)));
            QVERIFY(!QFileInfo::exists(socketPath(typed)));
            QTRY_COMPARE_WITH_TIMEOUT(request(id, JovIpcCommand::Cmd_GetRunning), JovIpcCommand::Param_True, 30000);
            QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
            QVERIFY(player->waitForFinished(20000));
            QCOMPARE(player->exitCode(), 0);
        }
        QStringList folders;
        for (const QString &folder : QDir(QDir(dataFolder()).filePath(QStringLiteral("Logs"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (folder.compare(id, Qt::CaseInsensitive) == 0)
                folders << folder;
        }
        QCOMPARE(folders, QStringList { id });
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ids"));
            db.setDatabaseName(QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db")));
            QVERIFY(db.open());
            QSqlQuery query(QStringLiteral("SELECT Id FROM AppConfig_TBL WHERE upper(Id) = 'WID000000011'"), db);
            while (query.next())
                rows << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ids"));
        QCOMPARE(rows, QStringList { id });
    }

    // A start that is refused says why in one line on the error output, also without "--noSilent";
    // a value that is no window id is refused like a window id that has no row.
    void refusedStartsSayWhy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why"); // a part of the line
        QTest::newRow("no row") << QStringList { "--id", "WID000000011" } << "WID000000011 do not exist";
        QTest::newRow("not a window id") << QStringList { "--id", "foo" } << "\"foo\"";
        QTest::newRow("negative number") << QStringList { "--id", "-5" } << "\"--id\" is not followed by a window id";
        QTest::newRow("nothing after --id") << QStringList { "--id" } << "\"--id\" is not followed by a window id";
        QTest::newRow("--id=") << QStringList { "--id=WID000000011" } << "--id WID000000011";
        QTest::newRow("too short") << QStringList { "--id", "WID5" } << "\"WID5\"";
    }

    void refusedStartsSayWhy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        // the settings as the main window's first start leaves them: no row of a sub window
        QDir().mkpath(dataFolder());
        JovConfig settings;
        settings.setDirPath(dataFolder());
        QVERIFY(settings.load(nullptr));
        const int index = m_players.size();
        QProcess *player = startPlayer(arguments, true);
        QVERIFY2(player->waitForFinished(20000), "the player started instead of refusing");
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QVERIFY(player->exitCode() != 0);
        const QStringList lines = errorOutput(index).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QLatin1String("Vistrela: ")) && lines.first().contains(why),
                 qPrintable(lines.first()));
        QVERIFY(!processIdBlockExists(JovConfig::CONFIG_ID_MAIN));
    }

    // SIGTERM, SIGINT and SIGHUP take the way out of QUIT: a setting changed in the open settings pane
    // is stored, and neither the process-id block nor the socket stays behind.
    void quitSignalsStoreThePane_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void quitSignalsStoreThePane()
    {
        QFETCH(int, signal);
        QProcess *player = startMainWindow({ QStringLiteral("--openSettings") }, PaneRect);
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(logHas(QStringLiteral("Settings view shown")), 30000);
        const QPoint box = PaneRect.topLeft() + LoggingCheckBox;
        QTRY_VERIFY_WITH_TIMEOUT(checkBox(box) == Box::Ticked, 10000);
        QVERIFY(waitForQuietSettings(20000));
        QVERIFY(click(box));
        QTRY_VERIFY2_WITH_TIMEOUT(checkBox(box) == Box::Empty, qPrintable(QStringLiteral("box %1").arg(int(checkBox(box)))), 5000);
        QCOMPARE(storedLogging(), 1);

        ::kill(pid_t(player->processId()), signal);
        QVERIFY(player->waitForFinished(15000));
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(player->exitCode(), 0);
        QCOMPARE(storedLogging(), 0);
        QVERIFY(!QFileInfo::exists(socketPath(JovConfig::CONFIG_ID_MAIN)));
        QVERIFY(!processIdBlockExists(JovConfig::CONFIG_ID_MAIN));
        // with the schedule off, its missing file is nothing to warn about
        QVERIFY(!logHas(QStringLiteral("schedule.qxscd")));
    }

    // The display going away ends the player with code 1 every time, its process-id block and socket
    // released. A few rounds: the end races with the drawing threads.
    void lostDisplayEndsPlainly()
    {
        for (int round = 0; round < 3; ++round) {
            QProcess server;
            server.start(QStringLiteral("Xvfb"), { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                   QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                                                   QStringLiteral("tcp") });
            QVERIFY(server.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
            m_display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();
            QProcess *player = startMainWindow();
            QVERIFY2(player, qPrintable(m_display));
            QTRY_VERIFY_WITH_TIMEOUT(request(JovConfig::CONFIG_ID_MAIN, JovIpcCommand::Cmd_GetPlayingStatus).toInt() & 4, 20000);

            server.terminate();
            QVERIFY(server.waitForFinished(10000));
            QVERIFY(player->waitForFinished(15000));
            QVERIFY2(player->exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("round %1 crashed").arg(round)));
            QCOMPARE(player->exitCode(), 1);
            QVERIFY(!QFileInfo::exists(socketPath(JovConfig::CONFIG_ID_MAIN)));
            QVERIFY(!processIdBlockExists(JovConfig::CONFIG_ID_MAIN));
            QVERIFY(logHas(QStringLiteral("The connection to the display broke")));
        }
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerGuard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_player_guard.moc"
