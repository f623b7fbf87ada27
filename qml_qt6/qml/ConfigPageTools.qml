import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// Starts the process monitor and the scheduler; clears the clipboard.
ConfigPageContentLayout {
    id: configPageToolsContent
    objectName: "configPageToolsContent"

    readonly property var controller: typeof manager !== "undefined" ? manager : null

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            openProcMonButton.forceActiveFocus()
        }
    }

    Label {
        id: subtitleText
        objectName: "subtitleText"
        text: qsTr("You can launch tools that work with Vistrela.")
        font.pointSize: Utils.getFontPointSize()
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        Layout.fillWidth: true
        Layout.preferredWidth: 300
    }

    Item {
        Layout.preferredWidth: controlLeftSpace
        Layout.preferredHeight: controlLeftSpace
    }

    Button {
        id: openProcMonButton
        objectName: "openProcMonButton"
        text: qsTr("Vistrela Process Monitor")
        icon.source: "qrc:/images/app_procmon_icon.svg"
        icon.width: 32
        icon.height: 32
        icon.color: "transparent"
        focusPolicy: Qt.StrongFocus
        onClicked: {
            enabled = false
            if (configPageToolsContent.controller)
                configPageToolsContent.controller.openProcMon()
            enabled = true
        }
    }

    Label {
        id: procMonLabel
        objectName: "procMonLabel"
        text: qsTr("\"Vistrela Process Monitor\" can monitor the running of Vistrela and automatically start it if it is stopped.")
        font.pointSize: Utils.getFontPointSizeSmall()
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        Layout.fillWidth: true
        Layout.preferredWidth: 300
    }

    Item {
        Layout.preferredWidth: controlLeftSpace
        Layout.preferredHeight: controlLeftSpace
    }

    GridLayout {
        id: schedulerGrid
        objectName: "schedulerGrid"
        Layout.fillWidth: true
        columns: 2
        rows: 2

        Button {
            id: openSchudulerButton
            objectName: "openSchudulerButton"
            Layout.row: 0
            Layout.column: 0
            text: qsTr("Vistrela Scheduler")
            icon.source: "qrc:/images/app_scheduler_icon.svg"
            icon.width: 32
            icon.height: 32
            icon.color: "transparent"
            focusPolicy: Qt.StrongFocus
            onClicked: {
                schedulerNotFoundLabelArea.isShown = false
                if (configPageToolsContent.controller)
                    configPageToolsContent.controller.openScheduler()
            }
        }

        MessageWithAnimationItem {
            id: schedulerNotFoundLabelArea
            objectName: "schedulerNotFoundLabelArea"
            message: qsTr("Vistrela Scheduler not found. Please check if it is installed.")
            clip: true
            Layout.fillWidth: true
            Layout.row: isNextRow() ? 1 : 0
            Layout.column: isNextRow() ? 0 : 1

            // under the button in a narrow pane, beside it otherwise
            function isNextRow() {
                return parent.width < 500
            }

            Connections {
                target: configPageToolsContent.controller
                ignoreUnknownSignals: true
                function onOpenSchedulerFailed() {
                    schedulerNotFoundLabelArea.isShown = true
                }
                function onOpenSchedulerSucceeded() {
                    schedulerNotFoundLabelArea.isShown = false
                }
            }
        }
    }

    Label {
        id: schedulerLabel
        objectName: "schedulerLabel"
        text: qsTr("Vistrela Scheduler lets you create and edit schedules (requires separate installation).")
        font.pointSize: Utils.getFontPointSizeSmall()
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        Layout.fillWidth: true
        Layout.preferredWidth: 300
    }

    ToolButton {
        id: toolButton
        objectName: "toolButton"
        text: qsTr("Clear Clipboard")
        opacity: 0
        // it shows only while hovered, so it needs hover even where the style turns it off
        hoverEnabled: true
        states: State {
            name: "hovered"
            when: toolButton.hovered
            PropertyChanges {
                target: toolButton
                opacity: 1
            }
        }
        transitions: Transition {
            NumberAnimation {
                property: "opacity"
                duration: 120
            }
        }
        onClicked: {
            if (typeof configManager !== "undefined" && configManager)
                configManager.clearClipboard()
        }
    }
}
