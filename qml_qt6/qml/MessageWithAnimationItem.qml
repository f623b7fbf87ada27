import QtQuick
import QtQuick.Controls
import Vistrela 2.0

// A one-message warning line: fades in when switched on, fades out when switched off, and takes
// room in its layout only while it shows a text.
Item {
    id: areaRoot

    property alias message: label.message
    property alias isShown: label.isShown

    clip: true
    implicitHeight: label.text !== "" ? label.height : 0

    Behavior on implicitHeight {
        NumberAnimation {
            duration: 100
            easing.type: Easing.Linear
        }
    }

    Label {
        id: label
        objectName: "messageLabel"

        property string message: ""
        property bool isShown: false

        function show() {
            showAnimation.start()
        }

        function hide() {
            hideAnimation.start()
        }

        function applyMessage() {
            text = message
        }

        function purgeMessage() {
            text = ""
        }

        width: areaRoot.width
        text: ""
        color: Utils.getWarningColor()
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        opacity: 0

        onIsShownChanged: {
            if (isShown) {
                // a running fade-out ends by showing again
                if (text === "")
                    show()
            } else if (text !== "") {
                hide()
            }
        }

        SequentialAnimation {
            id: showAnimation
            ScriptAction {
                script: label.applyMessage()
            }
            PropertyAnimation {
                target: label
                property: "opacity"
                from: 0
                to: 1
                duration: 200
                easing.type: Easing.InQuad
            }
        }

        SequentialAnimation {
            id: hideAnimation
            PropertyAnimation {
                target: label
                property: "opacity"
                from: 1
                to: 0
                duration: 200
                easing.type: Easing.OutQuad
            }
            ScriptAction {
                script: {
                    if (label.isShown)
                        showAnimation.start()
                    else
                        label.purgeMessage()
                }
            }
        }
    }
}
