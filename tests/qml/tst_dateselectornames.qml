import QtQuick
import QtTest
import Vistrela 2.0
import VistrelaTest 1.0

// The name objects that the settings back end hands to the date selector live only as long as
// the rebuild that asked for them. The selector finds "configManager" here first: a pass-through
// to the real back end that follows every object it returns.
Item {
    id: root
    width: 800
    height: 600

    property QtObject configManager: QtObject {
        function datePartsOrder() { return TestTools.realConfigManager().datePartsOrder() }
        function monthFullNames() { return TestTools.realConfigManager().monthFullNames() }
        function yearFullNames(from, to) {
            const list = TestTools.realConfigManager().yearFullNames(from, to)
            TestTools.watchObjects(list)
            return list
        }
        function dayOfMonthFullNames(date) {
            const list = TestTools.realConfigManager().dayOfMonthFullNames(date)
            TestTools.watchObjects(list)
            return list
        }
        function removeAll(list) { TestTools.realConfigManager().removeAll(list) }
    }

    TextMetrics {
        id: textMetrics
    }

    Component {
        id: selectorComponent
        DateSelector {}
    }

    TestCase {
        name: "DateSelectorNames"
        when: windowShown

        function initTestCase() {
            verify(settingsSetup.publish())
            TestTools.resetWatch()
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
        }

        function test_noNameObjectOutlivesItsRebuild() {
            const list = TestTools.realConfigManager().yearFullNames(new Date(2025, 0, 1), new Date(2027, 0, 1))
            compare(list.length, 3)
            compare(list[2].name, "2027")
            compare(list[2].value, 2027)
            TestTools.realConfigManager().removeAll(list)

            const selector = createTemporaryObject(selectorComponent, root, {
                fromDate: new Date(2025, 11, 15), toDate: new Date(2027, 11, 15),
                defaultDate: new Date(2026, 11, 15) })
            tryCompare(selector, "currentDayIndex", 14)
            compare(TestTools.liveWatchedObjects(), 0)
            // three years and at least one month of days
            verify(TestTools.watchedObjects() >= 3 + 28, TestTools.watchedObjects())
            selector.monthBox.currentIndex = 1
            tryVerify(function() { return selector.dayModel.length === 28 })
            compare(TestTools.liveWatchedObjects(), 0)
        }
    }
}
