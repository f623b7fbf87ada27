import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import Vistrela 2.0

// One message at a time over the whole window: a veil, and a box with icon, text and "OK".
Rectangle {
    id: messageAreaRoot

    property real maxOpacity: 1.0
    property string callbackFunctionName: ""
    property var managerObject: null
    property string type: "info"

    anchors.fill: parent
    opacity: 0.0
    visible: false
    color: Utils.isDarkTheme ? Qt.rgba(0, 0, 0, 0.7) : Qt.rgba(1, 1, 1, 0.8)

    function show(text, type) {
        messageAreaRoot.type = type
        messageAreaText.text = text
        if (visible)
            return
        visible = true
        messageAreaAnimationA.from = 0
        messageAreaAnimationA.to = maxOpacity
        messageAreaAnimationA.restart()
    }

    function hide() {
        messageAreaAnimationA.from = maxOpacity
        messageAreaAnimationA.to = 0
        messageAreaAnimationA.restart()
        messageAreaHideTimer.start()
    }

    function callFunction() {
        if (managerObject)
            managerObject.callFunctionByName(callbackFunctionName)
    }

    // narrow windows: nearly their width; else the message's one-line width within 320..480
    function getMinWidth() {
        if (width < 480)
            return width - 20
        return Math.max(320, Math.min(480, messageMetrics.advanceWidth))
    }

    TextMetrics {
        id: messageMetrics
        font: messageAreaText.font
        text: messageAreaText.text
    }

    Rectangle {
        id: messageBox
        objectName: "messageBox"
        anchors.centerIn: parent
        width: messageColumn.width + 20
        height: messageColumn.height + 20
        color: Utils.getThemeBackgroundColor()
        border.width: 2
        border.color: Utils.isDarkTheme ? "white" : "black"
        radius: 5

        ColumnLayout {
            id: messageColumn
            objectName: "messageColumn"
            x: 10
            y: 10
            width: messageAreaRoot.getMinWidth()

            Image {
                id: messageIcon
                objectName: "messageIcon"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                sourceSize.width: 32
                sourceSize.height: 32
                source: messageAreaRoot.type === "info" ? "qrc:/images/info.svg" : "qrc:/images/caution2.svg"
            }

            Text {
                id: messageAreaText
                objectName: "messageAreaText"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font: typeof rootPane !== "undefined" ? rootPane.font : Qt.font({})
                color: Utils.getThemeForegroundColor()
                text: qsTr("No message")
            }

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 32
            }

            Button {
                id: messageAreaButton
                objectName: "messageAreaButton"
                Layout.fillWidth: true
                text: "OK"
                onClicked: {
                    messageAreaRoot.hide()
                    messageAreaRoot.callFunction()
                }
            }
        }
    }

    NumberAnimation {
        id: messageAreaAnimationA
        target: messageAreaRoot
        property: "opacity"
        duration: 200
    }

    Timer {
        id: messageAreaHideTimer
        interval: messageAreaAnimationA.duration
        repeat: false
        onTriggered: messageAreaRoot.visible = false
    }
}
