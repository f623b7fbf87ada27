#include "ZibScheduler.h"

#include "JovLog.h"
#include "MacOSNative.h"
#include "ZibExecuter.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <tuple>

Q_LOGGING_CATEGORY(lcZibScheduler, "vistrela.scheduling.scheduler")

namespace Nerot {

namespace {

// How far back an evaluation looks for triggers it has not seen (late ticks, small clock steps); a larger
// forward step, such as a wake from sleep, skips the gap.
constexpr int CatchUpSeconds = 180;

QDateTime wholeSecond(const QDateTime &moment)
{
    return moment.addMSecs(-moment.time().msec());
}

} // namespace

bool ZibScheduler::TriggerKey::operator<(const TriggerKey &other) const
{
    return std::tie(date, startTime, rowId) < std::tie(other.date, other.startTime, other.rowId);
}

ZibScheduler::ZibScheduler(QObject *parent)
    : QObject(parent)
    , m_homeThread(thread())
    , m_clock(QSharedPointer<ZibClock>::create())
{
    qRegisterMetaType<Nerot::ZibDataInfo::TimeInfo>("Nerot::ZibDataInfo::TimeInfo");
    qRegisterMetaType<Nerot::ZibExecutableInfo>("Nerot::ZibExecutableInfo");
}

ZibScheduler::~ZibScheduler()
{
    if (!m_worker)
        return;
    {
        // an evaluation in progress finishes before the worker forgets its front
        QMutexLocker locker(&m_worker->m_startStopLock);
        m_worker->m_front = nullptr;
    }
    // end a run and wait until its thread is gone: the worker returns here and is released with us
    if (!workerIsHere())
        QMetaObject::invokeMethod(m_worker, "p_stop", Qt::QueuedConnection);
    if (m_workerThread)
        m_workerThread->wait();
    QList<QPointer<QThread>> executerThreads;
    {
        QMutexLocker locker(&m_worker->m_startStopLock);
        executerThreads = m_worker->m_executerThreads;
    }
    // the executers end by themselves after their last pass
    for (const QPointer<QThread> &thread : std::as_const(executerThreads)) {
        if (thread)
            thread->wait();
    }
    delete m_worker;
}

bool ZibScheduler::workerIsHere() const
{
    return m_worker && m_worker->thread() == thread();
}

// ---- front ---------------------------------------------------------------------------------------

void ZibScheduler::start()
{
    if (m_worker && (m_worker->p_running() || !workerIsHere())) {
        // a run is on, starting or ending: a start asked for after a stop follows once it has ended
        qCDebug(lcZibScheduler) << "start: a run is still on its own thread";
        if (m_stopRequested)
            m_startPending = true;
        return;
    }
    m_stopRequested = false;
    m_startPending = false;
    if (!m_worker) {
        m_worker = new ZibScheduler;
        m_worker->m_front = this;
        connect(
            m_worker, &ZibScheduler::currentTimeInfoChanged, this,
            [this](const Nerot::ZibDataInfo::TimeInfo &timeInfo) { emit currentTimeInfoChanged(timeInfo); },
            Qt::QueuedConnection);
        connect(
            m_worker, &ZibScheduler::started, this, [this] { emit started(); }, Qt::QueuedConnection);
        connect(
            m_worker, &ZibScheduler::stopped, this,
            [this] {
                emit stopped();
                if (m_startPending && workerIsHere())
                    start();
            },
            Qt::QueuedConnection);
    }
    // the last run's thread may still be inside the stop it reported; the worker moves only once it has ended
    if (m_workerThread)
        m_workerThread->wait();
    m_worker->p_setSchedulePath(p_schedulePath());
    m_worker->p_setUseHolidayInSchedule(p_useHolidayInSchedule());
    m_worker->p_setLocale(p_locale());
    m_worker->m_lookUpErrorsLogged = m_lookUpErrorsLogged.load();
    {
        const QSharedPointer<ZibClock> clock = p_clock();
        QMutexLocker locker(&m_worker->m_clockLock);
        m_worker->m_clock = clock;
    }

    auto *thread = new QThread;
    connect(thread, &QThread::started, m_worker, &ZibScheduler::p_start);
    // the thread ends with the run, also while this thread is busy
    connect(m_worker, &ZibScheduler::stopped, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(
        thread, &QThread::finished, this, [this] { emit workerThreadFinished(); }, Qt::QueuedConnection);
    m_workerThread = thread;
    m_worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

void ZibScheduler::stop()
{
    m_startPending = false;
    m_stopRequested = true;
    if (!m_worker) {
        emit stopped();
        return;
    }
    if (workerIsHere())
        m_worker->p_stop();
    else
        QMetaObject::invokeMethod(m_worker, "p_stop", Qt::QueuedConnection);
}

bool ZibScheduler::running() const
{
    return m_worker && m_worker->p_running();
}

void ZibScheduler::setSchedulePath(const QString &path)
{
    {
        QMutexLocker locker(&m_pathLock);
        if (m_schedulePath == path)
            return;
        m_schedulePath = path;
    }
    if (m_worker) {
        if (workerIsHere())
            m_worker->p_setSchedulePath(path);
        else
            QMetaObject::invokeMethod(
                m_worker, "p_setSchedulePath", Qt::QueuedConnection, Q_ARG(QString, path));
    }
    emit schedulePathChanged(path);
}

QString ZibScheduler::schedulePath() const
{
    return m_worker ? m_worker->p_schedulePath() : p_schedulePath();
}

void ZibScheduler::setUseHolidayInSchedule(bool use)
{
    {
        QMutexLocker locker(&m_holidayLock);
        if (m_useHolidayInSchedule == use)
            return;
        m_useHolidayInSchedule = use;
    }
    if (!m_worker)
        return;
    if (workerIsHere())
        m_worker->p_setUseHolidayInSchedule(use);
    else
        QMetaObject::invokeMethod(
            m_worker, "p_setUseHolidayInSchedule", Qt::QueuedConnection, Q_ARG(bool, use));
}

void ZibScheduler::setLocale(const QLocale &locale)
{
    {
        QMutexLocker locker(&m_localeLock);
        if (m_locale == locale)
            return;
        m_locale = locale;
    }
    if (!m_worker)
        return;
    if (workerIsHere())
        m_worker->p_setLocale(locale);
    else
        QMetaObject::invokeMethod(m_worker, "p_setLocale", Qt::QueuedConnection, Q_ARG(QLocale, locale));
}

void ZibScheduler::setLookUpErrorsLogged(bool logged)
{
    m_lookUpErrorsLogged = logged;
    if (m_worker)
        m_worker->m_lookUpErrorsLogged = logged;
}

void ZibScheduler::setClock(const QSharedPointer<ZibClock> &clock)
{
    QMutexLocker locker(&m_clockLock);
    m_clock = clock ? clock : QSharedPointer<ZibClock>::create();
}

ZibDataInfo::TimeInfo ZibScheduler::currentTimeInfo() const
{
    return m_worker ? m_worker->p_currentTimeInfo() : ZibDataInfo::TimeInfo();
}

void ZibScheduler::setCurrentTimeInfo(const ZibDataInfo::TimeInfo &timeInfo)
{
    if (!m_worker)
        return;
    if (workerIsHere())
        m_worker->p_setCurrentTimeInfo(timeInfo);
    else
        QMetaObject::invokeMethod(m_worker, "p_setCurrentTimeInfo", Qt::QueuedConnection,
            Q_ARG(Nerot::ZibDataInfo::TimeInfo, timeInfo));
}

void ZibScheduler::registerProcess(qint64 pid, const QString &path)
{
    if (!m_worker)
        return;
    if (workerIsHere())
        m_worker->p_registerProcess(pid, path);
    else
        QMetaObject::invokeMethod(
            m_worker, "p_registerProcess", Qt::QueuedConnection, Q_ARG(qlonglong, pid), Q_ARG(QString, path));
}

void ZibScheduler::unregisterProcess(qint64 pid)
{
    if (!m_worker)
        return;
    if (workerIsHere()) {
        QMutexLocker locker(&m_worker->m_registryLock);
        m_worker->m_registeredProcesses.remove(pid);
    } else {
        QMetaObject::invokeMethod(
            m_worker, "p_unregisterProcess", Qt::QueuedConnection, Q_ARG(qlonglong, pid));
    }
}

void ZibScheduler::monitorProcesses()
{
    if (!m_worker)
        return;
    if (workerIsHere())
        m_worker->p_monitorProcesses();
    else
        QMetaObject::invokeMethod(m_worker, "p_monitorProcesses", Qt::QueuedConnection);
}

ZibDataInfo::TimeInfo ZibScheduler::getCurrentUrlTimeInfoByDirect(
    const QString &path, const QLocale &locale, bool useHolidayInSchedule)
{
    ZibDataInfo::ErrorInfo error;
    const auto result = ZibDataInfo::getTimeInfoBySpecifyTime(
        QDateTime::currentDateTime(), path, locale, useHolidayInSchedule, &error);
    if (error.hasError) {
        Pyra::JovLog::warn(error.message);
        return {};
    }
    return result.value(ZibDefs::TIT_Url);
}

// ---- worker --------------------------------------------------------------------------------------

void ZibScheduler::p_start()
{
    QMutexLocker locker(&m_startStopLock);
    p_setRunning(true);
    m_lastEvaluation = QDateTime();
    m_lastWarning.clear();
    m_loggedWarning.clear();
    QTimer::singleShot(0, this, &ZibScheduler::p_work);
    emit started();
}

void ZibScheduler::p_stop()
{
    QMutexLocker locker(&m_startStopLock);
    if (!p_running()) {
        // away from home a run is still ending: its end reports the stop
        if (thread() == m_homeThread)
            emit stopped();
        return;
    }
    p_setRunning(false);
    // with no timer armed yet, the pending first evaluation ends the run
    if (m_timer) {
        p_dropTimer();
        p_endRun();
    }
}

void ZibScheduler::p_endRun()
{
    // home first: whoever hears stopped() may start the next run at once
    moveToThread(m_homeThread);
    emit stopped();
}

void ZibScheduler::p_dropTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

void ZibScheduler::p_work()
{
    QMutexLocker locker(&m_startStopLock);
    p_dropTimer();
    if (!p_running()) {
        p_endRun();
        return;
    }

    // one reading of the clock per evaluation; the time spent since is measured on its own
    QElapsedTimer elapsed;
    elapsed.start();
    const QDateTime now = p_clock()->now();
    const QString path = p_schedulePath();
    const QLocale locale = p_locale();
    const bool useHoliday = p_useHolidayInSchedule();

    ZibDataInfo::ErrorInfo error;
    const auto result = ZibDataInfo::getTimeInfoBySpecifyTime(now, path, locale, useHoliday, &error);
    if (error.hasError) {
        // a missing or empty schedule stays so until someone changes it: say so once, not every second,
        // and not while nobody uses the schedule
        if (!m_lookUpErrorsLogged) {
            m_loggedWarning.clear();
        } else if (error.message != m_loggedWarning) {
            Pyra::JovLog::warn(error.message);
            m_loggedWarning = error.message;
        }
        m_lastWarning = error.message;
    } else {
        // the last entry stayed in force through the error, while a look-up made meanwhile found none:
        // the entry is announced again, changed or not
        const bool recovered = !m_lastWarning.isEmpty();
        m_lastWarning.clear();
        m_loggedWarning.clear();
        if (result.contains(ZibDefs::TIT_Url))
            p_publishTimeInfo(result.value(ZibDefs::TIT_Url), recovered);
        p_warnWithoutTerritory(path, locale);
        p_runDueTriggers(now, result, path, locale, useHoliday);
    }

    if (!p_running()) {
        p_endRun();
        return;
    }
    const QDateTime t = now.addMSecs(elapsed.elapsed());
    const int interval = 1000 - t.time().msec();
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ZibScheduler::p_work);
    m_timer->start(interval);
}

// A trigger row matches only in the first second of its start, so every whole second since the last
// evaluation is looked at: a late, early or doubled tick neither skips nor repeats a trigger.
void ZibScheduler::p_runDueTriggers(const QDateTime &now,
    const QMap<ZibDefs::TimeInfoTypes, ZibDataInfo::TimeInfo> &result, const QString &path,
    const QLocale &locale, bool useHoliday)
{
    QDateTime from = m_lastEvaluation.isValid() ? m_lastEvaluation : now.addSecs(-1);
    if (from.secsTo(now) > CatchUpSeconds)
        from = now.addSecs(-1);
    m_lastEvaluation = now;

    const QDateTime current = wholeSecond(now);
    QDateTime second = wholeSecond(from);
    if (second <= from)
        second = second.addSecs(1);
    for (; second <= now; second = second.addSecs(1)) {
        if (second == current) {
            if (result.contains(ZibDefs::TIT_Trigger))
                p_executeTrigger(result.value(ZibDefs::TIT_Trigger), second, path);
            continue;
        }
        ZibDataInfo::ErrorInfo error;
        const auto missed = ZibDataInfo::getTimeInfoBySpecifyTime(second, path, locale, useHoliday, &error);
        if (!error.hasError && missed.contains(ZibDefs::TIT_Trigger))
            p_executeTrigger(missed.value(ZibDefs::TIT_Trigger), second, path);
    }

    // one run per trigger and calendar day, also when the clock goes back over it (autumn's repeated
    // hour); yesterday's runs are kept for the catch-up over midnight
    const QDate oldestKept = now.date().addDays(-1);
    while (!m_executedTriggers.isEmpty() && m_executedTriggers.firstKey().date < oldestKept)
        m_executedTriggers.erase(m_executedTriggers.begin());
    // runs dated after tomorrow came from a clock that was ahead: they hold back no later slot; a
    // clock set back over midnight still finds today's runs as tomorrow's
    const QDate newestKept = now.date().addDays(1);
    while (!m_executedTriggers.isEmpty() && m_executedTriggers.lastKey().date > newestKept)
        m_executedTriggers.erase(std::prev(m_executedTriggers.end()));
}

void ZibScheduler::p_executeTrigger(
    const ZibDataInfo::TimeInfo &timeInfo, const QDateTime &dueAt, const QString &path)
{
    if (!timeInfo.isValid())
        return;
    const TriggerKey key { dueAt.date(), timeInfo.startTime, timeInfo.rowId };
    if (m_executedTriggers.contains(key))
        return;
    m_executedTriggers.insert(key, timeInfo);
    p_warnSkippedTriggers(timeInfo, dueAt, path);

    auto *executer = new ZibExecuter(timeInfo.executableInfo, m_front);
    auto *thread = new QThread;
    // the thread object is handed to the home thread, which outlives this run
    thread->moveToThread(m_homeThread);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(executer, &QObject::destroyed, thread, &QThread::quit, Qt::DirectConnection);
    connect(executer, &ZibExecuter::finished, executer, &QObject::deleteLater, Qt::QueuedConnection);
    connect(thread, &QThread::started, executer, &ZibExecuter::start, Qt::QueuedConnection);
    executer->moveToThread(thread);
    m_executerThreads.removeAll(QPointer<QThread>());
    m_executerThreads << thread;
    thread->start(QThread::InheritPriority);
}

// The look-up takes the first trigger row due; any other row due in the same minute does not run.
void ZibScheduler::p_warnSkippedTriggers(
    const ZibDataInfo::TimeInfo &timeInfo, const QDateTime &dueAt, const QString &path)
{
    const QList<ZibDataInfo::TimeInfo> due = ZibDataInfo::getTriggerTimeInfoList(
        path, timeInfo.date, ZibDataInfo::timeToMinutes(dueAt.time()), timeInfo.dateType);
    QStringList skipped;
    for (const ZibDataInfo::TimeInfo &other : due) {
        if (other.rowId != timeInfo.rowId)
            skipped << tr("\"%1\" (row %2)").arg(other.name, QString::number(other.rowId));
    }
    if (skipped.isEmpty())
        return;
    Pyra::JovLog::warn(tr("Several triggers are due at %1; only \"%2\" (row %3) runs. Skipped: %4")
                           .arg(dueAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")), timeInfo.name,
                               QString::number(timeInfo.rowId), skipped.join(QStringLiteral(", "))));
}

void ZibScheduler::p_setCurrentTimeInfo(const Nerot::ZibDataInfo::TimeInfo &timeInfo)
{
    p_publishTimeInfo(timeInfo, false);
}

void ZibScheduler::p_publishTimeInfo(const ZibDataInfo::TimeInfo &timeInfo, bool evenIfEqual)
{
    QMutexLocker locker(&m_currentLock);
    if (m_currentTimeInfo == timeInfo && !evenIfEqual)
        return;
    m_currentTimeInfo = timeInfo;
    emit currentTimeInfoChanged(m_currentTimeInfo);
}

// Holidays are matched on the locale's territory; the C locale (a service started without LANG) has none.
void ZibScheduler::p_warnWithoutTerritory(const QString &path, const QLocale &locale)
{
    if (locale.territory() != QLocale::AnyTerritory)
        return;
    const QString key = path + QLatin1Char('\n') + locale.name();
    if (key == m_territoryWarning || !ZibDataInfo::hasHolidayEntries(path))
        return;
    m_territoryWarning = key;
    Pyra::JovLog::warn(tr("The locale \"%1\" has no territory, so the holidays of a territory do not apply to "
                          "the schedule. Choose a locale with the --locale option, for example --locale ja_JP.")
                           .arg(locale.name()));
}

void ZibScheduler::p_setSchedulePath(QString path)
{
    QMutexLocker locker(&m_pathLock);
    if (m_schedulePath == path)
        return;
    m_schedulePath = path;
    emit schedulePathChanged(path);
}

void ZibScheduler::p_setUseHolidayInSchedule(bool use)
{
    QMutexLocker locker(&m_holidayLock);
    m_useHolidayInSchedule = use;
}

void ZibScheduler::p_setLocale(QLocale locale)
{
    QMutexLocker locker(&m_localeLock);
    m_locale = locale;
}

void ZibScheduler::p_setRunning(bool running)
{
    {
        QMutexLocker locker(&m_runningLock);
        if (m_running == running)
            return;
        m_running = running;
    }
    emit runningChanged(running);
}

QString ZibScheduler::p_schedulePath() const
{
    QMutexLocker locker(&m_pathLock);
    return m_schedulePath;
}

bool ZibScheduler::p_useHolidayInSchedule() const
{
    QMutexLocker locker(&m_holidayLock);
    return m_useHolidayInSchedule;
}

QLocale ZibScheduler::p_locale() const
{
    QMutexLocker locker(&m_localeLock);
    return m_locale;
}

bool ZibScheduler::p_running() const
{
    QMutexLocker locker(&m_runningLock);
    return m_running;
}

ZibDataInfo::TimeInfo ZibScheduler::p_currentTimeInfo() const
{
    QMutexLocker locker(&m_currentLock);
    return m_currentTimeInfo;
}

QSharedPointer<ZibClock> ZibScheduler::p_clock() const
{
    QMutexLocker locker(&m_clockLock);
    return m_clock;
}

// ---- process registry ----------------------------------------------------------------------------

void ZibScheduler::p_registerProcess(qlonglong pid, QString path)
{
    QMutexLocker locker(&m_registryLock);
    Pyra::JovLog::notice(QStringLiteral("p_registerProcess: %1, %2").arg(QString::number(pid), path));
    m_registeredProcesses.insert(pid, RegisteredProcess { pid, path, QDateTime::currentDateTime() });
}

void ZibScheduler::p_unregisterProcess(qlonglong pid)
{
    QMutexLocker locker(&m_registryLock);
    m_registeredProcesses.remove(pid);
}

ZibScheduler::RegisteredProcess ZibScheduler::p_takeRegisteredProcess(qint64 pid)
{
    QMutexLocker locker(&m_registryLock);
    return m_registeredProcesses.take(pid);
}

ZibScheduler::RegisteredProcess ZibScheduler::p_getRegisteredProcess(qint64 pid) const
{
    QMutexLocker locker(&m_registryLock);
    return m_registeredProcesses.value(pid);
}

QList<qint64> ZibScheduler::p_getAllPidInRegisteredProcesses() const
{
    QMutexLocker locker(&m_registryLock);
    return m_registeredProcesses.keys();
}

void ZibScheduler::p_monitorProcesses()
{
    const QList<qint64> pids = p_getAllPidInRegisteredProcesses();
    qCDebug(lcZibScheduler) << "monitorProcesses() " << pids;
    for (const qint64 pid : pids) {
        if (MacOSNative::isProcessRunning(pid))
            continue;
        const RegisteredProcess process = p_takeRegisteredProcess(pid);
        if (process.pid == 0 || process.path.isEmpty())
            continue;
        Pyra::JovLog::notice(
            QStringLiteral("Process \"%1\" (PID %2) has exited. (Started at %3)")
                .arg(process.path, QString::number(process.pid), process.startTime.toString(Qt::ISODate)));
    }
}

} // namespace Nerot
