#pragma once

#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QPair>
#include <QString>

class QTimer;

namespace Pyra {

// Sends one framed request to a window process's local server and hands back the framed reply.
// One client serves one request; its owner deletes it after the reply or the error.
class JovIpcClient : public QObject
{
    Q_OBJECT
public:
    // message text, server name
    using Message = QPair<QString, QString>;

    static constexpr int DefaultReplyTimeout = 5000;

    explicit JovIpcClient(const QString &serverName, QObject *parent = nullptr);

    [[nodiscard]] QString serverName() const;
    void setServerName(const QString &name);
    // Longest wait in ms from send() to the whole reply; then SocketTimeoutError is reported.
    [[nodiscard]] int replyTimeout() const;
    void setReplyTimeout(int ms);

signals:
    void recieved(QString message);
    void errorOccured(QLocalSocket::LocalSocketError error);
    void stateChanged(QLocalSocket::LocalSocketState state);

public slots:
    bool send(const QString &message, const QString &name = QString());

private slots:
    void onConnected();
    void onRecieved();
    void onErrorOccured(QLocalSocket::LocalSocketError error);
    void onStateChanged(QLocalSocket::LocalSocketState state);
    void onTimeout();

private:
    QLocalSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QString m_serverName;
    QList<Message> m_queue;
};

} // namespace Pyra
