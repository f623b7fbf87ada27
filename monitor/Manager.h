#pragma once

#include "JovPmDefs.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class QThread;

// Supervises the player's window processes from a thread of its own: probes every target once a
// second and restarts a window whose probes have failed for more than 3000 ms.
class Manager : public QObject
{
    Q_OBJECT
public:
    enum States {
        Idle = 0,
        Starting = 2,
        Running = 3,
        Paused = 4,
        Stopping = 5,
        Stopped = 6,
    };
    Q_ENUM(States)

    class MonitoringInfo
    {
    public:
        MonitoringInfo() = default;
        MonitoringInfo(JovPmDefs::ProcessStates state, qint64 pid, bool processing, bool valid)
            : m_state(state), m_pid(pid), m_processing(processing), m_valid(valid) {}

        [[nodiscard]] JovPmDefs::ProcessStates state() const { return m_state; }
        void setState(JovPmDefs::ProcessStates state) { m_state = state; }
        [[nodiscard]] qint64 pid() const { return m_pid; }
        void setPid(qint64 pid) { m_pid = pid; }
        [[nodiscard]] bool processing() const { return m_processing; }
        void setProcessing(bool processing) { m_processing = processing; }
        [[nodiscard]] bool valid() const { return m_valid; }
        void setValid(bool valid) { m_valid = valid; }
        [[nodiscard]] int failureCount() const { return m_failureCount; }
        void setFailureCount(int count) { m_failureCount = count; }
        [[nodiscard]] QDateTime failureTime() const { return m_failureTime; }
        // a valid time also starts the monotonic count of how long the failure has lasted
        void setFailureTime(const QDateTime &time)
        {
            m_failureTime = time;
            if (time.isValid())
                m_failureClock.start();
            else
                m_failureClock.invalidate();
        }
        // ms since the failure was noted, -1 when none is; a clock set back or ahead does not change it
        [[nodiscard]] qint64 failureAge() const { return m_failureClock.isValid() ? m_failureClock.elapsed() : -1; }

    private:
        JovPmDefs::ProcessStates m_state = JovPmDefs::Unmonitoring;
        qint64 m_pid = -1;
        bool m_processing = false;
        bool m_valid = false;
        int m_failureCount = 0;
        QDateTime m_failureTime;
        QElapsedTimer m_failureClock;
    };

    static constexpr int CheckInterval = 1000;
    static constexpr qint64 RestartAfterMs = 3000;
    static constexpr int StartWaitMs = 30000;
    static constexpr int StartRetryPauseMs = 500;

    explicit Manager(QObject *parent = nullptr);
    ~Manager() override;

    [[nodiscard]] bool running() const;
    [[nodiscard]] States state() const;
    [[nodiscard]] bool isProcessing() const;
    [[nodiscard]] bool isProcessing(const QString &wid) const;
    [[nodiscard]] MonitoringInfo getMonitoringInfo(const QString &wid) const;
    [[nodiscard]] int getMonioringFailureCount(const QString &wid) const;
    void setMonitoringFailureCount(const QString &wid, int count);
    [[nodiscard]] QDateTime getMonitoringFailureTime(const QString &wid) const;
    void setMonitoringFailureTime(const QString &wid, const QDateTime &time);
    void setProcessing(const QString &wid, bool processing);
    void setMonitoringStateAndProcessing(const QString &wid, JovPmDefs::ProcessStates state, bool processing);

    // The player's executable: "Vistrela" three folders above this program's folder.
    [[nodiscard]] static QString defaultPlayerProgram();
    [[nodiscard]] QString playerProgram() const;
    void setPlayerProgram(const QString &path);
    // Longest wait for the answer to a quit command.
    void setStopReplyTimeout(int ms);
    // The player's settings database, where a window's row is looked up before it is restarted.
    void setDatabasePath(const QString &path);

signals:
    void stateChanged(Manager::States state);
    void finished();
    void failedToStartProcess(QString wid, QString msg);
    void failedToStopProcess(QString wid, QString msg);
    void succeededToStartProcess(QString wid);
    void succeededToStopProcess(QString wid);
    void failedToFindProcessWorking(QString wid);
    void succeededToFindProcessWorking(QString wid);
    void processUnmonitored(QString wid);
    // A probe found the window's server taking no connections (once per outage), and later again.
    void processNotAnswering(QString wid);
    void processAnsweringAgain(QString wid);
    void monitoringTargetAdded(QString wid);
    void monitoringTargetsAdded(QList<QString> wids);
    void monitoringTargetRemoved(QString wid);
    void monitoringTargetsRemoved(QList<QString> wids);

public slots:
    void start();
    void pause();
    void stop();
    void quit();
    void addMonitoringTarget(QString wid);
    void addMonitoringTargets(QList<QString> wids);
    void removeMonitoringTarget(QString wid);
    void removeMonitoringTargets(QList<QString> wids);
    void startProcess(QString wid);
    void stopProcess(QString wid, bool preChecking = true);
    void monitorProcess(QString wid);
    void setMonitoringState(QString wid, JovPmDefs::ProcessStates state);
    void setMonitoringPid(QString wid, qint64 pid);
    void setMonitoringPidAndState(QString wid, qint64 pid, JovPmDefs::ProcessStates state);
    void setMonitoringPidAndProcessing(QString wid, qint64 pid, bool processing);
    void moveTimerToThread(QThread *thread);

private slots:
    void monitorProcesses();
    void onFailedToFindProcessWorking(QString wid);
    void onSucceededToFindProcessWorking(QString wid);
    void postStartingProcess(const QString &wid);
    void p_finishWhenIdle();

private:
    void setState(States state);
    void setRunning(bool running);
    // Reads the record (an invalid one when wid is no target), lets change() edit it and writes
    // it back only when it belongs to a target.
    template<typename Change>
    void updateRecord(const QString &wid, Change change);
    // Clears the processing mark and, during quit, looks whether the last busy target is done.
    void finishProcessing(const QString &wid);
    bool refuse(const QString &wid, const char *what) const;
    // True only when the database says so: no row for the window, or not enabled.
    [[nodiscard]] bool windowRowGone(const QString &wid) const;

    QTimer m_timer;
    QMap<QString, MonitoringInfo> m_targets;
    QSet<QString> m_notAnswering; // targets whose last probe found their server taking no connection
    States m_state = Idle;
    mutable QMutex m_mapMutex;
    bool m_running = false;
    mutable QMutex m_runningMutex;

    QString m_playerProgram;
    QString m_databasePath;
    int m_stopReplyTimeout = -1;
    bool m_quitPending = false;
    int m_activeTasks = 0; // waiting tasks on the pool, under the map mutex
    QList<QFuture<void>> m_tasks;
};

Q_DECLARE_METATYPE(Manager::States)
