/*
 * Exercises the motion effect as a value that is also a QObject: defaults, setters, comparison,
 * copying and access through properties and QVariant. Setters emit when the value really changes,
 * with the scaling factor compared loosely, while equality compares it exactly. Copy and
 * assignment carry the values over without the watched signals and leave parents alone.
 */
#include "JovMotionEffect.h"

#include <QSignalSpy>
#include <QtTest>

using Pyra::JovMotionEffect;

class TestJovMotionEffect : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void settersSignalOnlyOnChange();
    void scalingFactorFuzzy();
    void equalityIsExact();
    void copyWithoutSignals();
    void propertiesAndVariant();
};

void TestJovMotionEffect::defaults()
{
    const JovMotionEffect effect;
    QCOMPARE(effect.animationType(), MotionEffect::AnimationType_None);
    QCOMPARE(effect.direction(), MotionEffect::Direction_Center);
    QCOMPARE(effect.resizeType(), MotionEffect::Resize_None);
    QCOMPARE(effect.duration(), 0);
    QCOMPARE(effect.scalingFactor(), 1.2);
    QCOMPARE(MotionEffect::Default_Scaling_Factor, 1.2);
}

void TestJovMotionEffect::settersSignalOnlyOnChange()
{
    JovMotionEffect effect;
    QSignalSpy animation(&effect, &JovMotionEffect::animationTypeChanged);
    QSignalSpy duration(&effect, &JovMotionEffect::durationChanged);
    QSignalSpy direction(&effect, &JovMotionEffect::directionChanged);
    QSignalSpy resize(&effect, &JovMotionEffect::resizeTypeChanged);

    // These are the values a fresh effect already holds. The four counts are summed, so one stray
    // signal fails the check.
    effect.setAnimationType(MotionEffect::AnimationType_None);
    effect.setDuration(0);
    effect.setDirection(MotionEffect::Direction_Center);
    effect.setResizeType(MotionEffect::Resize_None);
    QCOMPARE(animation.size() + duration.size() + direction.size() + resize.size(), 0);

    effect.setAnimationType(MotionEffect::AnimationType_Move);
    effect.setDuration(8000);
    effect.setDirection(MotionEffect::Direction_BottomLeft);
    effect.setResizeType(MotionEffect::Resize_Random);
    // Repeats the value set above, so the animation count must stay at 1.
    effect.setAnimationType(MotionEffect::AnimationType_Move);
    QCOMPARE(animation.size(), 1);
    QCOMPARE(animation.at(0).at(0).value<MotionEffect::AnimationType>(), MotionEffect::AnimationType_Move);
    QCOMPARE(duration.size(), 1);
    QCOMPARE(duration.at(0).at(0).toInt(), 8000);
    QCOMPARE(direction.size(), 1);
    QCOMPARE(direction.at(0).at(0).value<MotionEffect::Direction>(), MotionEffect::Direction_BottomLeft);
    QCOMPARE(resize.size(), 1);
    QCOMPARE(resize.at(0).at(0).value<MotionEffect::ResizeType>(), MotionEffect::Resize_Random);

    // values outside the enums are stored as given
    effect.setDirection(MotionEffect::Direction(3));
    QCOMPARE(int(effect.direction()), 3);
}

void TestJovMotionEffect::scalingFactorFuzzy()
{
    JovMotionEffect effect;
    QSignalSpy spy(&effect, &JovMotionEffect::scalingFactorChanged);
    // A difference of 1e-15 counts as no change, so nothing is emitted; the step to 1.25 is large
    // enough to be taken.
    effect.setScalingFactor(1.2 + 1e-15);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(effect.scalingFactor(), 1.2);
    effect.setScalingFactor(1.25);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(effect.scalingFactor(), 1.25);
}

void TestJovMotionEffect::equalityIsExact()
{
    JovMotionEffect a;
    JovMotionEffect b;
    QVERIFY(a == b);
    QVERIFY(!(a != b));

    // the setter takes the nearly equal factor only after a real change
    b.setScalingFactor(2.0);
    b.setScalingFactor(1.2 + 1e-15);
    QCOMPARE(b.scalingFactor(), 1.2 + 1e-15);
    // QCOMPARE is itself tolerant with doubles, so this exact comparison is what shows that the
    // extra 1e-15 was really stored.
    QVERIFY(a != b);
    QVERIFY(!a.isEqual(b));

    // The detour over 2.0 is needed: going straight from 1.2 + 1e-15 to 1.2 would be ignored as
    // nearly equal, and the two would stay different.
    b.setScalingFactor(2.0);
    b.setScalingFactor(1.2);
    QVERIFY(a == b);
    b.setDuration(1);
    QVERIFY(a != b);
}

void TestJovMotionEffect::copyWithoutSignals()
{
    // Declared before its children so that it is destroyed after them. In the reverse order it
    // would try to delete objects that live on the stack.
    QObject owner;
    JovMotionEffect source(&owner);
    source.setAnimationType(MotionEffect::AnimationType_Scale);
    source.setDuration(5000);
    source.setDirection(MotionEffect::Direction_TopRight);
    source.setResizeType(MotionEffect::Resize_Shrink);
    source.setScalingFactor(1.5);

    JovMotionEffect copy(source);
    QCOMPARE(copy.parent(), nullptr);
    QVERIFY(copy == source);

    JovMotionEffect assigned(&owner);
    QSignalSpy animation(&assigned, &JovMotionEffect::animationTypeChanged);
    QSignalSpy factor(&assigned, &JovMotionEffect::scalingFactorChanged);
    JovMotionEffect &result = (assigned = source);
    QCOMPARE(&result, &assigned);
    QCOMPARE(assigned.parent(), &owner);
    QVERIFY(assigned == source);
    // Both watched fields did change, None to Scale and 1.2 to 1.5, yet assignment stays silent.
    QCOMPARE(animation.size() + factor.size(), 0);

    copy.setDuration(1);
    QCOMPARE(source.duration(), 5000);
}

void TestJovMotionEffect::propertiesAndVariant()
{
    JovMotionEffect effect;
    // setProperty returns true for a declared property that accepts the value, so this also shows
    // that a plain int converts to the enum.
    QVERIFY(effect.setProperty("animationType", int(MotionEffect::AnimationType_Scale)));
    QVERIFY(effect.setProperty("scalingFactor", 1.4));
    QCOMPARE(effect.animationType(), MotionEffect::AnimationType_Scale);
    QCOMPARE(effect.property("scalingFactor").toDouble(), 1.4);

    // A QVariant holds its own copy, which relies on the class being copyable, unlike an ordinary
    // QObject.
    const JovMotionEffect back = QVariant::fromValue(effect).value<JovMotionEffect>();
    QVERIFY(back == effect);
}

QTEST_GUILESS_MAIN(TestJovMotionEffect)
#include "tst_jovmotioneffect.moc"
