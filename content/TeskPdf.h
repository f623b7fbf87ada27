/*
 * Declares a wrapper around one PDF document plus the two process-wide objects it relies on: the
 * loaded engine library and the recursive lock. A caller takes globalLocker(), opens or loads a
 * document, reads pageCount() or renders pages, and closes it or lets the destructor do so.
 * Rendered images are owned by the caller. The members that carry engine function names are thin
 * forwards from which the higher-level methods are built.
 */
#pragma once

#include "pdfium/PdfEngineApi.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <memory>

class QLibrary;

namespace Lumo {

// One PDF document opened through the PDF engine, which is loaded at run time from the
// application's plugins folder. Callers hold globalLocker() around all work with a document.
class TeskPdf : public QObject
{
    Q_OBJECT
public:
    // The process-wide engine: its library and companions, loaded and initialised once.
    class Library
    {
    public:
        static Library *getInstance();
        static QSharedPointer<QLibrary> pdfiumLib();

        void loadLibraries();
        QSharedPointer<QLibrary> loadPdfiumLibrary();
        void initLibrary();
        void destroyLibrary();
        void unloadLibraries();

        // Folder of the engine: <application folder>/../Plugins/pdfium.
        [[nodiscard]] static QString pdfiumFolder();

    private:
        Library();
        ~Library();

        // Set even when the engine failed to load; test isLoaded(), not just the pointer.
        QSharedPointer<QLibrary> m_pdfium;
        // Holds the companions that did load; releasing the last pointer to one unloads it.
        QList<QSharedPointer<QLibrary>> m_companions;
    };

    // Holder of the one recursive lock under which the process works with PDF documents.
    class GlobalLocker
    {
    public:
        static QRecursiveMutex *getInstance();
        static QRecursiveMutex *locker();

    private:
        // Recursive, so a thread already holding it may lock again, with one unlock for each lock.
        QRecursiveMutex m_mutex;
    };

    struct Image_Deleter
    {
        void operator()(QImage *image) const { delete image; }
    };
    using ImagePtr = std::unique_ptr<QImage, Image_Deleter>;

    explicit TeskPdf(QObject *parent = nullptr);
    explicit TeskPdf(const QString &filePath, QObject *parent = nullptr);
    ~TeskPdf() override;

    void init();

    bool open();
    bool open(const QString &path, const QString &password);
    // data has to stay valid until the document is closed; the overload below keeps the bytes
    // alive itself.
    bool load(const void *data, int size, const QString &password);
    bool load(const std::shared_ptr<QByteArray> &data, const QString &password);
    void close();

    [[nodiscard]] int pageCount() const;
    [[nodiscard]] ImagePtr render();
    // pageIndex counts from 0. A size without two positive sides means the natural page size; null
    // is returned when the page cannot be loaded or drawn.
    [[nodiscard]] ImagePtr render(int pageIndex, const QSize &size);
    [[nodiscard]] ImagePtr render(FPDF_PAGE page, const QSize &size);

    // Pixels per PDF point at natural size: 2.0 turns a 600 point wide page into 1200 pixels.
    [[nodiscard]] double scale() const { return m_scale; }
    void setScale(double scale) { m_scale = scale; }
    [[nodiscard]] QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }

    [[nodiscard]] unsigned long lastError() const;
    [[nodiscard]] static QString getErrorMessage(unsigned long code);

    [[nodiscard]] static QRecursiveMutex *globalLocker();
    [[nodiscard]] static QSharedPointer<QLibrary> pdfiumLib();
    [[nodiscard]] bool isLibraryLoaded() const;
    static void deleteLibrary(QLibrary *library);
    static void InitLibrary();
    static void DestroyLibrary();

    // Engine entry points, looked up by name on every call.
    FPDF_DOCUMENT LoadDocument(const char *path, const char *password);
    FPDF_DOCUMENT LoadMemDocument(const void *data, int size, const char *password);
    void CloseDocument(FPDF_DOCUMENT document);
    [[nodiscard]] int GetPageCount(FPDF_DOCUMENT document) const;
    FPDF_PAGE LoadPage(FPDF_DOCUMENT document, int index);
    void ClosePage(FPDF_PAGE page);
    [[nodiscard]] double GetPageWidth(FPDF_PAGE page);
    [[nodiscard]] double GetPageHeight(FPDF_PAGE page);
    FPDF_BITMAP Bitmap_CreateEx(int width, int height, int format, void *firstScan, int stride);
    void RenderPageBitmap(FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX, int sizeY,
        int rotate, int flags);
    FPDF_FORMHANDLE InitFormFillEnvironment(FPDF_DOCUMENT document, FPDF_FORMFILLINFO *formInfo);
    void ExitFormFillEnvironment(FPDF_FORMHANDLE form);
    void FFLDraw(FPDF_FORMHANDLE form, FPDF_BITMAP bitmap, FPDF_PAGE page, int startX, int startY, int sizeX,
        int sizeY, int rotate, int flags);
    void OnBeforeClosePage(FPDF_PAGE page, FPDF_FORMHANDLE form);
    void Bitmap_Destroy(FPDF_BITMAP bitmap);
    [[nodiscard]] unsigned long GetLastError() const;

private:
    void closeDocument();

    QString m_filePath;
    // Owned handle; null when nothing is open.
    FPDF_DOCUMENT m_document = nullptr;
    double m_scale = 1.0;
    // Shared by all instances and not owned.
    Library *m_library = nullptr;
    // Bytes behind a document loaded through the shared_ptr overload; they have to outlive
    // m_document.
    std::shared_ptr<QByteArray> m_data;
};

} // namespace Lumo
