import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// Typed time of day: hour and minute inputs with step buttons, kept between minTime and maxTime.
Item {
    id: timeBox

    property int hour: 0
    property int minute: 0
    property real timeMinutes: 0
    property string minTime: "00:00"
    property string maxTime: "24:00"
    property real minTimeMinutes: 0
    property real maxTimeMinutes: 24 * 60
    property bool controlFocused: activeFocus || hourInput.activeFocus || minuteInput.activeFocus
                                  || separatorLabel.activeFocus || downButton.activeFocus
                                  || upButton.activeFocus
    property bool hovered: false
    property var lastFocusedItem: null
    property var inputItems: [hourInput, minuteInput]
    property var nextFocusItem: undefined
    property string itemControlType: ""
    property alias hourInputItem: hourInput
    property alias minuteInputItem: minuteInput

    signal undoKeyPressed()
    signal redoKeyPressed()
    signal hourInputActiveFocusChanged(bool focused)
    signal minuteInputActiveFocusChanged(bool focused)

    implicitHeight: 40
    implicitWidth: partsRow.width + 4
    activeFocusOnTab: true
    focus: false

    onMinTimeChanged: minTimeMinutes = getMinutesFromString(minTime)
    onMaxTimeChanged: maxTimeMinutes = getMinutesFromString(maxTime)
    onTimeMinutesChanged: {
        hourInput.text = Math.floor(timeMinutes / 60)
        minuteInput.text = fillWidth(Math.floor(timeMinutes % 60), 2, "0")
    }
    onActiveFocusChanged: {
        if (activeFocus)
            hourInput.forceActiveFocus()
    }
    onControlFocusedChanged: {
        if (!controlFocused) {
            hourInput.deselect()
            minuteInput.deselect()
        }
    }
    onHourChanged: {
        const bounded = Math.max(getMinHour(), Math.min(hourInput.maxValue, hour))
        if (bounded !== hour) {
            hour = bounded
            return
        }
        if (hourInput.text !== String(hour))
            hourInput.text = hour
        correctMaxValue()
    }
    onMinuteChanged: {
        const bounded = Math.max(getMinMinute(), Math.min(getMaxMinute(), minute))
        if (bounded !== minute) {
            minute = bounded
            return
        }
        if (!correctMaxValue()) {
            const text = fillWidth(minute, 2, "0")
            if (minuteInput.text !== text)
                minuteInput.text = text
        }
    }

    function getMinHour() {
        return 0
    }
    function getMinMinute() {
        return 0
    }
    function getMaxHour() {
        return Math.floor(maxTimeMinutes / 60)
    }
    function getMaxMinute() {
        return 59
    }

    function getMinutesFromString(timeString) {
        const parts = String(timeString).split(":")
        let minutes = (parseInt(parts[0], 10) || 0) * 60
        if (parts.length > 1)
            minutes += parseInt(parts[1], 10) || 0
        return minutes
    }

    function fillWidth(num, fw, fc) {
        let text = String(num)
        while (text.length < fw)
            text = fc + text
        return text
    }

    function setFocusedItem(item) {
        item.selectAll()
        lastFocusedItem = item
        for (let i = 0; i < inputItems.length; ++i) {
            if (inputItems[i] !== item)
                inputItems[i].deselect()
        }
    }

    function correctMaxValue() {
        if (hour === hourInput.maxValue && hour * 60 + minute > maxTimeMinutes) {
            minute -= hour * 60 + minute - maxTimeMinutes
            minuteInput.text = fillWidth(minute, 2, "0")
            return true
        }
        return false
    }

    function writeTime(h, m) {
        hour = h
        minute = m
        hourInput.text = hour
        minuteInput.text = fillWidth(minute, 2, "0")
        lastFocusedItem.selectAll()
    }

    function increase() {
        if (!lastFocusedItem)
            setFocusedItem(hourInput)
        const value = parseInt(lastFocusedItem.text, 10) + 1
        let h = hour
        let m = minute
        if (lastFocusedItem === hourInput) {
            h = value
        } else {
            m = value
            if (m > 59) {
                m = 0
                h += 1
            }
        }
        if (h * 60 + m > maxTimeMinutes) {
            h = Math.floor(maxTimeMinutes / 60)
            m = maxTimeMinutes % 60
        }
        writeTime(h, m)
    }

    function decrease() {
        if (!lastFocusedItem)
            setFocusedItem(hourInput)
        const value = parseInt(lastFocusedItem.text, 10) - 1
        let h = hour
        let m = minute
        if (lastFocusedItem === hourInput) {
            h = Math.max(0, value)
        } else {
            m = value
            if (m < 0) {
                if (h * 60 - 1 < minTimeMinutes) {
                    m = 0
                } else {
                    m = 59
                    h = Math.max(0, h - 1)
                }
            }
        }
        if (h * 60 + m < minTimeMinutes) {
            h = Math.floor(minTimeMinutes / 60)
            m = minTimeMinutes % 60
        }
        writeTime(h, m)
    }

    function keyPressedEventAction(event) {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Plus) {
            increase()
            event.accepted = true
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Minus) {
            decrease()
            event.accepted = true
        } else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
            clearActivatedTextInput()
            event.accepted = false
        }
    }

    function undoRedoKeyPressed(event) {
        if (event.key !== Qt.Key_Z || !(event.modifiers & Qt.ControlModifier))
            return false
        if (event.modifiers & Qt.ShiftModifier)
            redoKeyPressed()
        else
            undoKeyPressed()
        event.accepted = true
        return true
    }

    function clearActivatedTextInput() {
        if (lastFocusedItem && !lastFocusedItem.activeFocus)
            lastFocusedItem.text = ""
    }

    HoverHandler {
        onHoveredChanged: timeBox.hovered = hovered
    }

    component TimeInput: TextInput {
        id: input
        property var box: null
        property string timeType: ""
        property string itemType: "TimeInput"
        property string itemControlType: box ? box.itemControlType : ""
        property int minValue: 0
        property int maxValue: 59
        readonly property bool canCopy: selectedText.length > 0
        readonly property bool canCut: selectedText.length > 0

        width: 18
        height: parent ? parent.height : 20
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        color: "white"
        selectByMouse: true
        validator: IntValidator {
            bottom: input.minValue
            top: input.maxValue
        }
        cursorDelegate: Component {
            Rectangle {
                id: cursorRect
                width: 2
                color: Universal.accent
                visible: false
                Timer {
                    interval: 500
                    repeat: true
                    running: input.activeFocus
                    onRunningChanged: cursorRect.visible = false
                    onTriggered: cursorRect.visible = !cursorRect.visible
                }
            }
        }
        Keys.onPressed: event => {
            if (input.box.undoRedoKeyPressed(event))
                return
            input.box.keyPressedEventAction(event)
        }
        onActiveFocusChanged: {
            if (activeFocus)
                input.box.setFocusedItem(input)
        }
    }

    Row {
        id: partsRow
        anchors.centerIn: parent
        height: 20

        TimeInput {
            id: hourInput
            objectName: "hourInput"
            box: timeBox
            timeType: "hour"
            maxValue: Math.floor(timeBox.maxTimeMinutes / 60)
            text: "0"
            KeyNavigation.tab: minuteInput
            onTextChanged: timeBox.hour = parseInt(text, 10) || 0
            onActiveFocusChanged: timeBox.hourInputActiveFocusChanged(activeFocus)
        }
        Label {
            id: separatorLabel
            text: ":"
            anchors.verticalCenter: parent.verticalCenter
        }
        TimeInput {
            id: minuteInput
            objectName: "minuteInput"
            box: timeBox
            timeType: "minute"
            maxValue: 59
            text: "00"
            KeyNavigation.tab: timeBox.nextFocusItem ? timeBox.nextFocusItem : null
            onTextChanged: timeBox.minute = parseInt(text, 10) || 0
            onEditingFinished: text = timeBox.fillWidth(text, 2, "0")
            onActiveFocusChanged: timeBox.minuteInputActiveFocusChanged(activeFocus)
        }
        ToolButton {
            id: downButton
            objectName: "downButton"
            width: 20
            height: 18
            text: "<"
            autoRepeat: true
            focusPolicy: Qt.NoFocus
            anchors.verticalCenter: parent.verticalCenter
            onClicked: timeBox.decrease()
        }
        ToolButton {
            id: upButton
            objectName: "upButton"
            width: 20
            height: 18
            text: ">"
            autoRepeat: true
            focusPolicy: Qt.NoFocus
            anchors.verticalCenter: parent.verticalCenter
            onClicked: timeBox.increase()
        }
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        color: "transparent"
        radius: 5
        border.width: 1
        border.color: "gray"
        states: [
            State {
                name: "focused"
                when: timeBox.controlFocused
                PropertyChanges {
                    target: frame
                    border.color: Universal.accent
                }
            },
            State {
                name: "hovered"
                when: timeBox.hovered && !timeBox.controlFocused
                PropertyChanges {
                    target: frame
                    border.color: "white"
                }
            }
        ]
        transitions: Transition {
            ColorAnimation {
                duration: 50
                easing.type: Easing.Linear
            }
        }
    }
}
