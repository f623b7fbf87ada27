#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

namespace Pyra {

class JovConfig;
class JovIpcServerAsync;

// Starts the window's IPC server and passes on the requests the application acts upon; one link
// of the quit chain.
class JovIpcManager : public QObject
{
    Q_OBJECT
public:
    explicit JovIpcManager(JovConfig *config, QObject *parent = nullptr);

    [[nodiscard]] JovIpcServerAsync *server() const;

signals:
    void finished();
    void reqGetPlayingStatus(int *status);
    void reqQuitApp();
    void reqSetRect(QRect rect);
    void reqMoveToScreen(QPoint pos);
    void reqSetWindowState(int state);
    void reqSetWindowPinning(bool pinning);

public slots:
    void quit();
    void startServer();

private slots:
    void onServerStopped();
    void onServerThreadDestroyed();
    void resGetPlayingStatus(int *status);
    void onReqMoveToScreen(QPoint pos);
    void onReqQuitApp();
    void onReqSetRect(QRect rect);
    void onReqSetWindowState(int state);
    void onReqSetWindowPinning(bool pinning);

private:
    QPointer<JovConfig> m_config;
    JovIpcServerAsync *m_server = nullptr;
    bool m_quitting = false;
};

} // namespace Pyra
