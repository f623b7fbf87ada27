/*
 * Numbers the kinds of message, view, day, entry, trigger and command that the scheduling code
 * passes around, and registers them with Qt's meta-object system so names and values can be
 * converted at run time. Some sets use separate bits and can be combined, others count upwards and
 * must be compared as whole values. The class is only a scope for these sets and cannot be
 * instantiated.
 */
#pragma once

#include <QObject>

namespace Nerot {

// Enumerations of the scheduling engine; their numbers are stored in schedule files.
class ZibDefs
{
    // Gives the class a static meta-object without deriving from QObject; the Q_ENUM lines depend
    // on it.
    Q_GADGET
public:
    enum Params {
        Param_Date = 0,
        Param_TimeInfo = 1,
        Param_FromMinutes = 2,
        Param_ToMinutes = 3,
        Param_Name = 4,
        Param_Url = 5,
    };
    Q_ENUM(Params)

    enum MessageType {
        // Each value after 0 is a separate bit, so kinds can be combined: warning with question is
        // 2 | 16 = 18. The result of | is an int and needs a cast back to this enum.
        MSG_Unknown = 0,
        MSG_Critical = 1,
        MSG_Warning = 2,
        MSG_Notice = 4,
        MSG_Info = 8,
        MSG_Question = 16,
        MSG_Strong = 32,
    };
    Q_ENUM(MessageType)

    enum ViewTypes {
        View_Day = 0,
        View_Week = 1,
        View_Month = 2,
        View_Year = 3,
    };
    Q_ENUM(ViewTypes)

    enum DateInfoTypes {
        DIT_Unknown = 0,
        DIT_Date = 1,
        DIT_DayOfWeek = 8,
        DIT_Holiday = 16,
        DIT_Default = 32,
        DIT_UserDefined = 128,
        // The union of the day kinds above: 1 + 8 + 16 + 32 + 128 = 185. A new kind needs an
        // unused bit, and this sum must grow with it.
        DIT_All = 185,
    };
    Q_ENUM(DateInfoTypes)

    enum TimeInfoTypes {
        // Consecutive values, not bits: TIT_Info is 3, which equals TIT_Url | TIT_Trigger, so a
        // bit test would confuse them.
        TIT_Unknown = 0,
        TIT_Url = 1,
        TIT_Trigger = 2,
        TIT_Info = 3,
    };
    Q_ENUM(TimeInfoTypes)

    enum TriggerTypes {
        TRG_Undefined = 0,
        TRG_Shutdown = 1,
        TRG_Restart = 2,
        TRG_Hibernate = 3,
        TRG_Suspend = 4,
        // Set apart from the built-in triggers, so 5 to 126 can be assigned without renumbering
        // this one.
        TRG_UserDefined = 127,
    };
    Q_ENUM(TriggerTypes)

    enum ScheduleTypes {
        // Not interchangeable with DateInfoTypes despite the similar names: a holiday is 4 here
        // but 16 there, so convert by case, never by cast.
        SCT_Unknown = 0,
        SCT_Blank = 1,
        SCT_Date = 2,
        SCT_DayOfWeek = 3,
        SCT_Holiday = 4,
        SCT_Default = 5,
        SCT_UserDefined = 6,
    };
    Q_ENUM(ScheduleTypes)

    enum Actions {
        // Numbered implicitly from 0, so Act_Close is 7. Inserting or removing an entry shifts
        // every later value; append at the end if a number is kept anywhere outside the running
        // program.
        Act_NewScheduleFile,
        Act_OpenFile,
        Act_OpenFileWithNewWindow,
        Act_OpenDefaultSchdule,
        Act_openDefautlScheduleWithNewWindow,
        Act_SaveFile,
        Act_SaveFileAs,
        Act_Close,
        Act_AddTimeSchedule,
        Act_RunVistrela,
        Act_EditTimeSchedule,
        Act_Remove,
        Act_Undo,
        Act_Redo,
        Act_Cut,
        Act_Copy,
        Act_Paste,
        Act_PasteAsIs,
        Act_SelectAll,
        Act_DeselectAll,
        Act_Preferences,
        Act_Quit,
        Act_Day,
        Act_Week,
        Act_Next,
        Act_Previous,
        Act_MoveToToday,
        Act_MoveTo,
        Act_MoveToCurrentTime,
        Act_MoveToSelectedTime,
        Act_MoveToFocusedDate,
        Act_MoveMainViewToNext,
        Act_MoveMainViewToPrevious,
        Act_MoveMonthViewToNext,
        Act_MoveMonthViewToPrevious,
        Act_MoveMainViewToStart,
        Act_MoveMainViewToEnd,
        Act_MoveMonthViewToStart,
        Act_MoveMonthViewToEnd,
        Act_ReadManual,
        Act_About,
        Act_NewWindow,
        Act_MinWindow,
        Act_MaxWindow,
        Act_FullScreen,
        Act_Edit,
        Act_New,
        Act_Add,
        Act_MoveUp,
        Act_MoveDown,
        Act_MoveToTop,
        Act_MoveToBottom,
        Act_AddTrigger,
        Act_ToggleSideViewPosition,
        Act_ToggleMainViewHorizontalFlickEnabled,
        Act_DateView,
        Act_HolidayView,
        Act_DaysOfWeekView,
        Act_DefaultView,
        Act_ShowFilePath,
        Act_RemoveAllSchedules,
        Act_RemoveDateSpecificSchedules,
        Act_RemoveWeeklySchedules,
        Act_RemoveHolidaySchedules,
        Act_RemoveDefaultSchedules,
        Act_Find,
        Act_ShowEffectiveSchedule,
        Act_ReturnToOriginalSchedule,
        Act_CheckStoredSchedule,
    };
    Q_ENUM(Actions)

    ZibDefs() = delete;
};

} // namespace Nerot
