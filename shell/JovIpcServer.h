#pragma once

#include "JovIpcCommand.h"

#include <QLocalServer>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLocalSocket;

namespace Pyra {

class JovWarningLimiter;

// The local server of a window process: one framed request and one framed reply per connection.
// Lives on a thread of its own; requests for the application leave it as signals.
class JovIpcServer : public QLocalServer
{
    Q_OBJECT
public:
    // Longest wait in ms for a connection's whole request frame.
    static constexpr int DefaultReadTimeout = 3000;

    explicit JovIpcServer(const QString &name, const QString &id, QObject *parent = nullptr);

    [[nodiscard]] bool running() const;
    void setRunning(bool running);
    [[nodiscard]] QString id() const;
    void setId(const QString &id);
    [[nodiscard]] int readTimeout() const;
    void setReadTimeout(int ms);
    // Interval in ms of the summary line that stands for repeated refused or unreadable connections.
    [[nodiscard]] int warningInterval() const;
    void setWarningInterval(int ms);

    [[nodiscard]] JovIpcCommand::Info execCommand(const JovIpcCommand::Info &request);

signals:
    void dataRecieved(QString data);
    void reqReload();
    void reqSetPos(QPoint pos);
    void reqSetSize(QSize size);
    void reqSetRect(QRect rect);
    void reqSetWindowState(int state);
    void reqSetWindowPinning(bool pinning);
    void reqSetName(QString name);
    void reqSetDataDir(QString path);
    void reqSetAutoStart(bool isStart);
    void reqGetRunning(bool *isRunning);
    void reqGetRect(QRect *rect);
    void reqGetName(QString *name);
    void reqGetDataDir(QString *path);
    void reqGetAutoStart(bool *isStart);
    void reqGetPlayingStatus(int *status);
    void reqMoveToScreen(QPoint pos);
    void reqStart();
    void reqStop();
    void reqPause();
    void reqQuit();
    void serverStarted();
    void serverStartingFailed();
    void serverStopped();

public slots:
    bool startServer(const QString &name = QString(), const QString &id = QString());
    void stopServer();

private slots:
    void onConnected();
    void startServerWithRepeat(const QString &name, int counter);

private:
    [[nodiscard]] static bool nameIsFree(const QString &name);
    void warnAboutConnection(const QString &text);
    [[nodiscard]] static bool peerIsOwnUser(QLocalSocket *socket, QString *why);
    void readRequest(QLocalSocket *socket);

    QString m_name;
    QString m_id;
    bool m_running = false;
    int m_readTimeout = DefaultReadTimeout;
    JovWarningLimiter *m_connectionWarnings = nullptr;
    mutable QMutex m_mutex;
};

} // namespace Pyra
