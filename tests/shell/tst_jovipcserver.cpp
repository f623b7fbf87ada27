/*
 * Runs the IPC server of a window process over real local sockets and checks the reply text, the
 * effect on the controller side, the socket file and the shutdown. Most tests build a Window, wait
 * until its server runs and then send requests, either through JovIpcClient inside this process or
 * through a separate raw client program. The server answers without waiting for the controller to
 * act, so a reply proves acceptance only; effects reach the Receiver once the GUI event loop runs.
 * That is why effects are awaited, and why waits either spin the loop or block it on purpose. Ids
 * are reused between tests, which works because a Window waits for its manager to finish before it
 * goes away.
 */
#include "JovConfig.h"
#include "JovDefs.h"
#include "JovIpcClient.h"
#include "JovIpcCommand.h"
#include "JovIpcManager.h"
#include "JovIpcServer.h"
#include "JovIpcServerAsync.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Pyra;
using Cmd = JovIpcCommand;

// Stands in for the application controller on the GUI thread.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // The GET_PLAYINGSTATUS row in requests_data expects this starting value in its reply.
    int playingStatus = 4;
    QList<QRect> rects;
    QList<int> states;
    QList<QPoint> screens;
    QList<bool> pinnings;
    int quitRequests = 0;
};

// One window process's side: settings record, manager and the receiver wired like the controller.
struct Window
{
    // The id goes into the record before the manager starts its server, because the socket name
    // ends in it. All signals are connected before startServer, so that no request can arrive
    // while nobody listens.
    explicit Window(const QString &id)
    {
        config.setId(id);
        manager = new JovIpcManager(&config);
        // This request carries a pointer to fill in instead of a value to store, so the answer to
        // the client depends on this handler having run.
        QObject::connect(manager, &JovIpcManager::reqGetPlayingStatus, &receiver,
                         [this](int *status) { *status = receiver.playingStatus; });
        QObject::connect(manager, &JovIpcManager::reqSetRect, &receiver, [this](QRect r) { receiver.rects << r; });
        QObject::connect(manager, &JovIpcManager::reqSetWindowState, &receiver,
                         [this](int s) { receiver.states << s; });
        QObject::connect(manager, &JovIpcManager::reqMoveToScreen, &receiver,
                         [this](QPoint p) { receiver.screens << p; });
        QObject::connect(manager, &JovIpcManager::reqSetWindowPinning, &receiver,
                         [this](bool p) { receiver.pinnings << p; });
        // Each request calls quit() again, so two QUIT commands enter the shutdown chain twice;
        // quitRunsTheChainOnce relies on this to show that finished still comes once.
        QObject::connect(manager, &JovIpcManager::reqQuitApp, &receiver, [this] {
            ++receiver.quitRequests;
            manager->quit();
        });
        QObject::connect(manager, &JovIpcManager::finished, &receiver, [this] { ++finished; });
        manager->startServer();
    }
    // Calling quit() here is right even after a test has already quit, since the chain runs once
    // and finished stays at 1. The manager is deleted only after finished has arrived, and before
    // config and receiver, which it points to or signals, are destroyed as members.
    ~Window()
    {
        manager->quit();
        QTRY_COMPARE(finished, 1);
        delete manager;
    }
    // The manager has no server object once the quit chain is over, hence the null check before
    // asking it.
    bool running() const { return manager->server() && manager->server()->running(); }
    // The path is worked out anew on each call and so follows a changed TMPDIR, which
    // otherUserIsRefused needs. With /tmp as the temporary folder, id WID000000012 gives
    // /tmp/JovServer_WID000000012.
    QString socketPath() const { return QDir::tempPath() + "/JovServer_" + config.id(); }

    JovConfig config;
    Receiver receiver;
    JovIpcManager *manager = nullptr;
    int finished = 0;
};

// Outcome of one raw client run. The tests expect exit code 0 with a reply, 2 when nobody listens
// on the path and 3 when the server closes the connection without a reply; -1 stands for a run
// that crashed or did not finish in time.
struct RawResult
{
    int exitCode = -1;
    QString reply;
    // Milliseconds from before the process start to its end, so the start-up of the client program
    // is included.
    qint64 elapsed = 0;
};

class TestJovIpcServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void requestsReachTheController();
    void socketFileIsOwnerOnly();
    void quitRunsTheChainOnce();
    void quitWithoutServer();
    void stalledClientsDoNotDelayOthers();
    void garbledFrameIsDropped();
    void staleSocketIsReplaced();
    void liveSocketIsNotTakenOver();
    void repeatedFaultsAreSummed();
    void otherUserIsRefused();

private:
    // Takes the bare server name, while rawRequest below takes the full path of the socket file.
    static QString clientRequest(const QString &server, const QString &text);
    static RawResult rawRequest(const QString &path, const QString &text, const QStringList &options = {});
};

void TestJovIpcServer::initTestCase()
{
    // A QSignalSpy can record an argument only when its type is known to the meta type system.
    qRegisterMetaType<QLocalSocket::LocalSocketError>();
}

// Returns the reply, or a short text telling what went wrong. None of these texts begins with an
// id in parentheses as replies do, so a failed request shows up as a readable mismatch in the
// caller's QCOMPARE.
QString TestJovIpcServer::clientRequest(const QString &server, const QString &text)
{
    JovIpcClient client(server);
    // Both spies are attached before send, so that an answer or error raised during the call is
    // not lost.
    QSignalSpy received(&client, &JovIpcClient::recieved);
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);
    if (!client.send(text))
        return QStringLiteral("not sent");
    QElapsedTimer clock;
    clock.start();
    // Either signal ends the wait, with 10 seconds as the limit. qWait keeps the event loop
    // running, which the client needs for its socket and the controller handlers need to be
    // called.
    while (received.isEmpty() && errors.isEmpty() && clock.elapsed() < 10000)
        QTest::qWait(5);
    if (!errors.isEmpty())
        return QStringLiteral("error %1").arg(errors.at(0).at(0).toInt());
    return received.isEmpty() ? QStringLiteral("no reply") : received.at(0).at(0).toString();
}

// Runs the raw client as a process of its own. A program that cannot be started never emits
// finished, so that case also ends as the default result with exit code -1, after the full 15
// seconds.
RawResult TestJovIpcServer::rawRequest(const QString &path, const QString &text, const QStringList &options)
{
    QProcess process;
    QSignalSpy done(&process, &QProcess::finished);
    QElapsedTimer clock;
    clock.start();
    process.start(IPC_RAWCLIENT, QStringList { path, text } + options);
    // the event loop keeps running: value requests need the GUI thread
    if (!done.wait(15000))
        return {};
    RawResult result;
    result.elapsed = clock.elapsed();
    // After a crash exitCode() has no meaning, so it is replaced by -1 and cannot be mistaken for
    // one of the client's own codes.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.reply = QString::fromUtf8(process.readAllStandardOutput());
    const QByteArray errors = process.readAllStandardError();
    if (result.exitCode != 0 && !errors.isEmpty())
        qInfo("raw client: %s", errors.constData());
    if (result.exitCode < 0)
        qInfo("raw client: %s", qPrintable(process.errorString()));
    return result;
}

// The reply column leaves out the leading server id, which requests() puts in front. Each row gets
// a new Window with an untouched JovConfig, so no row sees what another one has set, and the GET
// rows show the defaults of an empty record.
void TestJovIpcServer::requests_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("reply");
    QTest::newRow("GET_RECT") << "GET_RECT" << "" << "[RET_RECT]0,0,0,0";
    QTest::newRow("GET_NAME") << "GET_NAME" << "" << "[RET_NAME]";
    QTest::newRow("GET_DATADIR") << "GET_DATADIR" << "" << "[RET_DATADIR]";
    QTest::newRow("GET_AUTOSTART") << "GET_AUTOSTART" << "" << "[RET_AUTOSTART]false";
    QTest::newRow("GET_RUNNING") << "GET_RUNNING" << "true" << "[RET_RUNNING]true";
    QTest::newRow("GET_PLAYINGSTATUS") << "GET_PLAYINGSTATUS" << "" << "[RET_PLAYINGSTATUS]4";
    QTest::newRow("SET_RECT empty") << "SET_RECT" << "0,0,0,0" << "[RES_RECT]REJ";
    QTest::newRow("SET_RECT unreadable") << "SET_RECT" << "a,b" << "[RES_RECT]REJ";
    QTest::newRow("SET_RECT") << "SET_RECT" << "10,10,1,1" << "[RES_RECT]ACT";
    // The origin is refused as a position, whereas 0,0 is accepted as a size a few rows below. The
    // checks for SET_POS and SET_SIZE are therefore not interchangeable.
    QTest::newRow("SET_POS origin") << "SET_POS" << "0,0" << "[RES_POS]REJ";
    QTest::newRow("SET_POS unreadable") << "SET_POS" << "abc" << "[RES_POS]REJ";
    QTest::newRow("SET_POS") << "SET_POS" << "5,6" << "[RES_POS]ACT";
    QTest::newRow("SET_SIZE zero") << "SET_SIZE" << "0,0" << "[RES_SIZE]ACT";
    QTest::newRow("SET_SIZE negative") << "SET_SIZE" << "-1,5" << "[RES_SIZE]REJ";
    QTest::newRow("SET_WINDOWSTATE negative") << "SET_WINDOWSTATE" << "-1" << "[RES_WINDOWSTATE]REJ";
    QTest::newRow("SET_WINDOWSTATE fraction") << "SET_WINDOWSTATE" << "1.5" << "[RES_WINDOWSTATE]REJ";
    // 4294967296 is 2 to the power of 32 and would become 0 if cut down to 32 bits. It has to be
    // refused instead of passing as state 0.
    QTest::newRow("SET_WINDOWSTATE too large") << "SET_WINDOWSTATE" << "4294967296" << "[RES_WINDOWSTATE]REJ";
    QTest::newRow("SET_WINDOWSTATE") << "SET_WINDOWSTATE" << "1" << "[RES_WINDOWSTATE]ACT";
    // A word that is neither true nor false is still acknowledged. Which values arrive for TRUE
    // and no is checked in requestsReachTheController.
    QTest::newRow("SET_WINDOWPINNING") << "SET_WINDOWPINNING" << "yes" << "[RES_WINDOWPINNING]ACT";
    QTest::newRow("SET_NAME") << "SET_NAME" << "Lobby" << "[RES_NAME]ACT";
    QTest::newRow("SET_DATADIR") << "SET_DATADIR" << "/srv/media" << "[RES_DATADIR]ACT";
    QTest::newRow("SET_AUTOSTART") << "SET_AUTOSTART" << "true" << "[RES_AUTOSTART]ACT";
    QTest::newRow("MOVE_TO_SCREEN") << "MOVE_TO_SCREEN" << "100,200" << "[RES_MOVE_TO_SCREEN]ACT";
    QTest::newRow("START") << "START" << "" << "[RES_START]ACT";
    QTest::newRow("STOP") << "STOP" << "" << "[RES_STOP]ACT";
    QTest::newRow("PAUSE") << "PAUSE" << "" << "[RES_PAUSE]ACT";
    QTest::newRow("RELOAD") << "RELOAD" << "" << "[RES_RELOAD]ACT";
    // Command names are matched with their case. Anything not recognised still gets a reply,
    // [UNDEFINED]REJ, so the sender is not left waiting.
    QTest::newRow("lower case") << "get_rect" << "" << "[UNDEFINED]REJ";
    // The window state and the pinning can be set but not asked for; both GET names are answered
    // like unknown commands.
    QTest::newRow("GET_WINDOWSTATE") << "GET_WINDOWSTATE" << "" << "[UNDEFINED]REJ";
    QTest::newRow("GET_WINDOWPINNING") << "GET_WINDOWPINNING" << "" << "[UNDEFINED]REJ";
    QTest::newRow("UNDEFINED") << "UNDEFINED" << "" << "[UNDEFINED]REJ";
    QTest::newRow("empty") << "" << "" << "[UNDEFINED]REJ";
}

// Sends the same request twice to one server, first through JovIpcClient and then from the raw
// client. The second reply must equal the first, so repeating a SET command must not change its
// answer.
void TestJovIpcServer::requests()
{
    QFETCH(QString, command);
    QFETCH(QString, parameter);
    QFETCH(QString, reply);
    Window window("WID000000012");
    QTRY_VERIFY(window.running());
    // The text has the form (sender)[command]parameter. The sender's id goes out and the server's
    // own id comes back: (WID000000001)[GET_RECT] is answered by (WID000000012)[RET_RECT]0,0,0,0.
    const QString request = Cmd::createCommandText({ "WID000000001", command, parameter });
    const QString expected = "(WID000000012)" + reply;

    QCOMPARE(clientRequest("JovServer_WID000000012", request), expected);
    const RawResult raw = rawRequest(window.socketPath(), request);
    QCOMPARE(raw.exitCode, 0);
    QCOMPARE(raw.reply, expected);
}

// Checks which requests get through to the controller. Refused ones must leave no entry in the
// receiver's lists, so two SET_RECT commands with one refused yield a single rectangle.
void TestJovIpcServer::requestsReachTheController()
{
    Window window("WID000000012");
    QTRY_VERIFY(window.running());
    const auto send = [](const QString &command, const QString &parameter) {
        return clientRequest("JovServer_WID000000012",
                             Cmd::createCommandText({ "WID000000001", command, parameter }));
    };
    send("SET_RECT", "10,10,1,1");
    send("SET_RECT", "0,0,0,0");
    send("SET_WINDOWSTATE", "1");
    send("SET_WINDOWSTATE", "-1");
    // An unreadable point is not held back here: it reaches the controller as 0,0, as the check of
    // screens below expects.
    send("MOVE_TO_SCREEN", "abc");
    send("SET_WINDOWPINNING", "TRUE");
    send("SET_WINDOWPINNING", "no");
    // 4 | 16 is 20. The new value has to appear in the next reply, which shows that it is fetched
    // for each request and not remembered from the start.
    window.receiver.playingStatus = 4 | 16;
    QCOMPARE(send("GET_PLAYINGSTATUS", ""), QString("(WID000000012)[RET_PLAYINGSTATUS]20"));
    // Replies can come before the controller has been called. The two pinning requests were the
    // last ones sent with an effect, so once both are in, the earlier ones have arrived too and
    // the lists can be compared directly.
    QTRY_COMPARE(window.receiver.pinnings.size(), 2);
    QCOMPARE(window.receiver.rects, QList<QRect> { QRect(10, 10, 1, 1) });
    QCOMPARE(window.receiver.states, QList<int> { 1 });
    QCOMPARE(window.receiver.screens, QList<QPoint> { QPoint(0, 0) });
    // TRUE counts as true despite its capitals, and no counts as false. The outer parentheses keep
    // the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(window.receiver.pinnings, (QList<bool> { true, false }));
    QCOMPARE(window.receiver.quitRequests, 0);
}

void TestJovIpcServer::socketFileIsOwnerOnly()
{
    Window window("WID000000012");
    QTRY_VERIFY(window.running());
    struct stat info {};
    QCOMPARE(stat(QFile::encodeName(window.socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // The mask also covers the set-user, set-group and sticky bits, so the mode must be exactly
    // 0700 with nothing added.
    QCOMPARE(info.st_mode & 07777, mode_t(0700));
    QCOMPARE(info.st_uid, geteuid());
}

void TestJovIpcServer::quitRunsTheChainOnce()
{
    Window window("WID000000012");
    QTRY_VERIFY(window.running());
    const QString quit = Cmd::createCommandText({ "WID000000001", "QUIT", "" });
    // two senders at once: both are answered before the GUI thread acts on either
    QProcess first;
    QProcess second;
    QSignalSpy firstDone(&first, &QProcess::finished);
    QSignalSpy secondDone(&second, &QProcess::finished);
    first.start(IPC_RAWCLIENT, { window.socketPath(), quit });
    second.start(IPC_RAWCLIENT, { window.socketPath(), quit });
    // waitForFinished blocks this thread without running its event loop. Both clients can
    // therefore only be answered by a server working outside the GUI thread, and quitRequests is
    // still 0 afterwards.
    QVERIFY(first.waitForFinished(5000));
    QVERIFY(second.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(first.readAllStandardOutput()), QString("(WID000000012)[RES_QUIT]ACT"));
    QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()), QString("(WID000000012)[RES_QUIT]ACT"));
    QCOMPARE(window.receiver.quitRequests, 0);
    // Now the event loop runs and delivers both waiting requests. Each of them calls quit(), yet
    // finished may be counted once only.
    QTRY_COMPARE(window.finished, 1);
    QCOMPARE(window.receiver.quitRequests, 2);
    QVERIFY(!window.manager->server());
    // Leaves time for a second finished to turn up, which the next check would catch.
    QTest::qWait(100);
    QCOMPARE(window.finished, 1);
    QVERIFY(!QFile::exists(window.socketPath()));
    // nobody answers any more
    QCOMPARE(rawRequest(window.socketPath(), quit).exitCode, 2);
    // Quitting after the end must do nothing; the destructor of Window depends on that.
    window.manager->quit();
    QCOMPARE(window.finished, 1);
}

void TestJovIpcServer::quitWithoutServer()
{
    // a sub window's record without id starts no server; the chain still finishes once
    JovConfig config;
    JovIpcManager manager(&config);
    QSignalSpy finished(&manager, &JovIpcManager::finished);
    manager.quit();
    manager.quit();
    // Compared without waiting: with no server to stop, finished is emitted within quit() itself.
    QCOMPARE(finished.size(), 1);
    // A start after the finished chain creates a server object. The check asks for the object
    // only, not whether it runs.
    manager.startServer();
    QVERIFY(manager.server());
}

void TestJovIpcServer::stalledClientsDoNotDelayOthers()
{
    Window window("WID000000012");
    QTRY_VERIFY(window.running());
    const QByteArray frame = Cmd::createFrame("(WID000000001)[GET_RECT]");

    QLocalSocket half;
    half.connectToServer(window.socketPath());
    QVERIFY(half.waitForConnected(1000));
    // Half a frame leaves the server waiting for the rest, whereas the second connection sends
    // nothing at all. The two cover a read that stops midway and one that never begins.
    half.write(frame.left(frame.size() / 2));
    QVERIFY(half.waitForBytesWritten(1000));
    QLocalSocket silent;
    silent.connectToServer(window.socketPath());
    QVERIFY(silent.waitForConnected(1000));
    QSignalSpy halfClosed(&half, &QLocalSocket::disconnected);
    QSignalSpy silentClosed(&silent, &QLocalSocket::disconnected);
    // Gives the server time to accept both stalled connections, so that the next request really
    // comes after them.
    QTest::qWait(50);

    const RawResult raw = rawRequest(window.socketPath(), "(WID000000001)[GET_RECT]");
    QCOMPARE(raw.reply, QString("(WID000000012)[RET_RECT]0,0,0,0"));
    // If connections were read one after another, this request would have to sit out at least one
    // whole read timeout. Staying below half of it shows that they are served side by side.
    QVERIFY2(raw.elapsed < JovIpcServer::DefaultReadTimeout / 2, qPrintable(QString::number(raw.elapsed)));
    const RawResult stalledRaw = rawRequest(window.socketPath(), "(WID000000001)[GET_RUNNING]", { "--half" });
    QCOMPARE(stalledRaw.exitCode, 3); // closed without reply once the timeout ran out

    // both stalled connections are closed by the server, without a reply
    QTRY_COMPARE_WITH_TIMEOUT(halfClosed.size(), 1, JovIpcServer::DefaultReadTimeout + 2000);
    QTRY_COMPARE_WITH_TIMEOUT(silentClosed.size(), 1, 2000);
    // Nothing to read means that the connection was closed without an answer.
    QCOMPARE(half.bytesAvailable(), 0);
    QCOMPARE(silent.bytesAvailable(), 0);
}

// The bytes sent are no frame as createFrame builds it, but they contain the word QUIT. The server
// has to close the connection without a reply and without acting on that word.
void TestJovIpcServer::garbledFrameIsDropped()
{
    Window window("WID000000012");
    QTRY_VERIFY(window.running());
    QLocalSocket socket;
    socket.connectToServer(window.socketPath());
    QVERIFY(socket.waitForConnected(1000));
    QSignalSpy closed(&socket, &QLocalSocket::disconnected);
    socket.write(QByteArray::fromHex("7fffffffffffffff00000004") + "QUIT");
    QVERIFY(closed.wait(2000));
    QCOMPARE(socket.bytesAvailable(), 0);
    QCOMPARE(window.receiver.quitRequests, 0);
    // the server serves on
    QCOMPARE(rawRequest(window.socketPath(), "(WID000000001)[GET_RUNNING]true").reply,
             QString("(WID000000012)[RET_RUNNING]true"));
}

void TestJovIpcServer::staleSocketIsReplaced()
{
    // a socket file left behind by a killed process
    const QString path = QDir::tempPath() + "/JovServer_WID000000013";
    // Closing a bound socket does not remove its file, which leaves a path where nobody listens.
    // Binding fails if the file already exists, so this id is used by no other test here.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // qstrncpy cuts the path to the size of the array and always writes the terminating zero.
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof(address.sun_path));
    QCOMPARE(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(path));

    Window window("WID000000013");
    QTRY_VERIFY(window.running());
    QCOMPARE(rawRequest(path, "(WID000000001)[GET_RUNNING]true").reply, QString("(WID000000013)[RET_RUNNING]true"));
}

void TestJovIpcServer::liveSocketIsNotTakenOver()
{
    Window window("WID000000015");
    QTRY_VERIFY(window.running());
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(window.socketPath()).constData(), &before), 0);

    // a second process for the same window: it gives up and the first one keeps serving
    JovIpcServer second(JovDefs::IpcServerBaseName + "WID000000015", "WID000000015");
    QSignalSpy started(&second, &JovIpcServer::serverStarted);
    QSignalSpy failed(&second, &JovIpcServer::serverStartingFailed);
    // Besides keeping the warning out of the log, this makes the test fail if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not started: another process serves that name"));
    // True means only that the start is under way. Whether the server got the name is told later
    // by serverStarted or serverStartingFailed.
    QVERIFY(second.startServer());
    QVERIFY(failed.wait(5000));
    QCOMPARE(started.size(), 0);
    QVERIFY(!second.running());

    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(window.socketPath()).constData(), &after), 0);
    // The same inode before and after shows that the socket file was not deleted and created
    // again.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(rawRequest(window.socketPath(), "(WID000000001)[SET_RECT]1,2,3,4").reply,
             QString("(WID000000015)[RES_RECT]ACT"));
    QTRY_COMPARE(window.receiver.rects, QList<QRect> { QRect(1, 2, 3, 4) });
}

namespace {
// A message handler is a plain function without an object to keep data in, so the collected lines
// and the handler to pass on to are globals.
QStringList g_ipcWarnings;
QtMessageHandler g_previousHandler = nullptr;

// Takes warnings of the IPC category out of the log and keeps them for the test; everything else
// goes on to the handler installed before. qstrcmp also copes with a null category.
void collectIpcWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "vistrela.shell.ipc") == 0) {
        g_ipcWarnings << text;
        return;
    }
    g_previousHandler(type, context, text);
}
} // namespace

// Runs a server without a Window, as faulty frames never get as far as a controller. The 20
// connections come one after another, each waiting until it is closed.
void TestJovIpcServer::repeatedFaultsAreSummed()
{
    const int interval = 2000;
    const int frames = 20;
    JovIpcServer server(JovDefs::IpcServerBaseName + "WID000000016", "WID000000016");
    // Two seconds instead of the default interval; the summary pattern below expects exactly that
    // number in the text.
    server.setWarningInterval(interval);
    QVERIFY(server.startServer());
    QTRY_VERIFY(server.running());
    g_ipcWarnings.clear();
    g_previousHandler = qInstallMessageHandler(collectIpcWarnings);

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < frames; ++i) {
        QLocalSocket socket;
        socket.connectToServer(server.fullServerName());
        QVERIFY(socket.waitForConnected(1000));
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        socket.write(QByteArray::fromHex("7fffffffffffffff00000004") + "QUIT");
        QVERIFY(closed.wait(2000));
    }
    // the first line, then the rest told by count, one line per interval at most
    const auto told = [] {
        // The first line stands for one fault and each later one adds the number it names. A first
        // warning followed by "19 more" gives 1 + 19 = 20; a line that does not match adds 0.
        int count = g_ipcWarnings.isEmpty() ? 0 : 1;
        static const QRegularExpression summary("(\\d+) more refused or unreadable connections in the last 2 s");
        for (const QString &line : g_ipcWarnings.mid(1))
            count += summary.match(line).captured(1).toInt();
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(told(), frames, 4 * interval);
    const qint64 elapsed = clock.elapsed();
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(g_ipcWarnings.first().contains("unreadable request"), qPrintable(g_ipcWarnings.first()));
    // The division drops the remainder: after 2100 ms it yields 1, so at most 3 lines are allowed.
    // Without the limit there would be 20.
    QVERIFY2(g_ipcWarnings.size() <= 2 + elapsed / interval, qPrintable(g_ipcWarnings.join('\n')));
    // the server serves on
    QCOMPARE(rawRequest(server.fullServerName(), "(WID000000001)[GET_RUNNING]true").reply,
             QString("(WID000000016)[RET_RUNNING]true"));
}

void TestJovIpcServer::otherUserIsRefused()
{
    if (geteuid() != 0)
        QSKIP("needs root to connect as another user");
    // a folder every user may pass through, and a socket opened up to everyone by hand
    QTemporaryDir dir("/tmp/jovipc-XXXXXX");
    QVERIFY(dir.isValid());
    // QTemporaryDir creates its folder for the owner only. With 0711 others can pass through to a
    // known path but cannot list the folder.
    QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    {
        // The inner block ends the Window while TMPDIR still names this folder and before the
        // folder is removed.
        Window window("WID000000014");
        QTRY_VERIFY(window.running());
        // With the file open to everyone, its permissions no longer stop the other user, so only
        // the server's check of the peer's uid is left to refuse the connection.
        QCOMPARE(chmod(QFile::encodeName(window.socketPath()).constData(), 0777), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused a connection: peer uid 65534"));
        const QString quit = Cmd::createCommandText({ "WID000000001", "QUIT", "" });
        const RawResult raw = rawRequest(window.socketPath(), quit, { "--uid", "65534" });
        QCOMPARE(raw.exitCode, 3);
        QVERIFY(raw.reply.isEmpty());
        QTest::qWait(50);
        QCOMPARE(window.receiver.quitRequests, 0);
        // The same text from the server's own user is accepted, which shows that the refusal
        // depended on the uid and not on the request.
        QCOMPARE(rawRequest(window.socketPath(), quit).reply, QString("(WID000000014)[RES_QUIT]ACT"));
    }
    qputenv("TMPDIR", oldTemp);
}

QTEST_MAIN(TestJovIpcServer)
#include "tst_jovipcserver.moc"
