import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// The pinned-window values the settings record holds, read only; rolls open while checkBox is checked.
Rectangle {
    id: pinnedClipItem
    objectName: "pinnedValues"

    property var checkBox: null

    color: "transparent"
    clip: true
    Layout.fillWidth: true
    implicitHeight: 0
    // the content hangs from the bottom edge, so this is "more than 1 px high"
    visible: pinnedItem.y + pinnedItem.height > 1
    // layouts leave an invisible item's height as it was: follow the roll here as well
    onImplicitHeightChanged: height = implicitHeight

    Behavior on implicitHeight {
        NumberAnimation {
            duration: 200
            easing.type: Easing.Linear
        }
    }

    Item {
        id: pinnedItem
        objectName: "pinnedItem"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: titleLabel.height + valuesFrame.height + 3 * valuesText.padding

        readonly property bool opened: pinnedClipItem.checkBox ? pinnedClipItem.checkBox.checked : false

        states: [
            State {
                name: "hidden"
                when: !pinnedItem.opened
                PropertyChanges {
                    target: pinnedClipItem
                    implicitHeight: 0
                }
            },
            State {
                name: "showen"
                when: pinnedItem.opened
                PropertyChanges {
                    target: pinnedClipItem
                    implicitHeight: pinnedItem.height
                }
            }
        ]

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            spacing: 0

            Label {
                id: titleLabel
                text: qsTr("Pinned Values - physical pixels")
                font.bold: true
                font.pixelSize: valuesText.font.pixelSize
            }

            Rectangle {
                id: valuesFrame
                color: "transparent"
                border.color: "darkgray"
                border.width: 1
                implicitWidth: valuesText.implicitWidth
                implicitHeight: valuesText.implicitHeight

                Text {
                    id: valuesText
                    objectName: "pinnedValuesText"

                    readonly property bool hasConfig: typeof appconfig !== "undefined" && appconfig !== null
                    property rect monitorRect: hasConfig ? appconfig.pinnedMonitorRect : Qt.rect(0, 0, 0, 0)
                    property rect windowRect: hasConfig ? appconfig.pinnedWindowRect : Qt.rect(0, 0, 0, 0)
                    property int monitorDpi: hasConfig ? appconfig.pinnedMonitorDpi : 96

                    padding: 5
                    font.family: typeof fontTitleFamily !== "undefined" ? fontTitleFamily : Utils.getFontFamily()
                    font.pixelSize: 0.8 * (typeof fontTitleSize !== "undefined" ? fontTitleSize : 20)
                    color: Utils.getThemeForegroundColor()
                    text: qsTr("[Monitor] left:%1 top:%2 width:%3 height:%4 dpi:%5\n")
                              .arg(monitorRect.x).arg(monitorRect.y)
                              .arg(monitorRect.width).arg(monitorRect.height).arg(monitorDpi)
                          + qsTr("[Window] left:%1 top:%2 width:%3 height:%4")
                              .arg(windowRect.x).arg(windowRect.y)
                              .arg(windowRect.width).arg(windowRect.height)
                }
            }
        }
    }
}
