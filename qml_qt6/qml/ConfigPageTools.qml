import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// The Tools page's surface for the pane (its full controls come later): the start button of the
// schedule editor and its warning, which follows the controller's answers.
ConfigPageContentLayout {
    id: configPageToolsContent

    property bool schedulerNotFound: false

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            launchSchedulerButton.forceActiveFocus()
        }
    }

    Connections {
        target: typeof manager !== "undefined" ? manager : null
        ignoreUnknownSignals: true
        function onOpenSchedulerFailed() {
            configPageToolsContent.schedulerNotFound = true
        }
        function onOpenSchedulerSucceeded() {
            configPageToolsContent.schedulerNotFound = false
        }
    }

    RowLayout {
        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }

        Button {
            id: launchSchedulerButton
            objectName: "launchSchedulerButton"
            text: "Vistrela Scheduler"
            onClicked: {
                configPageToolsContent.schedulerNotFound = false
                if (typeof manager !== "undefined" && manager && manager.openScheduler)
                    manager.openScheduler()
            }
        }

        Label {
            objectName: "schedulerNotFoundLabel"
            Layout.fillWidth: true
            clip: true
            visible: configPageToolsContent.schedulerNotFound
            color: Utils.getWarningColor()
            wrapMode: Text.Wrap
            text: qsTr("Vistrela Scheduler not found. Please check if it is installed.")
        }
    }
}
