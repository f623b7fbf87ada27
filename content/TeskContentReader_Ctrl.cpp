/*
 * Runs one worker object on a thread of its own and passes messages both ways. Requests leave as
 * s_read and s_abort signals, queued so that the worker handles them in its own event loop; its
 * reports come back queued to the controller's thread and are emitted again. The thread starts in
 * the constructor and is stopped and joined in the destructor.
 */
#include "TeskContentReader_Ctrl.h"

#include "TeskContentReader_Thr.h"

#include <QTimer>

namespace Lumo {

TeskContentReader_Ctrl::TeskContentReader_Ctrl(const QString &uri, QObject *parent)
    : QObject(parent)
    , m_uri(uri)
{
    setReader();
}

// Blocks until the read under way has ended, since quit() takes effect only when the worker
// returns to its event loop.
TeskContentReader_Ctrl::~TeskContentReader_Ctrl()
{
    m_destroying = true;
    // The worker is deleted as its thread finishes.
    m_thread.quit();
    // Destroying a QThread that still runs would bring the program down.
    m_thread.wait();
}

TeskContentCache *TeskContentReader_Ctrl::globalContentCache()
{
    return TeskContentReader_Thr::getTeskContentCacheInstance();
}

void TeskContentReader_Ctrl::setReader()
{
    // No parent is given, because moveToThread() refuses an object that has one.
    m_worker = new TeskContentReader_Thr(m_uri);
    connect(
        this, &TeskContentReader_Ctrl::s_read, m_worker, &TeskContentReader_Thr::read, Qt::QueuedConnection);
    connect(this, &TeskContentReader_Ctrl::s_abort, m_worker, &TeskContentReader_Thr::abort,
        Qt::QueuedConnection);
    connect(m_worker, &TeskContentReader_Thr::readyContent, this, &TeskContentReader_Ctrl::on_readyContent,
        Qt::QueuedConnection);
    connect(m_worker, &TeskContentReader_Thr::failedToRead, this, &TeskContentReader_Ctrl::on_failedToRead,
        Qt::QueuedConnection);
    connect(m_worker, &TeskContentReader_Thr::aborted, this, &TeskContentReader_Ctrl::on_aborted,
        Qt::QueuedConnection);
    connect(m_worker, &TeskContentReader_Thr::finished, this, &TeskContentReader_Ctrl::on_finished,
        Qt::QueuedConnection);
    connect(m_worker, &TeskContentReader_Thr::allFinished, this, &TeskContentReader_Ctrl::on_allFinished,
        Qt::QueuedConnection);
    connect(m_worker, &TeskContentReader_Thr::gotContentPageCount, this,
        &TeskContentReader_Ctrl::on_gotContentPageCount, Qt::QueuedConnection);
    // Deletes the worker on its own thread: Qt still carries out deferred deletions there after
    // finished() is emitted.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("TeskContentReader"));
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

void TeskContentReader_Ctrl::whenRunning(const std::function<void()> &request)
{
    if (m_thread.isRunning() || m_destroying) {
        request();
        return;
    }
    // With this as context the retry is dropped if the controller is deleted first, so the
    // captured pointer is not used after that.
    QTimer::singleShot(1, Qt::PreciseTimer, this, [this, request] { whenRunning(request); });
}

void TeskContentReader_Ctrl::read(int pageIndex, const QSize &size)
{
    whenRunning([this, pageIndex, size] { emit s_read(pageIndex, size); });
}

void TeskContentReader_Ctrl::abort()
{
    whenRunning([this] { emit s_abort(); });
}

void TeskContentReader_Ctrl::on_readyContent(const QString &uri, int pageIndex, const QSize &requestedSize)
{
    emit readyContent(uri, pageIndex, requestedSize);
}

void TeskContentReader_Ctrl::on_failedToRead(
    const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize)
{
    emit failedToRead(uri, pageIndex, message, requestedSize);
}

void TeskContentReader_Ctrl::on_aborted(const QString &uri, int pageIndex, const QSize &requestedSize)
{
    emit aborted(uri, pageIndex, requestedSize);
}

void TeskContentReader_Ctrl::on_finished(const QString &uri, int pageIndex, const QSize &requestedSize)
{
    emit finished(uri, pageIndex, requestedSize);
}

void TeskContentReader_Ctrl::on_allFinished()
{
    // The worker's signal names no content, so the URI is added here.
    emit allFinished(m_uri);
}

void TeskContentReader_Ctrl::on_gotContentPageCount(const QString &uri, int pageCount)
{
    emit gotContentPageCount(uri, pageCount);
}

} // namespace Lumo
