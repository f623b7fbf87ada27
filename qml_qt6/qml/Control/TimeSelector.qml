import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Hour and minute boxes; starts at the current local time.
Item {
    id: selector

    property int hour: hourBox.currentValue
    property int minute: minuteBox.currentValue
    property var hourModel: twoDigitEntries(24)
    property var minuteModel: twoDigitEntries(60)
    property real timeMinutes: 0

    readonly property alias hourBox: hourBox
    readonly property alias minuteBox: minuteBox

    implicitWidth: grid.width
    implicitHeight: childrenRect.height

    onTimeMinutesChanged: console.debug("minutes: %1".arg(timeMinutes))

    function twoDigitEntries(count) {
        const entries = []
        for (let i = 0; i < count; ++i)
            entries.push({ text: (i < 10 ? "0" : "") + i, value: i })
        return entries
    }

    function setToCurrentTime() {
        setTime(new Date())
    }

    function setTime(dateTime) {
        const hours = dateTime.getHours()
        const minutes = dateTime.getMinutes()
        console.debug("%1: %2".arg(hours).arg(minutes))
        hourBox.currentIndex = hourBox.indexOfValue(hours)
        minuteBox.currentIndex = minuteBox.indexOfValue(minutes)
    }

    function updateMinutes() {
        timeMinutes = hourBox.currentValue * 60 + minuteBox.currentValue
    }

    GridLayout {
        id: grid
        rows: 2
        columns: 3
        columnSpacing: 2

        Label {
            Layout.row: 0
            Layout.column: 0
            Layout.columnSpan: 2
            text: qsTr("Hour")
        }
        Label {
            Layout.row: 0
            Layout.column: 2
            text: qsTr("Minute")
        }
        CComboBox {
            id: hourBox
            objectName: "hourBox"
            Layout.row: 1
            Layout.column: 0
            implicitWidth: 64
            model: selector.hourModel
            textRole: "text"
            valueRole: "value"
            onCurrentValueChanged: selector.updateMinutes()
        }
        Label {
            Layout.row: 1
            Layout.column: 1
            Layout.alignment: Qt.AlignVCenter
            text: ":"
        }
        CComboBox {
            id: minuteBox
            objectName: "minuteBox"
            Layout.row: 1
            Layout.column: 2
            implicitWidth: 64
            model: selector.minuteModel
            textRole: "text"
            valueRole: "value"
            onCurrentValueChanged: selector.updateMinutes()
        }
    }

    Component.onCompleted: setToCurrentTime()
}
