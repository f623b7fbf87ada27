#pragma once

#include "JovDatabase.h"
#include "JovDefs.h"
#include "JovMotionEffect.h"
#include "JovPinnedWindowInfo.h"
#include "JovTransition.h"
#include "MotionEffect.h"

#include <QAtomicPointer>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QReadWriteLock>
#include <QRect>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QTimer;

namespace Pyra {

// The settings of one player window. Lives on the GUI thread; worker threads may call the getters
// at any time, so every stored value is written under m_lock and read under it off the GUI thread.
class JovConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int themeStyle READ themeStyle WRITE setThemeStyle NOTIFY themeStyleChanged)
    Q_PROPERTY(bool topmost READ topmost WRITE setTopmost NOTIFY topmostChanged)
    Q_PROPERTY(QString dataDirPath READ dataDirPath WRITE setDataDirPath NOTIFY dataDirPathChanged)
    Q_PROPERTY(bool hideCursor READ hideCursor WRITE setHideCursor NOTIFY hideCursorChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY autoStartChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(bool durationIncrementOnePerTenSec READ durationIncrementOnePerTenSec WRITE
            setDurationIncrementOnePerTenSec NOTIFY durationIncrementOnePerTenSecChanged)
    Q_PROPERTY(bool videoUseOwnDuration READ videoUseOwnDuration WRITE setVideoUseOwnDuration NOTIFY
            videoUseOwnDurationChanged)
    Q_PROPERTY(Qt::AspectRatioMode aspectMode READ aspectMode WRITE setAspectMode NOTIFY aspectModeChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QString backgroundColorText READ backgroundColorText WRITE setBackgroundColorText NOTIFY
            backgroundColorTextChanged)
    Q_PROPERTY(int transDuration READ transDuration WRITE setTransDuration NOTIFY transDurationChanged)
    Q_PROPERTY(
        int transDirections READ transDirections WRITE setTransDirections NOTIFY transDirectionsChanged)
    Q_PROPERTY(
        int transTypeNumber READ transTypeNumber WRITE setTransTypeNumber NOTIFY transTypeNumberChanged)
    Q_PROPERTY(QColor transColor READ transColor WRITE setTransColor NOTIFY transColorChanged)
    Q_PROPERTY(
        QString transColorText READ transColorText WRITE setTransColorText NOTIFY transColorTextChanged)
    Q_PROPERTY(double transAngle READ transAngle WRITE setTransAngle NOTIFY transAngleChanged)
    Q_PROPERTY(int contentStretch READ contentStretch WRITE setContentStretch NOTIFY contentStretchChanged)
    Q_PROPERTY(QRect windowRect READ windowRect WRITE setWindowRect NOTIFY windowRectChanged)
    Q_PROPERTY(bool navigationEnabled READ navigationEnabled WRITE setNavigationEnabled NOTIFY
            navigationEnabledChanged)
    Q_PROPERTY(bool contrastAdjustmentBt2020 READ contrastAdjustmentBt2020 WRITE setContrastAdjustmentBt2020
            NOTIFY contrastAdjustmentBt2020Changed)
    Q_PROPERTY(QStringList os READ os NOTIFY osChanged)
    Q_PROPERTY(Qt::WindowState windowState READ windowState WRITE setWindowState NOTIFY windowStateChanged)
    Q_PROPERTY(bool normalWindowBehavior READ normalWindowBehavior WRITE setNormalWindowBehavior NOTIFY
            normalWindowBehaviorChanged)
    Q_PROPERTY(int httpCacheType READ httpCacheType WRITE setHttpCacheType NOTIFY httpCacheTypeChanged)
    Q_PROPERTY(
        bool pdfOnlyFirstPage READ pdfOnlyFirstPage WRITE setPdfOnlyFirstPage NOTIFY pdfOnlyFirstPageChanged)
    Q_PROPERTY(bool videoWidgetEnabled READ videoWidgetEnabled WRITE setVideoWidgetEnabled NOTIFY
            videoWidgetEnabledChanged)
    Q_PROPERTY(bool disableHeadTransitionOnVideo READ disableHeadTransitionOnVideo WRITE
            setDisableHeadTransitionOnVideo NOTIFY disableHeadTransitionOnVideoChanged)
    Q_PROPERTY(bool trackpadGestureResizing READ trackpadGestureResizing WRITE setTrackpadGestureResizing
            NOTIFY trackpadGestureResizingChanged)
    Q_PROPERTY(bool correctingImageOrientationWithExif READ correctingImageOrientationWithExif WRITE
            setCorrectingImageOrientationWithExif NOTIFY correctingImageOrientationWithExifChanged)
    Q_PROPERTY(bool expandVideoPlaybackBuffer READ expandVideoPlaybackBuffer WRITE
            setExpandVideoPlaybackBuffer NOTIFY expandVideoPlaybackBufferChanged)
    Q_PROPERTY(
        bool shufflePlayback READ shufflePlayback WRITE setShufflePlayback NOTIFY shufflePlaybackChanged)
    Q_PROPERTY(MotionEffect::AnimationType motionEffectType READ motionEffectType WRITE setMotionEffectType
            NOTIFY motionEffectTypeChanged)
    Q_PROPERTY(MotionEffect::Direction motionEffectDirection READ motionEffectDirection WRITE
            setMotionEffectDirection NOTIFY motionEffectDirectionChanged)
    Q_PROPERTY(MotionEffect::ResizeType motionEffectResizeType READ motionEffectResizeType WRITE
            setMotionEffectResizeType NOTIFY motionEffectResizeTypeChanged)
    Q_PROPERTY(double motionEffectScalingFactor READ motionEffectScalingFactor WRITE
            setMotionEffectScalingFactor NOTIFY motionEffectScalingFactorChanged)
    Q_PROPERTY(double motionEffectDefaultScalingFactor READ motionEffectDefaultScalingFactor NOTIFY
            motionEffectDefaultScalingFactorChanged)
    Q_PROPERTY(bool hideControlBarAtRegularIntervals READ hideControlBarAtRegularIntervals WRITE
            setHideControlBarAtRegularIntervals NOTIFY hideControlBarAtRegularIntervalsChanged)
    Q_PROPERTY(QString id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool referMainSettings READ referMainSettings WRITE setReferMainSettings NOTIFY
            referMainSettingsChanged)
    Q_PROPERTY(bool isSubType READ isSubType NOTIFY isSubTypeChanged)
    Q_PROPERTY(QDateTime updateTime READ updateTime WRITE setUpdateTime NOTIFY updateTimeChanged)
    Q_PROPERTY(bool keysRequiredToShowControlBar READ keysRequiredToShowControlBar WRITE
            setKeysRequiredToShowControlBar NOTIFY keysRequiredToShowControlBarChanged)
    Q_PROPERTY(Qt::KeyboardModifiers keysForToShowControlBar READ keysForToShowControlBar WRITE
            setKeysForToShowControlBar NOTIFY keysForToShowControlBarChanged)
    Q_PROPERTY(bool dataDirPathValidation READ dataDirPathValidation WRITE setDataDirPathValidation NOTIFY
            dataDirPathValidationChanged)
    Q_PROPERTY(bool windowPinning READ windowPinning WRITE setWindowPinning NOTIFY windowPinningChanged)
    Q_PROPERTY(QRectF pinnedMonitorRect READ pinnedMonitorRect NOTIFY pinnedMonitorRectChanged)
    Q_PROPERTY(QRectF pinnedWindowRect READ pinnedWindowRect NOTIFY pinnedWindowRectChanged)
    Q_PROPERTY(int pinnedMonitorDpi READ pinnedMonitorDpi NOTIFY pinnedMonitorDpiChanged)
    Q_PROPERTY(bool extractingDurationEmbeddedInName READ extractingDurationEmbeddedInName WRITE
            setExtractingDurationEmbeddedInName NOTIFY extractingDurationEmbeddedInNameChanged)
    Q_PROPERTY(int directoryHierarchyDepth READ directoryHierarchyDepth WRITE setDirectoryHierarchyDepth
            NOTIFY directoryHierarchyDepthChanged)
    Q_PROPERTY(bool preventMonitorPowerOff READ preventMonitorPowerOff WRITE setPreventMonitorPowerOff NOTIFY
            preventMonitorPowerOffChanged)
    Q_PROPERTY(bool usingSchedule READ usingSchedule WRITE setUsingSchedule NOTIFY usingScheduleChanged FINAL)
    Q_PROPERTY(QString schedulePath READ schedulePath WRITE setSchedulePath NOTIFY schedulePathChanged FINAL)
    Q_PROPERTY(bool usingFFmpeg READ usingFFmpeg WRITE setUsingFFmpeg NOTIFY usingFFmpegChanged FINAL)
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged FINAL)
    Q_PROPERTY(bool holidayInSchedule READ holidayInSchedule WRITE setHolidayInSchedule NOTIFY
            holidayInScheduleChanged FINAL)
    Q_PROPERTY(QString manualUrl READ manualUrl CONSTANT)
    Q_PROPERTY(bool enableLogging READ enableLogging WRITE setEnableLogging NOTIFY enableLoggingChanged FINAL)
    Q_PROPERTY(
        QString logFolderPath READ logFolderPath WRITE setLogFolderPath NOTIFY logFolderPathChanged FINAL)
    Q_PROPERTY(QString logFolderDefaultPath READ logFolderDefaultPath CONSTANT)
    Q_PROPERTY(bool logFolderPathValidation READ logFolderPathValidation WRITE setLogFolderPathValidation
            NOTIFY logFolderPathValidationChanged FINAL)
    Q_PROPERTY(int logRetentionDays READ logRetentionDays WRITE setLogRetentionDays NOTIFY
            logRetentionDaysChanged FINAL)
    Q_PROPERTY(bool scheduleFilePathValidation READ scheduleFilePathValidation WRITE
            setScheduleFilePathValidation NOTIFY scheduleFilePathValidationChanged FINAL)
    Q_PROPERTY(bool useDefaultScheduleFile READ useDefaultScheduleFile WRITE setUseDefaultScheduleFile NOTIFY
            useDefaultScheduleFileChanged FINAL)
    Q_PROPERTY(bool useDefaultPathIfEmptySchedule READ useDefaultPathIfEmptySchedule WRITE
            setUseDefaultPathIfEmptySchedule NOTIFY useDefaultPathIfEmptyScheduleChanged FINAL)
    Q_PROPERTY(bool logContentStart READ logContentStart WRITE setLogContentStart NOTIFY
            logContentStartChanged FINAL)
    Q_PROPERTY(
        QString appFontFamily READ appFontFamily WRITE setAppFontFamily NOTIFY appFontFamilyChanged FINAL)

public:
    static const QString CONFIG_FILE_NAME;
    static const QString CONFIG_ID_MAIN;
    static const QString CONFIG_ID_PREFIX;
    static const QString CONFIG_ID_SUFFIX;
    static const QString CONFIG_SUB_DIR_NAME;
    static const QString CONFIG_DB_NAME;
    static const QString CONFIG_DB_TABLE_NAME;
    // Version of the program and of the settings it writes.
    static const QString ProgramVersion;
    // Host of the online manual.
    static const QString ManualHost;

    explicit JovConfig(QObject *parent = nullptr);
    ~JovConfig() override;
    JovConfig(const JovConfig &) = delete;
    JovConfig &operator=(const JovConfig &) = delete;

    // The process's record: the first one built in the process.
    [[nodiscard]] static JovConfig *instance();
    static void setInstance(JovConfig *config);

    // Properties.
    [[nodiscard]] int themeStyle() const;
    void setThemeStyle(int style);
    [[nodiscard]] bool topmost() const;
    void setTopmost(bool flag);
    [[nodiscard]] QString dataDirPath() const;
    void setDataDirPath(const QString &path);
    [[nodiscard]] bool hideCursor() const;
    void setHideCursor(bool hidden);
    [[nodiscard]] bool muted() const;
    void setMuted(bool muted);
    [[nodiscard]] bool autoStart() const;
    void setAutoStart(bool enabled);
    [[nodiscard]] qint64 duration() const;
    void setDuration(qint64 duration);
    [[nodiscard]] bool durationIncrementOnePerTenSec() const;
    void setDurationIncrementOnePerTenSec(bool enabled);
    [[nodiscard]] bool videoUseOwnDuration() const;
    void setVideoUseOwnDuration(bool use);
    [[nodiscard]] Qt::AspectRatioMode aspectMode() const;
    void setAspectMode(Qt::AspectRatioMode aspectMode);
    [[nodiscard]] QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QString backgroundColorText() const;
    void setBackgroundColorText(const QString &colorText);
    [[nodiscard]] int transDuration() const;
    void setTransDuration(int duration);
    [[nodiscard]] int transDirections() const;
    void setTransDirections(int directions);
    [[nodiscard]] int transTypeNumber() const;
    void setTransTypeNumber(int typeNumber);
    [[nodiscard]] int transType() const { return transTypeNumber(); }
    void setTransType(Pyra::JovDefs::TransitionType type) { setTransTypeNumber(type); }
    [[nodiscard]] QColor transColor() const;
    void setTransColor(const QColor &color);
    [[nodiscard]] QString transColorText() const;
    void setTransColorText(const QString &colorText);
    [[nodiscard]] double transAngle() const;
    void setTransAngle(double angle);
    [[nodiscard]] int contentStretch() const;
    void setContentStretch(int stretchNumber);
    [[nodiscard]] QRect windowRect() const;
    void setWindowRect(const QRect &rect);
    void setWindowRectWithoutSignal(const QRect &rect);
    [[nodiscard]] bool navigationEnabled() const;
    void setNavigationEnabled(bool enabled);
    [[nodiscard]] bool contrastAdjustmentBt2020() const;
    void setContrastAdjustmentBt2020(bool enabled);
    [[nodiscard]] QStringList os() const;
    [[nodiscard]] Qt::WindowState windowState() const;
    void setWindowState(Qt::WindowState state);
    [[nodiscard]] bool isMaximized() const;
    [[nodiscard]] bool normalWindowBehavior() const;
    void setNormalWindowBehavior(bool enabled);
    [[nodiscard]] int httpCacheType() const;
    void setHttpCacheType(int cacheType);
    [[nodiscard]] bool pdfOnlyFirstPage() const;
    void setPdfOnlyFirstPage(bool enabled);
    [[nodiscard]] bool videoWidgetEnabled() const;
    void setVideoWidgetEnabled(bool enabled);
    [[nodiscard]] bool disableHeadTransitionOnVideo() const;
    void setDisableHeadTransitionOnVideo(bool disabled);
    [[nodiscard]] bool trackpadGestureResizing() const;
    void setTrackpadGestureResizing(bool enabled);
    [[nodiscard]] bool correctingImageOrientationWithExif() const;
    void setCorrectingImageOrientationWithExif(bool enabled);
    [[nodiscard]] bool expandVideoPlaybackBuffer() const;
    void setExpandVideoPlaybackBuffer(bool enabled);
    [[nodiscard]] bool shufflePlayback() const;
    void setShufflePlayback(bool enabled);
    [[nodiscard]] MotionEffect::AnimationType motionEffectType() const;
    void setMotionEffectType(MotionEffect::AnimationType type);
    [[nodiscard]] MotionEffect::Direction motionEffectDirection() const;
    void setMotionEffectDirection(MotionEffect::Direction direction);
    [[nodiscard]] MotionEffect::ResizeType motionEffectResizeType() const;
    void setMotionEffectResizeType(MotionEffect::ResizeType type);
    [[nodiscard]] double motionEffectScalingFactor() const;
    void setMotionEffectScalingFactor(double factor);
    [[nodiscard]] double motionEffectDefaultScalingFactor() const;
    [[nodiscard]] JovMotionEffect motionEffect() const;
    void setMotionEffect(const JovMotionEffect &motionEffect);
    [[nodiscard]] bool hideControlBarAtRegularIntervals() const;
    void setHideControlBarAtRegularIntervals(bool enabled);
    [[nodiscard]] QString id() const;
    void setId(const QString &id);
    [[nodiscard]] QString name() const;
    void setName(const QString &name);
    [[nodiscard]] bool referMainSettings() const;
    void setReferMainSettings(bool flag);
    [[nodiscard]] bool isSubType() const;
    [[nodiscard]] QDateTime updateTime() const;
    void setUpdateTime(const QDateTime &time);
    [[nodiscard]] bool keysRequiredToShowControlBar() const;
    void setKeysRequiredToShowControlBar(bool required);
    [[nodiscard]] Qt::KeyboardModifiers keysForToShowControlBar() const;
    void setKeysForToShowControlBar(Qt::KeyboardModifiers keys);
    [[nodiscard]] bool dataDirPathValidation() const;
    void setDataDirPathValidation(bool enabled);
    [[nodiscard]] bool windowPinning() const;
    void setWindowPinning(bool pinning);
    [[nodiscard]] const JovPinnedWindowInfo &pinnedWindow() const;
    void setPinnedWindow(const JovPinnedWindowInfo &info, bool withoutSignals);
    [[nodiscard]] bool extractingDurationEmbeddedInName() const;
    void setExtractingDurationEmbeddedInName(bool enabled);
    [[nodiscard]] int directoryHierarchyDepth() const;
    void setDirectoryHierarchyDepth(int depth);
    [[nodiscard]] bool preventMonitorPowerOff() const;
    void setPreventMonitorPowerOff(bool enabled);
    [[nodiscard]] bool usingSchedule() const;
    void setUsingSchedule(bool enabled);
    [[nodiscard]] QString schedulePath() const;
    void setSchedulePath(const QString &path);
    [[nodiscard]] bool usingFFmpeg() const;
    void setUsingFFmpeg(bool enabled);
    [[nodiscard]] QString uuid() const;
    [[nodiscard]] bool holidayInSchedule() const;
    void setHolidayInSchedule(bool enabled);
    [[nodiscard]] QString manualUrl() const;
    [[nodiscard]] bool enableLogging() const;
    void setEnableLogging(bool enabled);
    [[nodiscard]] QString logFolderPath() const;
    void setLogFolderPath(const QString &path);
    [[nodiscard]] QString logFolderDefaultPath() const;
    [[nodiscard]] bool logFolderPathValidation() const;
    void setLogFolderPathValidation(bool enabled);
    [[nodiscard]] int logRetentionDays() const;
    void setLogRetentionDays(int days);
    [[nodiscard]] bool scheduleFilePathValidation() const;
    void setScheduleFilePathValidation(bool enabled);
    [[nodiscard]] bool useDefaultScheduleFile() const;
    void setUseDefaultScheduleFile(bool enabled);
    [[nodiscard]] bool useDefaultPathIfEmptySchedule() const;
    void setUseDefaultPathIfEmptySchedule(bool enabled);
    [[nodiscard]] bool logContentStart() const;
    void setLogContentStart(bool enabled);
    [[nodiscard]] QString appFontFamily() const;
    void setAppFontFamily(const QString &family);

    // Record state.
    [[nodiscard]] QString dirPath() const;
    void setDirPath(const QString &folder);
    [[nodiscard]] QDir subDir() const;
    [[nodiscard]] bool openSettings() const;
    void setOpenSettings(bool open);
    [[nodiscard]] const QString &version() const { return m_version; }
    void correctSizeAndPosition();
    [[nodiscard]] bool setterLocked() const;
    void setSetterLocked(bool locked);
    void copyFrom(const JovConfig &other, bool keepIdAndName, bool keepWindow, bool keepBasic);

    // Window ids.
    [[nodiscard]] static bool validateId(const QString &id);
    [[nodiscard]] static bool validateAsSubId(const QString &id);
    [[nodiscard]] static bool validateAsMainId(const QString &id);

    [[nodiscard]] static QString getDefaultDataDirPath();
    [[nodiscard]] static QRect getDefaultWindowRect();

    // Settings groups as compact JSON.
    [[nodiscard]] QByteArray getJsonStringOfWindow() const;
    [[nodiscard]] QByteArray getJsonStringOfBasic() const;
    [[nodiscard]] QByteArray getJsonStringOfContent() const;
    [[nodiscard]] QByteArray getJsonStringOfTransition() const;
    [[nodiscard]] QByteArray getJsonStringOfMotionEffect() const;
    [[nodiscard]] QByteArray getJsonStringOfOthers() const;
    void setParamsOfWindowFromJsonString(const QByteArray &json);
    void setParamsOfBasicFromJsonString(const QByteArray &json);
    void setParamsOfContentFromJsonString(const QByteArray &json);
    void setParamsOfTransitionFromJsonString(const QByteArray &json);
    void setParamsOfMotionEffectFromJsonString(const QByteArray &json);
    void setParamsOfOthersFromJsonString(const QByteArray &json);
    [[nodiscard]] static QVariantMap getMapFromJsonStringOfWindow(const QByteArray &json);
    [[nodiscard]] static QByteArray getJsonStringOfWindowFromMap(const QVariantMap &map);
    [[nodiscard]] static bool getTopmostFromJsonString(const QByteArray &json);

    // Settings database: the row of this window in the table of every window.
    [[nodiscard]] QString getDataBaseFilePath() const;
    void setupDatabase();
    [[nodiscard]] QSqlDatabase getDataBaseObject() const;
    bool createDataBase(QString *message = nullptr);
    [[nodiscard]] QVariantMap getMappedParams() const;
    bool insertValueToDataBase(const QVariantMap &row, QSqlDatabase &db, QString *message = nullptr);
    bool updateDataBase(
        const QVariantMap &values, QSqlDatabase &db, QString *message, bool insertWhenMissing);
    [[nodiscard]] QVariantMap loadAndGetParamsFromDataBase(
        QSqlDatabase &db, const QString &id, QString *message = nullptr, bool *found = nullptr);
    Q_INVOKABLE bool saveWindowName();
    Q_INVOKABLE bool saveAutoStart();
    Q_INVOKABLE bool saveWindowInfo(QString *message = nullptr);
    [[nodiscard]] QString getNewSubId(bool reserve) const;
    [[nodiscard]] static QString getCorrectedWindowName(
        QSqlDatabase &db, const QString &name, bool *ok = nullptr);
    [[nodiscard]] static QString getCurrentDateTimeString();
    bool loadFromDataBasePartially(const QStringList &columns, QSqlDatabase &db, QString *message = nullptr);
    [[nodiscard]] bool subIdExists(const QString &id) const;
    [[nodiscard]] static QString getDefaultAppDataDirPath();
    void setupTableColumnes();
    void setupParamTypes();

    // Launch agent that starts the player at login (main window only).
    static bool createAutoStartShortcut();
    [[nodiscard]] static QStringList getAutoStartShortcuts();
    static bool removeAutoStartShortcut();
    [[nodiscard]] static QString getStartupFolder();

    // Loading and saving the window's settings.
    Q_INVOKABLE bool load(QString *message = nullptr);
    bool loadFromDataBase(QString *message, bool createIfMissing, bool force);
    // The last read found no row for this sub window: it was deleted (a sub window never makes its row).
    [[nodiscard]] bool rowMissing() const { return m_rowMissing; }
    // A read is being applied: its values are announced only once all of them are in, and nothing is
    // written to the row until the announcements are done.
    [[nodiscard]] bool loading() const { return m_loadDepth > 0; }
    // Milliseconds between the reads that follow a failed one, until one succeeds.
    static constexpr int ReadRetryMs = 1000;
    Q_INVOKABLE void reloadLator();
    Q_INVOKABLE bool save(QString *message = nullptr);
    bool saveToDataBase(QString *message);
    // Milliseconds the record's reads and writes after the start wait for another connection's lock;
    // a write that finds the database held is tried again later instead.
    static constexpr int ShortBusyWaitMs = 200;
    // A write that failed stays pending and is tried again: first after WriteRetryFirstMs, then after
    // twice as long each time, WriteRetryLongestMs at the longest. A database that another program
    // holds costs one look, so it is looked at again every WriteRetryFirstMs.
    static constexpr int WriteRetryFirstMs = 1000;
    static constexpr int WriteRetryLongestMs = 8000;
    // A database held for a moment by another window is no news: the day log hears of it from this long.
    static constexpr int HeldQuietMs = 5000;
    // Whether a write waits for the database to take it.
    [[nodiscard]] bool writePending() const { return !m_pendingColumns.isEmpty(); }
    // Why the pending write waits; None while saving works.
    [[nodiscard]] JovDatabase::Trouble writeTrouble() const { return m_writeTrouble; }
    // The last chance to store (the process ends): stops every retry, reads the row when it never could,
    // then writes what this window changed, waiting for a held database QuitWaitMs in all. A row
    // deleted while the file and its table stayed is not made again; a removed file or table is. On
    // failure the message says why and which settings were not saved.
    bool writeBeforeQuit(QString *message = nullptr);
    static constexpr int QuitWaitMs = 10000;

    // What a read of the record does, from what a look at the database finds: the one table of
    // cases for the file, its table and the row being missing, held or being written.
    enum class StoreStep {
        Read, // read the row
        ReadLater, // look again shortly: held, being written, or a read that failed
        WaitForChange, // left alone until the file changes: it is no database
        Remake, // the row went with the file or its table: this window's row goes back
        LeaveMissing, // the row was deleted (or is a sub window's, which the main window makes)
        Insert, // no row yet: a first start makes it
        Apply, // the row was read
    };
    enum class RowLook { NotYet, Found, Missing, Failed };
    struct StoreCase
    {
        JovDatabase::Access access = JovDatabase::Access::Readable;
        bool beingWritten = false; // another program changed the file a moment ago
        RowLook row = RowLook::NotYet;
        bool rowGoneWithFile = false; // the file was replaced, or a look found it or its table gone
        bool rowRead = false; // the record has held the row
        bool sub = false;
        bool createIfMissing = false; // the first read of a start
        bool wait = false; // the read may wait for a held database
    };
    [[nodiscard]] static StoreStep storeStep(const StoreCase &look);
    // Negative, 0 or positive as a is lower than, equal to or higher than b (dotted numbers).
    [[nodiscard]] static int versionCompare(const QString &a, const QString &b, bool *ok = nullptr);
    [[nodiscard]] int versionCompare(const QString &other, bool *ok = nullptr) const;

    // Legacy INI settings file, read once to fill a new settings database.
    [[nodiscard]] QString filePath() const;
    bool loadFromFile(QString *message = nullptr);
    bool saveToFile(QString *message = nullptr);

    // Invokables of the settings pages.
    Q_INVOKABLE [[nodiscard]] unsigned int qtVersionMajor() const;
    Q_INVOKABLE [[nodiscard]] QString pathToNative(const QString &path) const;
    Q_INVOKABLE [[nodiscard]] QString pathForFileDialog(const QString &path) const;
    Q_INVOKABLE [[nodiscard]] bool validateFolderPath(const QString &path) const;
    Q_INVOKABLE [[nodiscard]] QString colorToHexadecimalTriplet(const QColor &color) const;
    Q_INVOKABLE [[nodiscard]] QColor nameToColor(const QString &name) const;
    Q_INVOKABLE [[nodiscard]] int contentStretchByText(const QString &text) const;
    Q_INVOKABLE [[nodiscard]] QString contentStretchTextByNumber(int number) const;
    Q_INVOKABLE void forceEmitPropertyChanged(const QString &propertyName);
    Q_INVOKABLE [[nodiscard]] QRectF pinnedMonitorRect() const;
    Q_INVOKABLE [[nodiscard]] QRectF pinnedWindowRect() const;
    Q_INVOKABLE [[nodiscard]] int pinnedMonitorDpi() const;
    Q_INVOKABLE [[nodiscard]] QString manualVersion() const;
    Q_INVOKABLE void lockSetter();
    Q_INVOKABLE void unLockSetter();
    Q_INVOKABLE [[nodiscard]] QString getDefaultSchedulePath() const;

public slots:
    void raiseAllPropertySignals();
    void raiseWindowPositionSignals();

signals:
    void themeStyleChanged(int style);
    void topmostChanged(bool flag);
    void dataDirPathChanged(QString path);
    void hideCursorChanged(bool hidden);
    void mutedChanged(bool muted);
    void autoStartChanged(bool enabled);
    void durationChanged(qlonglong duration);
    void durationIncrementOnePerTenSecChanged(bool enabled);
    void videoUseOwnDurationChanged(bool use);
    void aspectModeChanged(Qt::AspectRatioMode aspectMode);
    void backgroundColorChanged(QColor color);
    void backgroundColorTextChanged(QString colorText);
    void transDurationChanged(int duration);
    void transDirectionsChanged(int directions);
    void transTypeNumberChanged(int typeNumber);
    void transColorChanged(QColor color);
    void transColorTextChanged(QString colorText);
    void transAngleChanged(double angle);
    void contentStretchChanged(int stretchNumber);
    void windowRectChanged(QRect rect);
    void navigationEnabledChanged(bool enabled);
    void contrastAdjustmentBt2020Changed(bool enabled);
    void osChanged(QStringList osList);
    void windowStateChanged(Qt::WindowState state);
    void normalWindowBehaviorChanged(bool enabled);
    void httpCacheTypeChanged(int cacheType);
    void pdfOnlyFirstPageChanged(bool enabled);
    void videoWidgetEnabledChanged(bool enabled);
    void disableHeadTransitionOnVideoChanged(bool disabled);
    void trackpadGestureResizingChanged(bool enabled);
    void correctingImageOrientationWithExifChanged(bool enabled);
    void expandVideoPlaybackBufferChanged(bool enabled);
    void shufflePlaybackChanged(bool enabled);
    void motionEffectTypeChanged(MotionEffect::AnimationType type);
    void motionEffectDirectionChanged(MotionEffect::Direction direction);
    void motionEffectResizeTypeChanged(MotionEffect::ResizeType type);
    void motionEffectScalingFactorChanged(double factor);
    void motionEffectDefaultScalingFactorChanged(double factor);
    void hideControlBarAtRegularIntervalsChanged(bool enabled);
    void idChanged();
    void nameChanged();
    void referMainSettingsChanged();
    void isSubTypeChanged(bool sub);
    void updateTimeChanged();
    void keysRequiredToShowControlBarChanged();
    void keysForToShowControlBarChanged();
    void dataDirPathValidationChanged(bool enabled);
    void windowPinningChanged(bool pinning);
    void pinnedMonitorRectChanged();
    void pinnedWindowRectChanged();
    void pinnedMonitorDpiChanged();
    void extractingDurationEmbeddedInNameChanged();
    void directoryHierarchyDepthChanged(int depth);
    void preventMonitorPowerOffChanged();
    void usingScheduleChanged();
    void schedulePathChanged();
    void usingFFmpegChanged();
    void uuidChanged(QString uuid);
    void holidayInScheduleChanged();
    void enableLoggingChanged(bool enabled);
    void logFolderPathChanged(QString path);
    void logFolderPathValidationChanged();
    void logRetentionDaysChanged(int days);
    void scheduleFilePathValidationChanged();
    void useDefaultScheduleFileChanged();
    void useDefaultPathIfEmptyScheduleChanged(bool enabled);
    void logContentStartChanged(bool enabled);
    void appFontFamilyChanged();

    void changeTransDirectionModelRequested(int modelDirections, int direction = 0);
    void pinnedWindowChanged(const Pyra::JovPinnedWindowInfo &pwInfo);

private:
    // Reads a stored value; safe on any thread.
    template <typename T> T read(const T &member) const
    {
        QReadLocker locker(&m_lock);
        return member;
    }
    // Stores a value on the owning thread; false when it equals the stored one.
    template <typename T> bool store(T &member, const T &value)
    {
        if (member == value)
            return false;
        QWriteLocker locker(&m_lock);
        member = value;
        return true;
    }
    void applyColorText(const QString &colorText, bool transition);
    void applyBackgroundColor(const QColor &color);
    void applyTransition(const JovTransition &transition);
    void applyMotionEffect(const JovMotionEffect &motionEffect);
    void applyWindowState(Qt::WindowState state);
    void applyDisableHeadTransitionOnVideo(bool disabled);
    void applyUsingFFmpeg(bool enabled);
    enum class RowRead { Done, Missing, Failed };
    bool readFromDataBase(QString *message, bool createIfMissing, bool force, RowRead *outcome, bool wait = false);
    // Which keys of a stored group a read applies: those the row changed since the seen text, those
    // the record's user left alone (the first read), or all of them.
    enum class Take { Changed, Untouched, All };
    // Applies keys of the stored group text; true when a key the user changed was kept over the row.
    bool applyGroup(const QString &column, const QVariant &stored, const QVariant &seen, Take take);
    // The group as the record's values give it.
    [[nodiscard]] QJsonObject ownGroup(const QString &column) const;
    void setGroupFromJson(const QString &column, const QByteArray &json);
    // The group text to store: what the record's user changed, and the rest as it was read.
    [[nodiscard]] QByteArray storedGroupText(const QString &column) const;
    // The record's values are those of the row's groups (read or written).
    void markGroupsStored(const QVariantMap &row);
    // The record's values count as its own, not yet stored.
    void forgetStoredGroups();
    // Writes the columns with the record's values; a write the disk did not take waits for a later try.
    bool writeColumns(const QStringList &columns, bool insertWhenMissing, QString *message, bool wait = false);
    void writeLater(const QStringList &columns, bool insertWhenMissing);
    void retryWrite();
    void startRetryTimer(QTimer *&timer, void (JovConfig::*retry)());
    // The database file or its table is gone: the whole row is written again, at once.
    void remakeRow();
    void noteWriteFailed(JovDatabase::Trouble trouble, const QString &detail);
    // How long a waiting read or write may wait for a held database: the busy timeout, and during
    // the quit what is left of its wait.
    [[nodiscard]] int busyWaitMs() const;
    void noteWriteDone();
    // Settings of the record that the row as last read or written does not hold, as "Group.Key".
    [[nodiscard]] QStringList unsavedSettings() const;
    // The row of this window has been read (or made) by this record: only then is it written.
    [[nodiscard]] bool rowRead() const { return !m_seenRow.isEmpty(); }
    // The database file is not the one this record last read or wrote: it was removed or replaced.
    [[nodiscard]] bool databaseFileReplaced(const QString &path) const;
    // Writes the columns over this window's row, keeping what others wrote since this record read it.
    // trouble: why the disk did not take it (None when the record refused it); wholeRow: the row was
    // made whole from the record.
    bool writeRow(const QVariantMap &values, bool insertWhenMissing, QString *message, bool wait,
        JovDatabase::Trouble *trouble, bool *wholeRow);
    // Holds the announcements of a read back until the whole read is applied.
    struct LoadScope;
    void beginLoad();
    void endLoad();
    void retryReadLater(bool createIfMissing, bool force);
    void retryRead();
    void stopReadRetry();

    static QAtomicPointer<JovConfig> s_instance;

    mutable QReadWriteLock m_lock;

    QString m_dirPath;
    bool m_openSettings = false;
    bool m_setterLocked = false;
    QString m_version;
    bool m_correctionPending = true;
    JovTransition m_transition;
    JovMotionEffect m_motionEffect;
    JovPinnedWindowInfo m_pinnedWindow;
    QString m_databaseFileStamp; // of the last successful read
    QDateTime m_mainRowTime; // the main row's UpdateTime as last compared
    QByteArray m_mainRowDigest; // the main row's shared groups as last compared
    // per settings group: the stored text the record's values came from, and those values as they
    // stood then; a value still equal to that is the user's no more than the stored one is
    struct StoredGroup
    {
        QJsonObject stored;
        QJsonObject own;
    };
    QHash<QString, StoredGroup> m_storedGroups;
    QStringList m_pendingColumns; // written when the database takes them
    bool m_pendingInsert = false;
    QTimer *m_writeRetryTimer = nullptr;
    int m_writeRetryMs = WriteRetryFirstMs; // the wait before the next try
    JovDatabase::Trouble m_writeTrouble = JovDatabase::Trouble::None;
    JovDatabase::Trouble m_troubleLogged = JovDatabase::Trouble::None; // the reason the day log was given
    QElapsedTimer m_troubleSince;
    bool m_quitting = false; // no retries any more: the process ends
    QDeadlineTimer m_quitDeadline = QDeadlineTimer::Forever; // the quit's waits for a held database end then
    QString m_databaseFileIdentity; // of the file this record last read or wrote
    // this window's row as last read or written by this record; empty until then, and no write of
    // the row goes ahead while it is
    QVariantMap m_seenRow;
    QTimer *m_readRetryTimer = nullptr; // reads again after a read that failed
    bool m_retryCreate = false;
    bool m_retryForce = false;
    bool m_rowMissing = false;
    bool m_writeFoundNoRow = false; // the last write found the row deleted from a table that stays
    bool m_tableGone = false; // a look found the file or the table gone, and the row was not put back since
    int m_loadDepth = 0;
    bool m_signalsBlockedBeforeLoad = false;
    QVariantList m_valuesBeforeLoad; // by property index, of the properties that announce changes
    JovPinnedWindowInfo m_pinnedWindowBeforeLoad;
    QStringList m_tableColumns;
    QHash<QString, int> m_paramTypes; // column name -> column number

    int m_themeStyle = 1;
    bool m_topmost = false;
    QString m_dataDirPath;
    bool m_hideCursor = false;
    bool m_muted = false;
    bool m_autoStart = false;
    qint64 m_duration = 5000;
    bool m_durationIncrementOnePerTenSec = false;
    bool m_videoUseOwnDuration = false;
    Qt::AspectRatioMode m_aspectMode = Qt::KeepAspectRatio;
    QColor m_backgroundColor;
    int m_contentStretch = 2;
    QRect m_windowRect { 100, 100, 800, 600 };
    bool m_navigationEnabled = false;
    bool m_contrastAdjustmentBt2020 = false;
    Qt::WindowState m_windowState = Qt::WindowNoState;
    bool m_normalWindowBehavior = false;
    int m_httpCacheType = 1;
    bool m_pdfOnlyFirstPage = false;
    bool m_videoWidgetEnabled = false;
    bool m_disableHeadTransitionOnVideo = false;
    bool m_trackpadGestureResizing = true;
    bool m_correctingImageOrientationWithExif = true;
    bool m_expandVideoPlaybackBuffer = false;
    bool m_shufflePlayback = false;
    bool m_hideControlBarAtRegularIntervals = false;
    QString m_id;
    QString m_name;
    bool m_referMainSettings = false;
    QDateTime m_updateTime;
    bool m_keysRequiredToShowControlBar = false;
    Qt::KeyboardModifiers m_keysForToShowControlBar = Qt::ControlModifier;
    bool m_dataDirPathValidation = true;
    bool m_windowPinning = false;
    bool m_extractingDurationEmbeddedInName = true;
    int m_directoryHierarchyDepth = 1;
    bool m_preventMonitorPowerOff = true;
    bool m_usingSchedule = false;
    QString m_schedulePath;
    bool m_usingFFmpeg = false;
    QString m_uuid;
    bool m_holidayInSchedule = true;
    bool m_enableLogging = false;
    QString m_logFolderPath;
    bool m_logFolderPathValidation = true;
    int m_logRetentionDays = 31;
    bool m_scheduleFilePathValidation = true;
    bool m_useDefaultScheduleFile = true;
    bool m_useDefaultPathIfEmptySchedule = true;
    bool m_logContentStart = false;
    QString m_appFontFamily;
};

} // namespace Pyra
