/*
 * Declares the application's side of the IPC server: public slots start and stop it, the protected
 * slots receive the server's signals on this object's thread, and the signals hand them on to
 * whoever is connected.
 */
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QThread;

namespace Pyra {

class JovIpcServer;

// Owns the IPC server and its thread and carries the server's requests over to the GUI thread:
// value requests by blocking queued connections, everything else queued.
class JovIpcServerAsync : public QObject
{
    Q_OBJECT
public:
    // Stores the two values; no server or thread exists until startServer.
    explicit JovIpcServerAsync(const QString &name, const QString &id, QObject *parent = nullptr);
    ~JovIpcServerAsync() override;

    [[nodiscard]] bool running() const;
    [[nodiscard]] QString id() const;
    void setId(const QString &id);
    [[nodiscard]] QString name() const;
    void setName(const QString &name);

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
    // The signals with a pointer argument expect a directly connected receiver, which fills the
    // value before the emit returns.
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
    // Internal: carries stopServer over to the server's thread.
    void _stopServer();
    // Emitted when the server and its thread object have both been destroyed.
    void serverThreadDestroyed();

public slots:
    void startServer();
    void stopServer();
    void stopServerThread();

protected slots:
    void onDataRecieved(QString data);
    void resReload();
    void resSetPos(QPoint pos);
    void resSetSize(QSize size);
    void resSetRect(QRect rect);
    void resSetWindowState(int state);
    void resSetWindowPinning(bool pinning);
    void resSetName(QString name);
    void resSetDataDir(QString path);
    void resSetAutoStart(bool isStart);
    void resGetRect(QRect *rect);
    void resGetName(QString *name);
    void resGetDataDir(QString *path);
    void resGetAutoStart(bool *isStart);
    void resGetPlayingStatus(int *status);
    void resMoveToScreen(QPoint pos);
    void resStart();
    void resStop();
    void resPause();
    void resQuit();
    void onServerStarted();
    void onServerStartingFailed();
    void onServerStopped();
    void onServerThreadDestroyed();

private:
    QString m_name;
    QString m_id;
    // Turns null by itself when the server is deleted, which happens through the connections made
    // in startServer and not through a parent.
    QPointer<JovIpcServer> m_server;
    QPointer<QThread> m_thread;
    // Set by the first startServer and kept, which makes later calls do nothing.
    bool m_started = false;
};

} // namespace Pyra
