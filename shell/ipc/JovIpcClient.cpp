/*
 * Carries one request over a local socket: send() queues the text and connects, onConnected()
 * writes it as one frame, and onRecieved() tries on each readyRead to take the whole reply. A
 * single-shot timer runs from send() until a reply or an error. Socket errors, failed writes,
 * unreadable replies and timeouts all leave through onErrorOccured(). The steps are driven by
 * signals, so the thread needs a running event loop.
 */
#include "JovIpcClient.h"

#include "JovIpcCommand.h"

#include <QTimer>

namespace Pyra {

namespace {
// Milliseconds that onConnected() may block its thread while the frame is handed over.
constexpr int WriteTimeout = 30000;
}

JovIpcClient::JovIpcClient(const QString &serverName, QObject *parent)
    : QObject(parent)
    , m_socket(new QLocalSocket(this))
    , m_timer(new QTimer(this))
    , m_serverName(serverName)
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(DefaultReplyTimeout);
    connect(m_timer, &QTimer::timeout, this, &JovIpcClient::onTimeout);
    connect(m_socket, &QLocalSocket::connected, this, &JovIpcClient::onConnected);
    connect(m_socket, &QLocalSocket::readyRead, this, &JovIpcClient::onRecieved);
    connect(m_socket, &QLocalSocket::errorOccurred, this, &JovIpcClient::onErrorOccured);
    connect(m_socket, &QLocalSocket::stateChanged, this, &JovIpcClient::onStateChanged);
}

QString JovIpcClient::serverName() const
{
    return m_serverName;
}

void JovIpcClient::setServerName(const QString &name)
{
    m_serverName = name;
}

int JovIpcClient::replyTimeout() const
{
    return m_timer->interval();
}

// Called while a reply is awaited, this starts the wait anew with the new length.
void JovIpcClient::setReplyTimeout(int ms)
{
    m_timer->setInterval(ms);
}

bool JovIpcClient::send(const QString &message, const QString &name)
{
    const QString target = name.isEmpty() ? m_serverName : name;
    if (target.isEmpty())
        return false;
    m_queue.append(Message(message, target));
    // Drops whatever connection is still there, as connectToServer() needs an unconnected socket.
    m_socket->abort();
    // started first: a missing server reports its error from inside connectToServer
    m_timer->start();
    m_socket->connectToServer(target, QIODevice::ReadWrite);
    return true;
}

void JovIpcClient::onConnected()
{
    if (m_queue.isEmpty())
        return;
    const Message message = m_queue.takeFirst();
    const bool wasOpen = m_socket->isOpen();
    if (!wasOpen && !m_socket->open(QIODevice::ReadWrite)) {
        onErrorOccured(QLocalSocket::OperationError);
        return;
    }
    const qint64 written = m_socket->write(JovIpcCommand::createFrame(message.first));
    // waitForBytesWritten() also returns false when nothing is left to write, so an empty write
    // buffer counts as success.
    const bool flushed = m_socket->waitForBytesWritten(WriteTimeout) || m_socket->bytesToWrite() == 0;
    if (!wasOpen)
        m_socket->close();
    if (written < 0 || !flushed)
        onErrorOccured(QLocalSocket::OperationError);
}

void JovIpcClient::onRecieved()
{
    QString text;
    QString why;
    switch (JovIpcCommand::readFrame(m_socket, &text, &why)) {
    case JovIpcCommand::Frame_Incomplete:
        return; // the rest of the frame comes with a later readyRead
    case JovIpcCommand::Frame_Invalid:
        qCWarning(lcJovIpc) << "unreadable reply from" << m_socket->serverName() << why;
        m_socket->abort();
        onErrorOccured(QLocalSocket::UnknownSocketError);
        return;
    case JovIpcCommand::Frame_Complete:
        break;
    }
    // Stopped before the signal: a slot that calls send() starts the timer again, and stopping it
    // afterwards would end that new wait.
    m_timer->stop();
    m_socket->close();
    emit recieved(text);
}

void JovIpcClient::onErrorOccured(QLocalSocket::LocalSocketError error)
{
    m_timer->stop();
    emit errorOccured(error);
}

void JovIpcClient::onStateChanged(QLocalSocket::LocalSocketState state)
{
    emit stateChanged(state);
}

void JovIpcClient::onTimeout()
{
    qCWarning(lcJovIpc) << "no reply from" << m_socket->serverName() << "within" << m_timer->interval() << "ms";
    // Aborted first, so that a late reply cannot follow the timeout error.
    m_socket->abort();
    onErrorOccured(QLocalSocket::SocketTimeoutError);
}

} // namespace Pyra
