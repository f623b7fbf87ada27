/*
 * Answers how many pages a PDF file has, from memory while the file's stat data stay the same and
 * by reading the file again when they change. pageCount() takes a stamp, looks in the table under
 * the mutex and, if needed, releases the mutex, lets countPages() open the file with the PDF
 * engine and records the result through noteCount(). Code that has opened a file itself can hand
 * in its count the same way. The mutex is not held during disk or engine work.
 */
#include "TeskPdfCache.h"

#include "TeskPdf.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <limits>

#include <sys/stat.h>

namespace Lumo {

namespace {
const QByteArray PdfHeader = QByteArrayLiteral("%PDF-");
}

TeskPdfCache::TeskPdfCache(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
}

TeskPdfCache::~TeskPdfCache() = default;

TeskPdfCache *TeskPdfCache::instance()
{
    static TeskPdfCache *cache = new TeskPdfCache;
    return cache;
}

TeskPdfCache::Info TeskPdfCache::getInfo(const QString &key)
{
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    return cache->m_entries.value(key).info;
}

void TeskPdfCache::insertInfo(const QString &key, const Info &info)
{
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    cache->storeLocked(key, cache->m_entries[key], info);
}

void TeskPdfCache::storeLocked(const QString &key, Entry &entry, const Info &info)
{
    // Only a change to an earlier record is announced: a first count of 3 emits nothing, a later 5
    // does. The entry is already updated when the signal goes out.
    const bool known = entry.info.modified.isValid() || entry.info.stamp.exists();
    const bool changed = known && entry.info.count != info.count;
    entry.info = info;
    if (changed)
        emit pageCountChanged(key, info.count);
}

void TeskPdfCache::removeInfo(const QString &key)
{
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    cache->m_entries.remove(key);
}

QString TeskPdfCache::getKeyFromUrl(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

TeskPdfCache::Stamp TeskPdfCache::stampOf(const QString &path)
{
    // Stays at size -1, so exists() is false, for an empty path, a failed stat or anything but a
    // regular file.
    Stamp stamp;
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.size = qint64(status.st_size);
    // Whole milliseconds: 12 s and 345678901 ns give 12345.
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    stamp.statusChanged = qint64(status.st_ctim.tv_sec) * 1000 + status.st_ctim.tv_nsec / 1000000;
    stamp.inode = quint64(status.st_ino);
    stamp.device = quint64(status.st_dev);
    return stamp;
}

qsizetype TeskPdfCache::headerOffset(const QByteArray &head)
{
    const QByteArray window = head.left(HeaderWindow);
    // The whole header has to fit in the window, so with 1024 bytes the last offset tried is 1019.
    for (qsizetype at = 0; at + PdfHeader.size() <= window.size(); ++at) {
        if (window.mid(at, PdfHeader.size()).compare(PdfHeader, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

int TeskPdfCache::knownCount(const QString &path)
{
    const Stamp now = stampOf(path);
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    const auto found = cache->m_entries.constFind(path);
    if (!now.exists() || found == cache->m_entries.cend() || found->info.stamp != now)
        return -1;
    return int(found->info.count);
}

void TeskPdfCache::noteCount(const QString &path, const Stamp &before, int count)
{
    const Stamp after = stampOf(path);
    TeskPdfCache *cache = instance();
    QMutexLocker locker(&cache->m_lock);
    Entry &entry = cache->m_entries[path];
    // Set even when the count is thrown away below, so pageCount() still holds off before reading
    // a changing file again.
    entry.countedAt = cache->elapsed();
    // a count read while the file changed describes neither version
    if (!before.exists() || after != before)
        return;
    Info info;
    info.count = unsigned(qMax(count, 0));
    info.size = after.size;
    info.modified = QDateTime::fromMSecsSinceEpoch(after.modified);
    info.stamp = after;
    cache->storeLocked(path, entry, info);
}

int TeskPdfCache::pageCount(const QString &path)
{
    const Stamp now = stampOf(path);
    if (!now.exists())
        return 0;
    TeskPdfCache *cache = instance();
    {
        QMutexLocker locker(&cache->m_lock);
        Entry &entry = cache->m_entries[path];
        if (entry.info.stamp == now)
            return int(entry.info.count);
        const qint64 clock = cache->elapsed();
        if (entry.seen != now) {
            entry.seen = now;
            entry.seenSince = clock;
        }
        // a file still being written keeps its last count: it is read once it keeps still, not at
        // every look; a time ahead of the clock is judged by the looks alone
        if (entry.countedAt >= 0) {
            // A file last counted 5 s ago, written 200 ms ago and first seen with this stamp just
            // now returns its old count; after 1 s without a new stamp it is read again.
            const qint64 sinceWritten = QDateTime::currentMSecsSinceEpoch() - now.modified;
            const bool still = sinceWritten >= SettleMs || clock - entry.seenSince >= SettleMs;
            if (!still && clock - entry.countedAt < RecountMs)
                return int(entry.info.count);
        }
    }
    // The mutex is free here. requestImage() calls noteCount() while holding the PDF lock, so
    // taking the PDF lock with the mutex held would reverse that order and could deadlock.
    const int count = countPages(path);
    noteCount(path, now, count);
    return count;
}

int TeskPdfCache::countPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qsizetype header = headerOffset(file.read(HeaderWindow));
    if (header < 0 || !file.seek(0))
        return 0;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return 0;

    // bytes without a single object hold no page; the engine keeps a little memory for every
    // document it fails to open, so it is not asked
    if (bytes.indexOf("obj", header + PdfHeader.size()) < 0)
        return 0;
    QMutexLocker pdfLock(TeskPdf::globalLocker());
    // Declared after bytes and pdfLock, so the document is closed first, while its bytes exist and
    // the lock is held.
    TeskPdf pdf;
    return pdf.load(bytes.constData(), int(bytes.size()), QString()) ? qMax(pdf.pageCount(), 0) : 0;
}

} // namespace Lumo
