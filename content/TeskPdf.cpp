/*
 * Loads the PDF engine library at run time and wraps one open document on top of it: open it from
 * a path or from memory, count its pages, draw a page into a QImage. The first use creates the
 * shared Library, which loads the companion libraries, then the engine, then initialises it.
 * Document and page calls resolve their symbol through resolveEntry() each time and fall back to
 * null, 0 or nothing, so a missing engine shows up as failed opens and a page count of 0. No
 * function here takes the global lock; callers hold it.
 */
#include "TeskPdf.h"

#include "JovLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <cstring>

namespace Lumo {

namespace {

#ifdef Q_OS_MACOS
const QString LibrarySuffix = QStringLiteral(".dylib");
#else
const QString LibrarySuffix = QStringLiteral(".so");
#endif

const QStringList CompanionNames
    = { QStringLiteral("libc++"), QStringLiteral("libchrome_zlib"), QStringLiteral("libicuuc") };
const QString EngineName = QStringLiteral("libpdfium");

// Fn must match the engine's real signature, because the cast checks nothing. Gives null when the
// library did not load or lacks the symbol, so callers test the result before calling it.
template <typename Fn> Fn resolveEntry(const char *name)
{
    const QSharedPointer<QLibrary> library = TeskPdf::pdfiumLib();
    if (!library || !library->isLoaded())
        return nullptr;
    return reinterpret_cast<Fn>(library->resolve(name));
}

// Takes the library as an argument because it runs inside the Library constructor, where asking
// pdfiumLib() would re-enter getInstance() while its static is still being initialised.
void initWithConfig(QLibrary *library)
{
    if (!library || !library->isLoaded())
        return;
    auto init
        = reinterpret_cast<FPDF_InitLibraryWithConfig_Fn>(library->resolve("FPDF_InitLibraryWithConfig"));
    if (!init)
        return;
    FPDF_LIBRARY_CONFIG config;
    std::memset(&config, 0, sizeof(config));
    config.version = 2;
    init(&config);
}

void destroyWith(QLibrary *library)
{
    if (!library || !library->isLoaded())
        return;
    if (auto destroy = reinterpret_cast<FPDF_DestroyLibrary_Fn>(library->resolve("FPDF_DestroyLibrary")))
        destroy();
}

QByteArray passwordBytes(const QString &password)
{
    return password.isEmpty() ? QByteArray() : password.toLocal8Bit();
}

// A null pointer tells the engine that there is no password. The result points into bytes, so that
// array has to outlive the engine call.
const char *passwordOrNull(const QByteArray &bytes)
{
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

} // namespace

// Library

TeskPdf::Library *TeskPdf::Library::getInstance()
{
    // Set up once even when several threads arrive together; allocated with new, so it is not
    // destroyed with the statics at exit.
    static Library *instance = new Library;
    return instance;
}

QSharedPointer<QLibrary> TeskPdf::Library::pdfiumLib()
{
    return getInstance()->m_pdfium;
}

// initLibrary() looks up its entry point in m_pdfium, so loadLibraries() has to come first.
TeskPdf::Library::Library()
{
    loadLibraries();
    initLibrary();
}

TeskPdf::Library::~Library()
{
    destroyLibrary();
    unloadLibraries();
}

// For an application in /opt/app/bin this gives /opt/app/Plugins/pdfium.
QString TeskPdf::Library::pdfiumFolder()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.cd(QStringLiteral("Plugins"));
    return dir.absoluteFilePath(QStringLiteral("pdfium"));
}

void TeskPdf::Library::loadLibraries()
{
    const QDir folder(pdfiumFolder());
    for (const QString &name : CompanionNames) {
        QSharedPointer<QLibrary> companion(
            new QLibrary(folder.absoluteFilePath(name + LibrarySuffix)), &TeskPdf::deleteLibrary);
        // A companion that fails to load is dropped without a message: its only pointer goes out
        // of scope and deleteLibrary() frees it.
        if (!companion->isLoaded() && companion->load())
            m_companions.append(companion);
    }
    m_pdfium = loadPdfiumLibrary();
}

// Returns the QLibrary object even when loading failed, so m_pdfium is not null then and the test
// that counts is isLoaded().
QSharedPointer<QLibrary> TeskPdf::Library::loadPdfiumLibrary()
{
    QSharedPointer<QLibrary> library(new QLibrary);
    library->setFileName(QDir(pdfiumFolder()).absoluteFilePath(EngineName + LibrarySuffix));
    if (!library->load())
        Pyra::JovLog::warn(tr("The PDF engine cannot be loaded: %1").arg(library->errorString()));
    return library;
}

void TeskPdf::Library::initLibrary()
{
    initWithConfig(m_pdfium.data());
}

void TeskPdf::Library::destroyLibrary()
{
    destroyWith(m_pdfium.data());
}

// The engine goes before its companions, since its code may still refer to theirs.
void TeskPdf::Library::unloadLibraries()
{
    if (m_pdfium && m_pdfium->isLoaded())
        m_pdfium->unload();
    for (const QSharedPointer<QLibrary> &companion : qAsConst(m_companions)) {
        if (companion->isLoaded())
            companion->unload();
    }
    m_companions.clear();
}

// GlobalLocker

QRecursiveMutex *TeskPdf::GlobalLocker::getInstance()
{
    static GlobalLocker *instance = new GlobalLocker;
    return &instance->m_mutex;
}

QRecursiveMutex *TeskPdf::GlobalLocker::locker()
{
    return getInstance();
}

// TeskPdf

TeskPdf::TeskPdf(QObject *parent)
    : QObject(parent)
    , m_library(Library::getInstance())
{
}

TeskPdf::TeskPdf(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_library(Library::getInstance())
{
}

TeskPdf::~TeskPdf()
{
    close();
}

void TeskPdf::init()
{
    m_scale = 1.0;
    m_document = nullptr;
    m_library = Library::getInstance();
}

bool TeskPdf::open()
{
    return open(filePath(), QString());
}

// The path is kept and the previous document closed even when the new one cannot be opened.
bool TeskPdf::open(const QString &path, const QString &password)
{
    m_filePath = path;
    closeDocument();
    const QByteArray pathBytes = path.toLocal8Bit();
    const QByteArray passwordText = passwordBytes(password);
    m_document = LoadDocument(pathBytes.constData(), passwordOrNull(passwordText));
    return m_document != nullptr;
}

// The bytes are not copied here and the engine reads them while the document is open, so the
// caller keeps the buffer alive and unchanged until close().
bool TeskPdf::load(const void *data, int size, const QString &password)
{
    // An open document is closed first so that its handle is not lost.
    closeDocument();
    const QByteArray passwordText = passwordBytes(password);
    m_document = LoadMemDocument(data, size, passwordOrNull(passwordText));
    return m_document != nullptr;
}

bool TeskPdf::load(const std::shared_ptr<QByteArray> &data, const QString &password)
{
    // The old document may still read the bytes kept before: close it before releasing them.
    closeDocument();
    m_data = data;
    if (!m_data)
        return false;
    // If another QByteArray shares these bytes, this one gets a buffer of its own. That has to
    // happen before constData() is taken, since a later detach would leave the engine with a
    // pointer to the old buffer.
    if (!m_data->isDetached())
        m_data->detach();
    return load(m_data->constData(), int(m_data->size()), password);
}

void TeskPdf::close()
{
    // m_data is released last because the document may still read from it.
    closeDocument();
    m_filePath = QString();
    m_data.reset();
}

void TeskPdf::closeDocument()
{
    if (!m_document)
        return;
    CloseDocument(m_document);
    m_document = nullptr;
}

int TeskPdf::pageCount() const
{
    return GetPageCount(m_document);
}

TeskPdf::ImagePtr TeskPdf::render()
{
    return render(0, QSize());
}

// The page size in points times m_scale, cut to whole pixels, is the natural size. A size with
// both sides positive replaces it by the largest one of the same proportions that fits: a 600 x
// 800 page at scale 1.0 gives 600 x 800, and 225 x 300 when asked for 300 x 300.
TeskPdf::ImagePtr TeskPdf::render(int pageIndex, const QSize &size)
{
    if (!m_document)
        return nullptr;
    FPDF_PAGE page = LoadPage(m_document, pageIndex);
    if (!page)
        return nullptr;
    const QSize natural(int(GetPageWidth(page) * m_scale), int(GetPageHeight(page) * m_scale));
    QSize target = natural;
    if (size.width() > 0 && size.height() > 0)
        target = natural.scaled(size, Qt::KeepAspectRatio);
    ImagePtr image = render(page, target);
    ClosePage(page);
    return image;
}

// page must belong to m_document, because the form environment below is made from that document.
TeskPdf::ImagePtr TeskPdf::render(FPDF_PAGE page, const QSize &size)
{
    // A page without area gives no image rather than an empty bitmap.
    if (!page || size.width() <= 0 || size.height() <= 0)
        return nullptr;
    ImagePtr image(new QImage(size, QImage::Format_ARGB32));
    if (image->isNull())
        return nullptr;
    image->fill(Qt::transparent);

    const int width = image->width();
    const int height = image->height();
    // The bitmap wraps the image's own pixels, so drawing lands in image directly, image has to
    // outlive bitmap, and Bitmap_Destroy() releases only the wrapper. Format_ARGB32 lies in memory
    // as B, G, R, A on little-endian machines, which matches FPDFBitmap_BGRA.
    FPDF_BITMAP bitmap
        = Bitmap_CreateEx(width, height, FPDFBitmap_BGRA, image->bits(), int(image->bytesPerLine()));
    if (!bitmap)
        return nullptr;
    RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT);

    FPDF_FORMFILLINFO formInfo;
    std::memset(&formInfo, 0, sizeof(formInfo));
    formInfo.version = 1;
    // Form fields are a separate pass on top of the page; without an environment the page is
    // returned as drawn so far. formInfo stays in scope until the environment is gone, as the
    // engine keeps the pointer.
    if (FPDF_FORMHANDLE form = InitFormFillEnvironment(m_document, &formInfo)) {
        FFLDraw(form, bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT);
        // The form environment has to hear of the closing page while it still exists; the caller
        // closes the page itself afterwards.
        OnBeforeClosePage(page, form);
        ExitFormFillEnvironment(form);
    }
    Bitmap_Destroy(bitmap);
    return image;
}

unsigned long TeskPdf::lastError() const
{
    return GetLastError();
}

QString TeskPdf::getErrorMessage(unsigned long code)
{
    switch (code) {
    case FPDF_ERR_SUCCESS:
        return tr("No error.");
    case FPDF_ERR_FILE:
        return tr("File not found or could not be opened.");
    case FPDF_ERR_FORMAT:
        return tr("File not in PDF format or corrupted.");
    case FPDF_ERR_PASSWORD:
        return tr("Password required or incorrect password.");
    case FPDF_ERR_SECURITY:
        return tr("Unsupported security scheme.");
    case FPDF_ERR_PAGE:
        return tr("Page not found or content error.");
    default:
        return tr("Unknown error.");
    }
}

QRecursiveMutex *TeskPdf::globalLocker()
{
    return GlobalLocker::getInstance();
}

QSharedPointer<QLibrary> TeskPdf::pdfiumLib()
{
    return Library::pdfiumLib();
}

bool TeskPdf::isLibraryLoaded() const
{
    const QSharedPointer<QLibrary> library = pdfiumLib();
    return library && library->isLoaded();
}

// QLibrary's destructor leaves the library loaded, so unload() has to be called before the delete.
void TeskPdf::deleteLibrary(QLibrary *library)
{
    if (!library)
        return;
    library->unload();
    delete library;
}

void TeskPdf::InitLibrary()
{
    initWithConfig(pdfiumLib().data());
}

void TeskPdf::DestroyLibrary()
{
    destroyWith(pdfiumLib().data());
}

// Engine entry points

FPDF_DOCUMENT TeskPdf::LoadDocument(const char *path, const char *password)
{
    auto fn = resolveEntry<FPDF_LoadDocument_Fn>("FPDF_LoadDocument");
    return fn ? fn(path, password) : nullptr;
}

FPDF_DOCUMENT TeskPdf::LoadMemDocument(const void *data, int size, const char *password)
{
    auto fn = resolveEntry<FPDF_LoadMemDocument_Fn>("FPDF_LoadMemDocument");
    return fn ? fn(data, size, password) : nullptr;
}

void TeskPdf::CloseDocument(FPDF_DOCUMENT document)
{
    if (auto fn = resolveEntry<FPDF_CloseDocument_Fn>("FPDF_CloseDocument"))
        fn(document);
}

int TeskPdf::GetPageCount(FPDF_DOCUMENT document) const
{
    auto fn = resolveEntry<FPDF_GetPageCount_Fn>("FPDF_GetPageCount");
    return fn ? fn(document) : 0;
}

FPDF_PAGE TeskPdf::LoadPage(FPDF_DOCUMENT document, int index)
{
    auto fn = resolveEntry<FPDF_LoadPage_Fn>("FPDF_LoadPage");
    return fn ? fn(document, index) : nullptr;
}

void TeskPdf::ClosePage(FPDF_PAGE page)
{
    if (auto fn = resolveEntry<FPDF_ClosePage_Fn>("FPDF_ClosePage"))
        fn(page);
}

double TeskPdf::GetPageWidth(FPDF_PAGE page)
{
    auto fn = resolveEntry<FPDF_GetPageWidth_Fn>("FPDF_GetPageWidth");
    return fn ? fn(page) : 0.0;
}

double TeskPdf::GetPageHeight(FPDF_PAGE page)
{
    auto fn = resolveEntry<FPDF_GetPageHeight_Fn>("FPDF_GetPageHeight");
    return fn ? fn(page) : 0.0;
}

// firstScan is the caller's memory and stride the length of one row in bytes.
FPDF_BITMAP TeskPdf::Bitmap_CreateEx(int width, int height, int format, void *firstScan, int stride)
{
    auto fn = resolveEntry<FPDFBitmap_CreateEx_Fn>("FPDFBitmap_CreateEx");
    return fn ? fn(width, height, format, firstScan, stride) : nullptr;
}

void TeskPdf::RenderPageBitmap(
    FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY, int rotate, int flags)
{
    if (auto fn = resolveEntry<FPDF_RenderPageBitmap_Fn>("FPDF_RenderPageBitmap"))
        fn(bitmap, page, startX, startY, sizeX, sizeY, rotate, flags);
}

FPDF_FORMHANDLE TeskPdf::InitFormFillEnvironment(FPDF_DOCUMENT document, FPDF_FORMFILLINFO *formInfo)
{
    auto fn = resolveEntry<FPDFDOC_InitFormFillEnvironment_Fn>("FPDFDOC_InitFormFillEnvironment");
    return fn ? fn(document, formInfo) : nullptr;
}

void TeskPdf::ExitFormFillEnvironment(FPDF_FORMHANDLE form)
{
    if (auto fn = resolveEntry<FPDFDOC_ExitFormFillEnvironment_Fn>("FPDFDOC_ExitFormFillEnvironment"))
        fn(form);
}

void TeskPdf::FFLDraw(FPDF_FORMHANDLE form, FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY,
    int sizeX, int sizeY, int rotate, int flags)
{
    if (auto fn = resolveEntry<FPDF_FFLDraw_Fn>("FPDF_FFLDraw"))
        fn(form, bitmap, page, startX, startY, sizeX, sizeY, rotate, flags);
}

void TeskPdf::OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE form)
{
    if (auto fn = resolveEntry<FORM_OnBeforeClosePage_Fn>("FORM_OnBeforeClosePage"))
        fn(page, form);
}

void TeskPdf::Bitmap_Destroy(FPDF_BITMAP bitmap)
{
    if (auto fn = resolveEntry<FPDFBitmap_Destroy_Fn>("FPDFBitmap_Destroy"))
        fn(bitmap);
}

// 0 is also the result when the engine is absent, and getErrorMessage() words it as no error;
// isLibraryLoaded() tells the two apart.
unsigned long TeskPdf::GetLastError() const
{
    auto fn = resolveEntry<FPDF_GetLastError_Fn>("FPDF_GetLastError");
    return fn ? fn() : 0;
}

} // namespace Lumo
