/*
 * Holds one window's settings as a record with locked getters and change signals, and moves them
 * to and from one row of an SQLite database, with an INI file as the older source. A read goes
 * through readFromDataBase(), which asks storeStep() what to do and applies the JSON groups inside
 * a LoadScope, so that signals wait until endLoad(). A write goes through writeColumns() to
 * writeRow(). Both directions share m_seenRow and m_storedGroups, which tell the user's own
 * changes from those of other windows and have to be updated together. Timers repeat reads and
 * writes that failed, and writeBeforeQuit() makes the last attempt. The folder has to be given
 * with setDirPath() first, since the database path is built from it.
 */
#include "JovConfig.h"

#include "JovCommon.h"
#include "JovDatabase.h"
#include "JovLog.h"
#include "MacOSAutoStart.h"
#include "MacOSUuid.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSqlError>
#include <QStandardPaths>
#include <QTimer>

#include <cmath>
#include <limits>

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

// Points at the process's own record without owning it. Further records may exist beside it, so
// code that acts on process-wide things, such as moving the log folder, first checks that
// instance() is the record at hand.
QAtomicPointer<JovConfig> JovConfig::s_instance;

namespace {

const QByteArray MediaBackendVariable = QByteArrayLiteral("QT_MEDIA_BACKEND");

// #rrggbb of a colour; "#000000" for an invalid one.
QString colorText(const QColor &color)
{
    // Alpha is dropped: half transparent red (#80ff0000) reads as "#ff0000". Two colours that
    // differ in alpha alone therefore have the same text, which is why colour and text are
    // announced separately.
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("#000000");
}

// #aarrggbb of a colour as stored; opaque black for an invalid one.
QString storedColorText(const QColor &color)
{
    // Unlike colorText(), keeps alpha, so that a half transparent red goes into the row as
    // "#80ff0000" and QColor::fromString() gives the same colour back.
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("#ff000000");
}

// The parsed object, or false when the text is not JSON (a non-object counts as empty).
bool parseObject(const QByteArray &json, QJsonObject *object)
{
    // Empty input is a parse error as well, so an empty or NULL column gives false and leaves
    // *object untouched, while "[]" gives true with an empty object. The loaders rely on this
    // difference: false means leave the settings alone.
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
    // Returns the listed spelling rather than the one found, so that callers can go on with a
    // plain ==. The first match wins, hence two keys of one group must differ in more than case.
    for (const QString &known : keys) {
        if (key.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    return {};
}

// One-line JSON for a database column. QJsonObject keeps its members sorted by key, so the order
// of the insert() calls in the writers has no effect on the text.
QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Stores size rather than right and bottom edges; getMapFromJsonStringOfWindow() reads the same
// four members back.
QJsonObject rectObject(const QRect &rect)
{
    return QJsonObject { { QStringLiteral("x"), rect.x() }, { QStringLiteral("y"), rect.y() },
        { QStringLiteral("width"), rect.width() }, { QStringLiteral("height"), rect.height() } };
}

struct ModifierName
{
    // A reference, so the table copies no text; the string it names has to outlive the table.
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

// The settings groups (columns of the table) and the keys each one's writer writes.
const QStringList &groupColumns()
{
    using namespace JovDefs;
    // A column listed here is treated as a JSON group: it gets a baseline in forgetStoredGroups()
    // and is merged key by key. A new group also needs its keys in groupKeys() and a branch in
    // both ownGroup() and setGroupFromJson().
    static const QStringList columns { GroupStrs::Window, GroupStrs::Basic, GroupStrs::Content,
        GroupStrs::Transition, GroupStrs::MotionEffect, GroupStrs::Others };
    return columns;
}

const QStringList &groupKeys(const QString &column)
{
    using namespace JovDefs;
    // A setting has to be listed here to travel at all: the loaders resolve names against this
    // list, applyGroup() merges along it and storedGroupText() writes along it. A key found in the
    // stored text but not listed is carried along unchanged, so keys written by another program
    // version survive a save.
    static const QHash<QString, QStringList> keys {
        { GroupStrs::Window,
            { NameStrs::Rect, NameStrs::State, NameStrs::Topmost, NameStrs::WindowPinning,
                NameStrs::PinnedWindow } },
        { GroupStrs::Basic,
            { NameStrs::Dir, NameStrs::DirectoryHierarchyDepth, NameStrs::Theme, NameStrs::ShufflePlayback,
                NameStrs::DataDirPathValidation, NameStrs::UsingSchedule, NameStrs::UseDefaultPathIfEmptySchedule,
                NameStrs::UseDefaultScheduleFile, NameStrs::SchedulePath, NameStrs::ScheduleFilePathValidation,
                NameStrs::HolidayInSchedule, NameStrs::Logging, NameStrs::LogFolderPath,
                NameStrs::LogFolderPathValidation, NameStrs::LogRetentionDays, NameStrs::LogContentStart } },
        { GroupStrs::Content,
            { NameStrs::Duration, NameStrs::DurationIncrementOnePerTenSec, NameStrs::VideoOwnDuration,
                NameStrs::BackgourndColor, NameStrs::ExtractingDurationEmbededInName } },
        { GroupStrs::Transition,
            { NameStrs::Type, NameStrs::Duration, NameStrs::Direction, NameStrs::TransitionColor,
                NameStrs::TransitionAngle, NameStrs::DisableHeadTransitionOnVideo } },
        { GroupStrs::MotionEffect,
            { NameStrs::Type, NameStrs::Duration, NameStrs::Direction, NameStrs::ScalingFactor,
                NameStrs::ResizeType } },
        { GroupStrs::Others,
            { NameStrs::ContentStretch, NameStrs::HideCursor, NameStrs::Muted, NameStrs::ContrastAdjustmentBt2020,
                NameStrs::Navigation, NameStrs::HttpCacheType, NameStrs::PdfOnlyFirstPage, NameStrs::VideoWidget,
                NameStrs::UsingFFmpeg, NameStrs::TrackpadGestureResizing,
                NameStrs::CorrectingImageOrientationWithExif, NameStrs::ExpandVidePlaybackBuffer,
                NameStrs::HideControlBarAtRegularIntervals, NameStrs::PreventMonitorPowerOff,
                NameStrs::KeysReuiredToShowControlBar, NameStrs::KeysForToShowControlBar } },
    };
    // Static, so that the reference returned for an unknown column stays valid after the call.
    static const QStringList none;
    const auto it = keys.constFind(column);
    return it == keys.cend() ? none : *it;
}

// A stored group text as an object; false when it is no JSON (a non-object counts as empty).
bool storedObject(const QVariant &stored, QJsonObject *object)
{
    // A NULL column becomes empty bytes, which do not parse, so it gives false. A stored "{}"
    // gives true with no members.
    return parseObject(stored.isNull() ? QByteArray() : stored.toByteArray(), object);
}

// The value a reader takes for the key: that of the last member naming it without regard to case.
QJsonValue memberOf(const QJsonObject &object, const QString &key)
{
    // Members come sorted by key, so with both "Duration" and "duration" present the lower-case
    // one is met last and wins. The setParams loaders walk the object in the same order and
    // overwrite as they go, so both agree on the value. The result is Undefined, not null, when no
    // member matches.
    QJsonValue value(QJsonValue::Undefined);
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            value = it.value();
    }
    return value;
}

void removeMembers(QJsonObject &object, const QString &key)
{
    // Walks the copy that keys() returns, since the object shrinks meanwhile. Every spelling has
    // to go: if an old "duration" stayed beside a new "Duration", memberOf() would go on returning
    // the old value.
    for (const QString &name : object.keys()) {
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            object.remove(name);
    }
}

Qt::KeyboardModifiers modifiersFromJson(const QJsonValue &value)
{
    // Elements that are not text or match no known name are skipped. An array naming Alt and Shift
    // gives both bits; an empty array, a non-array or nothing but unknown names gives Control, so
    // the result always holds at least one modifier. By default Qt reports the Command key of a
    // Mac as ControlModifier.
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

// Applies a read as one change: see beginLoad() and endLoad().
struct JovConfig::LoadScope
{
    // Tied to a C++ scope so that each early return of a reader also ends the load. Scopes nest,
    // as when load() calls readFromDataBase(); the outermost one announces the changes. Copying is
    // off because a second destructor would end the load twice.
    explicit LoadScope(JovConfig &config)
        : config(config)
    {
        config.beginLoad();
    }
    ~LoadScope() { config.endLoad(); }
    LoadScope(const LoadScope &) = delete;
    LoadScope &operator=(const LoadScope &) = delete;
    JovConfig &config;
};

JovConfig::JovConfig(QObject *parent)
    : QObject(parent)
{
    // Set up in a local object and assigned as a whole. These are the values a new record starts
    // with; loadFromFile() has its own default of 500 for a file without a duration.
    JovTransition transition;
    transition.setDuration(800);
    transition.setTypeNumber(JovDefs::TransitionType_Fade);
    m_transition = transition;

    m_dataDirPath = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    m_appFontFamily = QGuiApplication::font().family();
    m_uuid = MacOSUuid::getUuidString();

    // The first record built becomes the process's own. Records built later find the pointer taken
    // and leave it, so temporary ones do not displace it.
    s_instance.testAndSetOrdered(nullptr, this);
    setupTableColumnes();
    setupParamTypes();
    // Has to come after the defaults above: it serialises the present values as the baseline for
    // "not changed by the user". A default set afterwards would look like a user's change at the
    // first read, and the stored value would not be taken for it.
    forgetStoredGroups();

    // Connected to the member object itself. Loads and copies assign into that object and do not
    // replace it, so the connection lasts as long as the record.
    connect(&m_transition, &JovTransition::directionsChanged, this,
        [](int directions) { qDebug() << "Transiition Direction Changed: " << directions; });
}

JovConfig::~JovConfig()
{
    // Clears the pointer if it still names this record; one set since by setInstance() stays.
    s_instance.testAndSetOrdered(this, nullptr);
}

JovConfig *JovConfig::instance()
{
    // May be null before the first record is built and after the process's own one is gone, so
    // callers have to check it.
    return s_instance.loadAcquire();
}

void JovConfig::setInstance(JovConfig *config)
{
    // Replaces the pointer whatever it held, without deleting the former record. The acquire in
    // instance() pairs with this release, so a thread that gets the pointer also sees the record
    // as it was built.
    s_instance.storeRelease(config);
}

// ---- Properties ----

int JovConfig::themeStyle() const
{
    return read(m_themeStyle);
}

void JovConfig::setThemeStyle(int style)
{
    // The shape of most setters here: the signal goes out after store() has returned true, so a
    // slot that reads the property finds the new value. During a load the object's signals are
    // blocked and endLoad() announces the net change instead.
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
    // The getter converts the separators while the signal of the setter carries the path as it was
    // given. On macOS both forms are the same.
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
    // An unchanged value returns before the launch agent is looked at, so setting the same flag
    // twice touches no file.
    if (!store(m_autoStart, enabled))
        return;
    emit autoStartChanged(enabled);
    // sub windows are started by the main window; only the main window has a launch agent
    if (validateAsSubId(id()))
        return;
    // Creates an agent only where none is switched on yet. This lets readFromDataBase() pass the
    // agent's own state through this setter: with the agent on, the list is not empty and nothing
    // is written; with it off, the removal finds nothing to delete. Blocked signals do not hold
    // back this file work, so it also happens during a load.
    if (!enabled)
        removeAutoStartShortcut();
    else if (getAutoStartShortcuts().isEmpty())
        createAutoStartShortcut();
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
    // The transition is one compound object, so its parts are read under m_lock directly and not
    // through read(). The motion effect getters do the same.
    QReadLocker locker(&m_lock);
    return m_transition.duration();
}

void JovConfig::setTransDuration(int duration)
{
    if (m_transition.duration() == duration)
        return;
    {
        // The inner block ends the write lock before the signal goes out. A directly connected
        // slot that reads a property takes m_lock for reading and would wait forever if the lock
        // were still held here. The other transition and motion effect setters follow the same
        // order.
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
    // While the setters are locked, a write from the settings pane is dropped without a signal,
    // but values applied by a load pass.
    if ((m_setterLocked && !loading()) || m_transition.directions() == directions)
        return;
    // Taken before the change, because the test below has to compare with what the transition
    // really kept. If it replaces the requested direction by the one it already had, nothing is
    // announced.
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
    if ((m_setterLocked && !loading()) || m_transition.typeNumber() == typeNumber)
        return;
    {
        QWriteLocker locker(&m_lock);
        m_transition.setTypeNumber(typeNumber);
    }
    // Sends what the transition holds after the call, not the argument.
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
    // NaN is unequal to everything, itself included, so setting NaN is stored and announced each
    // time, even over NaN. Equal numbers return here; 0.0 and -0.0 count as equal.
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
    // the lock drops what the settings pane writes while it is built, never a read of the row
    if (m_setterLocked && !loading())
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
    // The rectangle still reaches the row with the next write of the Window group, since
    // getJsonStringOfWindow() reads the same field.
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
    // A fixed list; nothing is detected at run time.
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
    // Tests the bit instead of comparing, so that a value combined from several state flags still
    // counts as maximized.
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
    // Compares relative to the size of the numbers, so a difference from rounding, such as 1.2
    // against 1.2000000000000002, is no change. If one side is 0, just an exact 0 counts as equal.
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
    // Replaces the whole effect and sends no signal; applyMotionEffect() wraps this call and
    // announces the parts that differ.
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
    // An id that fails the check is ignored without a message, and the record keeps the former
    // one.
    if (!validateId(id))
        return;
    // An empty id and the main id stand for the same row. When readFromDataBase() turns an empty
    // id into WID000000001, both sides of the comparison below are WID000000001 and what was read
    // so far stays known.
    const auto rowOf = [](const QString &windowId) { return windowId.isEmpty() ? CONFIG_ID_MAIN : windowId; };
    const QString rowBefore = rowOf(m_id);
    if (store(m_id, id)) {
        // another row: its stored values are unknown to this record
        if (rowOf(id) != rowBefore) {
            // With m_seenRow empty the next read counts as a first read. Keeping it would compare
            // the new row with another window's values, and changes would be missed or mistaken.
            m_seenRow.clear();
            forgetStoredGroups();
        }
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
    // A reference into the record, not a copy: what it shows changes with the next
    // setPinnedWindow(), copyFrom() or load.
    return m_pinnedWindow;
}

void JovConfig::setPinnedWindow(const JovPinnedWindowInfo &info, bool withoutSignals)
{
    if (info == m_pinnedWindow)
        return;
    // The three differences have to be worked out before the assignment below overwrites the
    // former value.
    const bool monitorRectChanged = info.monitorRect() != m_pinnedWindow.monitorRect();
    const bool windowRectChanged = info.windowRect() != m_pinnedWindow.windowRect();
    const bool dpiChanged = info.monitorDpi() != m_pinnedWindow.monitorDpi();
    {
        QWriteLocker locker(&m_lock);
        m_pinnedWindow = info;
    }
    // The new value is stored at this point in either case; the flag decides on the signals alone.
    // The signal for the whole goes first, then those for the parts that differ.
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
    // The environment comes first, so a slot of usingFFmpegChanged() already finds the variable
    // set. An unchanged flag returned above and leaves the variable as it is.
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
    // The version part comes from manualVersion(), which gives 30 for program version 3.0.0.0.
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
    if (store(m_dirPath, folder)) {
        // Another folder means another database, so nothing known of the former row may be carried
        // over. If the identity stayed, databaseFileReplaced() would take the new file for a
        // replaced one, and a missing row would be made again as if it had been lost.
        m_seenRow.clear();
        m_databaseFileIdentity.clear();
        forgetStoredGroups();
    }
    // Runs even when the folder is unchanged, so that JovDatabase gets the path also when the
    // record held this folder already.
    setupDatabase();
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
    // While this is set, setContentStretch(), setTransDirections() and setTransTypeNumber() ignore
    // what comes from outside a load, and retryRead() puts its read off. Whoever locks has to
    // unlock, or a pending read waits on.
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
    // Copying onto itself would change nothing, so it returns before taking the lock.
    if (&other == this)
        return;
    // Locks this record alone, so the caller has to keep `other` from changing meanwhile. No
    // signal is sent for what is copied. m_seenRow and m_storedGroups are not copied: they
    // describe what this record last saw in the database, so copied values that differ from them
    // count as changes at the next write.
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
    // An empty id is accepted because it stands for the main window until readFromDataBase() fills
    // it in. Case does not matter for the main id.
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
    // A Pictures folder that is unknown or absent from the disk is passed over in favour of the
    // Documents folder, whose existence is not checked.
    if (!pictures.isEmpty() && QFileInfo::exists(pictures))
        return pictures;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QRect JovConfig::getDefaultWindowRect()
{
    // Without a QGuiApplication there are no screens to ask, so a console or early call takes the
    // fixed rectangle at the origin below.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (!screen)
        return QRect(0, 0, 640, 480);
    const QSize available = screen->availableSize();
    // Centres 640 by 480 in the available size: 1440 by 900 gives x 400 and y 210. A screen
    // narrower than 640 gives a negative x, for example -20 for 600.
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
    // Refuses relative paths even if they exist, and the root folder: "/Users/Shared" passes where
    // it exists, "/" and "Pictures" do not.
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
    // Sends the signal although nothing changed, which makes bindings read the name again. Other
    // property names are ignored.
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
    // Prefers the folder of the process's own record, so that a temporary record names the same
    // schedule file even if its own folder differs or was not set.
    const JovConfig *process = instance();
    const QString folder = process ? process->dirPath() : dirPath();
    return QDir(folder).absoluteFilePath(QStringLiteral("schedule.qxscd"));
}

// ---- Signals on request ----

void JovConfig::raiseAllPropertySignals()
{
    // Type and directions are read before the first signal, so that a slot which writes back to
    // the record cannot change what is sent below.
    const int directions = transDirections();
    const int type = transTypeNumber();
    emit durationChanged(duration());
    emit transDurationChanged(transDuration());
    emit dataDirPathChanged(dataDirPath());
    emit backgroundColorTextChanged(backgroundColorText());
    emit dataDirPathValidationChanged(dataDirPathValidation());
    emit transTypeNumberChanged(type);
    // Carries the direction mask of the type together with the selected directions, and follows
    // the type signal, so a listener can list the possible directions before it selects one.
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
    // Compares texts, not colours. If the record holds #80ff0000, its text is "#ff0000"; giving
    // that same text returns here and the alpha stays.
    const QString before = transition ? transColorText() : backgroundColorText();
    if (text == before)
        return;
    // Text that names no colour gives an invalid one, which the getters show as "#000000". With
    // "#ff0000" held and "#FF0000" given, the first comparison differs, the parsed colour equals
    // the held one, and the second comparison ends the call without a signal.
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

// A load announces the colour and, when it reads differently, its text as well.
void JovConfig::applyBackgroundColor(const QColor &color)
{
    // The texts are compared apart from the colour because a change of alpha alone changes the
    // colour but not its #rrggbb text.
    const QString before = backgroundColorText();
    setBackgroundColor(color);
    const QString after = backgroundColorText();
    if (after != before)
        emit backgroundColorTextChanged(after);
}

void JovConfig::applyUsingFFmpeg(bool enabled)
{
    // Changes the environment of the whole process, not just this record. Qt Multimedia chooses
    // its backend from this variable when it sets one up, so the value has to be in place before
    // the first player is made.
    qputenv(MediaBackendVariable.constData(),
        enabled ? QByteArrayLiteral("ffmpeg") : JovDefs::PlatformMediaBackend.toUtf8());
}

// ---- Settings groups ----

QVariantMap JovConfig::getMapFromJsonStringOfWindow(const QByteArray &json)
{
    // Text that does not parse gives an empty map, which setParamsOfWindowFromJsonString() takes
    // as nothing to apply. The entries are stored under the listed key spelling, whatever case the
    // text used.
    QJsonObject object;
    if (!parseObject(json, &object))
        return {};
    using namespace JovDefs;
    const QStringList &keys = groupKeys(GroupStrs::Window);
    QVariantMap map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = matchKey(it.key(), keys);
        if (key.isEmpty())
            continue;
        // Just the rectangle becomes a Qt type here; the other values stay as JSON variants and
        // are converted by the callers.
        if (key != NameStrs::Rect) {
            map.insert(key, it.value().toVariant());
            continue;
        }
        // Missing or non-numeric members count as 0, so a rectangle without a width or height is
        // refused below and replaced by the default one.
        const QJsonObject rect = it.value().toObject();
        const int width = rect.value(QStringLiteral("width")).toInt(0);
        const int height = rect.value(QStringLiteral("height")).toInt(0);
        const int x = rect.value(QStringLiteral("x")).toInt(0);
        const int y = rect.value(QStringLiteral("y")).toInt(0);
        // a rectangle whose right or bottom edge would overflow is refused like an empty one
        if (width < 1 || height < 1 || qint64(x) + width - 1 > std::numeric_limits<int>::max()
            || qint64(y) + height - 1 > std::numeric_limits<int>::max()) {
            // The sum is made in 64 bits because QRect keeps its right edge as an int. With x
            // 2147483000, a width of 640 ends at 2147483639 and passes; a width of 649 would end
            // at 2147483648, one above the largest int, and lands here.
            map.insert(key, getDefaultWindowRect());
            continue;
        }
        map.insert(key, QRect(x, y, width, height));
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
    // The pinned geometry is written only while pinning is on. After it is switched off the key is
    // absent from the record's own group, and storedGroupText() then removes from the row what
    // this record had stored there.
    if (pinning) {
        const QVariant pinned = map.value(NameStrs::PinnedWindow);
        JovPinnedWindowInfo info;
        // The value may be the record's own type, as getJsonStringOfWindow() supplies it, or plain
        // JSON data from getMapFromJsonStringOfWindow(). Both forms end up in the same object; an
        // absent value gives a default one.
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
    // Missing or unreadable data gives an invalid variant, which converts to false.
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
    // Keys absent from the text leave their setting as it is, since each one is tested with
    // contains() before it is applied.
    const QVariantMap map = getMapFromJsonStringOfWindow(json);
    // the map holds the JSON values as read: convert them with the JSON rules
    auto value = [&map](const QString &key) { return QJsonValue::fromVariant(map.value(key)); };
    if (map.contains(NameStrs::Rect))
        setWindowRect(map.value(NameStrs::Rect).toRect());
    if (map.contains(NameStrs::State))
        applyWindowState(Qt::WindowState(value(NameStrs::State).toInt(0)));
    if (map.contains(NameStrs::Topmost))
        setTopmost(value(NameStrs::Topmost).toBool(false));
    if (map.contains(NameStrs::WindowPinning)) {
        const bool pinning = value(NameStrs::WindowPinning).toBool(false);
        // The geometry goes in before the flag, so the record is not marked as pinned while it
        // still holds the former geometry. With pinning off, a stored geometry is ignored.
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
    const QStringList &keys = groupKeys(GroupStrs::Basic);

    // These settings start from fixed defaults and are all applied after the loop, so a key absent
    // from the text resets its setting. The five handled directly in the loop (folder, depth,
    // theme, shuffle, folder validation) keep the record's value when absent. applyGroup() hands
    // in the merged group, so absence here means that the key is in neither place or was taken out
    // of the row.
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
            // Keeps the depth at 1 or more: -3, 0 and 1 give 1, 4 stays 4, and a value that is no
            // whole number takes the default 1.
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
    // An empty stored path and an absent one mean the same: use the default place. The default is
    // filled in here, so the record itself then holds the full path.
    if (schedulePath.isEmpty())
        schedulePath = getDefaultSchedulePath();
    if (logFolderPath.isEmpty())
        logFolderPath = JovLog::defaultBaseDeirectoryPath();

    // The path is set before the flag that switches the schedule on, so the schedule is not
    // enabled while the former path is still held.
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
    const QStringList &keys = groupKeys(GroupStrs::Content);
    // A value of the wrong JSON type takes the default given to the conversion and does not keep
    // the old setting; an absent key does keep it, since its setter is not called.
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
            applyBackgroundColor(QColor::fromString(value.toString()));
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
    const QStringList &keys = groupKeys(GroupStrs::Transition);
    // Starts from a new object, so type, duration, colour or angle missing from the text fall back
    // to the defaults of JovTransition and not to the record's values. That is why applyGroup()
    // passes the complete merged group. The head transition flag alone starts from the record.
    JovTransition transition;
    // The direction is held back until the loop is done because the transition may replace one
    // that its type does not take. If the direction came before the type, it would be judged
    // against the wrong type.
    bool hasDirection = false;
    int direction = 0;
    bool disableHead = m_disableHeadTransitionOnVideo;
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
            disableHead = value.toBool(false);
        }
    }
    // last, so that the result does not depend on the key order
    if (hasDirection)
        transition.setDirections(direction);
    applyTransition(transition);
    applyDisableHeadTransitionOnVideo(disableHead);
}

// Replaces the held transition as a whole, then announces each of the record's transition
// properties that changed: the type first, so that a page showing it lists the type's
// directions before it selects the stored one.
void JovConfig::applyTransition(const JovTransition &transition)
{
    // The former state is copied because each comparison below needs it after the replacement. The
    // colour text is kept apart, since a change of alpha changes the colour but not its text.
    const JovTransition before = m_transition;
    const QString colorTextBefore = transColorText();
    {
        // One assignment under the lock, so another thread does not meet an object that is half
        // old and half new. The signals follow after the lock is released.
        QWriteLocker locker(&m_lock);
        m_transition = transition;
    }
    if (transition.typeNumber() != before.typeNumber())
        emit transTypeNumberChanged(transition.typeNumber());
    if (transition.directions() != before.directions())
        emit transDirectionsChanged(transition.directions());
    if (transition.duration() != before.duration())
        emit transDurationChanged(transition.duration());
    if (transition.color() != before.color())
        emit transColorChanged(transition.color());
    if (transColorText() != colorTextBefore)
        emit transColorTextChanged(transColorText());
    // Written as "not equal" on purpose of NaN: an angle of NaN counts as changed, as it does in
    // setTransAngle().
    if (!(transition.angle() == before.angle()))
        emit transAngleChanged(transition.angle());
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
    const QStringList &keys = groupKeys(GroupStrs::MotionEffect);
    // Also starts from a new object, so an absent key takes the default of JovMotionEffect and not
    // the value held so far.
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
    applyMotionEffect(motionEffect);
}

// Replaces the held motion effect as a whole and announces the record's properties that changed.
void JovConfig::applyMotionEffect(const JovMotionEffect &motionEffect)
{
    // The copy is needed because setMotionEffect() overwrites the held effect without a signal. A
    // changed duration is stored but not announced here.
    const JovMotionEffect before = m_motionEffect;
    setMotionEffect(motionEffect);
    if (motionEffect.animationType() != before.animationType())
        emit motionEffectTypeChanged(motionEffect.animationType());
    if (motionEffect.direction() != before.direction())
        emit motionEffectDirectionChanged(motionEffect.direction());
    if (motionEffect.resizeType() != before.resizeType())
        emit motionEffectResizeTypeChanged(motionEffect.resizeType());
    // Compares exactly, where setMotionEffectScalingFactor() allows for rounding, so a tiny
    // difference read from the row is announced too.
    if (!(motionEffect.scalingFactor() == before.scalingFactor()))
        emit motionEffectScalingFactorChanged(motionEffect.scalingFactor());
}

// The two settings whose setters stay silent: a load still announces their changes.
void JovConfig::applyWindowState(Qt::WindowState state)
{
    if (store(m_windowState, state))
        emit windowStateChanged(state);
}

void JovConfig::applyDisableHeadTransitionOnVideo(bool disabled)
{
    if (store(m_disableHeadTransitionOnVideo, disabled))
        emit disableHeadTransitionOnVideoChanged(disabled);
}

QByteArray JovConfig::getJsonStringOfOthers() const
{
    using namespace JovDefs;
    // Writes the names in the order of ModifierNames; modifiersFromJson() matches them again
    // without regard to order or case.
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
    const QStringList &keys = groupKeys(GroupStrs::Others);
    // Keys not present leave their setting alone. The stored VideoWidget value is not looked at:
    // that setting is switched off whenever the key is met, as loadFromFile() does too.
    // setContentStretch() obeys the setter lock unless a load is running, which is one reason to
    // apply this group inside a LoadScope.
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

// ---- Settings database ----

QString JovConfig::getDataBaseFilePath() const
{
    // Built from dirPath() at each call, so it follows setDirPath() at once, while JovDatabase
    // learns of the new path through setupDatabase().
    return QStringLiteral("%1/%2").arg(dirPath(), CONFIG_DB_NAME);
}

void JovConfig::setupDatabase()
{
    JovDatabase::setDatabaseFile(getDataBaseFilePath());
}

QSqlDatabase JovConfig::getDataBaseObject() const
{
    return JovDatabase::getDatabase();
}

bool JovConfig::createDataBase(QString *message)
{
    return JovDatabase::createDataBase(message);
}

QVariantMap JovConfig::getMappedParams() const
{
    using namespace JovDefs;
    // The main row is stored under its full id even while the record's id is still empty.
    // ConfigType is 0 for the main window and 1 for a sub window.
    const QString id = m_id.isEmpty() ? CONFIG_ID_MAIN : m_id;
    // The groups go through storedGroupText(), so they hold the stored text with this record's
    // changes merged in, not a fresh dump. UpdateTime is the time of this call, so two calls may
    // give different rows.
    return { { NameStrs::Id, id }, { NameStrs::Enabled, 1 },
        { NameStrs::ConfigType, id.compare(CONFIG_ID_MAIN, Qt::CaseInsensitive) == 0 ? 0 : 1 },
        { NameStrs::Name, m_name }, { NameStrs::Version, ProgramVersion },
        { NameStrs::UpdateTime, getCurrentDateTimeString() }, { NameStrs::AutoStart, m_autoStart },
        { NameStrs::ReferMainSettings, m_referMainSettings },
        { GroupStrs::Window, storedGroupText(GroupStrs::Window) },
        { GroupStrs::Basic, storedGroupText(GroupStrs::Basic) },
        { GroupStrs::Content, storedGroupText(GroupStrs::Content) },
        { GroupStrs::Transition, storedGroupText(GroupStrs::Transition) },
        { GroupStrs::MotionEffect, storedGroupText(GroupStrs::MotionEffect) },
        { GroupStrs::Others, storedGroupText(GroupStrs::Others) } };
}

bool JovConfig::insertValueToDataBase(const QVariantMap &row, QSqlDatabase &db, QString *message)
{
    return JovDatabase::insertValueToDataBase(row, db, message);
}

bool JovConfig::updateDataBase(
    const QVariantMap &values, QSqlDatabase &db, QString *message, bool insertWhenMissing)
{
    // The full row is handed over just when it may be inserted; the empty map stands for not
    // inserting.
    return JovDatabase::updateDataBase(
        values, db, message, insertWhenMissing ? getMappedParams() : QVariantMap());
}

QVariantMap JovConfig::loadAndGetParamsFromDataBase(
    QSqlDatabase &db, const QString &id, QString *message, bool *found)
{
    return JovDatabase::loadAndGetParamsFromDataBase(db, id, message, found);
}

bool JovConfig::saveWindowName()
{
    // A narrow save of one column. With false, a row deleted from a table that is still there is
    // not brought back, and a row not read yet is not written.
    return writeColumns({ JovDefs::NameStrs::Name }, false, nullptr);
}

bool JovConfig::saveAutoStart()
{
    return writeColumns({ JovDefs::NameStrs::AutoStart }, false, nullptr);
}

bool JovConfig::saveWindowInfo(QString *message)
{
    return writeColumns({ JovDefs::GroupStrs::Window }, false, message);
}

bool JovConfig::writeColumns(const QStringList &columns, bool insertWhenMissing, QString *message, bool wait)
{
    // a copy: the columns may be the pending ones, which a done write takes off
    const QStringList written = columns;
    // Works out the complete row and picks the wanted columns from it, so a retry stores the
    // values of that moment and not those of the first attempt.
    const QVariantMap all = getMappedParams();
    QVariantMap values;
    for (const QString &column : written)
        values.insert(column, all.value(column));
    JovDatabase::Trouble trouble = JovDatabase::Trouble::None;
    bool wholeRow = false;
    QString text;
    if (writeRow(values, insertWhenMissing, &text, wait, &trouble, &wholeRow)) {
        // A freshly inserted row holds every column, so nothing is left waiting. Otherwise just
        // the columns written now are taken off, and others that failed earlier stay queued.
        if (wholeRow)
            m_pendingColumns.clear();
        for (const QString &column : written)
            m_pendingColumns.removeAll(column);
        // The wish to insert and the timer end together with the last waiting column. If the wish
        // stayed, a later retry could make a row again that had been deleted on purpose.
        if (m_pendingColumns.isEmpty()) {
            m_pendingInsert = false;
            if (m_writeRetryTimer)
                m_writeRetryTimer->stop();
        }
        noteWriteDone();
        return true;
    }
    if (message)
        *message = text;
    // refused by the record itself (the row is not read yet, or a read is being applied)
    if (trouble == JovDatabase::Trouble::None)
        return false;
    // the GUI thread does not wait for the disk: the values go in once it takes them
    writeLater(written, insertWhenMissing);
    noteWriteFailed(trouble, text);
    return false;
}

void JovConfig::writeLater(const QStringList &columns, bool insertWhenMissing)
{
    // Queues names, not values, and each name once, so ten failed saves of the window position
    // lead to one later write with the newest position.
    for (const QString &column : columns) {
        if (!m_pendingColumns.contains(column))
            m_pendingColumns << column;
    }
    // Sticky: once one caller wanted the row made when missing, a later narrow save does not take
    // that back.
    m_pendingInsert = m_pendingInsert || insertWhenMissing;
    // The names above are still noted during the quit, but no timer is started, since
    // writeBeforeQuit() makes its attempts itself.
    if (m_quitting)
        return;
    startRetryTimer(m_writeRetryTimer, &JovConfig::retryWrite);
    // A new timer comes with the delay for reads, so the delay for writes is set here. It is set
    // only if it differs, because QTimer::setInterval() restarts a running timer, and frequent
    // saves would then push the next attempt further and further away.
    if (m_writeRetryTimer->interval() != m_writeRetryMs)
        m_writeRetryTimer->setInterval(m_writeRetryMs);
}

void JovConfig::startRetryTimer(QTimer *&timer, void (JovConfig::*retry)())
{
    if (m_quitting)
        return;
    // The pointer comes in by reference, so the member is filled on first use and reused later.
    // The record is the timer's parent and deletes it.
    if (!timer) {
        timer = new QTimer(this);
        timer->setInterval(ReadRetryMs);
        connect(timer, &QTimer::timeout, this, retry);
    }
    // A running timer is left alone, so new requests do not postpone the attempt that is already
    // due.
    if (!timer->isActive())
        timer->start();
}

void JovConfig::retryWrite()
{
    // a row not read yet is written once the read that is being retried has taken it
    if (m_pendingColumns.isEmpty() || m_quitting) {
        if (m_writeRetryTimer)
            m_writeRetryTimer->stop();
        return;
    }
    // Returns with the timer still running, so the attempt is repeated. An unread row may be
    // written just when it is to be inserted, which matches the refusal in writeRow().
    if (loading() || (!rowRead() && !m_pendingInsert))
        return;
    writeColumns(m_pendingColumns, m_pendingInsert, nullptr);
}

void JovConfig::remakeRow()
{
    // All columns with insertion allowed, since the whole row has to come from the record.
    writeLater(JovDatabase::columnNames(), true);
    // The caller is still inside a LoadScope, where writeRow() refuses to write. A timer of 0 ms
    // runs once control is back in the event loop and the scope has ended.
    if (!m_quitting)
        QTimer::singleShot(0, this, &JovConfig::retryWrite);
}

void JovConfig::noteWriteFailed(JovDatabase::Trouble trouble, const QString &detail)
{
    using Trouble = JovDatabase::Trouble;
    // m_writeTrouble stays set from the first failure until noteWriteDone() finds nothing waiting,
    // so this is true once per spell of trouble. m_troubleSince then measures the whole spell.
    const bool firstFailure = m_writeTrouble == Trouble::None;
    if (firstFailure)
        m_troubleSince.start();
    m_writeTrouble = trouble;
    // a held database waits a second; a disk that does not take the write waits longer each time
    m_writeRetryMs = firstFailure || trouble == Trouble::Held ? WriteRetryFirstMs
                                                              : qMin(m_writeRetryMs * 2, WriteRetryLongestMs);
    // writeColumns() has started the timer already, with the former delay. With a disk that
    // refuses writes the delay is the first value, then twice, then four times that, up to
    // WriteRetryLongestMs; a held database goes back to the first value.
    if (m_writeRetryTimer && !m_quitting && m_writeRetryTimer->interval() != m_writeRetryMs)
        m_writeRetryTimer->setInterval(m_writeRetryMs);
    // the quit says itself what it could not save, and promises nothing
    if (m_quitting || trouble == m_troubleLogged
        || (trouble == Trouble::Held && m_troubleSince.elapsed() < HeldQuietMs))
        return;
    // One log line for each change of the kind of trouble. A database held by another program is
    // reported once the trouble has lasted HeldQuietMs, so short holds leave no trace in the log.
    m_troubleLogged = trouble;
    const QString line = tr("The settings cannot be saved at the moment: %1. They are saved as soon as that is possible.")
                             .arg(JovDatabase::troubleText(trouble, detail));
    qWarning().noquote() << line;
    JovLog::warn(line);
}

void JovConfig::noteWriteDone()
{
    // Called after the written columns were taken off the queue; the test below depends on that
    // order.
    m_writeRetryMs = WriteRetryFirstMs;
    // the disk takes writes again: what still waits goes in at the next try
    if (!m_pendingColumns.isEmpty()) {
        if (m_writeRetryTimer && m_writeRetryTimer->interval() != m_writeRetryMs)
            m_writeRetryTimer->setInterval(m_writeRetryMs);
        return;
    }
    m_writeTrouble = JovDatabase::Trouble::None;
    // The good news is logged just when the trouble was logged, so a short hold that stayed quiet
    // produces no message about saving again.
    if (m_troubleLogged == JovDatabase::Trouble::None)
        return;
    m_troubleLogged = JovDatabase::Trouble::None;
    const QString line = tr("The settings are saved again; every change that waited is stored.");
    qInfo().noquote() << line;
    JovLog::info(line);
}

bool JovConfig::databaseFileReplaced(const QString &path) const
{
    // Before the first successful read or write no identity is known, and nothing counts as
    // replaced.
    return !m_databaseFileIdentity.isEmpty() && JovDatabase::fileIdentity(path) != m_databaseFileIdentity;
}

QStringList JovConfig::unsavedSettings() const
{
    using namespace JovDefs;
    QStringList unsaved;
    const QVariantMap row = getMappedParams();
    for (const QString &column : { NameStrs::Name, NameStrs::AutoStart, NameStrs::ReferMainSettings }) {
        // A column never seen in the row counts as unsaved. The others are compared by
        // sameStoredValue(), since the record's form of a value may differ from the one read.
        if (!m_seenRow.contains(column) || !JovDatabase::sameStoredValue(column, m_seenRow.value(column), row.value(column)))
            unsaved << column;
    }
    for (const QString &column : groupColumns()) {
        QJsonObject stored;
        QJsonObject own;
        // The result is not checked: stored text that is no JSON leaves the object empty, and then
        // each of the record's own keys is reported as unsaved.
        storedObject(m_seenRow.value(column), &stored);
        storedObject(row.value(column), &own);
        // The keys of both sides, so that a key the record has dropped, such as the geometry after
        // pinning was switched off, is listed too. A key absent on one side reads as Undefined
        // there and differs.
        QStringList keys = stored.keys() + own.keys();
        keys.removeDuplicates();
        for (const QString &key : std::as_const(keys)) {
            if (stored.value(key) != own.value(key))
                unsaved << QStringLiteral("%1.%2").arg(column, key);
        }
    }
    return unsaved;
}

int JovConfig::busyWaitMs() const
{
    if (!m_quitting)
        return JovDatabase::BusyTimeoutMs;
    // During the quit the wait shrinks with the time left. With 300 ms left it is 300, or
    // BusyTimeoutMs if that is less; after the deadline it is 0, so several attempts together do
    // not wait longer than the one deadline.
    return int(qBound(qint64(0), m_quitDeadline.remainingTime(), qint64(JovDatabase::BusyTimeoutMs)));
}

bool JovConfig::writeBeforeQuit(QString *message)
{
    using Trouble = JovDatabase::Trouble;
    // Set first, because other methods look at it: no retry timer is started any more,
    // noteWriteFailed() writes no log line and busyWaitMs() counts down to the deadline set next.
    m_quitting = true;
    m_quitDeadline.setRemainingTime(QuitWaitMs);
    if (m_writeRetryTimer)
        m_writeRetryTimer->stop();
    stopReadRetry();
    QString text;
    // Without a read there is nothing to tell this window's changes from those of others, and
    // writeRow() would refuse. This one may wait for a held file, since no later attempt follows.
    if (!rowRead())
        readFromDataBase(&text, false, false, nullptr, true);
    // every column: the write keeps what others changed since this window's read, so only this
    // window's changes go in; the row is made again only where the file or its table went
    const QStringList columns = JovDatabase::columnNames();
    // Taken after the read above, which may have found the file or table gone and asked through
    // remakeRow() for the row to be made again.
    const bool insert = m_pendingInsert;
    // The first attempt does not wait for a held file. A second one follows just if holding was
    // the trouble and time is left, so an ordinary quit is not delayed.
    bool saved = writeColumns(columns, insert, &text);
    if (!saved && m_writeTrouble == Trouble::Held && busyWaitMs() > 0)
        saved = writeColumns(columns, insert, &text, true);
    if (saved)
        return true;
    // a row deleted on purpose is not this window's to keep
    if (m_writeTrouble == Trouble::None && rowRead() && !m_pendingInsert && m_writeFoundNoRow)
        return true;
    if (message) {
        // a read that never came says nothing of its own: the database tells why
        QString why = text;
        if (m_writeTrouble == Trouble::None && !rowRead()) {
            const Trouble trouble = JovDatabase::troubleOf(getDataBaseFilePath(), false, QString());
            if (trouble != Trouble::Other)
                why = JovDatabase::troubleText(trouble, QString());
        }
        // what the database holds of this window no longer counts once the file is gone, nor is
        // known when its row was never read
        const bool gone = !QFileInfo::exists(getDataBaseFilePath()) || databaseFileReplaced(getDataBaseFilePath())
            || !rowRead();
        // Once the file is gone or its row was never read, m_seenRow no longer says what is
        // stored, so the single settings are not listed and the message says that none were saved.
        const QStringList unsaved = gone ? QStringList() : unsavedSettings();
        if (gone)
            *message = tr("%1. None of this window's settings were saved.").arg(why);
        else if (unsaved.isEmpty())
            *message = tr("%1. The database already held every setting of this window.").arg(why);
        else
            *message = tr("%1. Not saved: %2.").arg(why, unsaved.join(QStringLiteral(", ")));
    }
    return false;
}

JovConfig::StoreStep JovConfig::storeStep(const StoreCase &look)
{
    using Access = JovDatabase::Access;
    // Decides from the facts in `look` alone and changes nothing. readFromDataBase() asks twice:
    // before it opens the database, with the row not looked at yet, and after the query with its
    // result. The order of the tests matters, since several can hold at once.
    const bool gone = look.access == Access::Missing || look.access == Access::NoTable;
    switch (look.row) {
    case RowLook::NotYet:
        // the window neither draws nor answers while its thread waits for a held file
        if (look.access == Access::Held && !look.wait)
            return StoreStep::ReadLater;
        if (look.access == Access::NotADatabase)
            return StoreStep::WaitForChange;
        // a copy being put back in place is neither adopted nor written into
        if (look.access == Access::NoTable && look.beingWritten)
            return StoreStep::ReadLater;
        // On a reload a missing file or table means that it was removed under a running window, so
        // the record puts it back. With createIfMissing, as in load(), the read goes on and
        // creates the database itself.
        if (gone && !look.createIfMissing)
            return StoreStep::Remake;
        return StoreStep::Read;
    case RowLook::Found:
        return StoreStep::Apply;
    case RowLook::Failed:
        return StoreStep::ReadLater;
    case RowLook::Missing:
        break;
    }
    // the row went with the file or the table it was in, which another window may have made again
    if (!look.createIfMissing && look.rowGoneWithFile && look.rowRead)
        return StoreStep::Remake;
    // a sub window's row is made by the main window; one that is gone was deleted and stays so
    if (!look.createIfMissing || look.sub)
        return StoreStep::LeaveMissing;
    // Reached by the main window with createIfMissing. For the same missing row a sub window got
    // LeaveMissing above, and a reload whose row went with its file got Remake.
    return StoreStep::Insert;
}

bool JovConfig::writeRow(const QVariantMap &values, bool insertWhenMissing, QString *message, bool wait,
    JovDatabase::Trouble *trouble, bool *wholeRow)
{
    using namespace JovDefs;
    using Trouble = JovDatabase::Trouble;
    using Access = JovDatabase::Access;
    *trouble = Trouble::None;
    *wholeRow = false;
    // Reset for each attempt; writeBeforeQuit() reads it to tell a deleted row from a failed
    // write.
    m_writeFoundNoRow = false;
    // A false result with *trouble still None means that the record itself refused, and
    // writeColumns() then queues nothing. A result through failed() names a trouble and leads to a
    // retry.
    const QString unread
        = tr("The settings have not been read from the database yet, so they were not saved.");
    // a write while a read is being applied would store a mix of the row and what came before it
    if (loading()) {
        if (message)
            *message = tr("The settings are being read from the database, so they were not saved.");
        return false;
    }
    // only a row that is missing may be written unread, by making it: no need to look
    if (!rowRead() && !insertWhenMissing) {
        if (message)
            *message = unread;
        return false;
    }
    const QString path = getDataBaseFilePath();
    const auto failed = [&](Trouble why, const QString &detail) {
        *trouble = why;
        if (message)
            *message = JovDatabase::troubleText(why, detail);
        return false;
    };
    // Looks at the file before opening it, so that the calling thread does not sit in SQLite's
    // busy wait when another program holds the database.
    const Access access = JovDatabase::accessNow(path);
    if (access == Access::Held && !wait)
        return failed(Trouble::Held, QString());
    // a file that is no database is not written over: it may be one that can still be mended
    if (access == Access::NotADatabase)
        return failed(Trouble::NotADatabase, QString());
    // nor is one without the table that another program is still writing
    if (access == Access::NoTable && JovDatabase::beingWritten(path))
        return failed(Trouble::Held, QString());
    // a removed folder is made again with the database
    if (!QDir().mkpath(dirPath()))
        return failed(JovDatabase::troubleOf(path, false, QString()), QString());
    QSqlDatabase db = getDataBaseObject();
    if (!db.isOpen() && !db.open())
        return failed(JovDatabase::troubleOf(path, false, db.lastError().nativeErrorCode()), db.lastError().text());
    // The connection is used by reads too, so the short wait set here is taken back by the guard
    // below on each way out. A connection closed meanwhile needs no reset.
    JovDatabase::setBusyTimeout(db, wait ? busyWaitMs() : ShortBusyWaitMs);
    const auto restoreBusyTimeout = qScopeGuard([&] {
        if (db.isOpen())
            JovDatabase::setBusyTimeout(db, JovDatabase::BusyTimeoutMs);
    });
    bool tableMade = false;
    QString text;
    if (!JovDatabase::createTableIfMissing(db, &text, &tableMade)) {
        // the next try opens afresh: a connection opened read-only stays so
        db.close();
        return failed(JovDatabase::troubleOf(path, false, QString()), text);
    }
    // the row went with the file or its table (made again here or by another window): the record
    // holds all of it
    const bool remade = tableMade || databaseFileReplaced(path) || m_tableGone;

    JovDatabase::RowWrite write;
    write.values = values;
    // Both are added whichever columns are saved. The id selects the row; the time lets sub
    // windows that follow the main settings notice that the main row has changed.
    write.values.insert(NameStrs::Id, m_id.isEmpty() ? CONFIG_ID_MAIN : m_id);
    write.values.insert(NameStrs::UpdateTime, getCurrentDateTimeString());
    // The row as last seen goes along, so that values another window changed since are not
    // overwritten by old ones from here.
    write.seen = m_seenRow;
    // The full row is supplied if the caller allows an insertion or the table was lost. Otherwise
    // it stays empty and a missing row is reported through write.missing.
    if (insertWhenMissing || remade)
        write.rowWhenMissing = getMappedParams();
    // Set again because creating the table may have used up part of the time, and during the quit
    // busyWaitMs() is smaller by now.
    if (wait)
        JovDatabase::setBusyTimeout(db, busyWaitMs());
    if (!JovDatabase::writeRow(write, db, &text)) {
        // values that never came from the row must not replace what it holds
        if (write.unread) {
            if (message)
                *message = unread;
            return false;
        }
        // a row deleted from a table that stays is gone on purpose: only the full save makes it again
        if (write.missing) {
            m_writeFoundNoRow = true;
            if (message)
                *message = text;
            return false;
        }
        // Closed so that the next attempt starts with a new connection, as after a failure to make
        // the table.
        db.close();
        return failed(JovDatabase::troubleOf(path, write.busy, write.nativeError), text);
    }
    m_databaseFileIdentity = JovDatabase::fileIdentity(path);
    // what others wrote since stays unseen until the next read, which the changed file brings and
    // which applies it here; until then later writes keep it too
    if (write.inserted) {
        m_tableGone = false;
        // Warns only if this window had read or written the row before; a row made for the first
        // time is nothing unusual. This has to be tested before m_seenRow is replaced below.
        if (remade && !m_seenRow.isEmpty()) {
            qWarning().noquote() << tr("The settings database was removed; it was made again with this window's settings.");
            JovLog::warn(tr("The settings database was removed; it was made again with this window's settings."));
        }
        *wholeRow = true;
        m_seenRow = write.stored;
        markGroupsStored(write.stored);
        return true;
    }
    // Marks just the written columns as seen. The others keep the state of the last read, so a
    // change another window made to them still shows up as a change at the next read.
    for (auto it = write.values.cbegin(); it != write.values.cend(); ++it)
        m_seenRow.insert(it.key(), it.value());
    markGroupsStored(write.values);
    return true;
}

QString JovConfig::getNewSubId(bool reserve) const
{
    return JovDatabase::getNewSubId(reserve);
}

QString JovConfig::getCorrectedWindowName(QSqlDatabase &db, const QString &name, bool *ok)
{
    return JovDatabase::getCorrectedWindowName(db, name, ok);
}

QString JovConfig::getCurrentDateTimeString()
{
    return JovDatabase::getCurrentDateTimeString();
}

bool JovConfig::loadFromDataBasePartially(const QStringList &columns, QSqlDatabase &db, QString *message)
{
    using namespace JovDefs;
    const LoadScope scope(*this);
    const QString rowId = id().isEmpty() ? CONFIG_ID_MAIN : id();
    bool ok = false;
    const QVariantMap values = JovDatabase::loadColumnsFromDataBase(columns, db, rowId, message, &ok);
    if (!ok)
        return false;
    // Updates a row that was read as a whole. Filling m_seenRow from a few columns alone would
    // make an unread row count as read, and the next read would no longer protect what the user
    // changed before it.
    if (rowRead()) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_seenRow.insert(it.key(), it.value());
    }
    bool applied = false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant &value = it.value();
        // The case numbers are positions in JovDatabase::columnNames(), as setupParamTypes()
        // recorded them: 3 is the name, 5 the time, 8 to 13 the JSON groups. Changing the order of
        // that list means changing these numbers. An unknown column gives 0 and is skipped.
        switch (m_paramTypes.value(it.key(), 0)) {
        case 3:
            setName(value.toString());
            break;
        case 5:
            setUpdateTime(QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
            break;
        case 6:
            // The main window takes this flag from its launch agent, so its column is not applied
            // here.
            if (validateAsSubId(id()))
                setAutoStart(value.toBool());
            break;
        case 7:
            setReferMainSettings(value.toBool());
            break;
        case 8:
            setParamsOfWindowFromJsonString(value.toByteArray());
            break;
        case 9:
            setParamsOfBasicFromJsonString(value.toByteArray());
            break;
        case 10:
            setParamsOfContentFromJsonString(value.toByteArray());
            break;
        case 11:
            setParamsOfTransitionFromJsonString(value.toByteArray());
            break;
        case 12:
            setParamsOfMotionEffectFromJsonString(value.toByteArray());
            break;
        case 13:
            setParamsOfOthersFromJsonString(value.toByteArray());
            break;
        default:
            // Goes on with the next column without setting `applied`, so the method returns false
            // if none of the columns is handled here.
            continue;
        }
        applied = true;
    }
    // After the setters have run, so that the baseline holds the values as the record took them
    // over.
    markGroupsStored(values);
    return applied;
}

bool JovConfig::subIdExists(const QString &id) const
{
    const QDir dir = subDir();
    if (!dir.exists())
        return false;
    // Compared without regard to case because filePath() writes these names in lower case while
    // ids are in upper case.
    const QString wanted = QStringLiteral("%1.%2").arg(id, CONFIG_ID_SUFFIX);
    const QStringList files
        = dir.entryList({ QStringLiteral("*.%1").arg(CONFIG_ID_SUFFIX) }, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString JovConfig::getDefaultAppDataDirPath()
{
    return {};
}

void JovConfig::setupTableColumnes()
{
    using namespace JovDefs;
    m_tableColumns = { NameStrs::Id, NameStrs::ConfigType, NameStrs::Name, NameStrs::Version,
        NameStrs::UpdateTime, NameStrs::AutoStart, NameStrs::ReferMainSettings, GroupStrs::Window,
        GroupStrs::Basic, GroupStrs::Content, GroupStrs::Transition, GroupStrs::MotionEffect,
        GroupStrs::Others };
}

void JovConfig::setupParamTypes()
{
    m_paramTypes.clear();
    // Maps each column name to its position; loadFromDataBasePartially() switches on these
    // numbers.
    const QStringList &columns = JovDatabase::columnNames();
    for (int i = 0; i < columns.size(); ++i)
        m_paramTypes.insert(columns.at(i), i);
}

// ---- Launch agent ----

bool JovConfig::createAutoStartShortcut()
{
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    // The path of the running executable at the time of this call is what the agent will start.
    agent.setProgramPath(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    agent.setAutoStrart(true);
    return agent.save();
}

QStringList JovConfig::getAutoStartShortcuts()
{
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    // taken before reading: the file's own Label must not redirect the path
    const QString path = agent.getPListPath();
    // An agent file that cannot be read or is switched off counts as none. setAutoStart(true) then
    // writes it anew, and removeAutoStartShortcut() leaves it in place.
    if (agent.read() && agent.autoStrart())
        return { path };
    return {};
}

bool JovConfig::removeAutoStartShortcut()
{
    bool removed = true;
    for (const QString &path : getAutoStartShortcuts())
        removed = QFile::remove(path) && removed;
    return removed;
}

QString JovConfig::getStartupFolder()
{
    return QStringLiteral("%1/Startup")
        .arg(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
}

// ---- Loading and saving ----

namespace {

// Tells one state of the database file from another: besides the time and size, SQLite's change
// counter (file header, offset 24), which every committed write bumps, also two within one clock tick.
// Empty when the file cannot be read, so that nothing is skipped.
QString databaseFileStamp(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SQLite's header is 100 bytes long and the counter takes bytes 24 to 27, so fewer than 28
    // bytes cannot hold it. A stamp ends like "/40960/0000002a": the size, then the counter in
    // hex.
    const QByteArray header = file.read(100);
    if (header.size() < 28)
        return {};
    const QFileInfo info(path);
    return QStringLiteral("%1/%2/%3")
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size())
        .arg(QString::fromLatin1(header.mid(24, 4).toHex()));
}

QByteArray rowDigest(const QVariantMap &row, const QStringList &columns)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &column : columns) {
        const QVariant value = row.value(column);
        const QByteArray bytes = value.isNull() ? QByteArray() : value.toByteArray();
        // Hashes the length ahead of the bytes, so that "ab" followed by "c" and "a" followed by
        // "bc" do not run together. NULL is hashed as "-" and an empty text as "0", which keeps
        // these two apart. The digest serves to notice a change and nothing else.
        hash.addData(column.toUtf8());
        hash.addData(value.isNull() ? QByteArrayView("-") : QByteArrayView(QByteArray::number(bytes.size())));
        hash.addData(bytes);
    }
    return hash.result();
}

} // namespace


void JovConfig::beginLoad()
{
    // Nested loads only count up; the outermost one takes the snapshot, so the comparison at the
    // end spans the whole read.
    if (m_loadDepth++ > 0)
        return;
    const QMetaObject *meta = metaObject();
    m_valuesBeforeLoad.clear();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Properties without a notify signal get an empty placeholder, so that positions in the
        // list stay equal to property indexes, which endLoad() relies on.
        m_valuesBeforeLoad << (property.hasNotifySignal() ? property.read(this) : QVariant());
    }
    m_pinnedWindowBeforeLoad = m_pinnedWindow;
    // The setters may emit as usual, but nothing is delivered. The former state is kept because
    // someone else may have blocked the signals already.
    m_signalsBlockedBeforeLoad = blockSignals(true);
}

void JovConfig::endLoad()
{
    // An inner scope only counts down. The depth of the outermost one is reset at the very end,
    // after the announcements, so a slot that tries to save meanwhile is turned away by
    // writeRow().
    if (m_loadDepth > 1) {
        --m_loadDepth;
        return;
    }
    blockSignals(m_signalsBlockedBeforeLoad);
    // announce what the read changed, the transition type first: a page showing it lists the type's
    // directions before it selects the stored one; still loading, so no handler writes the row
    const QMetaObject *meta = metaObject();
    const int typeIndex = meta->indexOfProperty("transTypeNumber");
    QList<int> order { typeIndex };
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (i != typeIndex)
            order << i;
    }
    for (const int i : qAsConst(order)) {
        if (i < 0 || i >= m_valuesBeforeLoad.size())
            continue;
        const QMetaProperty property = meta->property(i);
        if (!property.hasNotifySignal())
            continue;
        QVariant value = property.read(this);
        // Compares the value before the read with the one after it, so a setting that was changed
        // and changed back in between is not announced.
        if (value == m_valuesBeforeLoad.at(i))
            continue;
        const QMetaMethod signal = property.notifySignal();
        if (signal.parameterCount() == 0) {
            signal.invoke(this, Qt::DirectConnection);
            continue;
        }
        // Invoking through the meta object needs data of exactly the parameter's type, so the
        // value is converted first, for instance where a property and its signal use different
        // types. The connection is direct because the argument points into this local value.
        value.convert(signal.parameterMetaType(0));
        signal.invoke(this, Qt::DirectConnection,
            QGenericArgument(signal.parameterTypes().at(0).constData(), value.constData()));
    }
    if (!(m_pinnedWindow == m_pinnedWindowBeforeLoad))
        emit pinnedWindowChanged(m_pinnedWindow);
    m_valuesBeforeLoad.clear();
    m_loadDepth = 0;
}

bool JovConfig::load(QString *message)
{
    // Covers migration and read together, so listeners get one announcement with the final values.
    const LoadScope scope(*this);
    if (!QFileInfo::exists(getDataBaseFilePath())) {
        // first start with the database: migrate the legacy file once
        loadFromFile();
        getDataBaseObject().close(); // an open connection would still reach a deleted file
        if (!createDataBase(message))
            return false;
        QSqlDatabase db = getDataBaseObject();
        const QVariantMap row = getMappedParams();
        if (!insertValueToDataBase(row, db, message))
            return false;
        // From here on the row counts as seen. The read below is then no first read and applies
        // just what differs from this row.
        m_seenRow = row;
        m_databaseFileIdentity = JovDatabase::fileIdentity(getDataBaseFilePath());
        markGroupsStored(row);
    }
    RowRead outcome = RowRead::Failed;
    // no window waits for this first read
    if (readFromDataBase(message, true, false, &outcome, true))
        return true;
    // only a window without a row falls back: a database that could not be read says nothing about it
    if (validateAsSubId(m_id) || outcome != RowRead::Missing)
        return false;
    return loadFromFile(message);
}

bool JovConfig::loadFromDataBase(QString *message, bool createIfMissing, bool force)
{
    return readFromDataBase(message, createIfMissing, force, nullptr);
}

bool JovConfig::readFromDataBase(QString *message, bool createIfMissing, bool force, RowRead *outcome, bool wait)
{
    using namespace JovDefs;
    // Opened before the first return, so that every way out goes through endLoad().
    const LoadScope scope(*this);
    if (outcome)
        *outcome = RowRead::Failed;
    QSqlDatabase db = getDataBaseObject();
    // Taken before the read. If another window writes while this read runs, the older stamp is
    // remembered and the next call reads again instead of skipping that change.
    const QString fileStamp = databaseFileStamp(db.databaseName());
    // The same stamp as at the last finished read means nothing to do, unless forced. An empty
    // stamp, from a file that could not be read, skips nothing. A forced read that is still
    // waiting for its retry is not cancelled by this shortcut.
    if (!force && !fileStamp.isEmpty() && fileStamp == m_databaseFileStamp) {
        if (!m_retryForce)
            stopReadRetry();
        if (outcome)
            *outcome = RowRead::Done;
        return true;
    }
    StoreCase look;
    look.access = JovDatabase::accessNow(db.databaseName());
    look.beingWritten = look.access == JovDatabase::Access::NoTable && JovDatabase::beingWritten(db.databaseName());
    look.rowRead = rowRead();
    look.createIfMissing = createIfMissing;
    look.wait = wait;
    // The row has not been looked for at this point, so the answer rests on the state of the file.
    // Only Read goes past the switch; the other steps return.
    switch (storeStep(look)) {
    case StoreStep::ReadLater:
        if (message) {
            *message = look.beingWritten
                ? tr("The settings database is being written by another program; it is read once that is done.")
                : tr("The database of the config cannot be read at the moment; it is read again shortly.");
        }
        // what a look found gone stays so until the file keeps still
        m_tableGone = m_tableGone || (look.beingWritten && !createIfMissing);
        retryReadLater(createIfMissing, force);
        return false;
    case StoreStep::WaitForChange:
        // read again when the file changes, which the watch on it tells
        if (message)
            *message = tr("The settings file %1 is not a database.").arg(db.databaseName());
        stopReadRetry();
        return false;
    case StoreStep::Remake:
        // the file or its table is gone: the record holds the row, and puts it back
        m_tableGone = true;
        if (message)
            *message = tr("The settings database was removed; it is made again with this window's settings.");
        stopReadRetry();
        remakeRow();
        return false;
    default:
        break;
    }

    if (!db.isOpen() && !db.open()) {
        if (message)
            *message = tr("Unable to open the database of the config.");
        retryReadLater(createIfMissing, force);
        return false;
    }
    JovDatabase::setBusyTimeout(db, wait ? busyWaitMs() : ShortBusyWaitMs);
    if (createIfMissing && !createDataBase(message)) {
        retryReadLater(createIfMissing, force);
        return false;
    }

    // A switch from empty to the main id names the same row, so setId() keeps what was seen.
    if (m_id.isEmpty())
        setId(CONFIG_ID_MAIN);
    const QString id = m_id;
    const bool sub = validateAsSubId(id);

    bool found = false;
    bool failed = false;
    const QVariantMap row = JovDatabase::loadAndGetParamsFromDataBase(db, id, message, &found, &failed);
    look.row = found ? RowLook::Found : failed ? RowLook::Failed : RowLook::Missing;
    look.rowGoneWithFile = databaseFileReplaced(db.databaseName()) || m_tableGone;
    look.sub = sub;
    const StoreStep step = storeStep(look);
    if (step != StoreStep::Apply) {
        // "Missing" is reported just when the query itself worked. load() turns to the INI file on
        // this outcome alone, so a failed query must not look like a missing row.
        if (outcome && !failed)
            *outcome = RowRead::Missing;
        switch (step) {
        case StoreStep::ReadLater:
            // a read that failed says nothing about the row: never create or migrate over it
            db.close();
            retryReadLater(createIfMissing, force);
            return false;
        case StoreStep::Remake:
            db.close();
            stopReadRetry();
            remakeRow();
            return false;
        case StoreStep::LeaveMissing:
            db.close();
            stopReadRetry();
            m_rowMissing = sub;
            if (sub && message)
                *message = tr("The settings of the sub window %1 do not exist.").arg(id);
            return false;
        default:
            break;
        }
        // Only Insert arrives here. The main window takes its first values from the older INI
        // file; its row is then made from the record.
        if (id == CONFIG_ID_MAIN)
            loadFromFile();
        const QVariantMap newRow = getMappedParams();
        const bool inserted = insertValueToDataBase(newRow, db, message);
        db.close();
        if (!inserted) {
            retryReadLater(createIfMissing, force);
            return false;
        }
        stopReadRetry();
        m_tableGone = false;
        // This stamp dates from before the insertion, which changed the file, so the next call
        // reads the row once more instead of skipping it.
        m_databaseFileStamp = fileStamp;
        m_databaseFileIdentity = JovDatabase::fileIdentity(db.databaseName());
        m_seenRow = newRow;
        markGroupsStored(newRow);
        if (outcome)
            *outcome = RowRead::Done;
        return true;
    }
    m_rowMissing = false;
    m_tableGone = false;
    if (outcome)
        *outcome = RowRead::Done;

    // the first read keeps what the user changed before it; later ones apply what the row changed
    const bool firstRead = !rowRead();
    const QVariantMap seen = m_seenRow;
    // On later reads a column counts if the database changed since it was last seen. A name edited
    // here and not saved yet therefore survives a reload whose row still holds the name seen
    // before.
    const auto changed = [&](const QString &column) {
        return firstRead || !JovDatabase::sameStoredValue(column, seen.value(column), row.value(column));
    };
    if (changed(NameStrs::ReferMainSettings))
        setReferMainSettings(row.value(NameStrs::ReferMainSettings).toBool());
    const QStringList shared { GroupStrs::Content, GroupStrs::Transition, GroupStrs::MotionEffect,
        GroupStrs::Others };
    bool mainReadFailed = false;
    if (sub) {
        // A sub window also reads the main row, because it may take the shared groups from there.
        bool mainFound = false;
        const QVariantMap mainRow = JovDatabase::loadAndGetParamsFromDataBase(
            db, CONFIG_ID_MAIN, message, &mainFound, &mainReadFailed);
        if (mainFound) {
            const QDateTime mainTime
                = QDateTime::fromString(mainRow.value(NameStrs::UpdateTime).toString(), Qt::ISODateWithMs);
            // two saves within one tick of the clock share their time: their contents still differ
            const QByteArray mainDigest = rowDigest(mainRow, QStringList { NameStrs::UpdateTime } + shared);
            // Remembers the state of the main row even if this window does not follow it. The time
            // alone would miss two saves within one clock tick, so the digest of the shared groups
            // decides as well.
            if (mainTime != m_mainRowTime || mainDigest != m_mainRowDigest || force) {
                m_mainRowTime = mainTime;
                m_mainRowDigest = mainDigest;
                // the pages of these groups are closed to the user while the main settings are used
                if (m_referMainSettings) {
                    for (const QString &column : shared)
                        applyGroup(column, mainRow.value(column), QVariant(), Take::All);
                }
            }
        }
    }
    // Everything needed has been read, so the file is released before the setters below do their
    // work.
    db.close();

    if (changed(NameStrs::UpdateTime))
        setUpdateTime(QDateTime::fromString(row.value(NameStrs::UpdateTime).toString(), Qt::ISODateWithMs));
    if (changed(NameStrs::Name))
        setName(row.value(NameStrs::Name).toString());
    if (sub && changed(NameStrs::AutoStart))
        setAutoStart(row.value(NameStrs::AutoStart).toBool());
    QStringList groups { GroupStrs::Window, GroupStrs::Basic };
    // A sub window that follows the main settings skips the shared groups of its own row; they
    // came from the main row above and would be overwritten here.
    if (!sub || !m_referMainSettings)
        groups += shared;
    bool kept = false;
    for (const QString &column : std::as_const(groups)) {
        const Take take = firstRead ? Take::Untouched : Take::Changed;
        // The call stands left of ||, so each group is applied even after one has reported kept
        // changes.
        kept = applyGroup(column, row.value(column), seen.value(column), take) || kept;
    }
    // the row counts as read once the record holds it
    m_seenRow = row;
    m_databaseFileIdentity = JovDatabase::fileIdentity(db.databaseName());
    // The version of the program that last wrote this column, not of the running one; the
    // adjustment below needs the older number.
    m_version = row.value(NameStrs::Version).toString();

    if (!sub) {
        // the main window starts at login through its launch agent, not through the row
        MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
        setAutoStart(agent.read() && agent.autoStrart());
    }

    bool ok = false;
    if (versionCompare(m_version, QStringLiteral("2.7.2.0"), &ok) < 0 && ok) {
        setContrastAdjustmentBt2020(false);
        setExpandVideoPlaybackBuffer(false);
    }
    // the main row may still hold changes this read could not see
    if (mainReadFailed) {
        // The stamp is not remembered in this case, so the retry really reads again instead of
        // finding the file unchanged.
        retryReadLater(createIfMissing, force);
    } else {
        stopReadRetry();
        m_databaseFileStamp = fileStamp;
    }
    // what the user changed before the row could be read goes into it once this read is done
    if (kept) {
        // All groups are queued, but the write is put off to the event loop, because writeRow()
        // refuses while this load is still open.
        writeLater(groupColumns(), false);
        QTimer::singleShot(0, this, &JovConfig::retryWrite);
    }
    return true;
}

// ---- Settings groups against their stored text ----

QJsonObject JovConfig::ownGroup(const QString &column) const
{
    using namespace JovDefs;
    QByteArray json;
    if (column == GroupStrs::Window)
        json = getJsonStringOfWindow();
    else if (column == GroupStrs::Basic)
        json = getJsonStringOfBasic();
    else if (column == GroupStrs::Content)
        json = getJsonStringOfContent();
    else if (column == GroupStrs::Transition)
        json = getJsonStringOfTransition();
    else if (column == GroupStrs::MotionEffect)
        json = getJsonStringOfMotionEffect();
    else if (column == GroupStrs::Others)
        json = getJsonStringOfOthers();
    // Goes through the same writers that produce the row and parses the text again, so that the
    // record's values take the same JSON form as stored ones and can be compared directly. An
    // unknown column gives an empty object.
    return QJsonDocument::fromJson(json).object();
}

void JovConfig::setGroupFromJson(const QString &column, const QByteArray &json)
{
    using namespace JovDefs;
    if (column == GroupStrs::Window)
        setParamsOfWindowFromJsonString(json);
    else if (column == GroupStrs::Basic)
        setParamsOfBasicFromJsonString(json);
    else if (column == GroupStrs::Content)
        setParamsOfContentFromJsonString(json);
    else if (column == GroupStrs::Transition)
        setParamsOfTransitionFromJsonString(json);
    else if (column == GroupStrs::MotionEffect)
        setParamsOfMotionEffectFromJsonString(json);
    else if (column == GroupStrs::Others)
        setParamsOfOthersFromJsonString(json);
}

bool JovConfig::applyGroup(const QString &column, const QVariant &stored, const QVariant &seen, Take take)
{
    QJsonObject fresh;
    // text that is no JSON leaves the record as it is
    if (!storedObject(stored, &fresh))
        return false;
    QJsonObject before;
    // If the former text is missing or unreadable there is nothing to compare with, and every key
    // is taken from the row.
    const bool seenRead = take == Take::Changed && storedObject(seen, &before);
    StoredGroup &group = m_storedGroups[column];
    const QJsonObject own = ownGroup(column);
    // the group as the record holds it, with the keys taken from the row
    QJsonObject merged = own;
    QStringList taken;
    bool kept = false;
    for (const QString &key : groupKeys(column)) {
        const QJsonValue value = memberOf(fresh, key);
        bool takeKey = true;
        // Changed takes what differs from the last seen row: seen muted false and stored true
        // takes true, while an unchanged stored key leaves a local edit alone. Untouched takes a
        // key if the record still holds its baseline value, so what the user set before the first
        // read stays. All takes every key.
        if (take == Take::Changed)
            takeKey = !seenRead || memberOf(before, key) != value;
        else if (take == Take::Untouched)
            takeKey = own.value(key) == group.own.value(key);
        if (!takeKey) {
            // Reports that the user's value won over the row, so that the caller writes it back.
            kept = kept || take == Take::Untouched;
            continue;
        }
        taken << key;
        merged.remove(key);
        // A taken key that the row does not hold stays out of the merged group, and the loader
        // then decides: some settings fall back to a default, others keep their value.
        if (!value.isUndefined())
            merged.insert(key, value);
    }
    if (!taken.isEmpty())
        setGroupFromJson(column, compact(merged));
    // Reads the group back, because setters may adjust a value. A stored VideoWidget of true is
    // held as false; with false as the baseline this does not look like a user's change, and the
    // stored true stays in the row.
    const QJsonObject after = ownGroup(column);
    // Only taken keys get a new baseline. A kept one goes on differing from its baseline, which is
    // what makes storedGroupText() write it.
    for (const QString &key : std::as_const(taken)) {
        if (after.contains(key))
            group.own.insert(key, after.value(key));
        else
            group.own.remove(key);
    }
    group.stored = fresh;
    return kept;
}

QByteArray JovConfig::storedGroupText(const QString &column) const
{
    const QJsonObject own = ownGroup(column);
    const StoredGroup group = m_storedGroups.value(column);
    // keys the program does not know stay as they were stored
    QJsonObject result = group.stored;
    for (const QString &key : groupKeys(column)) {
        const QJsonValue value = own.value(key);
        // a value read (and shown as the program reads it) but never changed here stays as written
        if (value == group.own.value(key) && !memberOf(group.stored, key).isUndefined())
            continue;
        removeMembers(result, key);
        if (!value.isUndefined())
            result.insert(key, value);
    }
    return compact(result);
}

void JovConfig::markGroupsStored(const QVariantMap &row)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        QJsonObject stored;
        // Columns that are no groups and texts that are no JSON are passed over. For the rest the
        // present values become the baseline, so from now on a difference counts as the user's
        // change.
        if (groupColumns().contains(it.key()) && storedObject(it.value(), &stored))
            m_storedGroups.insert(it.key(), { stored, ownGroup(it.key()) });
    }
}

void JovConfig::forgetStoredGroups()
{
    m_storedGroups.clear();
    // An empty stored text with the present values as the baseline: nothing counts as changed by
    // the user, yet the next full write stores all known keys the record has, since the row is
    // taken to hold none.
    for (const QString &column : groupColumns())
        m_storedGroups.insert(column, { QJsonObject(), ownGroup(column) });
}

void JovConfig::reloadLator()
{
    // Forced, so it reads even if the file looks unchanged, and it creates nothing. The record is
    // the timer's context, so the call is dropped if the record is deleted before the 500 ms are
    // over.
    QTimer::singleShot(500, this, [this] { loadFromDataBase(nullptr, false, true); });
}

bool JovConfig::save(QString *message)
{
    return saveToDataBase(message);
}

bool JovConfig::saveToDataBase(QString *message)
{
    // a vanished database is made again from the record: the settings in memory are the user's; a
    // sub window's row is made by its first save, and once read, one deleted from a table that
    // stays was deleted on purpose and stays so
    const bool insert = !validateAsSubId(m_id) || m_pendingInsert || !rowRead();
    return writeColumns(JovDatabase::columnNames(), insert, message);
}

void JovConfig::retryReadLater(bool createIfMissing, bool force)
{
    // Both wishes add up until stopReadRetry(), so a weaker request that comes later does not
    // weaken one already waiting.
    m_retryCreate = m_retryCreate || createIfMissing;
    m_retryForce = m_retryForce || force;
    startRetryTimer(m_readRetryTimer, &JovConfig::retryRead);
}

void JovConfig::retryRead()
{
    // the settings pane drops some values while the setters are locked; a file that another process
    // holds locked is looked at again next time instead of blocking this thread for the busy timeout
    if (m_quitting) {
        stopReadRetry();
        return;
    }
    // Returning leaves the timer running, so the read is tried again at the next tick.
    if (setterLocked()
        || JovDatabase::accessNow(getDataBaseObject().databaseName()) == JovDatabase::Access::Held)
        return;
    readFromDataBase(nullptr, m_retryCreate, m_retryForce, nullptr);
}

void JovConfig::stopReadRetry()
{
    m_retryCreate = false;
    m_retryForce = false;
    if (m_readRetryTimer)
        m_readRetryTimer->stop();
}

// Compares part by part as numbers, so "2.7" comes before "2.10". The result is -1, 0 or 1; *ok
// tells whether it can be relied on, and callers have to look at it, since an empty or unreadable
// version also gives -1 or 1.
int JovConfig::versionCompare(const QString &a, const QString &b, bool *ok)
{
    auto result = [ok](int value, bool success) {
        if (ok)
            *ok = success;
        return value;
    };
    if (a.isEmpty() && b.isEmpty())
        return result(0, true);
    if (a.isEmpty())
        return result(-1, false);
    if (b.isEmpty())
        return result(1, false);
    const QStringList partsA = a.split(QLatin1Char('.'));
    const QStringList partsB = b.split(QLatin1Char('.'));
    for (int i = 0; i < partsA.size(); ++i) {
        bool numberA = false;
        const int valueA = partsA.at(i).toInt(&numberA, 10);
        if (!numberA)
            return result(-1, false);
        // Equal so far and `a` has one more numeric part: "3.0" counts as later than "3", even
        // though the extra part is 0.
        if (i >= partsB.size())
            return result(1, true);
        bool numberB = false;
        const int valueB = partsB.at(i).toInt(&numberB, 10);
        // A part of `b` that is no number is passed over and the next pair decides, whereas one in
        // `a` ended the comparison above with ok false.
        if (!numberB)
            continue;
        if (valueA != valueB)
            return result(valueA > valueB ? 1 : -1, true);
    }
    bool lastIsNumber = false;
    partsB.last().toInt(&lastIsNumber, 10);
    // The mirror of the case above: "3" against "3.0" gives -1, provided the last part of `b` is a
    // number. Otherwise the two count as equal.
    if (partsB.size() > partsA.size() && lastIsNumber)
        return result(-1, true);
    return result(0, true);
}

int JovConfig::versionCompare(const QString &other, bool *ok) const
{
    // Compares the version found in the row at the last read, not ProgramVersion.
    return versionCompare(m_version, other, ok);
}

// ---- Legacy settings file ----

QString JovConfig::filePath() const
{
    const QString id = this->id();
    // The main window has its file in the settings folder itself, others in the sub folder. Just
    // the file name is put in lower case: the id WID000000002 leads to wid000000002.config.
    if (validateAsMainId(id))
        return QDir(dirPath()).absoluteFilePath(CONFIG_FILE_NAME);
    return subDir().absoluteFilePath(QStringLiteral("%1.%2").arg(id, CONFIG_ID_SUFFIX).toLower());
}

bool JovConfig::loadFromFile(QString *message)
{
    using namespace JovDefs;
    // Worked out from the id held now; the id found inside the file is applied afterwards and does
    // not change which file is read.
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (message)
            *message
                = tr("Setting Load Error\n\nThere is no folder for the setting file.\nAnd creation of the "
                     "folder failed.");
        return false;
    }
    // QSettings opens a missing file without complaint and answers with the defaults given, so on
    // a first start this method fills the record with default values and returns true.
    QSettings file(path, QSettings::IniFormat);

    file.beginGroup(GroupStrs::Window);
    const QString id = file.value(NameStrs::Id, m_id).toString();
    // an id that is no window id would name files outside the settings folder
    if (validateId(id) && store(m_id, id)) {
        emit idChanged();
        emit isSubTypeChanged(isSubType());
    }
    setName(file.value(NameStrs::Name).toString());
    setWindowRect(file.value(NameStrs::Rect, getDefaultWindowRect()).toRect());
    setTopmost(file.value(NameStrs::Topmost, false).toBool());
    applyWindowState(Qt::WindowState(file.value(NameStrs::State, 0).toUInt()));
    file.endGroup();

    file.beginGroup(GroupStrs::Basic);
    // The folder is kept as UTF-8 bytes, and the default is encoded the same way so that one
    // conversion serves both. saveToFile() writes it in this form.
    setDataDirPath(
        QString::fromUtf8(file.value(NameStrs::Dir, getDefaultDataDirPath().toUtf8()).toByteArray()));
    setThemeStyle(file.value(NameStrs::Theme, 1).toInt());
    setShufflePlayback(file.value(NameStrs::ShufflePlayback, false).toBool());
    setReferMainSettings(file.value(NameStrs::ReferMainSettings, false).toBool());
    file.endGroup();

    file.beginGroup(GroupStrs::Content);
    setDuration(file.value(NameStrs::Duration, 10000).toInt());
    setDurationIncrementOnePerTenSec(file.value(NameStrs::DurationIncrementOnePerTenSec, false).toBool());
    setVideoUseOwnDuration(file.value(NameStrs::VideoOwnDuration, false).toBool());
    setAspectMode(Qt::AspectRatioMode(file.value(NameStrs::AspectMode, 1).toInt()));
    applyBackgroundColor(
        QColor::fromString(file.value(NameStrs::BackgourndColor, QStringLiteral("#000000")).toString()));
    file.endGroup();

    file.beginGroup(GroupStrs::Transition);
    // Files without a type in this group may keep it under the differently spelled group below.
    // The first group has to be ended before that, since beginGroup() nests and would look for a
    // group inside a group.
    if (!file.contains(NameStrs::Type)) {
        file.endGroup();
        file.beginGroup(QStringLiteral("Transision"));
    }
    JovTransition transition;
    transition.setDuration(file.value(NameStrs::Duration, 500).toInt());
    // the constant, not a look-up of the type's display name, which is translated
    transition.setTypeNumber(file.value(NameStrs::Type, int(TransitionType_Fade)).toInt());
    // Set after the type, because the transition may replace a direction that its type does not
    // take.
    transition.setDirections(file.value(NameStrs::Direction, int(Direction_LeftToRight)).toInt());
    transition.setColor(
        QColor::fromString(file.value(NameStrs::TransitionColor, QStringLiteral("#000000")).toString()));
    transition.setAngle(file.value(NameStrs::TransitionAngle, 0.0).toDouble());
    const bool disableHead = file.value(NameStrs::DisableHeadTransitionOnVideo, false).toBool();
    file.endGroup();
    applyTransition(transition);
    applyDisableHeadTransitionOnVideo(disableHead);

    file.beginGroup(GroupStrs::MotionEffect);
    JovMotionEffect motionEffect;
    motionEffect.setAnimationType(MotionEffect::AnimationType(file.value(NameStrs::Type, 0).toInt()));
    motionEffect.setDirection(MotionEffect::Direction(file.value(NameStrs::Direction, 0).toInt()));
    // Read as a double, since the text may hold a fraction or a number too large for int. 1500.7
    // becomes 1500; 3000000000, an infinity or NaN becomes 0.
    const double motionDuration = file.value(NameStrs::Duration, 0.0).toDouble();
    // a number beyond int is refused, not narrowed
    motionEffect.setDuration(std::isfinite(motionDuration) && std::abs(motionDuration) <= std::numeric_limits<int>::max()
            ? int(motionDuration)
            : 0);
    motionEffect.setResizeType(MotionEffect::ResizeType(file.value(NameStrs::ResizeType, 0).toInt()));
    motionEffect.setScalingFactor(
        file.value(NameStrs::ScalingFactor, MotionEffect::Default_Scaling_Factor).toDouble());
    file.endGroup();
    applyMotionEffect(motionEffect);

    file.beginGroup(GroupStrs::Others);
    setContentStretch(file.value(NameStrs::ContentStretch, 2).toInt());
    setHideCursor(file.value(NameStrs::HideCursor, false).toBool());
    setMuted(file.value(NameStrs::Muted, false).toBool());
    // For the main window the launch agent decides, so the value in the file is not used.
    if (validateAsSubId(m_id))
        setAutoStart(file.value(NameStrs::AutoStart, false).toBool());
    setContrastAdjustmentBt2020(file.value(NameStrs::ContrastAdjustmentBt2020, true).toBool());
    setNavigationEnabled(file.value(NameStrs::Navigation, false).toBool());
    setHttpCacheType(file.value(NameStrs::HttpCacheType, 1).toInt());
    setPdfOnlyFirstPage(file.value(NameStrs::PdfOnlyFirstPage, false).toBool());
    setVideoWidgetEnabled(false);
    setTrackpadGestureResizing(file.value(NameStrs::TrackpadGestureResizing, true).toBool());
    setCorrectingImageOrientationWithExif(
        file.value(NameStrs::CorrectingImageOrientationWithExif, true).toBool());
    setExpandVideoPlaybackBuffer(file.value(NameStrs::ExpandVidePlaybackBuffer, false).toBool());
    setHideControlBarAtRegularIntervals(
        file.value(NameStrs::HideControlBarAtRegularIntervals, false).toBool());
    file.endGroup();

    // The file's own time stands in for the time of the last save; a file that does not exist
    // gives an invalid time.
    setUpdateTime(QFileInfo(path).lastModified());
    return true;
}

bool JovConfig::saveToFile(QString *message)
{
    using namespace JovDefs;
    const bool sub = validateAsSubId(m_id);
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (message)
            *message
                = tr("Setting Save Error\n\nThere is no folder for the setting file.\nAnd creation of the "
                     "folder failed.");
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    // Empties the file first, so that groups skipped below do not leave old values behind.
    file.clear();

    file.beginGroup(GroupStrs::Window);
    file.setValue(NameStrs::Id, m_id);
    file.setValue(NameStrs::Name, m_name);
    file.setValue(NameStrs::Rect, m_windowRect);
    file.setValue(NameStrs::Topmost, m_topmost);
    file.setValue(NameStrs::State, int(m_windowState));
    file.endGroup();

    file.beginGroup(GroupStrs::Basic);
    // The raw field as UTF-8 bytes, the form loadFromFile() decodes.
    file.setValue(NameStrs::Dir, m_dataDirPath.toUtf8());
    file.setValue(NameStrs::Theme, m_themeStyle);
    file.setValue(NameStrs::ShufflePlayback, m_shufflePlayback);
    file.setValue(NameStrs::ReferMainSettings, m_referMainSettings);
    file.endGroup();

    // A sub window that follows the main settings stores its window and basic groups alone, as the
    // remaining ones come from the main window.
    if (!(sub && m_referMainSettings)) {
        file.beginGroup(GroupStrs::Content);
        file.setValue(NameStrs::Duration, m_duration);
        file.setValue(NameStrs::DurationIncrementOnePerTenSec, m_durationIncrementOnePerTenSec);
        file.setValue(NameStrs::VideoOwnDuration, m_videoUseOwnDuration);
        file.setValue(NameStrs::AspectMode, int(m_aspectMode));
        file.setValue(NameStrs::BackgourndColor, colorText(m_backgroundColor));
        file.endGroup();

        file.beginGroup(GroupStrs::Transition);
        file.setValue(NameStrs::Duration, m_transition.duration());
        file.setValue(NameStrs::Direction, m_transition.directions());
        file.setValue(NameStrs::Type, m_transition.typeNumber());
        file.setValue(NameStrs::TransitionColor, colorText(m_transition.color()));
        file.setValue(NameStrs::DisableHeadTransitionOnVideo, m_disableHeadTransitionOnVideo);
        file.setValue(NameStrs::TransitionAngle, m_transition.angle());
        file.endGroup();

        file.beginGroup(GroupStrs::MotionEffect);
        file.setValue(NameStrs::Type, int(m_motionEffect.animationType()));
        file.setValue(NameStrs::Direction, int(m_motionEffect.direction()));
        file.setValue(NameStrs::ResizeType, int(m_motionEffect.resizeType()));
        file.setValue(NameStrs::ScalingFactor, m_motionEffect.scalingFactor());
        file.setValue(NameStrs::Duration, m_motionEffect.duration());
        file.endGroup();

        file.beginGroup(GroupStrs::Others);
        file.setValue(NameStrs::ContentStretch, m_contentStretch);
        file.setValue(NameStrs::HideCursor, m_hideCursor);
        file.setValue(NameStrs::Muted, m_muted);
        file.setValue(NameStrs::AutoStart, m_autoStart);
        file.setValue(NameStrs::ContrastAdjustmentBt2020, m_contrastAdjustmentBt2020);
        file.setValue(NameStrs::Navigation, m_navigationEnabled);
        file.setValue(NameStrs::HttpCacheType, m_httpCacheType);
        file.setValue(NameStrs::PdfOnlyFirstPage, m_pdfOnlyFirstPage);
        file.setValue(NameStrs::VideoWidget, m_videoWidgetEnabled);
        file.setValue(NameStrs::TrackpadGestureResizing, m_trackpadGestureResizing);
        file.setValue(NameStrs::CorrectingImageOrientationWithExif, m_correctingImageOrientationWithExif);
        file.setValue(NameStrs::ExpandVidePlaybackBuffer, m_expandVideoPlaybackBuffer);
        file.setValue(NameStrs::HideControlBarAtRegularIntervals, m_hideControlBarAtRegularIntervals);
        file.endGroup();
    }
    // Writes to the disk now instead of waiting for the QSettings object to do it on its own.
    file.sync();
    return true;
}

} // namespace Pyra
