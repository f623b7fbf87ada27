/*
 * Reads one content's pages into the shared cache. read() appends a request and, if the queue was
 * empty, starts readNext() by timer; readOne() then checks the index, the cache and the file,
 * decodes an image or a PDF page, and reports the result. Its finished signal, queued back to the
 * same object, takes the next entry until the queue is empty and allFinished goes out. For PDFs, a
 * lock on the file name is taken first and the global PDF lock inside it, around single library
 * steps.
 */
#include "TeskContentReader_Thr.h"

#include "JovCommon.h"
#include "TeskContentCache.h"
#include "TeskExclusiveLocker.h"
#include "TeskPdf.h"
#include "TeskPdfImageProvider.h"

#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QTimer>

Q_LOGGING_CATEGORY(lcContentReader, "vistrela.content.reader")

namespace Lumo {

namespace {

// The abort flag is checked after each chunk of 524,288 bytes; a file of 1,200,000 bytes takes
// three reads, the last of 151,424.
constexpr qint64 PdfChunkSize = 0x80000;

struct CacheSlot
{
    QMutex lock;
    std::shared_ptr<TeskContentCache> cache;
};

CacheSlot &cacheSlot()
{
    // Never deleted, so workers that end during shutdown can still lock it.
    static auto *slot = new CacheSlot;
    return *slot;
}

} // namespace

// The worker keeps its own hold on the cache, so a read under way can store its image even after
// releaseContentCache().
TeskContentReader_Thr::TeskContentReader_Thr(const QString &uri, QObject *parent)
    : QObject(parent)
    , m_uri(uri)
    , m_cache(sharedContentCache())
{
    // The queue drains one entry per finished read, each started from the event loop.
    connect(
        this, &TeskContentReader_Thr::finished, this,
        [this] {
            QPair<int, QSize> next;
            if (takeNext(&next))
                readOne(next.first, QSize());
            else
                emit allFinished();
        },
        Qt::QueuedConnection);
}

TeskContentReader_Thr::~TeskContentReader_Thr() = default;

TeskContentCache *TeskContentReader_Thr::getTeskContentCacheInstance()
{
    return sharedContentCache().get();
}

std::shared_ptr<TeskContentCache> TeskContentReader_Thr::sharedContentCache()
{
    CacheSlot &slot = cacheSlot();
    QMutexLocker locker(&slot.lock);
    if (!slot.cache)
        slot.cache = std::make_shared<TeskContentCache>();
    return slot.cache;
}

void TeskContentReader_Thr::releaseContentCache()
{
    std::shared_ptr<TeskContentCache> released;
    CacheSlot &slot = cacheSlot();
    QMutexLocker locker(&slot.lock);
    // Swapped out under the lock but destroyed after it is released, so the cache's destructor
    // does not run while other threads wait for the slot.
    released.swap(slot.cache);
    locker.unlock();
}

QString TeskContentReader_Thr::errorMessage() const
{
    QMutexLocker locker(&m_errorLock);
    return m_errorMessage;
}

void TeskContentReader_Thr::setErrorMessage(const QString &message)
{
    QMutexLocker locker(&m_errorLock);
    m_errorMessage = message;
}

bool TeskContentReader_Thr::isAborted() const
{
    QMutexLocker locker(&m_abortLock);
    return m_aborted;
}

void TeskContentReader_Thr::setAborted(bool aborted)
{
    QMutexLocker locker(&m_abortLock);
    m_aborted = aborted;
}

bool TeskContentReader_Thr::hasReadQueue() const
{
    QMutexLocker locker(&m_queueLock);
    return !m_readQueue.isEmpty();
}

void TeskContentReader_Thr::intoReadQueue(int pageIndex, const QSize &size)
{
    QMutexLocker locker(&m_queueLock);
    m_readQueue.append({ pageIndex, size });
}

QPair<int, QSize> TeskContentReader_Thr::takeReadQueue()
{
    QMutexLocker locker(&m_queueLock);
    if (m_readQueue.isEmpty())
        return { -2, QSize(-1, -1) };
    return m_readQueue.takeFirst();
}

void TeskContentReader_Thr::read(int pageIndex, const QSize &size)
{
    QMutexLocker locker(&m_entryLock);
    // Asked before the append: only the first entry needs the timer, as later ones are taken when
    // a read finishes. The timer and the finished handler can both be pending; the one that finds
    // the queue empty just emits allFinished.
    const bool wasEmpty = !hasReadQueue();
    intoReadQueue(pageIndex, size);
    if (wasEmpty)
        QTimer::singleShot(1, Qt::PreciseTimer, this, &TeskContentReader_Thr::readNext);
}

void TeskContentReader_Thr::abort()
{
    setAborted(true);
}

bool TeskContentReader_Thr::takeNext(QPair<int, QSize> *next)
{
    // An empty queue is told apart from a queued index below -1, which readOne reports as an error.
    QMutexLocker locker(&m_queueLock);
    if (m_readQueue.isEmpty())
        return false;
    *next = m_readQueue.takeFirst();
    return true;
}

void TeskContentReader_Thr::readNext()
{
    QPair<int, QSize> next;
    if (takeNext(&next))
        readOne(next.first, QSize());
    else
        emit allFinished();
}

// Ends a request that failed before any decoding; finished must follow, or the queue would stop
// here.
void TeskContentReader_Thr::fail(int pageIndex, const QString &message, const QSize &size)
{
    setErrorMessage(message);
    emit failedToRead(m_uri, pageIndex, message, size);
    emit finished(m_uri, pageIndex, size);
}

void TeskContentReader_Thr::readOne(int pageIndex, const QSize &size)
{
    QMutexLocker locker(&m_readLock);
    // Cleared for each request, or an abort or error of the one before would be reported for this
    // one.
    setErrorMessage(QString());
    setAborted(false);

    if (pageIndex < -1) {
        fail(pageIndex, tr("pageIndex must be -1 or grater."), size);
        return;
    }
    // A hit ends without touching the file, so no page count is announced, and later changes to
    // the file go unnoticed until the cache drops the page.
    if (m_cache->hasImage(m_uri, pageIndex)) {
        emit readyContent(m_uri, pageIndex, size);
        emit finished(m_uri, pageIndex, size);
        return;
    }

    const QFileInfo fileInfo(m_uri);
    const Pyra::JovDefs::MediaType type = Pyra::JovCommon::getMediaTypeByName(fileInfo.absoluteFilePath());
    if (!fileInfo.exists()) {
        fail(pageIndex, tr("The file does not exist."), size);
        return;
    }

    bool ok = false;
    if (type == Pyra::JovDefs::MediaType_PDF)
        ok = readPdfFile(fileInfo, pageIndex, m_uri, QSize());
    else if (type == Pyra::JovDefs::MediaType_Image)
        ok = readImageFile(fileInfo, QSize());
    else
        setErrorMessage(tr("The content type is unsupported."));

    // An aborted read also returns false with a message, so the abort flag is tested before the
    // failure is reported.
    if (ok)
        emit readyContent(m_uri, pageIndex, size);
    else if (isAborted())
        emit aborted(m_uri, pageIndex, size);
    else
        emit failedToRead(m_uri, pageIndex, errorMessage(), size);
    emit finished(m_uri, pageIndex, size);
}

bool TeskContentReader_Thr::readImageFile(const QFileInfo &fileInfo, const QSize &size)
{
    const QImage image(fileInfo.absoluteFilePath());
    if (image.isNull()) {
        setErrorMessage(tr("An error occured while reading the image file."));
        return false;
    }
    // The picture of an image file goes under index 0; copying the QImage shares its pixels
    // instead of duplicating them.
    m_cache->setImage(std::make_shared<QImage>(image), m_uri, 0, size);
    return true;
}

bool TeskContentReader_Thr::readPdfFile(
    const QFileInfo &fileInfo, int pageIndex, const QString &uri, const QSize &size)
{
    auto pdf = std::make_unique<TeskPdf>();
    const QString path = fileInfo.absoluteFilePath();
    bool ok = false;
    {
        // Keyed by the absolute path, so a relative and an absolute spelling of one file wait for
        // each other.
        TeskExclusiveLocker::Locker locker(path);
        ok = readPdfViaMemory(pdf.get(), path) && renderPdfPage(pdf.get(), pageIndex, uri, size);
    }
    // Deleting the document is library work too, so the global lock is held for it; left to the
    // end of the function, the deletion would come after the lock's release.
    QMutexLocker pdfLock(TeskPdf::globalLocker());
    pdf.reset();
    return ok;
}

bool TeskContentReader_Thr::renderPdfPage(TeskPdf *pdf, int pageIndex, const QString &uri, const QSize &size)
{
    int count = 0;
    {
        QMutexLocker pdfLock(TeskPdf::globalLocker());
        count = pdf->pageCount();
    }
    // Stored and announced before the index is checked, so a request beyond the end still tells
    // the page count.
    m_cache->setContentPageCount(uri, count);
    emit gotContentPageCount(uri, count);
    if (count < 1) {
        setErrorMessage(tr("The pdf file does not have a page."));
        return false;
    }
    if (pageIndex >= count) {
        setErrorMessage(tr("The specified page index is over page count. The page count is %1.").arg(count));
        return false;
    }

    // With 5 pages, -1 becomes 4; the cache entry uses this number.
    const int page = pageIndex == -1 ? count - 1 : pageIndex;
    TeskPdf::ImagePtr rendered;
    {
        QMutexLocker pdfLock(TeskPdf::globalLocker());
        rendered = pdf->render(page, QSize());
        if (!rendered)
            pdf->close();
    }
    if (!rendered) {
        setErrorMessage(tr("Cannot get a image from the pdf file."));
        return false;
    }
    // Opaque: transparent areas of the page come out white.
    auto image = std::make_shared<QImage>(rendered->size(), rendered->format());
    image->fill(Qt::white);
    QPainter painter(image.get());
    painter.drawImage(0, 0, *rendered);
    // Painting must be over before the cache can hand the image to other threads.
    painter.end();
    rendered.reset();

    m_cache->setImage(image, uri, page, size);
    return true;
}

bool TeskContentReader_Thr::readPdfViaMemory(TeskPdf *pdf, const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        setErrorMessage(tr("The pdf file does not exist."));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setErrorMessage(tr("The pdf file can not be opened."));
        return false;
    }
    const std::shared_ptr<QByteArray> buffer(new QByteArray, [](QByteArray *bytes) {
        qCDebug(lcContentReader) << "Raw PDF data deleted.";
        delete bytes;
    });
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(PdfChunkSize);
        // read() returns an empty array on failure too, so only error() keeps a partly read file
        // from being loaded as complete.
        if (file.error() != QFileDevice::NoError) {
            file.close();
            setErrorMessage(tr("An error occured while reading the pdf file."));
            return false;
        }
        buffer->append(chunk);
        if (isAborted()) {
            file.close();
            setErrorMessage(tr("Aborted while reading the pdf file."));
            return false;
        }
    }
    file.close();

    // Taken only now, so that slow file access does not hold up PDF work on other threads.
    QMutexLocker pdfLock(TeskPdf::globalLocker());
    if (!pdf->load(buffer, QString())) {
        setErrorMessage(tr("The pdf file cannot be opened."));
        return false;
    }
    return true;
}

// Leaves the reading to the library, so an abort is noticed only once the file is open.
bool TeskContentReader_Thr::readPdfByDirect(TeskPdf *pdf, const QString &path)
{
    bool opened = false;
    {
        QMutexLocker pdfLock(TeskPdf::globalLocker());
        opened = pdf->open(path, QString());
    }
    if (!opened) {
        setErrorMessage(tr("The pdf file cannot be opened."));
        return false;
    }
    if (isAborted()) {
        setErrorMessage(tr("Aborted while reading the pdf file."));
        return false;
    }
    return true;
}

std::unique_ptr<QByteArray> TeskContentReader_Thr::readPdfData(const QUrl &url, int transferTimeout)
{
    // Same checks as the image provider's reader: "%PDF-" header, transfer time-out, TLS checks kept.
    return std::unique_ptr<QByteArray>(TeskPdfImageProvider::readData(url, transferTimeout).release());
}

} // namespace Lumo
