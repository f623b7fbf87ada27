/*
 * Renders one page of a local PDF file for Qt Quick, fitted to the main window's screen, laid over
 * a background colour and scaled to the requested size. The screen size is measured on the GUI
 * thread and published under m_sizeLock, where requests on other threads read it; screen signals
 * and window events refresh it. Page counts found while rendering go into TeskPdfCache, and files
 * known there to be without pages are refused before they are opened. Separate helpers parse URLs
 * and fetch the bytes of a PDF from disk or network.
 */
#include "TeskPdfImageProvider.h"

#include "JovDefs.h"
#include "JovScopeExit.h"
#include "TeskPdf.h"
#include "TeskPdfCache.h"
#include "TeskProviderUrl.h"

#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPdfDocument>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QtNetwork/qtnetwork-config.h>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

#include <memory>

namespace Lumo {

namespace {

const QString RootWindowName = QStringLiteral("rootWindow");

// A requested size with one zero dimension keeps the image's aspect ratio for that dimension.
QSize completedRequest(const QSize &requested, const QSize &imageSize)
{
    // An image of 600 x 800 asked for 0 x 400 gives 300 x 400. The product is taken in 64 bits so
    // that it cannot overflow, and qMax keeps a very thin result at least 1 pixel wide.
    if (requested.width() == 0 && requested.height() > 0 && imageSize.height() > 0)
        return { qMax(1, int(qint64(imageSize.width()) * requested.height() / imageSize.height())),
            requested.height() };
    if (requested.height() == 0 && requested.width() > 0 && imageSize.width() > 0)
        return { requested.width(),
            qMax(1, int(qint64(imageSize.height()) * requested.width() / imageSize.width())) };
    return requested;
}

} // namespace

TeskPdfImageProvider::TeskPdfImageProvider(
    QQmlImageProviderBase::ImageType type, QQmlImageProviderBase::Flags flags)
    : QQuickImageProvider(type, flags)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The screen watch lives on the GUI thread whoever creates the provider.
    if (thread() != app->thread())
        moveToThread(app->thread());
    // Runs at once on the GUI thread; from another thread it is posted and takes effect when the
    // GUI event loop gets to it.
    QMetaObject::invokeMethod(this, &TeskPdfImageProvider::watchScreens,
        onGuiThread() ? Qt::DirectConnection : Qt::QueuedConnection);
}

void TeskPdfImageProvider::watchScreens()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // A filter on the application object sees the events of all objects in the GUI thread, so
    // window moves are noticed without knowing the windows.
    app->installEventFilter(this);
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        updateScreenSize();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &TeskPdfImageProvider::scheduleScreenSizeUpdate);
    connect(
        app, &QGuiApplication::primaryScreenChanged, this, &TeskPdfImageProvider::scheduleScreenSizeUpdate);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        watchScreen(screen);
    updateScreenSize();
}

TeskPdfImageProvider::~TeskPdfImageProvider() = default;

void TeskPdfImageProvider::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::virtualGeometryChanged, this, &TeskPdfImageProvider::scheduleScreenSizeUpdate);
    connect(screen, &QScreen::geometryChanged, this, &TeskPdfImageProvider::scheduleScreenSizeUpdate);
    connect(
        screen, &QScreen::logicalDotsPerInchChanged, this, &TeskPdfImageProvider::scheduleScreenSizeUpdate);
}

// Called for every event in the GUI thread, so it only posts an update. The base class returns
// false, which lets the event go on to its receiver.
bool TeskPdfImageProvider::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::ScreenChangeInternal:
        if (watched->isWindowType())
            scheduleScreenSizeUpdate();
        break;
    default:
        break;
    }
    return QQuickImageProvider::eventFilter(watched, event);
}

bool TeskPdfImageProvider::onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && qobject_cast<const QGuiApplication *>(app) && QThread::currentThread() == app->thread();
}

// Has to run on the GUI thread, as it reads live windows. The result is the whole virtual desktop
// in device pixels: 1920 x 1080 at ratio 1.25 gives 2400 x 1350. It is invalid when no window has
// the name or the window's top left corner lies on no screen.
QSize TeskPdfImageProvider::mainWindowScreenSize()
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow *window : windows) {
        if (window->objectName() != RootWindowName)
            continue;
        QScreen *screen = QGuiApplication::screenAt(window->geometry().topLeft());
        if (!screen)
            return {};
        const QSize virtualSize = screen->virtualSize();
        const qreal ratio = screen->devicePixelRatio();
        return { qRound(virtualSize.width() * ratio), qRound(virtualSize.height() * ratio) };
    }
    return {};
}

void TeskPdfImageProvider::scheduleScreenSizeUpdate()
{
    // Only the caller that flips the flag from 0 to 1 posts an update, so a burst of changes costs
    // one measurement.
    if (!m_updatePending.testAndSetOrdered(0, 1))
        return;
    QMetaObject::invokeMethod(this, &TeskPdfImageProvider::updateScreenSize, Qt::QueuedConnection);
}

void TeskPdfImageProvider::updateScreenSize()
{
    if (!onGuiThread())
        return;
    // Cleared before measuring: a change that arrives during the measurement then posts another
    // update instead of being lost.
    m_updatePending.storeRelease(0);
    const QSize size = mainWindowScreenSize();
    QMutexLocker locker(&m_sizeLock);
    m_publishedScreenSize = size;
}

QSize TeskPdfImageProvider::baseSize() const
{
    QMutexLocker locker(&m_sizeLock);
    return m_baseSize;
}

QSize TeskPdfImageProvider::screenSize() const
{
    // Measured before the lock is taken. Other threads use the published size, and the base size
    // is the last fallback.
    QSize size = onGuiThread() ? mainWindowScreenSize() : QSize();
    QMutexLocker locker(&m_sizeLock);
    if (!size.isValid())
        size = m_publishedScreenSize;
    return size.isValid() && !size.isEmpty() ? size : m_baseSize;
}

void TeskPdfImageProvider::setBaseSize(const QSize &size)
{
    setBaseSize(size, true);
}

void TeskPdfImageProvider::setBaseSize(const QSize &size, bool changeIfLarger)
{
    QMutexLocker locker(&m_sizeLock);
    if (!changeIfLarger) {
        m_baseSize = size;
        return;
    }
    // Grows each side on its own: 1920 x 1080 with 1080 x 1920 gives 1920 x 1920.
    m_baseSize = m_baseSize.expandedTo(size);
}

QImage TeskPdfImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const bool sizeRequested = requestedSize.width() >= 0 && requestedSize.height() >= 0;
    const PageQuery query = queryParamFromUrl(QUrl(id, QUrl::TolerantMode));
    const QUrl url = TeskProviderUrl::parse(id, nullptr);
    JovScopeExit announce([this, itemId = query.itemId] { emit imageRequested(itemId); });
    if (!onGuiThread())
        scheduleScreenSizeUpdate(); // later requests follow a move of the main window

    const QString path = url.toLocalFile();
    // Taken before the file is opened, so that noteCount() can tell whether the file changed while
    // it was being read.
    const TeskPdfCache::Stamp stamp = TeskPdfCache::stampOf(path);
    auto document = std::make_unique<QPdfDocument>();
    // a document already found without pages is not opened again while it stays as it was
    if (path.isEmpty() || knownEmpty(path) || document->load(path) != QPdfDocument::Error::None) {
        // Recording 0 for a failed load makes knownEmpty() refuse the file next time, until its
        // stamp changes.
        if (!path.isEmpty())
            TeskPdfCache::noteCount(path, stamp, 0);
        emit imageFailed(
            query.itemId, tr("The PDF file cannot be loaded: %1").arg(path.isEmpty() ? url.toString() : path));
        return {};
    }

    QImage rendered;
    int page = query.page;
    {
        QMutexLocker pdfLock(TeskPdf::globalLocker());
        // A page beyond the end shows the last one: 9 in a document of 5 pages becomes 4. Without
        // pages it ends up as 0 and the count test below skips rendering.
        const int count = document->pageCount();
        if (page >= count)
            page = count - 1;
        if (page < 0)
            page = 0;

        TeskPdfCache::noteCount(path, stamp, count);

        const QSizeF pageSize = document->pagePointSize(page);
        const QSize screen = screenSize();
        if (count > 0 && pageSize.width() > 0 && pageSize.height() > 0) {
            // The smaller ratio fits the whole page: 600 x 800 points on 1600 x 1200 give
            // min(2.67, 1.5) = 1.5 and so 900 x 1200 pixels. An empty target leaves rendered null
            // and ends in the failure below.
            const qreal scale = qMin(screen.width() / pageSize.width(), screen.height() / pageSize.height());
            const QSize target(int(pageSize.width() * scale), int(pageSize.height() * scale));
            if (!target.isEmpty()) {
                QPdfDocumentRenderOptions options;
                options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
                rendered = document->render(page, target, options);
            }
        }
        // Closed here while the PDF lock is still held.
        document.reset();
    }
    if (rendered.isNull()) {
        emit imageFailed(query.itemId, tr("The PDF page cannot be rendered: %1 (page %2)").arg(path).arg(page + 1));
        return {};
    }

    // The page can have transparent parts, so it is painted over an image filled with the query's
    // colour.
    QImage composed(rendered.size(), rendered.format());
    composed.fill(query.color);
    QPainter painter(&composed);
    painter.drawImage(0, 0, rendered);
    painter.end();

    if (!sizeRequested) {
        *size = composed.size();
        return composed;
    }
    // Both sides are settled by now, so the scaling below need not keep the aspect ratio itself.
    const QSize target = completedRequest(requestedSize, composed.size());
    *size = target;
    return composed.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Unknown or changed files give -1, not 0, and so are still opened.
bool TeskPdfImageProvider::knownEmpty(const QString &path)
{
    return TeskPdfCache::knownCount(path) == 0;
}

QPixmap TeskPdfImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    // the rvalue overload converts in place
    return QPixmap::fromImage(requestImage(id, size, requestedSize));
}

TeskPdfImageProvider::PageQuery TeskPdfImageProvider::queryParamFromUrl(const QUrl &url)
{
    PageQuery query;
    if (!url.hasQuery())
        return query;
    // the pairs are read decoded, as every image provider reads its URL
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // Keys are compared without case, and a repeated key overrides the earlier one. An encoded
    // c=%23ff0000 arrives here as #ff0000.
    for (const auto &item : items) {
        const QString &key = item.first;
        // Keeps the part before a further equals sign: p=3=x gives 3.
        const QString value = item.second.section(QLatin1Char('='), 0, 0, QString::SectionSkipEmpty);
        if (key.isEmpty() || value.isEmpty())
            continue;
        if (key.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int page = value.toInt(&ok, 10);
            if (ok)
                query.page = page;
        } else if (key.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0) {
            query.color = QColor::fromString(value);
        } else if (key.compare(Pyra::JovDefs::MediaItemId, Qt::CaseInsensitive) == 0) {
            query.itemId = value;
        }
    }
    return query;
}

int TeskPdfImageProvider::getPageCount(const QString &path)
{
    static const QRegularExpression drive(
        QStringLiteral("^([a-z]:)"), QRegularExpression::CaseInsensitiveOption);
    QString text = path;
    if (text.startsWith(QLatin1Char('/')))
        text.prepend(QStringLiteral("file://"));
    else if (drive.match(text).hasMatch())
        text.prepend(QStringLiteral("file:///"));
    const QUrl url(text, QUrl::TolerantMode);

    return url.isLocalFile() ? TeskPdfCache::pageCount(url.toLocalFile()) : 0;
}

TeskPdfImageProvider::ByteArrayPtr TeskPdfImageProvider::readData(const QUrl &url, int transferTimeout)
{
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // The start is checked before the whole file is read; the seek brings the checked bytes
        // back into the result.
        if (TeskPdfCache::headerOffset(file.read(TeskPdfCache::HeaderWindow)) < 0 || !file.seek(0))
            return nullptr;
        ByteArrayPtr bytes(new QByteArray(file.readAll()));
        return bytes->isEmpty() ? nullptr : std::move(bytes);
    }

    QNetworkRequest request(url);
    // A stalled transfer ends instead of blocking the calling thread for ever.
    request.setTransferTimeout(transferTimeout);
#if QT_CONFIG(ssl)
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
#endif
    QNetworkAccessManager manager;
    QEventLoop loop;
    QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    // Declared after manager, so the reply is deleted before the manager that is its parent.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // A reply that is already finished skips the loop, which could otherwise wait for a signal
    // that has passed. Only user input is held back: timers and other events of this thread still
    // run during the transfer.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (reply->error() != QNetworkReply::NoError)
        return nullptr;
    const QByteArray header = reply->read(TeskPdfCache::HeaderWindow);
    const qsizetype offset = TeskPdfCache::headerOffset(header);
    if (offset < 0)
        return nullptr;
    // read() has consumed the start, so it is put back in front. With a 3-byte mark before the
    // header, more than 8 bytes are needed to pass the next test.
    const QByteArray bytes = header + reply->readAll();
    // a header and nothing after it
    if (bytes.size() <= offset + 5)
        return nullptr;
    return ByteArrayPtr(new QByteArray(bytes));
}

int TeskPdfImageProvider::pageNumberFromUrl(const QUrl &url)
{
    if (!url.hasQuery())
        return 0;
    // Expects p to be the whole query: p=4 splits into p and 4 and gives 4. Another name or a
    // value that is not a number gives 0.
    const QStringList pieces = url.query().split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (pieces.size() < 2 || pieces.at(0).compare(QLatin1String("p"), Qt::CaseInsensitive) != 0)
        return 0;
    bool ok = false;
    const int page = pieces.at(1).toInt(&ok, 10);
    return ok ? page : 0;
}

} // namespace Lumo
