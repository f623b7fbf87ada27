// The player's PDF engine: the entry points of PdfEngineApi.h implemented on Qt Pdf.

#include "PdfEngineApi.h"
#include "PdfEngineDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QSizeF>
#include <QString>

#define PDF_ENGINE_EXPORT extern "C" __attribute__((visibility("default")))

// Borrows its document, so the document must stay open for as long as the page is rendered. The
// size is copied at load time, and the width and height calls read only that copy.
struct PdfEnginePage
{
    PdfEngineDocument *document = nullptr;
    int index = 0;
    QSizeF pointSize;
};

// The image points into ownBytes or into the caller's memory. Being declared last, it is destroyed
// before the bytes it wraps.
struct PdfEngineBitmap
{
    QByteArray ownBytes; // pixel memory when the caller gave none
    QImage image; // wraps the pixel memory without copying
};

struct PdfEngineForm
{
    PdfEngineDocument *document = nullptr;
};

namespace {

// Each thread sees the outcome of its own last call.
thread_local unsigned long lastError = FPDF_ERR_SUCCESS;

// Two Qt errors have no code of their own and leave the switch for FPDF_ERR_UNKNOWN. Without a
// default case, compiler warnings can point out an enum value that is not handled.
unsigned long errorCode(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
        return FPDF_ERR_SUCCESS;
    case QPdfDocument::Error::FileNotFound:
        return FPDF_ERR_FILE;
    case QPdfDocument::Error::InvalidFileFormat:
        return FPDF_ERR_FORMAT;
    case QPdfDocument::Error::IncorrectPassword:
        return FPDF_ERR_PASSWORD;
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return FPDF_ERR_SECURITY;
    case QPdfDocument::Error::Unknown:
    case QPdfDocument::Error::DataNotYetAvailable:
        break;
    }
    return FPDF_ERR_UNKNOWN;
}

// Takes ownership of document; returns it when it is ready, else deletes it and records the error.
FPDF_DOCUMENT finishLoad(PdfEngineDocument *document)
{
    // The status is looked at once, right after load(), with no waiting: a document that is still
    // loading counts as failed.
    if (document->pdf.status() == QPdfDocument::Status::Ready
        && document->pdf.error() == QPdfDocument::Error::None) {
        lastError = FPDF_ERR_SUCCESS;
        return document;
    }
    lastError = errorCode(document->pdf.error());
    // A document can be not ready and still report no error. The caller gets null in that case, so
    // the code must not say success.
    if (lastError == FPDF_ERR_SUCCESS)
        lastError = FPDF_ERR_UNKNOWN;
    delete document;
    return nullptr;
}

} // namespace

PDF_ENGINE_EXPORT void FPDF_InitLibraryWithConfig(const FPDF_LIBRARY_CONFIG *)
{
    // Qt Pdf sets itself up on first use.
}

PDF_ENGINE_EXPORT void FPDF_DestroyLibrary(void) { }

PDF_ENGINE_EXPORT FPDF_DOCUMENT FPDF_LoadDocument(const char *path, const char *password)
{
    if (!path || !*path) {
        lastError = FPDF_ERR_FILE;
        return nullptr;
    }
    auto *document = new PdfEngineDocument;
    // The password has to be set before load(), which uses it to open the file.
    if (password)
        document->pdf.setPassword(QString::fromLocal8Bit(password));
    document->pdf.load(QString::fromLocal8Bit(path));
    return finishLoad(document);
}

PDF_ENGINE_EXPORT FPDF_DOCUMENT FPDF_LoadMemDocument(const void *data, int size, const char *password)
{
    if (!data || size <= 0) {
        lastError = FPDF_ERR_FORMAT;
        return nullptr;
    }
    auto *document = new PdfEngineDocument;
    // fromRawData() does not copy: the caller must keep the bytes alive and unchanged until
    // FPDF_CloseDocument(). The data is set before open() because QBuffer ignores setData() while
    // it is open.
    document->buffer.setData(QByteArray::fromRawData(static_cast<const char *>(data), size));
    if (!document->buffer.open(QIODevice::ReadOnly)) {
        delete document;
        lastError = FPDF_ERR_UNKNOWN;
        return nullptr;
    }
    if (password)
        document->pdf.setPassword(QString::fromLocal8Bit(password));
    document->pdf.load(&document->buffer);
    return finishLoad(document);
}

// Pages and forms made from the document are not deleted with it. They keep a plain pointer to it,
// so close them first; null is accepted.
PDF_ENGINE_EXPORT void FPDF_CloseDocument(FPDF_DOCUMENT document)
{
    delete document;
}

PDF_ENGINE_EXPORT int FPDF_GetPageCount(FPDF_DOCUMENT document)
{
    return document ? document->pdf.pageCount() : 0;
}

// Page indexes start at 0: a document of 3 pages accepts 0 to 2. Success leaves the last error as
// it was.
PDF_ENGINE_EXPORT FPDF_PAGE FPDF_LoadPage(FPDF_DOCUMENT document, int pageIndex)
{
    if (!document || pageIndex < 0 || pageIndex >= document->pdf.pageCount()) {
        lastError = FPDF_ERR_PAGE;
        return nullptr;
    }
    auto *page = new PdfEnginePage;
    page->document = document;
    page->index = pageIndex;
    page->pointSize = document->pdf.pagePointSize(pageIndex);
    return page;
}

PDF_ENGINE_EXPORT void FPDF_ClosePage(FPDF_PAGE page)
{
    delete page;
}

PDF_ENGINE_EXPORT double FPDF_GetPageWidth(FPDF_PAGE page)
{
    return page ? page->pointSize.width() : 0.0;
}

PDF_ENGINE_EXPORT double FPDF_GetPageHeight(FPDF_PAGE page)
{
    return page ? page->pointSize.height() : 0.0;
}

// Wraps the caller's pixels, or allocates zeroed ones when firstScan is null. Memory from the
// caller is not freed by FPDFBitmap_Destroy() and must outlive the bitmap. A refused request
// returns null without setting an error code.
PDF_ENGINE_EXPORT FPDF_BITMAP FPDFBitmap_CreateEx(
    int width, int height, int format, void *firstScan, int stride)
{
    QImage::Format imageFormat = QImage::Format_Invalid;
    if (format == FPDFBitmap_BGRA)
        imageFormat = QImage::Format_ARGB32;
    else if (format == FPDFBitmap_BGRx)
        imageFormat = QImage::Format_RGB32;
    // Four bytes per pixel, computed in 64 bits: a width of 600,000,000 gives 2,400,000,000, which
    // is above INT_MAX and refused instead of wrapping round.
    const qint64 minimumStride = qint64(width) * 4;
    if (imageFormat == QImage::Format_Invalid || width <= 0 || height <= 0 || minimumStride > INT_MAX)
        return nullptr;
    // The stride argument counts only together with the caller's memory; own memory has rows
    // without padding.
    if (!firstScan)
        stride = int(minimumStride);
    // Refuses rows too short for the width, negative strides included, and totals above INT_MAX.
    // The int product stride * height below relies on this check.
    if (stride < minimumStride || qint64(stride) * height > INT_MAX)
        return nullptr;

    auto *bitmap = new PdfEngineBitmap;
    uchar *bits = static_cast<uchar *>(firstScan);
    if (!bits) {
        bitmap->ownBytes = QByteArray(stride * height, '\0');
        bits = reinterpret_cast<uchar *>(bitmap->ownBytes.data());
    }
    bitmap->image = QImage(bits, width, height, stride, imageFormat);
    return bitmap;
}

PDF_ENGINE_EXPORT void FPDFBitmap_Destroy(FPDF_BITMAP bitmap)
{
    delete bitmap;
}

// Renders the page at sizeX by sizeY into an image of its own, then paints that at the offset.
// Parts outside the bitmap are clipped. Bad arguments return without touching the bitmap or the
// last error.
PDF_ENGINE_EXPORT void FPDF_RenderPageBitmap(
    FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY, int rotate, int flags)
{
    if (!bitmap || !page || sizeX <= 0 || sizeY <= 0)
        return;
    QPdfDocumentRenderOptions options;
    static const QPdfDocumentRenderOptions::Rotation rotations[] = {
        QPdfDocumentRenderOptions::Rotation::None,
        QPdfDocumentRenderOptions::Rotation::Clockwise90,
        QPdfDocumentRenderOptions::Rotation::Clockwise180,
        QPdfDocumentRenderOptions::Rotation::Clockwise270,
    };
    // The mask keeps the index within the four entries: 1 is a quarter turn clockwise, 5 & 3 is 1
    // again, and -1 & 3 is 3.
    options.setRotation(rotations[rotate & 3]);
    if (flags & FPDF_ANNOT)
        options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);

    const QImage rendered = page->document->pdf.render(page->index, QSize(sizeX, sizeY), options);
    if (rendered.isNull()) {
        lastError = FPDF_ERR_PAGE;
        return;
    }
    // The painter writes straight into the wrapped memory. It draws over what is there, so the
    // caller's background shows through wherever the rendered page is transparent.
    QPainter painter(&bitmap->image);
    painter.drawImage(startX, startY, rendered);
}

PDF_ENGINE_EXPORT FPDF_FORMHANDLE FPDFDOC_InitFormFillEnvironment(
    FPDF_DOCUMENT document, FPDF_FORMFILLINFO *formInfo)
{
    // Only the version is read from formInfo; the pointer is not kept, so the record need not
    // outlive this call.
    if (!document || !formInfo || formInfo->version < 1 || formInfo->version > 2)
        return nullptr;
    auto *form = new PdfEngineForm;
    form->document = document;
    return form;
}

PDF_ENGINE_EXPORT void FPDFDOC_ExitFormFillEnvironment(FPDF_FORMHANDLE form)
{
    delete form;
}

PDF_ENGINE_EXPORT void FPDF_FFLDraw(FPDF_FORMHANDLE, FPDF_BITMAP, FPDF_PAGE, int, int, int, int, int, int)
{
    // Form fields are drawn with the annotations by FPDF_RenderPageBitmap.
}

PDF_ENGINE_EXPORT void FORM_OnBeforeClosePage(FPDF_PAGE, FPDF_FORMHANDLE) { }

// Meaningful right after a failed load or render on the same thread. Only the document loads set
// it back to success, so an older error can remain after other calls succeed.
PDF_ENGINE_EXPORT unsigned long FPDF_GetLastError(void)
{
    return lastError;
}
