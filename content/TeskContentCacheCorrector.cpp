/*
 * Evicts images from a cache it reaches through signals alone. The signals carry pointers for the
 * answers, which are read right after emit, so the receiver must be connected directly. A timer
 * drives the check of hashes and then of the image count, while an announced byte total drives
 * trimming by size. The loops run pending events between steps and leave early once the corrector
 * is disabled; the eviction loops also stop when a step brings no progress.
 */
#include "TeskContentCacheCorrector.h"

#include "TeskContentCommon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>

namespace Lumo {

TeskContentCacheCorrector::TeskContentCacheCorrector(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(10000);
    connect(&m_timer, &QTimer::timeout, this, &TeskContentCacheCorrector::correct);
}

TeskContentCacheCorrector::~TeskContentCacheCorrector()
{
    setEnabled(false);
    m_timer.stop();
}

bool TeskContentCacheCorrector::enabled() const
{
    QMutexLocker locker(&m_lock);
    return m_enabled;
}

void TeskContentCacheCorrector::setEnabled(bool enabled)
{
    QMutexLocker locker(&m_lock);
    m_enabled = enabled;
}

int TeskContentCacheCorrector::interval() const
{
    return m_interval.loadRelaxed();
}

void TeskContentCacheCorrector::setInterval(int milliseconds)
{
    // Stored first and read back on the timer's thread, so after several quick calls the last
    // value wins.
    m_interval.storeRelaxed(milliseconds);
    QMetaObject::invokeMethod(&m_timer, [this] { m_timer.setInterval(interval()); });
}

quint64 TeskContentCacheCorrector::maximumCacheSize() const
{
    QMutexLocker locker(&m_lock);
    return m_maximumCacheSize;
}

void TeskContentCacheCorrector::setMaximumCacheSize(quint64 bytes)
{
    QMutexLocker locker(&m_lock);
    m_maximumCacheSize = bytes;
}

int TeskContentCacheCorrector::maximumImageCount() const
{
    QMutexLocker locker(&m_lock);
    return m_maximumImageCount;
}

void TeskContentCacheCorrector::setMaximumImageCount(int count)
{
    QMutexLocker locker(&m_lock);
    m_maximumImageCount = count;
}

int TeskContentCacheCorrector::minimumImageCount() const
{
    QMutexLocker locker(&m_lock);
    return m_minimumImageCount;
}

void TeskContentCacheCorrector::setMinimumImageCount(int count)
{
    if (count < 1)
        return;
    QMutexLocker locker(&m_lock);
    m_minimumImageCount = count;
}

void TeskContentCacheCorrector::start()
{
    setEnabled(true);
    // The timer belongs to the corrector's thread, whichever thread asks.
    QMetaObject::invokeMethod(&m_timer, [this] { m_timer.start(); });
}

void TeskContentCacheCorrector::stop()
{
    setEnabled(false);
    QMetaObject::invokeMethod(&m_timer, [this] { m_timer.stop(); });
}

void TeskContentCacheCorrector::correct()
{
    if (!enabled())
        return;
    // The timer rests during a pass, because the events processed inside could otherwise start a
    // second pass within the first.
    m_timer.stop();
    correctByHash();
    if (enabled())
        correctByCount();
    if (enabled())
        m_timer.start();
}

// Works on a snapshot of the uris; contents added later wait for the next pass.
void TeskContentCacheCorrector::correctByHash()
{
    QStringList uris;
    emit s_getUriList(&uris);
    for (const QString &uri : qAsConst(uris)) {
        const QString hash = TeskContentCommon::getHash(uri, QCryptographicHash::Sha1, true);
        emit s_removeUriIfNotMatchHash(uri, hash);
        QCoreApplication::processEvents();
        if (!enabled())
            return;
    }
}

// With a maximum of 20 and 23 images, three evictions end the loop. The minimum count plays no
// part here.
void TeskContentCacheCorrector::correctByCount()
{
    if (maximumImageCount() <= 0)
        return;
    int count = 0;
    emit s_getImageCount(&count);
    while (count > maximumImageCount()) {
        removeOldestImage();
        QCoreApplication::processEvents();
        if (!enabled())
            return;
        const int before = count;
        emit s_getImageCount(&count);
        if (count >= before) // nothing could be removed
            return;
    }
}

// A queued announcement can be out of date, so it just decides whether to look; trimBytes() asks
// for the current total.
void TeskContentCacheCorrector::onCacheTotalBytesChanged(qulonglong bytes)
{
    const quint64 maximum = maximumCacheSize();
    if (maximum > 0 && bytes >= maximum)
        correctByBytes();
}

void TeskContentCacheCorrector::correctByBytes()
{
    // Each eviction announces a new total; those announcements arrive while this loop processes
    // events and must not start the loop again inside itself.
    if (m_correctingBytes || maximumCacheSize() == 0)
        return;
    m_correctingBytes = true;
    trimBytes();
    m_correctingBytes = false;
}

// With a budget of 100, a total of 130 and oldest images of 20 each, the total goes to 110 and
// then 90, which ends the loop. With a minimum count of 1, a single image larger than the budget
// stays.
void TeskContentCacheCorrector::trimBytes()
{
    int count = 0;
    emit s_getImageCount(&count);
    if (count <= minimumImageCount())
        return;
    qulonglong total = 0;
    emit s_getTotalBytes(&total);
    if (total < maximumCacheSize())
        return;
    do {
        // Asked again in each round, since other threads may add or take images meanwhile.
        emit s_getImageCount(&count);
        if (count <= minimumImageCount())
            return;
        removeOldestImage();
        QCoreApplication::processEvents();
        if (!enabled())
            return;
        const qulonglong before = total;
        emit s_getTotalBytes(&total);
        if (total >= before) // nothing could be removed
            return;
    } while (total >= maximumCacheSize());
}

// Does nothing when no image is found; the calling loops notice that from the unchanged count or
// total.
void TeskContentCacheCorrector::removeOldestImage()
{
    QDateTime usedTime;
    QString uri;
    int pageIndex = 0;
    QSize size(-1, -1);
    bool valid = false;
    emit s_getOldestTime(&usedTime, &uri, &pageIndex, &size, &valid);
    if (valid)
        emit s_removeImage(uri, pageIndex, size);
}

// Returns at once for 0 or less.
void TeskContentCacheCorrector::sleepWithEvent(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds - int(timer.elapsed()));
}

} // namespace Lumo
