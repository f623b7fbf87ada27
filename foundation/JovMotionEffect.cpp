/*
 * Holds a set of motion settings that behaves both as a QObject with change signals and as a
 * value. Each setter ignores an equal value, otherwise stores it and then emits, so a slot already
 * reads the new state. Copying goes through copyFrom, which emits nothing.
 */
#include "JovMotionEffect.h"

namespace Pyra {

JovMotionEffect::JovMotionEffect(QObject *parent)
    : QObject(parent)
{
}

// QObject itself cannot be copied, so the copy starts without parent or connections and takes over
// only the settings.
JovMotionEffect::JovMotionEffect(const JovMotionEffect &other)
    : QObject(nullptr)
{
    copyFrom(other);
}

JovMotionEffect &JovMotionEffect::operator=(const JovMotionEffect &other)
{
    return copyFrom(other);
}

JovMotionEffect &JovMotionEffect::copyFrom(const JovMotionEffect &other)
{
    m_animationType = other.m_animationType;
    m_duration = other.m_duration;
    m_direction = other.m_direction;
    m_resizeType = other.m_resizeType;
    m_scalingFactor = other.m_scalingFactor;
    return *this;
}

void JovMotionEffect::setAnimationType(const MotionEffect::AnimationType &type)
{
    if (m_animationType == type)
        return;
    m_animationType = type;
    emit animationTypeChanged(type);
}

void JovMotionEffect::setDuration(int duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    emit durationChanged(duration);
}

void JovMotionEffect::setDirection(const MotionEffect::Direction &direction)
{
    if (m_direction == direction)
        return;
    m_direction = direction;
    emit directionChanged(direction);
}

void JovMotionEffect::setResizeType(const MotionEffect::ResizeType &type)
{
    if (m_resizeType == type)
        return;
    m_resizeType = type;
    emit resizeTypeChanged(type);
}

void JovMotionEffect::setScalingFactor(double factor)
{
    // The comparison is relative: 1.0 and 1.0000000000001 count as equal and nothing is stored.
    // Against 0 only 0 itself is equal.
    if (qFuzzyCompare(m_scalingFactor, factor))
        return;
    m_scalingFactor = factor;
    emit scalingFactorChanged();
}

bool JovMotionEffect::isEqual(const JovMotionEffect &other) const
{
    // Exact comparison, stricter than the fuzzy one in setScalingFactor.
    return m_animationType == other.m_animationType && m_direction == other.m_direction
        && m_resizeType == other.m_resizeType && m_scalingFactor == other.m_scalingFactor
        && m_duration == other.m_duration;
}

} // namespace Pyra
