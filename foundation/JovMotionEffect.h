/*
 * Declares a bundle of five motion settings, readable as Qt properties and copyable like a plain
 * value. Changes through the setters are signalled, while copies and assignments are silent.
 * Equality covers the five settings and neither parent nor connections.
 */
#pragma once

#include "MotionEffect.h"

#include <QObject>

namespace Pyra {

// A window's motion-effect settings; a QObject used as a copyable value.
class JovMotionEffect : public QObject
{
    Q_OBJECT
    Q_PROPERTY(MotionEffect::AnimationType animationType READ animationType WRITE setAnimationType NOTIFY
            animationTypeChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(MotionEffect::Direction direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(
        MotionEffect::ResizeType resizeType READ resizeType WRITE setResizeType NOTIFY resizeTypeChanged)
    Q_PROPERTY(double scalingFactor READ scalingFactor WRITE setScalingFactor NOTIFY scalingFactorChanged)
public:
    explicit JovMotionEffect(QObject *parent = nullptr);
    JovMotionEffect(const JovMotionEffect &other);
    // Replaces the settings but keeps this object's own parent and connections. Listeners hear
    // nothing of it and must read the values again.
    JovMotionEffect &operator=(const JovMotionEffect &other);
    JovMotionEffect &copyFrom(const JovMotionEffect &other);

    [[nodiscard]] MotionEffect::AnimationType animationType() const { return m_animationType; }
    [[nodiscard]] int duration() const { return m_duration; }
    // Returns a reference to the member, unlike the other getters: it follows later setDirection
    // calls and must not outlive the object.
    [[nodiscard]] const MotionEffect::Direction &direction() const { return m_direction; }
    [[nodiscard]] MotionEffect::ResizeType resizeType() const { return m_resizeType; }
    [[nodiscard]] double scalingFactor() const { return m_scalingFactor; }

    void setAnimationType(const MotionEffect::AnimationType &type);
    void setDuration(int duration);
    void setDirection(const MotionEffect::Direction &direction);
    void setResizeType(const MotionEffect::ResizeType &type);
    void setScalingFactor(double factor);

    [[nodiscard]] bool isEqual(const JovMotionEffect &other) const;
    bool operator==(const JovMotionEffect &other) const { return isEqual(other); }
    bool operator!=(const JovMotionEffect &other) const { return !isEqual(other); }

signals:
    void animationTypeChanged(MotionEffect::AnimationType type);
    void durationChanged(int duration);
    void directionChanged(MotionEffect::Direction direction);
    void resizeTypeChanged(MotionEffect::ResizeType type);
    // Carries no value, unlike the other signals; a slot reads scalingFactor() instead.
    void scalingFactorChanged();

private:
    // The defaults describe no animation: type none, zero duration and no resizing.
    MotionEffect::AnimationType m_animationType = MotionEffect::AnimationType_None;
    int m_duration = 0;
    MotionEffect::Direction m_direction = MotionEffect::Direction_Center;
    MotionEffect::ResizeType m_resizeType = MotionEffect::Resize_None;
    double m_scalingFactor = MotionEffect::Default_Scaling_Factor;
};

} // namespace Pyra

// Lets the class be stored in a QVariant, which needs the public default and copy constructors to
// stay.
Q_DECLARE_METATYPE(Pyra::JovMotionEffect)
