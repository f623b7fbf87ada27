/*
 * Collects log lines from any thread and has one thread write them to a file per day. append posts
 * a line to the singleton's thread, where p_append queues it and p_work drains the queue about
 * every 500 ms, handing the lines to p_write. start and stop record what is wanted and post the
 * change; startThread, p_work and finishStop carry the object to a new thread and back to its home
 * thread, with m_runningLock guarding that state. ImmediatelyWrite and the closing notice of stop
 * skip the queue and write on the caller's thread.
 */
#include "JovLog.h"

#include "JovCom.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace Pyra {

// The time is taken on construction: for a queued line that is when p_append runs, not when
// p_write puts it in the file.
JovLog::LogMessage::LogMessage(Levels level, const QString &message)
    : level(level), message(message), time(QDateTime::currentDateTime())
{
}

JovLog::JovLog(QObject *parent)
    : QObject(parent),
      m_homeThread(thread()),
      m_wid(JovCom::wid()),
      m_baseDirectory(defaultBaseDeirectoryPath())
{
    // append calls p_append by name through a queued call, so Qt must know the type by this name
    // to copy the argument into the event.
    qRegisterMetaType<Pyra::JovLog::Levels>("Pyra::JovLog::Levels");
}

JovLog *JovLog::instance()
{
    // Made on first use and never deleted. The thread that makes the first call becomes the home
    // thread, and it needs a running event loop, because finishStop is queued to it. No parent is
    // given, since an object with a parent cannot be moved to another thread.
    static JovLog *const singleton = new JovLog;
    return singleton;
}

void JovLog::start()
{
    JovLog *log = instance();
    {
        QMutexLocker locker(&log->m_runningLock);
        log->m_wanted = true;
    }
    // only the logger's own thread may hand it to a new thread
    if (QThread::currentThread() == log->thread())
        log->startThread();
    else
        QMetaObject::invokeMethod(log, [log] { log->startThread(); }, Qt::QueuedConnection);
}

void JovLog::startThread()
{
    {
        QMutexLocker locker(&m_runningLock);
        if (!m_wanted)
            return; // stopped again before the start came here
        // m_thread stays set from here until finishStop, so a second start never makes a second
        // thread.
        if (m_thread) {
            // A stop is pending or logging already runs: keep or resume the running thread;
            // a thread already on its way out restarts logging once it has gone.
            if (m_stopApplied && !m_ending) {
                // The stop was applied but p_work has not seen it yet; with m_running true again,
                // its next pass simply goes on.
                m_running = true;
                m_stopApplied = false;
            }
            return;
        }
        m_thread = new QThread;
    }
    QThread *thread = m_thread;
    // The lambda runs in the context of this object, which moveToThread below has put on the new
    // thread by the time started is emitted. So onThreadStarted and the timers of p_work belong to
    // the logger thread.
    connect(thread, &QThread::started, this, [this] { onThreadStarted(); });
    // quit() is thread-safe; a direct call ends the thread without waiting for the home thread
    connect(this, &JovLog::stopped, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

void JovLog::onThreadStarted()
{
    if (running())
        return;
    setRunning(true);
    // Runs once control is back in the event loop, so the notice comes after whatever the first
    // p_work pass writes.
    QTimer::singleShot(0, this, [this] { p_write(LogMessage(Level_Notice, tr("Logging started"))); });
    p_work();
    emit started();
}

void JovLog::stop()
{
    JovLog *log = instance();
    bool wanted = false;
    {
        // Reading and clearing m_wanted under one lock lets just one of several concurrent stops
        // see true and write the notice.
        QMutexLocker locker(&log->m_runningLock);
        wanted = log->m_wanted;
        log->m_wanted = false;
    }
    // a second stop while the first one is ending writes nothing more
    if (wanted && log->running())
        log->p_write(LogMessage(Level_Notice, tr("Logging will end")));
    // Queued behind the lines this thread has already posted, so p_append still takes those before
    // p_stop turns logging off.
    QMetaObject::invokeMethod(log, "p_stop", Qt::QueuedConnection);
}

void JovLog::append(Levels level, const QString &text)
{
    JovLog *log = instance();
    // The content switch holds back this one level only; the other levels depend on running()
    // alone.
    if (level == Level_ContentStart && !log->p_contentSwitchEnabled())
        return;
    if (!log->running())
        return;
    QMetaObject::invokeMethod(log, "p_append", Qt::QueuedConnection, Q_ARG(Pyra::JovLog::Levels, level),
                              Q_ARG(QString, text));
}

void JovLog::info(const QString &text) { append(Level_Information, text); }
void JovLog::notice(const QString &text) { append(Level_Notice, text); }
void JovLog::warn(const QString &text) { append(Level_Warning, text); }
void JovLog::crit(const QString &text) { append(Level_Critical, text); }
void JovLog::cStart(const QString &text) { append(Level_ContentStart, text); }

void JovLog::toErrorOutput(const QString &text, const QString &program)
{
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the program
    // name or the text is not taken for a placeholder.
    const QByteArray line = QStringLiteral("%1: %2\n").arg(program, escapeControls(text)).toLocal8Bit();
    // straight to the error output, past a silenced stderr stream; one write, so that lines of two
    // threads do not mix
    for (qsizetype done = 0; done < line.size();) {
        // write may take only part of the line. With 50 bytes to send and 20 taken, done is 20 and
        // the next round sends the other 30; an interrupted call is repeated, another failure
        // gives up the rest.
        const ssize_t written = ::write(STDERR_FILENO, line.constData() + done, size_t(line.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

void JovLog::silenceOtherErrorOutput()
{
    // The libraries write through the stderr stream (libpng's errors, the web engine's log); the
    // error output itself stays open for our own lines and for the programs this process starts.
    FILE *const null = std::fopen("/dev/null", "we");
    if (!null)
        return;
    // What is still buffered in the old stream goes out before the stream is replaced.
    std::fflush(stderr);
    stderr = null;
}

// Opens the file on the calling thread and returns after the attempt to write. The line can
// therefore stand in the file before older ones that still wait in m_queue.
void JovLog::ImmediatelyWrite(Levels level, const QString &text)
{
    JovLog *log = instance();
    if (log->running())
        log->p_write(LogMessage(level, text));
}

QString JovLog::baseDirectory()
{
    JovLog *log = instance();
    QMutexLocker locker(&log->m_valuesLock);
    return log->m_baseDirectory;
}

void JovLog::setBaseDirectory(const QString &path)
{
    JovLog *log = instance();
    QMutexLocker locker(&log->m_valuesLock);
    // no folder is the default one, never the working folder
    log->m_baseDirectory = path.isEmpty() ? defaultBaseDeirectoryPath() : path;
}

int JovLog::retentionDays()
{
    JovLog *log = instance();
    QMutexLocker locker(&log->m_valuesLock);
    return log->m_retentionDays;
}

void JovLog::setRetentionDays(int days)
{
    JovLog *log = instance();
    QMutexLocker locker(&log->m_valuesLock);
    // below 0 even today's file would count as expired
    log->m_retentionDays = qMax(0, days);
}

QString JovLog::wid()
{
    JovLog *log = instance();
    QMutexLocker locker(&log->m_valuesLock);
    return log->m_wid;
}

void JovLog::setWId(const QString &wid)
{
    JovLog *log = instance();
    QMutexLocker locker(&log->m_valuesLock);
    log->m_wid = wid;
}

bool JovLog::contentSwitchEnabled()
{
    return instance()->p_contentSwitchEnabled();
}

void JovLog::setContentSwitchEnabled(bool enabled)
{
    instance()->p_setContentSwitchEnabled(enabled);
}

QString JovLog::defaultBaseDeirectoryPath()
{
    return QDir(JovCom::configDirectoryPath()).absoluteFilePath(QStringLiteral("Logs"));
}

QString JovLog::levelToString(Levels level)
{
    switch (level) {
    case Level_ContentStart:
        return tr("Content Start");
    case Level_Information:
        return tr("Information");
    case Level_Notice:
        return tr("Notice");
    case Level_Warning:
        return tr("Warning");
    case Level_Critical:
        return tr("Critical");
    }
    // Reached for a value outside the enumeration, such as the Levels(0) of a default-made
    // LogMessage.
    return tr("Unknown");
}

QString JovLog::logFilePath(bool create) const
{
    QString base;
    QString wid;
    {
        // Both values are copied under one lock so that they belong together, and the file system
        // is touched only after it is released.
        QMutexLocker locker(&m_valuesLock);
        base = m_baseDirectory;
        wid = m_wid;
    }
    const QDir folder(QDir(base).absoluteFilePath(wid));
    if (create && !folder.exists())
        folder.mkpath(QStringLiteral("."));
    // The date is read on each call, so the first line written after midnight opens a new file.
    const QString name = QStringLiteral("logs_%1.log").arg(QDate::currentDate().toString(Qt::ISODate));
    return folder.absoluteFilePath(name);
}

QString JovLog::escapeControls(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            escaped += QLatin1String("\\n");
        else if (u == u'\r')
            escaped += QLatin1String("\\r");
        else if (u == u'\t')
            escaped += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029)
            escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

void JovLog::p_write(const LogMessage &message)
{
    if (!running())
        return;
    // Tabs separate the three fields. Tabs and line breaks in the message are escaped, so one
    // message stays one line with three fields.
    const QString line = QStringLiteral("%1\t[%2]\t%3\n")
                             .arg(message.time.toString(Qt::ISODate), levelToString(message.level),
                                  escapeControls(message.message));
    qDebug() << "log: " << line;
    // Opened and closed for each line, which lets a new day, folder or window id take effect with
    // the next line.
    QFile file(logFilePath(true));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << line;
    stream.flush();
    file.close();
}

// p_work calls this on every pass, but the date of the last pass limits the work to once per
// calendar day. It picks out files whose names carry a date, lets m_expiry choose among them by
// retentionDays, deletes those and then rotates crash.log.
void JovLog::removeExpiredLogs()
{
    static const QRegularExpression dayFile(QStringLiteral(R"(^logs_(\d\d\d\d-\d\d-\d\d)\.log$)"));
    QMutexLocker locker(&m_expiryLock);
    const QDate today = QDate::currentDate();
    if (m_lastExpiryPass.isValid() && m_lastExpiryPass.date() == today)
        return;

    const QDir folder = QFileInfo(logFilePath(true)).absoluteDir();
    QList<JovDayLogExpiry::DayLog> logs;
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : files) {
        const QRegularExpressionMatch match = dayFile.match(info.fileName());
        if (match.hasMatch())
            logs.append({ info.absoluteFilePath(), QDate::fromString(match.captured(1), Qt::ISODate) });
    }
    for (const QString &path : m_expiry.expired(logs, retentionDays())) {
        // append only posts the notice, so it appears in the file after a later p_work pass, and
        // only if logging is still running then.
        if (QFile::remove(path))
            append(Level_Notice, tr("Expired log file deleted (%1)").arg(QDir::toNativeSeparators(path)));
    }

    const QFileInfo crash(folder.absoluteFilePath(QStringLiteral("crash.log")));
    // Above 1 MiB (1048576 bytes) the file becomes crash_b.log. QFile::rename does not overwrite,
    // so the older backup has to be removed first; if that fails, crash.log stays as it is.
    if (crash.isFile() && crash.size() > 1048576) {
        const QString backup = folder.absoluteFilePath(QStringLiteral("crash_b.log"));
        if (!QFile::exists(backup) || QFile::remove(backup))
            QFile::rename(crash.absoluteFilePath(), backup);
    }
    m_lastExpiryPass = QDateTime::currentDateTime();
}

bool JovLog::running() const
{
    QMutexLocker locker(&m_runningLock);
    return m_running;
}

void JovLog::setRunning(bool running)
{
    QMutexLocker locker(&m_runningLock);
    m_running = running;
}

bool JovLog::p_contentSwitchEnabled() const
{
    QMutexLocker locker(&m_contentSwitchLock);
    return m_contentSwitch;
}

void JovLog::p_setContentSwitchEnabled(bool enabled)
{
    QMutexLocker locker(&m_contentSwitchLock);
    m_contentSwitch = enabled;
}

// One pass on the logger thread: empty the queue, look for expired files, then either set the next
// pass or begin the way out. After a stop, what is already queued is taken out before the thread
// ends, but p_write drops it because running() is false.
void JovLog::p_work()
{
    for (;;) {
        LogMessage message;
        {
            // The lock is held just to take one message, not during the file access in p_write.
            QMutexLocker locker(&m_queueLock);
            if (m_queue.isEmpty())
                break;
            message = m_queue.takeFirst();
        }
        if (!message.isEmpty())
            p_write(message);
    }
    removeExpiredLogs();

    {
        QMutexLocker locker(&m_runningLock);
        if (m_running) {
            locker.unlock();
            QTimer::singleShot(500, Qt::PreciseTimer, this, &JovLog::p_work);
            return;
        }
        // Set under the same lock that found m_running false. From here startThread no longer
        // resumes this thread and leaves the restart to finishStop.
        m_ending = true;
    }
    // Only the thread an object lives on may move it away, so this happens before stopped makes
    // the thread quit. Events still pending for the object go with it to the home thread.
    moveToThread(m_homeThread);
    emit stopped();
    QMetaObject::invokeMethod(this, [this] { finishStop(); }, Qt::QueuedConnection);
}

// Last step of a stop, run on the home thread: waits for the old thread, resets the state and
// starts again if start was called in the meantime.
void JovLog::finishStop()
{
    bool restart = false;
    {
        QMutexLocker locker(&m_runningLock);
        if (m_thread)
            m_thread->wait();
        m_thread = nullptr;
        m_ending = false;
        m_stopApplied = false;
        restart = m_wanted;
    }
    if (restart)
        startThread();
}

void JovLog::p_removeExpired()
{
    QMutexLocker locker(&m_runningLock);
}

void JovLog::p_append(Levels level, const QString &message)
{
    // Checked again because logging may have stopped between the post in append and this call.
    if (!running())
        return;
    QMutexLocker locker(&m_queueLock);
    m_queue.append(LogMessage(level, message));
}

void JovLog::p_stop()
{
    QMutexLocker locker(&m_runningLock);
    // A start since the stop has set m_wanted again, which cancels the stop here.
    if (!m_wanted && m_running) {
        m_running = false;
        m_stopApplied = true;
    }
}

} // namespace Pyra
