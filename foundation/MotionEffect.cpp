/*
 * Supplies QML with random choices of animation, direction and resize type, and registers them as
 * a singleton next to the image type that uses the module. The constructor fills, for each kind, a
 * full list and a reduced one without the entries that cannot be a result; the getters draw from
 * the reduced lists, which do not change afterwards.
 */
#include "MotionEffect.h"

#include "JovDefs.h"

#include <QQmlEngine>
#include <QRandomGenerator64>
#include <QUrl>

namespace {

// The list must not be empty, since there is no index to return for it.
int pick(const QList<int> &list)
{
    // a fresh, securely seeded generator per draw; nothing is shared between calls
    QRandomGenerator generator = QRandomGenerator64::securelySeeded();
    const quint64 r = generator.generate();
    const quint64 n = quint64(list.size());
    // Scales the 32-bit number to an index from 0 to n - 1 without a division: with n = 2, a draw
    // of 0x80000000 gives 2 * 2^31 >> 32 = 1, and a smaller one gives 0.
    return list.at(int((n * r) >> 32));
}

} // namespace

MotionEffect::MotionEffect(QObject *parent)
    : QObject(parent)
{
    generateAnimationTypes();
    generateScaleDirections();
    generateMoveDirections();
    generateResizeTypes();
}

MotionEffect *MotionEffect::instance()
{
    // Never deleted, so the object registered with QML stays valid until the process ends.
    static MotionEffect *const effect = new MotionEffect(nullptr);
    return effect;
}

void MotionEffect::declareQML()
{
    MotionEffect *effect = instance();
    QString uri = Pyra::JovDefs::ApplicationId;
    // Keeps the identifier up to and including its last dot, so a.b.C becomes a.b.MotionEffect.
    // Without a dot the index is -1, the text is cut to nothing and the URI is just MotionEffect.
    uri.truncate(uri.lastIndexOf(QLatin1Char('.')) + 1);
    uri.append(QStringLiteral("MotionEffect"));
    // the URI must outlive the registration
    static const QByteArray moduleUri = uri.toUtf8();
    qmlRegisterSingletonInstance(moduleUri.constData(), 1, 0, "MfDefs", effect);
    qmlRegisterType(QUrl(QStringLiteral("qrc:///MotionEffect/MfImage.qml")), "MfImageItem", 1, 0, "MfImage");
}

int MotionEffect::getRandomAnimationType() const
{
    return pick(m_randomAnimationTypes);
}

int MotionEffect::getRandomScaleDirection() const
{
    return pick(m_randomScaleDirections);
}

int MotionEffect::getRandomMoveDirection() const
{
    return pick(m_randomMoveDirections);
}

int MotionEffect::getRandomResizeType() const
{
    return pick(m_randomResizeTypes);
}

void MotionEffect::generateAnimationTypes()
{
    m_animationTypes = { AnimationType_None, AnimationType_Scale, AnimationType_Move, AnimationType_Random };
    m_randomAnimationTypes = m_animationTypes;
    m_randomAnimationTypes.removeAll(AnimationType_None);
    m_randomAnimationTypes.removeAll(AnimationType_Random);
}

void MotionEffect::generateScaleDirections()
{
    m_scaleDirections = { Direction_Center, Direction_Left, Direction_Right, Direction_Top, Direction_Bottom,
        Direction_TopLeft, Direction_TopRight, Direction_BottomLeft, Direction_BottomRight,
        Direction_Random };
    m_randomScaleDirections = m_scaleDirections;
    // The centre stays a possible result here, as scaling can start from the middle.
    m_randomScaleDirections.removeAll(Direction_Random);
}

void MotionEffect::generateMoveDirections()
{
    // The move list is derived from the scale list, so that one has to exist first.
    if (m_scaleDirections.isEmpty())
        generateScaleDirections();
    m_moveDirections = m_scaleDirections;
    // A move needs a side to go to, so the centre is dropped from both move lists.
    m_moveDirections.removeAll(Direction_Center);
    m_randomMoveDirections = m_moveDirections;
    m_randomMoveDirections.removeAll(Direction_Random);
}

void MotionEffect::generateResizeTypes()
{
    m_resizeTypes = { Resize_None, Resize_Enlarge, Resize_Shrink, Resize_Random };
    m_randomResizeTypes = m_resizeTypes;
    m_randomResizeTypes.removeAll(Resize_None);
    m_randomResizeTypes.removeAll(Resize_Random);
}
