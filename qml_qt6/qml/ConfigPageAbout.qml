import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// The About page: name, version and device id of this copy, the copyright and licence notices,
// and the way to the licence texts.
ConfigPageContentLayout {
    readonly property var info: typeof versionInfo !== "undefined" ? versionInfo : null

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            seeSoftwareLicenseButton.forceActiveFocus()
        }
    }

    ColumnLayout {
        spacing: 5
        Layout.fillWidth: true

        Label {
            objectName: "labelAppName"
            text: qsTr("App Name: ") + (info ? info.productNameShort : "")
        }

        Label {
            objectName: "labelVersion"
            text: qsTr("Version: ") + (info ? info.productVersion : "")
        }

        RowLayout {
            Layout.fillWidth: true

            // as wide as its text, and broken into lines where the page is narrower
            Label {
                id: labelUuid
                objectName: "labelUuid"
                property string uuid: (typeof appconfig !== "undefined" && appconfig) ? appconfig.uuid : ""
                text: qsTr("Device ID: %1").arg(uuid)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                Layout.fillWidth: true
                Layout.preferredWidth: 200
                Layout.maximumWidth: implicitWidth
            }

            ToolButton {
                id: copyButton
                objectName: "copyDeviceIdButton"
                icon.source: "qrc:/images/copy.svg"
                icon.width: 16
                icon.height: 16
                Layout.maximumWidth: 24
                Layout.maximumHeight: 24
                opacity: 0.5
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Copy Divice ID to Clipboard")
                onHoveredChanged: opacity = hovered ? 1 : 0.5
                // the hidden edit holds the bare id, so the label's words stay out of the clipboard
                onClicked: {
                    deviceIdTextEdit.selectAll()
                    deviceIdTextEdit.copy()
                }
            }

            TextEdit {
                id: deviceIdTextEdit
                objectName: "deviceIdTextEdit"
                visible: false
                Layout.maximumWidth: 16
                Layout.maximumHeight: 16
                text: labelUuid.uuid
            }
        }

        Label {
            objectName: "labelCopyright"
            text: qsTr(info ? info.copyright : "")
            wrapMode: Text.WordWrap
            Layout.fillWidth: true
            Layout.preferredWidth: 300
            Layout.topMargin: 16
        }

        Item {
            implicitWidth: controlLeftSpace
            implicitHeight: implicitWidth
        }

        TextArea {
            objectName: "shortLicenseText"
            text: (typeof manager !== "undefined" && manager) ? manager.getShortLicense() : ""
            font.pointSize: Utils.getFontPointSizeSmall()
            color: Utils.getThemeForegroundColor()
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            readOnly: true
            activeFocusOnPress: false
            activeFocusOnTab: false
            Layout.fillWidth: true
            Layout.preferredWidth: 300
        }

        RowLayout {
            Layout.fillWidth: true

            Button {
                id: seeSoftwareLicenseButton
                objectName: "seeSoftwareLicenseButton"
                text: qsTr("See Software License...")
                Layout.fillWidth: true
                onClicked: licenseView.show()
            }
        }
    }
}
