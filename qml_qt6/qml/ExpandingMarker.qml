import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// A clickable header strip: an arrow and a label; each click flips `expanded`. The user of the
// marker shows or hides what it heads by following `expanded`.
Rectangle {
    id: expandingRect

    property int imageMargin: 4
    property alias text: label.text
    property alias font: label.font
    property alias expanded: expandingImg.expanded

    readonly property bool isDark: Universal.theme === Universal.Dark
    property color normalColor: isDark ? Qt.rgba(1, 1, 1, 0) : Qt.rgba(0, 0, 0, 0)
    property color enteredColor: isDark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1)
    property color borderColor: isDark ? Qt.rgba(1, 1, 1, 0.4) : Qt.rgba(0, 0, 0, 0.4)
    property color pressedColor: isDark ? Qt.rgba(1, 1, 1, 0.3) : Qt.rgba(0, 0, 0, 0.3)

    function toggle() {
        expanded = !expanded
    }

    implicitWidth: expandingImg.width + label.width + imageMargin * 3
    implicitHeight: 24
    color: normalColor
    border.width: 1
    border.color: normalColor
    state: "normal"

    states: [
        State {
            name: "normal"
            PropertyChanges { target: expandingRect; color: normalColor; border.color: normalColor }
        },
        State {
            name: "entered"
            PropertyChanges { target: expandingRect; color: enteredColor; border.color: borderColor }
        },
        State {
            name: "pressed"
            PropertyChanges { target: expandingRect; color: pressedColor; border.color: borderColor }
        }
    ]

    transitions: Transition {
        ColorAnimation { property: "color"; easing.type: Easing.InOutQuad; duration: 100 }
    }

    ToolTip {
        id: toolTip
        objectName: "toolTip"
        delay: 1000
        timeout: 5000
        text: expandingRect.expanded ? qsTr("Collapse") : qsTr("Expand")
    }

    Image {
        id: expandingImg
        objectName: "expandingImg"

        property int iconWidth: expandingRect.height - expandingRect.imageMargin * 2
        property bool expanded: false

        x: expandingRect.imageMargin
        anchors.verticalCenter: parent.verticalCenter
        width: iconWidth
        height: iconWidth
        sourceSize.width: iconWidth
        sourceSize.height: iconWidth
        source: "qrc:/images/toright_" + (expandingRect.isDark ? "white.svg" : "black.svg")
        state: expanded ? "expanded" : "contracted"

        states: [
            State {
                name: "expanded"
                PropertyChanges { target: expandingImg; rotation: 90 }
            },
            State {
                name: "contracted"
                PropertyChanges { target: expandingImg; rotation: 0 }
            }
        ]

        transitions: Transition {
            NumberAnimation { property: "rotation"; easing.type: Easing.InOutQuad; duration: 100 }
        }
    }

    Label {
        id: label
        objectName: "label"
        anchors.left: expandingImg.right
        anchors.leftMargin: expandingRect.imageMargin
        anchors.verticalCenter: parent.verticalCenter
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton

        onEntered: {
            expandingRect.state = "entered"
            toolTip.visible = true
        }
        onExited: {
            expandingRect.state = "normal"
            toolTip.visible = false
        }
        onPressed: {
            expandingRect.state = "pressed"
            toolTip.visible = false
        }
        onReleased: (mouse) => {
            const inside = mouse.x >= 0 && mouse.y >= 0 && mouse.x < width && mouse.y < height
            expandingRect.state = inside ? "entered" : "normal"
            toolTip.visible = false
            expandingRect.toggle()
        }
    }
}
