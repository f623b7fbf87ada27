import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Vistrela 2.0
import VistrelaTest 1.0
import "fakes/Fit.js" as Fit

// The date selector on the real settings back end.
Item {
    id: root
    width: 800
    height: 600

    // the measuring object a host of the selector provides
    TextMetrics {
        id: textMetrics
    }

    Component {
        id: selectorComponent
        DateSelector {}
    }

    Component {
        id: timeComponent
        TimeSelector {}
    }

    TestCase {
        id: testCase
        name: "DateSelector"
        when: windowShown

        property string savedLocale: ""

        function initTestCase() {
            savedLocale = TestTools.defaultLocaleName()
            verify(settingsSetup.publish())
        }

        function cleanupTestCase() {
            TestTools.setDefaultLocale(savedLocale)
            settingsSetup.unpublish()
        }

        function cleanup() {
            TestTools.setDefaultLocale("en_US")
        }

        function init() {
            TestTools.setDefaultLocale("en_US")
        }

        function shifted(date, years) {
            const copy = new Date(date)
            copy.setFullYear(copy.getFullYear() + years)
            return copy
        }

        // a selector created as if on the given day
        function createOn(day) {
            const selector = createTemporaryObject(selectorComponent, root,
                { fromDate: shifted(day, -1), toDate: shifted(day, 1), defaultDate: day })
            verify(selector)
            settle()
            return selector
        }

        // lets the deferred rebuilds and selection steps run
        function settle() {
            for (let i = 0; i < 4; ++i)
                wait(5)
        }

        function values(model) {
            return model.map(function(entry) { return entry.value })
        }

        function pick(box, value) {
            const index = box.indexOfValue(value)
            verify(index >= 0, "value " + value)
            box.currentIndex = index
            settle()
        }

        function sameDay(date, year, month, day) {
            compare([date.getFullYear(), date.getMonth(), date.getDate(), date.getHours()], [year, month, day, 0])
        }

        function test_createdInDecember() {
            const selector = createOn(new Date(2026, 11, 15))
            compare(values(selector.yearModel), [2025, 2026, 2027])
            sameDay(selector.selectedDate, 2026, 11, 15)
            compare(selector.monthBox.currentText, Qt.locale("en_US").monthName(11, Locale.LongFormat))
            compare(selector.currentYearIndex, 1)
            compare(selector.currentDayIndex, 14)

            pick(selector.yearBox, 2025)
            compare(values(selector.monthModel), [11])
            compare(selector.dayModel[0].value, 15)
            compare(selector.dayModel[selector.dayModel.length - 1].value, 31)
            sameDay(selector.selectedDate, 2025, 11, 15)

            pick(selector.yearBox, 2026)
            compare(selector.monthModel.length, 12)
            compare(selector.dayModel.length, 31)

            pick(selector.yearBox, 2027)
            compare(values(selector.monthModel), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11])
            compare(selector.dayModel.length, 15)
            compare(selector.dayModel[14].name, "15")
        }

        function test_createdInJune() {
            const selector = createOn(new Date(2026, 5, 15))
            sameDay(selector.selectedDate, 2026, 5, 15)
            pick(selector.yearBox, 2025)
            compare(values(selector.monthModel), [5, 6, 7, 8, 9, 10, 11])
            pick(selector.yearBox, 2027)
            compare(values(selector.monthModel), [0, 1, 2, 3, 4, 5])

            pick(selector.yearBox, 2026)
            pick(selector.monthBox, 7)
            pick(selector.yearBox, 2027)
            compare(selector.monthBox.currentValue, 5)

            pick(selector.yearBox, 2026)
            pick(selector.monthBox, 1)
            pick(selector.yearBox, 2025)
            compare(selector.monthBox.currentValue, 5)
            // into fromDate's month with an earlier day: fromDate's day
            compare(selector.dayModel[0].value, 15)
            sameDay(selector.selectedDate, 2025, 5, 15)
        }

        function test_createdOnLeapDay() {
            const day = new Date(2028, 1, 29)
            const from = shifted(day, -1)
            const to = shifted(day, 1)
            sameDay(from, 2027, 2, 1)
            sameDay(to, 2029, 2, 1)
            const selector = createOn(day)
            sameDay(selector.selectedDate, 2028, 1, 29)
            pick(selector.yearBox, 2027)
            compare(selector.monthModel[0].value, 2)
            pick(selector.monthBox, 2)
            compare(values(selector.dayModel)[0], 1)
            pick(selector.yearBox, 2029)
            compare(values(selector.monthModel), [0, 1, 2])
            pick(selector.monthBox, 2)
            compare(values(selector.dayModel), [1])
        }

        function test_dayKeptOrClamped_data() {
            return [
                { tag: "31 Jan to April", start: new Date(2028, 0, 31), month: 3, day: 30 },
                { tag: "31 Jan to leap February", start: new Date(2028, 0, 31), month: 1, day: 29 },
                { tag: "31 Jan to February", start: new Date(2027, 0, 31), month: 1, day: 28 },
                { tag: "day the month has", start: new Date(2028, 0, 17), month: 3, day: 17 },
            ]
        }

        function test_dayKeptOrClamped(data) {
            const selector = createOn(data.start)
            sameDay(selector.selectedDate, data.start.getFullYear(), 0, data.start.getDate())
            pick(selector.monthBox, data.month)
            compare(selector.dayBox.currentValue, data.day)
            sameDay(selector.selectedDate, data.start.getFullYear(), data.month, data.day)
        }

        function test_beyondTheRange() {
            const selector = createTemporaryObject(selectorComponent, root, {
                fromDate: new Date(2025, 11, 15), toDate: new Date(2027, 11, 15),
                defaultDate: new Date(2029, 2, 3) })
            settle()
            compare(selector.yearBox.currentIndex, -1)
            compare(selector.monthModel.length, 12)
            verify(isNaN(selector.selectedDate.getTime()), selector.selectedDate)
        }

        function test_setToCurrentDate() {
            const selector = createOn(new Date())
            pick(selector.yearBox, selector.yearModel[0].value)
            selector.setToCurrentDate()
            settle()
            const now = new Date()
            sameDay(selector.selectedDate, now.getFullYear(), now.getMonth(), now.getDate())
        }

        function columns(selector) {
            return [selector.yearBox.parent.Layout.column, selector.monthBox.parent.Layout.column,
                    selector.dayBox.parent.Layout.column]
        }

        function test_columnsFollowTheLocale() {
            const us = createOn(new Date(2026, 11, 15))
            compare(us.datePartsOrder, ["M", "D", "Y"])
            compare(columns(us), [2, 0, 1])
            verify(us.monthBox.parent.x < us.dayBox.parent.x)
            verify(us.dayBox.parent.x < us.yearBox.parent.x)
            compare(us.yearModel[0].name, "2025")

            TestTools.setDefaultLocale("ja_JP")
            const japanese = createOn(new Date(2026, 11, 15))
            compare(japanese.datePartsOrder, ["Y", "M", "D"])
            compare(columns(japanese), [0, 1, 2])
            compare(japanese.yearModel[1].name, "2026年")
            compare(japanese.dayModel[0].name, "1日")
            compare(japanese.monthModel[11].name, Qt.locale("ja_JP").monthName(11, Locale.LongFormat))
            compare(japanese.dayBox.currentText, "15日")

            verify(settingsSetup.installTranslation("ja"))
            const time = createTemporaryObject(timeComponent, root)
            compare([japanese.yearBox.parent.children[0].text, japanese.monthBox.parent.children[0].text,
                     japanese.dayBox.parent.children[0].text], ["年", "月", "日"])
            compare([time.hourBox.parent.children[0].text, time.hourBox.parent.children[1].text], ["時", "分"])
            settingsSetup.installTranslation("")
            compare(japanese.yearBox.parent.children[0].text, "Year")
        }

        function test_columnFallbacks_data() {
            return [
                { tag: "no order", order: null, columns: [0, 1, 2] },
                { tag: "dotted format", order: ["D"], columns: [1, 2, 0] },
            ]
        }

        function test_columnFallbacks(data) {
            const selector = createOn(new Date(2026, 11, 15))
            selector.datePartsOrder = data.order
            compare(columns(selector), data.columns)
        }

        function test_boxWidths_data() {
            return [
                { tag: "English", locale: "en_US" },
                { tag: "Japanese", locale: "ja_JP" }
            ]
        }

        function test_boxWidths(data) {
            TestTools.setDefaultLocale(data.locale)
            const selector = createOn(new Date(2026, 11, 15))
            verify(selector.dayBox.implicitWidth >= 64)
            // the day list first: a change of month or year rebuilds the lists after it, later
            const clipped = Fit.clippedEntries(selector.dayBox).concat(Fit.clippedEntries(selector.monthBox),
                                                                        Fit.clippedEntries(selector.yearBox))
            verify(clipped.length === 0, clipped.join("; "))
            compare(selector.getIndexFromModel(selector.yearModel, 2026), 1)
            compare(selector.getIndexFromModel(selector.yearModel, "2026"), -1)
            compare(selector.getIndexFromModel(null, 2026), -1)
        }

        function test_time_data() {
            return [
                { tag: "23:59:45", time: new Date(2026, 11, 15, 23, 59, 45), texts: ["23", "59"], minutes: 1439 },
                { tag: "00:00", time: new Date(2026, 11, 15, 0, 0, 0), texts: ["00", "00"], minutes: 0 },
            ]
        }

        function test_time(data) {
            const selector = createTemporaryObject(timeComponent, root)
            selector.setTime(data.time)
            compare([selector.hourBox.currentText, selector.minuteBox.currentText], data.texts)
            compare(selector.timeMinutes, data.minutes)
        }

        function test_timeChosenInTheBoxes() {
            const selector = createTemporaryObject(timeComponent, root)
            const now = new Date()
            compare(selector.timeMinutes, selector.hour * 60 + selector.minute)
            verify(Math.abs(now.getHours() * 60 + now.getMinutes() - selector.timeMinutes) <= 1)
            selector.hourBox.currentIndex = 7
            selector.minuteBox.currentIndex = 30
            compare(selector.hour, 7)
            compare(selector.minute, 30)
            compare(selector.timeMinutes, 450)
            compare(selector.hourModel.length, 24)
            compare(selector.minuteModel[59].text, "59")
        }
    }
}
