/*
 * Creates the log writer, moves it to a thread of its own on the first start and from then on
 * talks to it through queued signals. Call initialize() before start(), since lines sent without a
 * writer reach nobody. On quit the writer's finished() ends the thread, the thread's end deletes
 * the writer, and the writer's destruction deletes the thread object.
 */
#include "LoggerAsync.h"

#include "Logger.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

LoggerAsync::LoggerAsync(const QString &appDataFolderPath, QObject *parent)
    : QObject(parent)
    , m_appDataFolderPath(appDataFolderPath)
{
}

LoggerAsync::~LoggerAsync()
{
    // A writer that was not started is still a child of this object and is deleted with it.
    if (!m_thread || !m_thread->isRunning())
        return;
    // the writer's last pass ends the thread; its end deletes the writer
    if (m_writer)
        emit requestToQuit();
    if (!m_thread->wait(5000))
        qWarning("LoggerAsync: the log writer thread did not end");
}

bool LoggerAsync::initialize()
{
    // A repeated call checks the folder again and makes no second writer.
    if (m_writer)
        return m_writer->initialize();
    m_writer = new Logger(m_appDataFolderPath, this);
    connect(m_writer, &Logger::finished, this, &LoggerAsync::onFinished, Qt::QueuedConnection);
    connect(m_writer, &Logger::started, this, &LoggerAsync::onStarted, Qt::QueuedConnection);
    connect(m_writer, &Logger::stopped, this, &LoggerAsync::onStopped, Qt::QueuedConnection);
    connect(this, &LoggerAsync::requestToQuit, m_writer, &Logger::quit, Qt::QueuedConnection);
    connect(this, &LoggerAsync::requestToStart, m_writer, &Logger::start, Qt::QueuedConnection);
    connect(this, &LoggerAsync::requestToStopp, m_writer, &Logger::stop, Qt::QueuedConnection);
    connect(this, &LoggerAsync::requestToAddMessage, m_writer, &Logger::addMessage, Qt::QueuedConnection);
    return m_writer->initialize();
}

QString LoggerAsync::logFolderPath() const
{
    // same path as the writer's, without touching a writer that may be ending on its thread
    return QFileInfo(QDir(m_appDataFolderPath), Logger::LOG_FOLDER_NAME).absoluteFilePath();
}

void LoggerAsync::addMessage(QString message)
{
    emit requestToAddMessage(message);
}

void LoggerAsync::start()
{
    // Later starts just signal the writer, whose thread keeps running between stop and start.
    if (!m_firstStart || !m_writer) {
        emit requestToStart();
        return;
    }
    m_firstStart = false;
    auto *thread = new QThread;
    m_thread = thread;
    connect(thread, &QThread::started, m_writer, &Logger::start, Qt::QueuedConnection);
    // direct: the thread ends even while the GUI thread is blocked waiting for it
    connect(m_writer, &Logger::finished, thread, &QThread::quit, Qt::DirectConnection);
    connect(thread, &QThread::finished, m_writer, &QObject::deleteLater);
    connect(m_writer, &QObject::destroyed, thread, &QObject::deleteLater);
    // An object with a parent cannot change threads. Lines already queued for the writer move
    // along with it.
    m_writer->setParent(nullptr);
    m_writer->moveToThread(thread);
    thread->start(QThread::InheritPriority);
}

void LoggerAsync::stop()
{
    emit requestToStopp();
}

void LoggerAsync::quit()
{
    emit requestToQuit();
}

void LoggerAsync::onStarted()
{
    emit started();
}

void LoggerAsync::onStopped()
{
    emit stopped();
}

void LoggerAsync::onFinished()
{
    // The thread's end deletes the writer, so the pointer must not be used from here on.
    m_writer = nullptr;
    emit finished();
}
