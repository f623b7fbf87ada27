import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// The Help page: opens the online manual in the default browser.
ConfigPageContentLayout {
    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            openManualButton.forceActiveFocus()
        }
    }

    Label {
        objectName: "labelManual"
        text: qsTr("You can see the manual using your browser via the Internet.")
        wrapMode: Text.WordWrap
        Layout.fillWidth: true
        Layout.preferredWidth: 300
    }

    Button {
        id: openManualButton
        objectName: "openManualButton"
        text: qsTr("Open the manual with a browser")
        focusPolicy: Qt.StrongFocus
        onClicked: {
            if (typeof appconfig !== "undefined" && appconfig)
                Qt.openUrlExternally(appconfig.manualUrl)
        }
    }
}
