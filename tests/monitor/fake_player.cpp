// A stand-in for the player as the monitor meets it: the pid block of its window id, the local
// server "JovServer_<id>", and an answer to QUIT chosen by FAKE_PLAYER_QUIT
// (act, rej, other, garbled, close, silent). FAKE_PLAYER_DELAY_MS delays the start-up;
// FAKE_PLAYER_LOG names a file that gets, once the server listens,
// "<start ms since epoch>\t<listen ms since epoch>\t<pid>\t<arguments...>".
#include "JovDefs.h"
#include "JovIpcCommand.h"
#include "JovSharedBlock.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

using Pyra::JovIpcCommand;

namespace {

// Gives the argument that follows the first "--id". With no "--id", or with "--id" as the last
// argument, the result is empty and main() ends with exit code 2.
QString idArgument(const QStringList &arguments)
{
    const int at = arguments.indexOf(QStringLiteral("--id"));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

// Opens the file for appending, so several players can share one log with a line each. The second
// time is taken here, after listen(), while startedAt comes from the top of main(); their
// difference includes FAKE_PLAYER_DELAY_MS. mid(1) leaves out the program name.
void logStart(const QStringList &arguments, qint64 startedAt)
{
    const QString path = qEnvironmentVariable("FAKE_PLAYER_LOG");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QStringList fields { QString::number(startedAt), QString::number(QDateTime::currentMSecsSinceEpoch()),
                         QString::number(QCoreApplication::applicationPid()) };
    fields << arguments.mid(1);
    file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
}

// Runs on each readyRead of a connection. An incomplete frame or a command other than QUIT gets no
// reply and leaves the connection open.
void answer(QLocalSocket *socket, const QString &id, const QString &mode)
{
    QString text;
    if (JovIpcCommand::readFrame(socket, &text) != JovIpcCommand::Frame_Complete)
        return;
    if (JovIpcCommand::parse(text).command != JovIpcCommand::Cmd_Quit)
        return;
    // Flushes and waits up to 1 s, so that the bytes are on their way before the caller
    // disconnects or the process quits.
    auto reply = [socket](const QByteArray &frame) {
        socket->write(frame);
        socket->flush();
        socket->waitForBytesWritten(1000);
    };
    if (mode == QLatin1String("silent"))
        return;
    if (mode == QLatin1String("close")) {
        socket->disconnectFromServer();
        return;
    }
    if (mode == QLatin1String("garbled")) {
        // QDataStream puts a 32-bit length before the QByteArray, so this frame has 8 + 4 + 4 + 2
        // = 18 bytes. The connection stays open after it.
        QByteArray frame;
        QDataStream out(&frame, QIODevice::WriteOnly);
        out << qint64(2) << quint32(0xfffffff0u) << QByteArray("#!");
        reply(frame);
        return;
    }
    // An unknown mode also ends up with the ACT reply, but just the exact "act" goes on to quit
    // the process below.
    QString command = JovIpcCommand::Res_Quit;
    QString parameter = JovIpcCommand::Param_ACT;
    if (mode == QLatin1String("rej"))
        parameter = JovIpcCommand::Param_REJ;
    else if (mode == QLatin1String("other"))
        command = JovIpcCommand::Res_Stop;
    reply(JovIpcCommand::createFrame(JovIpcCommand::createCommandText({ id, command, parameter })));
    socket->disconnectFromServer();
    // The event loop runs on for 50 ms, which leaves time for the disconnect to complete before
    // the process ends.
    if (mode == QLatin1String("act"))
        QTimer::singleShot(50, qApp, &QCoreApplication::quit);
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString id = idArgument(arguments);
    if (id.isEmpty())
        return 2;
    const QString mode = qEnvironmentVariable("FAKE_PLAYER_QUIT", QStringLiteral("act"));
    // Unset or not a number reads as 0, which means no delay. The sleep comes before the pid block
    // and the server are created, so a client finds neither of them from this process until it is
    // over.
    const int delay = qEnvironmentVariableIntValue("FAKE_PLAYER_DELAY_MS");
    if (delay > 0)
        QThread::msleep(delay);

    Pyra::JovSharedBlock block(QStringLiteral("%1.%2.pid").arg(Pyra::JovDefs::ApplicationId, id));
    // When the name is taken, attaches and detaches once and tries again. If that fails too, the
    // process ends with -2, which Unix reports as 254.
    if (!block.create(8)) {
        block.attach();
        block.detach();
        if (!block.create(8))
            return -2;
    }
    block.lock();
    const qint64 pid = QCoreApplication::applicationPid();
    // The id is stored as a qint64, which fills the 8 bytes asked for in create().
    memcpy(block.data(), &pid, sizeof(pid));
    block.unlock();

    const QString name = Pyra::JovDefs::IpcServerBaseName + id;
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // A killed player leaves its socket file behind on Unix, and listen() would then fail because
    // the address is in use. So the removal has to come first.
    QLocalServer::removeServer(name);
    if (!server.listen(name))
        return 3;
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, id, mode] {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left.
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, id, mode] { answer(socket, id, mode); });
        }
    });
    logStart(arguments, startedAt);
    return app.exec();
}
