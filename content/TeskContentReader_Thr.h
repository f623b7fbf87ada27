#pragma once

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRecursiveMutex>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

namespace Lumo {

class TeskContentCache;
class TeskPdf;

// Reads the pages of one content into the content cache, one request after the other, on the
// thread of its controller.
class TeskContentReader_Thr : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTransferTimeout = 30000;

    explicit TeskContentReader_Thr(const QString &uri, QObject *parent = nullptr);
    ~TeskContentReader_Thr() override;

    // The process-wide cache, made on first use.
    static TeskContentCache *getTeskContentCacheInstance();
    // The same, held for as long as the caller keeps the pointer.
    static std::shared_ptr<TeskContentCache> sharedContentCache();
    // Lets go of the process-wide cache: it ends when its last holder lets go, the next use makes a new one.
    static void releaseContentCache();

    [[nodiscard]] QString errorMessage() const;
    void setErrorMessage(const QString &message);
    [[nodiscard]] bool isAborted() const;
    void setAborted(bool aborted);

    [[nodiscard]] bool hasReadQueue() const;
    void intoReadQueue(int pageIndex, const QSize &size);
    // The head of the queue; page -2 with size (-1, -1) when the queue is empty.
    QPair<int, QSize> takeReadQueue();

    void readOne(int pageIndex, const QSize &size);
    bool readImageFile(const QFileInfo &fileInfo, const QSize &size);
    bool readPdfFile(const QFileInfo &fileInfo, int pageIndex, const QString &uri, const QSize &size);
    bool readPdfViaMemory(TeskPdf *pdf, const QString &path);
    bool readPdfByDirect(TeskPdf *pdf, const QString &path);
    [[nodiscard]] static std::unique_ptr<QByteArray> readPdfData(
        const QUrl &url, int transferTimeout = DefaultTransferTimeout);

public slots:
    void read(int pageIndex = 0, const QSize &size = QSize());
    void abort();

signals:
    void readyContent(const QString &uri, int pageIndex, const QSize &requestedSize);
    void failedToRead(const QString &uri, int pageIndex, const QString &message, const QSize &requestedSize);
    void aborted(const QString &uri, int pageIndex, const QSize &requestedSize);
    void finished(const QString &uri, int pageIndex, const QSize &requestedSize);
    void allFinished();
    void gotContentPageCount(const QString &uri, int pageCount);

private slots:
    void readNext();

private:
    bool takeNext(QPair<int, QSize> *next);
    bool renderPdfPage(TeskPdf *pdf, int pageIndex, const QString &uri, const QSize &size);
    void fail(int pageIndex, const QString &message, const QSize &size);

    const QString m_uri;
    const std::shared_ptr<TeskContentCache> m_cache;
    QString m_errorMessage;
    mutable QRecursiveMutex m_errorLock;
    bool m_aborted = false;
    mutable QRecursiveMutex m_abortLock;
    QList<QPair<int, QSize>> m_readQueue;
    mutable QRecursiveMutex m_queueLock;
    QRecursiveMutex m_readLock;
    QRecursiveMutex m_entryLock;
};

} // namespace Lumo
