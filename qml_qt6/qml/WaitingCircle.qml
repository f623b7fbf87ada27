import QtQuick
import QtQuick.Controls.Universal

// Busy indicator: a ring that turns once a second while running and fades away when work ends.
Item {
    id: waitingCircleRoot

    property bool running: true

    width: 32
    height: 32
    visible: opacity > 0
    states: [
        State {
            name: "hidden"
            when: !waitingCircleRoot.running
            PropertyChanges {
                target: waitingCircleRoot
                opacity: 0
            }
        },
        State {
            name: "shown"
            when: waitingCircleRoot.running
            PropertyChanges {
                target: waitingCircleRoot
                opacity: 1.0
            }
        }
    ]
    transitions: Transition {
        NumberAnimation {
            property: "opacity"
            duration: 200
            easing.type: Easing.InOutQuad
        }
    }

    Image {
        id: waitingCircleImage
        objectName: "waitingCircleImage"
        width: waitingCircleRoot.width
        height: waitingCircleRoot.height
        sourceSize: Qt.size(width, height)
        mipmap: true
        transformOrigin: Item.Center
        source: "qrc:/images/waiting_circle2_"
                + (waitingCircleRoot.Universal.theme === Universal.Dark ? "white.svg" : "black.svg")

        NumberAnimation on rotation {
            id: waitingCircleAnimation
            from: 0
            to: 360
            duration: 1000
            easing.type: Easing.Linear
            loops: Animation.Infinite
            running: waitingCircleRoot.visible
        }
    }
}
