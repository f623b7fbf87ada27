/*
 * Exercises how JovConfig stores itself in INI files, on real files in a temporary directory.
 * init() gives each test function and each data row a fresh folder; a test then usually writes an
 * INI text there, points a record at the folder, loads it and compares the getters. The folder and
 * the id together decide which file is used, so both are set before a load or save. Reading and
 * writing are checked separately first, then together in one round trip, and last with a folder
 * that cannot be made.
 */
#include "JovConfig.h"
#include "JovTransition.h"
#include "TestSupport.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Pyra::JovConfig;

// The Japanese translation is installed before the first transition value is built, as in the
// program, so the transition type names are Japanese.
class tst_JovConfigLegacy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void filePath_data();
    void filePath();
    void missingFileGivesReadDefaults();
    void transitionFallsBackToMisspelledGroup_data();
    void transitionFallsBackToMisspelledGroup();
    void videoWidgetStaysOff();
    void motionEffectDuration_data();
    void motionEffectDuration();
    void contentStretchWhileLocked();
    void autoStartOnlyForSubWindows();
    void referringSubWindowWritesTwoGroups();
    void writeThenRead();
    void folderCannotBeCreated();

private:
    // The counter is raised before each case, so the first case works in folder "1" and "0" is
    // never created.
    QString folder() const { return m_dir.filePath(QString::number(m_case)); }
    // A record with no id or with the main id uses this file, so tests that write it need no
    // setId().
    QString legacyFile() const { return folder() + QStringLiteral("/App.config"); }
    QTemporaryDir m_dir;
    int m_case = 0; // a folder per case: QSettings keeps what it read of a path
};

// Runs once before the first test. If a check fails here, Qt Test skips all the test functions, so
// none of them runs with untranslated names or without a directory.
void tst_JovConfigLegacy::initTestCase()
{
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
    QVERIFY(m_dir.isValid());
}

void tst_JovConfigLegacy::init()
{
    // Qt Test calls init() before each data row too: the five rows of filePath() get five folders,
    // not one.
    ++m_case;
    // Creates only the case folder. The configurations folder below it does not exist yet when a
    // test starts.
    QVERIFY(QDir().mkpath(folder()));
}

void tst_JovConfigLegacy::filePath_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("relative");
    QTest::newRow("empty id") << ""
                              << "App.config";
    QTest::newRow("main id") << "WID000000001"
                             << "App.config";
    // The id is compared without regard to case; otherwise this row would end up under
    // configurations like a sub window.
    QTest::newRow("main id, lower case") << "wid000000001"
                                         << "App.config";
    // The file name is the id in lower case, which matters on file systems that tell WID from wid.
    QTest::newRow("sub window") << "WID000000011"
                                << "configurations/wid000000011.config";
    QTest::newRow("sub window, lower case") << "wid000000123"
                                            << "configurations/wid000000123.config";
}

void tst_JovConfigLegacy::filePath()
{
    QFETCH(QString, id);
    QFETCH(QString, relative);
    JovConfig config;
    config.setDirPath(folder());
    config.setId(id);
    QCOMPARE(config.filePath(), folder() + QLatin1Char('/') + relative);
    // The folder for sub windows is the same whatever the id, so it is checked for the main rows
    // as well.
    QCOMPARE(config.subDir().absolutePath(), folder() + QStringLiteral("/configurations"));
}

void tst_JovConfigLegacy::missingFileGivesReadDefaults()
{
    // the fault this guards against: the type's name is translated here
    QCOMPARE(Pyra::JovTransition::typeNumberByName(QStringLiteral("Fade")), 0);

    JovConfig config;
    config.setDirPath(folder());
    config.setId(QStringLiteral("WID000000011"));
    // Name, transition type, stretch and video widget are moved off their read defaults first. The
    // checks below then show that the load sets them, not that the constructor happened to.
    config.setName(QStringLiteral("Old"));
    config.setTransTypeNumber(Pyra::JovDefs::TransitionType_Star);
    config.setContentStretch(0);
    config.setVideoWidgetEnabled(true);
    // A missing file counts as success: the id stays, and the other values checked here take their
    // read defaults.
    QVERIFY(config.loadFromFile());
    QCOMPARE(config.id(), QStringLiteral("WID000000011"));
    QVERIFY(config.name().isEmpty());
    QCOMPARE(config.windowRect(), JovConfig::getDefaultWindowRect());
    QCOMPARE(config.dataDirPath(), JovConfig::getDefaultDataDirPath());
    QCOMPARE(config.themeStyle(), 1);
    QCOMPARE(config.duration(), 10000);
    QCOMPARE(config.aspectMode(), Qt::KeepAspectRatio);
    QCOMPARE(config.transTypeNumber(), int(Pyra::JovDefs::TransitionType_Fade));
    QCOMPARE(config.transDuration(), 500);
    QCOMPARE(config.transDirections(), 0);
    QCOMPARE(config.transColor(), QColor(0, 0, 0));
    QCOMPARE(config.motionEffectScalingFactor(), 1.2);
    QCOMPARE(config.contentStretch(), 2);
    QVERIFY(config.contrastAdjustmentBt2020());
    QCOMPARE(config.httpCacheType(), 1);
    QVERIFY(config.trackpadGestureResizing());
    QVERIFY(config.correctingImageOrientationWithExif());
    QVERIFY(!config.videoWidgetEnabled());
    // Reading must not leave a file behind; only a save creates one.
    QVERIFY(!QFileInfo::exists(config.filePath()));
}

void tst_JovConfigLegacy::transitionFallsBackToMisspelledGroup_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("directions");

    QTest::newRow("Transition with a type")
        << QByteArray("[Transition]\nType=3\nDuration=900\nDirection=16\n") << 3 << 900 << 16;
    // Without a Type the whole [Transition] group is passed over, not just the missing key: its
    // Duration=900 is ignored and 700 comes from the other group.
    QTest::newRow("Transition without a type reads Transision")
        << QByteArray("[Transition]\nDuration=900\n[Transision]\nType=5\nDuration=700\nDirection=8\n") << 5
        << 700 << 8;
    // Here too the 900 is dropped, and type, duration and direction all take the read defaults.
    QTest::newRow("neither group holds a type")
        << QByteArray("[Transition]\nDuration=900\n") << 2 << 500 << 0;
    // Direction 2 does not belong to type 7, so the read replaces it with 64.
    QTest::newRow("direction outside the type")
        << QByteArray("[Transition]\nType=7\nDirection=2\n") << 7 << 500 << 64;
}

void tst_JovConfigLegacy::transitionFallsBackToMisspelledGroup()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, type);
    QFETCH(int, duration);
    QFETCH(int, directions);
    QVERIFY(TestSupport::writeFile(legacyFile(), ini));
    JovConfig config;
    config.setDirPath(folder());
    // The expected number of signals depends on the type a new record starts with, so that is
    // noted before the load instead of being written into the rows.
    const int typeBefore = config.transTypeNumber();
    QSignalSpy types(&config, &JovConfig::transTypeNumberChanged);
    QVERIFY(config.loadFromFile());
    QCOMPARE(config.transTypeNumber(), type);
    QCOMPARE(config.transDuration(), duration);
    QCOMPARE(config.transDirections(), directions);
    // like a read of the database, the legacy read announces a type that changed
    QCOMPARE(types.count(), type == typeBefore ? 0 : 1);
}

void tst_JovConfigLegacy::videoWidgetStaysOff()
{
    QVERIFY(TestSupport::writeFile(legacyFile(), "[Others]\nVideoWidget=true\nMuted=true\n"));
    JovConfig config;
    config.setDirPath(folder());
    // Switched on before the spy is attached, so that the load has something to switch off and the
    // signal count of one can come only from the load.
    config.setVideoWidgetEnabled(true);
    QSignalSpy widget(&config, &JovConfig::videoWidgetEnabledChanged);
    QSignalSpy muted(&config, &JovConfig::mutedChanged);
    QVERIFY(config.loadFromFile());
    QVERIFY(!config.videoWidgetEnabled());
    QCOMPARE(widget.count(), 1);
    // Muted stands in the same group as VideoWidget. That it arrives shows the group was read and
    // only the one key was passed over.
    QVERIFY(config.muted());
    QCOMPARE(muted.count(), 1);
}

void tst_JovConfigLegacy::motionEffectDuration_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("duration");
    // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2. Rounding would give 3
    // and -3, and rounding down would turn -2.9 into -3.
    QTest::newRow("fraction") << QByteArray("2.9") << 2;
    QTest::newRow("negative fraction") << QByteArray("-2.9") << -2;
    QTest::newRow("whole") << QByteArray("6000") << 6000;
}

void tst_JovConfigLegacy::motionEffectDuration()
{
    QFETCH(QByteArray, value);
    QFETCH(int, duration);
    QVERIFY(TestSupport::writeFile(
        legacyFile(), "[MotionEffect]\nType=1\nScaleFactor=1.5\nDuration=" + value + "\n"));
    JovConfig config;
    config.setDirPath(folder());
    QVERIFY(config.loadFromFile());
    QCOMPARE(config.motionEffect().duration(), duration);
    QCOMPARE(config.motionEffectType(), MotionEffect::AnimationType_Scale);
    // 1.5 differs from the read default of 1.2, so it must have come from the file.
    QCOMPARE(config.motionEffectScalingFactor(), 1.5);
}

void tst_JovConfigLegacy::contentStretchWhileLocked()
{
    QVERIFY(TestSupport::writeFile(legacyFile(), "[Others]\nContentStretch=0\n"));
    JovConfig config;
    config.setDirPath(folder());
    config.lockSetter();
    QVERIFY(config.loadFromFile());
    // A load under the lock still reports success, but the 0 in the file is not taken. The same
    // file read after unlocking gives 0.
    QCOMPARE(config.contentStretch(), 2);
    config.unLockSetter();
    QVERIFY(config.loadFromFile());
    QCOMPARE(config.contentStretch(), 0);
}

void tst_JovConfigLegacy::autoStartOnlyForSubWindows()
{
    // %1 is filled in for each file below. replace() changes the array it is called on, so each
    // use works on a copy and the pattern survives.
    const QByteArray ini("[Windows]\nId=%1\n[Others]\nAutoStart=true\n");
    QVERIFY(TestSupport::writeFile(folder() + QStringLiteral("/configurations/wid000000011.config"),
        QByteArray(ini).replace("%1", "WID000000011")));
    JovConfig sub;
    sub.setDirPath(folder());
    sub.setId(QStringLiteral("WID000000011"));
    QVERIFY(sub.loadFromFile());
    QVERIFY(sub.autoStart());

    QVERIFY(TestSupport::writeFile(legacyFile(), QByteArray(ini).replace("%1", "WID000000001")));
    // No id is set, so App.config is read and the id comes from its [Windows] group.
    // AutoStart=true is in that file as well, yet a main window does not take it.
    JovConfig main;
    main.setDirPath(folder());
    QVERIFY(main.loadFromFile());
    QCOMPARE(main.id(), QStringLiteral("WID000000001"));
    QVERIFY(!main.autoStart());

    // a text that is no window id is not taken as one
    QVERIFY(TestSupport::writeFile(legacyFile(), "[Windows]\nId=../../x\n"));
    JovConfig odd;
    odd.setDirPath(folder());
    QVERIFY(odd.loadFromFile());
    QVERIFY(odd.id().isEmpty());
}

void tst_JovConfigLegacy::referringSubWindowWritesTwoGroups()
{
    JovConfig sub;
    sub.setDirPath(folder());
    sub.setId(QStringLiteral("WID000000011"));
    sub.setReferMainSettings(true);
    sub.setDuration(3000);
    QVERIFY(sub.saveToFile());
    QSettings written(sub.filePath(), QSettings::IniFormat);
    // A sub window that refers to the main settings stores only these groups. The duration of 3000
    // is therefore not in the file, and the second record ends up with the default of 10000.
    QCOMPARE(written.childGroups(), QStringList({ "Basic", "Windows" }));

    JovConfig again;
    again.setDirPath(folder());
    again.setId(QStringLiteral("WID000000011"));
    QVERIFY(again.loadFromFile());
    QVERIFY(again.referMainSettings());
    QCOMPARE(again.duration(), 10000);
}

void tst_JovConfigLegacy::writeThenRead()
{
    // Leaves a file with only the misspelled group, so that the save has one to remove.
    QVERIFY(TestSupport::writeFile(legacyFile(), "[Transision]\nType=3\n"));
    JovConfig source;
    source.setDirPath(folder());
    // Most values from here on differ from the read defaults, such as 8000 against 10000 for the
    // duration or 1.4 against 1.2 for the scaling. A key that is not written or not read then
    // shows up as a difference.
    source.setName(QStringLiteral("Foyer ünïcode"));
    source.setWindowRect(QRect(-100, 20, 640, 360));
    source.setTopmost(true);
    source.setWindowState(Qt::WindowMaximized);
    source.setDataDirPath(QStringLiteral("/srv/bilder/ä"));
    source.setThemeStyle(0);
    source.setShufflePlayback(true);
    source.setDuration(8000);
    source.setDurationIncrementOnePerTenSec(true);
    source.setVideoUseOwnDuration(true);
    source.setAspectMode(Qt::IgnoreAspectRatio);
    source.setBackgroundColor(QColor(0x12, 0x34, 0x56));
    source.setTransTypeNumber(Pyra::JovDefs::TransitionType_PageCurl);
    source.setTransDirections(256);
    source.setTransDuration(1100);
    source.setTransColor(QColor(0xaa, 0xbb, 0xcc));
    source.setTransAngle(30.5);
    source.setDisableHeadTransitionOnVideo(true);
    source.setMotionEffectType(MotionEffect::AnimationType_Move);
    source.setMotionEffectDirection(MotionEffect::Direction_TopRight);
    source.setMotionEffectResizeType(MotionEffect::Resize_Shrink);
    source.setMotionEffectScalingFactor(1.4);
    source.setContentStretch(1);
    source.setHideCursor(true);
    source.setMuted(true);
    source.setAutoStart(true);
    source.setNavigationEnabled(true);
    source.setHttpCacheType(0);
    source.setPdfOnlyFirstPage(true);
    source.setVideoWidgetEnabled(true);
    source.setTrackpadGestureResizing(false);
    source.setCorrectingImageOrientationWithExif(false);
    source.setExpandVideoPlaybackBuffer(true);
    source.setHideControlBarAtRegularIntervals(true);
    QVERIFY(source.saveToFile());
    QVERIFY(
        !QSettings(legacyFile(), QSettings::IniFormat).childGroups().contains(QStringLiteral("Transision")));

    // Shares nothing with the source but the folder, so what matches below has passed through the
    // file.
    JovConfig target;
    target.setDirPath(folder());
    QVERIFY(target.loadFromFile());
    // property() returns an invalid QVariant for an unknown name, and two of those compare equal,
    // so a name added here must match the declared property exactly. autoStart and
    // videoWidgetEnabled are left out because they do not come back as stored.
    for (const char *name : { "name", "windowRect", "topmost", "windowState", "dataDirPath", "themeStyle",
             "shufflePlayback", "duration", "durationIncrementOnePerTenSec", "videoUseOwnDuration",
             "aspectMode", "backgroundColor", "transTypeNumber", "transDirections", "transDuration",
             "transColor", "transAngle", "disableHeadTransitionOnVideo", "motionEffectType",
             "motionEffectDirection", "motionEffectResizeType", "motionEffectScalingFactor", "contentStretch",
             "hideCursor", "muted", "navigationEnabled", "httpCacheType", "pdfOnlyFirstPage",
             "trackpadGestureResizing", "correctingImageOrientationWithExif", "expandVideoPlaybackBuffer",
             "hideControlBarAtRegularIntervals" })
        QVERIFY2(target.property(name) == source.property(name), name);
    QVERIFY(!target.videoWidgetEnabled());
    QVERIFY(!target.autoStart()); // not read back for the main window
    // The update time of a loaded record is the modification time of its file.
    QCOMPARE(target.updateTime(), QFileInfo(legacyFile()).lastModified());
}

void tst_JovConfigLegacy::folderCannotBeCreated()
{
    // A plain file stands where the folder should be, so configurations cannot be created below it
    // on any platform.
    QVERIFY(TestSupport::writeFile(folder() + QStringLiteral("/plain"), "a file, not a folder"));
    JovConfig config;
    config.setDirPath(folder() + QStringLiteral("/plain"));
    config.setId(QStringLiteral("WID000000011"));
    QString message;
    QVERIFY(!config.loadFromFile(&message));
    QCOMPARE(message,
        QStringLiteral("設定の読み込みエラー\n\n設定ファイル用のフォルダがありません。\nまた、フォルダの作成"
                       "に失敗しました。"));
    // The same string is passed again. The save must replace the load's text, since the two
    // messages differ in their heading.
    QVERIFY(!config.saveToFile(&message));
    QCOMPARE(message,
        QStringLiteral("設定の保存エラー\n\n設定ファイル用のフォルダがありません。\nまた、フォルダの作成に失"
                       "敗しました。"));
}

QTEST_MAIN(tst_JovConfigLegacy)
#include "tst_jovconfiglegacy.moc"
