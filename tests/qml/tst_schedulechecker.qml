import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import VistrelaTest 1.0

// The schedule viewer on the real settings back end and schedule files written with SQL.
Item {
    id: root
    width: 800
    height: 600

    Component {
        id: checkerComponent
        ScheduleChecker {
            width: 780
        }
    }

    TestCase {
        id: testCase
        name: "ScheduleChecker"
        when: windowShown

        readonly property int dateType: 1
        readonly property int weekly: 8
        readonly property int slot: 1
        readonly property int trigger: 2
        property string path: ""
        property var day: null

        function dayAfter(days) {
            const date = new Date()
            date.setHours(0, 0, 0, 0)
            date.setDate(date.getDate() + days)
            return date
        }

        function iso(date) {
            return Qt.formatDate(date, "yyyy-MM-dd")
        }

        // the reference week of the schedule file's weekly rows starts on Monday 10 July 2006
        function weeklyDate(date) {
            return iso(new Date(2006, 6, 10 + (date.getDay() + 6) % 7))
        }

        function initTestCase() {
            verify(settingsSetup.publish())
            day = dayAfter(7)
            const actions = JSON.stringify({ executableInfo: [
                { type: 127, name: "backup", path: "/usr/bin/backup", arguments: "--all",
                  workingDirectory: "", description: "nightly" },
                { type: 127, name: "tool", path: "/bin/tool", arguments: "-x",
                  workingDirectory: "/tmp", description: "" } ] })
            path = TestTools.tempPath("schedule.qxscd")
            compare(TestTools.createScheduleFile(path, [
                { date: iso(day), dateType: dateType, name: "Morning", start: 540, end: 720, type: slot,
                  url: "/content/morning" },
                { date: iso(day), dateType: dateType, name: "", start: 780, end: 840, type: slot, url: "" },
                { date: iso(day), dateType: dateType, name: "Maintenance", start: 570, end: -1,
                  type: trigger, extra: actions },
                { date: weeklyDate(dayAfter(8)), dateType: weekly, name: "Weekly", start: 0, end: 1440,
                  type: slot, url: "/content/weekly" },
                { date: iso(dayAfter(9)), dateType: dateType, name: "Whole day", start: -1, end: -1,
                  type: slot, url: "/content/allday" },
            ]), "")
        }

        function init() {
            appconfig.schedulePath = path
            appconfig.holidayInSchedule = true
            Utils.theme = Universal.Dark
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
        }

        function createChecker(properties) {
            const checker = createTemporaryObject(checkerComponent, root, properties || {})
            verify(checker)
            wait(20)
            return checker
        }

        function pickMoment(checker, date, hour, minute) {
            checker.dateSelector.selectDate(date)
            tryVerify(function() {
                const picked = checker.dateSelector.selectedDate
                return picked.getFullYear() === date.getFullYear() && picked.getMonth() === date.getMonth()
                    && picked.getDate() === date.getDate()
            })
            checker.timeSelector.setTime(new Date(2000, 0, 1, hour, minute))
        }

        // presses View and waits for the animation's end
        function view(checker) {
            mouseClick(checker.viewButton)
            verify(checker.timeInfoTextAnimation.running)
            tryVerify(function() { return !checker.timeInfoTextAnimation.running })
        }

        function rows(checker) {
            return checker.timeInfoModel.map(function(row) {
                return [row.name, row.value, row.toolTip, row.isLabel, row.isError]
            })
        }

        function longDate(date) {
            return date.toLocaleDateString(Qt.locale(), Locale.LongFormat)
        }

        function test_rows_data() {
            const none = "<i>- None -</i>"
            const note = "Display depends on viewer settings"
            const properties = "<strong>1 ... </strong>《Type》 Custom Trigger | 《Name》 backup | "
                + "《Path》 /usr/bin/backup | 《Arguments》 --all | 《Working Directory》  | 《Description》 nightly"
                + "<br>\n<br>\n<strong>2 ... </strong>《Type》 Custom Trigger | 《Name》 tool | 《Path》 /bin/tool | "
                + "《Arguments》 -x | 《Working Directory》 /tmp | 《Description》 <br>\n"
            return [
                { tag: "time slot", offset: 7, hour: 10, minute: 0, rows: [
                    ["View Type", "Specify Date", "", false, false],
                    ["Schedule Type", "Time Schedule", "", false, false],
                    ["Date", "@date", "", false, false],
                    ["Time", "9:00 - 12:00", "", false, false],
                    ["Name", "Morning", "", false, false],
                    ["Folder", "/content/morning", "", false, false]] },
                { tag: "slot without name or folder", offset: 7, hour: 13, minute: 30, rows: [
                    ["View Type", "Specify Date", "", false, false],
                    ["Schedule Type", "Time Schedule", "", false, false],
                    ["Date", "@date", "", false, false],
                    ["Time", "13:00 - 14:00", "", false, false],
                    ["Name", none, "", false, false],
                    ["Folder", none, "", false, false]] },
                { tag: "all day", offset: 9, hour: 10, minute: 0, rows: [
                    ["View Type", "Specify Date", "", false, false],
                    ["Schedule Type", "All Day Schedule", "", false, false],
                    ["Date", "@date", "", false, false],
                    ["Folder", "/content/allday", "", false, false]] },
                { tag: "blank slot", offset: 7, hour: 15, minute: 0, rows: [
                    ["View Type", "Specify Date", "", false, false],
                    ["Schedule Type", "Not Scheduled", note, false, false],
                    ["Date", "@date", "", false, false]] },
                { tag: "weekly", offset: 8, hour: 10, minute: 0, rows: [
                    ["View Type", "Weekly", "", false, false],
                    ["Schedule Type", "Time Schedule", "", false, false],
                    ["Day of Week", "@weekday", "", false, false],
                    ["Time", "0:00 - 23:59", "", false, false],
                    ["Name", "Weekly", "", false, false],
                    ["Folder", "/content/weekly", "", false, false]] },
                { tag: "trigger", offset: 7, hour: 9, minute: 30, rows: [
                    ["View Type", "Specify Date", "", false, false],
                    ["Schedule Type", "Time Schedule", "", false, false],
                    ["Date", "@date", "", false, false],
                    ["Time", "9:00 - 12:00", "", false, false],
                    ["Name", "Morning", "", false, false],
                    ["Folder", "/content/morning", "", false, false],
                    ["Trigger", "", "", true, false],
                    ["View Type", "Specify Date", "", false, false],
                    ["Schedule Type", "Trigger", "", false, false],
                    ["Date", "@date", "", false, false],
                    ["Time", "9:30", "", false, false],
                    ["Name", "Maintenance", "", false, false],
                    ["Property", properties, "", false, false]] },
                { tag: "no entry", offset: 10, hour: 10, minute: 0, rows: [
                    ["View Type", "Unknown", "", false, false],
                    ["Schedule Type", "Not Scheduled", note, false, false]] },
            ]
        }

        function test_rows(data) {
            const checker = createChecker()
            compare(checker.timeInfoModel, null)
            compare(findChild(checker, "dateTimeLabel").text, "")
            const date = dayAfter(data.offset)
            pickMoment(checker, date, data.hour, data.minute)
            view(checker)
            const expected = data.rows.map(function(row) {
                const copy = row.slice()
                if (copy[1] === "@date")
                    copy[1] = longDate(date)
                else if (copy[1] === "@weekday")
                    copy[1] = Qt.locale().standaloneDayName(date.getDay(), Locale.LongFormat)
                return copy
            })
            compare(rows(checker), expected)
            verify(findChild(checker, "dateTimeLabel").text.startsWith(longDate(date) + " - "))

            // the cells as drawn
            const grid = findChild(checker, "gridLayout")
            const names = []
            const values = []
            for (let c = 0; c < grid.children.length; ++c) {
                const child = grid.children[c]
                if (child.objectName === "nameCell")
                    names.push(child)
                else if (child.objectName === "valueCell")
                    values.push(child)
            }
            compare(names.length, expected.length)
            compare(values.length, expected.length)
            for (let i = 0; i < expected.length; ++i) {
                const row = expected[i]
                compare(names[i].label.text, row[0])
                compare(names[i].tint.visible, !row[3])
                compare(findChild(names[i], "headingLine").visible, row[3])
                if (!row[3]) {
                    compare(names[i].tint.width, names[0].tint.width)
                    verify(names[i].tint.width >= names[i].label.implicitWidth)
                }
                compare(values[i].textFormat, Text.AutoText)
                compare(values[i].font.italic, row[2] !== "")
                compare(values[i].text, row[3] ? "" : row[2] !== "" ? row[1] + " (" + row[2] + ")" : row[1])
            }
        }

        function test_triggerOnlyAtItsMinute_data() {
            return [
                { tag: "09:29", minute: 29, trigger: false },
                { tag: "09:30", minute: 30, trigger: true },
                { tag: "09:31", minute: 31, trigger: false },
            ]
        }

        function test_triggerOnlyAtItsMinute(data) {
            const checker = createChecker()
            pickMoment(checker, dayAfter(7), 9, data.minute)
            view(checker)
            const headings = checker.timeInfoModel.filter(function(row) { return row.isLabel })
            compare(headings.length, data.trigger ? 1 : 0)
            compare(checker.timeInfoModel.length, data.trigger ? 13 : 6)
        }

        function test_errors_data() {
            return [
                { tag: "empty path", path: "", text: "The specified data path is empty." },
                { tag: "missing file", path: "/nonexistent/folder/schedule.qxscd",
                  text: "The specified data path does not exist. (/nonexistent/folder/schedule.qxscd)" },
            ]
        }

        function test_errors(data) {
            appconfig.schedulePath = data.path
            const checker = createChecker()
            pickMoment(checker, dayAfter(7), 10, 0)
            view(checker)
            compare(rows(checker), [["An error occurred", data.text, "", false, true]])
            verify(findChild(checker, "dateTimeLabel").text !== "")
            const cell = findChild(findChild(checker, "gridLayout"), "nameCell")
            compare(cell.tint.color, Qt.rgba(1, 69 / 255, 0, 0.6))
            Utils.theme = Universal.Light
            compare(cell.tint.color, Qt.rgba(1, 165 / 255, 0, 0.5))
        }

        function test_animation() {
            const checker = createChecker()
            pickMoment(checker, dayAfter(7), 10, 0)
            const swaps = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'timeInfoChanged' }", root)
            swaps.target = checker

            let begin = Date.now()
            view(checker)
            let elapsed = Date.now() - begin
            // the animation's clock starts at the last frame, up to a couple of frames before the press
            verify(elapsed >= 260 && elapsed < 700, "first press took " + elapsed + " ms")
            compare(swaps.count, 1)

            begin = Date.now()
            view(checker)
            elapsed = Date.now() - begin
            verify(elapsed >= 460 && elapsed < 900, "later press took " + elapsed + " ms")
            compare(swaps.count, 2)

            // a second press before the swap: the newer answer shows
            mouseClick(checker.viewButton)
            checker.timeSelector.setTime(new Date(2000, 0, 1, 13, 30))
            wait(50)
            compare(swaps.count, 2)
            mouseClick(checker.viewButton)
            tryVerify(function() { return !checker.timeInfoTextAnimation.running })
            compare(swaps.count, 3)
            compare(checker.timeInfo.url.timeRangeText, "13:00 - 14:00")

            // a second press after the swap: the earlier answer stays, the newer is kept
            mouseClick(checker.viewButton)
            tryCompare(swaps, "count", 4)
            checker.timeSelector.setTime(new Date(2000, 0, 1, 10, 0))
            mouseClick(checker.viewButton)
            verify(checker.timeInfoTextAnimation.running)
            tryVerify(function() { return !checker.timeInfoTextAnimation.running })
            compare(swaps.count, 4)
            compare(checker.timeInfo.url.timeRangeText, "13:00 - 14:00")
            compare(checker.preservedTimeInfo.url.timeRangeText, "9:00 - 12:00")
        }

        function test_nowButtonLeavesRows() {
            const checker = createChecker()
            pickMoment(checker, dayAfter(7), 10, 0)
            view(checker)
            const shown = checker.timeInfoModel
            mouseClick(checker.nowButton)
            wait(50)
            const now = new Date()
            compare(checker.dateSelector.selectedDate.getDate(), now.getDate())
            verify(Math.abs(checker.timeSelector.hour * 60 + checker.timeSelector.minute
                            - (now.getHours() * 60 + now.getMinutes())) <= 1)
            compare(checker.timeInfoModel, shown)
            verify(!checker.timeInfoTextAnimation.running)
        }

        function bottomIn(item, checker) {
            return item.mapToItem(checker, 0, item.height).y
        }

        function test_buttons() {
            const checker = createChecker()
            const view = checker.viewButton
            const now = checker.nowButton
            verify(view.width >= 100, view.width)
            compare(now.width, view.height)
            compare(now.height, view.height)
            compare(now.icon.source, "qrc:/images/now.svg")
            // one line: both buttons share the time selector's bottom
            const timeBottom = bottomIn(checker.timeSelector, checker)
            compare(bottomIn(now, checker), timeBottom)
            compare(bottomIn(view, checker), timeBottom)
            compare(findChild(checker, "viewHolder").height, checker.timeSelector.height)
            const specifyArea = findChild(checker, "specifyArea")
            compare(checker.implicitHeight, findChild(checker, "noteLabel").height + 10 + specifyArea.height + 10
                    + findChild(checker, "infoLabelArea").height + 16 + view.height)
        }

        function test_narrowViewerWraps() {
            const probe = createChecker()
            const timeWidth = probe.timeSelector.width
            const nowWidth = probe.nowButton.width
            const viewWidth = probe.viewButton.width
            // room for the time selector and the now button, not for View as well
            const rowWidth = timeWidth + 5 + nowWidth + 5 + viewWidth / 2
            const checker = createChecker({ width: rowWidth + 20 })
            const nowHolder = findChild(checker, "nowHolder")
            const viewHolder = findChild(checker, "viewHolder")
            compare(viewHolder.x, 0)
            verify(viewHolder.y > nowHolder.y)
            compare(viewHolder.height, checker.viewButton.height)
            compare(nowHolder.height, checker.timeSelector.height)
            compare(bottomIn(checker.nowButton, checker), bottomIn(checker.timeSelector, checker))

            // narrower still: the now button starts a line, and both take their own heights
            checker.width = timeWidth + 20
            tryCompare(nowHolder, "x", 0)
            compare(nowHolder.height, checker.nowButton.height)
            compare(viewHolder.height, checker.viewButton.height)
        }

        function test_backTabFromView() {
            const checker = createChecker()
            checker.viewButton.forceActiveFocus()
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(checker.timeSelector.minuteBox.activeFocus)
        }

        function test_japaneseTexts() {
            verify(settingsSetup.installTranslation("ja"))
            const checker = createChecker()
            verify(checker.viewButton.text !== "View")
            settingsSetup.installTranslation("")
            compare(checker.viewButton.text, "View")
        }
    }
}
