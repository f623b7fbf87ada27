#include "JovConfig.h"

#include "JovCommon.h"
#include "JovDatabase.h"
#include "JovLog.h"
#include "MacOSUuid.h"

#include <QDebug>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStandardPaths>

#include <cmath>

namespace Pyra {

const QString JovConfig::CONFIG_FILE_NAME = QStringLiteral("App.config");
const QString JovConfig::CONFIG_ID_MAIN = QStringLiteral("WID000000001");
const QString JovConfig::CONFIG_ID_PREFIX = QStringLiteral("WID");
const QString JovConfig::CONFIG_ID_SUFFIX = QStringLiteral("config");
const QString JovConfig::CONFIG_SUB_DIR_NAME = QStringLiteral("configurations");
const QString JovConfig::CONFIG_DB_NAME = QStringLiteral("AppConfig.db");
const QString JovConfig::CONFIG_DB_TABLE_NAME = QStringLiteral("AppConfig_TBL");
const QString JovConfig::ProgramVersion = QStringLiteral("3.0.0.0");
const QString JovConfig::ManualHost = QStringLiteral("support.morvane.com");

QAtomicPointer<JovConfig> JovConfig::s_instance;

namespace {

const QByteArray MediaBackendVariable = QByteArrayLiteral("QT_MEDIA_BACKEND");

// #rrggbb of a colour; "#000000" for an invalid one.
QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("#000000");
}

// #aarrggbb of a colour as stored; opaque black for an invalid one.
QString storedColorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("#ff000000");
}

// The parsed object, or false when the text is not JSON (a non-object counts as empty).
bool parseObject(const QByteArray &json, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    *object = document.isObject() ? document.object() : QJsonObject();
    return true;
}

// The group key that `key` names without regard to case, or an empty text.
QString matchKey(const QString &key, const QStringList &keys)
{
    for (const QString &known : keys) {
        if (key.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    return {};
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject rectObject(const QRect &rect)
{
    return QJsonObject { { QStringLiteral("x"), rect.x() }, { QStringLiteral("y"), rect.y() },
        { QStringLiteral("width"), rect.width() }, { QStringLiteral("height"), rect.height() } };
}

struct ModifierName
{
    const QString &name;
    Qt::KeyboardModifier bit;
};

// In the order the Others group writes them.
const ModifierName ModifierNames[] = {
    { JovDefs::KeyStrs::ControlModifier, Qt::ControlModifier },
    { JovDefs::KeyStrs::AltModifier, Qt::AltModifier },
    { JovDefs::KeyStrs::ShiftModifier, Qt::ShiftModifier },
    { JovDefs::KeyStrs::MetaModifier, Qt::MetaModifier },
    { JovDefs::KeyStrs::KeypadModifier, Qt::KeypadModifier },
};

Qt::KeyboardModifiers modifiersFromJson(const QJsonValue &value)
{
    Qt::KeyboardModifiers keys;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &element : array) {
            if (!element.isString())
                continue;
            for (const ModifierName &modifier : ModifierNames) {
                if (element.toString().compare(modifier.name, Qt::CaseInsensitive) == 0)
                    keys |= modifier.bit;
            }
        }
    }
    return keys == Qt::NoModifier ? Qt::KeyboardModifiers(Qt::ControlModifier) : keys;
}

} // namespace

JovConfig::JovConfig(QObject *parent)
    : QObject(parent)
{
    JovTransition transition;
    transition.setDuration(800);
    transition.setTypeNumber(JovDefs::TransitionType_Fade);
    m_transition = transition;

    m_dataDirPath = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    m_appFontFamily = QGuiApplication::font().family();
    m_uuid = MacOSUuid::getUuidString();

    s_instance.testAndSetOrdered(nullptr, this);

    connect(&m_transition, &JovTransition::directionsChanged, this,
        [](int directions) { qDebug() << "Transiition Direction Changed: " << directions; });
}

JovConfig::~JovConfig()
{
    s_instance.testAndSetOrdered(this, nullptr);
}

JovConfig *JovConfig::instance()
{
    return s_instance.loadAcquire();
}

void JovConfig::setInstance(JovConfig *config)
{
    s_instance.storeRelease(config);
}

// ---- Properties ----

int JovConfig::themeStyle() const
{
    return read(m_themeStyle);
}

void JovConfig::setThemeStyle(int style)
{
    if (store(m_themeStyle, style))
        emit themeStyleChanged(style);
}

bool JovConfig::topmost() const
{
    return read(m_topmost);
}

void JovConfig::setTopmost(bool flag)
{
    if (store(m_topmost, flag))
        emit topmostChanged(flag);
}

QString JovConfig::dataDirPath() const
{
    return QDir::toNativeSeparators(read(m_dataDirPath));
}

void JovConfig::setDataDirPath(const QString &path)
{
    if (store(m_dataDirPath, path))
        emit dataDirPathChanged(path);
}

bool JovConfig::hideCursor() const
{
    return read(m_hideCursor);
}

void JovConfig::setHideCursor(bool hidden)
{
    if (store(m_hideCursor, hidden))
        emit hideCursorChanged(hidden);
}

bool JovConfig::muted() const
{
    return read(m_muted);
}

void JovConfig::setMuted(bool muted)
{
    if (store(m_muted, muted))
        emit mutedChanged(muted);
}

bool JovConfig::autoStart() const
{
    return read(m_autoStart);
}

void JovConfig::setAutoStart(bool enabled)
{
    if (store(m_autoStart, enabled))
        emit autoStartChanged(enabled);
}

qint64 JovConfig::duration() const
{
    return read(m_duration);
}

void JovConfig::setDuration(qint64 duration)
{
    if (store(m_duration, duration))
        emit durationChanged(duration);
}

bool JovConfig::durationIncrementOnePerTenSec() const
{
    return read(m_durationIncrementOnePerTenSec);
}

void JovConfig::setDurationIncrementOnePerTenSec(bool enabled)
{
    if (store(m_durationIncrementOnePerTenSec, enabled))
        emit durationIncrementOnePerTenSecChanged(enabled);
}

bool JovConfig::videoUseOwnDuration() const
{
    return read(m_videoUseOwnDuration);
}

void JovConfig::setVideoUseOwnDuration(bool use)
{
    if (store(m_videoUseOwnDuration, use))
        emit videoUseOwnDurationChanged(use);
}

Qt::AspectRatioMode JovConfig::aspectMode() const
{
    return read(m_aspectMode);
}

void JovConfig::setAspectMode(Qt::AspectRatioMode aspectMode)
{
    if (store(m_aspectMode, aspectMode))
        emit aspectModeChanged(aspectMode);
}

QColor JovConfig::backgroundColor() const
{
    return read(m_backgroundColor);
}

void JovConfig::setBackgroundColor(const QColor &color)
{
    if (store(m_backgroundColor, color))
        emit backgroundColorChanged(color);
}

QString JovConfig::backgroundColorText() const
{
    return colorText(backgroundColor());
}

void JovConfig::setBackgroundColorText(const QString &colorText)
{
    applyColorText(colorText, false);
}

int JovConfig::transDuration() const
{
    QReadLocker locker(&m_lock);
    return m_transition.duration();
}

void JovConfig::setTransDuration(int duration)
{
    if (m_transition.duration() == duration)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_transition.setDuration(duration);
    }
    emit transDurationChanged(duration);
}

int JovConfig::transDirections() const
{
    QReadLocker locker(&m_lock);
    return m_transition.directions();
}

void JovConfig::setTransDirections(int directions)
{
    if (m_setterLocked || m_transition.directions() == directions)
        return;
    const int before = m_transition.directions();
    {
        QWriteLocker locker(&m_lock);
        m_transition.setDirections(directions);
    }
    // the transition may replace a direction its type does not take: announce what it kept
    const int stored = m_transition.directions();
    if (stored != before)
        emit transDirectionsChanged(stored);
}

int JovConfig::transTypeNumber() const
{
    QReadLocker locker(&m_lock);
    return m_transition.typeNumber();
}

void JovConfig::setTransTypeNumber(int typeNumber)
{
    if (m_setterLocked || m_transition.typeNumber() == typeNumber)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_transition.setTypeNumber(typeNumber);
    }
    emit transTypeNumberChanged(m_transition.typeNumber());
}

QColor JovConfig::transColor() const
{
    QReadLocker locker(&m_lock);
    return m_transition.color();
}

void JovConfig::setTransColor(const QColor &color)
{
    if (m_transition.color() == color)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_transition.setColor(color);
    }
    emit transColorChanged(color);
}

QString JovConfig::transColorText() const
{
    return colorText(transColor());
}

void JovConfig::setTransColorText(const QString &colorText)
{
    applyColorText(colorText, true);
}

double JovConfig::transAngle() const
{
    QReadLocker locker(&m_lock);
    return m_transition.angle();
}

void JovConfig::setTransAngle(double angle)
{
    const double current = m_transition.angle();
    if (!(std::isnan(angle) || std::isnan(current) || angle != current))
        return;
    {
        QWriteLocker locker(&m_lock);
        m_transition.setAngle(angle);
    }
    emit transAngleChanged(angle);
}

int JovConfig::contentStretch() const
{
    return read(m_contentStretch);
}

void JovConfig::setContentStretch(int stretchNumber)
{
    if (m_setterLocked)
        return;
    if (store(m_contentStretch, stretchNumber))
        emit contentStretchChanged(stretchNumber);
}

QRect JovConfig::windowRect() const
{
    return read(m_windowRect);
}

void JovConfig::setWindowRect(const QRect &rect)
{
    if (store(m_windowRect, rect))
        emit windowRectChanged(rect);
}

void JovConfig::setWindowRectWithoutSignal(const QRect &rect)
{
    store(m_windowRect, rect);
}

bool JovConfig::navigationEnabled() const
{
    return read(m_navigationEnabled);
}

void JovConfig::setNavigationEnabled(bool enabled)
{
    if (store(m_navigationEnabled, enabled))
        emit navigationEnabledChanged(enabled);
}

bool JovConfig::contrastAdjustmentBt2020() const
{
    return read(m_contrastAdjustmentBt2020);
}

void JovConfig::setContrastAdjustmentBt2020(bool enabled)
{
    if (store(m_contrastAdjustmentBt2020, enabled))
        emit contrastAdjustmentBt2020Changed(enabled);
}

QStringList JovConfig::os() const
{
    return { QStringLiteral("BSD4"), QStringLiteral("DARWIN"), QStringLiteral("MAC"), QStringLiteral("MACOS"),
        QStringLiteral("OSX"), QStringLiteral("UNIX") };
}

Qt::WindowState JovConfig::windowState() const
{
    return read(m_windowState);
}

void JovConfig::setWindowState(Qt::WindowState state)
{
    store(m_windowState, state);
}

bool JovConfig::isMaximized() const
{
    return (windowState() & Qt::WindowMaximized) != 0;
}

bool JovConfig::normalWindowBehavior() const
{
    return read(m_normalWindowBehavior);
}

void JovConfig::setNormalWindowBehavior(bool enabled)
{
    if (store(m_normalWindowBehavior, enabled))
        emit normalWindowBehaviorChanged(enabled);
}

int JovConfig::httpCacheType() const
{
    return read(m_httpCacheType);
}

void JovConfig::setHttpCacheType(int cacheType)
{
    if (store(m_httpCacheType, cacheType))
        emit httpCacheTypeChanged(cacheType);
}

bool JovConfig::pdfOnlyFirstPage() const
{
    return read(m_pdfOnlyFirstPage);
}

void JovConfig::setPdfOnlyFirstPage(bool enabled)
{
    if (store(m_pdfOnlyFirstPage, enabled))
        emit pdfOnlyFirstPageChanged(enabled);
}

bool JovConfig::videoWidgetEnabled() const
{
    return read(m_videoWidgetEnabled);
}

void JovConfig::setVideoWidgetEnabled(bool enabled)
{
    if (store(m_videoWidgetEnabled, enabled))
        emit videoWidgetEnabledChanged(enabled);
}

bool JovConfig::disableHeadTransitionOnVideo() const
{
    return read(m_disableHeadTransitionOnVideo);
}

void JovConfig::setDisableHeadTransitionOnVideo(bool disabled)
{
    store(m_disableHeadTransitionOnVideo, disabled);
}

bool JovConfig::trackpadGestureResizing() const
{
    return read(m_trackpadGestureResizing);
}

void JovConfig::setTrackpadGestureResizing(bool enabled)
{
    if (store(m_trackpadGestureResizing, enabled))
        emit trackpadGestureResizingChanged(enabled);
}

bool JovConfig::correctingImageOrientationWithExif() const
{
    return read(m_correctingImageOrientationWithExif);
}

void JovConfig::setCorrectingImageOrientationWithExif(bool enabled)
{
    if (store(m_correctingImageOrientationWithExif, enabled))
        emit correctingImageOrientationWithExifChanged(enabled);
}

bool JovConfig::expandVideoPlaybackBuffer() const
{
    return read(m_expandVideoPlaybackBuffer);
}

void JovConfig::setExpandVideoPlaybackBuffer(bool enabled)
{
    if (store(m_expandVideoPlaybackBuffer, enabled))
        emit expandVideoPlaybackBufferChanged(enabled);
}

bool JovConfig::shufflePlayback() const
{
    return read(m_shufflePlayback);
}

void JovConfig::setShufflePlayback(bool enabled)
{
    if (store(m_shufflePlayback, enabled))
        emit shufflePlaybackChanged(enabled);
}

MotionEffect::AnimationType JovConfig::motionEffectType() const
{
    QReadLocker locker(&m_lock);
    return m_motionEffect.animationType();
}

void JovConfig::setMotionEffectType(MotionEffect::AnimationType type)
{
    if (m_motionEffect.animationType() == type)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_motionEffect.setAnimationType(type);
    }
    emit motionEffectTypeChanged(type);
}

MotionEffect::Direction JovConfig::motionEffectDirection() const
{
    QReadLocker locker(&m_lock);
    return m_motionEffect.direction();
}

void JovConfig::setMotionEffectDirection(MotionEffect::Direction direction)
{
    if (m_motionEffect.direction() == direction)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_motionEffect.setDirection(direction);
    }
    emit motionEffectDirectionChanged(direction);
}

MotionEffect::ResizeType JovConfig::motionEffectResizeType() const
{
    QReadLocker locker(&m_lock);
    return m_motionEffect.resizeType();
}

void JovConfig::setMotionEffectResizeType(MotionEffect::ResizeType type)
{
    if (m_motionEffect.resizeType() == type)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_motionEffect.setResizeType(type);
    }
    emit motionEffectResizeTypeChanged(type);
}

double JovConfig::motionEffectScalingFactor() const
{
    QReadLocker locker(&m_lock);
    return m_motionEffect.scalingFactor();
}

void JovConfig::setMotionEffectScalingFactor(double factor)
{
    if (qFuzzyCompare(m_motionEffect.scalingFactor(), factor))
        return;
    {
        QWriteLocker locker(&m_lock);
        m_motionEffect.setScalingFactor(factor);
    }
    emit motionEffectScalingFactorChanged(factor);
}

double JovConfig::motionEffectDefaultScalingFactor() const
{
    return MotionEffect::Default_Scaling_Factor;
}

JovMotionEffect JovConfig::motionEffect() const
{
    QReadLocker locker(&m_lock);
    return m_motionEffect;
}

void JovConfig::setMotionEffect(const JovMotionEffect &motionEffect)
{
    QWriteLocker locker(&m_lock);
    m_motionEffect = motionEffect;
}

bool JovConfig::hideControlBarAtRegularIntervals() const
{
    return read(m_hideControlBarAtRegularIntervals);
}

void JovConfig::setHideControlBarAtRegularIntervals(bool enabled)
{
    if (store(m_hideControlBarAtRegularIntervals, enabled))
        emit hideControlBarAtRegularIntervalsChanged(enabled);
}

QString JovConfig::id() const
{
    return read(m_id);
}

void JovConfig::setId(const QString &id)
{
    if (!validateId(id))
        return;
    if (store(m_id, id)) {
        emit idChanged();
        emit isSubTypeChanged(isSubType());
    }
}

QString JovConfig::name() const
{
    return read(m_name);
}

void JovConfig::setName(const QString &name)
{
    if (store(m_name, name))
        emit nameChanged();
}

bool JovConfig::referMainSettings() const
{
    return read(m_referMainSettings);
}

void JovConfig::setReferMainSettings(bool flag)
{
    if (store(m_referMainSettings, flag))
        emit referMainSettingsChanged();
}

bool JovConfig::isSubType() const
{
    return validateAsSubId(id());
}

QDateTime JovConfig::updateTime() const
{
    return read(m_updateTime);
}

void JovConfig::setUpdateTime(const QDateTime &time)
{
    if (store(m_updateTime, time))
        emit updateTimeChanged();
}

bool JovConfig::keysRequiredToShowControlBar() const
{
    return read(m_keysRequiredToShowControlBar);
}

void JovConfig::setKeysRequiredToShowControlBar(bool required)
{
    if (store(m_keysRequiredToShowControlBar, required))
        emit keysRequiredToShowControlBarChanged();
}

Qt::KeyboardModifiers JovConfig::keysForToShowControlBar() const
{
    return read(m_keysForToShowControlBar);
}

void JovConfig::setKeysForToShowControlBar(Qt::KeyboardModifiers keys)
{
    if (store(m_keysForToShowControlBar, keys))
        emit keysForToShowControlBarChanged();
}

bool JovConfig::dataDirPathValidation() const
{
    return read(m_dataDirPathValidation);
}

void JovConfig::setDataDirPathValidation(bool enabled)
{
    if (store(m_dataDirPathValidation, enabled))
        emit dataDirPathValidationChanged(enabled);
}

bool JovConfig::windowPinning() const
{
    return read(m_windowPinning);
}

void JovConfig::setWindowPinning(bool pinning)
{
    if (store(m_windowPinning, pinning))
        emit windowPinningChanged(pinning);
}

const JovPinnedWindowInfo &JovConfig::pinnedWindow() const
{
    return m_pinnedWindow;
}

void JovConfig::setPinnedWindow(const JovPinnedWindowInfo &info, bool withoutSignals)
{
    if (info == m_pinnedWindow)
        return;
    const bool monitorRectChanged = info.monitorRect() != m_pinnedWindow.monitorRect();
    const bool windowRectChanged = info.windowRect() != m_pinnedWindow.windowRect();
    const bool dpiChanged = info.monitorDpi() != m_pinnedWindow.monitorDpi();
    {
        QWriteLocker locker(&m_lock);
        m_pinnedWindow = info;
    }
    if (withoutSignals)
        return;
    emit pinnedWindowChanged(m_pinnedWindow);
    if (monitorRectChanged)
        emit pinnedMonitorRectChanged();
    if (dpiChanged)
        emit pinnedMonitorDpiChanged();
    if (windowRectChanged)
        emit pinnedWindowRectChanged();
}

bool JovConfig::extractingDurationEmbeddedInName() const
{
    return read(m_extractingDurationEmbeddedInName);
}

void JovConfig::setExtractingDurationEmbeddedInName(bool enabled)
{
    if (store(m_extractingDurationEmbeddedInName, enabled))
        emit extractingDurationEmbeddedInNameChanged();
}

int JovConfig::directoryHierarchyDepth() const
{
    return read(m_directoryHierarchyDepth);
}

void JovConfig::setDirectoryHierarchyDepth(int depth)
{
    if (store(m_directoryHierarchyDepth, depth))
        emit directoryHierarchyDepthChanged(depth);
}

bool JovConfig::preventMonitorPowerOff() const
{
    return read(m_preventMonitorPowerOff);
}

void JovConfig::setPreventMonitorPowerOff(bool enabled)
{
    if (store(m_preventMonitorPowerOff, enabled))
        emit preventMonitorPowerOffChanged();
}

bool JovConfig::usingSchedule() const
{
    return read(m_usingSchedule);
}

void JovConfig::setUsingSchedule(bool enabled)
{
    if (store(m_usingSchedule, enabled))
        emit usingScheduleChanged();
}

QString JovConfig::schedulePath() const
{
    return read(m_schedulePath);
}

void JovConfig::setSchedulePath(const QString &path)
{
    if (store(m_schedulePath, path))
        emit schedulePathChanged();
}

bool JovConfig::usingFFmpeg() const
{
    return read(m_usingFFmpeg);
}

void JovConfig::setUsingFFmpeg(bool enabled)
{
    if (m_usingFFmpeg == enabled)
        return;
    applyUsingFFmpeg(enabled);
    store(m_usingFFmpeg, enabled);
    emit usingFFmpegChanged();
}

QString JovConfig::uuid() const
{
    return read(m_uuid);
}

bool JovConfig::holidayInSchedule() const
{
    return read(m_holidayInSchedule);
}

void JovConfig::setHolidayInSchedule(bool enabled)
{
    if (store(m_holidayInSchedule, enabled))
        emit holidayInScheduleChanged();
}

QString JovConfig::manualUrl() const
{
    return QStringLiteral("https://%1/software/support/vistrela/ver/%2/").arg(ManualHost, manualVersion());
}

bool JovConfig::enableLogging() const
{
    return read(m_enableLogging);
}

void JovConfig::setEnableLogging(bool enabled)
{
    if (store(m_enableLogging, enabled))
        emit enableLoggingChanged(enabled);
}

QString JovConfig::logFolderPath() const
{
    return read(m_logFolderPath);
}

void JovConfig::setLogFolderPath(const QString &path)
{
    if (store(m_logFolderPath, path))
        emit logFolderPathChanged(path);
}

QString JovConfig::logFolderDefaultPath() const
{
    return JovLog::defaultBaseDeirectoryPath();
}

bool JovConfig::logFolderPathValidation() const
{
    return read(m_logFolderPathValidation);
}

void JovConfig::setLogFolderPathValidation(bool enabled)
{
    if (store(m_logFolderPathValidation, enabled))
        emit logFolderPathValidationChanged();
}

int JovConfig::logRetentionDays() const
{
    return read(m_logRetentionDays);
}

void JovConfig::setLogRetentionDays(int days)
{
    if (store(m_logRetentionDays, days))
        emit logRetentionDaysChanged(days);
}

bool JovConfig::scheduleFilePathValidation() const
{
    return read(m_scheduleFilePathValidation);
}

void JovConfig::setScheduleFilePathValidation(bool enabled)
{
    if (store(m_scheduleFilePathValidation, enabled))
        emit scheduleFilePathValidationChanged();
}

bool JovConfig::useDefaultScheduleFile() const
{
    return read(m_useDefaultScheduleFile);
}

void JovConfig::setUseDefaultScheduleFile(bool enabled)
{
    if (store(m_useDefaultScheduleFile, enabled))
        emit useDefaultScheduleFileChanged();
}

bool JovConfig::useDefaultPathIfEmptySchedule() const
{
    return read(m_useDefaultPathIfEmptySchedule);
}

void JovConfig::setUseDefaultPathIfEmptySchedule(bool enabled)
{
    if (store(m_useDefaultPathIfEmptySchedule, enabled))
        emit useDefaultPathIfEmptyScheduleChanged(enabled);
}

bool JovConfig::logContentStart() const
{
    return read(m_logContentStart);
}

void JovConfig::setLogContentStart(bool enabled)
{
    if (store(m_logContentStart, enabled))
        emit logContentStartChanged(enabled);
}

QString JovConfig::appFontFamily() const
{
    return read(m_appFontFamily);
}

void JovConfig::setAppFontFamily(const QString &family)
{
    if (store(m_appFontFamily, family))
        emit appFontFamilyChanged();
}

// ---- Record state ----

QString JovConfig::dirPath() const
{
    return read(m_dirPath);
}

void JovConfig::setDirPath(const QString &folder)
{
    store(m_dirPath, folder);
}

QDir JovConfig::subDir() const
{
    return QDir(QStringLiteral("%1/%2").arg(dirPath(), CONFIG_SUB_DIR_NAME));
}

bool JovConfig::openSettings() const
{
    return read(m_openSettings);
}

void JovConfig::setOpenSettings(bool open)
{
    store(m_openSettings, open);
}

void JovConfig::correctSizeAndPosition()
{
    store(m_correctionPending, false);
}

bool JovConfig::setterLocked() const
{
    return read(m_setterLocked);
}

void JovConfig::setSetterLocked(bool locked)
{
    store(m_setterLocked, locked);
}

void JovConfig::lockSetter()
{
    setSetterLocked(true);
}

void JovConfig::unLockSetter()
{
    setSetterLocked(false);
}

void JovConfig::copyFrom(const JovConfig &other, bool keepIdAndName, bool keepWindow, bool keepBasic)
{
    if (&other == this)
        return;
    QWriteLocker locker(&m_lock);
    if (!keepIdAndName) {
        m_id = other.m_id;
        m_name = other.m_name;
    }
    if (!keepBasic) {
        m_themeStyle = other.m_themeStyle;
        m_dataDirPath = other.m_dataDirPath;
        m_referMainSettings = other.m_referMainSettings;
        m_dataDirPathValidation = other.m_dataDirPathValidation;
        m_directoryHierarchyDepth = other.m_directoryHierarchyDepth;
        m_shufflePlayback = other.m_shufflePlayback;
        m_usingSchedule = other.m_usingSchedule;
        m_schedulePath = other.m_schedulePath;
    }
    if (!keepWindow) {
        m_windowRect = other.m_windowRect;
        m_topmost = other.m_topmost;
        m_windowState = other.m_windowState;
        m_windowPinning = other.m_windowPinning;
        m_pinnedWindow = other.m_pinnedWindow;
    }
    m_dirPath = other.m_dirPath;
    m_hideCursor = other.m_hideCursor;
    m_muted = other.m_muted;
    m_autoStart = other.m_autoStart;
    m_duration = other.m_duration;
    m_durationIncrementOnePerTenSec = other.m_durationIncrementOnePerTenSec;
    m_videoUseOwnDuration = other.m_videoUseOwnDuration;
    m_aspectMode = other.m_aspectMode;
    m_backgroundColor = other.m_backgroundColor;
    m_transition = other.m_transition;
    m_contentStretch = other.m_contentStretch;
    m_contrastAdjustmentBt2020 = other.m_contrastAdjustmentBt2020;
    m_normalWindowBehavior = other.m_normalWindowBehavior;
    m_pdfOnlyFirstPage = other.m_pdfOnlyFirstPage;
    m_videoWidgetEnabled = other.m_videoWidgetEnabled;
    m_disableHeadTransitionOnVideo = other.m_disableHeadTransitionOnVideo;
    m_trackpadGestureResizing = other.m_trackpadGestureResizing;
    m_httpCacheType = other.m_httpCacheType;
    m_correctingImageOrientationWithExif = other.m_correctingImageOrientationWithExif;
    m_expandVideoPlaybackBuffer = other.m_expandVideoPlaybackBuffer;
    m_motionEffect = other.m_motionEffect;
    m_hideControlBarAtRegularIntervals = other.m_hideControlBarAtRegularIntervals;
    m_extractingDurationEmbeddedInName = other.m_extractingDurationEmbeddedInName;
    m_preventMonitorPowerOff = other.m_preventMonitorPowerOff;
    m_usingFFmpeg = other.m_usingFFmpeg;
}

// ---- Window ids and defaults ----

bool JovConfig::validateId(const QString &id)
{
    return id.isEmpty() || id.compare(CONFIG_ID_MAIN, Qt::CaseInsensitive) == 0 || validateAsSubId(id);
}

bool JovConfig::validateAsSubId(const QString &id)
{
    return JovDatabase::validateAsSubId(id);
}

bool JovConfig::validateAsMainId(const QString &id)
{
    return JovDatabase::validateAsMainId(id);
}

QString JovConfig::getDefaultDataDirPath()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo::exists(pictures))
        return pictures;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QRect JovConfig::getDefaultWindowRect()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (!screen)
        return QRect(0, 0, 640, 480);
    const QSize available = screen->availableSize();
    return QRect((available.width() - 640) / 2, (available.height() - 480) / 2, 640, 480);
}

// ---- Invokables ----

unsigned int JovConfig::qtVersionMajor() const
{
    return QT_VERSION_MAJOR;
}

QString JovConfig::pathToNative(const QString &path) const
{
    return QDir::toNativeSeparators(JovCommon::normalizeToFilePath(path));
}

QString JovConfig::pathForFileDialog(const QString &path) const
{
    QString result = QDir::fromNativeSeparators(path);
    if (result.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return result;
    while (result.startsWith(QLatin1Char('/')))
        result.remove(0, 1);
    return QStringLiteral("file:///") + result;
}

bool JovConfig::validateFolderPath(const QString &path) const
{
    const QFileInfo info(path);
    return info.exists() && info.isDir() && info.isAbsolute() && !info.isRoot();
}

QString JovConfig::colorToHexadecimalTriplet(const QColor &color) const
{
    return color.name(QColor::HexRgb);
}

QColor JovConfig::nameToColor(const QString &name) const
{
    return QColor::fromString(name);
}

int JovConfig::contentStretchByText(const QString &text) const
{
    return JovDefs::contentStretchByText(text);
}

QString JovConfig::contentStretchTextByNumber(int number) const
{
    return JovDefs::contentStretchTextByNumber(number);
}

void JovConfig::forceEmitPropertyChanged(const QString &propertyName)
{
    if (propertyName == QStringLiteral("name"))
        emit nameChanged();
}

QRectF JovConfig::pinnedMonitorRect() const
{
    QReadLocker locker(&m_lock);
    return QRectF(m_pinnedWindow.monitorRect());
}

QRectF JovConfig::pinnedWindowRect() const
{
    QReadLocker locker(&m_lock);
    return QRectF(m_pinnedWindow.windowRect());
}

int JovConfig::pinnedMonitorDpi() const
{
    QReadLocker locker(&m_lock);
    return m_pinnedWindow.monitorDpi();
}

QString JovConfig::manualVersion() const
{
    const QStringList parts = ProgramVersion.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    return parts.at(0) + parts.at(1);
}

QString JovConfig::getDefaultSchedulePath() const
{
    const JovConfig *process = instance();
    const QString folder = process ? process->dirPath() : dirPath();
    return QDir(folder).absoluteFilePath(QStringLiteral("schedule.qxscd"));
}

// ---- Signals on request ----

void JovConfig::raiseAllPropertySignals()
{
    const int directions = transDirections();
    const int type = transTypeNumber();
    emit durationChanged(duration());
    emit transDurationChanged(transDuration());
    emit dataDirPathChanged(dataDirPath());
    emit backgroundColorTextChanged(backgroundColorText());
    emit dataDirPathValidationChanged(dataDirPathValidation());
    emit transTypeNumberChanged(type);
    emit changeTransDirectionModelRequested(JovTransition::getTypeNameValue(type).directionMask, directions);
    emit contentStretchChanged(contentStretch());
    emit navigationEnabledChanged(navigationEnabled());
    emit transColorTextChanged(transColorText());
    emit httpCacheTypeChanged(httpCacheType());
    emit pdfOnlyFirstPageChanged(pdfOnlyFirstPage());
    emit correctingImageOrientationWithExifChanged(correctingImageOrientationWithExif());
    emit motionEffectDefaultScalingFactorChanged(motionEffectDefaultScalingFactor());
    emit motionEffectScalingFactorChanged(motionEffectScalingFactor());
    emit motionEffectTypeChanged(motionEffectType());
    emit motionEffectDirectionChanged(motionEffectDirection());
    emit motionEffectResizeTypeChanged(motionEffectResizeType());
}

void JovConfig::raiseWindowPositionSignals()
{
    emit windowRectChanged(windowRect());
    emit windowStateChanged(windowState());
}

// ---- Setter helpers ----

void JovConfig::applyColorText(const QString &text, bool transition)
{
    const QString before = transition ? transColorText() : backgroundColorText();
    if (text == before)
        return;
    const QColor color = QColor::fromString(text);
    if (transition)
        setTransColor(color);
    else
        setBackgroundColor(color);
    // announce the text the getter gives ("#FF0000" is held as "#ff0000"), and only when it changed
    const QString after = transition ? transColorText() : backgroundColorText();
    if (after == before)
        return;
    if (transition)
        emit transColorTextChanged(after);
    else
        emit backgroundColorTextChanged(after);
}

void JovConfig::applyUsingFFmpeg(bool enabled)
{
    qputenv(MediaBackendVariable.constData(),
        enabled ? QByteArrayLiteral("ffmpeg") : JovDefs::PlatformMediaBackend.toUtf8());
}

// ---- Settings groups ----

QVariantMap JovConfig::getMapFromJsonStringOfWindow(const QByteArray &json)
{
    QJsonObject object;
    if (!parseObject(json, &object))
        return {};
    using namespace JovDefs;
    const QStringList keys { NameStrs::Rect, NameStrs::State, NameStrs::Topmost, NameStrs::WindowPinning,
        NameStrs::PinnedWindow };
    QVariantMap map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        if (key.isEmpty())
            continue;
        if (key != NameStrs::Rect) {
            map.insert(key, it.value().toVariant());
            continue;
        }
        const QJsonObject rect = it.value().toObject();
        const int width = rect.value(QStringLiteral("width")).toInt(0);
        const int height = rect.value(QStringLiteral("height")).toInt(0);
        if (width < 1 || height < 1) {
            map.insert(key, getDefaultWindowRect());
            continue;
        }
        map.insert(key,
            QRect(rect.value(QStringLiteral("x")).toInt(0), rect.value(QStringLiteral("y")).toInt(0), width,
                height));
    }
    return map;
}

QByteArray JovConfig::getJsonStringOfWindowFromMap(const QVariantMap &map)
{
    using namespace JovDefs;
    QJsonObject object;
    object.insert(NameStrs::Rect, rectObject(map.value(NameStrs::Rect).toRect()));
    object.insert(NameStrs::State, map.value(NameStrs::State).toInt());
    object.insert(NameStrs::Topmost, map.value(NameStrs::Topmost).toBool());
    const bool pinning = map.value(NameStrs::WindowPinning).toBool();
    object.insert(NameStrs::WindowPinning, pinning);
    if (pinning) {
        const QVariant pinned = map.value(NameStrs::PinnedWindow);
        JovPinnedWindowInfo info;
        if (pinned.metaType() == QMetaType::fromType<JovPinnedWindowInfo>())
            info = pinned.value<JovPinnedWindowInfo>();
        else if (pinned.isValid())
            info = JovPinnedWindowInfo::fromJsonValue(QJsonValue::fromVariant(pinned));
        object.insert(NameStrs::PinnedWindow, info.toJsonObject());
    }
    return compact(object);
}

bool JovConfig::getTopmostFromJsonString(const QByteArray &json)
{
    return getMapFromJsonStringOfWindow(json).value(JovDefs::NameStrs::Topmost).toBool();
}

QByteArray JovConfig::getJsonStringOfWindow() const
{
    using namespace JovDefs;
    QVariantMap map;
    map.insert(NameStrs::Rect, m_windowRect);
    map.insert(NameStrs::State, int(m_windowState));
    map.insert(NameStrs::Topmost, m_topmost);
    map.insert(NameStrs::WindowPinning, m_windowPinning);
    map.insert(NameStrs::PinnedWindow, QVariant::fromValue(m_pinnedWindow));
    return getJsonStringOfWindowFromMap(map);
}

void JovConfig::setParamsOfWindowFromJsonString(const QByteArray &json)
{
    using namespace JovDefs;
    const QVariantMap map = getMapFromJsonStringOfWindow(json);
    // the map holds the JSON values as read: convert them with the JSON rules
    auto value = [&map](const QString &key) { return QJsonValue::fromVariant(map.value(key)); };
    if (map.contains(NameStrs::Rect))
        setWindowRect(map.value(NameStrs::Rect).toRect());
    if (map.contains(NameStrs::State))
        setWindowState(Qt::WindowState(value(NameStrs::State).toInt(0)));
    if (map.contains(NameStrs::Topmost))
        setTopmost(value(NameStrs::Topmost).toBool(false));
    if (map.contains(NameStrs::WindowPinning)) {
        const bool pinning = value(NameStrs::WindowPinning).toBool(false);
        if (pinning && map.contains(NameStrs::PinnedWindow))
            setPinnedWindow(JovPinnedWindowInfo::fromJsonValue(value(NameStrs::PinnedWindow)), false);
        setWindowPinning(pinning);
    }
}

QByteArray JovConfig::getJsonStringOfBasic() const
{
    using namespace JovDefs;
    QJsonObject object;
    object.insert(NameStrs::Dir, dataDirPath());
    object.insert(NameStrs::DirectoryHierarchyDepth, m_directoryHierarchyDepth);
    object.insert(NameStrs::Theme, m_themeStyle);
    object.insert(NameStrs::ShufflePlayback, m_shufflePlayback);
    object.insert(NameStrs::DataDirPathValidation, m_dataDirPathValidation);
    object.insert(NameStrs::UsingSchedule, m_usingSchedule);
    object.insert(NameStrs::UseDefaultPathIfEmptySchedule, m_useDefaultPathIfEmptySchedule);
    object.insert(NameStrs::UseDefaultScheduleFile, m_useDefaultScheduleFile);
    object.insert(NameStrs::SchedulePath, m_schedulePath);
    object.insert(NameStrs::ScheduleFilePathValidation, m_scheduleFilePathValidation);
    object.insert(NameStrs::HolidayInSchedule, m_holidayInSchedule);
    object.insert(NameStrs::Logging, m_enableLogging);
    object.insert(NameStrs::LogFolderPath, m_logFolderPath);
    object.insert(NameStrs::LogFolderPathValidation, m_logFolderPathValidation);
    object.insert(NameStrs::LogRetentionDays, m_logRetentionDays);
    object.insert(NameStrs::LogContentStart, m_logContentStart);
    return compact(object);
}

void JovConfig::setParamsOfBasicFromJsonString(const QByteArray &json)
{
    QJsonObject object;
    if (!parseObject(json, &object))
        return;
    using namespace JovDefs;
    const QStringList keys { NameStrs::Dir, NameStrs::DirectoryHierarchyDepth, NameStrs::Theme,
        NameStrs::ShufflePlayback, NameStrs::DataDirPathValidation, NameStrs::UsingSchedule,
        NameStrs::UseDefaultPathIfEmptySchedule, NameStrs::UseDefaultScheduleFile, NameStrs::SchedulePath,
        NameStrs::ScheduleFilePathValidation, NameStrs::HolidayInSchedule, NameStrs::Logging,
        NameStrs::LogFolderPath, NameStrs::LogFolderPathValidation, NameStrs::LogRetentionDays,
        NameStrs::LogContentStart };

    bool usingSchedule = false;
    bool useDefaultScheduleFile = true;
    QString schedulePath;
    bool scheduleFilePathValidation = true;
    bool holidayInSchedule = true;
    bool enableLogging = false;
    QString logFolderPath;
    bool logFolderPathValidation = true;
    int logRetentionDays = 31;
    bool useDefaultPathIfEmptySchedule = true;
    bool logContentStart = false;

    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        const QJsonValue value = it.value();
        if (key == NameStrs::Dir) {
            setDataDirPath(value.toString());
        } else if (key == NameStrs::DirectoryHierarchyDepth) {
            const int depth = value.toInt(1);
            setDirectoryHierarchyDepth(depth < 2 ? 1 : depth);
        } else if (key == NameStrs::Theme) {
            setThemeStyle(value.toInt(0));
        } else if (key == NameStrs::ShufflePlayback) {
            setShufflePlayback(value.toBool(false));
        } else if (key == NameStrs::DataDirPathValidation) {
            setDataDirPathValidation(value.toBool(false));
        } else if (key == NameStrs::UsingSchedule) {
            usingSchedule = value.toBool(false);
        } else if (key == NameStrs::UseDefaultPathIfEmptySchedule) {
            useDefaultPathIfEmptySchedule = value.toBool(true);
        } else if (key == NameStrs::UseDefaultScheduleFile) {
            useDefaultScheduleFile = value.toBool(true);
        } else if (key == NameStrs::SchedulePath) {
            schedulePath = value.toString();
        } else if (key == NameStrs::ScheduleFilePathValidation) {
            scheduleFilePathValidation = value.toBool(true);
        } else if (key == NameStrs::HolidayInSchedule) {
            holidayInSchedule = value.toBool(true);
        } else if (key == NameStrs::Logging) {
            enableLogging = value.toBool(false);
        } else if (key == NameStrs::LogFolderPath) {
            logFolderPath = value.toString();
        } else if (key == NameStrs::LogFolderPathValidation) {
            logFolderPathValidation = value.toBool(true);
        } else if (key == NameStrs::LogRetentionDays) {
            logRetentionDays = value.toInt(31);
        } else if (key == NameStrs::LogContentStart) {
            logContentStart = value.toBool(false);
        }
    }
    if (schedulePath.isEmpty())
        schedulePath = getDefaultSchedulePath();
    if (logFolderPath.isEmpty())
        logFolderPath = JovLog::defaultBaseDeirectoryPath();

    setSchedulePath(schedulePath);
    setUsingSchedule(usingSchedule);
    setUseDefaultScheduleFile(useDefaultScheduleFile);
    setScheduleFilePathValidation(scheduleFilePathValidation);
    setHolidayInSchedule(holidayInSchedule);
    setEnableLogging(enableLogging);
    setLogFolderPath(logFolderPath);
    setLogFolderPathValidation(logFolderPathValidation);
    setLogRetentionDays(logRetentionDays);
    setUseDefaultPathIfEmptySchedule(useDefaultPathIfEmptySchedule);
    setLogContentStart(logContentStart);

    // the logger is process-wide: only the process's own record may move it
    if (instance() == this)
        JovLog::setBaseDirectory(logFolderPath);
}

QByteArray JovConfig::getJsonStringOfContent() const
{
    using namespace JovDefs;
    QJsonObject object;
    object.insert(NameStrs::Duration, m_duration);
    object.insert(NameStrs::DurationIncrementOnePerTenSec, m_durationIncrementOnePerTenSec);
    object.insert(NameStrs::VideoOwnDuration, m_videoUseOwnDuration);
    object.insert(NameStrs::BackgourndColor, storedColorText(m_backgroundColor));
    object.insert(NameStrs::ExtractingDurationEmbededInName, m_extractingDurationEmbeddedInName);
    return compact(object);
}

void JovConfig::setParamsOfContentFromJsonString(const QByteArray &json)
{
    QJsonObject object;
    if (!parseObject(json, &object))
        return;
    using namespace JovDefs;
    const QStringList keys { NameStrs::Duration, NameStrs::DurationIncrementOnePerTenSec,
        NameStrs::VideoOwnDuration, NameStrs::BackgourndColor, NameStrs::ExtractingDurationEmbededInName };
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        const QJsonValue value = it.value();
        if (key == NameStrs::Duration)
            setDuration(value.toInt(0));
        else if (key == NameStrs::DurationIncrementOnePerTenSec)
            setDurationIncrementOnePerTenSec(value.toBool(false));
        else if (key == NameStrs::VideoOwnDuration)
            setVideoUseOwnDuration(value.toBool(false));
        else if (key == NameStrs::BackgourndColor)
            setBackgroundColor(QColor::fromString(value.toString()));
        else if (key == NameStrs::ExtractingDurationEmbededInName)
            setExtractingDurationEmbeddedInName(value.toBool(true));
    }
}

QByteArray JovConfig::getJsonStringOfTransition() const
{
    using namespace JovDefs;
    QJsonObject object;
    object.insert(NameStrs::Type, m_transition.typeNumber());
    object.insert(NameStrs::Duration, m_transition.duration());
    object.insert(NameStrs::Direction, m_transition.directions());
    object.insert(NameStrs::TransitionColor, storedColorText(m_transition.color()));
    object.insert(NameStrs::TransitionAngle, m_transition.angle());
    object.insert(NameStrs::DisableHeadTransitionOnVideo, m_disableHeadTransitionOnVideo);
    return compact(object);
}

void JovConfig::setParamsOfTransitionFromJsonString(const QByteArray &json)
{
    QJsonObject object;
    if (!parseObject(json, &object))
        return;
    using namespace JovDefs;
    const QStringList keys { NameStrs::Type, NameStrs::Duration, NameStrs::Direction,
        NameStrs::TransitionColor, NameStrs::TransitionAngle, NameStrs::DisableHeadTransitionOnVideo };
    JovTransition transition;
    bool hasDirection = false;
    int direction = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        const QJsonValue value = it.value();
        if (key == NameStrs::Type) {
            transition.setTypeNumber(value.toInt(0));
        } else if (key == NameStrs::Duration) {
            transition.setDuration(value.toInt(0));
        } else if (key == NameStrs::Direction) {
            hasDirection = true;
            direction = value.toInt(0);
        } else if (key == NameStrs::TransitionColor) {
            transition.setColor(QColor::fromString(value.toString()));
        } else if (key == NameStrs::TransitionAngle) {
            transition.setAngle(value.toDouble(0.0));
        } else if (key == NameStrs::DisableHeadTransitionOnVideo) {
            setDisableHeadTransitionOnVideo(value.toBool(false));
        }
    }
    // last, so that the result does not depend on the key order
    if (hasDirection)
        transition.setDirections(direction);
    QWriteLocker locker(&m_lock);
    m_transition = transition;
}

QByteArray JovConfig::getJsonStringOfMotionEffect() const
{
    using namespace JovDefs;
    QJsonObject object;
    object.insert(NameStrs::Type, int(m_motionEffect.animationType()));
    object.insert(NameStrs::Duration, m_motionEffect.duration());
    object.insert(NameStrs::Direction, int(m_motionEffect.direction()));
    object.insert(NameStrs::ScalingFactor, m_motionEffect.scalingFactor());
    object.insert(NameStrs::ResizeType, int(m_motionEffect.resizeType()));
    return compact(object);
}

void JovConfig::setParamsOfMotionEffectFromJsonString(const QByteArray &json)
{
    QJsonObject object;
    if (!parseObject(json, &object))
        return;
    using namespace JovDefs;
    const QStringList keys { NameStrs::Type, NameStrs::Duration, NameStrs::Direction, NameStrs::ScalingFactor,
        NameStrs::ResizeType };
    JovMotionEffect motionEffect;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        const QJsonValue value = it.value();
        if (key == NameStrs::Type)
            motionEffect.setAnimationType(MotionEffect::AnimationType(value.toInt(0)));
        else if (key == NameStrs::Duration)
            motionEffect.setDuration(value.toInt(0));
        else if (key == NameStrs::Direction)
            motionEffect.setDirection(MotionEffect::Direction(value.toInt(0)));
        else if (key == NameStrs::ScalingFactor)
            motionEffect.setScalingFactor(value.toDouble(0.0));
        else if (key == NameStrs::ResizeType)
            motionEffect.setResizeType(MotionEffect::ResizeType(value.toInt(0)));
    }
    setMotionEffect(motionEffect);
}

QByteArray JovConfig::getJsonStringOfOthers() const
{
    using namespace JovDefs;
    QJsonArray keys;
    for (const ModifierName &modifier : ModifierNames) {
        if (m_keysForToShowControlBar.testFlag(modifier.bit))
            keys.append(modifier.name);
    }
    QJsonObject object;
    object.insert(NameStrs::ContentStretch, m_contentStretch);
    object.insert(NameStrs::HideCursor, m_hideCursor);
    object.insert(NameStrs::Muted, m_muted);
    object.insert(NameStrs::ContrastAdjustmentBt2020, m_contrastAdjustmentBt2020);
    object.insert(NameStrs::Navigation, m_navigationEnabled);
    object.insert(NameStrs::HttpCacheType, m_httpCacheType);
    object.insert(NameStrs::PdfOnlyFirstPage, m_pdfOnlyFirstPage);
    object.insert(NameStrs::VideoWidget, m_videoWidgetEnabled);
    object.insert(NameStrs::UsingFFmpeg, m_usingFFmpeg);
    object.insert(NameStrs::TrackpadGestureResizing, m_trackpadGestureResizing);
    object.insert(NameStrs::CorrectingImageOrientationWithExif, m_correctingImageOrientationWithExif);
    object.insert(NameStrs::ExpandVidePlaybackBuffer, m_expandVideoPlaybackBuffer);
    object.insert(NameStrs::HideControlBarAtRegularIntervals, m_hideControlBarAtRegularIntervals);
    object.insert(NameStrs::PreventMonitorPowerOff, m_preventMonitorPowerOff);
    object.insert(NameStrs::KeysReuiredToShowControlBar, m_keysRequiredToShowControlBar);
    object.insert(NameStrs::KeysForToShowControlBar, keys);
    return compact(object);
}

void JovConfig::setParamsOfOthersFromJsonString(const QByteArray &json)
{
    QJsonObject object;
    if (!parseObject(json, &object))
        return;
    using namespace JovDefs;
    const QStringList keys { NameStrs::ContentStretch, NameStrs::HideCursor, NameStrs::Muted,
        NameStrs::ContrastAdjustmentBt2020, NameStrs::Navigation, NameStrs::HttpCacheType,
        NameStrs::PdfOnlyFirstPage, NameStrs::VideoWidget, NameStrs::UsingFFmpeg,
        NameStrs::TrackpadGestureResizing, NameStrs::CorrectingImageOrientationWithExif,
        NameStrs::ExpandVidePlaybackBuffer, NameStrs::HideControlBarAtRegularIntervals,
        NameStrs::PreventMonitorPowerOff, NameStrs::KeysReuiredToShowControlBar,
        NameStrs::KeysForToShowControlBar };
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        const QJsonValue value = it.value();
        if (key == NameStrs::ContentStretch)
            setContentStretch(value.toInt(0));
        else if (key == NameStrs::HideCursor)
            setHideCursor(value.toBool(false));
        else if (key == NameStrs::Muted)
            setMuted(value.toBool(false));
        else if (key == NameStrs::ContrastAdjustmentBt2020)
            setContrastAdjustmentBt2020(value.toBool(false));
        else if (key == NameStrs::Navigation)
            setNavigationEnabled(value.toBool(false));
        else if (key == NameStrs::HttpCacheType)
            setHttpCacheType(value.toInt(0));
        else if (key == NameStrs::PdfOnlyFirstPage)
            setPdfOnlyFirstPage(value.toBool(false));
        else if (key == NameStrs::VideoWidget)
            setVideoWidgetEnabled(false);
        else if (key == NameStrs::UsingFFmpeg)
            setUsingFFmpeg(value.toBool(false));
        else if (key == NameStrs::TrackpadGestureResizing)
            setTrackpadGestureResizing(value.toBool(false));
        else if (key == NameStrs::CorrectingImageOrientationWithExif)
            setCorrectingImageOrientationWithExif(value.toBool(false));
        else if (key == NameStrs::ExpandVidePlaybackBuffer)
            setExpandVideoPlaybackBuffer(value.toBool(false));
        else if (key == NameStrs::HideControlBarAtRegularIntervals)
            setHideControlBarAtRegularIntervals(value.toBool(false));
        else if (key == NameStrs::PreventMonitorPowerOff)
            setPreventMonitorPowerOff(value.toBool(false));
        else if (key == NameStrs::KeysReuiredToShowControlBar)
            setKeysRequiredToShowControlBar(value.toBool(false));
        else if (key == NameStrs::KeysForToShowControlBar)
            setKeysForToShowControlBar(modifiersFromJson(value));
    }
}

} // namespace Pyra
