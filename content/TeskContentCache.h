/*
 * Declares an image cache for use from several threads, together with the record it keeps per
 * content. Callers store an image under uri, page and requested size, then read it back by exact
 * size, by minimum size, or without a size. The getters return the cached image object itself, not
 * a copy, so changing its pixels changes what later readers see. One lock guards the entries and
 * another the byte total. The slots answer through pointer arguments, so a caller on another
 * thread needs a direct connection.
 */
#pragma once

#include "TeskContentPage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSize>
#include <QStringList>

#include <memory>

class QThread;

namespace Lumo {

class TeskContentCacheCorrector;

// Decoded content images by content (uri), page index and requested size, with the file's hash,
// modification time and page count per content. A corrector on a thread of its own keeps the
// cache within its count and byte budgets and drops contents whose files changed.
class TeskContentCache : public QObject
{
    Q_OBJECT
public:
    // Everything cached for one content; used under the cache's map lock.
    class ImageInfo
    {
    public:
        // Leaves hash and time stamp empty; ensureEntry() fills both before the entry enters the
        // map.
        explicit ImageInfo(const QString &uri);

        [[nodiscard]] QString getUri() const { return m_uri; }
        void setUri(const QString &uri) { m_uri = uri; }
        [[nodiscard]] QString getHash() const { return m_hash; }
        void setHash(const QString &hash) { m_hash = hash; }
        [[nodiscard]] QDateTime getTimeStamp() const { return m_timeStamp; }
        void setTimeStamp(const QDateTime &time) { m_timeStamp = time; }
        [[nodiscard]] int getContentPageCount() const { return m_contentPageCount; }
        void setContentPageCount(int count) { m_contentPageCount = count; }
        [[nodiscard]] int getPageCount() const { return int(m_pages.size()); }
        // Does not touch the cache's byte total, which has to be adjusted separately.
        void clearAll() { m_pages.clear(); }

        // -1 is the last page.
        [[nodiscard]] int correctPageIndex(int pageIndex) const;

        [[nodiscard]] bool hasPage(int pageIndex, const QSize &size) const;
        [[nodiscard]] std::shared_ptr<QImage> getImage(int pageIndex) const;
        [[nodiscard]] std::shared_ptr<QImage> getImageLarge(int pageIndex, const QSize &size) const;
        [[nodiscard]] std::shared_ptr<QImage> getImageExactSize(int pageIndex, const QSize &size) const;
        std::shared_ptr<QImage> takeImage(int pageIndex, const QSize &size);
        [[nodiscard]] QDateTime getUsedTime(int pageIndex) const;

        void setImage(const std::shared_ptr<QImage> &image, int pageIndex, const QSize &size);
        quint64 removeImage(int pageIndex, const QSize &size);
        void setUsedTime(const QDateTime &time, int pageIndex);

        [[nodiscard]] int imageCount() const;
        [[nodiscard]] quint64 totalBytes() const;
        [[nodiscard]] QDateTime oldestTime(int *pageIndex, QSize *size, bool *valid) const;

        // The page stored under exactly this index, or null.
        [[nodiscard]] std::shared_ptr<TeskContentPage> page(int pageIndex) const
        {
            return m_pages.value(pageIndex);
        }

    private:
        QString m_uri;
        QString m_hash;
        QDateTime m_timeStamp;
        // Starts at 1, so -1 resolves to page 0 until a count is set.
        int m_contentPageCount = 1;
        // A page appears with its first setImage() and stays when its images are taken, so it can
        // be empty.
        QMap<int, std::shared_ptr<TeskContentPage>> m_pages;
    };
    using ImageInfoPtr = std::shared_ptr<ImageInfo>;

    // Starts the corrector's thread, so limits are enforced without a further call.
    explicit TeskContentCache(QObject *parent = nullptr);
    ~TeskContentCache() override;

    // QSize() stands for no requested size; getImage() and hasImage() look for images stored that
    // way.
    void setImage(const std::shared_ptr<QImage> &image, const QString &uri, int pageIndex, const QSize &size);
    [[nodiscard]] std::shared_ptr<QImage> getImage(const QString &uri, int pageIndex) const;
    [[nodiscard]] std::shared_ptr<QImage> getImageLarge(
        const QString &uri, int pageIndex, const QSize &size) const;
    [[nodiscard]] std::shared_ptr<QImage> getImageExactSize(
        const QString &uri, int pageIndex, const QSize &size) const;
    std::shared_ptr<QImage> takeImage(const QString &uri, int pageIndex, const QSize &size);
    [[nodiscard]] bool hasImage(const QString &uri, int pageIndex) const;
    [[nodiscard]] static bool isSinglePageContent(const QString &uri);

    [[nodiscard]] quint64 totalBytes() const;
    // Sets the running total without touching images. The methods that store or remove images call
    // it under the map lock, so that map and total change together.
    void setTotalBytes(quint64 bytes);
    [[nodiscard]] int imageCount() const;
    [[nodiscard]] QString getHash(const QString &uri) const;
    [[nodiscard]] static QString getHash(const QString &path, QCryptographicHash::Algorithm algorithm);
    [[nodiscard]] QDateTime getTimeStamp(const QString &uri) const;
    [[nodiscard]] int getPageCount(const QString &uri) const;
    [[nodiscard]] int getContentPageCount(const QString &uri) const;
    void setContentPageCount(const QString &uri, int count);
    [[nodiscard]] QStringList uriList() const;
    // A null pointer is allowed for a value the caller does not need.
    [[nodiscard]] QDateTime oldestTime(QString *uri, int *pageIndex, QSize *size, bool *valid) const;

    [[nodiscard]] quint64 maximumTotalBytes() const;
    void setMaximumTotalBytes(quint64 bytes);
    [[nodiscard]] int maximumImageCount() const;
    void setMaximumImageCount(int count);
    [[nodiscard]] int minimumImageCount() const;
    void setMinimumImageCount(int count);

    // The cache controls its lifetime: the pointer must not be used once the cache is destroyed.
    [[nodiscard]] TeskContentCacheCorrector *corrector() const { return m_corrector; }

signals:
    // Emitted on whichever thread changed the total.
    void totalBytesChanged(qulonglong total);

public slots:
    void getImageCount(int *count);
    void getTotalBytes(qulonglong *bytes);
    void getOldestTime(QDateTime *usedTime, QString *uri, int *pageIndex, QSize *requestedSize, bool *valid);
    void removeImage(QString uri, int pageIndex, QSize requestSize);
    void clearAll();
    void removeUriIfNotMatchHash(QString uri, QString hash);
    void getUriList(QStringList *list);

private:
    // The entry of uri, created when missing; the file is hashed without holding the map lock.
    ImageInfoPtr ensureEntry(const QString &uri);
    [[nodiscard]] ImageInfoPtr findEntry(const QString &uri) const;
    [[nodiscard]] static int readingPageIndex(const QString &uri, int pageIndex);

    // Guarded by m_mapLock. A content whose images were all evicted keeps its entry until its hash
    // no longer matches or clearAll() runs.
    QMap<QString, ImageInfoPtr> m_images;
    mutable QRecursiveMutex m_mapLock;
    // Adjusted at each store and removal instead of summed on demand, so a new way of removing
    // images must lower it too.
    quint64 m_totalBytes = 0;
    mutable QRecursiveMutex m_byteLock;
    // Deleted through deleteLater as its thread finishes, not by a delete in the destructor.
    TeskContentCacheCorrector *m_corrector = nullptr;
    QThread *m_thread = nullptr;
};

} // namespace Lumo
