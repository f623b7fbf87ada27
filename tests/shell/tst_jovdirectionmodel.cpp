/*
 * Checks a list model whose rows pair a name with an integer direction bit, and how a bit filter
 * passed to reset() selects the rows. The two helpers flatten the model through its data roles, so
 * the tests compare whole lists and pin row order as well as content. The remaining tests cover
 * role names, change signals and the mapping between row number and direction value.
 */
#include "JovDirectionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Pyra::JovDirectionModel;

namespace {

QList<int> directionsOf(const JovDirectionModel &model)
{
    QList<int> values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row), 258).toInt();
    return values;
}

QStringList namesOf(const JovDirectionModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), 257).toString();
    return names;
}

} // namespace

class TestJovDirectionModel : public QObject
{
    Q_OBJECT
private slots:
    void initialRows();
    void roles();
    void reset_data();
    void reset();
    void resetSignals();
    void indexNumber();
};

void TestJovDirectionModel::initialRows()
{
    JovDirectionModel model;
    // The tester watches the model from here on and turns a breach of the item model contract into
    // a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(namesOf(model),
        QStringList({ "Left to Right", "Bottom to Top", "Right to Left", "Top to Bottom", "To Outside",
            "To Inside", "Curl", "Uncurl", "Random" }));
    QCOMPARE(directionsOf(model), QList<int>({ 2, 16, 8, 4, 64, 32, 128, 256, 0x40000000 }));
}

void TestJovDirectionModel::roles()
{
    JovDirectionModel model;
    const QHash<int, QByteArray> expected { { 0, "display" }, { 257, "text" }, { 258, "direction" } };
    QCOMPARE(model.roleNames(), expected);

    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, 258).typeId(), QMetaType::Int);
    QCOMPARE(model.data(first, 258).toInt(), 2);
    QCOMPARE(model.data(first, Qt::DisplayRole).toString(), QStringLiteral("Left to Right"));
    QCOMPARE(model.data(first, 257).toString(), QStringLiteral("Left to Right"));
    QVERIFY(!model.data(first, 259).isValid());
    // Rows run from 0 to 8, so sibling(9, 0) yields an invalid index and data() has to answer with
    // an invalid QVariant.
    QVERIFY(!model.data(first.sibling(9, 0), 258).isValid());
    QCOMPARE(model.rowCount(first), 9);
}

void TestJovDirectionModel::reset_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QList<int>>("directions");

    // -1 has all bits set and selects the nine non-zero directions; the direction 0 shares no bit
    // with it and stays out.
    QTest::newRow("all but none") << -1 << QList<int>({ 2, 16, 8, 4, 64, 32, 128, 256, 0x40000000 });
    QTest::newRow("none alone") << 0 << QList<int>({ 0 });
    // 30 is 2 + 4 + 8 + 16. The rows keep the model's own order, 2, 16, 8, 4, not the numeric one.
    QTest::newRow("four sides") << 30 << QList<int>({ 2, 16, 8, 4 });
    QTest::newRow("inside and outside") << 96 << QList<int>({ 64, 32 });
    QTest::newRow("curl and uncurl") << 384 << QList<int>({ 128, 256 });
    QTest::newRow("random") << 0x40000000 << QList<int>({ 0x40000000 });
    QTest::newRow("one side") << 8 << QList<int>({ 8 });
    // No direction uses bit 1, so the model ends up empty rather than falling back to a default.
    QTest::newRow("no such bit") << 1 << QList<int>();
}

void TestJovDirectionModel::reset()
{
    QFETCH(int, filter);
    QFETCH(QList<int>, directions);

    JovDirectionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.reset(filter);
    QCOMPARE(directionsOf(model), directions);
}

void TestJovDirectionModel::resetSignals()
{
    JovDirectionModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy resetDone(&model, &QAbstractItemModel::modelReset);

    // A new model already holds the rows for -1, so this reset changes nothing and must emit
    // nothing.
    model.reset(-1);
    QCOMPARE(resetDone.count(), 0);
    QCOMPARE(aboutToReset.count(), 0);

    // The first call replaces nine rows by one, the second finds the same list, hence one signal
    // pair for two calls.
    model.reset(0);
    model.reset(0);
    QCOMPARE(resetDone.count(), 1);
    QCOMPARE(aboutToReset.count(), 1);

    // same count, other values
    model.reset(2);
    QCOMPARE(resetDone.count(), 2);
    model.reset(-1);
    QCOMPARE(resetDone.count(), 3);
}

void TestJovDirectionModel::indexNumber()
{
    JovDirectionModel model;
    model.reset(384);
    QCOMPARE(model.indexNumber(128), 0);
    QCOMPARE(model.indexNumber(256), 1);
    // An absent direction also gives 0, so the result alone does not tell it from a match in row
    // 0.
    QCOMPARE(model.indexNumber(2), 0);
    QCOMPARE(model.directionByIndexNumber(1), 256);
    QCOMPARE(model.directionByIndexNumber(5), 0);
    QCOMPARE(model.directionByIndexNumber(-1), 0);

    model.reset(0);
    QCOMPARE(model.indexNumber(0), 0);
    QCOMPARE(model.directionByIndexNumber(0), 0);

    model.reset(-1);
    // A combined value finds the first row sharing a bit: in 2, 16, 8, 4 that is 8 at row 2, ahead
    // of 4 at row 3.
    QCOMPARE(model.indexNumber(4 | 8), 2);
}

QTEST_GUILESS_MAIN(TestJovDirectionModel)
#include "tst_jovdirectionmodel.moc"
