import QtQuick
import QtQuick.Layouts
import QtQuick.Controls

// Stop, pause and play buttons for one screen of the window.
Item {
    id: navigation

    property int screenId: 1

    width: 3 * buttonStop.width + 2 * buttonLayout.spacing
    height: buttonStop.height

    function buttonClicked(button) {
        const controller = typeof manager !== "undefined" ? manager : null
        if (!controller)
            return
        if (button === buttonStop)
            controller.stopScreen(screenId)
        else if (button === buttonPause)
            controller.pauseScreen(screenId)
        else if (button === buttonPlay)
            controller.startScreen(screenId)
    }

    RowLayout {
        id: buttonLayout

        Button {
            id: buttonStop
            objectName: "buttonStop"
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.9
                height: parent.height * 0.9
                sourceSize.width: 64
                sourceSize.height: 64
                source: "qrc:/images/stop.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: navigation.buttonClicked(buttonStop)
            }
        }

        Button {
            id: buttonPause
            objectName: "buttonPause"
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.9
                height: parent.height * 0.9
                sourceSize.width: 64
                sourceSize.height: 64
                source: "qrc:/images/pause.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: navigation.buttonClicked(buttonPause)
            }
        }

        Button {
            id: buttonPlay
            objectName: "buttonPlay"
            Image {
                anchors.centerIn: parent
                width: parent.width * 0.9
                height: parent.height * 0.9
                sourceSize.width: 64
                sourceSize.height: 64
                source: "qrc:/images/play.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: navigation.buttonClicked(buttonPlay)
            }
        }
    }
}
