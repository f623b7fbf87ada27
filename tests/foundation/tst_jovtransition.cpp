#include "JovTransition.h"

#include <QSignalSpy>
#include <QtTest>

using Pyra::JovTransition;
using namespace Pyra::JovDefs;

class TestJovTransition : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
};

void TestJovTransition::defaults()
{
    const JovTransition transition;
    QCOMPARE(transition.typeNumber(), int(TransitionType_None));
    QCOMPARE(transition.typeName(), QStringLiteral("None"));
    QVERIFY(transition.typeNameAsTranslated().isEmpty());
    QCOMPARE(transition.duration(), 500);
    QCOMPARE(transition.directions(), int(Direction_LeftToRight));
    QVERIFY(transition.isUsingCommonSettings());
    QCOMPARE(transition.side(), TransitionSide_Head);
    QCOMPARE(transition.color(), QColor(0, 0, 0, 255));
    QCOMPARE(transition.angle(), 0.0);
}

QTEST_GUILESS_MAIN(TestJovTransition)
#include "tst_jovtransition.moc"
