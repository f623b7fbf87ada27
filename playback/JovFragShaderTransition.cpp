/*
 * Plays a screen transition by driving a QML view that runs a compiled fragment shader between two
 * visual items. The transition's type and direction are first turned into a shader resource name,
 * then written with the items, duration, colour and angle as properties on a view that the QML
 * content host creates. The view and this object refer to each other, so the view's back reference
 * is cleared before it is destroyed. Starting, pausing and stopping are passed to the view by
 * function name, and need createItem to have supplied a view first.
 */
#include "JovFragShaderTransition.h"

#include "JovCommon.h"
#include "JovConfig.h"

#include <QEasingCurve>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcTransition)

namespace Pyra {

using namespace JovDefs;

namespace {

// Mask types share one shader and differ in the picture they scale, so they need extra properties
// that the other types do not.
bool isMaskType(int typeNumber)
{
    return typeNumber == TransitionType_Star || typeNumber == TransitionType_Circle;
}

QString shaderName(int typeNumber)
{
    switch (typeNumber) {
    case TransitionType_Fade:
        return QStringLiteral("fade");
    case TransitionType_Wipe:
        return QStringLiteral("wipe");
    case TransitionType_Blind:
        return QStringLiteral("blind");
    case TransitionType_Slide:
        return QStringLiteral("slide");
    case TransitionType_Scroll:
        return QStringLiteral("scroll");
    case TransitionType_Star:
    case TransitionType_Circle:
        return QStringLiteral("mask");
    case TransitionType_FadeViaColor:
        return QStringLiteral("colorfade");
    case TransitionType_PageCurl:
        return QStringLiteral("pagecurl");
    default:
        return {};
    }
}

// the direction values whose shaders a type has
int usedDirections(int typeNumber)
{
    switch (typeNumber) {
    case TransitionType_Wipe:
    case TransitionType_Blind:
    case TransitionType_Slide:
    case TransitionType_Scroll:
        return Direction_LeftToRight | Direction_TopToBottom | Direction_RightToLeft | Direction_BottomToTop;
    case TransitionType_Star:
    case TransitionType_Circle:
        return Direction_ToInside | Direction_ToOutside;
    case TransitionType_PageCurl:
        return Direction_Curl | Direction_Uncurl;
    default:
        return 0;
    }
}

// Matches one direction value exactly; a combination of flags or an unknown value gives an empty
// string, which shaderSource takes as no suffix.
QString directionName(int direction)
{
    switch (direction) {
    case Direction_LeftToRight:
        return QStringLiteral("left_to_right");
    case Direction_TopToBottom:
        return QStringLiteral("top_to_bottom");
    case Direction_RightToLeft:
        return QStringLiteral("right_to_left");
    case Direction_BottomToTop:
        return QStringLiteral("bottom_to_top");
    case Direction_ToInside:
        return QStringLiteral("to_inside");
    case Direction_ToOutside:
        return QStringLiteral("to_outside");
    case Direction_Curl:
        return QStringLiteral("curl");
    case Direction_Uncurl:
        return QStringLiteral("uncurl");
    default:
        return {};
    }
}

} // namespace

JovFragShaderTransition::JovFragShaderTransition(QObject *parent)
    : JovAbstractTransitionItem(parent)
{
}

JovFragShaderTransition::~JovFragShaderTransition()
{
    if (!m_item)
        return;
    // the view outlives this call by a moment (it is deleted later): it must not call back
    m_item->setProperty("itemObject", QVariant::fromValue<QObject *>(nullptr));
    invokeOnItem("destroyItem");
    m_item = nullptr;
}

void JovFragShaderTransition::init()
{
    JovAbstractTransitionItem::init();
}

QString JovFragShaderTransition::itemQmlDeclaration() const
{
    return {};
}

// Builds the resource path from type and direction: wipe with left to right gives
// "qrc:/shader/wipe_left_to_right.frag.qsb", and star with to inside gives
// "qrc:/shader/mask_to_inside.frag.qsb".
QString JovFragShaderTransition::shaderSource(int typeNumber, int directions)
{
    QString name = shaderName(typeNumber);
    const QString direction = directionName(directions);
    // A direction the type does not use is dropped rather than turned into a file name: fade uses
    // none, so fade with left to right still gives "fade.frag.qsb".
    if (!direction.isEmpty() && (usedDirections(typeNumber) & directions) == directions)
        name += QStringLiteral("_%1").arg(direction);
    return QStringLiteral("qrc:/shader/") + name + QStringLiteral(".frag") + QStringLiteral(".qsb");
}

QString JovFragShaderTransition::maskName(int typeNumber)
{
    if (typeNumber == TransitionType_Star)
        return QStringLiteral("star.svg");
    if (typeNumber == TransitionType_Circle)
        return QStringLiteral("circle.svg");
    return {};
}

// Scale of the mask picture at the large end of its animation; the small end is 0.
double JovFragShaderTransition::maskScaleCoefficient(int typeNumber)
{
    if (typeNumber == TransitionType_Star)
        return 5.0;
    if (typeNumber == TransitionType_Circle)
        return 3.0;
    return 0.0;
}

QQuickItem *JovFragShaderTransition::createItem()
{
    auto *appEngine = qobject_cast<QQmlApplicationEngine *>(m_engine.data());
    if (!appEngine) {
        qCDebug(lcTransition) << "no application engine for the transition view";
        return nullptr;
    }
    QQuickItem *host = JovCommon::getItem(appEngine, Default_Root_Content_Name);
    if (!host) {
        qCDebug(lcTransition) << "no content host" << Default_Root_Content_Name;
        return nullptr;
    }
    QVariant result;
    // The return value is only available when the call runs directly, so this must be called on
    // the host's thread. If the call fails, result stays invalid, the cast below gives null and
    // the caller gets null.
    QMetaObject::invokeMethod(host, "createShaderTransitionItem", Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, baseItemId()));
    auto *view = qobject_cast<QQuickItem *>(result.value<QObject *>());
    if (view) {
        view->setProperty("itemObject", QVariant::fromValue<QObject *>(this));
        applyValuesToItem(view);
    }
    setItem(view);
    return view;
}

// Without an item or a configuration nothing is written, and the view keeps the property values it
// had.
void JovFragShaderTransition::applyValuesToItem(QQuickItem *item)
{
    if (!item || !m_config)
        return;
    const int type = m_transition.typeNumber();
    const int directions = m_transition.directions();
    // The transition's own duration counts only when it does not follow the common settings.
    const int duration = m_transition.isUsingCommonSettings() ? m_config->transDuration() : m_transition.duration();
    const bool mask = isMaskType(type);

    // The master is the item being changed to and the slave the one shown before it.
    item->setProperty("masterItem", QVariant::fromValue<QObject *>(m_targetVisualItem.data()));
    item->setProperty("slaveItem", QVariant::fromValue<QObject *>(m_previousVisualItem.data()));
    item->setProperty("shaderSource", QUrl(shaderSource(type, directions)));
    item->setProperty("effectColor", m_transition.color());
    item->setProperty("duration", duration);
    item->setProperty("side", int(m_side));
    item->setProperty("angle", m_transition.angle());
    item->setProperty("transitionType", mask ? QStringLiteral("scale") : QStringLiteral("common"));
    if (!mask)
        return;

    const double coefficient = maskScaleCoefficient(type);
    item->setProperty("maskName", maskName(type));
    // For a star (coefficient 5), to outside grows the mask from 0 to 5, and to inside shrinks it
    // from 5 to 0. The initial scale equals the start value in both cases.
    item->setProperty("maskInitialScale", directions == Direction_ToOutside ? 0.0 : coefficient);
    item->setProperty("toValue", directions == Direction_ToInside ? 0.0 : coefficient);
    item->setProperty("fromValue", directions == Direction_ToOutside ? 0.0 : coefficient);
    item->setProperty("easingType",
                      int(directions == Direction_ToInside ? QEasingCurve::OutCubic : QEasingCurve::InCubic));
}

// Also serves as resume: a view that reports itself paused is unpaused instead of being started
// again. Returns false when there is no view.
bool JovFragShaderTransition::start()
{
    if (!m_item)
        return false;
    m_item->setVisible(true);
    if (m_item->property("paused").toBool())
        return invokeOnItem("unpause");
    return invokeOnItem("start");
}

bool JovFragShaderTransition::pause()
{
    return invokeOnItem("pause");
}

bool JovFragShaderTransition::stop()
{
    return invokeOnItem("stop");
}

} // namespace Pyra
