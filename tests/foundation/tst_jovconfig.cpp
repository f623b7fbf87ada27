/*
 * Tests the JovConfig settings object through its setters, its signals and its Qt meta-object. One
 * table of property names and sample values drives two tests: one checks that the table matches
 * the writable properties, the other writes each value through the meta-object with the setter
 * lock off and then on. The remaining tests cover rules the table cannot express, such as
 * corrected directions, normalised colour texts, the order of bulk signals, silent copying and id
 * ranges. Tests build their own JovConfig objects, but the first one alive is visible process-wide
 * through instance(), so no test may leave one behind.
 */
#include "SignalRecorder.h"
#include "JovConfig.h"
#include "JovLog.h"
#include "JovTransition.h"
#include "MacOSUuid.h"

#include <QFont>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using Pyra::JovConfig;
using Pyra::JovPinnedWindowInfo;

namespace {


// An unknown name gives index -1 and therefore an invalid QMetaProperty, so the caller has to
// check isValid() before using the result.
QMetaProperty metaProperty(const QObject &object, const char *name)
{
    return object.metaObject()->property(object.metaObject()->indexOfProperty(name));
}

} // namespace

namespace {

// One line of the property table. The name is a plain pointer, which is enough because the rows
// use string literals that outlive the list.
struct WritableRow
{
    const char *name;
    QVariant value; // differs from the initial value
    bool silent = false; // stored without a signal
    bool locked = false; // refused while the setter lock is on
};

// Feeds both the coverage check and the write test. Enum values are wrapped with
// QVariant::fromValue so that they compare as the property's own type when read back. A new
// writable property needs a row here as well as new totals in propertyCount() and
// tableCoversEveryWritableProperty().
QList<WritableRow> writableRows()
{
    QList<WritableRow> rows;
    // The defaults describe the usual property, which signals a change and ignores the setter
    // lock. Only the exceptions pass the last two arguments.
    auto row = [&rows](const char *name, const QVariant &value, bool silent = false, bool locked = false) {
        rows.append({ name, value, silent, locked });
    };
    row("themeStyle", 0);
    row("topmost", true);
    row("dataDirPath", QStringLiteral("/srv/content"));
    row("hideCursor", true);
    row("muted", true);
    // The write reaches beyond the object: a config with an empty id counts as the main one, and
    // switching auto start on then creates a launch agent if the user's LaunchAgents folder
    // exists.
    row("autoStart", true);
    row("duration", 7000);
    row("durationIncrementOnePerTenSec", true);
    row("videoUseOwnDuration", true);
    row("aspectMode", QVariant::fromValue(Qt::IgnoreAspectRatio));
    row("backgroundColor", QColor(Qt::red));
    // Colour texts are read back in lower case "#rrggbb" form, so the sample has to be written
    // that way or the comparison after the write would fail.
    row("backgroundColorText", QStringLiteral("#00ff00"));
    row("transDuration", 1200);
    // The value must be one the wipe type accepts, because everyWritableProperty() selects wipe
    // first. 8 is stored as it is, while a value such as 32 would be replaced by 2.
    row("transDirections", 8, false, true);
    // The starting point for this row is 3 (wipe), set by the test, and not the constructor's 2.
    // The sample must therefore differ from 3.
    row("transTypeNumber", 5, false, true);
    row("transColor", QColor(Qt::blue));
    row("transColorText", QStringLiteral("#0000ff"));
    row("transAngle", 45.0);
    row("contentStretch", 0, false, true);
    row("windowRect", QRect(1, 2, 300, 400));
    row("navigationEnabled", true);
    row("contrastAdjustmentBt2020", true);
    // The setter stores the state without a signal; raiseWindowPositionSignals() is what announces
    // it.
    row("windowState", QVariant::fromValue(Qt::WindowMaximized), true);
    row("normalWindowBehavior", true);
    row("httpCacheType", 2);
    row("pdfOnlyFirstPage", true);
    row("videoWidgetEnabled", true);
    row("disableHeadTransitionOnVideo", true, true);
    row("trackpadGestureResizing", false);
    row("correctingImageOrientationWithExif", false);
    row("expandVideoPlaybackBuffer", true);
    row("shufflePlayback", true);
    row("motionEffectType", QVariant::fromValue(MotionEffect::AnimationType_Move));
    row("motionEffectDirection", QVariant::fromValue(MotionEffect::Direction_TopLeft));
    row("motionEffectResizeType", QVariant::fromValue(MotionEffect::Resize_Shrink));
    row("motionEffectScalingFactor", 1.5);
    row("hideControlBarAtRegularIntervals", true);
    // Only a valid id is stored, so the sample has to pass validateId(). This one is the lowest
    // sub id.
    row("id", QStringLiteral("WID000000011"));
    row("name", QStringLiteral("Lobby"));
    row("referMainSettings", true);
    row("updateTime", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10)));
    row("keysRequiredToShowControlBar", true);
    row("keysForToShowControlBar",
        QVariant::fromValue(Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)));
    row("dataDirPathValidation", false);
    row("windowPinning", true);
    row("extractingDurationEmbeddedInName", false);
    row("directoryHierarchyDepth", 3);
    row("preventMonitorPowerOff", false);
    row("usingSchedule", true);
    row("schedulePath", QStringLiteral("/srv/schedule.qxscd"));
    // Writing this also changes the QT_MEDIA_BACKEND environment variable of the test process.
    row("usingFFmpeg", true);
    row("holidayInSchedule", false);
    row("enableLogging", true);
    row("logFolderPath", QStringLiteral("/srv/logs"));
    row("logFolderPathValidation", false);
    row("logRetentionDays", 7);
    row("scheduleFilePathValidation", false);
    row("useDefaultScheduleFile", false);
    row("useDefaultPathIfEmptySchedule", false);
    row("logContentStart", true);
    row("appFontFamily", QStringLiteral("Serif Test"));
    return rows;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot ending in _data with the one of the
// same name, running the latter once per row.
class tst_JovConfig : public QObject
{
    Q_OBJECT

private slots:
    void initialValues();
    void propertyCount();
    void tableCoversEveryWritableProperty();
    void everyWritableProperty_data();
    void everyWritableProperty();
    void transitionDirections_data();
    void transitionDirections();
    void typeChangeResetsDirectionsSilently();
    void colorTexts_data();
    void colorTexts();
    void angleAndScalingFactor();
    void usingFFmpegSetsMediaBackend();
    void raiseAllPropertySignals();
    void raiseWindowPositionSignals();
    void pinnedWindow();
    void copyFrom();
    void processRecord();
    void validateIds_data();
    void validateIds();
    void pathForFileDialog_data();
    void pathForFileDialog();
    void validateFolderPath();
    void helpers();
    void defaultWindowRect();
};

// Pins the state of a freshly constructed config. The samples in writableRows() are chosen to
// differ from these values, so a changed default may need a changed row too.
void tst_JovConfig::initialValues()
{
    JovConfig config;
    QCOMPARE(config.windowRect(), QRect(100, 100, 800, 600));
    QCOMPARE(config.duration(), 5000);
    QCOMPARE(config.transDuration(), 800);
    QCOMPARE(config.transTypeNumber(), 2);
    // Type 2 is fade, which stores no direction but 0, so the two defaults belong together.
    QCOMPARE(config.transDirections(), 0);
    QCOMPARE(config.transColor(), QColor(0, 0, 0));
    QCOMPARE(config.transColorText(), QStringLiteral("#000000"));
    QCOMPARE(config.transAngle(), 0.0);
    QCOMPARE(config.contentStretch(), 2);
    QCOMPARE(config.httpCacheType(), 1);
    QCOMPARE(config.keysForToShowControlBar(), Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(config.logRetentionDays(), 31);
    QCOMPARE(config.windowState(), Qt::WindowNoState);
    QCOMPARE(config.aspectMode(), Qt::KeepAspectRatio);
    QVERIFY(config.trackpadGestureResizing());
    QVERIFY(config.logFolderPathValidation());
    QCOMPARE(config.themeStyle(), 1);
    // The colour starts out invalid, and Qt names an invalid QColor "#000000". The text therefore
    // reads as black although no colour is set.
    QVERIFY(!config.backgroundColor().isValid());
    QCOMPARE(config.backgroundColorText(), QStringLiteral("#000000"));
    QCOMPARE(config.dataDirPath(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    QCOMPARE(config.appFontFamily(), QGuiApplication::font().family());
    QCOMPARE(config.uuid(), MacOSUuid::getUuidString());
    QCOMPARE(config.motionEffectScalingFactor(), 1.2);
    QCOMPARE(config.motionEffectDefaultScalingFactor(), 1.2);
    QCOMPARE(config.motionEffectType(), MotionEffect::AnimationType_None);
    QCOMPARE(config.directoryHierarchyDepth(), 1);
    QVERIFY(config.extractingDurationEmbeddedInName());
    QVERIFY(config.preventMonitorPowerOff());
    QVERIFY(config.holidayInSchedule());
    QVERIFY(config.useDefaultScheduleFile());
    QVERIFY(config.useDefaultPathIfEmptySchedule());
    QVERIFY(config.scheduleFilePathValidation());
    QVERIFY(config.dataDirPathValidation());
    QVERIFY(config.correctingImageOrientationWithExif());
    // An empty id counts as a main id, which is why isSubType() is false on a new object.
    QVERIFY(config.id().isEmpty());
    QVERIFY(!config.isSubType());
    QVERIFY(!config.updateTime().isValid());
    QVERIFY(!config.setterLocked());
    QVERIFY(config.schedulePath().isEmpty());
    QVERIFY(config.logFolderPath().isEmpty());
    QCOMPARE(config.pinnedMonitorDpi(), 72);
}

void tst_JovConfig::propertyCount()
{
    JovConfig config;
    const QMetaObject *meta = config.metaObject();
    // Subtracting the offset leaves out inherited properties such as objectName. Of the 70 that
    // remain, 61 are writable, as the coverage test checks, and 9 are read-only.
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 70);
}

// The property name doubles as the row's tag, so a failure report names the property and a single
// one can be run alone.
void tst_JovConfig::everyWritableProperty_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("locked");
    for (const WritableRow &row : writableRows())
        QTest::newRow(row.name) << QByteArray(row.name) << row.value << row.silent << row.locked;
}

// Comparing the sorted lists catches a property without a row, a row without a property and a row
// entered twice.
void tst_JovConfig::tableCoversEveryWritableProperty()
{
    JovConfig config;
    const QMetaObject *meta = config.metaObject();
    QStringList writable;
    // Starts at the class's own offset, since the inherited objectName is writable too and would
    // otherwise demand a row.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        if (meta->property(i).isWritable())
            writable << QString::fromLatin1(meta->property(i).name());
    }
    QStringList covered;
    for (const WritableRow &row : writableRows())
        covered << QString::fromLatin1(row.name);
    writable.sort();
    covered.sort();
    QCOMPARE(covered, writable);
    QCOMPARE(writable.size(), 61);
}

// Each row runs twice on a new object, first unlocked and then locked. A lockable row such as
// transDirections keeps its old value and stays quiet in the second pass; the other rows must
// behave the same in both.
void tst_JovConfig::everyWritableProperty()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, value);
    QFETCH(bool, silent);
    QFETCH(bool, locked);

    for (const bool lock : { false, true }) {
        JovConfig config;
        // The default type, fade, would turn a written direction into 0. This has to come before
        // lockSetter(), which would refuse the type change.
        config.setTransTypeNumber(Pyra::JovDefs::TransitionType_Wipe); // a type that takes directions
        const QMetaProperty meta = metaProperty(config, name.constData());
        QVERIFY(meta.isValid() && meta.isWritable() && meta.hasNotifySignal());
        // Read after the type change, so it holds the value that a refused write must leave in
        // place.
        const QVariant before = meta.read(&config);
        QVERIFY2(before != value, "the table value must differ from the initial one");

        if (lock)
            config.lockSetter();
        QSignalSpy spy(&config, meta.notifySignal());
        // write() reports that the setter was called, not that it accepted the value, so it is
        // expected to be true for a refused write as well.
        QVERIFY(meta.write(&config, value));
        const bool refused = lock && locked;
        QCOMPARE(spy.count(), (silent || refused) ? 0 : 1);
        QCOMPARE(meta.read(&config), refused ? before : value);

        // Writing the same value again must add no signal. The expected count is therefore the
        // same as after the first write.
        meta.write(&config, value);
        QCOMPARE(spy.count(), (silent || refused) ? 0 : 1);
    }
}

// The type numbers are 2 fade, 3 wipe, 7 star and 10 page curl. A value that has no bit in common
// with the type's mask is replaced by the type's default, and the rows expect no signal for such a
// correction.
void tst_JovConfig::transitionDirections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("signalled");

    QTest::newRow("wipe takes a masked bit") << 3 << 8 << 8 << true;
    // Sharing one bit with the mask is enough for the whole value to be kept: 34 is 32 + 2, wipe
    // takes 2, and the 32 stays in the stored number.
    QTest::newRow("wipe keeps bits outside the mask") << 3 << 34 << 34 << true;
    // 32 alone shares no bit with wipe's mask, so the default 2 is stored.
    QTest::newRow("wipe replaces a foreign bit by its default") << 3 << 32 << 2 << false;
    // Choosing star has already stored 64, so correcting 2 to 64 changes nothing and there is
    // nothing to signal.
    QTest::newRow("star replaces by its default") << 7 << 2 << 64 << false;
    QTest::newRow("star inside") << 7 << 32 << 32 << true;
    QTest::newRow("page curl corrects to curl") << 10 << 2 << 128 << false;
    QTest::newRow("page curl uncurl") << 10 << 256 << 256 << true;
    QTest::newRow("fade stores nothing but 0") << 2 << 4 << 0 << false;
}

void tst_JovConfig::transitionDirections()
{
    QFETCH(int, type);
    QFETCH(int, written);
    QFETCH(int, stored);
    QFETCH(bool, signalled);

    JovConfig config;
    config.setTransTypeNumber(type);
    // Created after the type is set, so that only the direction write is counted.
    QSignalSpy spy(&config, &JovConfig::transDirectionsChanged);
    config.setTransDirections(written);
    QCOMPARE(config.transDirections(), stored);
    QCOMPARE(spy.count(), signalled ? 1 : 0);
    // The signal has to carry the value that was stored.
    if (signalled)
        QCOMPARE(spy.at(0).at(0).toInt(), config.transDirections());
}

// Choosing a type also replaces the directions by that type's default, 64 for star. Only the type
// signal is raised, so code that listens to transDirectionsChanged alone does not hear of the
// reset.
void tst_JovConfig::typeChangeResetsDirectionsSilently()
{
    JovConfig config;
    QSignalSpy types(&config, &JovConfig::transTypeNumberChanged);
    QSignalSpy directions(&config, &JovConfig::transDirectionsChanged);
    config.setTransType(Pyra::JovDefs::TransitionType_Star);
    QCOMPARE(config.transTypeNumber(), 7);
    QCOMPARE(config.transType(), 7);
    QCOMPARE(config.transDirections(), 64);
    QCOMPARE(types.count(), 1);
    QCOMPARE(types.at(0).at(0).toInt(), 7);
    QCOMPARE(directions.count(), 0);

    config.lockSetter();
    config.setTransType(Pyra::JovDefs::TransitionType_Wipe);
    // Star accepts 32, so the unchanged 64 below comes from the lock and not from a correction.
    config.setTransDirections(32);
    QCOMPARE(config.transTypeNumber(), 7);
    QCOMPARE(config.transDirections(), 64);
    // The lock covers only certain setters; the theme can still be changed while it is on.
    config.setThemeStyle(2);
    QCOMPARE(config.themeStyle(), 2);
    config.unLockSetter();
    // Goes from the default 2 to 0, which is possible again only because the lock was released.
    config.setContentStretch(0);
    QCOMPARE(config.contentStretch(), 0);
}

// Colour and text signals are counted apart because one can change without the other. The last
// column lists the texts expected as signal arguments, in order.
void tst_JovConfig::colorTexts_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("colorSignals");
    QTest::addColumn<QStringList>("textSignals");

    const QColor red(255, 0, 0);
    // The text is parsed before it is compared, so capitals give the same red: no signal is raised
    // and the text still reads back in lower case.
    QTest::newRow("same colour in capitals") << red << "#FF0000"
                                             << "#ff0000" << 0 << QStringList();
    QTest::newRow("exact text") << red << "#ff0000"
                                << "#ff0000" << 0 << QStringList();
    QTest::newRow("new colour") << red << "#00FF00"
                                << "#00ff00" << 1 << QStringList { "#00ff00" };
    QTest::newRow("colour name") << QColor(0, 0, 255) << "red"
                                 << "#ff0000" << 1 << QStringList { "#ff0000" };
    // Text that is no colour does not leave the old one in place. The colour becomes invalid and
    // reads as "#000000", which changes both colour and text.
    QTest::newRow("unreadable text") << red << "nonsense"
                                     << "#000000" << 1 << QStringList { "#000000" };
    // Half-transparent red differs from opaque red, so the colour signal is raised. The text
    // leaves out the alpha and remains "#ff0000", so there is no text signal.
    QTest::newRow("with alpha") << red << "#80ff0000"
                                << "#ff0000" << 1 << QStringList();
}

// Runs each row for the background colour and for the transition colour, which have to follow the
// same rules.
void tst_JovConfig::colorTexts()
{
    QFETCH(QColor, start);
    QFETCH(QString, text);
    QFETCH(QString, textAfter);
    QFETCH(int, colorSignals);
    QFETCH(QStringList, textSignals);

    for (const bool transition : { false, true }) {
        JovConfig config;
        // The start colour is set before the spies exist, so its own signals are not counted.
        transition ? config.setTransColor(start) : config.setBackgroundColor(start);
        QSignalSpy colors(
            &config, transition ? &JovConfig::transColorChanged : &JovConfig::backgroundColorChanged);
        QSignalSpy texts(
            &config, transition ? &JovConfig::transColorTextChanged : &JovConfig::backgroundColorTextChanged);
        transition ? config.setTransColorText(text) : config.setBackgroundColorText(text);
        QCOMPARE(transition ? config.transColorText() : config.backgroundColorText(), textAfter);
        QCOMPARE(colors.count(), colorSignals);
        // Gathering the arguments checks the number, the order and the content of the text signals
        // in one comparison.
        QStringList received;
        for (const QList<QVariant> &arguments : texts)
            received << arguments.at(0).toString();
        QCOMPARE(received, textSignals);
    }
}

void tst_JovConfig::angleAndScalingFactor()
{
    JovConfig config;
    QSignalSpy angles(&config, &JovConfig::transAngleChanged);
    config.setTransAngle(0.0);
    QCOMPARE(angles.count(), 0);
    // NaN never equals itself, so each of the two writes counts as a change. The angle is compared
    // exactly, unlike the scaling factor below.
    config.setTransAngle(std::numeric_limits<double>::quiet_NaN());
    config.setTransAngle(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(angles.count(), 2);
    QVERIFY(std::isnan(config.transAngle()));

    QSignalSpy factors(&config, &JovConfig::motionEffectScalingFactorChanged);
    // The sum is a different double from 1.2, but so close to it that the setter treats it as
    // equal. An exact comparison would raise a signal here.
    config.setMotionEffectScalingFactor(1.2 + 1e-14);
    QCOMPARE(factors.count(), 0);
    config.setMotionEffectScalingFactor(1.25);
    QCOMPARE(factors.count(), 1);
    QCOMPARE(factors.at(0).at(0).toDouble(), 1.25);
}

void tst_JovConfig::usingFFmpegSetsMediaBackend()
{
    JovConfig config;
    QByteArray seen;
    // The variable is read inside the slot, which runs during the emit. This proves that the
    // environment is already set when listeners hear of the change.
    connect(&config, &JovConfig::usingFFmpegChanged, this, [&seen] { seen = qgetenv("QT_MEDIA_BACKEND"); });
    config.setUsingFFmpeg(true);
    QCOMPARE(seen, QByteArray("ffmpeg"));
    config.setUsingFFmpeg(false);
    QCOMPARE(seen, QByteArray("gstreamer"));
    QCOMPARE(Pyra::JovDefs::PlatformMediaBackend, QStringLiteral("gstreamer"));
}

// Checks the exact list and order of the signals that are raised again without any value having
// changed. Adding, removing or moving a signal there means changing the list here.
void tst_JovConfig::raiseAllPropertySignals()
{
    JovConfig config;
    // The type has to come first: choosing it resets the directions, so a 16 written earlier would
    // be lost.
    config.setTransTypeNumber(Pyra::JovDefs::TransitionType_Wipe);
    config.setTransDirections(16);
    config.setDataDirPath(QStringLiteral("/srv/show"));
    QSignalSpy model(&config, &JovConfig::changeTransDirectionModelRequested);
    SignalRecorder recorder(&config);
    config.raiseAllPropertySignals();
    const QStringList expected { "durationChanged", "transDurationChanged", "dataDirPathChanged",
        "backgroundColorTextChanged", "dataDirPathValidationChanged", "transTypeNumberChanged",
        "changeTransDirectionModelRequested", "contentStretchChanged", "navigationEnabledChanged",
        "transColorTextChanged", "httpCacheTypeChanged", "pdfOnlyFirstPageChanged",
        "correctingImageOrientationWithExifChanged", "motionEffectDefaultScalingFactorChanged",
        "motionEffectScalingFactorChanged", "motionEffectTypeChanged", "motionEffectDirectionChanged",
        "motionEffectResizeTypeChanged" };
    QCOMPARE(recorder.names, expected);
    // The first argument is the set of directions wipe offers, 2 + 4 + 8 + 16 = 30, and the second
    // is the current choice.
    QCOMPARE(model.at(0).at(0).toInt(), 30);
    QCOMPARE(model.at(0).at(1).toInt(), 16);
}

void tst_JovConfig::raiseWindowPositionSignals()
{
    JovConfig config;
    // Set before the recorder is attached. The setter is silent, so raiseWindowPositionSignals()
    // is what delivers the state.
    config.setWindowState(Qt::WindowFullScreen);
    SignalRecorder recorder(&config);
    QSignalSpy states(&config, &JovConfig::windowStateChanged);
    config.raiseWindowPositionSignals();
    QCOMPARE(recorder.names, QStringList({ "windowRectChanged", "windowStateChanged" }));
    QCOMPARE(states.at(0).at(0).value<Qt::WindowState>(), Qt::WindowFullScreen);
    // Full screen does not count as maximized.
    QVERIFY(!config.isMaximized());
    config.setWindowState(Qt::WindowMaximized);
    QVERIFY(config.isMaximized());
}

// The window information is stored as a whole, but a separate signal is raised for each part that
// differs. Passing true as the second argument stores it without any signal.
void tst_JovConfig::pinnedWindow()
{
    JovConfig config;
    JovPinnedWindowInfo info;
    info.setMonitorRect(QRect(0, 0, 1920, 1080));
    info.setWindowRect(QRect(10, 20, 300, 200));

    SignalRecorder recorder(&config);
    config.setPinnedWindow(info, false);
    // The DPI signal is absent because the DPI did not change with this first call.
    QCOMPARE(recorder.names,
        QStringList({ "pinnedWindowChanged", "pinnedMonitorRectChanged", "pinnedWindowRectChanged" }));
    QCOMPARE(config.pinnedWindowRect(), QRectF(10, 20, 300, 200));
    QCOMPARE(config.pinnedMonitorRect(), QRectF(0, 0, 1920, 1080));

    recorder.names.clear();
    config.setPinnedWindow(info, false);
    QVERIFY(recorder.names.isEmpty());

    // The silent call must still store the value, as the 144 read back shows. The next call then
    // compares 96 with 144 and not with the original DPI.
    info.setMonitorDpi(144);
    config.setPinnedWindow(info, true);
    QVERIFY(recorder.names.isEmpty());
    QCOMPARE(config.pinnedMonitorDpi(), 144);

    info.setMonitorDpi(96);
    config.setPinnedWindow(info, false);
    QCOMPARE(recorder.names, QStringList({ "pinnedWindowChanged", "pinnedMonitorDpiChanged" }));
}

// The copy must be silent. Its three flags let the target keep its own id and name, data folder
// and window rectangle, and the loop switches all three together.
void tst_JovConfig::copyFrom()
{
    JovConfig main;
    main.setId(QStringLiteral("WID000000001"));
    main.setName(QStringLiteral("Main"));
    main.setDirPath(QStringLiteral("/srv/config"));
    main.setDataDirPath(QStringLiteral("/srv/main"));
    main.setWindowRect(QRect(5, 6, 700, 500));
    main.setDuration(9000);
    main.setTransTypeNumber(Pyra::JovDefs::TransitionType_Slide);
    main.setTransDirections(16);
    main.setMotionEffectType(MotionEffect::AnimationType_Scale);
    // This and the next two settings differ from the defaults, so the checks that they are never
    // copied would notice if they were.
    main.setNavigationEnabled(true);
    main.setEnableLogging(true);
    main.setKeysForToShowControlBar(Qt::AltModifier);
    main.setUsingFFmpeg(false);

    for (const bool keep : { false, true }) {
        JovConfig copy;
        // Attached before the copy, so a signal raised by any copied value would be recorded.
        SignalRecorder recorder(&copy);
        copy.copyFrom(main, keep, keep, keep);
        QVERIFY(recorder.names.isEmpty());
        QCOMPARE(copy.dirPath(), QStringLiteral("/srv/config"));
        QCOMPARE(copy.duration(), 9000);
        QCOMPARE(copy.transTypeNumber(), 5);
        QCOMPARE(copy.transDirections(), 16);
        QCOMPARE(copy.motionEffectType(), MotionEffect::AnimationType_Scale);
        // With the flags on, the target keeps what it had, which for a new object is an empty id.
        QCOMPARE(copy.id(), keep ? QString() : QStringLiteral("WID000000001"));
        QCOMPARE(copy.name(), keep ? QString() : QStringLiteral("Main"));
        QCOMPARE(copy.dataDirPath() == QStringLiteral("/srv/main"), !keep);
        QCOMPARE(copy.windowRect() == QRect(5, 6, 700, 500), !keep);
        // never copied
        QVERIFY(!copy.navigationEnabled());
        QVERIFY(!copy.enableLogging());
        QCOMPARE(copy.keysForToShowControlBar(), Qt::KeyboardModifiers(Qt::ControlModifier));
    }
}

// The first living config is the process's record. Others can load the same settings, but only
// that one moves the process-wide logger and decides the folder of the default schedule file.
void tst_JovConfig::processRecord()
{
    QCOMPARE(JovConfig::instance(), nullptr);
    QTemporaryDir temp;
    // The log folder is shared by the whole process, so it is remembered here and put back at the
    // end.
    const QString before = Pyra::JovLog::baseDirectory();
    {
        // The order of construction matters: the object created first becomes instance().
        JovConfig first;
        JovConfig second;
        QCOMPARE(JovConfig::instance(), &first);

        // only the process's record moves the process-wide logger
        second.setParamsOfBasicFromJsonString(QByteArrayLiteral("{\"LogFolderPath\":\"/srv/sub-logs\"}"));
        // The second config keeps the loaded folder as its own setting even though the logger
        // stays where it was.
        QCOMPARE(second.logFolderPath(), QStringLiteral("/srv/sub-logs"));
        QCOMPARE(Pyra::JovLog::baseDirectory(), before);
        const QString folder = temp.filePath(QStringLiteral("logs"));
        first.setParamsOfBasicFromJsonString(
            QStringLiteral("{\"LogFolderPath\":\"%1\"}").arg(folder).toUtf8());
        QCOMPARE(Pyra::JovLog::baseDirectory(), folder);

        // the default schedule file lies in the process record's folder
        first.setDirPath(temp.path());
        // A folder unlike the first one's, so the path returned by the second config shows whose
        // folder was used.
        second.setDirPath(QStringLiteral("/elsewhere"));
        QCOMPARE(second.getDefaultSchedulePath(), temp.filePath(QStringLiteral("schedule.qxscd")));
    }
    // Leaving the block destroyed both objects, and the pointer must not outlive the record.
    QCOMPARE(JovConfig::instance(), nullptr);
    Pyra::JovLog::setBaseDirectory(before);
}

// A valid id is empty or "WID" in either case followed by exactly nine digits. Number 1 is the
// main window and sub windows run from 11 to 999999999; 5 and 10 belong to neither and are
// refused.
void tst_JovConfig::validateIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("sub");
    QTest::addColumn<bool>("main");

    QTest::newRow("empty") << "" << true << false << true;
    QTest::newRow("main") << "WID000000001" << true << false << true;
    QTest::newRow("main lower case") << "wid000000001" << true << false << true;
    QTest::newRow("between main and sub") << "WID000000005" << false << false << false;
    QTest::newRow("ten") << "WID000000010" << false << false << false;
    QTest::newRow("first sub") << "WID000000011" << true << true << false;
    QTest::newRow("sub lower case") << "wid000000011" << true << true << false;
    QTest::newRow("last sub") << "WID999999999" << true << true << false;
    // The value would be 11, but the digit count is wrong, so the length is checked as well as the
    // number.
    QTest::newRow("eight digits") << "WID00000011" << false << false << false;
    QTest::newRow("ten digits") << "WID0000000011" << false << false << false;
    QTest::newRow("other prefix") << "XID000000011" << false << false << false;
    QTest::newRow("text") << "abc" << false << false << false;
}

void tst_JovConfig::validateIds()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QFETCH(bool, sub);
    QFETCH(bool, main);

    QCOMPARE(JovConfig::validateId(id), valid);
    QCOMPARE(JovConfig::validateAsSubId(id), sub);
    QCOMPARE(JovConfig::validateAsMainId(id), main);

    JovConfig config;
    // Starts from a sub id that is not in the table, so every valid row is a real change,
    // including the empty id.
    config.setId(QStringLiteral("WID000000012"));
    QSignalSpy ids(&config, &JovConfig::idChanged);
    QSignalSpy kinds(&config, &JovConfig::isSubTypeChanged);
    config.setId(id);
    QCOMPARE(config.id(), valid ? id : QStringLiteral("WID000000012"));
    QCOMPARE(ids.count(), valid ? 1 : 0);
    // The kind signal comes with each accepted id, even when one sub id replaces another and
    // isSubType() stays true.
    QCOMPARE(kinds.count(), valid ? 1 : 0);
    QCOMPARE(config.isSubType(), valid ? sub : true);
}

void tst_JovConfig::pathForFileDialog_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    QTest::newRow("absolute") << "/Users/a/Movies"
                              << "file:///Users/a/Movies";
    QTest::newRow("double slash") << "//net/share"
                                  << "file:///net/share";
    // The scheme is recognised whatever its case, and such a text is returned unchanged instead of
    // getting a second prefix.
    QTest::newRow("already a url") << "FILE:///x"
                                   << "FILE:///x";
    // A relative path is not resolved against the current directory; it is simply placed below the
    // root.
    QTest::newRow("relative") << "a/b"
                              << "file:///a/b";
}

void tst_JovConfig::pathForFileDialog()
{
    QFETCH(QString, path);
    QFETCH(QString, url);
    JovConfig config;
    QCOMPARE(config.pathForFileDialog(path), url);
}

void tst_JovConfig::validateFolderPath()
{
    QTemporaryDir temp;
    QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("sub")));
    // Makes the relative "sub" point at a folder that exists, so its refusal below can only be due
    // to the path being relative.
    QDir::setCurrent(temp.path());
    JovConfig config;
    QVERIFY(config.validateFolderPath(temp.filePath(QStringLiteral("sub"))));
    // The root exists and is absolute, yet it is refused as a content folder.
    QVERIFY(!config.validateFolderPath(QStringLiteral("/")));
    QVERIFY(!config.validateFolderPath(QStringLiteral("sub")));
    QVERIFY(!config.validateFolderPath(temp.filePath(QStringLiteral("missing"))));
    // An existing path that is no folder must be refused too.
    QFile file(temp.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!config.validateFolderPath(file.fileName()));
}

void tst_JovConfig::helpers()
{
    JovConfig config;
    QCOMPARE(config.os(), QStringList({ "BSD4", "DARWIN", "MAC", "MACOS", "OSX", "UNIX" }));
    QCOMPARE(config.manualVersion(), QStringLiteral("30"));
    QVERIFY(config.manualUrl().startsWith(QStringLiteral("https://")));
    QVERIFY(config.manualUrl().endsWith(QStringLiteral("/software/support/vistrela/ver/30/")));
    QCOMPARE(config.qtVersionMajor(), 6u);
    QCOMPARE(config.colorToHexadecimalTriplet(QColor(0x12, 0xAB, 0xEF, 0x80)), QStringLiteral("#12abef"));
    // Eight digits are read as alpha first, so 80 is the alpha. This conversion keeps it, while
    // colorToHexadecimalTriplet() above drops it.
    QCOMPARE(config.nameToColor(QStringLiteral("#80ff0000")), QColor(255, 0, 0, 0x80));
    QVERIFY(!config.nameToColor(QStringLiteral("nonsense")).isValid());
    QCOMPARE(config.contentStretchByText(QStringLiteral("UniformToFill")), 2);
    QCOMPARE(config.contentStretchTextByNumber(-1), QStringLiteral("Common"));
    QCOMPARE(config.pathToNative(QStringLiteral("file:///tmp/a%20b.png")), QStringLiteral("/tmp/a b.png"));
    QCOMPARE(config.logFolderDefaultPath(), Pyra::JovLog::defaultBaseDeirectoryPath());

    QSignalSpy names(&config, &JovConfig::nameChanged);
    // Property names are matched with their case, so "Name" and an empty text do nothing. The
    // exact name raises the signal although the value is unchanged.
    config.forceEmitPropertyChanged(QStringLiteral("Name"));
    config.forceEmitPropertyChanged(QString());
    QCOMPARE(names.count(), 0);
    config.forceEmitPropertyChanged(QStringLiteral("name"));
    QCOMPARE(names.count(), 1);

    const QMetaObject *meta = config.metaObject();
    // Callers that go through the meta-object find methods by signature. Dropping the invokable
    // mark or changing a parameter type still compiles, but the lookup then returns -1.
    for (const char *invokable : { "qtVersionMajor()", "pathToNative(QString)", "pathForFileDialog(QString)",
             "validateFolderPath(QString)", "colorToHexadecimalTriplet(QColor)", "nameToColor(QString)",
             "contentStretchByText(QString)", "contentStretchTextByNumber(int)",
             "forceEmitPropertyChanged(QString)", "pinnedMonitorRect()", "pinnedWindowRect()",
             "pinnedMonitorDpi()", "manualVersion()", "lockSetter()", "unLockSetter()",
             "getDefaultSchedulePath()", "raiseAllPropertySignals()", "raiseWindowPositionSignals()" })
        QVERIFY2(meta->indexOfMethod(invokable) >= 0, invokable);
}

void tst_JovConfig::defaultWindowRect()
{
    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // The 640 x 480 window is centred in the available area: 1920 x 1080 gives x = (1920 - 640) /
    // 2 = 640 and y = (1080 - 480) / 2 = 300.
    QCOMPARE(JovConfig::getDefaultWindowRect(),
        QRect((available.width() - 640) / 2, (available.height() - 480) / 2, 640, 480));
    QVERIFY(!JovConfig::getDefaultDataDirPath().isEmpty());
}

// The macro creates the application object, which the font and screen calls above depend on. The
// .moc include is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_JovConfig)
#include "tst_jovconfig.moc"
