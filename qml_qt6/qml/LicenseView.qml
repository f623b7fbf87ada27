import QtQuick
import QtQuick.Controls
import Vistrela 2.0

// Licence texts read by the controller, shown under a cover until the read ends.
Pane {
    id: licenseView
    padding: 10
    visible: false

    property real maxOpacity: 1.0
    // One read at a time: the pieces and the end of a read abandoned by Close are dropped, and a
    // show() meanwhile starts its own read once that one has ended.
    property bool reading: false
    property bool readAbandoned: false
    property bool readPending: false

    function show() {
        if (!reading)
            setLicenseText()
        else if (readAbandoned)
            readPending = true
        licenseTextAreaFlickable.contentY = 0
        if (licenseTextArea.background)
            licenseTextArea.background.y = 0
        licenseViewFadeAnimation.directionIn = true
        // restarted even while running, so the last call decides whether the panel ends shown
        licenseViewFadeAnimation.restart()
    }

    function hide() {
        if (reading)
            readAbandoned = true
        readPending = false
        licenseViewFadeAnimation.directionIn = false
        licenseViewFadeAnimation.restart()
    }

    function setLicenseText() {
        reading = true
        clearLicenseText()
        waitingCover.stateVisible = true
        manager.getLicenseText()
    }

    function clearLicenseText() {
        licenseTextArea.text = ""
    }

    function readEnded() {
        if (!reading)
            return
        reading = false
        if (!readAbandoned) {
            waitingCover.stateVisible = false
            return
        }
        readAbandoned = false
        if (readPending) {
            readPending = false
            setLicenseText()
        }
    }

    NumberAnimation {
        id: licenseViewFadeAnimation
        property bool directionIn: true
        target: licenseView
        property: "opacity"
        from: directionIn ? 0.0 : licenseView.maxOpacity
        to: directionIn ? licenseView.maxOpacity : 0.0
        duration: 200
        loops: 1
        onStarted: licenseView.visible = true
        // not emitted when show() or hide() restarts a running fade
        onFinished: {
            if (directionIn)
                return
            licenseView.visible = false
            licenseView.clearLicenseText()
        }
    }

    Connections {
        target: manager
        function onLicenseTextGotten(text) {
            if (licenseView.reading && !licenseView.readAbandoned)
                licenseTextArea.text += text
        }
    }

    Text {
        id: titleText
        objectName: "titleText"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: parent.right
        text: qsTr("Licenses")
        font: rootPane.font
        color: Utils.getThemeForegroundColor()
    }

    Flickable {
        id: licenseTextAreaFlickable
        objectName: "licenseTextAreaFlickable"
        anchors.top: titleText.bottom
        anchors.bottom: closeButton.top
        anchors.bottomMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        clip: true
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {
            id: licenseTextAreaFlickableScrollBar
        }

        TextArea.flickable: TextArea {
            id: licenseTextArea
            objectName: "licenseTextArea"
            textFormat: Text.PlainText
            readOnly: true
            // a press stops a flick instead of starting a selection
            selectByMouse: false
            activeFocusOnPress: false
            activeFocusOnTab: false
            wrapMode: Text.WordWrap
        }
    }

    Button {
        id: closeButton
        objectName: "licenseCloseButton"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        text: qsTr("Close")
        onClicked: {
            licenseView.hide()
            waitingCover.stateVisible = true
            licenseView.clearLicenseText()
        }
    }

    // no input handling: presses reach the Close button and the text beneath
    Rectangle {
        id: waitingCover
        objectName: "waitingCover"
        anchors.fill: parent
        color: "#80000000"
        property bool stateVisible: true

        states: [
            State {
                name: "visible"
                when: waitingCover.stateVisible
                PropertyChanges {
                    target: waitingCover
                    opacity: 1.0
                }
            },
            State {
                name: "invisible"
                when: !waitingCover.stateVisible
                PropertyChanges {
                    target: waitingCover
                    opacity: 0.0
                }
            }
        ]
        transitions: Transition {
            NumberAnimation {
                property: "opacity"
                duration: 300
            }
        }

        Text {
            id: waitingText
            objectName: "waitingText"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Reading License......")
            color: Utils.getThemeForegroundColor()
            font.family: titleText.font.family
            font.pointSize: titleText.font.pointSize * 1.1
        }

        Connections {
            target: manager
            function onGettingLicenseTextFinished() {
                licenseView.readEnded()
            }
        }
    }
}
