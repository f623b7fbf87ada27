#pragma once

#include "ZibClock.h"
#include "ZibDataInfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <atomic>

class QThread;
class QTimer;

namespace Nerot {

// Evaluates the schedule once every whole second on a worker thread of its own: publishes the content slot in
// force and runs the triggers that fall due. The object its user creates is the front; it drives a worker
// object of the same class.
class ZibScheduler : public QObject
{
    Q_OBJECT
public:
    struct RegisteredProcess
    {
        qint64 pid = 0;
        QString path;
        QDateTime startTime;
    };

    explicit ZibScheduler(QObject *parent = nullptr);
    ~ZibScheduler() override;

    void start();
    void stop();
    [[nodiscard]] bool running() const;

    void setSchedulePath(const QString &path);
    [[nodiscard]] QString schedulePath() const;
    void setUseHolidayInSchedule(bool use);
    void setLocale(const QLocale &locale);
    // Whether a look-up that fails (no schedule file, no schedule in it) is written to the log, once
    // per error; on by default. Off while the window does not use the schedule.
    void setLookUpErrorsLogged(bool logged);
    // Replaces the source of the current time (the system clock by default); taken over by the next start.
    void setClock(const QSharedPointer<ZibClock> &clock);

    [[nodiscard]] ZibDataInfo::TimeInfo currentTimeInfo() const;
    void setCurrentTimeInfo(const ZibDataInfo::TimeInfo &timeInfo);

    void registerProcess(qint64 pid, const QString &path);
    void unregisterProcess(qint64 pid);
    // One pass over the registered processes on the worker's thread.
    void monitorProcesses();

    [[nodiscard]] static ZibDataInfo::TimeInfo getCurrentUrlTimeInfoByDirect(
        const QString &path, const QLocale &locale, bool useHolidayInSchedule);

signals:
    void started();
    void stopped();
    void runningChanged(bool running);
    void enabeledChanged(bool enabled);
    void workerThreadFinished();
    void schedulePathChanged(QString path);
    void nextScheduleDecided(QString dirPath, QDateTime dateTime);
    void currentTimeInfoChanged(Nerot::ZibDataInfo::TimeInfo timeInfo);

private slots:
    void p_start();
    void p_stop();
    void p_work();
    void p_setSchedulePath(QString path);
    void p_setUseHolidayInSchedule(bool use);
    void p_setLocale(QLocale locale);
    void p_monitorProcesses();
    void p_registerProcess(qlonglong pid, QString path);
    void p_unregisterProcess(qlonglong pid);

private:
    // What identifies one falling due of a trigger row: the day, the row's start and the row.
    struct TriggerKey
    {
        QDate date;
        QTime startTime;
        qint64 rowId = -1;
        bool operator<(const TriggerKey &other) const;
    };

    Q_INVOKABLE void p_setCurrentTimeInfo(const Nerot::ZibDataInfo::TimeInfo &timeInfo);
    void p_publishTimeInfo(const ZibDataInfo::TimeInfo &timeInfo, bool evenIfEqual);
    void p_warnWithoutTerritory(const QString &path, const QLocale &locale);
    void p_executeTrigger(
        const ZibDataInfo::TimeInfo &timeInfo, const QDateTime &dueAt, const QString &path);
    void p_warnSkippedTriggers(
        const ZibDataInfo::TimeInfo &timeInfo, const QDateTime &dueAt, const QString &path);
    void p_runDueTriggers(const QDateTime &now,
        const QMap<ZibDefs::TimeInfoTypes, ZibDataInfo::TimeInfo> &result, const QString &path,
        const QLocale &locale, bool useHoliday);
    void p_dropTimer();
    void p_endRun();
    void p_setRunning(bool running);

    [[nodiscard]] QString p_schedulePath() const;
    [[nodiscard]] bool p_useHolidayInSchedule() const;
    [[nodiscard]] QLocale p_locale() const;
    [[nodiscard]] bool p_running() const;
    [[nodiscard]] ZibDataInfo::TimeInfo p_currentTimeInfo() const;
    [[nodiscard]] QSharedPointer<ZibClock> p_clock() const;

    [[nodiscard]] RegisteredProcess p_takeRegisteredProcess(qint64 pid);
    [[nodiscard]] RegisteredProcess p_getRegisteredProcess(qint64 pid) const;
    [[nodiscard]] QList<qint64> p_getAllPidInRegisteredProcesses() const;

    [[nodiscard]] bool workerIsHere() const;

    ZibScheduler *m_worker = nullptr;
    QMutex m_startStopLock;
    mutable QMutex m_runningLock;
    bool m_running = false;
    QThread *m_homeThread;
    QTimer *m_timer = nullptr;
    QString m_schedulePath;
    mutable QMutex m_pathLock;
    bool m_useHolidayInSchedule = true;
    mutable QMutex m_holidayLock;
    QLocale m_locale;
    mutable QMutex m_localeLock;
    mutable QMutex m_currentLock;
    ZibDataInfo::TimeInfo m_currentTimeInfo;
    QMap<TriggerKey, ZibDataInfo::TimeInfo> m_executedTriggers;
    QHash<qint64, RegisteredProcess> m_registeredProcesses;
    mutable QMutex m_registryLock;
    ZibScheduler *m_front = nullptr;

    // front: the thread of the current or last run
    QPointer<QThread> m_workerThread;
    // front: stop() was called since the last start; a start asked for meanwhile is pending
    bool m_stopRequested = false;
    bool m_startPending = false;
    // worker, under the start/stop lock: threads of the executers it started
    QList<QPointer<QThread>> m_executerThreads;

    QSharedPointer<ZibClock> m_clock;
    mutable QMutex m_clockLock;
    // worker, under the start/stop lock: the moment of the last evaluation whose triggers were run
    QDateTime m_lastEvaluation;
    QString m_lastWarning;
    // worker, under the start/stop lock: the look-up error last written to the log
    QString m_loggedWarning;
    // front and worker: setLookUpErrorsLogged
    std::atomic<bool> m_lookUpErrorsLogged { true };
    // worker, under the start/stop lock: the file and locale last warned about for want of a territory
    QString m_territoryWarning;
};

} // namespace Nerot
