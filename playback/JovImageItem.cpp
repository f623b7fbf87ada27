/*
 * Puts one picture on screen through a QML view and reports when it is really visible.
 * createVisualItem gets the view from the root content item, gives it the provider address of the
 * file and pushes the settings into it. Readiness follows from the view's load result. Being shown
 * needs more: the item must be started and its picture loaded, in either order, before watchFrames
 * counts frames and noteDrawn emits contentShown.
 */
#include "JovImageItem.h"

#include "JovAbstractTransitionItem.h"
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovDefs.h"
#include "JovMediaInfo.h"
#include "TeskProviderUrl.h"

#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcImageItem, "vistrela.playback.imageitem")

namespace Pyra {

JovImageItem::JovImageItem(QObject *parent)
    : JovAbstractMediaItem(parent)
{
    if (JovConfig *record = config()) {
        connect(record, &JovConfig::contentStretchChanged, this, [this] { applyValuesToVisualItem(); });
        connect(record, &JovConfig::backgroundColorChanged, this, [this] { applyValuesToVisualItem(); });
    }
}

JovImageItem::~JovImageItem()
{
    // The pointer is cleared first, so a call back into this item during destroyItem finds no
    // view.
    if (QQuickItem *view = visualItem()) {
        setVisualItem(nullptr);
        QMetaObject::invokeMethod(view, "destroyItem");
    }
}

QString JovImageItem::mainItemId() const
{
    return baseItemId() + QStringLiteral("_main");
}

QString JovImageItem::itemQmlDeclaration() const
{
    // No declaration text: createVisualItem gets its view from the root item's createImageItem
    // function.
    return {};
}

QString JovImageItem::nodeUri() const
{
    return mediaInfo() ? mediaInfo()->uri() : QString();
}

int JovImageItem::nodePage() const
{
    return mediaInfo() ? int(mediaInfo()->pageNumber()) : 0;
}

QString JovImageItem::getSourceUri(const QString &path, int page) const
{
    Q_UNUSED(page)
    Lumo::TeskProviderUrl::QueryItems items;
    // The id travels in the address so that JovImageProvider can name this item in imageRequested
    // and imageFailed.
    if (mediaInfo() && !id().isEmpty())
        items.append({ JovDefs::MediaItemId, id() });
    return Lumo::TeskProviderUrl::build(ProviderId, path, items);
}

QQuickItem *JovImageItem::createVisualItem()
{
    auto *appEngine = qobject_cast<QQmlApplicationEngine *>(engine());
    QQuickItem *root = appEngine ? JovCommon::getItem(appEngine, JovDefs::Default_Root_Content_Name) : nullptr;
    QQuickItem *view = nullptr;
    if (root) {
        QVariant created;
        QMetaObject::invokeMethod(root, "createImageItem", Q_RETURN_ARG(QVariant, created),
            Q_ARG(QVariant, QVariant(baseItemId())));
        view = qobject_cast<QQuickItem *>(created.value<QObject *>());
    }
    if (view) {
        // QML may collect a parentless object that reaches it, so ownership of this item is pinned
        // to C++.
        QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
        view->setProperty("itemObject", QVariant::fromValue<QObject *>(this));
        // The view is passed explicitly because visualItem() does not return it until
        // setVisualItem below.
        setSource(view);
        applyValuesToVisualItem(view);
    }
    setVisualItem(view);
    return view;
}

void JovImageItem::setSource(QQuickItem *view)
{
    if (!view)
        view = visualItem();
    if (!view)
        return;
    view->setProperty("source", getSourceUri(nodeUri(), nodePage()));
}

double JovImageItem::durationSec() const
{
    // Milliseconds to seconds with the fraction kept: 2500 gives 2.5.
    return double(displayTime()) / 1000.0;
}

void JovImageItem::applyValuesToVisualItem(QQuickItem *view)
{
    if (!view)
        view = visualItem();
    JovConfig *record = config();
    if (!record || !view)
        return;
    const JovMotionEffect effect = record->motionEffect();
    view->setProperty("fillMode", record->contentStretch());
    view->setProperty("color", record->backgroundColor());
    view->setProperty("animationType", int(effect.animationType()));
    view->setProperty("direction", int(effect.direction()));
    view->setProperty("resize", int(effect.resizeType()));
    view->setProperty("effectScaling", effect.scalingFactor());
    view->setProperty("durationSec", durationSec());
}

void JovImageItem::setup()
{
    beginSetup();
    endSetup(true);
}

void JovImageItem::start()
{
    beginStart();
    if (JovAbstractTransitionItem *head = headTransitionItem(); head && !head->isCompleted())
        head->start();
    if (QQuickItem *view = visualItem())
        QMetaObject::invokeMethod(view, "start");
    // Set before watchFrames, which returns at once for an item not started. If the picture is
    // still loading, onPictureLoaded makes the call that counts.
    m_started = true;
    watchFrames();
    endStart(true);
}

void JovImageItem::watchFrames()
{
    if (!m_started || !m_pictureLoaded || m_drawn || m_watching)
        return;
    QQuickItem *view = visualItem();
    QQuickWindow *window = view ? view->window() : nullptr;
    // A window that is not exposed gives no frames to count, so the picture is taken as drawn at
    // once.
    if (!window || !window->isExposed()) {
        m_drawn = true;
        return;
    }
    m_watching = true;
    // Shared, because the slot is a const closure that must count across calls. Swap 1 only asks
    // for another frame, which an idle scene would not draw by itself; swap 2 calls noteDrawn.
    auto swaps = std::make_shared<int>(0);
    // queued: the render thread sends it, in the order of its frames
    connect(window, &QQuickWindow::frameSwapped, this, [this, swaps, window = QPointer<QQuickWindow>(window)] {
        if (m_drawn)
            return;
        if (++*swaps >= 2) {
            noteDrawn();
        } else if (window) {
            window->update();
        }
    }, Qt::QueuedConnection);
    window->update();
    // The second swap or this timer ends the watch, whichever comes first; the later one finds
    // m_drawn set.
    QTimer::singleShot(FrameWaitMs, this, &JovImageItem::noteDrawn);
}

void JovImageItem::noteDrawn()
{
    if (m_drawn)
        return;
    m_drawn = true;
    // Swaps already queued can still arrive after the disconnect, hence the m_drawn check in the
    // slot too.
    if (QQuickItem *view = visualItem(); view && view->window())
        disconnect(view->window(), &QQuickWindow::frameSwapped, this, nullptr);
    if (isContentReady())
        emit contentShown();
}

void JovImageItem::pause()
{
    beginPause();
    if (JovAbstractTransitionItem *head = headTransitionItem())
        head->pause();
    if (QQuickItem *view = visualItem())
        QMetaObject::invokeMethod(view, "pause");
    endPause(true);
}

void JovImageItem::stop()
{
    beginStop();
    if (JovAbstractTransitionItem *head = headTransitionItem())
        head->stop();
    endStop(true);
}

void JovImageItem::releaseResources() { }

void JovImageItem::onLoadErrorOccurred()
{
    qCDebug(lcImageItem) << "JovImageItem onLoadErrorOccurred() !!!!!!!!";
    // an empty picture shows the background, as it did before it was asked for
    if (!hasErrorOccured() && !hasContentFailed())
        setIsContentReady(true);
}

void JovImageItem::onPictureLoaded()
{
    if (m_pictureLoaded)
        return;
    m_pictureLoaded = true;
    // Ready comes before watchFrames, as noteDrawn emits contentShown only for a ready item.
    if (!hasErrorOccured() && !hasContentFailed())
        setIsContentReady(true);
    watchFrames();
}

void JovImageItem::onContentRequested(const QString &id)
{
    if (hasContentFailed() || m_pictureLoaded)
        JovAbstractMediaItem::onContentRequested(id);
}

} // namespace Pyra
