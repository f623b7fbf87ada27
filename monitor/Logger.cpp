/*
 * Collects log lines in a queue and writes them in timed passes to a file named after the current
 * day. Lines may be added from other threads; a pass takes the whole queue at once and writes it
 * without holding the lock. A quit request lets one more pass write what is left, after which
 * finished() is emitted and the timer stays off. Old files are cleared as part of a pass.
 */
#include "Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QTimer>

Q_LOGGING_CATEGORY(lcSentrelLogger, "sentrel.logger", QtInfoMsg)

Logger::Logger(const QString &appDataFolderPath, QObject *parent)
    : QObject(parent)
    , m_logFolderPath(QFileInfo(QDir(appDataFolderPath), LOG_FOLDER_NAME).absoluteFilePath())
{
}

bool Logger::initialize()
{
    if (QFileInfo(m_logFolderPath).isDir())
        return true;
    if (QDir().mkpath(m_logFolderPath))
        return true;
    qCWarning(lcSentrelLogger) << "cannot create the log folder" << m_logFolderPath;
    return false;
}

bool Logger::running() const
{
    QMutexLocker locker(&m_runningLock);
    return m_running;
}

void Logger::setRunning(bool running)
{
    QMutexLocker locker(&m_runningLock);
    m_running = running;
}

bool Logger::toQuit() const
{
    QMutexLocker locker(&m_quitLock);
    return m_quitRequested;
}

QString Logger::fileNameOf(const QDate &date)
{
    return QStringLiteral("%1_%2.txt").arg(LOG_BASE_NAME, date.toString(QStringLiteral("yyyy-MM-dd")));
}

void Logger::start()
{
    // Made on the first start, so the timer belongs to the thread that runs start().
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &Logger::mainLoop);
        m_timer->setInterval(PassInterval);
    }
    setRunning(true);
    m_timer->start();
}

void Logger::stop()
{
    // The timer keeps ticking and lines keep queueing; they are written after the next start() or
    // by the last pass of a quit.
    setRunning(false);
}

void Logger::quit()
{
    QMutexLocker quitLocker(&m_quitLock);
    m_quitRequested = true;
    QMutexLocker runningLocker(&m_runningLock);
    m_running = false;
}

void Logger::addMessage(QString message)
{
    QMutexLocker locker(&m_queueLock);
    m_queue.append(message);
}

void Logger::mainLoop()
{
    if (m_timer)
        m_timer->stop();

    // Read before the queue is taken: a quit raised during this pass gets another full pass, so
    // lines queued before it are still written.
    const bool quitting = toQuit();
    if (running() || quitting) {
        QList<QString> lines;
        {
            QMutexLocker locker(&m_queueLock);
            lines.swap(m_queue);
        }
        // The day of writing decides, so a line queued just before midnight may land in the next
        // day's file.
        QFile file(QDir(m_logFolderPath).filePath(fileNameOf(QDate::currentDate())));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            for (const QString &line : std::as_const(lines)) {
                file.write(line.toUtf8());
                file.write("\r\n", 2);
            }
            file.flush();
            file.close();
        } else if (!lines.isEmpty()) {
            qCWarning(lcSentrelLogger) << "cannot open" << file.fileName() << file.errorString() << "-"
                                       << lines.size() << "lines dropped";
        }
        removeExpiredLog();
    }

    if (quitting) {
        emit finished();
        return;
    }
    if (m_timer)
        m_timer->start();
}

void Logger::removeExpiredLog()
{
    QMutexLocker locker(&m_removalLock);
    const QDate today = QDate::currentDate();
    // The day is noted before anything is deleted, so a failed deletion is tried again the next
    // day, not 500 ms later.
    if (today == m_lastRemovalDate)
        return;
    m_lastRemovalDate = today;

    QDir dir(m_logFolderPath);
    const QStringList names = dir.entryList({LOG_BASE_NAME + QStringLiteral("_*.txt")},
                                            QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    if (names.size() < MinimumFileCount)
        return;

    // The base name has 10 characters, so the date starts at 11, behind the underscore, and is 10
    // long.
    const int datePos = LOG_BASE_NAME.size() + 1;
    QList<Pyra::JovDayLogExpiry::DayLog> logs;
    for (const QString &name : names)
        logs.append({ dir.filePath(name), QDate::fromString(name.mid(datePos, 10), QStringLiteral("yyyy-MM-dd")) });
    for (const QString &path : m_expiry.expired(logs, KeepDays - 1)) {
        if (!QFile::remove(path))
            qCWarning(lcSentrelLogger) << "cannot delete the old log file" << path;
    }
}
