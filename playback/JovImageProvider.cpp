/*
 * Turns the address of a QML image request into a picture, on whichever thread asks. Raster files
 * go through readPicture, which reads, decodes and turns them upright, and repeats this while the
 * file is being written; SVG files are drawn by renderSvg or taken from a drawing begun earlier by
 * drawAhead. Screen sizes are measured on the GUI thread and published under m_sizeLock, so
 * requests never touch a screen object. The path, size and future of the early drawing belong
 * together and are guarded by m_aheadLock.
 */
#include "JovImageProvider.h"

#include "JovDefs.h"
#include "JovFailedFiles.h"
#include "JovScopeExit.h"
#include "TeskProviderUrl.h"
#include "TinyEXIF.h"

#include <QBuffer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QTransform>

#include <cmath>

Q_LOGGING_CATEGORY(lcImageProvider, "vistrela.playback.imageprovider")

namespace Pyra {

namespace {

QSize spanOfScreens()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {};
    int left = 0;
    int top = 0;
    // The lowest int is replaced by the first screen, even by one lying wholly at negative
    // coordinates, where a start at 0 would win.
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
    for (const QScreen *screen : screens) {
        const QRect r = screen->availableGeometry();
        left = qMin(left, r.left());
        top = qMin(top, r.top());
        right = qMax(right, r.right());
        bottom = qMax(bottom, r.bottom());
    }
    return { right - left, bottom - top };
}

QSize largestScreen()
{
    QSize largest;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        // Compared in device pixels: 1920x1080 at ratio 2 counts as 3840x2160 and beats 2560x1440
        // at ratio 1. The areas are 64-bit so that the products cannot overflow.
        const QSize size = screen->size() * screen->devicePixelRatio();
        if (qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    return largest;
}

// Target of a request with one side possibly unset: that side follows the source's aspect ratio.
QSize completedSize(const QSize &requested, const QSizeF &source)
{
    const int w = requested.width();
    const int h = requested.height();
    if (w > 0 && h > 0)
        return requested;
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    // A request of 200x0 for a 400x300 source gives 200x150. At least 1 keeps a very flat source
    // from rounding to an empty side.
    if (w > 0)
        return { w, qMax(1, qRound(w * source.height() / source.width())) };
    if (h > 0)
        return { qMax(1, qRound(h * source.width() / source.height())), h };
    return {};
}

} // namespace

JovImageProvider::JovImageProvider(QQmlImageProviderBase::ImageType type, QQmlImageProviderBase::Flags flags)
    : QQuickImageProvider(type, flags)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // screens are read on the GUI thread only; requests run on QML's image threads
    if (thread() != app->thread())
        moveToThread(app->thread());
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        updateScreensSize();
    });
    // Queued, so the sizes are measured from the event loop after the removal signal has returned,
    // not in the middle of it.
    connect(app, &QGuiApplication::screenRemoved, this, &JovImageProvider::updateScreensSize, Qt::QueuedConnection);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
    // Off the GUI thread the first measurement is only posted. Until it runs both sizes are
    // invalid, which decodeImage treats as no bound.
    if (QThread::currentThread() == app->thread())
        updateScreensSize();
    else
        QMetaObject::invokeMethod(this, &JovImageProvider::updateScreensSize, Qt::QueuedConnection);
}

JovImageProvider::~JovImageProvider()
{
    // Waiting with the lock held cannot deadlock: the pool task runs the static renderSvg on
    // copied values and never takes this lock.
    QMutexLocker locker(&m_aheadLock);
    m_ahead.waitForFinished();
}

void JovImageProvider::watchScreen(QScreen *screen)
{
    // The span comes from the available geometry and the decode bound from the full one, so both
    // are followed.
    connect(screen, &QScreen::availableGeometryChanged, this, &JovImageProvider::updateScreensSize);
    connect(screen, &QScreen::geometryChanged, this, &JovImageProvider::updateScreensSize);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &JovImageProvider::updateScreensSize);
}

void JovImageProvider::updateScreensSize()
{
    // Screens are read before the lock is taken, which keeps image threads waiting only for two
    // assignments.
    const QSize span = spanOfScreens();
    const QSize largest = largestScreen();
    QMutexLocker locker(&m_sizeLock);
    m_screensSize = span;
    m_decodeBound = largest;
}

QSize JovImageProvider::screensSize() const
{
    QMutexLocker locker(&m_sizeLock);
    return m_screensSize;
}

QSize JovImageProvider::decodeBound() const
{
    QMutexLocker locker(&m_sizeLock);
    return m_decodeBound;
}

bool JovImageProvider::correctingImageOrientationWithExif() const
{
    // Relaxed order is enough, as no other data is published with this flag. readPicture reads it
    // for each decode, so a change also reaches a repeated read.
    return m_correctingOrientation.loadRelaxed() != 0;
}

void JovImageProvider::setCorrectingImageOrientationWithExif(bool correcting)
{
    m_correctingOrientation.storeRelaxed(correcting ? 1 : 0);
}

QImage JovImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QUrlQuery query;
    const QUrl url = Lumo::TeskProviderUrl::parse(id, &query);
    const QString itemId = Lumo::TeskProviderUrl::queryValue(query, JovDefs::MediaItemId);
    // Declared before the first return so that each way out announces the end of the request,
    // after any imageFailed.
    JovScopeExit announce([this, itemId] { emit imageRequested(itemId); });

    if (url.isEmpty()) {
        // An empty address is not a failure: it gets a transparent picture and no imageFailed.
        QImage blank(100, 100, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }

    // "qrc:/x" and "qrc:///x" both name the resource ":/x"
    const bool resource = url.scheme() == QLatin1String("qrc");
    const QString path = resource ? QLatin1Char(':') + url.path() : url.toLocalFile();

    QImage image;
    if (QFileInfo(path).suffix().toLower() != QLatin1String("svg")) {
        // One set side is enough for the request to be its own bound; decodeImage copes with the
        // other being unset.
        const QSize bound = requestedSize.width() > 0 || requestedSize.height() > 0 ? requestedSize
                                                                                    : decodeBound();
        bool opened = false;
        // toLocalFile gives an empty path for an address that is not a local file. That leaves
        // opened false, and the message then names the id instead.
        image = path.isEmpty() ? QImage() : readPicture(path, bound, resource, &opened);
        if (!opened) {
            qCDebug(lcImageProvider).noquote() << "ImageProvider can not this path: " + path;
            emit imageFailed(itemId, tr("The image file cannot be opened: %1").arg(path.isEmpty() ? id : path));
        } else if (image.isNull()) {
            emit imageFailed(itemId, tr("The image file cannot be decoded: %1").arg(path));
        }
    } else {
        // Null here means no matching early drawing, or one that failed; either way the file is
        // drawn now.
        image = takeDrawnAhead(path, requestedSize);
        if (image.isNull())
            image = renderSvg(path, requestedSize, screensSize());
        if (image.isNull())
            emit imageFailed(itemId, tr("The SVG file cannot be drawn: %1").arg(path));
    }

    if (image.isNull()) {
        if (size)
            *size = QSize(-1, -1);
        return {};
    }
    if (size)
        *size = image.size();
    return image;
}

QImage JovImageProvider::readPicture(const QString &path, const QSize &bound, bool resource, bool *opened) const
{
    QDeadlineTimer deadline(ReadWaitMs);
    bool still = false; // the last read came after the file had kept still
    for (;;) {
        // Stamped before opening and again after decoding, so a write at any moment in between
        // shows as a difference. Resources cannot change and skip the stamps.
        const JovFailedFiles::Stamp before = resource ? JovFailedFiles::Stamp() : JovFailedFiles::stampOf(path);
        QFile file(path);
        *opened = file.open(QIODevice::ReadOnly);
        if (!*opened)
            return {};
        const QByteArray data = file.readAll();
        file.close();
        const QImage image = decodeImage(data, bound, correctingImageOrientationWithExif());
        if (resource)
            return image;
        const JovFailedFiles::Stamp after = JovFailedFiles::stampOf(path);
        // a failed read looks back a whole wait for a write, a good one only the still time
        const qint64 since = QDateTime::currentMSecsSinceEpoch() - after.lastChange();
        const qint64 window = image.isNull() ? ReadWaitMs : JovFailedFiles::StillMs;
        // A decode that fails 300 ms after a change lies inside the 1000 ms window and is retried;
        // one that fails 5000 ms after it is final. The lower limit accepts a stamp slightly in
        // the future but ignores one far ahead, which would otherwise look recent on every read.
        // After a still period only a stamp that changed during the read counts.
        const bool written = before != after || (!still && since > -window && since < window);
        if (!written || deadline.hasExpired())
            return image;
        // If the deadline passes while waiting, the file is still read one last time and that
        // result is returned, good or null.
        still = waitUntilStill(path, deadline);
    }
}

bool JovImageProvider::waitUntilStill(const QString &path, const QDeadlineTimer &deadline)
{
    JovFailedFiles::Stamp seen = JovFailedFiles::stampOf(path);
    QElapsedTimer unchanged;
    unchanged.start();
    while (!deadline.hasExpired()) {
        // Sleeps 40 ms, or what is left of the deadline if that is less, but at least 1 ms: with
        // 15 ms left it sleeps 15.
        QThread::msleep(ulong(qBound(qint64(1), deadline.remainingTime(), StillPollMs)));
        const JovFailedFiles::Stamp now = JovFailedFiles::stampOf(path);
        if (now != seen) {
            seen = now;
            unchanged.restart();
        } else if (unchanged.elapsed() >= JovFailedFiles::StillMs) {
            return true;
        }
    }
    return false;
}

void JovImageProvider::drawAhead(const QString &url)
{
    const QUrl address(url);
    const QString path = address.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + address.path()
                                                                  : address.toLocalFile();
    const QSize size = screensSize();
    {
        QMutexLocker locker(&m_aheadLock);
        m_aheadPath = path;
        m_aheadSize = size;
        // The task captures copies and not this object, so it needs no lock while drawing.
        m_ahead = QtConcurrent::run([path, size] { return renderSvg(path, QSize(), size); });
    }
    // a start that never shows it does not keep the picture
    QTimer::singleShot(DrawnAheadKeptMs, this, [this] {
        QMutexLocker locker(&m_aheadLock);
        // Dropping the future frees only the kept picture. A request that has already taken it
        // holds its own copy of the future.
        m_aheadPath.clear();
        m_ahead = QFuture<QImage>();
    });
}

QImage JovImageProvider::takeDrawnAhead(const QString &path, const QSize &requestedSize)
{
    QFuture<QImage> drawn;
    {
        QMutexLocker locker(&m_aheadLock);
        // The early picture fits only a request without a size, and only while the screens still
        // span what they did when it was begun.
        if (m_aheadPath.isEmpty() || path != m_aheadPath || requestedSize.width() > 0
            || requestedSize.height() > 0 || m_aheadSize != screensSize())
            return {};
        drawn = m_ahead;
        // Cleared on taking, so a second request for the same file draws its own picture.
        m_aheadPath.clear();
        m_ahead = QFuture<QImage>();
    }
    // May block until the drawing is finished, so it is done outside the lock.
    return drawn.result();
}

QPixmap JovImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    return QPixmap::fromImage(requestImage(id, size, requestedSize));
}

QImage JovImageProvider::decodeImage(const QByteArray &data, const QSize &bound, bool correctOrientation)
{
    const int orientation = correctOrientation
        ? TinyEXIF::EXIFInfo(reinterpret_cast<const uint8_t *>(data.constData()), unsigned(data.size())).Orientation
        : 0;
    // These orientations lie on their side: the upright width is the stored height.
    const bool turned = orientation >= 5 && orientation <= 8;

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // orientedImage does the turning at the end; with the reader's own transform on, a picture
    // would be turned twice.
    reader.setAutoTransform(false);
    reader.setDecideFormatFromContent(true);

    // the scale that makes the upright picture cover the bound, never above 1
    auto scaleFor = [&](const QSize &stored) {
        if (!stored.isValid() || stored.isEmpty())
            return 1.0;
        const QSizeF upright = turned ? QSizeF(stored.height(), stored.width()) : QSizeF(stored);
        double scale = 1.0;
        // The larger ratio makes the picture cover both sides. Stored 6000x4000 with orientation 6
        // is 4000x6000 upright; for a bound of 1920x1080 the ratios are 0.48 and 0.18, so 0.48 is
        // used. It is decoded at 2880x1920 and becomes 1920x2880 once turned.
        if (bound.width() > 0 && bound.height() > 0)
            scale = qMax(bound.width() / upright.width(), bound.height() / upright.height());
        else if (bound.width() > 0)
            scale = bound.width() / upright.width();
        else if (bound.height() > 0)
            scale = bound.height() / upright.height();
        return qMin(scale, 1.0);
    };

    const QSize stored = reader.size();
    const double scale = scaleFor(stored);
    // Set before read() so that a format able to do so decodes at the smaller size. The sides are
    // the stored ones, as turning comes later.
    if (scale < 1.0)
        reader.setScaledSize(QSize(qMax(1, int(std::lround(stored.width() * scale))),
            qMax(1, int(std::lround(stored.height() * scale)))));
    QImage image = reader.read();
    if (image.isNull()) {
        qCDebug(lcImageProvider) << "ImageProvider can not decode:" << reader.errorString();
        return {};
    }
    // readers that cannot report their size up front are scaled after decoding
    if (!stored.isValid()) {
        const double late = scaleFor(image.size());
        if (late < 1.0)
            image = image.scaled(qMax(1, int(std::lround(image.width() * late))),
                qMax(1, int(std::lround(image.height() * late))), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return orientedImage(image, orientation);
}

QImage JovImageProvider::orientedImage(const QImage &image, int orientation)
{
    auto rotated = [](const QImage &source, qreal degrees) {
        return source.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    };
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return rotated(image, 180);
    case 4:
        return image.mirrored(false, true);
    case 5:
        // Mirroring first matters: mirror then 270 moves pixel (x, y) to (y, x), as orientation 5
        // needs. The reverse order would give the result of orientation 7.
        return rotated(image.mirrored(true, false), 270);
    case 6:
        return rotated(image, 90);
    case 7:
        return rotated(image.mirrored(true, false), 90);
    case 8:
        return rotated(image, 270);
    default:
        return image;
    }
}

QImage JovImageProvider::renderSvg(const QString &path, const QSize &requestedSize, const QSize &fallback)
{
    QSvgRenderer renderer;
    if (!renderer.load(path) || !renderer.isValid())
        return {};
    const QSize defaultSize = renderer.defaultSize();
    // An SVG without a usable size of its own has no aspect ratio to follow and is treated as not
    // drawable.
    if (!defaultSize.isValid() || defaultSize.isEmpty())
        return {};

    QSize target = completedSize(requestedSize, defaultSize);
    // completedSize returns an invalid size when neither side was requested, and then the fallback
    // applies.
    if (!target.isValid())
        target = fallback;
    if (target.width() <= 0 || target.height() <= 0)
        return {};

    QImage image(target, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, and the drawing may leave bands uncovered: a
    // 200x100 SVG in a 400x400 target fills only 400x200.
    image.fill(Qt::transparent);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(image.rect()));
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace Pyra
