import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0

// The time box: limits, steps, typed values, undo/redo keys and focus.
Item {
    id: root
    width: 400
    height: 200

    Component {
        id: boxComponent
        TimeBox {
        }
    }

    Button {
        id: outside
        y: 100
        text: "outside"
        focusPolicy: Qt.StrongFocus
    }

    SignalSpy {
        id: undoSpy
        signalName: "undoKeyPressed"
    }

    SignalSpy {
        id: redoSpy
        signalName: "redoKeyPressed"
    }

    TestCase {
        name: "TimeBox"
        when: windowShown

        property var box: null

        function init() {
            box = createTemporaryObject(boxComponent, root)
            verify(box)
        }

        function shown() {
            return box.hourInputItem.text + ":" + box.minuteInputItem.text
        }

        // the step acts on the input that last had focus
        function step(input, up) {
            box.setFocusedItem(input === "hour" ? box.hourInputItem : box.minuteInputItem)
            if (up)
                box.increase()
            else
                box.decrease()
        }

        function test_edges_data() {
            return [
                { tag: "default: minute up at 23:59", start: 1439, field: "minute", up: true, shown: "24:00" },
                { tag: "default: up at 24:00", start: 1440, field: "minute", up: true, shown: "24:00" },
                { tag: "default: hour up at 24:00", start: 1440, field: "hour", up: true, shown: "24:00" },
                { tag: "default: minute down at 10:00", start: 600, field: "minute", up: false, shown: "9:59" },
                { tag: "default: minute down at 0:00", start: 0, field: "minute", up: false, shown: "0:00" },
                { tag: "default: hour down at 0:45", start: 45, field: "hour", up: false, shown: "0:45" },
                { tag: "min 08:30: minute down at 8:30", minTime: "08:30", start: 510, field: "minute", up: false, shown: "8:30" },
                { tag: "min 08:30: minute down at 9:00", minTime: "08:30", start: 540, field: "minute", up: false, shown: "8:59" },
                { tag: "min 08:30: hour down at 9:10", minTime: "08:30", start: 550, field: "hour", up: false, shown: "8:30" },
                { tag: "max 17:45: hour up at 16:50", maxTime: "17:45", start: 1010, field: "hour", up: true, shown: "17:45" },
                { tag: "max 17:45: typed hour 20", maxTime: "17:45", start: 600, typeHour: "20", shown: "17:00" },
                { tag: "max 17:45: typed minute 50 at 17", maxTime: "17:45", start: 1020, typeMinute: "50", shown: "17:45" },
                { tag: "default: typed hour 30", start: 615, typeHour: "30", shown: "24:00" },
                { tag: "timeMinutes 615", start: 615, shown: "10:15" },
                { tag: "timeMinutes 1500", start: 1500, shown: "24:00" }
            ]
        }

        function test_edges(data) {
            if (data.minTime)
                box.minTime = data.minTime
            if (data.maxTime)
                box.maxTime = data.maxTime
            box.timeMinutes = data.start
            if (data.field)
                step(data.field, data.up)
            if (data.typeHour)
                box.hourInputItem.text = data.typeHour
            if (data.typeMinute)
                box.minuteInputItem.text = data.typeMinute
            compare(shown(), data.shown)
            compare(box.hour * 60 + box.minute,
                    parseInt(data.shown.split(":")[0]) * 60 + parseInt(data.shown.split(":")[1]))
            compare(box.timeMinutes, data.start)
        }

        function test_limits() {
            compare(box.minTimeMinutes, 0)
            compare(box.maxTimeMinutes, 1440)
            compare(box.hourInputItem.maxValue, 24)
            box.minTime = "08:30"
            box.maxTime = "17:45"
            compare(box.minTimeMinutes, 510)
            compare(box.maxTimeMinutes, 1065)
            compare(box.hourInputItem.maxValue, 17)
            compare(box.getMinutesFromString("7"), 420)
            compare(box.fillWidth(5, 2, "0"), "05")
        }

        function test_stepBeforeFocusActsOnHour() {
            box.timeMinutes = 615
            compare(box.lastFocusedItem, null)
            box.increase()
            compare(shown(), "11:15")
            compare(box.lastFocusedItem, box.hourInputItem)
            compare(box.hourInputItem.selectedText, "11")
        }

        function test_keys() {
            box.timeMinutes = 615
            box.hourInputItem.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(shown(), "11:15")
            keyClick(Qt.Key_Minus)
            keyClick(Qt.Key_Minus)
            compare(shown(), "9:15")
            undoSpy.target = box
            redoSpy.target = box
            undoSpy.clear()
            redoSpy.clear()
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(undoSpy.count, 1)
            compare(redoSpy.count, 0)
            compare(shown(), "9:15")
            keyClick(Qt.Key_Z, Qt.ControlModifier | Qt.ShiftModifier)
            compare(redoSpy.count, 1)
            compare(undoSpy.count, 1)
            compare(shown(), "9:15")
        }

        function test_tabFocus() {
            box.timeMinutes = 615
            outside.forceActiveFocus()
            box.forceActiveFocus()
            verify(box.hourInputItem.activeFocus)
            compare(box.hourInputItem.selectedText, "10")
            verify(box.controlFocused)
            keyClick(Qt.Key_Tab)
            verify(box.minuteInputItem.activeFocus)
            compare(box.minuteInputItem.selectedText, "15")
            compare(box.hourInputItem.selectedText, "")
            verify(box.minuteInputItem.canCopy)
            verify(box.minuteInputItem.canCut)
            outside.forceActiveFocus()
            verify(!box.controlFocused)
            compare(box.minuteInputItem.selectedText, "")
            verify(!box.minuteInputItem.canCopy)
        }

        function test_buttons() {
            box.timeMinutes = 615
            const up = findChild(box, "upButton")
            const down = findChild(box, "downButton")
            mouseClick(up)
            compare(shown(), "11:15")
            mouseClick(down)
            mouseClick(down)
            compare(shown(), "9:15")
            verify(!up.activeFocus)
        }

        function test_minuteEditingPads() {
            box.minuteInputItem.forceActiveFocus()
            box.minuteInputItem.text = "7"
            compare(box.minute, 7)
            compare(box.minuteInputItem.text, "07")
        }
    }
}
