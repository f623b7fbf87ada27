import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// Shows what the window's schedule file does at a picked date and minute, looked up on "View".
Rectangle {
    id: checker

    color: "transparent"

    property var preservedTimeInfo: null
    property var timeInfo: null
    property var timeInfoModel: null
    readonly property real cellPadding: 3

    readonly property alias dateSelector: dateSelector
    readonly property alias timeSelector: timeSelector
    readonly property alias nowButton: nowButton
    readonly property alias viewButton: viewButton
    readonly property alias timeInfoTextAnimation: timeInfoTextAnimation

    // the View button's height counts twice: a band of that height stays below the result
    implicitHeight: noteLabel.height + getTopBottomMargin(noteLabel)
                    + specifyArea.height + getTopBottomMargin(specifyArea)
                    + infoLabelArea.height + getTopBottomMargin(infoLabelArea)
                    + viewButton.height

    function entryLabels() {
        return [
            ["viewType", qsTr("View Type")],
            ["scheduleType", qsTr("Schedule Type")],
            ["date", qsTr("Date")],
            ["dayOfWeek", qsTr("Day of Week")],
            ["timeRangeText", qsTr("Time")],
            ["name", qsTr("Name")],
            ["url", qsTr("Folder")],
            ["executableInfo", qsTr("Property")]
        ]
    }

    function actionLabels() {
        return [
            ["typeString", qsTr("Type")],
            ["name", qsTr("Name")],
            ["path", qsTr("Path")],
            ["arguments", qsTr("Arguments")],
            ["workingDirectory", qsTr("Working Directory")],
            ["description", qsTr("Description")]
        ]
    }

    function getTopBottomMargin(item) {
        return (item.anchors.topMargin || 0) + (item.anchors.bottomMargin || 0)
    }

    // the picked day at the picked hour and minute, local time
    function getDateTime() {
        const dateTime = new Date(dateSelector.selectedDate.getTime())
        dateTime.setHours(timeSelector.hour, timeSelector.minute, 0, 0)
        return dateTime
    }

    function checkSchedule() {
        preservedTimeInfo = configManager.getScheduleInfo(getDateTime())
        if (!timeInfoTextAnimation.running)
            timeInfoTextAnimation.start()
    }

    function has(map, key) {
        return map !== null && map !== undefined && map[key] !== undefined
    }

    function record(name, value, toolTip, isLabel, isError) {
        return { name: name, value: value, toolTip: toolTip, isLabel: isLabel, isError: isError }
    }

    function executableInfoToString(info) {
        const parts = []
        for (const [key, label] of actionLabels()) {
            if (has(info, key))
                parts.push("《" + label + "》 " + info[key])
        }
        return parts.join(" | ")
    }

    function executableListToString(list) {
        let text = ""
        for (let i = 0; i < list.length; ++i) {
            if (i > 0)
                text += "<br>\n"
            text += "<strong>%1 ... </strong>".arg(i + 1) + executableInfoToString(list[i]) + "<br>\n"
        }
        return text
    }

    function appendEntryRows(rows, map) {
        for (const [key, label] of entryLabels()) {
            if (!has(map, key))
                continue
            const value = key === "executableInfo" ? executableListToString(map[key]) : String(map[key])
            const toolTip = has(map, key + "ToolTip") ? String(map[key + "ToolTip"]) : ""
            rows.push(record(label, value, toolTip, false, false))
        }
    }

    function applyTimeInfo() {
        timeInfo = preservedTimeInfo
        const rows = []
        if (has(timeInfo, "error")) {
            rows.push(record(qsTr("An error occurred"), String(timeInfo.error), "", false, true))
        } else if (timeInfo) {
            if (has(timeInfo, "url"))
                appendEntryRows(rows, timeInfo.url)
            if (has(timeInfo, "trigger") && has(timeInfo.trigger, "isValid")) {
                rows.push(record(qsTr("Trigger"), "", "", true, false))
                appendEntryRows(rows, timeInfo.trigger)
            }
        }
        timeInfoModel = rows
    }

    // a button's holder is as tall as the time selector, so buttons on its line share its bottom;
    // a holder that starts a line below the time selector takes its button's height
    function updateHolderHeights() {
        const lineBottom = timeColumn.y + maxHeightItem.y
        const nowStartsLine = nowHolder.x === 0 && nowHolder.y >= lineBottom
        const viewStartsLine = viewHolder.x === 0 && viewHolder.y >= lineBottom
        nowHolder.height = nowStartsLine ? nowButton.height : timeSelector.height
        viewHolder.height = nowStartsLine || viewStartsLine ? viewButton.height : timeSelector.height
    }

    Label {
        id: dummyLabel
        visible: false
    }

    TextMetrics {
        id: textMetrics
        font: dummyLabel.font
    }

    Label {
        id: noteLabel
        objectName: "noteLabel"
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        wrapMode: Text.WordWrap
        text: qsTr("You can view the schedule stored in the schedule file that is set to run at the specified date and time.")
    }

    Flow {
        id: specifyArea
        objectName: "specifyArea"
        anchors.top: noteLabel.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        spacing: 5

        DateSelector {
            id: dateSelector
        }

        Column {
            id: timeColumn
            spacing: 0

            TimeSelector {
                id: timeSelector
            }

            Item {
                id: maxHeightItem
                width: 1
                height: 1
            }
        }

        Item {
            id: nowHolder
            objectName: "nowHolder"
            width: nowButton.width
            height: timeSelector.height
            onYChanged: checker.updateHolderHeights()
            onXChanged: checker.updateHolderHeights()

            ToolButton {
                id: nowButton
                anchors.bottom: parent.bottom
                width: viewButton.height
                height: viewButton.height
                icon.source: "qrc:/images/now.svg"
                icon.width: 16
                icon.height: 16
                icon.color: "transparent"
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Set to current time")
                onClicked: {
                    dateSelector.setToCurrentDate()
                    timeSelector.setToCurrentTime()
                }
            }
        }

        Item {
            id: viewHolder
            objectName: "viewHolder"
            width: viewButton.width
            height: timeSelector.height
            onYChanged: checker.updateHolderHeights()
            onXChanged: checker.updateHolderHeights()

            Button {
                id: viewButton
                anchors.bottom: parent.bottom
                text: qsTr("View")
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Shows schedules set to run at the specified date and time")
                onWidthChanged: {
                    if (width < 100)
                        width = 100
                }
                Component.onCompleted: {
                    if (width < 100)
                        width = 100
                }
                Keys.onBacktabPressed: function(event) {
                    timeSelector.minuteBox.forceActiveFocus(Qt.BacktabFocusReason)
                    event.accepted = true
                }
                onClicked: checker.checkSchedule()
            }
        }
    }

    Item {
        id: infoLabelArea
        objectName: "infoLabelArea"
        anchors.top: specifyArea.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        height: infoContent.height
        clip: true

        Item {
            id: infoContent
            width: parent.width
            height: gridLayout.y + gridLayout.height
            transform: Translate {
                id: infoLabelScrollViewTranslate
                objectName: "infoLabelScrollViewTranslate"
                x: 0
            }

            Label {
                id: dateTimeLabel
                objectName: "dateTimeLabel"
                width: parent.width
                wrapMode: Text.WordWrap
                text: checker.timeInfo && checker.timeInfo.dateTimeString !== undefined
                      ? checker.timeInfo.dateTimeString : ""
            }

            GridLayout {
                id: gridLayout
                objectName: "gridLayout"
                anchors.top: dateTimeLabel.bottom
                anchors.topMargin: 5
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.right: parent.right
                columns: 3
                rowSpacing: 2
                columnSpacing: 0

                // its position marks the right edge of the name column
                Item {
                    id: dummySepalator
                    Layout.row: 0
                    Layout.column: 1
                    implicitWidth: 1
                    implicitHeight: 1
                }

                Repeater {
                    model: checker.timeInfoModel

                    Item {
                        id: nameCell
                        objectName: "nameCell"
                        required property var modelData
                        required property int index
                        readonly property alias label: nameLabel
                        readonly property alias tint: nameTint

                        Layout.row: index
                        Layout.column: 0
                        Layout.columnSpan: modelData.isLabel ? 2 : 1
                        Layout.fillHeight: true
                        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                        implicitWidth: nameLabel.implicitWidth
                        implicitHeight: nameLabel.implicitHeight

                        Rectangle {
                            id: nameTint
                            visible: !nameCell.modelData.isLabel
                            width: dummySepalator.x - nameCell.x
                            height: parent.height
                            radius: checker.cellPadding
                            color: {
                                if (nameCell.modelData.isError)
                                    return Utils.isDarkTheme ? Qt.rgba(1, 69 / 255, 0, 0.6) : Qt.rgba(1, 165 / 255, 0, 0.5)
                                const c = nameLabel.color
                                return Qt.rgba(c.r, c.g, c.b, c.a * 0.1)
                            }
                        }

                        // the heading's rule across the whole grid
                        Rectangle {
                            objectName: "headingLine"
                            visible: nameCell.modelData.isLabel
                            x: -nameCell.x
                            width: gridLayout.width
                            height: 1
                            color: "gray"
                        }

                        Label {
                            id: nameLabel
                            padding: checker.cellPadding
                            text: nameCell.modelData.name
                        }
                    }
                }

                Repeater {
                    model: checker.timeInfoModel

                    Label {
                        objectName: "valueCell"
                        required property var modelData
                        required property int index

                        Layout.row: index
                        Layout.column: 2
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                        padding: checker.cellPadding
                        leftPadding: 5
                        wrapMode: Text.WordWrap
                        textFormat: Text.AutoText
                        font.italic: modelData.toolTip !== ""
                        text: modelData.isLabel ? ""
                              : modelData.toolTip !== "" ? modelData.value + " (" + modelData.toolTip + ")"
                              : modelData.value
                    }
                }
            }
        }
    }

    SequentialAnimation {
        id: timeInfoTextAnimation

        NumberAnimation {
            target: infoLabelScrollViewTranslate
            property: "x"
            from: 0
            to: -infoLabelArea.width
            // nothing to slide out before the first answer
            duration: checker.timeInfoModel === null ? 1 : 200
            easing.type: Easing.OutQuad
        }
        ScriptAction {
            script: checker.applyTimeInfo()
        }
        NumberAnimation {
            target: infoLabelScrollViewTranslate
            property: "x"
            from: -infoLabelArea.width
            to: 0
            duration: 300
            easing.type: Easing.InQuad
        }
    }

    Component.onCompleted: updateHolderHeights()
}
