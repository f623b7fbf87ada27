import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// Viewer of the licence texts over the whole settings pane; takes every press while shown.
Pane {
    id: licenseViewPane
    padding: 10
    visible: false
    opacity: 0

    function show() {
        licenseText.text = ""
        const controller = typeof manager !== "undefined" ? manager : null
        if (controller && typeof controller.getLicenseText === "function")
            controller.getLicenseText()
        licenseFlickable.contentY = 0
        hideAnimation.stop()
        showAnimation.restart()
    }

    function hide() {
        showAnimation.stop()
        hideAnimation.restart()
    }

    Connections {
        target: typeof manager !== "undefined" ? manager : null
        ignoreUnknownSignals: true
        function onLicenseTextGotten(text) {
            licenseText.text += text
        }
    }

    NumberAnimation {
        id: showAnimation
        target: licenseViewPane
        property: "opacity"
        to: 1
        duration: 200
        onStarted: licenseViewPane.visible = true
    }

    NumberAnimation {
        id: hideAnimation
        target: licenseViewPane
        property: "opacity"
        to: 0
        duration: 200
        onFinished: {
            licenseViewPane.visible = false
            licenseText.text = ""
        }
    }

    // nothing beneath the viewer gets a press
    MouseArea {
        anchors.fill: parent
        anchors.margins: -licenseViewPane.padding
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    ColumnLayout {
        anchors.fill: parent

        Flickable {
            id: licenseFlickable
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: licenseText.implicitHeight
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {}

            TextEdit {
                id: licenseText
                objectName: "licenseText"
                width: licenseFlickable.width
                readOnly: true
                wrapMode: TextEdit.Wrap
                color: Utils.getThemeForegroundColor()
                font.pointSize: Utils.getFontPointSizeSmall()
            }
        }

        Button {
            objectName: "licenseCloseButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Close")
            onClicked: licenseViewPane.hide()
        }
    }
}
