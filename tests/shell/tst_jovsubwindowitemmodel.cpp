/*
 * Exercises the sub window item and the list model built on it. The item part checks the change
 * signals, copying, and travel inside a QVariant. The model part hands heap items to
 * updateSubWindowItem, then reads and writes them through numbered roles, role names, rows and
 * window ids. Most model tests attach a QAbstractItemModelTester before the first insert, so the
 * row signals of later changes are checked as well as the results. Signal spies are created at the
 * point from which a test wants to count, because earlier inserts would otherwise be included.
 */
#include "JovSubWindowItem.h"
#include "JovSubWindowItemModel.h"
#include "SignalRecorder.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

using Pyra::JovSubWindowItem;
using Pyra::JovSubWindowItemModel;

namespace {

// Builds a heap item without a parent for the tests to hand to updateSubWindowItem; they never
// delete it themselves. With no name given, the id doubles as the name, which lets
// orderedInsertAndReplace tell an original item from a later one with the same id.
JovSubWindowItem *makeItem(const QString &wid, const QString &name = QString())
{
    auto *item = new JovSubWindowItem;
    item->setWid(wid);
    item->setName(name.isEmpty() ? wid : name);
    return item;
}

// Reads the ids through data() in row order, so comparing the result checks both the content and
// the sorting of the list.
QStringList ids(const JovSubWindowItemModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.data(model.index(row), JovSubWindowItemModel::WidRole).toString();
    return result;
}

} // namespace

class TestJovSubWindowItemModel : public QObject
{
    Q_OBJECT

private slots:
    void itemSetterSignals_data();
    void itemSetterSignals();
    void itemCopy();
    void itemAsQueuedValue();

    void roles_data();
    void roles();
    void unknownRolesAndRows();
    void orderedInsertAndReplace();
    void lookUpById();
    void deleteItem();
    void forceEmitPropertyChanged();
    void invokables();
};

// The expected signal list is ordered: a property's own signal comes first, then that of its twin,
// so writing "id" gives idChanged before widChanged. Each value has to differ from what
// itemSetterSignals() puts in the item beforehand ("WID000000011" and "Hall") or from the item's
// default, since an equal value emits nothing.
void TestJovSubWindowItemModel::itemSetterSignals_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("signalNames");

    QTest::newRow("wid") << QByteArray("wid") << QVariant(QStringLiteral("WID000000012"))
                         << QStringList { "widChanged", "idChanged" };
    QTest::newRow("id") << QByteArray("id") << QVariant(QStringLiteral("WID000000012"))
                        << QStringList { "idChanged", "widChanged" };
    QTest::newRow("windowName") << QByteArray("windowName") << QVariant(QStringLiteral("Lobby"))
                                << QStringList { "windowNameChanged", "nameChanged" };
    QTest::newRow("name") << QByteArray("name") << QVariant(QStringLiteral("Lobby"))
                          << QStringList { "nameChanged", "windowNameChanged" };
    QTest::newRow("windowRect") << QByteArray("windowRect") << QVariant(QRect(1, 2, 3, 4))
                                << QStringList { "windowRectChanged" };
    QTest::newRow("autoStart") << QByteArray("autoStart") << QVariant(true) << QStringList { "autoStartChanged" };
    QTest::newRow("running") << QByteArray("running") << QVariant(true) << QStringList { "runningChanged" };
    QTest::newRow("lastUpdated") << QByteArray("lastUpdated")
                                 << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)))
                                 << QStringList { "lastUpdatedChanged" };
    QTest::newRow("windowState") << QByteArray("windowState") << QVariant(2) << QStringList { "windowStateChanged" };
    QTest::newRow("windowPinning") << QByteArray("windowPinning") << QVariant(true)
                                   << QStringList { "windowPinningChanged" };
    QTest::newRow("initialEdit") << QByteArray("initialEdit") << QVariant(true)
                                 << QStringList { "initialEditChanged" };
}

// Writes by property name through the meta-object. QObject::setProperty returns false for a name
// that is not a declared property, so a misspelt row fails here instead of quietly creating a
// dynamic property.
void TestJovSubWindowItemModel::itemSetterSignals()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QStringList, signalNames);

    JovSubWindowItem item;
    item.setWid(QStringLiteral("WID000000011"));
    item.setName(QStringLiteral("Hall"));
    // Attached only after the id and name are set, so the recorded names come from the one
    // setProperty call under test.
    SignalRecorder recorder(&item);
    QVERIFY(item.setProperty(property.constData(), value));
    QCOMPARE(recorder.names, signalNames);
    QCOMPARE(item.property(property.constData()), value);

    // A second write of the same value has to stay silent; the list is emptied first so that
    // signals of the first write do not count.
    recorder.names.clear();
    QVERIFY(item.setProperty(property.constData(), value));
    QVERIFY(recorder.names.isEmpty());
}

// Copy construction takes over the values and also the parent, while assignment takes over the
// values without emitting any change signal. Code that watches an item therefore hears nothing
// when it is assigned to.
void TestJovSubWindowItemModel::itemCopy()
{
    // Declared before its children on purpose: locals are destroyed in reverse order, so source
    // and copy leave the parent before it goes. The other way round, the parent would delete
    // objects that live on the stack.
    QObject owner;
    JovSubWindowItem source(&owner);
    source.setWid(QStringLiteral("WID000000015"));
    source.setName(QStringLiteral("Entrance"));
    source.setWindowRect(QRect(10, 20, 300, 200));
    source.setAutoStart(true);
    source.setLastUpdated(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10)));
    source.setRunning(true);
    source.setWindowState(Qt::WindowMaximized);
    source.setWindowPinning(true);
    source.setInitialEdit(true);

    JovSubWindowItem copy(source);
    for (const QByteArray name : { "wid", "name", "windowRect", "autoStart", "lastUpdated", "running",
             "windowState", "windowPinning", "initialEdit" })
        QCOMPARE(copy.property(name.constData()), source.property(name.constData()));
    QCOMPARE(copy.parent(), &owner);

    JovSubWindowItem assigned;
    SignalRecorder recorder(&assigned);
    assigned = source;
    QVERIFY(recorder.names.isEmpty());
    QCOMPARE(assigned.wid(), source.wid());
    QCOMPARE(assigned.initialEdit(), true);
}

// Packs a list and a map of items into a QVariant and takes them out again. This works only while
// the item stays copyable and default constructible, which the containers and the meta-type system
// need.
void TestJovSubWindowItemModel::itemAsQueuedValue()
{
    // lists and maps of items cross threads through queued connections
    QList<JovSubWindowItem> list;
    JovSubWindowItem item;
    item.setWid(QStringLiteral("WID000000011"));
    item.setWindowPinning(true);
    list << item;
    const QVariant variant = QVariant::fromValue(list);
    QVERIFY(variant.canConvert<QList<JovSubWindowItem>>());
    const QList<JovSubWindowItem> back = variant.value<QList<JovSubWindowItem>>();
    QCOMPARE(back.size(), 1);
    QCOMPARE(back.first().wid(), item.wid());
    QVERIFY(back.first().windowPinning());

    // QMap::value returns a default item for an unknown key, so comparing the id also proves that
    // the entry was found.
    QMap<QString, JovSubWindowItem> map { { item.wid(), item } };
    QCOMPARE(QVariant::fromValue(map).value<decltype(map)>().value(item.wid()).wid(), item.wid());
}

// "initial" is what the role reads before the write, "accepted" is both the result of setData and
// whether dataChanged is expected, and "expected" is what the role reads afterwards. Values are
// converted to the type of the role: 1 and "true" become true, "4" becomes 4. Roles 257, 258 and
// 260 refuse writes.
void TestJovSubWindowItemModel::roles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("expected");

    // Has to equal the id that roles() gives its item, because the wid row expects to read it
    // back.
    const QString wid = QStringLiteral("WID000000011");
    // The two empty values are not compared: this role returns the item pointer, which exists only
    // inside roles(), so that test checks it separately.
    QTest::newRow("257 config") << 257 << QByteArray("config") << QVariant() << QVariant(1) << false << QVariant();
    QTest::newRow("258 initialEdit") << 258 << QByteArray("initialEdit") << QVariant(false) << QVariant(true)
                                     << false << QVariant(false);
    QTest::newRow("259 running") << 259 << QByteArray("running") << QVariant(false) << QVariant(1) << true
                                 << QVariant(true);
    // False written over false is refused, so a false result from setData can mean "nothing
    // changed" as well as "not allowed".
    QTest::newRow("259 running unchanged")
        << 259 << QByteArray("running") << QVariant(false) << QVariant(false) << false << QVariant(false);
    QTest::newRow("260 wid") << 260 << QByteArray("wid") << QVariant(wid) << QVariant(QStringLiteral("WID000000099"))
                             << false << QVariant(wid);
    QTest::newRow("261 windowRect") << 261 << QByteArray("windowRect") << QVariant(QRect(0, 0, 640, 480))
                                    << QVariant(QRect(5, 6, 70, 80)) << true << QVariant(QRect(5, 6, 70, 80));
    QTest::newRow("261 windowRect unchanged")
        << 261 << QByteArray("windowRect") << QVariant(QRect(0, 0, 640, 480)) << QVariant(QRect(0, 0, 640, 480))
        << false << QVariant(QRect(0, 0, 640, 480));
    QTest::newRow("262 windowName") << 262 << QByteArray("windowName") << QVariant(QStringLiteral("Hall"))
                                    << QVariant(QStringLiteral("Foyer")) << true
                                    << QVariant(QStringLiteral("Foyer"));
    QTest::newRow("263 autoStart") << 263 << QByteArray("autoStart") << QVariant(false) << QVariant(QStringLiteral("true"))
                                   << true << QVariant(true);
    QTest::newRow("264 windowState") << 264 << QByteArray("windowState") << QVariant(0) << QVariant(QStringLiteral("4"))
                                     << true << QVariant(4);
    // Text that does not convert to a number is refused and leaves the state at 0, rather than
    // being stored as a converted zero with a signal.
    QTest::newRow("264 windowState not a number")
        << 264 << QByteArray("windowState") << QVariant(0) << QVariant(QStringLiteral("max")) << false << QVariant(0);
    QTest::newRow("265 windowPinning") << 265 << QByteArray("windowPinning") << QVariant(false) << QVariant(true)
                                       << true << QVariant(true);
}

// Runs one role through a read, a write and a read back on a model with a single row. The
// rectangle set here is the starting value that the windowRect rows expect.
void TestJovSubWindowItemModel::roles()
{
    QFETCH(int, role);
    QFETCH(QByteArray, name);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, newValue);
    QFETCH(bool, accepted);
    QFETCH(QVariant, expected);

    JovSubWindowItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    JovSubWindowItem *item = makeItem(QStringLiteral("WID000000011"), QStringLiteral("Hall"));
    item->setWindowRect(QRect(0, 0, 640, 480));
    // The item pointer stays usable after this call: the model lists this very object, not a copy,
    // as the comparison for ConfigRole shows.
    model.updateSubWindowItem(item, true);

    QCOMPARE(model.roleNames().value(role), name);
    QCOMPARE(model.roleNames().size(), 9);
    const QModelIndex index = model.index(0);
    if (role == JovSubWindowItemModel::ConfigRole)
        QCOMPARE(model.data(index, role).value<JovSubWindowItem *>(), item);
    else
        QCOMPARE(model.data(index, role), initial);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(index, newValue, role), accepted);
    QCOMPARE(changed.size(), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(changed.first().at(0).toModelIndex(), index);
        // The signal names exactly the written role, so views refresh only that one; an empty list
        // would mean that every role may have changed.
        QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int> { role });
    }
    if (role != JovSubWindowItemModel::ConfigRole)
        QCOMPARE(model.data(index, role), expected);
    // the same through the window id and through the role name
    if (accepted) {
        // Both calls return false because the value is already stored by now. For windowRect,
        // QRect(5, 6, 70, 80) was written above, so writing it again is no change.
        QVERIFY(!model.setData(item->wid(), newValue, role));
        QVERIFY(!model.setData(0, QString::fromLatin1(name), newValue));
    }
}

// Covers the edges of the role range and of the row range. Roles without a meaning of their own
// give the item itself, while the styling roles give an invalid value, which leaves a view to its
// defaults.
void TestJovSubWindowItemModel::unknownRolesAndRows()
{
    JovSubWindowItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    JovSubWindowItem *item = makeItem(QStringLiteral("WID000000011"));
    model.updateSubWindowItem(item, true);

    // 256 and 266 lie directly below and above the model's own roles 257 to 265.
    for (int role : { int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole), 256, 266, 1000 })
        QCOMPARE(model.data(model.index(0), role).value<JovSubWindowItem *>(), item);
    // The same value that held the item pointer also has to convert to text, and that text is the
    // window name.
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), item->windowName());
    for (int role : { Qt::DecorationRole, Qt::FontRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::SizeHintRole })
        QVERIFY(!model.data(model.index(0), role).isValid());
    QVERIFY(!model.setData(model.index(0), QStringLiteral("x"), Qt::DisplayRole));
    // indexes of a longer list stand in for rows this model does not have
    QStringListModel longer({ QStringLiteral("a"), QStringLiteral("b") });
    QVERIFY(!model.data(QModelIndex(), 259).isValid());
    // The model has one row, so itemCount() is 1 and this index points at row 1, just past the
    // end.
    QVERIFY(!model.data(longer.index(model.itemCount()), 259).isValid());
    QVERIFY(!model.setData(longer.index(1), true, 259));
    QVERIFY(!model.setData(QStringLiteral("WID000000099"), true, 259));
    QCOMPARE(model.rowCount(model.index(0)), 0);
}

// The list stays sorted by id whatever the order of insertion: 20, 30, 11, 40, 25 end up as 11,
// 20, 25, 30, 40, with one itemCountChanged for each insert. The second argument decides what
// happens to an id that is already listed.
void TestJovSubWindowItemModel::orderedInsertAndReplace()
{
    JovSubWindowItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy count(&model, &JovSubWindowItemModel::itemCountChanged);

    // A null item is ignored, without a row and without a count signal.
    model.updateSubWindowItem(nullptr, true);
    QCOMPARE(count.size(), 0);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000020")), true);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000030")), true);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000011")), true);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000040")), true);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000025")), true);
    QCOMPARE(ids(model), (QStringList { "WID000000011", "WID000000020", "WID000000025", "WID000000030",
                             "WID000000040" }));
    QCOMPARE(count.size(), 5);
    QCOMPARE(model.property("itemCount").toInt(), 5);

    // an id already listed keeps its row and values; the passed item goes
    QPointer<JovSubWindowItem> duplicate = makeItem(QStringLiteral("WID000000020"), QStringLiteral("Other"));
    model.updateSubWindowItem(duplicate, true);
    QVERIFY(duplicate.isNull());
    QCOMPARE(model.itemCount(), 5);
    QCOMPARE(count.size(), 5);
    // The name is still the id that makeItem filled in; "Other" went away with the rejected item.
    QCOMPARE(model.item(QStringLiteral("WID000000020"))->windowName(), QStringLiteral("WID000000020"));

    // without replace the equal id is listed after the one already there
    JovSubWindowItem *second = makeItem(QStringLiteral("WID000000020"), QStringLiteral("Second"));
    model.updateSubWindowItem(second, false);
    QCOMPARE(model.itemCount(), 6);
    // The ids now begin 11, 20, 20, so the new item sits in row 2, behind its equal in row 1.
    QCOMPARE(model.data(model.index(2)).value<JovSubWindowItem *>(), second);
}

// The two lookups differ: item() ignores upper and lower case, getIndexById() wants the exact id.
// An unknown id gives a null pointer.
void TestJovSubWindowItemModel::lookUpById()
{
    JovSubWindowItemModel model;
    JovSubWindowItem *item = makeItem(QStringLiteral("WID000000012"));
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000011")), true);
    model.updateSubWindowItem(item, true);

    QCOMPARE(model.item(QStringLiteral("wid000000012")), item);
    QVERIFY(!model.getIndexById(QStringLiteral("wid000000012")).isValid());
    QCOMPARE(model.getIndexById(QStringLiteral("WID000000012")).row(), 1);
    QVERIFY(!model.item(QStringLiteral("WID000000099")));
}

// Removal goes by pointer. An item that the model does not list, or a null pointer, changes
// nothing; a listed one leaves its row and is deleted before the call returns.
void TestJovSubWindowItemModel::deleteItem()
{
    JovSubWindowItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QPointer<JovSubWindowItem> item = makeItem(QStringLiteral("WID000000012"));
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000011")), true);
    model.updateSubWindowItem(item, true);
    QSignalSpy count(&model, &JovSubWindowItemModel::itemCountChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    JovSubWindowItem stranger;
    model.deleteSubWindowItem(&stranger);
    model.deleteSubWindowItem(nullptr);
    QCOMPARE(count.size(), 0);

    model.deleteSubWindowItem(item);
    QVERIFY(item.isNull());
    QCOMPARE(removed.size(), 1);
    // Argument 1 of rowsRemoved is the first removed row; "WID000000012" sorts behind
    // "WID000000011", so it was row 1.
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QCOMPARE(count.size(), 1);
    QCOMPARE(ids(model), QStringList { "WID000000011" });
}

// Announces a change without any value having changed. It needs the exact id and a known role
// name: "nothing" and the lower-case id both stay silent, and "windowName" is reported as role
// 262.
void TestJovSubWindowItemModel::forceEmitPropertyChanged()
{
    JovSubWindowItemModel model;
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000011")), true);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.forceEmitPropertyChanged(QStringLiteral("WID000000011"), QStringLiteral("nothing"));
    model.forceEmitPropertyChanged(QStringLiteral("wid000000011"), QStringLiteral("windowName"));
    QCOMPARE(changed.size(), 0);
    model.forceEmitPropertyChanged(QStringLiteral("WID000000011"), QStringLiteral("windowName"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int> { 262 });
}

// Covers the overload of setData that takes a row and a role name. It returns false for an unknown
// role name and for a row past the end, here row 5 of a list of two.
void TestJovSubWindowItemModel::invokables()
{
    JovSubWindowItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000011"), QStringLiteral("Hall")), true);
    model.updateSubWindowItem(makeItem(QStringLiteral("WID000000012"), QStringLiteral("Foyer")), true);

    QVERIFY(model.setData(1, QStringLiteral("windowState"), 2));
    QCOMPARE(model.data(model.index(1), 264).toInt(), 2);
    QVERIFY(!model.setData(1, QStringLiteral("unknown"), 2));
    QVERIFY(!model.setData(5, QStringLiteral("windowState"), 3));

    // "Foyer" is taken by row 1 and refused, unless row 1 itself is passed as the row to leave out
    // of the comparison. That lets a window keep its own name while it is being edited.
    QVERIFY(!model.validateSubWindowName(QStringLiteral("Foyer")));
    QVERIFY(model.validateSubWindowName(QStringLiteral("Foyer"), 1));
    QVERIFY(model.validateSubWindowName(QStringLiteral("Office")));
}

// Needs only a core application, since no window is created. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestJovSubWindowItemModel)
#include "tst_jovsubwindowitemmodel.moc"
