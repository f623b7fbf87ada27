/*
 * Pins down the fixed list of eleven transitions: their order, their texts, their type numbers and
 * the options each one offers. Every value is read through the numbered item roles and, where one
 * exists, through the plain accessor for a row, so both ways have to agree. The type number and
 * the row are different things, and indexNumber() translates from the first to the second.
 */
#include "JovTransitionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Pyra::JovTransitionModel;

class TestJovTransitionModel : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
    void roleNames();
    void outsideTheList();
    void indexNumber_data();
    void indexNumber();
};

// Do not take the row for the type: "Fade via Color" is row 2 with type 9, "Page Curl" is row 9
// with type 10, and "Random" is row 10 with type -1.
void TestJovTransitionModel::rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::addColumn<bool>("color");
    QTest::addColumn<bool>("angle");

    QTest::newRow("None") << 0 << "None" << 0 << 0 << false << false;
    QTest::newRow("Fade") << 1 << "Fade" << 2 << 0 << false << false;
    QTest::newRow("Fade via Color") << 2 << "Fade via Color" << 9 << 0 << true << false;
    QTest::newRow("Wipe") << 3 << "Wipe" << 3 << 30 << false << false;
    QTest::newRow("Blind") << 4 << "Blind" << 4 << 30 << false << false;
    QTest::newRow("Slide") << 5 << "Slide" << 5 << 30 << false << false;
    QTest::newRow("Scroll") << 6 << "Scroll" << 6 << 30 << false << false;
    QTest::newRow("Star") << 7 << "Star" << 7 << 96 << false << false;
    QTest::newRow("Circle") << 8 << "Circle" << 8 << 96 << false << false;
    QTest::newRow("Page Curl") << 9 << "Page Curl" << 10 << 384 << false << true;
    QTest::newRow("Random") << 10 << "Random" << -1 << 0x40000000 << true << false;
}

void TestJovTransitionModel::rows()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, directions);
    QFETCH(bool, color);
    QFETCH(bool, angle);

    JovTransitionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 11);
    const QModelIndex index = model.index(row);
    QCOMPARE(model.data(index, Qt::DisplayRole).toString(), name);
    QCOMPARE(model.data(index, 258).toString(), name);
    QCOMPARE(model.data(index, 257).toInt(), type);
    QCOMPARE(model.data(index, 259).toInt(), directions);
    QCOMPARE(model.data(index, 260).toBool(), color);
    // The angle role holds a double of 0.0 in every row, even for "Page Curl". Whether a
    // transition uses an angle is told by isUsingAngle() alone.
    QCOMPARE(model.data(index, 261).typeId(), QMetaType::Double);
    QCOMPARE(model.data(index, 261).toDouble(), 0.0);
    QVERIFY(!model.data(index, Qt::DecorationRole).isValid());

    QCOMPARE(model.directions(row), directions);
    QCOMPARE(model.transitionTypeByIndex(row), type);
    QCOMPARE(model.isUsingColor(row), color);
    QCOMPARE(model.isUsingAngle(row), angle);
    // Closes the circle from row to type and back, which works only while no type is listed twice.
    QCOMPARE(model.indexNumber(type), row);
}

// Compares the whole table, so an added, dropped or renamed role fails here. QML delegates reach
// roles by these names.
void TestJovTransitionModel::roleNames()
{
    JovTransitionModel model;
    const QHash<int, QByteArray> names = model.roleNames();
    const QHash<int, QByteArray> expected { { 0, "display" }, { 257, "type" }, { 258, "text" },
        { 259, "direction" }, { 260, "color" }, { 261, "angle" } };
    QCOMPARE(names, expected);
}

// Rows before the first or after the last give 0 or false from the accessors.
void TestJovTransitionModel::outsideTheList()
{
    JovTransitionModel model;
    QCOMPARE(model.transitionTypeByIndex(-1), 0);
    QCOMPARE(model.directions(100), 0);
    QCOMPARE(model.isUsingColor(100), false);
    QCOMPARE(model.isUsingAngle(-1), false);
    // With eleven rows the last one is 10, so row 11 is the first outside the list.
    QVERIFY(!model.data(model.index(0).sibling(11, 0)).isValid());
    QCOMPARE(model.rowCount(model.index(3)), 11);
}

// A type that is not listed gives row 0, the same answer as for "None", so callers cannot tell the
// two apart by the result. -1 is an ordinary type here, namely "Random" in row 10.
void TestJovTransitionModel::indexNumber_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    QTest::newRow("common is not listed") << 1 << 0;
    QTest::newRow("unknown type") << 42 << 0;
    QTest::newRow("random") << -1 << 10;
    QTest::newRow("fade via colour") << 9 << 2;
}

void TestJovTransitionModel::indexNumber()
{
    QFETCH(int, type);
    QFETCH(int, row);
    JovTransitionModel model;
    QCOMPARE(model.indexNumber(type), row);
}

QTEST_GUILESS_MAIN(TestJovTransitionModel)
#include "tst_jovtransitionmodel.moc"
