/*
 * Tests how JovConfig turns its six groups of settings into JSON text and reads them back. group()
 * maps a group name to a reader and a writer member function, so the round trip and the table
 * tests share one path for all groups. In the table tests a _data function supplies a starting
 * state, a JSON text, the expected values and the expected change signals, and readCase() runs
 * each row against a fresh record. The other tests fix exact output text, the static map helpers
 * and the effect of reading on the logger's base directory. Rows rely on the difference between
 * unreadable text, an absent key and a key of the wrong type, which the groups do not treat alike.
 */
#include "SignalRecorder.h"
#include "JovConfig.h"
#include "JovLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

using Pyra::JovConfig;
using Pyra::JovPinnedWindowInfo;

using Reader = void (JovConfig::*)(const QByteArray &);
using Writer = QByteArray (JovConfig::*)() const;

namespace {


// The reader and writer of one group, held as member function pointers so that a test can apply
// them to whichever record it has built.
struct Group
{
    Reader reader;
    Writer writer;
};

// Compares the name exactly, case included. A name that matches none of the first five gets the
// Others pair, so a new group needs its own branch here before rows can use it.
Group group(const QString &name)
{
    if (name == QLatin1String("Windows"))
        return { &JovConfig::setParamsOfWindowFromJsonString, &JovConfig::getJsonStringOfWindow };
    if (name == QLatin1String("Basic"))
        return { &JovConfig::setParamsOfBasicFromJsonString, &JovConfig::getJsonStringOfBasic };
    if (name == QLatin1String("Content"))
        return { &JovConfig::setParamsOfContentFromJsonString, &JovConfig::getJsonStringOfContent };
    if (name == QLatin1String("Transition"))
        return { &JovConfig::setParamsOfTransitionFromJsonString, &JovConfig::getJsonStringOfTransition };
    if (name == QLatin1String("MotionEffect"))
        return { &JovConfig::setParamsOfMotionEffectFromJsonString, &JovConfig::getJsonStringOfMotionEffect };
    return { &JovConfig::setParamsOfOthersFromJsonString, &JovConfig::getJsonStringOfOthers };
}

// Values that are not properties of the record.
QVariant readValue(const JovConfig &config, const QString &key)
{
    // Keys starting with "@" are not property names. This one goes through the motion effect
    // object, because the duration is not read as a property of the record.
    if (key == QLatin1String("@motionEffectDuration"))
        return config.motionEffect().duration();
    // QObject::property() gives an invalid QVariant for an unknown name, so a misspelt key in a
    // table shows up as a mismatch in readCase() instead of being passed over.
    return config.property(key.toLatin1().constData());
}

// Puts a new record into the starting state of a row. QVariantMap iterates in key order and "@"
// sorts before letters, so "@lock" and "@pinnedWindow" are applied before any ordinary property,
// whatever order the row lists them in. setProperty() returns false for an undeclared property or
// a value that cannot be converted, which fails the test with the key as message. QVERIFY2 returns
// without a value, so this function has to stay void.
void prepare(JovConfig &config, const QVariantMap &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.key() == QLatin1String("@lock"))
            config.lockSetter();
        else if (it.key() == QLatin1String("@pinnedWindow"))
            config.setPinnedWindow(it.value().value<JovPinnedWindowInfo>(), true);
        else
            QVERIFY2(config.setProperty(it.key().toLatin1().constData(), it.value()), qPrintable(it.key()));
    }
}

// Lets tables write enum properties as plain numbers. With equal types the first comparison is
// final. With different types the expected value must be an int: a windowState holding the enum
// value 4 matches a plain 4, while an expected double or string gets no such second chance.
bool sameValue(const QVariant &actual, const QVariant &expected)
{
    if (actual == expected)
        return true;
    // enums against plain numbers
    return actual.metaType() != expected.metaType() && actual.canConvert<int>() && expected.canConvert<int>()
        && expected.metaType() == QMetaType::fromType<int>() && actual.toInt() == expected.toInt();
}

QVariant rect(int x, int y, int w, int h)
{
    return QRect(x, y, w, h);
}

JovPinnedWindowInfo pinned(const QRect &window, const QRect &monitor, int dpi)
{
    JovPinnedWindowInfo info;
    info.setWindowRect(window);
    info.setMonitorRect(monitor);
    info.setMonitorDpi(dpi);
    return info;
}

// A record whose every group holds values other than the defaults.
void customise(JovConfig &config)
{
    // The negative x places the window on a monitor to the left of the origin, matching the
    // monitor rectangle that starts at -1920 below, so the round trip covers negative coordinates.
    config.setWindowRect(QRect(-1200, 40, 1024, 768));
    config.setWindowState(Qt::WindowMaximized);
    config.setTopmost(true);
    config.setWindowPinning(true);
    config.setPinnedWindow(pinned(QRect(-1200, 40, 1024, 768), QRect(-1920, 0, 1920, 1080), 144), true);
    config.setDataDirPath(QStringLiteral("/srv/signage/lobby"));
    config.setDirectoryHierarchyDepth(4);
    config.setThemeStyle(2);
    config.setShufflePlayback(true);
    config.setDataDirPathValidation(false);
    config.setUsingSchedule(true);
    config.setUseDefaultPathIfEmptySchedule(false);
    config.setUseDefaultScheduleFile(false);
    config.setSchedulePath(QStringLiteral("/srv/signage/week.qxscd"));
    config.setScheduleFilePathValidation(false);
    config.setHolidayInSchedule(false);
    config.setEnableLogging(true);
    config.setLogFolderPath(QStringLiteral("/srv/signage/logs"));
    config.setLogFolderPathValidation(false);
    config.setLogRetentionDays(90);
    config.setLogContentStart(true);
    config.setDuration(12345);
    config.setDurationIncrementOnePerTenSec(true);
    config.setVideoUseOwnDuration(true);
    // The four components all differ, alpha included, so losing one of them on reading changes the
    // text that is written afterwards.
    config.setBackgroundColor(QColor(0x12, 0x34, 0x56, 0x78));
    config.setExtractingDurationEmbeddedInName(false);
    config.setTransTypeNumber(Pyra::JovDefs::TransitionType_PageCurl);
    config.setTransDirections(256);
    config.setTransDuration(1500);
    config.setTransColor(QColor(0xab, 0xcd, 0xef, 0x80));
    config.setTransAngle(12.75);
    config.setDisableHeadTransitionOnVideo(true);
    config.setMotionEffectType(MotionEffect::AnimationType_Move);
    config.setMotionEffectDirection(MotionEffect::Direction_BottomRight);
    config.setMotionEffectResizeType(MotionEffect::Resize_Enlarge);
    config.setMotionEffectScalingFactor(1.35);
    // The duration is set on a local motion effect that is then handed back as a whole. Starting
    // from config.motionEffect() keeps the type, direction, resize type and scaling factor set
    // just above.
    Pyra::JovMotionEffect motionEffect = config.motionEffect();
    motionEffect.setDuration(7000);
    config.setMotionEffect(motionEffect);
    config.setContentStretch(1);
    config.setHideCursor(true);
    config.setMuted(true);
    config.setContrastAdjustmentBt2020(true);
    config.setNavigationEnabled(true);
    config.setHttpCacheType(2);
    config.setPdfOnlyFirstPage(true);
    config.setUsingFFmpeg(true);
    config.setTrackpadGestureResizing(false);
    config.setCorrectingImageOrientationWithExif(false);
    config.setExpandVideoPlaybackBuffer(true);
    config.setHideControlBarAtRegularIntervals(true);
    config.setPreventMonitorPowerOff(false);
    config.setKeysRequiredToShowControlBar(true);
    // Three modifiers at once, so that the key array holds more than one name. ControlModifier is
    // left out because the reader falls back to it, and a failed read could otherwise go
    // unnoticed.
    config.setKeysForToShowControlBar(Qt::ShiftModifier | Qt::MetaModifier | Qt::KeypadModifier);
}

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name ending in
// _data to fill its table, then runs the test once per row. The six group tests differ only in the
// name they pass to readCase(), which must be one that group() knows. caseColumns() and readCase()
// are not slots, so they are not run as tests themselves.
class tst_JovConfigGroups : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void newRecordContent();
    void windowsWriter();
    void othersWriter();
    void windowsMap();
    void basicBadJsonLeavesLogger();

    void windows_data();
    void windows() { readCase(QStringLiteral("Windows")); }
    void basic_data();
    void basic() { readCase(QStringLiteral("Basic")); }
    void content_data();
    void content() { readCase(QStringLiteral("Content")); }
    void transition_data();
    void transition() { readCase(QStringLiteral("Transition")); }
    void motionEffect_data();
    void motionEffect() { readCase(QStringLiteral("MotionEffect")); }
    void others_data();
    void others() { readCase(QStringLiteral("Others")); }

private:
    static void caseColumns();
    static void readCase(const QString &groupName);
};

// Gives eleven rows: a custom row for each of the six groups and a defaults row for five of them.
void tst_JovConfigGroups::roundTrip_data()
{
    QTest::addColumn<QString>("groupName");
    QTest::addColumn<bool>("custom");
    for (const char *name : { "Windows", "Basic", "Content", "Transition", "MotionEffect", "Others" }) {
        // a new record's empty schedule and log folders read back as their defaults
        if (qstrcmp(name, "Basic") != 0)
            QTest::addRow("%s defaults", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s custom", name) << QString::fromLatin1(name) << true;
    }
}

// Writes one record, reads the text into a second, new record and compares what that one writes,
// byte for byte. The custom rows matter most: since customise() moves values off their defaults, a
// key the reader skips leaves a default in the target and the texts differ. An error made the same
// way in reading and writing would cancel out here, which is why the table tests check the values
// themselves.
void tst_JovConfigGroups::roundTrip()
{
    QFETCH(QString, groupName);
    QFETCH(bool, custom);
    const Group g = group(groupName);

    JovConfig source;
    if (custom)
        customise(source);
    const QByteArray written = (source.*g.writer)();
    QVERIFY(QJsonDocument::fromJson(written).isObject());
    // Checks for compact output. This works because no value set in customise() contains a space,
    // so a space could only come from indented formatting. A path with a space added there would
    // break this line.
    QVERIFY(!written.contains(' '));

    JovConfig target;
    (target.*g.reader)(written);
    QCOMPARE((target.*g.writer)(), written);
}

// Fixes the exact text for a new record: compact, keys in alphabetical order, colour with its
// alpha first. The key ExtractingDurationEmbededInName has one "d" fewer than the property
// extractingDurationEmbeddedInName. The content table reads the same spelling, so it is part of
// the format and must not be changed on one side only.
void tst_JovConfigGroups::newRecordContent()
{
    JovConfig config;
    QCOMPARE(config.getJsonStringOfContent(),
        QByteArray(
            "{\"BackgroundColor\":\"#ff000000\",\"Duration\":5000,\"DurationIncrementOnePerTenSec\":false,"
            "\"ExtractingDurationEmbededInName\":true,\"VideoOwnDuration\":false}"));
}

void tst_JovConfigGroups::windowsWriter()
{
    JovConfig config;
    // A pinned window is stored while pinning is still off. The first text must leave it out, and
    // the second shows that it was kept and appears once pinning is switched on.
    config.setPinnedWindow(pinned(QRect(1, 2, 3, 4), QRect(0, 0, 1920, 1080), 96), true);
    QCOMPARE(config.getJsonStringOfWindow(),
        QByteArray(
            "{\"Rect\":{\"height\":600,\"width\":800,\"x\":100,\"y\":100},\"State\":0,\"Topmost\":false,"
            "\"WindowPinning\":false}"));
    config.setWindowPinning(true);
    QCOMPARE(config.getJsonStringOfWindow(),
        QByteArray(
            "{\"PinnedWindow\":{\"MonitorDpi\":96,\"MonitorRect\":{\"height\":1080,\"width\":1920,\"x\":0,"
            "\"y\":0},\"WindowRect\":{\"height\":4,\"width\":3,\"x\":1,\"y\":2}},"
            "\"Rect\":{\"height\":600,\"width\":800,\"x\":100,\"y\":100},\"State\":0,\"Topmost\":false,"
            "\"WindowPinning\":true}"));
}

void tst_JovConfigGroups::othersWriter()
{
    JovConfig config;
    // The names are expected as Control, then Shift, which is neither the order of the flags in
    // this call nor the order of their bit values. The writer's own order is what counts.
    config.setKeysForToShowControlBar(Qt::ShiftModifier | Qt::ControlModifier);
    const QJsonObject object = QJsonDocument::fromJson(config.getJsonStringOfOthers()).object();
    // The array is wrapped in a document and compared as compact text, so one comparison covers
    // the names, their number and their order.
    QCOMPARE(QJsonDocument(object.value(QStringLiteral("KeysForToShowControlBar")).toArray())
                 .toJson(QJsonDocument::Compact),
        QByteArray("[\"ControlModifier\",\"ShiftModifier\"]"));
    // Fixes the number of keys in the group. Adding or removing a key in the Others writer means
    // changing this number too.
    QCOMPARE(object.size(), 16);
    // No modifiers is written as an empty array, not as a missing key. Reading such an array gives
    // ControlModifier, as the "empty key array" row shows, so this value does not come back from a
    // round trip.
    config.setKeysForToShowControlBar(Qt::NoModifier);
    QVERIFY(config.getJsonStringOfOthers().contains("\"KeysForToShowControlBar\":[]"));
}

void tst_JovConfigGroups::windowsMap()
{
    // Spelled exactly as the writer would spell it, compact and with sorted keys, because the map
    // made from it is later turned back into text and compared byte for byte.
    const QByteArray text(
        "{\"PinnedWindow\":{\"MonitorDpi\":110,\"MonitorRect\":{\"height\":900,\"width\":1600,\"x\":-1600,"
        "\"y\":0},\"WindowRect\":{\"height\":300,\"width\":400,\"x\":-1500,\"y\":20}},"
        "\"Rect\":{\"height\":300,\"width\":400,\"x\":-1500,\"y\":20},\"State\":4,\"Topmost\":true,"
        "\"WindowPinning\":true}");
    QVariantMap map = JovConfig::getMapFromJsonStringOfWindow(text);
    QCOMPARE(map.value(QStringLiteral("Rect")).toRect(), QRect(-1500, 20, 400, 300));
    // a rectangle whose edges would overflow is refused like an empty one
    for (const QByteArray &overflowing : { QByteArray(R"({"Rect":{"height":300,"width":400,"x":2147483600,"y":20}})"),
             QByteArray(R"({"Rect":{"height":300,"width":400,"x":0,"y":2147483600}})") }) {
        // In the first text x 2147483600 plus width 400 is 2147484000, in the second y plus height
        // 300 is 2147483900, and both exceed the largest int, 2147483647. The whole rectangle is
        // then replaced by the default, including the coordinate that was in range.
        QCOMPARE(JovConfig::getMapFromJsonStringOfWindow(overflowing).value(QStringLiteral("Rect")).toRect(),
            JovConfig::getDefaultWindowRect());
    }
    QCOMPARE(map.value(QStringLiteral("State")).toInt(), 4);
    QCOMPARE(JovConfig::getJsonStringOfWindowFromMap(map), text);
    QVERIFY(JovConfig::getTopmostFromJsonString(text));
    // Text that cannot be parsed counts as not topmost.
    QVERIFY(!JovConfig::getTopmostFromJsonString("{"));

    // one entry changed, the rest kept, the pinned window included
    map.insert(QStringLiteral("State"), 0);
    // text is const and replace() works in place, hence the copy. "State":4 occurs once in the
    // text, so the expected result differs from the original in that single value.
    QCOMPARE(
        JovConfig::getJsonStringOfWindowFromMap(map), QByteArray(text).replace("\"State\":4", "\"State\":0"));

    // plain values and a pinned-window value
    QVariantMap plain { { QStringLiteral("WindowPinning"), true },
        { QStringLiteral("PinnedWindow"),
            QVariant::fromValue(pinned(QRect(1, 1, 2, 2), QRect(0, 0, 9, 9), 80)) } };
    // Entries missing from the map are written as zero values: Rect as 0, 0, 0, 0, State as 0 and
    // Topmost as false. The default rectangle that reading falls back to plays no part in this
    // direction.
    QCOMPARE(JovConfig::getJsonStringOfWindowFromMap(plain),
        QByteArray(
            "{\"PinnedWindow\":{\"MonitorDpi\":80,\"MonitorRect\":{\"height\":9,\"width\":9,\"x\":0,\"y\":0},"
            "\"WindowRect\":{\"height\":2,\"width\":2,\"x\":1,\"y\":1}},"
            "\"Rect\":{\"height\":0,\"width\":0,\"x\":0,\"y\":0},\"State\":0,\"Topmost\":false,"
            "\"WindowPinning\":true}"));
    // Text that is not JSON and valid JSON whose root is an array both give an empty map, so a
    // caller cannot tell them apart by the result.
    QVERIFY(JovConfig::getMapFromJsonStringOfWindow("not json").isEmpty());
    QVERIFY(JovConfig::getMapFromJsonStringOfWindow("[1,2]").isEmpty());
}

// Reading the Basic group also sets the logger's base directory, which is static and shared by the
// whole process. Broken text must leave that directory alone, while a valid but empty object moves
// it to the default, because an absent LogFolderPath reads as the default.
void tst_JovConfigGroups::basicBadJsonLeavesLogger()
{
    JovConfig config;
    QCOMPARE(JovConfig::instance(), &config);
    // Kept so that the last line can put it back, since the directory outlives this test's record.
    const QString before = Pyra::JovLog::baseDirectory();
    // A path that differs from the logger's default, so "left alone" and "reset to the default"
    // can be told apart.
    Pyra::JovLog::setBaseDirectory(QStringLiteral("/srv/sentinel"));
    config.setParamsOfBasicFromJsonString("{\"LogFolderPath\":");
    QCOMPARE(Pyra::JovLog::baseDirectory(), QStringLiteral("/srv/sentinel"));
    config.setParamsOfBasicFromJsonString("{}");
    QCOMPARE(Pyra::JovLog::baseDirectory(), Pyra::JovLog::defaultBaseDeirectoryPath());
    Pyra::JovLog::setBaseDirectory(before);
}

// Declares the columns that the group tables share. Rows must stream their values in this order
// and with exactly these types, and the names must match the QFETCH calls in readCase(). The first
// column is the state set by prepare(), and the last lists signals in the order they are emitted.
void tst_JovConfigGroups::caseColumns()
{
    QTest::addColumn<QVariantMap>("before");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariantMap>("after");
    QTest::addColumn<QStringList>("signalNames");
}

// Runs one row: sets up a new record, reads the JSON, then checks the listed values and the
// complete list of signals. Only keys named in "after" are checked by value, so a change to
// another property is noticed only through its signal. A row in which both expectations are empty
// has a special meaning, namely that reading must have had no effect on the group.
void tst_JovConfigGroups::readCase(const QString &groupName)
{
    QFETCH(QVariantMap, before);
    QFETCH(QByteArray, json);
    QFETCH(QVariantMap, after);
    QFETCH(QStringList, signalNames);

    JovConfig config;
    prepare(config, before);
    // Taken after prepare() and before reading, so it describes the row's starting state and not a
    // new record.
    const QByteArray untouched = (config.*group(groupName).writer)();
    // Created after prepare(), otherwise the signals from setting up the row would be listed
    // before those of the reader.
    SignalRecorder recorder(&config);
    (config.*group(groupName).reader)(json);
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        const QVariant actual = readValue(config, it.key());
        QVERIFY2(sameValue(actual, it.value()),
            qPrintable(QStringLiteral("%1: %2 instead of %3")
                           .arg(it.key(), actual.toString(), it.value().toString())));
    }
    // Compares the whole list, so a missing, extra, repeated or reordered signal fails the row.
    QCOMPARE(recorder.names, signalNames);
    // Writing the group again and comparing the text covers every key the writer puts out, without
    // the row having to list them.
    if (after.isEmpty() && signalNames.isEmpty())
        QCOMPARE((config.*group(groupName).writer)(), untouched);
}

// In this group absent keys keep their values, whereas a present key of the wrong type is read as
// 0 or false. Key names match whatever their case.
void tst_JovConfigGroups::windows_data()
{
    caseColumns();
    const QVariant defaultRect = JovConfig::getDefaultWindowRect();
    const QVariantMap pinnedBefore { { "@pinnedWindow",
        QVariant::fromValue(pinned(QRect(5, 5, 50, 50), QRect(0, 0, 100, 100), 90)) } };

    // The text breaks off inside a value. Topmost starts as true, so the row would notice if the
    // part that did arrive, or a reset to false, were applied.
    QTest::newRow("not json") << QVariantMap { { "topmost", true } } << QByteArray("{\"Topmost\":fal")
                              << QVariantMap() << QStringList();
    QTest::newRow("empty object keeps everything")
        << QVariantMap() << QByteArray("{}") << QVariantMap() << QStringList();
    // Valid JSON, but a root that is not an object is treated like unreadable text.
    QTest::newRow("not an object") << QVariantMap() << QByteArray("[true]") << QVariantMap() << QStringList();
    // The state starts as maximized, which is 2, and becomes 4, which is Qt::WindowFullScreen. The
    // signals come as rectangle, state, topmost, whatever the spelling of the keys.
    QTest::newRow("odd case")
        << QVariantMap { { "windowState", QVariant::fromValue(Qt::WindowMaximized) } }
        << QByteArray("{\"rect\":{\"x\":1,\"y\":2,\"width\":3,\"height\":4},\"STATE\":4,\"topMost\":true}")
        << QVariantMap { { "windowRect", rect(1, 2, 3, 4) }, { "windowState", 4 }, { "topmost", true } }
        << QStringList { "windowRectChanged", "windowStateChanged", "topmostChanged" };
    // One unusable dimension discards the whole rectangle: x 1, y 2 and height 4 are dropped along
    // with the zero width. The next two rows reach the same result through a missing height and
    // through an array.
    QTest::newRow("zero width gives the default rectangle")
        << QVariantMap() << QByteArray("{\"Rect\":{\"x\":1,\"y\":2,\"width\":0,\"height\":4}}")
        << QVariantMap { { "windowRect", defaultRect } } << QStringList { "windowRectChanged" };
    QTest::newRow("rectangle without height")
        << QVariantMap() << QByteArray("{\"Rect\":{\"x\":1,\"y\":2,\"width\":3}}")
        << QVariantMap { { "windowRect", defaultRect } } << QStringList { "windowRectChanged" };
    QTest::newRow("rectangle not an object")
        << QVariantMap() << QByteArray("{\"Rect\":[1,2,3,4]}")
        << QVariantMap { { "windowRect", defaultRect } } << QStringList { "windowRectChanged" };
    // 1.5 is not rounded or cut to 1 but reads as 0. Since x may be 0 without making the rectangle
    // empty, the other three members stand and the default rectangle is not used.
    QTest::newRow("fractional member reads as 0")
        << QVariantMap() << QByteArray("{\"Rect\":{\"x\":1.5,\"y\":-20,\"width\":30,\"height\":40}}")
        << QVariantMap { { "windowRect", rect(0, -20, 30, 40) } } << QStringList { "windowRectChanged" };
    // The string "2" is not converted to a number, nor "yes" to true. Both properties fall to 0
    // and false and do not keep their earlier values.
    QTest::newRow("wrong types") << QVariantMap { { "topmost", true },
        { "windowState", QVariant::fromValue(Qt::WindowMaximized) } }
                                 << QByteArray("{\"State\":\"2\",\"Topmost\":\"yes\"}")
                                 << QVariantMap { { "topmost", false }, { "windowState", 0 } }
                                 << QStringList { "windowStateChanged", "topmostChanged" };
    // With pinning off the PinnedWindow entry is not read: the dpi stays 90 although the text says
    // 200. Pinning is already off in a new record, so no signal is expected at all.
    QTest::newRow("pinning off keeps the pinned window")
        << pinnedBefore
        << QByteArray("{\"WindowPinning\":false,\"PinnedWindow\":{\"MonitorDpi\":200,\"WindowRect\":{\"x\":1,"
                      "\"y\":1,"
                      "\"width\":9,\"height\":9}}}")
        << QVariantMap { { "windowPinning", false }, { "pinnedMonitorDpi", 90 },
               { "pinnedWindowRect", QRectF(5, 5, 50, 50) } }
        << QStringList();
    // windowPinningChanged must come last, so that a receiver reacting to it already finds the new
    // dpi of 200 and the new rectangle. The members inside PinnedWindow are also matched without
    // regard to case, as "monitordpi" and "X" show.
    QTest::newRow("pinning on applies the pinned window first")
        << pinnedBefore
        << QByteArray(
               "{\"windowpinning\":true,\"pinnedwindow\":{\"monitordpi\":200,\"windowrect\":{\"X\":1,\"y\":1,"
               "\"width\":9,\"height\":9},\"MonitorRect\":{\"x\":0,\"y\":0,\"width\":100,\"height\":100}}}")
        << QVariantMap { { "windowPinning", true }, { "pinnedMonitorDpi", 200 },
               { "pinnedWindowRect", QRectF(1, 1, 9, 9) } }
        << QStringList { "pinnedWindowChanged", "pinnedMonitorDpiChanged", "pinnedWindowRectChanged",
               "windowPinningChanged" };
    QTest::newRow("pinned window without pinning key is ignored")
        << pinnedBefore << QByteArray("{\"PinnedWindow\":{\"MonitorDpi\":200}}")
        << QVariantMap { { "pinnedMonitorDpi", 90 } } << QStringList();
}

// The keys here fall into two sets. Data folder, its validation, depth, theme and shuffle keep
// their values when absent, while the schedule and logging keys go back to defaults. A new
// record's schedule and log paths are empty, so even a text that does not mention them emits
// schedulePathChanged and logFolderPathChanged.
void tst_JovConfigGroups::basic_data()
{
    caseColumns();
    // Needed only to ask for the default schedule path. It is destroyed when this function
    // returns, before readCase() builds its own record.
    const JovConfig probe;
    const QString schedule = probe.getDefaultSchedulePath();
    const QString logs = Pyra::JovLog::defaultBaseDeirectoryPath();
    // Sets all sixteen properties of the group, so the rows using it show which ones a text resets
    // and which it leaves.
    const QVariantMap changed { { "themeStyle", 2 }, { "dataDirPath", "/srv/a" }, { "shufflePlayback", true },
        { "dataDirPathValidation", false }, { "directoryHierarchyDepth", 3 }, { "usingSchedule", true },
        { "useDefaultPathIfEmptySchedule", false }, { "useDefaultScheduleFile", false },
        { "schedulePath", "/srv/s.qxscd" }, { "scheduleFilePathValidation", false },
        { "holidayInSchedule", false }, { "enableLogging", true }, { "logFolderPath", "/srv/logs" },
        { "logFolderPathValidation", false }, { "logRetentionDays", 5 }, { "logContentStart", true } };

    QTest::newRow("not json") << changed << QByteArray("{\"Theme\":0") << QVariantMap() << QStringList();
    // The first five expected values are those set above, the other eleven are defaults, and the
    // signal list has one entry for each of those eleven.
    QTest::newRow("empty object")
        << changed << QByteArray("{}")
        << QVariantMap { { "themeStyle", 2 }, { "dataDirPath", "/srv/a" }, { "shufflePlayback", true },
               { "dataDirPathValidation", false }, { "directoryHierarchyDepth", 3 },
               { "usingSchedule", false }, { "useDefaultPathIfEmptySchedule", true },
               { "useDefaultScheduleFile", true }, { "schedulePath", schedule },
               { "scheduleFilePathValidation", true }, { "holidayInSchedule", true },
               { "enableLogging", false }, { "logFolderPath", logs }, { "logFolderPathValidation", true },
               { "logRetentionDays", 31 }, { "logContentStart", false } }
        << QStringList { "schedulePathChanged", "usingScheduleChanged", "useDefaultScheduleFileChanged",
               "scheduleFilePathValidationChanged", "holidayInScheduleChanged", "enableLoggingChanged",
               "logFolderPathChanged", "logFolderPathValidationChanged", "logRetentionDaysChanged",
               "useDefaultPathIfEmptyScheduleChanged", "logContentStartChanged" };
    // Depth 0 is raised to the minimum of 1. The two path signals come from filling in the default
    // paths, not from the depth.
    QTest::newRow("lower-case depth below 2")
        << QVariantMap { { "directoryHierarchyDepth", 3 } } << QByteArray("{\"directoryhierarchydepth\":0}")
        << QVariantMap { { "directoryHierarchyDepth", 1 } }
        << QStringList { "directoryHierarchyDepthChanged", "schedulePathChanged", "logFolderPathChanged" };
    // The result depends on the key: a wrong Dir becomes an empty string and a wrong Theme 0, but
    // LogRetentionDays 1e10, too large for an int, gives the default of 31. Depth 2.5 reads as 0
    // and is then raised to 1. dataDirPathValidation was already false and stays so, which is why
    // its signal is the one missing from the sixteen.
    QTest::newRow("wrong types") << changed
                                 << QByteArray(
                                        "{\"Dir\":7,\"Theme\":\"dark\",\"ShufflePlayback\":1,"
                                        "\"DataDirPathValidation\":\"x\",\"DirectoryHierarchyDepth\":2.5,"
                                        "\"LogRetentionDays\":1e10,\"SchedulePath\":false,\"Logging\":1}")
                                 << QVariantMap { { "dataDirPath", "" }, { "themeStyle", 0 },
                                        { "shufflePlayback", false }, { "dataDirPathValidation", false },
                                        { "directoryHierarchyDepth", 1 }, { "logRetentionDays", 31 },
                                        { "schedulePath", schedule }, { "enableLogging", false } }
                                 << QStringList { "dataDirPathChanged", "directoryHierarchyDepthChanged",
                                        "shufflePlaybackChanged", "themeStyleChanged", "schedulePathChanged",
                                        "usingScheduleChanged", "useDefaultScheduleFileChanged",
                                        "scheduleFilePathValidationChanged", "holidayInScheduleChanged",
                                        "enableLoggingChanged", "logFolderPathChanged",
                                        "logFolderPathValidationChanged", "logRetentionDaysChanged",
                                        "useDefaultPathIfEmptyScheduleChanged", "logContentStartChanged" };
    // The signals follow the reader's own sequence, not the text: dataDirPathValidationChanged
    // comes first although its key is the fifth. Receivers of dataDirPathChanged therefore already
    // see the new validation setting.
    QTest::newRow("every key")
        << QVariantMap()
        << QByteArray("{\"Dir\":\"/srv/b\",\"DirectoryHierarchyDepth\":6,\"Theme\":0,"
                      "\"ShufflePlayback\":true,\"DataDirPathValidation\":false,"
                      "\"UsingSchedule\":true,\"UseDefaultPathIfEmptySchedule\":false,"
                      "\"UseDefaultScheduleFile\":false,\"SchedulePath\":\"/srv/x.qxscd\","
                      "\"ScheduleFilePathValidation\":false,\"HolidayInSchedule\":false,"
                      "\"Logging\":true,\"LogFolderPath\":\"/srv/l\",\"LogFolderPathValidation\":false,"
                      "\"LogRetentionDays\":9,\"LogContentStart\":true}")
        << QVariantMap { { "dataDirPath", "/srv/b" }, { "directoryHierarchyDepth", 6 }, { "themeStyle", 0 },
               { "usingSchedule", true }, { "schedulePath", "/srv/x.qxscd" }, { "logFolderPath", "/srv/l" },
               { "logRetentionDays", 9 } }
        << QStringList { "dataDirPathValidationChanged", "dataDirPathChanged",
               "directoryHierarchyDepthChanged", "shufflePlaybackChanged", "themeStyleChanged",
               "schedulePathChanged", "usingScheduleChanged", "useDefaultScheduleFileChanged",
               "scheduleFilePathValidationChanged", "holidayInScheduleChanged", "enableLoggingChanged",
               "logFolderPathChanged", "logFolderPathValidationChanged", "logRetentionDaysChanged",
               "useDefaultPathIfEmptyScheduleChanged", "logContentStartChanged" };
}

// Absent keys are kept here. A wrong type gives 0, false or an invalid colour, except for
// ExtractingDurationEmbededInName, which falls back to true.
void tst_JovConfigGroups::content_data()
{
    caseColumns();
    // The object is complete, but the character after it makes the text invalid as a whole, so the
    // duration stays 9000 and does not become 1.
    QTest::newRow("not json") << QVariantMap { { "duration", 9000 } } << QByteArray("{\"Duration\":1}x")
                              << QVariantMap() << QStringList();
    QTest::newRow("absent keys are kept") << QVariantMap { { "duration", 9000 } } << QByteArray("{}")
                                          << QVariantMap { { "duration", 9000 } } << QStringList();
    // 3000000000 exceeds 2147483647 and gives 0. It is neither clamped to the limit nor wrapped to
    // a negative number.
    QTest::newRow("duration beyond 32 bits")
        << QVariantMap() << QByteArray("{\"Duration\":3000000000}") << QVariantMap { { "duration", 0 } }
        << QStringList { "durationChanged" };
    QTest::newRow("fractional duration")
        << QVariantMap() << QByteArray("{\"Duration\":2.5}") << QVariantMap { { "duration", 0 } }
        << QStringList { "durationChanged" };
    // QJsonObject keeps its keys sorted, capitals before small letters, and the signals follow
    // that order as the keys are spelled: VIDEOOWNDURATION, backgroundcolor, duration. Changing
    // the case of a key in this row can therefore change the expected signal order.
    QTest::newRow("odd case")
        << QVariantMap()
        << QByteArray("{\"duration\":7000,\"VIDEOOWNDURATION\":true,\"backgroundcolor\":\"#ff112233\"}")
        << QVariantMap { { "duration", 7000 }, { "videoUseOwnDuration", true },
               { "backgroundColor", QColor(0x11, 0x22, 0x33) } }
        << QStringList { "videoUseOwnDurationChanged", "backgroundColorChanged", "backgroundColorTextChanged",
               "durationChanged" };
    // Eight digits are read with alpha first: 80 is alpha 128, followed by ff, 00, 00 for red.
    // With six digits, as in the next row, the colour is opaque.
    QTest::newRow("colour with alpha")
        << QVariantMap() << QByteArray("{\"BackgroundColor\":\"#80ff0000\"}")
        << QVariantMap { { "backgroundColor", QColor(255, 0, 0, 128) } }
        << QStringList { "backgroundColorChanged", "backgroundColorTextChanged" };
    QTest::newRow("colour without alpha")
        << QVariantMap() << QByteArray("{\"BackgroundColor\":\"#00ff00\"}")
        << QVariantMap { { "backgroundColor", QColor(0, 255, 0) } }
        << QStringList { "backgroundColorChanged", "backgroundColorTextChanged" };
    QTest::newRow("colour name") << QVariantMap() << QByteArray("{\"BackgroundColor\":\"blue\"}")
                                 << QVariantMap { { "backgroundColor", QColor(0, 0, 255) } }
                                 << QStringList { "backgroundColorChanged", "backgroundColorTextChanged" };
    // An unknown colour name does not keep the earlier red but stores an invalid colour, whose
    // text form is "#000000".
    QTest::newRow("unreadable colour")
        << QVariantMap { { "backgroundColor", QColor(Qt::red) } }
        << QByteArray("{\"BackgroundColor\":\"nonsense\"}")
        << QVariantMap { { "backgroundColor", QColor() }, { "backgroundColorText", "#000000" } }
        << QStringList { "backgroundColorChanged", "backgroundColorTextChanged" };
    // 16711680 is 0xff0000, the number for red. The record starts as red, so a reader that
    // accepted numbers would leave it unchanged, and the expected signals would be missing.
    QTest::newRow("colour not a string")
        << QVariantMap { { "backgroundColor", QColor(Qt::red) } }
        << QByteArray("{\"BackgroundColor\":16711680}") << QVariantMap { { "backgroundColor", QColor() } }
        << QStringList { "backgroundColorChanged", "backgroundColorTextChanged" };
    QTest::newRow("wrong types")
        << QVariantMap { { "durationIncrementOnePerTenSec", true }, { "videoUseOwnDuration", true },
               { "extractingDurationEmbeddedInName", false } }
        << QByteArray("{\"Duration\":\"5\",\"DurationIncrementOnePerTenSec\":1,\"VideoOwnDuration\":\"true\","
                      "\"ExtractingDurationEmbededInName\":0}")
        << QVariantMap { { "duration", 0 }, { "durationIncrementOnePerTenSec", false },
               { "videoUseOwnDuration", false }, { "extractingDurationEmbeddedInName", true } }
        << QStringList { "durationChanged", "durationIncrementOnePerTenSecChanged",
               "extractingDurationEmbeddedInNameChanged", "videoUseOwnDurationChanged" };
}

// Valid text starts from a new transition: without their keys the type becomes 0, the duration 500
// and the colour black, whatever was set before. disableHeadTransitionOnVideo is the exception and
// keeps its value when absent.
void tst_JovConfigGroups::transition_data()
{
    caseColumns();
    const QVariantMap star { { "transTypeNumber", 7 }, { "transDuration", 900 },
        { "disableHeadTransitionOnVideo", true } };
    // a new transition's type, direction and duration differ from the star's and from a new record's
    const QStringList typeSignals { "transTypeNumberChanged", "transDirectionsChanged",
        "transDurationChanged" };
    QTest::newRow("not json") << star << QByteArray("{\"Type\":3,") << QVariantMap() << QStringList();
    // The duration of 900 falls back to 500, although the text names only the type, while
    // disableHeadTransitionOnVideo stays true.
    QTest::newRow("type alone") << star << QByteArray("{\"Type\":3}")
                                << QVariantMap { { "transTypeNumber", 3 }, { "transDuration", 500 },
                                       { "transDirections", 2 }, { "transColor", QColor(0, 0, 0) },
                                       { "transAngle", 0.0 }, { "disableHeadTransitionOnVideo", true } }
                                << typeSignals;
    QTest::newRow("empty object") << star << QByteArray("{}")
                                  << QVariantMap { { "transTypeNumber", 0 }, { "transDuration", 500 },
                                         { "transDirections", 2 } }
                                  << typeSignals;
    // The type brings its own direction, for example 2 for type 3 above, so Direction has to be
    // applied after Type or it would be overwritten. This row and the next give the keys in both
    // orders and must end the same.
    QTest::newRow("direction before type")
        << QVariantMap() << QByteArray("{\"Direction\":8,\"Type\":5}")
        << QVariantMap { { "transTypeNumber", 5 }, { "transDirections", 8 } } << typeSignals;
    QTest::newRow("type before direction")
        << QVariantMap() << QByteArray("{\"Type\":5,\"Direction\":8}")
        << QVariantMap { { "transTypeNumber", 5 }, { "transDirections", 8 } } << typeSignals;
    // 8 is not a direction that type 7 accepts, so the value is not stored and the direction ends
    // as 64.
    QTest::newRow("direction outside the mask") << QVariantMap() << QByteArray("{\"Type\":7,\"Direction\":8}")
                                                << QVariantMap { { "transDirections", 64 } } << typeSignals;
    // transColorText leaves out the alpha: "#80102030" gives "#102030". transDirectionsChanged is
    // not expected, so the row lists its signals instead of using typeSignals.
    QTest::newRow("odd case and colour with alpha")
        << QVariantMap()
        << QByteArray(
               "{\"TYPE\":9,\"duration\":1200,\"transitioncolor\":\"#80102030\",\"TransitionAngle\":33.5}")
        << QVariantMap { { "transTypeNumber", 9 }, { "transDuration", 1200 },
               { "transColor", QColor(0x10, 0x20, 0x30, 0x80) }, { "transColorText", "#102030" },
               { "transAngle", 33.5 } }
        << QStringList { "transTypeNumberChanged", "transDurationChanged", "transColorChanged",
               "transColorTextChanged", "transAngleChanged" };
    QTest::newRow("colour without alpha")
        << QVariantMap() << QByteArray("{\"TransitionColor\":\"#102030\"}")
        << QVariantMap { { "transColor", QColor(0x10, 0x20, 0x30) } }
        << typeSignals + QStringList { "transColorChanged", "transColorTextChanged" };
    // A wrong duration gives 0, while an absent one gives 500. The colour becomes invalid, yet
    // transColorTextChanged is not expected: the text of an invalid colour is "#000000", the same
    // as that of the black it replaces.
    QTest::newRow("wrong types") << star
                                 << QByteArray(
                                        "{\"Type\":\"3\",\"Duration\":1.5,\"TransitionColor\":1,"
                                        "\"TransitionAngle\":\"9\",\"DisableHeadTransitionOnVideo\":\"no\"}")
                                 << QVariantMap { { "transTypeNumber", 0 }, { "transDuration", 0 },
                                        { "transColor", QColor() }, { "transAngle", 0.0 },
                                        { "disableHeadTransitionOnVideo", false } }
                                 << typeSignals
            + QStringList { "transColorChanged", "disableHeadTransitionOnVideoChanged" };
    // Reading sets type and direction even after lockSetter(). In the Others group the same lock
    // holds back the content stretch.
    QTest::newRow("the setter lock does not apply")
        << QVariantMap { { "@lock", true } } << QByteArray("{\"Type\":4,\"Direction\":16}")
        << QVariantMap { { "transTypeNumber", 4 }, { "transDirections", 16 } } << typeSignals;
}

// As with transitions, valid text resets whatever it does not mention. The starting values in
// "moved" differ from the defaults, so a reset emits all four signals.
void tst_JovConfigGroups::motionEffect_data()
{
    caseColumns();
    const QVariantMap moved { { "motionEffectType", QVariant::fromValue(MotionEffect::AnimationType_Move) },
        { "motionEffectDirection", QVariant::fromValue(MotionEffect::Direction_Left) },
        { "motionEffectResizeType", QVariant::fromValue(MotionEffect::Resize_Shrink) },
        { "motionEffectScalingFactor", 1.6 } };
    const QStringList allSignals { "motionEffectTypeChanged", "motionEffectDirectionChanged",
        "motionEffectResizeTypeChanged", "motionEffectScalingFactorChanged" };
    QTest::newRow("not json") << moved << QByteArray("Type=1") << QVariantMap() << QStringList();
    // The scaling factor falls back to 1.2, not to 0. The duration has no entry in the signal
    // list, so it is checked by value through the "@" key.
    QTest::newRow("empty object resets")
        << moved << QByteArray("{}")
        << QVariantMap { { "motionEffectType", 0 }, { "motionEffectDirection", 0 },
               { "motionEffectResizeType", 0 }, { "motionEffectScalingFactor", 1.2 },
               { "@motionEffectDuration", 0 } }
        << allSignals;
    // The signals come as type, direction, resize type and scaling factor, although the text gives
    // the keys in another order. The type is stored as given, here 99.
    QTest::newRow("odd case") << QVariantMap()
                              << QByteArray(
                                     "{\"type\":99,\"DURATION\":4000,\"direction\":16,\"scalefactor\":1.75,"
                                     "\"RESIZETYPE\":2}")
                              << QVariantMap { { "motionEffectType", 99 }, { "@motionEffectDuration", 4000 },
                                     { "motionEffectDirection", 16 }, { "motionEffectScalingFactor", 1.75 },
                                     { "motionEffectResizeType", 2 } }
                              << allSignals;
    // A scale factor of the wrong type gives 0.0, whereas an absent one gives 1.2. 1e12 does not
    // fit an int, so the duration reads as 0.
    QTest::newRow("wrong types") << moved
                                 << QByteArray("{\"Type\":\"1\",\"ScaleFactor\":\"1.5\",\"Duration\":1e12}")
                                 << QVariantMap { { "motionEffectType", 0 },
                                        { "motionEffectScalingFactor", 0.0 }, { "@motionEffectDuration", 0 } }
                                 << allSignals;
}

void tst_JovConfigGroups::others_data()
{
    caseColumns();
    QTest::newRow("not json") << QVariantMap { { "muted", true } } << QByteArray("{\"Muted\":false")
                              << QVariantMap() << QStringList();
    // The key has the opposite sense of the property: VideoWidget true sets videoWidgetEnabled to
    // false. The next row starts with the property already off, so the same text emits nothing.
    QTest::newRow("video widget true switches it off")
        << QVariantMap { { "videoWidgetEnabled", true } } << QByteArray("{\"VideoWidget\":true}")
        << QVariantMap { { "videoWidgetEnabled", false } } << QStringList { "videoWidgetEnabledChanged" };
    QTest::newRow("video widget when already off")
        << QVariantMap() << QByteArray("{\"VideoWidget\":true}")
        << QVariantMap { { "videoWidgetEnabled", false } } << QStringList();
    // An empty array does not mean "no keys": it replaces Alt with ControlModifier.
    QTest::newRow("empty key array") << QVariantMap { { "keysForToShowControlBar",
        QVariant::fromValue(Qt::KeyboardModifiers(Qt::AltModifier)) } }
                                     << QByteArray("{\"KeysForToShowControlBar\":[]}")
                                     << QVariantMap { { "keysForToShowControlBar",
                                            QVariant::fromValue(
                                                Qt::KeyboardModifiers(Qt::ControlModifier)) } }
                                     << QStringList { "keysForToShowControlBarChanged" };
    // A value that is not an array also gives ControlModifier. A new record already holds it,
    // hence no signal.
    QTest::newRow("key string instead of array")
        << QVariantMap() << QByteArray("{\"KeysForToShowControlBar\":\"AltModifier\"}")
        << QVariantMap { { "keysForToShowControlBar",
               QVariant::fromValue(Qt::KeyboardModifiers(Qt::ControlModifier)) } }
        << QStringList();
    // Only "altmodifier" counts. "Shift" is not the full name ShiftModifier and 3 is not a string,
    // and both are skipped without spoiling the rest of the array.
    QTest::newRow("keys in odd case")
        << QVariantMap() << QByteArray("{\"keysfortoshowcontrolbar\":[\"altmodifier\",\"Shift\",3]}")
        << QVariantMap { { "keysForToShowControlBar",
               QVariant::fromValue(Qt::KeyboardModifiers(Qt::AltModifier)) } }
        << QStringList { "keysForToShowControlBarChanged" };
    QTest::newRow("all keys") << QVariantMap()
                              << QByteArray(
                                     "{\"KeysForToShowControlBar\":[\"KeypadModifier\",\"MetaModifier\","
                                     "\"ShiftModifier\",\"ControlModifier\",\"AltModifier\"]}")
                              << QVariantMap { { "keysForToShowControlBar",
                                     QVariant::fromValue(
                                         Qt::KeyboardModifiers(Qt::KeypadModifier | Qt::MetaModifier
                                             | Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) } }
                              << QStringList { "keysForToShowControlBarChanged" };
    // The lock affects a single key: the stretch stays at 2, the value of a new record, while
    // Muted from the same text is applied and emits its signal.
    QTest::newRow("setter lock skips the stretch only")
        << QVariantMap { { "@lock", true } } << QByteArray("{\"ContentStretch\":0,\"Muted\":true}")
        << QVariantMap { { "contentStretch", 2 }, { "muted", true } } << QStringList { "mutedChanged" };
    // A negative stretch is stored as it is, not raised to 0.
    QTest::newRow("stretch") << QVariantMap() << QByteArray("{\"contentstretch\":-1}")
                             << QVariantMap { { "contentStretch", -1 } }
                             << QStringList { "contentStretchChanged" };
    // A null counts as a present value of the wrong type, so TrackpadGestureResizing becomes false
    // and is not kept as an absent key would be. The numbers 1.5 and "2" both read as 0, and 1 is
    // not accepted as true.
    QTest::newRow("wrong types")
        << QVariantMap { { "hideCursor", true }, { "trackpadGestureResizing", true } }
        << QByteArray("{\"ContentStretch\":1.5,\"HideCursor\":\"true\",\"HttpCacheType\":\"2\","
                      "\"TrackpadGestureResizing\":null,\"CorrectingImageOrientationWithExif\":1}")
        << QVariantMap { { "contentStretch", 0 }, { "hideCursor", false }, { "httpCacheType", 0 },
               { "trackpadGestureResizing", false }, { "correctingImageOrientationWithExif", false } }
        << QStringList { "contentStretchChanged", "correctingImageOrientationWithExifChanged",
               "hideCursorChanged", "httpCacheTypeChanged", "trackpadGestureResizingChanged" };
    QTest::newRow("ffmpeg") << QVariantMap() << QByteArray("{\"UsingFFmpeg\":true}")
                            << QVariantMap { { "usingFFmpeg", true } }
                            << QStringList { "usingFFmpegChanged" };
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the class. Without the include its meta-object code would be undefined at link time.
QTEST_MAIN(tst_JovConfigGroups)
#include "tst_jovconfiggroups.moc"
