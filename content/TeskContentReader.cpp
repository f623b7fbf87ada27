/*
 * Connects callers to the background reading of content files: requests go through one
 * process-wide reader to a controller per URI, while image look-ups and cache limits go straight
 * to the shared cache without starting a read. Answers travel back from worker to controller to
 * reader, which emits them again for its listeners. The slot lock is taken before the reader's own
 * locks, and quitting empties the slot before it disposes of controllers, cache and reader, so
 * that later calls start afresh.
 */
#include "TeskContentReader.h"

#include "TeskContentCache.h"
#include "TeskContentReader_Ctrl.h"
#include "TeskContentReader_Thr.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

namespace Lumo {

namespace {

// The current reader; cleared by quit() so that no caller reaches a reader on its way out.
struct ReaderSlot
{
    // Recursive, because read() and quit() hold it while globalInstance() and p_quit() lock it
    // again.
    QRecursiveMutex lock;
    TeskContentReader *reader = nullptr;
};

ReaderSlot &readerSlot()
{
    // Never deleted, so code that runs during static destruction still finds a valid lock.
    static auto *slot = new ReaderSlot;
    return *slot;
}

// Deletes through the owner thread's event loop; an object whose thread has ended is deleted at
// once, since nothing would deliver the deferred deletion.
void disposeLater(QObject *object)
{
    QThread *home = object->thread();
    if (home && !home->isFinished())
        object->deleteLater();
    else
        delete object;
}

// The returned pointer holds the cache until the end of the calling expression, so a quit() on
// another thread cannot destroy it in mid-call.
std::shared_ptr<TeskContentCache> cache()
{
    return TeskContentReader_Thr::sharedContentCache();
}

} // namespace

TeskContentReader::TeskContentReader(QObject *parent)
    : QObject(parent)
{
}

TeskContentReader::~TeskContentReader() = default;

TeskContentReader *TeskContentReader::globalInstance()
{
    ReaderSlot &slot = readerSlot();
    QMutexLocker locker(&slot.lock);
    if (!slot.reader) {
        slot.reader = new TeskContentReader;
        // it relays every controller's answers: a caller's thread may end before it does
        if (QCoreApplication *application = QCoreApplication::instance())
            slot.reader->moveToThread(application->thread());
    }
    return slot.reader;
}

void TeskContentReader::read(const QString &uri, int pageIndex, const QSize &size)
{
    // Held for the whole call: a quit on another thread cannot take the reader away meanwhile.
    QMutexLocker locker(&readerSlot().lock);
    globalInstance()->p_read(uri, pageIndex, size);
}

void TeskContentReader::quit()
{
    QMutexLocker locker(&readerSlot().lock);
    // Look-ups alone create a cache but no reader, so the cache has to be released in that case as
    // well.
    if (TeskContentReader *reader = readerSlot().reader)
        reader->p_quit();
    else
        TeskContentReader_Thr::releaseContentCache();
}

std::shared_ptr<QImage> TeskContentReader::getImage(const QString &uri, int pageIndex)
{
    return cache()->getImage(uri, pageIndex);
}

std::shared_ptr<QImage> TeskContentReader::getImageLarge(const QString &uri, int pageIndex, const QSize &size)
{
    return cache()->getImageLarge(uri, pageIndex, size);
}

std::shared_ptr<QImage> TeskContentReader::getImageExactSize(
    const QString &uri, int pageIndex, const QSize &size)
{
    return cache()->getImageExactSize(uri, pageIndex, size);
}

void TeskContentReader::clearAllCache()
{
    cache()->clearAll();
}

int TeskContentReader::getContentPageCount(const QString &uri)
{
    return cache()->getContentPageCount(uri);
}

quint64 TeskContentReader::getCachedSize()
{
    return cache()->totalBytes();
}

quint64 TeskContentReader::getMaximumCacheSize()
{
    return cache()->maximumTotalBytes();
}

// The value goes to the present cache only; the one made after quit() is default-constructed and
// is not told of it.
void TeskContentReader::setMaximumCacheSize(quint64 bytes)
{
    cache()->setMaximumTotalBytes(bytes);
}

int TeskContentReader::getMaximumImageCount()
{
    return cache()->maximumImageCount();
}

void TeskContentReader::setMaximumImageCount(int count)
{
    cache()->setMaximumImageCount(count);
}

int TeskContentReader::getMinimumImageCount()
{
    return cache()->minimumImageCount();
}

void TeskContentReader::setMinimumImageCount(int count)
{
    cache()->setMinimumImageCount(count);
}

bool TeskContentReader::quitting() const
{
    QMutexLocker locker(&m_quittingLock);
    return m_quitting;
}

void TeskContentReader::setQuitting(bool quitting)
{
    QMutexLocker locker(&m_quittingLock);
    m_quitting = quitting;
}

void TeskContentReader::p_read(const QString &uri, int pageIndex, const QSize &size)
{
    QMutexLocker readLocker(&m_readLock);
    QMutexLocker mapLocker(&m_mapLock);
    // A request that comes too late is dropped without a failedToRead signal.
    if (quitting())
        return;
    if (TeskContentReader_Ctrl *controller = m_controllers.value(uri)) {
        // A controller whose thread has ended could relay nothing: it is made again on this thread.
        QThread *home = controller->thread();
        if (home && !home->isFinished()) {
            controller->read(pageIndex, size);
            return;
        }
        // Taken out of the map first, since the deletion happens at once here and waits for the
        // worker's current read to end.
        m_controllers.remove(uri);
        disposeLater(controller);
    }
    auto *controller = new TeskContentReader_Ctrl(uri);
    // A controller made by a background caller lives on another thread than the reader; the
    // automatic connection then queues each answer to the reader's thread.
    connect(controller, &TeskContentReader_Ctrl::readyContent, this, &TeskContentReader::on_readyContent);
    connect(controller, &TeskContentReader_Ctrl::failedToRead, this, &TeskContentReader::on_failedToRead);
    connect(controller, &TeskContentReader_Ctrl::gotContentPageCount, this,
        &TeskContentReader::on_gotContentPageCount);
    m_controllers.insert(uri, controller);
    controller->read(pageIndex, size);
}

void TeskContentReader::p_quit()
{
    {
        QMutexLocker locker(&m_quittingLock);
        // A second call returns here, so nothing is disposed of twice.
        if (m_quitting)
            return;
        m_quitting = true;
    }
    {
        ReaderSlot &slot = readerSlot();
        QMutexLocker locker(&slot.lock);
        if (slot.reader == this)
            slot.reader = nullptr;
    }
    {
        QMutexLocker locker(&m_mapLock);
        // Deleting a controller waits for its worker's read to end; while the controller's thread
        // still runs, that wait falls in its event loop rather than in this call.
        for (TeskContentReader_Ctrl *controller : qAsConst(m_controllers))
            disposeLater(controller);
        m_controllers.clear();
    }
    // The cache ends when the last worker lets go of it.
    TeskContentReader_Thr::releaseContentCache();
    // Has to come last: if the reader's thread has ended, this deletes the object at once, and no
    // member may be touched afterwards.
    disposeLater(this);
}

void TeskContentReader::on_readyContent(const QString &uri, int pageIndex, const QSize &requestedSize)
{
    emit readyContent(uri, pageIndex, requestedSize);
}

void TeskContentReader::on_failedToRead(
    const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize)
{
    emit failedToRead(uri, pageIndex, message, requestedSize);
}

void TeskContentReader::on_gotContentPageCount(const QString &uri, int pageCount)
{
    emit gotContentPageCount(uri, pageCount);
}

void TeskContentReader::on_allFinished(const QString &uri)
{
    QMutexLocker locker(&m_mapLock);
    if (TeskContentReader_Ctrl *controller = m_controllers.take(uri))
        controller->deleteLater();
}

} // namespace Lumo
