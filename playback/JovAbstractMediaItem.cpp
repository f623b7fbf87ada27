/*
 * Keeps what the kinds of media item share: the id, the view, the two transition slots, the error
 * record and one atomic word of state bits. The begin and end helpers write the playing bits,
 * while signals from the transitions set and clear the transition bits in the same word. Content
 * arrives through onContentRequested(), which either marks the item ready or, when
 * onContentFailed() came first for the same id, raises the error. On destruction the item deletes
 * its transitions and view, so whatever is placed in those slots belongs to it.
 */
#include "JovAbstractMediaItem.h"

#include "JovAbstractTransitionItem.h"
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovMediaInfo.h"
#include "JovMediaItemIdManager.h"

#include <QLoggingCategory>
#include <QQuickItem>

Q_LOGGING_CATEGORY(lcMediaItem, "vistrela.playback.mediaitem")

namespace Pyra {

namespace {

// The three bits together are 128 + 256 + 512 = 896; clearing this mask leaves the playing bits
// untouched.
constexpr quint32 TransitionBits = JovAbstractMediaItem::TransitionState_Head
    | JovAbstractMediaItem::TransitionState_Tail | JovAbstractMediaItem::TransitionState_Running;

QString nodeUri(const QSharedPointer<JovMediaInfo> &node)
{
    return node ? node->uri() : QString();
}

QString nodeRelationId(const QSharedPointer<JovMediaInfo> &node)
{
    return node ? node->relationId() : QString();
}

} // namespace

JovAbstractMediaItem::JovAbstractMediaItem(QObject *parent)
    : QObject(parent)
{
    construct();
}

JovAbstractMediaItem::JovAbstractMediaItem(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
    construct();
}

JovAbstractMediaItem::JovAbstractMediaItem(const QSharedPointer<JovMediaInfo> &mediaInfo, QObject *parent)
    : QObject(parent)
    , m_mediaInfo(mediaInfo)
{
    construct();
}

JovAbstractMediaItem::JovAbstractMediaItem(
    QQmlEngine *engine, const QSharedPointer<JovMediaInfo> &mediaInfo, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_mediaInfo(mediaInfo)
{
    construct();
}

// Common end of the four constructors. The id is taken here and given back in the destructor, so
// each item holds one for its whole life.
void JovAbstractMediaItem::construct()
{
    m_id = JovMediaItemIdManager::instance()->generateId(this);
    // virtual dispatch is not available yet: this is the base's own init
    JovAbstractMediaItem::init();
}

JovAbstractMediaItem::~JovAbstractMediaItem()
{
    // The view and transitions still exist at this point, but the derived part of the object is
    // already gone, so a listener must not count on a kind's overrides.
    emit aboutToDestroy(this);
    deleteTransition(m_headTransition);
    deleteTransition(m_tailTransition);
    destroyVisualItem();
    JovMediaItemIdManager::releaseId(m_id);
    m_mediaInfo.reset();
}

void JovAbstractMediaItem::init()
{
    m_state.storeRelease(0);
    m_screenId = 1;
    // A config already set survives another init(); only a null one is filled from the shared
    // instance.
    if (!m_config)
        m_config = JovConfig::instance();
    m_errorOccured = false;
    m_errorReason.clear();
    m_contentFailed = false;
}

// Screen 1, relation id 42 and address 0x7f10 give "scr1_cnt42_7f10"; without a node the middle is
// empty, "scr1_cnt_7f10". The address keeps two living items for one node apart. The result also
// serves as a QML id, which has to begin with a lowercase letter or an underscore.
QString JovAbstractMediaItem::baseItemId() const
{
    return QStringLiteral("scr%1_cnt%2_%3")
        .arg(m_screenId)
        .arg(nodeRelationId(m_mediaInfo))
        .arg(quintptr(this), 0, 16);
}

QString JovAbstractMediaItem::itemManagerId() const
{
    return baseItemId() + QStringLiteral("_manager");
}

// A time found in the name wins only when it is positive: with a setting of 5000, a name that
// gives 8000 yields 8000, and one that gives 0 yields 5000.
qint64 JovAbstractMediaItem::displayTime() const
{
    if (!m_config)
        return 0;
    if (m_config->extractingDurationEmbeddedInName() && m_mediaInfo) {
        const qint64 named = JovCommon::extractDurationFromName(m_mediaInfo->uri());
        if (named > 0)
            return named;
    }
    return m_config->duration();
}

void JovAbstractMediaItem::setIsContentReady(bool ready)
{
    if (m_contentReady == ready)
        return;
    // Stored before the signals go out, because the base isContentShown() reads it. A kind that
    // overrides that method can hold contentShown back here until its picture is really there.
    m_contentReady = ready;
    emit isContentReadyChanged(ready);
    if (ready && isContentShown())
        emit contentShown();
}

QQuickItem *JovAbstractMediaItem::visualItem() const
{
    return m_visualItem.data();
}

// Swaps the watched view without deleting the old one. The old view's connections to this item are
// cut, so its later reparenting or destruction cannot touch the new view's state.
void JovAbstractMediaItem::setVisualItem(QQuickItem *item)
{
    if (item == m_visualItem)
        return;
    if (m_visualItem)
        disconnect(m_visualItem, nullptr, this, nullptr);
    m_visualItem = item;
    if (!item)
        return;
    connect(item, &QQuickItem::parentChanged, this, &JovAbstractMediaItem::onVisualItemParentChanged);
    connect(item, &QObject::destroyed, this, &JovAbstractMediaItem::onVisualItemDestroyed);
}

void JovAbstractMediaItem::destroyVisualItem()
{
    // Copied first, since the next call clears the member. That call also cuts the connections, so
    // neither the unparenting nor the delete below runs this item's handlers.
    QQuickItem *item = m_visualItem.data();
    setVisualItem(nullptr);
    if (!item)
        return;
    item->setParentItem(nullptr);
    delete item;
}

void JovAbstractMediaItem::setHeadTransitionItem(JovAbstractTransitionItem *transition)
{
    assignTransition(m_headTransition, transition);
}

void JovAbstractMediaItem::setTailTransitionItem(JovAbstractTransitionItem *transition)
{
    assignTransition(m_tailTransition, transition);
}

// The slot is a reference to the head or tail member, so one body serves both. With a view
// present, the transition gets the view's parent and so becomes the view's sibling, not its child.
void JovAbstractMediaItem::assignTransition(JovAbstractTransitionItem *&slot, JovAbstractTransitionItem *transition)
{
    slot = transition;
    if (transition && m_visualItem)
        transition->setParentItem(m_visualItem->parentItem());
    setTransitionConnections(transition);
}

void JovAbstractMediaItem::setTransitionConnections(JovAbstractTransitionItem *transition)
{
    if (!transition)
        return;
    // Direct, so the slot is cleared while the transition is still being destroyed. A queued call
    // would leave a dangling pointer in the slot until the event loop ran.
    connect(transition, &QObject::destroyed, this, &JovAbstractMediaItem::onTransitionItemDestroyed,
        Qt::DirectConnection);
    connect(transition, &JovAbstractTransitionItem::started, this, &JovAbstractMediaItem::onTransitionStarted,
        Qt::DirectConnection);
    connect(transition, &JovAbstractTransitionItem::paused, this, &JovAbstractMediaItem::onTransitionPaused,
        Qt::DirectConnection);
    connect(transition, &JovAbstractTransitionItem::stopped, this, &JovAbstractMediaItem::onTransitionStopped,
        Qt::DirectConnection);
    connect(
        transition, &JovAbstractTransitionItem::finished, this,
        [this](JovAbstractTransitionItem *) { emit headTransitionFinished(this); }, Qt::DirectConnection);
}

void JovAbstractMediaItem::deleteTransition(JovAbstractTransitionItem *&transition)
{
    // The slot is emptied and the connections are cut before the delete, so the destroyed signal
    // finds nothing to do and no handler sees a half-destroyed transition.
    JovAbstractTransitionItem *doomed = transition;
    transition = nullptr;
    if (!doomed)
        return;
    disconnect(doomed, nullptr, this, nullptr);
    doomed->setParentItem(nullptr);
    delete doomed;
}

double JovAbstractMediaItem::zOrder() const
{
    return m_visualItem ? m_visualItem->z() : 0.0;
}

// Without a view the value is dropped, not kept for a view set later. The same goes for
// setVisible(), setOpacity() and setParentItem(), so call them after setVisualItem().
void JovAbstractMediaItem::setZOrder(double z)
{
    if (m_visualItem)
        m_visualItem->setZ(z);
}

bool JovAbstractMediaItem::isVisible() const
{
    return m_visualItem ? m_visualItem->isVisible() : false;
}

void JovAbstractMediaItem::setVisible(bool visible)
{
    if (m_visualItem)
        m_visualItem->setVisible(visible);
}

double JovAbstractMediaItem::opacity() const
{
    return m_visualItem ? m_visualItem->opacity() : 1.0;
}

void JovAbstractMediaItem::setOpacity(double opacity)
{
    if (m_visualItem)
        m_visualItem->setOpacity(opacity);
}

QQuickItem *JovAbstractMediaItem::parentItem() const
{
    return m_visualItem ? m_visualItem->parentItem() : nullptr;
}

void JovAbstractMediaItem::setParentItem(QQuickItem *parent)
{
    if (m_visualItem)
        m_visualItem->setParentItem(parent);
}

QQuickItem *JovAbstractMediaItem::getItemByName(const QString &name) const
{
    if (!m_visualItem)
        return nullptr;
    // Searches the QObject children at every depth; the view itself is not among them, so its own
    // name is not found.
    return m_visualItem->findChild<QQuickItem *>(name, Qt::FindChildrenRecursively);
}

void JovAbstractMediaItem::onTransitionStarted(JovAbstractTransitionItem *transition)
{
    if (!transition)
        return;
    quint32 bit = 0;
    if (transition == m_headTransition)
        bit = TransitionState_Head;
    else if (transition == m_tailTransition)
        bit = TransitionState_Tail;
    else
        return;
    // Both transition bits go before the new one is set: a word holding Tail and Running (768)
    // becomes Head and Running (640) when the head starts. Reading and storing are two steps, so
    // writers must stay on one thread, though other threads may read.
    setState((state() & ~TransitionBits) | bit | TransitionState_Running);
}

// The word stays as it is, so a paused transition still counts as running.
void JovAbstractMediaItem::onTransitionPaused(JovAbstractTransitionItem *transition)
{
    Q_UNUSED(transition)
}

// Clears the bit of the transition that stopped, and Running only when neither bit is left: 640
// loses Head, then Running, and ends at 0. A transition in neither slot clears no bit of its own.
void JovAbstractMediaItem::onTransitionStopped(JovAbstractTransitionItem *transition)
{
    if (!transition)
        return;
    quint32 word = state();
    if (transition == m_headTransition) {
        word &= ~quint32(TransitionState_Head);
        if (!(word & TransitionState_Tail))
            word &= ~quint32(TransitionState_Running);
        setState(word);
        // Sent after the word is stored, so a listener that reads state() no longer sees the head
        // bit. A head that stopped short of completion sends nothing.
        if (transition->isCompleted())
            emit headTransitionFinished(this);
        return;
    }
    if (transition == m_tailTransition)
        word &= ~quint32(TransitionState_Tail);
    if (!(word & (TransitionState_Head | TransitionState_Tail)))
        word &= ~quint32(TransitionState_Running);
    setState(word);
}

// The first known reason is kept and errorOccured goes out once. A later message can still fill an
// empty reason, because the reason is handled before the flag is tested.
void JovAbstractMediaItem::onErrorOccuredInItem(const QString &message)
{
    qCDebug(lcMediaItem) << "Error Occured In Media Item:" << this << message;
    // the loader's reason, when it came first, says more than the view's
    if (m_errorReason.isEmpty())
        m_errorReason = message;
    // the view and the loader may both report one fault
    if (m_errorOccured)
        return;
    // Set before the signal, so a listener that causes another report does not set off a second
    // one.
    m_errorOccured = true;
    emit errorOccured(this);
}

// Only records the failure; the error is raised when onContentRequested() arrives for the same id.
// This call therefore has to come first, or the item is marked ready.
void JovAbstractMediaItem::onContentFailed(const QString &id, const QString &reason)
{
    if (!m_id.isEmpty() && id == m_id) {
        m_errorReason = reason;
        m_contentFailed = true;
    }
}

void JovAbstractMediaItem::onContentRequested(const QString &id)
{
    if (m_id.isEmpty() || id != m_id)
        return;
    // a request that gave no picture leaves nothing to show: the item fails before it is ready
    if (m_contentFailed) {
        onErrorOccuredInItem(m_errorReason);
        return;
    }
    qCDebug(lcMediaItem).noquote() << "Content Loaded:" << id << "uri=" + nodeUri(m_mediaInfo);
    setIsContentReady(true);
}

void JovAbstractMediaItem::onContentLoadedChanged(bool isLoaded)
{
    Q_UNUSED(isLoaded)
}

void JovAbstractMediaItem::onVisualItemDestroyed(QObject *object)
{
    // The comparison keeps the end of an earlier view from clearing a newer one.
    if (object == m_visualItem.data())
        m_visualItem.clear();
}

// The head transition follows the view to its new parent. A null parent is passed on too, and the
// transition then remembers it but leaves its own view where it is.
void JovAbstractMediaItem::onVisualItemParentChanged(QQuickItem *parent)
{
    if (m_headTransition)
        m_headTransition->setParentItem(parent);
}

void JovAbstractMediaItem::onTransitionItemDestroyed(QObject *object)
{
    // compared as addresses only: the transition is already past its own destructor
    if (m_headTransition && object == static_cast<QObject *>(m_headTransition))
        m_headTransition = nullptr;
    if (m_tailTransition && object == static_cast<QObject *>(m_tailTransition))
        m_tailTransition = nullptr;
}

QString JovAbstractMediaItem::baseItemQmlDeclaration() const
{
    const QString color = m_config ? m_config->backgroundColor().name(QColor::HexRgb) : QStringLiteral("#000000");
    // The sizes are bindings: 640 by 480 holds while there is no parent, and the parent's size
    // takes over once there is one. Both texts are filled in by one arg() call, so a percent sign
    // within the id is not taken for a place marker.
    return QStringLiteral("import QtQuick; Rectangle { id: %1; objectName: \"%1\"; x: 0; y: 0; "
                          "width: parent ? parent.width : 640; height: parent ? parent.height : 480; "
                          "color: \"%2\" }")
        .arg(baseItemId(), color);
}

// Zero wipes the transition bits along with the playing bits, so set up before a transition
// starts.
void JovAbstractMediaItem::beginSetup()
{
    setState(0);
}

void JovAbstractMediaItem::endSetup(bool emitSignal)
{
    setState(JovDefs::PlayingState_SetUp);
    if (emitSignal)
        emit setupCompleted(m_mediaInfo);
}

// When paused, the Paused bit stays beside Starting, so code that runs before endStart() can tell
// a resume from a fresh start.
void JovAbstractMediaItem::beginStart()
{
    const quint32 word = state();
    if (word & JovDefs::PlayingState_Paused)
        setState(word | JovDefs::PlayingState_Starting);
    else
        setState((word & ~quint32(JovDefs::PlayingState_Starting | JovDefs::PlayingState_Started))
            | JovDefs::PlayingState_Starting);
}

void JovAbstractMediaItem::endStart(bool emitSignal)
{
    // Only the start bits are exchanged. The transition bits must survive, since an item may start
    // while its head transition is running.
    setState((state() & ~quint32(JovDefs::PlayingState_Starting | JovDefs::PlayingState_Started))
        | JovDefs::PlayingState_Started);
    if (emitSignal)
        emit started(m_mediaInfo);
}

void JovAbstractMediaItem::beginPause()
{
    setState((state() & ~quint32(JovDefs::PlayingState_Pausing | JovDefs::PlayingState_Paused))
        | JovDefs::PlayingState_Pausing);
}

// Started is left in place, so a paused item still shows that it had been started.
void JovAbstractMediaItem::endPause(bool emitSignal)
{
    setState((state() & ~quint32(JovDefs::PlayingState_Pausing | JovDefs::PlayingState_Paused))
        | JovDefs::PlayingState_Paused);
    if (emitSignal)
        emit paused(m_mediaInfo);
}

void JovAbstractMediaItem::beginStop()
{
    // Unlike the start and pause helpers, this replaces the whole word, so transition bits vanish
    // too.
    setState(JovDefs::PlayingState_Stopping);
}

void JovAbstractMediaItem::endStop(bool emitSignal)
{
    // Stored before the signal, so a listener already reads Stopped.
    setState(JovDefs::PlayingState_Stopped);
    if (emitSignal)
        emit stopped(m_mediaInfo);
}

} // namespace Pyra
