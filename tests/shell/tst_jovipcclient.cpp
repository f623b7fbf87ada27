/*
 * Runs the IPC client against a small local server in the same thread and event loop. A client
 * sends one framed request, the server reads it and reacts according to its mode, and the client
 * reports either a received text or a socket error through signals. Since both ends need the event
 * loop, the tests wait with the QTRY macros or qWait() instead of blocking. Each test that starts
 * a server uses its own server name.
 */
#include "JovIpcClient.h"
#include "JovIpcCommand.h"

#include <QLocalServer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace Pyra;
using Cmd = JovIpcCommand;

// A local server on the test's thread that reads one frame per connection and answers as told.
class FakeServer : public QObject
{
    Q_OBJECT
public:
    enum Mode { Answer, AnswerInPieces, Silent, Garbage, CloseAtOnce };

    explicit FakeServer(const QString &name, Mode mode)
        : m_mode(mode)
    {
        // On Unix a crashed run can leave its socket file behind, and listen() would then fail
        // because the name is taken.
        QLocalServer::removeServer(name);
        QVERIFY(m_server.listen(name));
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained.
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                connections.append(socket);
                if (m_mode == CloseAtOnce) {
                    socket->disconnectFromServer();
                    continue;
                }
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QString reply = QStringLiteral("(WID000000012)[RES_QUIT]ACT");
    QStringList requests;
    QList<QPointer<QLocalSocket>> connections;

private:
    void read(QLocalSocket *socket)
    {
        QString text;
        // An incomplete frame is left in the socket, so the next readyRead tries again from its
        // first byte.
        if (Cmd::readFrame(socket, &text) != Cmd::Frame_Complete)
            return;
        requests.append(text);
        const QByteArray frame = Cmd::createFrame(reply);
        switch (m_mode) {
        case Answer:
            socket->write(frame);
            socket->disconnectFromServer();
            break;
        case AnswerInPieces:
            // Ten bytes are the 8-byte count and the first two bytes of the text length. The cut
            // falls inside the header, which the client must not take for a broken frame.
            socket->write(frame.left(10));
            // Pushes the first piece out now; otherwise it could be sent together with the rest
            // and the split would be lost.
            socket->flush();
            // The socket is the timer's context object, so the lambda does not run if the socket
            // is gone by then.
            QTimer::singleShot(100, socket, [socket, frame] {
                socket->write(frame.mid(10));
                socket->disconnectFromServer();
            });
            break;
        case Garbage:
            // The count claims far more bytes than follow, and the connection stays open, so the
            // client gets no hint from a close.
            socket->write(QByteArray::fromHex("7fffffffffffffff0000000100"));
            break;
        case Silent:
        case CloseAtOnce:
            break;
        }
    }

    QLocalServer m_server;
    Mode m_mode;
};

class TestJovIpcClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void emptyName();
    void serverNotFound();
    void reply_data();
    void reply();
    void silentServerTimesOut();
    void garbledReply();
    void closedWithoutAnswer();
};

void TestJovIpcClient::initTestCase()
{
    // The spies store signal arguments as QVariant, which needs these types to be known to the
    // meta-type system.
    qRegisterMetaType<QLocalSocket::LocalSocketError>();
    qRegisterMetaType<QLocalSocket::LocalSocketState>();
}

void TestJovIpcClient::emptyName()
{
    JovIpcClient client(QString{});
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);
    QSignalSpy states(&client, &JovIpcClient::stateChanged);
    QVERIFY(!client.send("(WID000000001)[GET_RUNNING]true"));
    // Gives a signal sent late, from the event loop, the chance to show up before the counts are
    // checked.
    QTest::qWait(50);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(states.size(), 0);
}

void TestJovIpcClient::serverNotFound()
{
    JovIpcClient client("JovServer_WID000000099");
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);
    QSignalSpy received(&client, &JovIpcClient::recieved);
    // send() returns true although nobody listens under this name; the failure arrives only
    // through errorOccured.
    QVERIFY(client.send("(WID000000001)[GET_RUNNING]true"));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.at(0).at(0).value<QLocalSocket::LocalSocketError>(), QLocalSocket::ServerNotFoundError);
    QTest::qWait(50);
    QCOMPARE(received.size(), 0);
    QCOMPARE(errors.size(), 1);
}

void TestJovIpcClient::reply_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("one piece") << int(FakeServer::Answer);
    QTest::newRow("two pieces") << int(FakeServer::AnswerInPieces);
}

void TestJovIpcClient::reply()
{
    QFETCH(int, mode);
    FakeServer server("JovServer_WID000000012", FakeServer::Mode(mode));
    JovIpcClient client("unused");
    // States and texts go into one list, so their relative order can be checked afterwards.
    QStringList events;
    connect(&client, &JovIpcClient::stateChanged, this, [&events](QLocalSocket::LocalSocketState state) {
        events.append(QString("state %1").arg(int(state)));
    });
    connect(&client, &JovIpcClient::recieved, this, [&events](const QString &text) { events.append(text); });
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);

    const QString request = Cmd::createCommandText({ "WID000000001", "QUIT", "" });
    // The name given to send() takes precedence over the one from the constructor, where no server
    // listens.
    QVERIFY(client.send(request, "JovServer_WID000000012"));
    QTRY_VERIFY(events.contains(server.reply));
    QCOMPARE(server.requests, QStringList { request });
    // the socket is closed before the text is handed on
    const int at = events.indexOf(server.reply);
    // Must be above 0, because the next check reads the entry before it.
    QVERIFY(at > 0);
    QCOMPARE(events.at(at - 1), QString("state %1").arg(int(QLocalSocket::UnconnectedState)));
    QCOMPARE(events.count(server.reply), 1);
    // The server hangs up after its answer. This wait shows that neither the hang-up nor a
    // leftover timer is reported as an error.
    QTest::qWait(client.replyTimeout() / 10);
    QCOMPARE(errors.size(), 0);
}

void TestJovIpcClient::silentServerTimesOut()
{
    FakeServer server("JovServer_WID000000013", FakeServer::Silent);
    JovIpcClient client("JovServer_WID000000013");
    client.setReplyTimeout(300);
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);
    QSignalSpy received(&client, &JovIpcClient::recieved);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(client.send("(WID000000001)[GET_RECT]"));
    QTRY_COMPARE(errors.size(), 1);
    // a coarse timer may fire up to 5 % early
    QVERIFY(clock.elapsed() >= 285);
    QCOMPARE(errors.at(0).at(0).value<QLocalSocket::LocalSocketError>(), QLocalSocket::SocketTimeoutError);
    // The request did arrive, so the timeout concerns the missing reply and not the connection.
    QCOMPARE(server.requests.size(), 1);
    // Longer than a second 300 ms period, so a timer that kept repeating would add another error.
    QTest::qWait(400);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(received.size(), 0);
}

void TestJovIpcClient::garbledReply()
{
    FakeServer server("JovServer_WID000000014", FakeServer::Garbage);
    JovIpcClient client("JovServer_WID000000014");
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);
    QSignalSpy received(&client, &JovIpcClient::recieved);
    QVERIFY(client.send("(WID000000001)[GET_RECT]"));
    // Only the number of errors is fixed here, not which socket error stands for a malformed
    // frame.
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(received.size(), 0);
}

void TestJovIpcClient::closedWithoutAnswer()
{
    FakeServer server("JovServer_WID000000015", FakeServer::CloseAtOnce);
    JovIpcClient client("JovServer_WID000000015");
    QSignalSpy errors(&client, &JovIpcClient::errorOccured);
    QSignalSpy received(&client, &JovIpcClient::recieved);
    QVERIFY(client.send("(WID000000001)[GET_RECT]"));
    QTRY_VERIFY(!errors.isEmpty());
    // A hang-up before any reply counts as an error, unlike the one after a complete reply in
    // reply().
    QCOMPARE(errors.at(0).at(0).value<QLocalSocket::LocalSocketError>(), QLocalSocket::PeerClosedError);
    QCOMPARE(received.size(), 0);
}

QTEST_GUILESS_MAIN(TestJovIpcClient)
#include "tst_jovipcclient.moc"
