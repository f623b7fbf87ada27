#pragma once

#include "JovSubWindowItem.h"

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcJovWindows)

namespace Pyra {

class JovConfig;

// The main window's worker for its sub windows: starts and stops their processes, probes them
// about ten times a second, sends them window commands and compares their database rows with
// what it knows. Lives on a thread of its own; everything it finds leaves as signals.
class JovWindowMonitor : public QObject
{
    Q_OBJECT
public:
    using ItemMap = QMap<QString, JovSubWindowItem>;

    explicit JovWindowMonitor(QObject *parent = nullptr);
    ~JovWindowMonitor() override;

    [[nodiscard]] bool enabled() const;
    [[nodiscard]] bool paused() const;
    [[nodiscard]] ItemMap items() const;
    void setItems(const ItemMap &items);
    [[nodiscard]] JovConfig *config() const;
    void setConfig(JovConfig *config);
    // The program started for a sub window; the player's own executable unless set.
    [[nodiscard]] QString program() const;
    void setProgram(const QString &program);

    [[nodiscard]] qsizetype getStartQueueSize() const;
    [[nodiscard]] qsizetype getStopQueueSize() const;
    void enqueueStartQueue(const QString &wid);
    void enqueueStopQueue(const QString &wid);
    [[nodiscard]] QString dequeueStartQueue();
    [[nodiscard]] QString dequeueStopQueue();

    void startProcess(const QString &wid);
    void stopProcess(const QString &wid);
    void monitorProcessRunning();

signals:
    void windowProcessRunningChanged(QString wid, bool isRunning);
    void windowProcessConnectionSucceed(QString wid);
    void windowProcessConnectionFailed(QString wid);
    void failedToStartWindowProcess(QString wid, QString message);
    void failedToStopWindowProcess(QString wid, QString message);
    void stopWindowProcessAccepted(QString wid);
    void finished();
    void started();
    void nameUpdated(QString wid, QString name);
    void rectUpdated(QString wid, QRect rect);
    void autoStartUpdated(QString wid, bool autoStart);
    void stateUpdated(QString wid, int state);
    void windowPinningUpdated(QString wid, bool pinning);
    void itemAdded(QList<Pyra::JovSubWindowItem> items);
    void itemRemoved(QList<QString> wids);
    void itemsModified(qsizetype newCount);
    void failedToSendCommandSetRect(QRect rect, QString id, QString message);
    void failedToSendCommandMoveToScreen(QPoint pos, QString id, QString message);
    void failedToSendCommandSetWindowState(int state, QString id, QString message);
    void failedToSendCommandSetWindowPinning(bool pinning, QString id, QString message);

public slots:
    void startWindowProcess(QString wid);
    void startWindowProcesses(QList<QString> widList);
    void stopWindowProcess(QString wid);
    void stopWindowProcesses(QList<QString> widList);
    void startMainLoop();
    void stopMainLoop();
    void setEnabled(bool newEnabled);
    void setPaused(bool newPaused);
    void quit();
    void sendCommandSetRect(QRect rect, QString wid);
    void sendCommnadMoveToScreen(QPoint pos, QString wid);
    void sendCommandSetWindowState(int state, QString wid);
    void sendCommandSetWindowPinning(bool pinning, QString wid);
    void monitorDatabase();

private slots:
    void mainLoop();

private:
    // reply: false on a transport error; then the info is empty
    using ReplyHandler = std::function<void(bool replied, const QString &command, const QString &parameter)>;
    // One request through a new client; the handler runs exactly once.
    void sendRequest(const QString &wid, const QString &command, const QString &parameter, ReplyHandler handler);
    void sendWindowCommand(const QString &wid, const QString &command, const QString &parameter,
        const QString &rejectedMessage, std::function<void(const QString &message)> fail);
    [[nodiscard]] QString senderId() const;
    void probe();
    void endTurn();

    mutable QMutex m_enabledMutex;
    bool m_enabled = false;
    bool m_quitRequested = false;
    mutable QMutex m_pausedMutex;
    bool m_paused = false;
    mutable QMutex m_startQueueMutex;
    QStringList m_startQueue;
    mutable QMutex m_stopQueueMutex;
    QStringList m_stopQueue;
    // recursive: a receiver connected directly may read the items while a comparison reports
    mutable QRecursiveMutex m_itemsMutex;
    ItemMap m_items;
    QMutex m_databaseMutex;
    QString m_databaseStamp;
    JovConfig *m_config = nullptr;
    QString m_program;
    // windows whose last probe has not ended; touched on the monitor's thread only
    QSet<QString> m_probing;
};

} // namespace Pyra
