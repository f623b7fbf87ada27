/*
 * Listens on a local socket named after a window id and plays back canned replies, so that a
 * client can be tested without a real window. A new connection gets its own read handler; a
 * complete frame is parsed, recorded in requests and answered at once if the table has its
 * command. All of this is driven by signals, so a test has to keep the event loop turning while it
 * waits.
 */
#pragma once

#include "JovDefs.h"
#include "JovIpcCommand.h"

#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPair>
#include <QPointer>
#include <QStringList>

// Stands in for a sub window's local server: answers each framed request from a table of
// command -> (answer word, parameter); a command without an entry gets no answer at all.
class FakeWindowServer : public QObject
{
public:
    explicit FakeWindowServer(const QString &wid, QObject *parent = nullptr)
        : QObject(parent)
        , m_wid(wid)
    {
        // Takes effect when listening begins, so it has to precede listen().
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        // A socket file left by a process that crashed would make listen() fail.
        QLocalServer::removeServer(serverName());
        m_listening = m_server.listen(serverName());
        QObject::connect(&m_server, &QLocalServer::newConnection, this, [this]() {
            // One newConnection signal may stand for several waiting clients, hence the loop.
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { onRead(socket); });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    [[nodiscard]] QString serverName() const { return Pyra::JovDefs::IpcServerBaseName + m_wid; }
    [[nodiscard]] bool isListening() const { return m_listening; }

    void answer(const QString &command, const QString &word, const QString &parameter)
    {
        answers.insert(command, { word, parameter });
    }

    QHash<QString, QPair<QString, QString>> answers;
    QList<Pyra::JovIpcCommand::Info> requests;
    int connections = 0;

private:
    void onRead(QLocalSocket *socket)
    {
        QString text;
        if (Pyra::JovIpcCommand::readFrame(socket, &text) != Pyra::JovIpcCommand::Frame_Complete)
            return;
        const Pyra::JovIpcCommand::Info request = Pyra::JovIpcCommand::parse(text);
        // Recorded before the table is consulted, so a test can also see requests that get no
        // answer.
        requests.append(request);
        if (!answers.contains(request.command))
            return; // hangs: the client waits until its own time-out
        const auto reply = answers.value(request.command);
        socket->write(Pyra::JovIpcCommand::createFrame(
            Pyra::JovIpcCommand::createCommandText({ m_wid, reply.first, reply.second })));
        socket->flush();
    }

    QString m_wid;
    QLocalServer m_server;
    bool m_listening = false;
};
