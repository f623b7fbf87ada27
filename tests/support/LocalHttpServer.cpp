/*
 * Answers HTTP requests for tests from Qt's event loop, with no thread of its own. Each accepted
 * socket feeds serve(), which gathers bytes until the blank line that ends the head, then asks
 * answer() for the response and keepOpen() whether to hang up or pass the socket to held(). A
 * partial head is kept on the socket itself, so parallel connections don't mix.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QByteArray LocalHttpServer::response(const QByteArray &status, const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray LocalHttpServer::header(const QByteArray &head, const QByteArray &name)
{
    // The colon keeps "Cookie" from matching "Cookie2: x". Splitting at '\n' leaves a '\r' on the
    // line, which trimmed() drops.
    const QByteArray start = name.toLower() + ':';
    for (const QByteArray &line : head.split('\n')) {
        if (line.toLower().startsWith(start))
            return line.mid(start.size()).trimmed();
    }
    return {};
}

QByteArray LocalHttpServer::basicUser(const QByteArray &head)
{
    const QByteArray value = header(head, "Authorization");
    return value.toLower().startsWith("basic ") ? QByteArray::fromBase64(value.mid(6).trimmed()) : QByteArray();
}

void LocalHttpServer::serve(QTcpSocket *socket)
{
    const QByteArray received = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("request", received);
        return;
    }
    socket->setProperty("request", QByteArray());
    const QByteArray head = received.left(end);
    socket->write(answer(head));
    // disconnectFromHost() still sends what write() has queued before it closes.
    if (!keepOpen(head))
        socket->disconnectFromHost();
    else
        held(socket, head);
}
