import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// An angle in degrees (0 to 360) shown and edited at once by a spin box, a turned icon, a menu
// of defined angles and a slider.
Item {
    id: controlRoot

    property real angle: 0
    // 0: the icon stands at the angle; any other value: half a turn further
    property int direction: 0
    property string angleIconSource: "qrc:/images/angle_%1.svg"
        .arg(controlRoot.Universal.theme === Universal.Dark ? "white" : "black")

    implicitWidth: angleColumn.implicitWidth
    implicitHeight: angleColumn.implicitHeight

    // A plain assignment from in here would drop a user's binding of angle (to the stored
    // value): the write goes through a Binding that puts the user's binding back at once.
    property real _writtenAngle: 0
    property bool _isWriting: false

    Binding {
        target: controlRoot
        property: "angle"
        value: controlRoot._writtenAngle
        when: controlRoot._isWriting
        restoreMode: Binding.RestoreBinding
    }

    function writeAngle(newAngle) {
        // the echo of a write (the slider following angle) writes nothing
        if (_isWriting || newAngle === angle)
            return
        _writtenAngle = newAngle
        _isWriting = true
        _isWriting = false
    }

    Column {
        id: angleColumn

        Row {
            id: angleRow
            spacing: 0

            SpinBox {
                id: angleSpinBox
                objectName: "angleSpinBox"
                implicitWidth: 108
                from: 0
                to: 360
                editable: true
                value: Math.floor(controlRoot.angle)
                // reads back what it shows: "50°" as well as "50"
                validator: RegularExpressionValidator {
                    regularExpression: /\s*\d{0,3}\s*°?\s*/
                }
                textFromValue: function(value, locale) {
                    return "%1°".arg(value)
                }
                valueFromText: function(text, locale) {
                    const number = parseInt(text.replace("°", "").trim(), 10)
                    return isNaN(number) ? angleSpinBox.value : number
                }
                onValueModified: controlRoot.writeAngle(value)
            }

            Item {
                width: 5
                height: 10
            }

            Image {
                id: angleImage
                objectName: "angleImage"
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(24, 24)
                source: controlRoot.angleIconSource
                transformOrigin: Item.Center
                rotation: controlRoot.direction === 0 ? controlRoot.angle : controlRoot.angle + 180
            }

            Rectangle {
                width: 24
                height: 28
                radius: 5
                color: "transparent"
                clip: true
                anchors.verticalCenter: parent.verticalCenter

                ToolButton {
                    id: angleDefinedButton
                    objectName: "angleDefinedButton"
                    anchors.centerIn: parent
                    text: "..."
                    hoverEnabled: true
                    onClicked: angleDefinedMenu.popup()

                    ToolTip.text: qsTr("Defined Angle")
                    ToolTip.visible: hovered
                    ToolTip.delay: 1000
                    ToolTip.timeout: 5000
                }
            }
        }

        Slider {
            id: angleSlider
            objectName: "angleSlider"
            width: angleRow.width
            from: 0
            to: 360
            value: controlRoot.angle
            onValueChanged: controlRoot.writeAngle(value)
        }
    }

    ListModel {
        id: angleDefinedMenuModel
        ListElement { value: 0 }
        ListElement { value: 30 }
        ListElement { value: 45 }
        ListElement { value: 60 }
        ListElement { value: 90 }
        ListElement { value: 120 }
        ListElement { value: 135 }
        ListElement { value: 150 }
        ListElement { value: 180 }
        ListElement { value: 210 }
        ListElement { value: 225 }
        ListElement { value: 240 }
        ListElement { value: 270 }
        ListElement { value: 300 }
        ListElement { value: 315 }
        ListElement { value: 330 }
        ListElement { value: 360 }
    }

    Menu {
        id: angleDefinedMenu
        objectName: "angleDefinedMenu"
        width: 100
        topMargin: 32
        bottomMargin: 32

        Repeater {
            id: repeater
            model: angleDefinedMenuModel

            MenuItem {
                id: menuItem
                objectName: "angleMenuItem_" + value
                required property int value
                text: value + "°"
                onTriggered: controlRoot.writeAngle(value)

                contentItem: Row {
                    spacing: 10

                    Image {
                        objectName: "angleMenuImage"
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                        sourceSize: Qt.size(20, 20)
                        source: controlRoot.angleIconSource
                        rotation: menuItem.value
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: menuItem.value + "°"
                        font: menuItem.font
                    }
                }
            }
        }
    }
}
