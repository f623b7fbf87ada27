#pragma once

#include <QByteArray>
#include <QTcpServer>

class QTcpSocket;

// A web server for tests, on whatever address it listens to: it reads each request's head (the
// request line and the headers), writes the answer that answer() gives and closes the connection,
// unless keepOpen() holds it.
class LocalHttpServer : public QTcpServer
{
public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    // A whole response: the status line, the headers (each ending in "\r\n"), the length, no
    // keep-alive, the body.
    [[nodiscard]] static QByteArray response(const QByteArray &status, const QByteArray &headers, const QByteArray &body);

    // The value of the head's first header of the name (any case), or empty.
    [[nodiscard]] static QByteArray header(const QByteArray &head, const QByteArray &name);
    // The "user:password" of the head's basic authorization, or empty.
    [[nodiscard]] static QByteArray basicUser(const QByteArray &head);

protected:
    virtual QByteArray answer(const QByteArray &head) = 0;
    // Whether the connection stays open after the answer (a page that never ends); closed otherwise.
    virtual bool keepOpen(const QByteArray &head) { Q_UNUSED(head) return false; }
    // Called with a connection kept open after its answer, to go on writing to it.
    virtual void held(QTcpSocket *socket, const QByteArray &head) { Q_UNUSED(socket) Q_UNUSED(head) }

private:
    void serve(QTcpSocket *socket);
};
