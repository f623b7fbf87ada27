#pragma once

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QFuture>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

class QScreen;

namespace Pyra {

// QML image provider "ImageProvider": image files (upright by their EXIF orientation) and SVG
// files rendered at the wanted size. Every request ends with imageRequested(item id); one that
// gives no picture says why first, with imageFailed(item id, reason).
class JovImageProvider : public QQuickImageProvider
{
    Q_OBJECT
public:
    explicit JovImageProvider(QQmlImageProviderBase::ImageType type = QQmlImageProviderBase::Image,
        QQmlImageProviderBase::Flags flags = {});
    // waits for a picture still being drawn ahead: its drawing needs the application
    ~JovImageProvider() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;

    [[nodiscard]] bool correctingImageOrientationWithExif() const;
    // Size spanned by the available geometries of all screens, as published from the GUI thread.
    [[nodiscard]] QSize screensSize() const;
    // Largest screen in device pixels: raster pictures are decoded to cover it and no larger.
    [[nodiscard]] QSize decodeBound() const;

    // Image turned upright by an EXIF orientation value (2 to 8; others leave it unchanged).
    [[nodiscard]] static QImage orientedImage(const QImage &image, int orientation);
    // Raster data decoded no larger than needed to cover the bound (never upscaled); the bound
    // applies to the upright image. Empty bound: full size.
    [[nodiscard]] static QImage decodeImage(const QByteArray &data, const QSize &bound, bool correctOrientation);
    // The SVG file drawn into an image of the target size, aspect kept and centred; null when
    // nothing could be drawn. A target side of 0 or less follows the other side's aspect ratio;
    // with both unset the fallback size is used.
    [[nodiscard]] static QImage renderSvg(const QString &path, const QSize &requestedSize, const QSize &fallback);

    // Draws the SVG file of the address on a pool thread now, at the size a request without a
    // size of its own gets, and keeps the picture for the first such request within
    // DrawnAheadKeptMs: the start-up logo, which every start shows first, is ready sooner.
    void drawAhead(const QString &url);
    static constexpr int DrawnAheadKeptMs = 10000;

    // A raster file another program rewrites in place (it changed while it was read, failed to
    // decode within ReadWaitMs of a change, or changed within the still time) is read again once it
    // has kept still for JovFailedFiles::StillMs, polled every StillPollMs. Longest wait: ReadWaitMs
    // on the image thread, for such a file only; a file that has not changed for ReadWaitMs costs
    // two looks at its stamp (four stats) beside its read, so 1 000 files cost 4 000 stats and no wait.
    static constexpr qint64 ReadWaitMs = 1000;
    static constexpr qint64 StillPollMs = 40;

public slots:
    void setCorrectingImageOrientationWithExif(bool correcting);
    void updateScreensSize();

signals:
    void imageRequested(const QString &id);
    void imageFailed(const QString &id, const QString &reason);

private:
    void watchScreen(QScreen *screen);
    // The file read and decoded, read again while it is being written (see ReadWaitMs); *opened
    // is false when it cannot be opened.
    QImage readPicture(const QString &path, const QSize &bound, bool resource, bool *opened) const;
    // True once the file's stamp has stayed the same for the still time; false at the deadline.
    static bool waitUntilStill(const QString &path, const QDeadlineTimer &deadline);
    // the picture drawn ahead for a request of the file at the screens' size, once; else null
    QImage takeDrawnAhead(const QString &path, const QSize &requestedSize);

    QAtomicInt m_correctingOrientation { 1 };
    mutable QMutex m_sizeLock;
    QSize m_screensSize;
    QSize m_decodeBound;
    QMutex m_aheadLock;
    QString m_aheadPath;
    QSize m_aheadSize;
    QFuture<QImage> m_ahead;
};

} // namespace Pyra
