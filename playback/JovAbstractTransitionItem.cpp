/*
 * Drives a transition through a QML view and turns that view's properties into signals.
 * setTransition() settles type, direction and angle, drawing them at random when asked; setItem()
 * attaches the view and invokeOnItem() calls functions on it. When the view stops,
 * onTransitionStopped() reads its flags and reports a pause, a finish or a stop. The pool of
 * random types is shared by all transitions in the process.
 */
#include "JovAbstractTransitionItem.h"

#include "JovConfig.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QQuickItem>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcTransition, "vistrela.playback.transition")

namespace Pyra {

using namespace JovDefs;

namespace {

QList<int> &randomTypeSequence()
{
    static QList<int> sequence;
    return sequence;
}

bool topBitSet(quint32 r)
{
    return (r & 0x80000000u) != 0;
}

} // namespace

JovAbstractTransitionItem::JovAbstractTransitionItem(QObject *parent)
    : QObject(parent)
{
    init();
}

JovAbstractTransitionItem::~JovAbstractTransitionItem() = default;

void JovAbstractTransitionItem::init()
{
    m_targetVisualItem = nullptr;
    m_previousVisualItem = nullptr;
    if (!m_config)
        m_config = JovConfig::instance();
    // Connected during construction, so with direct connections it runs ahead of handlers attached
    // later, and they find the view already hidden.
    connect(this, &JovAbstractTransitionItem::finished, this, [this] {
        if (m_item)
            m_item->setVisible(false);
    });
}

// Draws without putting back: all nine types come up once before the pool is refilled. A repeat
// can happen only across a refill, when the last type of one round is also drawn first in the
// next.
int JovAbstractTransitionItem::takeRandomTypeNumber()
{
    QList<int> &sequence = randomTypeSequence();
    if (sequence.isEmpty()) {
        sequence = {TransitionType_Fade, TransitionType_Wipe, TransitionType_Blind, TransitionType_Slide,
                    TransitionType_Scroll, TransitionType_Star, TransitionType_Circle,
                    TransitionType_FadeViaColor, TransitionType_PageCurl};
    }
    // bounded() excludes its upper limit, so the index runs from 0 to size - 1; the refill above
    // guarantees a size above 0.
    const int index = int(QRandomGenerator::system()->bounded(quint32(sequence.size())));
    return sequence.takeAt(index);
}

void JovAbstractTransitionItem::setTransition(const JovTransition &transition)
{
    if (transition.typeNumber() != TransitionType_Random) {
        m_transition = transition;
        return;
    }

    // Only the duration is carried over from the request; its directions and angle are not.
    JovTransition random;
    random.setTypeNumber(takeRandomTypeNumber());
    random.setDuration(transition.duration());

    // The mask tells which directions the type supports. It has to equal one of the three sets
    // below exactly; with any other mask the type keeps its default direction.
    const int allowed = JovTransition::getTypeNameValue(random.typeNumber()).directionMask;
    const quint32 r = QRandomGenerator::system()->generate();
    if (allowed == (Direction_Curl | Direction_Uncurl)) {
        random.setDirections(topBitSet(r) ? Direction_Uncurl : Direction_Curl);
    } else if (allowed == (Direction_ToInside | Direction_ToOutside)) {
        random.setDirections(topBitSet(r) ? Direction_ToOutside : Direction_ToInside);
    } else if (allowed == (Direction_LeftToRight | Direction_TopToBottom | Direction_RightToLeft
                           | Direction_BottomToTop)) {
        // Scales a 32-bit number to 0 to 4: 0x80000000 times 5, shifted right by 32, is 2, so top
        // to bottom. The product needs 64 bits, or it would overflow.
        const int k = int((quint64(r) * 5) >> 32);
        switch (k) {
        case 0:
            random.setDirections(Direction_LeftToRight);
            break;
        case 1:
            random.setDirections(Direction_RightToLeft);
            break;
        case 2:
            random.setDirections(Direction_TopToBottom);
            break;
        case 4:
            random.setDirections(Direction_BottomToTop);
            break;
        default:
            // the type's default direction stays
            break;
        }
    }
    if (random.typeNumber() == TransitionType_PageCurl) {
        const quint32 a = QRandomGenerator::system()->generate();
        // The same scaling gives whole angles from 0 to 359; 0xC0000000 becomes 270.
        random.setAngle(double((quint64(a) * 360) >> 32));
    }
    m_transition = random;
    qCDebug(lcTransition) << "random transition" << m_transition.typeNumber() << m_transition.directions()
                          << m_transition.angle();
}

// The parent is remembered even without a view, and setItem() applies it later. Null is stored but
// does not detach the present view.
void JovAbstractTransitionItem::setParentItem(QQuickItem *item)
{
    m_parentItem = item;
    if (m_item && item)
        m_item->setParentItem(item);
}

QQuickItem *JovAbstractTransitionItem::item() const
{
    return m_item.data();
}

// The old view is neither deleted nor hidden, only no longer watched. itemChanged is also sent
// when the view is set to null.
void JovAbstractTransitionItem::setItem(QQuickItem *item)
{
    if (m_item.data() == item)
        return;
    if (m_item)
        disconnect(m_item, &QObject::destroyed, this, &JovAbstractTransitionItem::onItemDestoryed);
    m_item = item;
    if (item) {
        connect(item, &QObject::destroyed, this, &JovAbstractTransitionItem::onItemDestoryed);
        // a null parent would take the view out of its window
        if (m_parentItem)
            item->setParentItem(m_parentItem);
    }
    emit itemChanged(item);
}

bool JovAbstractTransitionItem::isCompleted() const
{
    // A view without this property gives an invalid value, which reads as false.
    return m_item ? m_item->property("completed").toBool() : false;
}

QString JovAbstractTransitionItem::baseItemId() const
{
    return QStringLiteral("scr%1_trans").arg(m_screenId) + QLatin1Char('_')
        + QString::number(reinterpret_cast<quintptr>(this), 16);
}

bool JovAbstractTransitionItem::invokeOnItem(const char *function)
{
    if (!m_item)
        return false;
    // Returns false when the view has no such function without arguments, so callers can tell a
    // missing function from a call that was made.
    const bool ok = QMetaObject::invokeMethod(m_item.data(), function);
    if (!ok)
        qCDebug(lcTransition) << "view has no function" << function;
    return ok;
}

bool JovAbstractTransitionItem::loadEffect()
{
    return invokeOnItem("loadEffect");
}

void JovAbstractTransitionItem::onTransitionStarted()
{
    emit started(this);
}

void JovAbstractTransitionItem::onTransitionPaused()
{
    emit paused(this);
}

void JovAbstractTransitionItem::onTransitionStopped()
{
    if (!m_item) {
        emit stopped(this);
        return;
    }
    const bool finishedToEnd = m_item->property("finished").toBool();
    const bool pausedNow = m_item->property("paused").toBool();
    // Paused is tested first, so a view with both flags set is reported as paused and its finish
    // is not announced.
    if (pausedNow)
        onTransitionPaused();
    else if (finishedToEnd)
        emit finished(this);
    else
        emit stopped(this);
}

void JovAbstractTransitionItem::onItemDestoryed(QObject *object)
{
    // The guarded pointer may already be null by the time this signal arrives, hence the second
    // test; another living view is left alone.
    if (object == m_item.data() || !m_item)
        m_item = nullptr;
}

QString JovAbstractTransitionItem::baseItemQmlDeclaration() const
{
    // The kind's own QML goes inside the root item, after the flags that isCompleted() and
    // onTransitionStopped() read. Both parts are filled in by one call, so percent signs in the
    // inserted QML stay as they are.
    return QStringLiteral("import QtQuick\n\nItem {\n    id: transitionItem\n    objectName: \"%1\"\n"
                          "    property var itemObject: null\n    property bool completed: false\n"
                          "    property bool paused: false\n    property bool finished: false\n%2}\n")
        .arg(baseItemId(), itemQmlDeclaration());
}

} // namespace Pyra
