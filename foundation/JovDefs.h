/*
 * Holds the numbers and texts that name media, transitions, playing states and settings, so that
 * separate sources agree on them. The enumerations have a fixed 32-bit type and explicit values,
 * which keeps a number stable when entries are added or reordered. The texts are inline constants:
 * the program has one object of each, however many sources include them, and their characters are
 * laid out at compile time. Two functions translate between the number and the text of a content
 * stretch; the rest is plain data.
 */
#pragma once

#include <QString>
#include <QtGlobal>

// Definitions shared by every part of the player and, for the header constants, the process monitor.
namespace Pyra::JovDefs {

// Identifier of the application: bundle id, data folder name, launch-agent and shared-memory keys.
inline const QString ApplicationId = QStringLiteral("com.morvane.Vistrela");

// Qt Multimedia back end (QT_MEDIA_BACKEND) of this platform when FFmpeg is not chosen.
inline const QString PlatformMediaBackend = QStringLiteral("gstreamer");

// Consecutive numbers, not bits: Image | Video would give 3, which is Text. A zero-initialized
// value reads as Unknown.
enum MediaType : qint32 {
    MediaType_Unknown = 0,
    MediaType_Image = 1,
    MediaType_Video = 2,
    MediaType_Text = 3,
    MediaType_Web = 4,
    MediaType_Folder = 5,
    MediaType_Extra = 6,
    MediaType_PDF = 7,
};

// Consecutive numbers although the alias below has a plural name: Common | Fade gives 3, which is
// Wipe. Random is -1, which has all bits set, so a test with & would match it against every type
// but None; compare with == instead.
enum TransitionType : qint32 {
    TransitionType_None = 0,
    TransitionType_Common = 1,
    TransitionType_Fade = 2,
    TransitionType_Wipe = 3,
    TransitionType_Blind = 4,
    TransitionType_Slide = 5,
    TransitionType_Scroll = 6,
    TransitionType_Star = 7,
    TransitionType_Circle = 8,
    TransitionType_FadeViaColor = 9,
    TransitionType_PageCurl = 10,
    TransitionType_Random = -1,
};
using TransitionTypes = qint32;

// Each value but None is a bit of its own, so directions can be joined and tested with &:
// LeftToRight | RightToLeft is 10. The lowest bit, 1, is not used. Random is bit 30, the highest
// one that stays positive in a qint32, which leaves the bits from 512 up to it free for further
// directions.
enum Direction : qint32 {
    Direction_None = 0,
    Direction_LeftToRight = 2,
    Direction_TopToBottom = 4,
    Direction_RightToLeft = 8,
    Direction_BottomToTop = 16,
    Direction_ToInside = 32,
    Direction_ToOutside = 64,
    Direction_Curl = 128,
    Direction_Uncurl = 256,
    Direction_Random = 0x40000000,
};
using Directions = qint32;

// Two separate bits, so both sides together are 3; there is no name for 0, neither side.
enum TransitionSide : qint32 {
    TransitionSide_Head = 1,
    TransitionSide_Tail = 2,
};

// Previous, Current and Next are ordered numbers and not bits: Previous | Current would equal
// Next. Created lies outside that run, so arithmetic that steps from one neighbour to the next
// does not reach it from 1 to 3.
enum MediaContainer : qint32 {
    MediaContainer_None = 0,
    MediaContainer_Previous = 1,
    MediaContainer_Current = 2,
    MediaContainer_Next = 3,
    MediaContainer_Created = -1,
};

// One bit for each state, so a set of states fits in one PlayingStates and is tested with a mask:
// Pausing | Paused is 24, and a state of 16 & 24 is not zero. No state has the value 0, so 0 can
// only mean that none is set.
enum PlayingState : quint32 {
    PlayingState_SetUp = 1,
    PlayingState_Starting = 2,
    PlayingState_Started = 4,
    PlayingState_Pausing = 8,
    PlayingState_Paused = 16,
    PlayingState_Stopping = 32,
    PlayingState_Stopped = 64,
};
using PlayingStates = quint32;

inline const QString Default_Root_Content_Name = QStringLiteral("rootContent");
// The text has no dot, so for "a.mp4_qxu" QFileInfo::suffix() gives "mp4_qxu", not "_qxu".
inline const QString Extension_ToUpdate_File = QStringLiteral("_qxu");
// Starts with the whole text of Extension_ToUpdate_File, so a contains() test for "_qxu" also
// finds the temporary name; endsWith() tells the two apart.
inline const QString Extension_ToUpdate_Temporary_File = QStringLiteral("_qxutmp");
inline const QString IpcServerBaseName = QStringLiteral("JovServer_");
inline const QString MediaItemId = QStringLiteral("qmiid");

namespace GroupStrs {
// The text is the plural "Windows", unlike the identifier; code that spells the group by hand must
// use the text.
inline const QString Window = QStringLiteral("Windows");
inline const QString Basic = QStringLiteral("Basic");
inline const QString Content = QStringLiteral("Content");
inline const QString Transition = QStringLiteral("Transition");
inline const QString MotionEffect = QStringLiteral("MotionEffect");
inline const QString Others = QStringLiteral("Others");
} // namespace GroupStrs

namespace NameStrs {
// The quoted text is the value that is compared or stored, not the identifier. Renaming an
// identifier is a matter for the compiler, but changing a text makes data written under the
// earlier text unreachable through the constant.
inline const QString ConfigType = QStringLiteral("ConfigType");
inline const QString Version = QStringLiteral("Version");
inline const QString UpdateTime = QStringLiteral("UpdateTime");
inline const QString Enabled = QStringLiteral("Enabled");
inline const QString DisplayName = QStringLiteral("DisplayName");
inline const QString Rect = QStringLiteral("Rect");
inline const QString State = QStringLiteral("State");
inline const QString Topmost = QStringLiteral("Topmost");
inline const QString WindowPinning = QStringLiteral("WindowPinning");
inline const QString PinnedWindow = QStringLiteral("PinnedWindow");
inline const QString Theme = QStringLiteral("Theme");
inline const QString Dir = QStringLiteral("Dir");
inline const QString DirectoryHierarchyDepth = QStringLiteral("DirectoryHierarchyDepth");
inline const QString ShufflePlayback = QStringLiteral("ShufflePlayback");
inline const QString DataDirPathValidation = QStringLiteral("DataDirPathValidation");
inline const QString UsingSchedule = QStringLiteral("UsingSchedule");
inline const QString UseDefaultPathIfEmptySchedule = QStringLiteral("UseDefaultPathIfEmptySchedule");
inline const QString UseDefaultScheduleFile = QStringLiteral("UseDefaultScheduleFile");
inline const QString SchedulePath = QStringLiteral("SchedulePath");
inline const QString HolidayInSchedule = QStringLiteral("HolidayInSchedule");
inline const QString ScheduleFilePathValidation = QStringLiteral("ScheduleFilePathValidation");
inline const QString Id = QStringLiteral("Id");
inline const QString Name = QStringLiteral("Name");
inline const QString ReferMainSettings = QStringLiteral("ReferMainSettings");
// Identifier and text are spelled differently here; the text is "BackgroundColor".
inline const QString BackgourndColor = QStringLiteral("BackgroundColor");
inline const QString Type = QStringLiteral("Type");
// Shares its name with the enumeration Direction of the enclosing namespace. Keep the NameStrs
// qualifier: with using directives for both namespaces, a bare Direction is ambiguous.
inline const QString Direction = QStringLiteral("Direction");
inline const QString Duration = QStringLiteral("Duration");
inline const QString DurationIncrementOnePerTenSec = QStringLiteral("DurationIncrementOnePerTenSec");
inline const QString VideoOwnDuration = QStringLiteral("VideoOwnDuration");
inline const QString ExtractingDurationEmbededInName = QStringLiteral("ExtractingDurationEmbededInName");
inline const QString AspectMode = QStringLiteral("AspectMode");
inline const QString TransitionColor = QStringLiteral("TransitionColor");
inline const QString TransitionAngle = QStringLiteral("TransitionAngle");
inline const QString ResizeType = QStringLiteral("ResizeType");
// The text is "ScaleFactor", so a search for the identifier's spelling does not find it in data.
inline const QString ScalingFactor = QStringLiteral("ScaleFactor");
inline const QString HideCursor = QStringLiteral("HideCursor");
inline const QString AutoStart = QStringLiteral("AutoStart");
inline const QString Muted = QStringLiteral("Muted");
inline const QString ContentStretch = QStringLiteral("ContentStretch");
inline const QString ContrastAdjustmentBt2020 = QStringLiteral("ContrastAdjustmentBt2020");
inline const QString Navigation = QStringLiteral("Navigation");
inline const QString NormalWindowBehavior = QStringLiteral("NormalWindowBehavior");
inline const QString HttpCacheType = QStringLiteral("HttpCacheType");
inline const QString PdfOnlyFirstPage = QStringLiteral("PdfOnlyFirstPage");
inline const QString VideoWidget = QStringLiteral("VideoWidget");
inline const QString DisableHeadTransitionOnVideo = QStringLiteral("DisableHeadTransitionOnVideo");
inline const QString TrackpadGestureResizing = QStringLiteral("TrackpadGestureResizing");
inline const QString CorrectingImageOrientationWithExif = QStringLiteral("CorrectingImageOrientationWithExif");
// This text repeats the identifier's spelling letter for letter, as do the two control bar keys
// below; the spelling is part of the key.
inline const QString ExpandVidePlaybackBuffer = QStringLiteral("ExpandVidePlaybackBuffer");
inline const QString HideControlBarAtRegularIntervals = QStringLiteral("HideControlBarAtRegularIntervals");
inline const QString KeysReuiredToShowControlBar = QStringLiteral("KeysReuiredToShowControlBar");
inline const QString KeysForToShowControlBar = QStringLiteral("KeysForToShowControlBar");
inline const QString PreventMonitorPowerOff = QStringLiteral("PreventMonitorPowerOff");
inline const QString UsingFFmpeg = QStringLiteral("UsingFFmpeg");
inline const QString Logging = QStringLiteral("Logging");
inline const QString LogFolderPath = QStringLiteral("LogFolderPath");
inline const QString LogFolderPathValidation = QStringLiteral("LogFolderPathValidation");
inline const QString LogRetentionDays = QStringLiteral("LogRetentionDays");
inline const QString LogContentStart = QStringLiteral("LogContentStart");
} // namespace NameStrs

namespace ValueStrs {
inline const QString Dark = QStringLiteral("Dark");
inline const QString Light = QStringLiteral("Light");
inline const QString System = QStringLiteral("System");
// This text and the three below are what contentStretchByText compares with, exactly and with
// case.
inline const QString Fill = QStringLiteral("Fill");
inline const QString Uniform = QStringLiteral("Uniform");
inline const QString UniformToFill = QStringLiteral("UniformToFill");
inline const QString Common = QStringLiteral("Common");
} // namespace ValueStrs

namespace KeyStrs {
// These texts match the enumerator names of Qt::KeyboardModifier, letter for letter.
inline const QString NoModifier = QStringLiteral("NoModifier");
inline const QString ShiftModifier = QStringLiteral("ShiftModifier");
inline const QString ControlModifier = QStringLiteral("ControlModifier");
inline const QString AltModifier = QStringLiteral("AltModifier");
inline const QString MetaModifier = QStringLiteral("MetaModifier");
inline const QString KeypadModifier = QStringLiteral("KeypadModifier");
} // namespace KeyStrs

// Content stretch: 0 "Fill", 1 "Uniform", 2 "UniformToFill", -1 "Common".
[[nodiscard]] int contentStretchByText(const QString &text);
// Any number other than -1, 1 and 2 gives "Fill", so 7 turned into text and back becomes 0.
[[nodiscard]] QString contentStretchTextByNumber(int number);

} // namespace Pyra::JovDefs
