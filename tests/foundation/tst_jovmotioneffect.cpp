#include "JovMotionEffect.h"

#include <QSignalSpy>
#include <QtTest>

using Pyra::JovMotionEffect;

class TestJovMotionEffect : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
};

void TestJovMotionEffect::defaults()
{
    const JovMotionEffect effect;
    QCOMPARE(effect.animationType(), MotionEffect::AnimationType_None);
    QCOMPARE(effect.direction(), MotionEffect::Direction_Center);
    QCOMPARE(effect.resizeType(), MotionEffect::Resize_None);
    QCOMPARE(effect.duration(), 0);
    QCOMPARE(effect.scalingFactor(), 1.2);
}

QTEST_GUILESS_MAIN(TestJovMotionEffect)
#include "tst_jovmotioneffect.moc"
