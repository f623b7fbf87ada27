import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// Edits the target window's position and size live; quick placements through the controller.
ColumnLayout {
    id: itemRoot
    objectName: "positionAndSizeBox"

    property var target: null
    property bool openWindowButtonEnabled: true
    property bool fillWidth: false
    property var keyNavigationPrev: null
    property var keyNavigationNext: null
    readonly property alias firstItem: moveMenuButton
    readonly property alias lastItem: moveToBottomRightButton

    function onBackgroundPressed() {
        if (widthSpinBox.activeFocus || heightSpinBox.activeFocus
                || leftSpinBox.activeFocus || topSpinBox.activeFocus)
            moveToTopLeftButton.forceActiveFocus()
    }

    function themeIcon(stem) {
        return stem + (Utils.isDarkTheme ? "white.svg" : "black.svg")
    }

    // the tool windows opened from here; children of the box
    function openToolWindow() {
        const component = Qt.createComponent("PositionAndSizeWindow.qml", Component.PreferSynchronous)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const window = component.createObject(itemRoot)
        if (!window)
            return null
        window.target = itemRoot.target
        window.config = typeof appconfig !== "undefined" ? appconfig : null
        window.show()
        return window
    }

    function writeTarget(name, value) {
        const target = itemRoot.target
        if (!target || target[name] === value)
            return
        // a window that a screen smaller than the smallest size holds is shown at that size, and left
        // as the screens have it
        if ((name === "width" || name === "height") && value === valueGrid.minSize && target[name] < value)
            return
        // the player's controller bounds a rectangle to the screens before the window takes it
        const controller = target.controller
        if (controller && typeof controller.setWindowRect === "function") {
            const rect = Qt.rect(target.x, target.y, target.width, target.height)
            rect[name] = value
            controller.setWindowRect(rect)
            return
        }
        target[name] = value
    }

    RowLayout {
        Label {
            text: qsTr("Position and Size")
            Layout.fillWidth: true
        }
        Button {
            id: moveMenuButton
            objectName: "moveMenuButton"
            text: qsTr("Move to Monitor")
            icon.source: itemRoot.themeIcon("qrc:/images/tolower_")
            icon.width: 16
            icon.height: 16
            icon.color: "transparent"
            focusPolicy: Qt.StrongFocus
            KeyNavigation.tab: openWindowButton
            KeyNavigation.backtab: itemRoot.keyNavigationPrev
            onPressed: moveToMonitorContext.open()

            Item {
                id: menuHolder
                x: 0
                y: 0
                MoveToMonitorMenu {
                    id: moveToMonitorContext
                    targetItem: moveMenuButton
                }
            }
        }
        Button {
            id: openWindowButton
            objectName: "openWindowButton"
            visible: itemRoot.openWindowButtonEnabled
            icon.source: itemRoot.themeIcon("qrc:/images/open_window_")
            icon.color: "transparent"
            focusPolicy: Qt.StrongFocus
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Open move and resize window")
            KeyNavigation.tab: leftSpinBox.contentItem
            KeyNavigation.backtab: moveMenuButton
            onClicked: itemRoot.openToolWindow()
        }
    }

    RowLayout {
        Item {
            Layout.preferredWidth: typeof controlLeftSpace !== "undefined" ? controlLeftSpace : 0
        }
        GridLayout {
            id: valueGrid
            columns: 5
            Layout.fillWidth: itemRoot.fillWidth

            readonly property int maxValue: 2147483647
            readonly property int minValue: -2147483647
            readonly property int minSize: 250

            Label { text: qsTr("Left") }
            SpinBox {
                id: leftSpinBox
                objectName: "leftSpinBox"
                editable: true
                from: valueGrid.minValue
                to: valueGrid.maxValue
                value: itemRoot.target ? itemRoot.target.x : 0
                Layout.fillWidth: itemRoot.fillWidth
                onValueChanged: itemRoot.writeTarget("x", value)
            }
            Item { Layout.preferredWidth: typeof controlLeftSpace !== "undefined" ? controlLeftSpace : 0 }
            Label { text: qsTr("Width") }
            SpinBox {
                id: widthSpinBox
                objectName: "widthSpinBox"
                editable: true
                from: valueGrid.minSize
                to: valueGrid.maxValue
                value: itemRoot.target ? itemRoot.target.width : valueGrid.minSize
                Layout.fillWidth: itemRoot.fillWidth
                onValueChanged: itemRoot.writeTarget("width", value)
            }
            Label { text: qsTr("Top") }
            SpinBox {
                id: topSpinBox
                objectName: "topSpinBox"
                editable: true
                from: valueGrid.minValue
                to: valueGrid.maxValue
                value: itemRoot.target ? itemRoot.target.y : 0
                Layout.fillWidth: itemRoot.fillWidth
                onValueChanged: itemRoot.writeTarget("y", value)
            }
            Item { Layout.preferredWidth: typeof controlLeftSpace !== "undefined" ? controlLeftSpace : 0 }
            Label { text: qsTr("Height") }
            SpinBox {
                id: heightSpinBox
                objectName: "heightSpinBox"
                editable: true
                from: valueGrid.minSize
                to: valueGrid.maxValue
                value: itemRoot.target ? itemRoot.target.height : valueGrid.minSize
                Layout.fillWidth: itemRoot.fillWidth
                onValueChanged: itemRoot.writeTarget("height", value)
            }
        }
    }

    RowLayout {
        Item {
            Layout.preferredHeight: 16
            Layout.fillWidth: true
        }
        Label { text: qsTr("Move To") }
        Button {
            id: moveToTopLeftButton
            objectName: "moveToTopLeftButton"
            icon.source: "qrc:/images/move_to_topleft_black.svg"
            icon.color: "transparent"
            focusPolicy: Qt.StrongFocus
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Top-Left")
            KeyNavigation.tab: moveToTopRightButton
            KeyNavigation.backtab: heightSpinBox.contentItem
            onClicked: manager.moveWindowTo("topleft")
        }
        Button {
            id: moveToTopRightButton
            objectName: "moveToTopRightButton"
            icon.source: "qrc:/images/move_to_topright_black.svg"
            icon.color: "transparent"
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Top-Right")
            KeyNavigation.tab: moveToCenterButton
            KeyNavigation.backtab: moveToTopLeftButton
            onClicked: manager.moveWindowTo("topright")
        }
        Button {
            id: moveToCenterButton
            objectName: "moveToCenterButton"
            icon.source: "qrc:/images/move_to_center_black.svg"
            icon.color: "transparent"
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Center")
            KeyNavigation.tab: moveToBottomLeftButton
            KeyNavigation.backtab: moveToTopRightButton
            onClicked: manager.moveWindowTo("center")
        }
        Button {
            id: moveToBottomLeftButton
            objectName: "moveToBottomLeftButton"
            icon.source: "qrc:/images/move_to_bottomleft_black.svg"
            icon.color: "transparent"
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Bottom-Left")
            KeyNavigation.tab: moveToBottomRightButton
            KeyNavigation.backtab: moveToCenterButton
            onClicked: manager.moveWindowTo("bottomleft")
        }
        Button {
            id: moveToBottomRightButton
            objectName: "moveToBottomRightButton"
            icon.source: "qrc:/images/move_to_bottomright_black.svg"
            icon.color: "transparent"
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.text: qsTr("Bottom-Right")
            KeyNavigation.tab: itemRoot.keyNavigationNext
            KeyNavigation.backtab: moveToBottomLeftButton
            onClicked: manager.moveWindowTo("bottomright")
        }
    }

    // the links into and out of the spin boxes sit on their text fields
    Component.onCompleted: {
        leftSpinBox.contentItem.KeyNavigation.backtab = openWindowButton
        heightSpinBox.contentItem.KeyNavigation.tab = moveToTopLeftButton
    }
}
