/*
 * Offers static calls that queue reads and query the cache, plus signals that tell how a read
 * went. A caller connects to the signals of globalInstance(), calls read(), which does not wait
 * for the decoding, and fetches the picture with one of the getImage calls after readyContent.
 * quit() deletes the reader and its connections with it, so listeners have to connect again to the
 * next instance.
 */
#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>

#include <memory>

namespace Lumo {

class TeskContentReader_Ctrl;

// Decodes content files into the process-wide content cache in the background, one worker thread
// per content. The first thread that reads a content must run an event loop: the content's
// controller lives there. After quit() the next call makes a new reader and cache.
class TeskContentReader : public QObject
{
    Q_OBJECT
public:
    static TeskContentReader *globalInstance();

    // Index -1 asks for the last page: in a PDF of 12 pages the image is stored under 11, while
    // the signals still carry -1. Anything lower ends in failedToRead.
    static void read(const QString &uri, int pageIndex = 0, const QSize &size = QSize());
    [[nodiscard]] static std::shared_ptr<QImage> getImage(const QString &uri, int pageIndex);
    [[nodiscard]] static std::shared_ptr<QImage> getImageLarge(
        const QString &uri, int pageIndex, const QSize &size);
    [[nodiscard]] static std::shared_ptr<QImage> getImageExactSize(
        const QString &uri, int pageIndex, const QSize &size);
    static void clearAllCache();
    [[nodiscard]] static int getContentPageCount(const QString &uri);
    [[nodiscard]] static quint64 getCachedSize();
    [[nodiscard]] static quint64 getMaximumCacheSize();
    static void setMaximumCacheSize(quint64 bytes);
    [[nodiscard]] static int getMaximumImageCount();
    static void setMaximumImageCount(int count);
    [[nodiscard]] static int getMinimumImageCount();
    static void setMinimumImageCount(int count);
    static void quit();

    [[nodiscard]] bool quitting() const;
    void setQuitting(bool quitting);

signals:
    void readyContent(const QString &uri, int pageIndex = 0, const QSize &requestedSize = QSize());
    void failedToRead(
        const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize = QSize());
    // For a PDF this comes before readyContent; a page found in the cache is reported without it.
    void gotContentPageCount(const QString &uri, int pageCount);

private slots:
    void on_readyContent(const QString &uri, int pageIndex, const QSize &requestedSize);
    void on_failedToRead(
        const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize);
    void on_gotContentPageCount(const QString &uri, int pageCount);
    void on_allFinished(const QString &uri);

private:
    explicit TeskContentReader(QObject *parent = nullptr);
    ~TeskContentReader() override;

    void p_read(const QString &uri, int pageIndex, const QSize &size);
    void p_quit();

    // Keyed by URI and guarded by m_mapLock; the controllers have no QObject parent, so the reader
    // must dispose of them itself.
    QMap<QString, TeskContentReader_Ctrl *> m_controllers;
    QRecursiveMutex m_mapLock;
    QRecursiveMutex m_readLock;
    bool m_quitting = false;
    mutable QRecursiveMutex m_quittingLock;
};

} // namespace Lumo
