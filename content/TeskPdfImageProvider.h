#pragma once

#include <QAtomicInt>
#include <QColor>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

class QScreen;

namespace Lumo {

// QML image provider "PdfImageProvider": renders one page of a PDF file at the size of the screen
// that shows the main window. Requests run on QML's image threads; the screen size is published
// from the GUI thread, so those threads never touch windows or screens.
class TeskPdfImageProvider : public QQuickImageProvider
{
    Q_OBJECT
public:
    struct PageQuery
    {
        int page = 0;
        QColor color = Qt::white;
        QString itemId;
    };

    struct ByteArray_Deleter
    {
        void operator()(QByteArray *bytes) const { delete bytes; }
    };
    using ByteArrayPtr = std::unique_ptr<QByteArray, ByteArray_Deleter>;

    static constexpr int DefaultTransferTimeout = 30000;

    explicit TeskPdfImageProvider(QQmlImageProviderBase::ImageType type = QQmlImageProviderBase::Image,
        QQmlImageProviderBase::Flags flags = {});
    ~TeskPdfImageProvider() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

    [[nodiscard]] QSize baseSize() const;
    // Render target in device pixels: the main window's virtual desktop, else the base size.
    [[nodiscard]] QSize screenSize() const;

    [[nodiscard]] static PageQuery queryParamFromUrl(const QUrl &url);
    [[nodiscard]] static int getPageCount(const QString &path);
    [[nodiscard]] static ByteArrayPtr readData(const QUrl &url, int transferTimeout = DefaultTransferTimeout);
    [[nodiscard]] static int pageNumberFromUrl(const QUrl &url);

public slots:
    void setBaseSize(const QSize &size);
    void setBaseSize(const QSize &size, bool changeIfLarger);
    // Reads the main window's screen on the GUI thread and publishes its size for the requests.
    void updateScreenSize();

signals:
    void imageRequested(const QString &id);
    // A request that gives no picture says why, before its imageRequested.
    void imageFailed(const QString &id, const QString &reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The cache knows the file, as it is now, as a document without pages.
    [[nodiscard]] static bool knownEmpty(const QString &path);
    [[nodiscard]] static bool onGuiThread();
    [[nodiscard]] static QSize mainWindowScreenSize();
    void scheduleScreenSizeUpdate();
    void watchScreens();
    void watchScreen(QScreen *screen);

    mutable QMutex m_sizeLock;
    QSize m_baseSize { 1920, 1080 };
    QSize m_publishedScreenSize; // invalid while no main window is known
    QAtomicInt m_updatePending { 0 };
};

} // namespace Lumo
