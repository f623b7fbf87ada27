/*
 * Keeps decoded images by uri, page and requested size and hands them out as shared pointers, so
 * an image in use outlives its eviction. Storing under an unknown uri first hashes the file
 * without the map lock, then takes the lock and looks in the map again. A running byte total
 * follows what is stored and removed, and its changes are queued to a corrector on a second
 * thread. The corrector asks back through direct connections, so the slots at the end run on its
 * thread under the same locks. Where both locks are needed, the map lock is taken before the byte
 * lock.
 */
#include "TeskContentCache.h"

#include "JovCommon.h"
#include "TeskContentCacheCorrector.h"
#include "TeskContentCommon.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

namespace Lumo {

// ImageInfo

TeskContentCache::ImageInfo::ImageInfo(const QString &uri)
    : m_uri(uri)
{
}

// With a content page count of 5, -1 becomes 4. Other indices pass unchecked, and one without a
// stored page finds nothing.
int TeskContentCache::ImageInfo::correctPageIndex(int pageIndex) const
{
    return pageIndex == -1 ? m_contentPageCount - 1 : pageIndex;
}

// The size is compared with the requested size the image was stored under, not with its pixel
// dimensions.
bool TeskContentCache::ImageInfo::hasPage(int pageIndex, const QSize &size) const
{
    const auto found = page(correctPageIndex(pageIndex));
    return found && found->hasImage(size);
}

std::shared_ptr<QImage> TeskContentCache::ImageInfo::getImage(int pageIndex) const
{
    const auto found = page(correctPageIndex(pageIndex));
    return found ? found->getImage() : nullptr;
}

// Accepts an image stored for another size as long as its pixels cover the requested width and
// height.
std::shared_ptr<QImage> TeskContentCache::ImageInfo::getImageLarge(int pageIndex, const QSize &size) const
{
    const auto found = page(correctPageIndex(pageIndex));
    return found ? found->getImageLarge(size) : nullptr;
}

std::shared_ptr<QImage> TeskContentCache::ImageInfo::getImageExactSize(int pageIndex, const QSize &size) const
{
    const auto found = page(correctPageIndex(pageIndex));
    return found ? found->getImageExactSize(size) : nullptr;
}

// Takes the image out of its page but leaves the page in place. The caller has to lower the
// cache's byte total.
std::shared_ptr<QImage> TeskContentCache::ImageInfo::takeImage(int pageIndex, const QSize &size)
{
    const auto found = page(correctPageIndex(pageIndex));
    return found ? found->takeImage(size) : nullptr;
}

// Reports on the image stored under QSize() and does not count as a use.
QDateTime TeskContentCache::ImageInfo::getUsedTime(int pageIndex) const
{
    const auto found = page(correctPageIndex(pageIndex));
    return found ? found->getUsedTime(QSize()) : QDateTime();
}

void TeskContentCache::ImageInfo::setImage(
    const std::shared_ptr<QImage> &image, int pageIndex, const QSize &size)
{
    // operator[] inserts a null pointer for a new page. It must be filled at once, because the
    // counting loops dereference the pages without a check.
    std::shared_ptr<TeskContentPage> &slot = m_pages[pageIndex];
    if (!slot)
        slot = std::make_shared<TeskContentPage>();
    slot->setImage(image, size);
}

// The index is a plain map key here, since eviction passes back what oldestTime() reported. The
// bytes returned let the cache lower its total; 0 means nothing was removed.
quint64 TeskContentCache::ImageInfo::removeImage(int pageIndex, const QSize &size)
{
    const auto found = page(pageIndex);
    if (!found)
        return 0;
    const std::shared_ptr<QImage> removed = found->takeImage(size);
    return removed ? quint64(removed->sizeInBytes()) : 0;
}

void TeskContentCache::ImageInfo::setUsedTime(const QDateTime &time, int pageIndex)
{
    if (const auto found = page(pageIndex))
        found->setUsedTime(time, QSize());
}

// Counts stored sizes, not pages: one page held at two sizes adds 2.
int TeskContentCache::ImageInfo::imageCount() const
{
    int count = 0;
    for (const auto &entry : m_pages)
        count += entry->count();
    return count;
}

quint64 TeskContentCache::ImageInfo::totalBytes() const
{
    quint64 total = 0;
    for (const auto &entry : m_pages)
        total += entry->totalBytes();
    return total;
}

// With no image it returns maxDateTime(), page 0 and size (-1, -1). That size also belongs to an
// image stored without a requested size, so callers must look at valid.
QDateTime TeskContentCache::ImageInfo::oldestTime(int *pageIndex, QSize *size, bool *valid) const
{
    QDateTime best = TeskContentPage::maxDateTime();
    int bestPage = 0;
    QSize bestSize(-1, -1);
    bool found = false;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        QString key;
        bool pageValid = false;
        const QDateTime time = it.value()->oldestTime(&key, &pageValid);
        // The strict comparison keeps the lower page index when two times are equal.
        if (pageValid && time < best) {
            best = time;
            bestPage = it.key();
            bestSize = TeskContentPage::stringToSize(key);
            found = true;
        }
    }
    if (pageIndex)
        *pageIndex = bestPage;
    if (size)
        *size = bestSize;
    if (valid)
        *valid = found;
    return best;
}

// TeskContentCache

TeskContentCache::TeskContentCache(QObject *parent)
    : QObject(parent)
{
    // It gets no parent, because an object with a parent cannot be moved to another thread.
    m_corrector = new TeskContentCacheCorrector;
    // The corrector works on its own thread; its requests are answered at once under the cache's locks.
    connect(m_corrector, &TeskContentCacheCorrector::s_getImageCount, this, &TeskContentCache::getImageCount,
        Qt::DirectConnection);
    connect(m_corrector, &TeskContentCacheCorrector::s_getTotalBytes, this, &TeskContentCache::getTotalBytes,
        Qt::DirectConnection);
    connect(m_corrector, &TeskContentCacheCorrector::s_getOldestTime, this, &TeskContentCache::getOldestTime,
        Qt::DirectConnection);
    connect(m_corrector, &TeskContentCacheCorrector::s_removeImage, this, &TeskContentCache::removeImage,
        Qt::DirectConnection);
    connect(m_corrector, &TeskContentCacheCorrector::s_clearAll, this, &TeskContentCache::clearAll,
        Qt::DirectConnection);
    connect(m_corrector, &TeskContentCacheCorrector::s_getUriList, this, &TeskContentCache::getUriList,
        Qt::DirectConnection);
    connect(m_corrector, &TeskContentCacheCorrector::s_removeUriIfNotMatchHash, this,
        &TeskContentCache::removeUriIfNotMatchHash, Qt::DirectConnection);
    // Queued, so eviction runs on the corrector's thread and not inside setTotalBytes() with the
    // byte lock held.
    connect(this, &TeskContentCache::totalBytesChanged, m_corrector,
        &TeskContentCacheCorrector::onCacheTotalBytesChanged, Qt::QueuedConnection);

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("TeskContentCacheCorrector"));
    connect(m_thread, &QThread::started, m_corrector, &TeskContentCacheCorrector::start);
    connect(m_thread, &QThread::finished, m_corrector, &TeskContentCacheCorrector::stop);
    connect(m_thread, &QThread::finished, m_corrector, &QObject::deleteLater);
    // The corrector's timer is its child and moves along, so its timeouts and the hashing they
    // start run on that thread.
    m_corrector->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

TeskContentCache::~TeskContentCache()
{
    // The corrector's loops end at their next check; it is deleted as its thread finishes.
    m_corrector->setEnabled(false);
    m_thread->quit();
    // No cache lock is held while waiting, so a slot still answering the corrector can take the
    // locks and finish. The thread must have ended before it is deleted and the map goes away.
    m_thread->wait();
    delete m_thread;
}

// The lock covers just the lookup; the shared pointer keeps the entry alive if it leaves the map
// afterwards. An unknown uri gives null.
TeskContentCache::ImageInfoPtr TeskContentCache::findEntry(const QString &uri) const
{
    QMutexLocker locker(&m_mapLock);
    return m_images.value(uri);
}

// Hashing can take long and runs the caller's pending events between chunks, so it comes before
// the lock. A file that cannot be read still gets an entry, with an empty hash.
TeskContentCache::ImageInfoPtr TeskContentCache::ensureEntry(const QString &uri)
{
    if (ImageInfoPtr existing = findEntry(uri))
        return existing;
    auto made = std::make_shared<ImageInfo>(uri);
    made->setTimeStamp(QFileInfo(uri).fileTime(QFileDevice::FileModificationTime));
    made->setHash(TeskContentCommon::getHash(uri, QCryptographicHash::Sha1, true));
    QMutexLocker locker(&m_mapLock);
    ImageInfoPtr &slot = m_images[uri];
    if (!slot) // another caller may have added it while the file was hashed
        slot = made;
    return slot;
}

// For an image file any index, -1 included, reads page 0; other contents keep the index they were
// asked for.
int TeskContentCache::readingPageIndex(const QString &uri, int pageIndex)
{
    return isSinglePageContent(uri) ? 0 : pageIndex;
}

// The first call for a uri reads the whole file for its hash and can be slow; later calls find the
// entry.
void TeskContentCache::setImage(
    const std::shared_ptr<QImage> &image, const QString &uri, int pageIndex, const QSize &size)
{
    if (!image)
        return;
    const ImageInfoPtr made = ensureEntry(uri);
    QMutexLocker locker(&m_mapLock);
    ImageInfoPtr &slot = m_images[uri];
    if (!slot) // removed while it was being made: the new image starts it again
        slot = made;
    // The replaced image must be measured before setImage() drops it. With a total of 1000,
    // replacing 400 bytes by 600 gives 1000 - 400 + 600 = 1200. qMin keeps the unsigned
    // subtraction from wrapping below zero.
    quint64 total = totalBytes();
    if (const auto page = slot->page(pageIndex)) {
        const QString key = TeskContentPage::sizeToString(size);
        const auto replaced = page->allImageInfos().value(key);
        if (replaced && replaced->image)
            total -= qMin(total, quint64(replaced->image->sizeInBytes()));
    }
    slot->setImage(image, pageIndex, size);
    setTotalBytes(total + quint64(image->sizeInBytes()));
}

// Const for callers, yet a hit renews the image's use time and so puts off its eviction.
std::shared_ptr<QImage> TeskContentCache::getImage(const QString &uri, int pageIndex) const
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    return entry ? entry->getImage(readingPageIndex(uri, pageIndex)) : nullptr;
}

std::shared_ptr<QImage> TeskContentCache::getImageLarge(
    const QString &uri, int pageIndex, const QSize &size) const
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    return entry ? entry->getImageLarge(readingPageIndex(uri, pageIndex), size) : nullptr;
}

std::shared_ptr<QImage> TeskContentCache::getImageExactSize(
    const QString &uri, int pageIndex, const QSize &size) const
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    return entry ? entry->getImageExactSize(readingPageIndex(uri, pageIndex), size) : nullptr;
}

// The entry stays in the map with its hash and page count, even when its last image is taken.
std::shared_ptr<QImage> TeskContentCache::takeImage(const QString &uri, int pageIndex, const QSize &size)
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    if (!entry)
        return nullptr;
    std::shared_ptr<QImage> image = entry->takeImage(pageIndex, size);
    if (image) {
        const quint64 total = totalBytes();
        setTotalBytes(total - qMin(total, quint64(image->sizeInBytes())));
    }
    return image;
}

// Does not renew the use time. An image stored under a requested size does not count, since
// QSize() is looked up.
bool TeskContentCache::hasImage(const QString &uri, int pageIndex) const
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    return entry && entry->hasPage(readingPageIndex(uri, pageIndex), QSize());
}

bool TeskContentCache::isSinglePageContent(const QString &uri)
{
    return Pyra::JovCommon::getMediaTypeByName(QFileInfo(uri).absoluteFilePath())
        == Pyra::JovDefs::MediaType_Image;
}

quint64 TeskContentCache::totalBytes() const
{
    QMutexLocker locker(&m_byteLock);
    return m_totalBytes;
}

// An unchanged value is not announced. The signal goes out with the byte lock held, so a directly
// connected receiver runs under it.
void TeskContentCache::setTotalBytes(quint64 bytes)
{
    QMutexLocker locker(&m_byteLock);
    if (m_totalBytes == bytes)
        return;
    m_totalBytes = bytes;
    emit totalBytesChanged(bytes);
}

int TeskContentCache::imageCount() const
{
    QMutexLocker locker(&m_mapLock);
    int count = 0;
    for (const ImageInfoPtr &entry : m_images)
        count += entry->imageCount();
    return count;
}

// Gives the hash kept in the entry without reading the file again; empty for an unknown uri.
QString TeskContentCache::getHash(const QString &uri) const
{
    const ImageInfoPtr entry = findEntry(uri);
    return entry ? entry->getHash() : QString();
}

QString TeskContentCache::getHash(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    return TeskContentCommon::getHash(path, algorithm, true);
}

QDateTime TeskContentCache::getTimeStamp(const QString &uri) const
{
    const ImageInfoPtr entry = findEntry(uri);
    return entry ? entry->getTimeStamp() : QDateTime();
}

// Counts pages that have a slot in the cache: a content of 10 pages with 2 stored gives 2, where
// getContentPageCount() gives the 10 set for it.
int TeskContentCache::getPageCount(const QString &uri) const
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    return entry ? entry->getPageCount() : 0;
}

int TeskContentCache::getContentPageCount(const QString &uri) const
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    return entry ? entry->getContentPageCount() : 0;
}

// Sets what -1 means for this content. A uri without an entry gets one here, at the cost of
// hashing its file.
void TeskContentCache::setContentPageCount(const QString &uri, int count)
{
    const ImageInfoPtr made = ensureEntry(uri);
    QMutexLocker locker(&m_mapLock);
    ImageInfoPtr &slot = m_images[uri];
    if (!slot)
        slot = made;
    slot->setContentPageCount(count);
}

// The keys are copied, so the corrector can hash the files one by one without holding the lock.
QStringList TeskContentCache::uriList() const
{
    QMutexLocker locker(&m_mapLock);
    return m_images.keys();
}

QDateTime TeskContentCache::oldestTime(QString *uri, int *pageIndex, QSize *size, bool *valid) const
{
    QMutexLocker locker(&m_mapLock);
    QDateTime best = TeskContentPage::maxDateTime();
    QString bestUri;
    int bestPage = 0;
    QSize bestSize(-1, -1);
    bool found = false;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        int page = 0;
        QSize pageSize(-1, -1);
        bool entryValid = false;
        const QDateTime time = it.value()->oldestTime(&page, &pageSize, &entryValid);
        if (entryValid && time < best) {
            best = time;
            bestUri = it.key();
            bestPage = page;
            bestSize = pageSize;
            found = true;
        }
    }
    if (uri)
        *uri = bestUri;
    if (pageIndex)
        *pageIndex = bestPage;
    if (size)
        *size = bestSize;
    if (valid)
        *valid = found;
    return best;
}

quint64 TeskContentCache::maximumTotalBytes() const
{
    return m_corrector ? m_corrector->maximumCacheSize() : 0;
}

// A lower limit does not evict at once; it is applied after the byte total next changes.
void TeskContentCache::setMaximumTotalBytes(quint64 bytes)
{
    if (m_corrector)
        m_corrector->setMaximumCacheSize(bytes);
}

int TeskContentCache::maximumImageCount() const
{
    return m_corrector ? m_corrector->maximumImageCount() : 0;
}

// Applied at the corrector's next timed pass; 0 or less switches the count limit off.
void TeskContentCache::setMaximumImageCount(int count)
{
    if (m_corrector)
        m_corrector->setMaximumImageCount(count);
}

int TeskContentCache::minimumImageCount() const
{
    return m_corrector ? m_corrector->minimumImageCount() : 0;
}

void TeskContentCache::setMinimumImageCount(int count)
{
    if (m_corrector)
        m_corrector->setMinimumImageCount(count);
}

// Slots answering the corrector

void TeskContentCache::getImageCount(int *count)
{
    if (count)
        *count = imageCount();
}

void TeskContentCache::getTotalBytes(qulonglong *bytes)
{
    if (bytes)
        *bytes = totalBytes();
}

// Runs inside the corrector's emit, so the pointers to its local variables are still valid and are
// filled when emit returns.
void TeskContentCache::getOldestTime(
    QDateTime *usedTime, QString *uri, int *pageIndex, QSize *requestedSize, bool *valid)
{
    const QDateTime time = oldestTime(uri, pageIndex, requestedSize, valid);
    if (usedTime)
        *usedTime = time;
}

// The image may have been taken since it was found to be the oldest; then nothing is removed and
// the total stays.
void TeskContentCache::removeImage(QString uri, int pageIndex, QSize requestSize)
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    if (!entry)
        return;
    const quint64 removed = entry->removeImage(pageIndex, requestSize);
    if (removed == 0)
        return;
    const quint64 total = totalBytes();
    setTotalBytes(total - qMin(total, removed));
}

// Hashes and page counts go too, so the next setImage() for a uri hashes its file again.
void TeskContentCache::clearAll()
{
    QMutexLocker locker(&m_mapLock);
    m_images.clear();
    setTotalBytes(0);
}

// A file that is gone hashes to an empty string, which differs from the stored hash and drops the
// content with all its pages. An entry made while its file was unreadable holds an empty hash and
// stays until the file can be read.
void TeskContentCache::removeUriIfNotMatchHash(QString uri, QString hash)
{
    QMutexLocker locker(&m_mapLock);
    const ImageInfoPtr entry = m_images.value(uri);
    if (!entry || entry->getHash().compare(hash, Qt::CaseInsensitive) == 0)
        return;
    const quint64 bytes = entry->totalBytes();
    m_images.remove(uri);
    const quint64 total = totalBytes();
    setTotalBytes(total - qMin(total, bytes));
}

void TeskContentCache::getUriList(QStringList *list)
{
    if (list)
        *list = uriList();
}

} // namespace Lumo
