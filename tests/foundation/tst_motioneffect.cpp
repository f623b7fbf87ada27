/*
 * Checks the enums, random pickers and QML registration of MotionEffect, mostly through Qt's
 * meta-object system, the way QML sees them. The enum tests fix names, order and numbers, since
 * QML code refers to these by name. The picker tests draw many times and compare the set of
 * results with the allowed set. The last test loads a small QML scene that uses the registered
 * modules and compares what it sees with the C++ instance.
 */
#include "MotionEffect.h"

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QtTest>

class TestMotionEffect : public QObject
{
    Q_OBJECT
private slots:
    void enums_data();
    void enums();
    void pickers_data();
    void pickers();
    void declareQML();
};

// The index is the position among the enums the class itself declares, and keys and values are
// paired by position, so reordering either list breaks the match.
void TestMotionEffect::enums_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArrayList>("keys");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("ResizeType") << 0 << QByteArray("ResizeType")
                                << QByteArrayList { "Resize_None", "Resize_Enlarge", "Resize_Shrink",
                                       "Resize_Random" }
                                << QList<int> { 0, 1, 2, 99 };
    QTest::newRow("AnimationType") << 1 << QByteArray("AnimationType")
                                   << QByteArrayList { "AnimationType_None", "AnimationType_Scale",
                                          "AnimationType_Move", "AnimationType_Random" }
                                   << QList<int> { 0, 1, 2, 99 };
    // The side values combine as bits: top 8 with left 2 gives TopLeft 10, and bottom 4 with right
    // 1 gives BottomRight 5. Random is 16, outside every such combination.
    QTest::newRow("Direction") << 2 << QByteArray("Direction")
                               << QByteArrayList { "Direction_Center", "Direction_Left", "Direction_Right",
                                      "Direction_Top", "Direction_Bottom", "Direction_TopLeft",
                                      "Direction_TopRight", "Direction_BottomLeft", "Direction_BottomRight",
                                      "Direction_Random" }
                               << QList<int> { 0, 2, 1, 8, 4, 10, 9, 6, 5, 16 };
    QTest::newRow("Status") << 3 << QByteArray("Status")
                            << QByteArrayList { "Status_Stopped", "Status_Playing", "Status_Paused" }
                            << QList<int> { 0, 1, 2 };
}

void TestMotionEffect::enums()
{
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QByteArrayList, keys);
    QFETCH(QList<int>, values);

    const QMetaObject &meta = MotionEffect::staticMetaObject;
    // enumeratorCount() includes inherited enums, so the offset is subtracted to count only those
    // of MotionEffect. A fifth enum makes this fail until it gets a row of its own.
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 4);
    const QMetaEnum metaEnum = meta.enumerator(meta.enumeratorOffset() + index);
    QCOMPARE(QByteArray(metaEnum.name()), name);
    QCOMPARE(metaEnum.keyCount(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(QByteArray(metaEnum.key(i)), keys.at(i));
        QCOMPARE(metaEnum.value(i), values.at(i));
    }
}

// The values that stand for "random" must never be picked, since a picker has to return a real
// choice. Center (0) is allowed for scaling but not for moving.
void TestMotionEffect::pickers_data()
{
    QTest::addColumn<QByteArray>("picker");
    QTest::addColumn<QList<int>>("allowed");

    QTest::newRow("animation type") << QByteArray("getRandomAnimationType") << QList<int> { 1, 2 };
    QTest::newRow("scale direction") << QByteArray("getRandomScaleDirection")
                                     << QList<int> { 0, 2, 1, 8, 4, 10, 9, 6, 5 };
    QTest::newRow("move direction") << QByteArray("getRandomMoveDirection")
                                    << QList<int> { 2, 1, 8, 4, 10, 9, 6, 5 };
    QTest::newRow("resize type") << QByteArray("getRandomResizeType") << QList<int> { 1, 2 };
}

void TestMotionEffect::pickers()
{
    QFETCH(QByteArray, picker);
    QFETCH(QList<int>, allowed);

    const QSet<int> allowedSet(allowed.cbegin(), allowed.cend());
    QSet<int> reached;
    // With at most nine allowed values and an even draw, 10000 rounds make it practically
    // impossible to miss one, so the comparison after the loop does not fail by chance.
    for (int i = 0; i < 10000; ++i) {
        // No picker may return -1, so a value that was not filled in is caught by the check below.
        int value = -1;
        // called by name, as QML does
        QVERIFY(QMetaObject::invokeMethod(
            MotionEffect::instance(), picker.constData(), Qt::DirectConnection, Q_RETURN_ARG(int, value)));
        QVERIFY2(allowedSet.contains(value), qPrintable(QString::number(value)));
        reached.insert(value);
    }
    // Equality works both ways: nothing outside the set was drawn, and each allowed value was
    // reached at least once.
    QCOMPARE(reached, allowedSet);
}

void TestMotionEffect::declareQML()
{
    // Taken before the registration to show that declareQML() keeps the existing instance, which
    // the scene must then see as MfDefs.
    MotionEffect *before = MotionEffect::instance();
    MotionEffect::declareQML();
    QCOMPARE(MotionEffect::instance(), before);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import com.morvane.MotionEffect 1.0
import MfImageItem 1.0
Item {
    property QtObject defs: MfDefs
    property int scale: MfDefs.AnimationType_Scale
    property int bottomRight: MfDefs.Direction_BottomRight
    property int resize: MfDefs.getRandomResizeType()
    property int move: MfDefs.getRandomMoveDirection()
    property Item image: MfImage { }
}
)",
        QUrl(QStringLiteral("qrc:/test.qml")));
    // Declared after the engine and the component, so the scene is destroyed before them.
    QScopedPointer<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("defs").value<QObject *>(), before);
    QCOMPARE(root->property("scale").toInt(), 1);
    QCOMPARE(root->property("bottomRight").toInt(), 5);
    QVERIFY(QList<int>({ 1, 2 }).contains(root->property("resize").toInt()));
    // Neither the center (0) nor the random marker (16) is a direction to move in.
    QVERIFY(!QList<int>({ 0, 16 }).contains(root->property("move").toInt()));
    QObject *image = root->property("image").value<QObject *>();
    QVERIFY(image);
    QVERIFY(image->inherits("QQuickImage"));
}

// The scene creates Quick items, which need a GUI application, so the guiless variant would not
// do.
QTEST_MAIN(TestMotionEffect)
#include "tst_motioneffect.moc"
