/*
 * Checks a list model of the connected screens against the two that main() describes to the
 * offscreen platform, "Left" as row 0 and "Right" as row 1. No screen really comes or goes: the
 * tests call the model's slots by name, or raise a screen's signal, and then look at the rows, the
 * roles and the model's change signals. The environment must be set before the application object
 * is built, because the platform is chosen there.
 */
#include "JovScreenItemModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using Pyra::JovScreenItemModel;

namespace {
// hands out indexes of any row, as a view may still hold one after a removal
struct RawIndexModel : JovScreenItemModel
{
    // createIndex() is protected and does no range check, whereas index() would give an invalid
    // index for these rows. Row 2 yields an index that counts as valid although the model has two
    // rows, so data() itself has to check the range.
    QModelIndex rawIndex(int row) const { return createIndex(row, 0); }
};
} // namespace

class TestJovScreenItemModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rowsAndRoles();
    void outsideRows_data();
    void outsideRows();
    void screensRemovedAndAdded();
    void geometryChangeOfOneRow();

private:
    // Every role but the four answers the name, which the tester's typed-role check of the size
    // hint reports; every other finding of the tester fails the test.
    static std::unique_ptr<QAbstractItemModelTester> attachTester(QAbstractItemModel *model)
    {
        // In Warning mode the tester reports through warnings, and this turns them into failures.
        // The negative lookahead matches any message without "canConvert<QSize>", so just that
        // finding passes. Such patterns last for one test function, which is why each test that
        // wants the tester calls this again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!.*canConvert<QSize>)")));
        return std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    static bool invoke(JovScreenItemModel *model, const char *slot, QScreen *screen)
    {
        // The direct connection runs the slot before the call returns, so counts can be compared
        // on the next line. The result is false when no slot of that name and signature exists.
        return QMetaObject::invokeMethod(model, slot, Qt::DirectConnection, Q_ARG(QScreen *, screen));
    }
};

void TestJovScreenItemModel::initTestCase()
{
    // The row numbers used below depend on both screens being there; a failure here skips the
    // other tests.
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void TestJovScreenItemModel::rowsAndRoles()
{
    JovScreenItemModel model;
    const auto tester = attachTester(&model);
    QCOMPARE(model.rowCount(), 2);
    // The role numbers are spelled out, beginning at Qt::UserRole + 1, so renumbering them in the
    // model fails here.
    const QHash<int, QByteArray> roles { { 257, "name" }, { 258, "geometry" }, { 259, "manufacturer" },
        { 260, "monitormodel" } };
    QCOMPARE(model.roleNames(), roles);
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = model.index(row);
        QCOMPARE(index.data(257).toString(), screens.at(row)->name());
        QCOMPARE(index.data(258).toRect(), screens.at(row)->geometry());
        QCOMPARE(index.data(259).toString(), screens.at(row)->manufacturer());
        QCOMPARE(index.data(260).toString(), screens.at(row)->model());
        // any other role answers the name
        QCOMPARE(index.data(Qt::DisplayRole).toString(), screens.at(row)->name());
        QCOMPARE(index.data(1000).toString(), screens.at(row)->name());
    }
    // The loop compares two views of the same screens; these fixed values tie them to the
    // configuration in main().
    QCOMPARE(model.index(0).data(257).toString(), QStringLiteral("Left"));
    QCOMPARE(model.index(1).data(258).toRect(), QRect(800, 0, 1024, 768));
}

void TestJovScreenItemModel::outsideRows_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("minus one") << -1;
    QTest::newRow("after the last") << 2;
}

void TestJovScreenItemModel::outsideRows()
{
    QFETCH(int, row);
    RawIndexModel model;
    QVERIFY(!model.data(model.rawIndex(row), 257).isValid());
    QVERIFY(!model.data(model.rawIndex(row), Qt::DisplayRole).isValid());
}

void TestJovScreenItemModel::screensRemovedAndAdded()
{
    JovScreenItemModel model;
    const auto tester = attachTester(&model);
    QScreen *left = QGuiApplication::screens().at(0);
    QScreen *right = QGuiApplication::screens().at(1);
    // Attached after the model is filled, so only the changes made below are counted. Argument 1
    // of both signals is the first row concerned.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    QVERIFY(invoke(&model, "removeScreen", left));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(model.index(0).data(257).toString(), right->name());

    // the screen comes back as the last row
    QVERIFY(invoke(&model, "addScreen", left));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    QCOMPARE(model.index(0).data(257).toString(), right->name());
    QCOMPARE(model.index(1).data(257).toString(), left->name());

    // listed screens are not added twice; unknown ones are not removed
    QVERIFY(invoke(&model, "addScreen", right));
    QVERIFY(invoke(&model, "addScreen", nullptr));
    QVERIFY(invoke(&model, "removeScreen", nullptr));
    // Unchanged counts show that the three refused calls left the rows alone and announced
    // nothing.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 1);
}

void TestJovScreenItemModel::geometryChangeOfOneRow()
{
    JovScreenItemModel model;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QScreen *right = QGuiApplication::screens().at(1);
    // Raises the screen's signal without resizing the screen, so this tests the notification
    // alone: one row, 1 to 1, and only the geometry role, 258.
    QVERIFY(QMetaObject::invokeMethod(
        right, "geometryChanged", Qt::DirectConnection, Q_ARG(QRect, QRect(800, 0, 1280, 1024))));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1));
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int> { 258 });
}

int main(int argc, char **argv)
{
    // two screens side by side on the offscreen platform
    const QString config = QDir::temp().filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "Left", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "dpr": 1},
        {"name": "Right", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "dpr": 1}]})");
    // Closing writes out the buffered text before the platform reads the file.
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QGuiApplication app(argc, argv);
    TestJovScreenItemModel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovscreenitemmodel.moc"
