import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// Frameless tool window around a position-and-size box: moves by its title, resizes by its frame.
Window {
    id: itemWindow
    objectName: "PositionAndSizeWindow"

    property var target: null
    property var config: null
    property point savedPos: Qt.point(0, 0)
    property size savedSize: Qt.size(0, 0)
    property bool isFirstShown: true

    signal windowPressed()

    width: 380
    height: 260
    minimumWidth: 320
    minimumHeight: 230
    flags: Qt.FramelessWindowHint | Qt.Window
    color: Qt.rgba(0, 0, 0, 0)
    Universal.theme: target ? target.Universal.theme : Universal.Dark
    title: "Vistrela" + (config && config.name !== "" ? " - " + config.name : "")

    function savePos() {
        savedPos = Qt.point(x, y)
    }

    function saveSize() {
        savedSize = Qt.size(width, height)
    }

    onVisibleChanged: {
        if (!visible || !isFirstShown)
            return
        if (typeof toolWinMgr !== "undefined" && toolWinMgr)
            toolWinMgr.setAsToolWindow(objectName)
        // nudged to have it redrawn
        x = x + 1
        x = x - 1
        isFirstShown = false
    }

    Rectangle {
        id: mainRect
        objectName: "mainRect"
        anchors.fill: parent
        color: Universal.background
        border.width: 1
        border.color: "gray"
        focus: true

        property real frameWidth: 5

        Keys.onPressed: (event) => {
            const control = (event.modifiers & Qt.ControlModifier) !== 0
            if ((event.key === Qt.Key_W && control) || (event.key === Qt.Key_Escape && !control)) {
                event.accepted = true
                itemWindow.close()
            }
        }

        MouseArea {
            id: baseArea
            objectName: "baseArea"
            anchors.fill: parent
            hoverEnabled: true

            readonly property int posNone: 0
            readonly property int posTop: 1
            readonly property int posBottom: 2
            readonly property int posLeft: 4
            readonly property int posRight: 8
            property int pressedPoss: posNone
            property point pressedPoint: Qt.point(0, 0)
            property bool pressing: false

            function getMousePositions(px, py) {
                const f = mainRect.frameWidth
                let poss = posNone
                if (px <= f)
                    poss |= posLeft
                if (px >= width - f)
                    poss |= posRight
                if (py <= f)
                    poss |= posTop
                if (py >= height - f)
                    poss |= posBottom
                return poss
            }

            function cursorFor(poss) {
                const top = poss & posTop, bottom = poss & posBottom
                const left = poss & posLeft, right = poss & posRight
                if ((top && left) || (bottom && right))
                    return Qt.SizeFDiagCursor
                if ((top && right) || (bottom && left))
                    return Qt.SizeBDiagCursor
                if (left || right)
                    return Qt.SizeHorCursor
                if (top || bottom)
                    return Qt.SizeVerCursor
                return Qt.ArrowCursor
            }

            function bounded(value, low, high) {
                return Math.min(Math.max(value, low), high)
            }

            onPressed: (mouse) => {
                pressedPoss = getMousePositions(mouse.x, mouse.y)
                pressedPoint = mapToGlobal(mouse.x, mouse.y)
                pressing = true
                itemWindow.savePos()
                itemWindow.saveSize()
            }

            onReleased: pressing = false
            onCanceled: pressing = false

            cursorShape: cursorFor(pressing ? pressedPoss : getMousePositions(mouseX, mouseY))

            onPositionChanged: (mouse) => {
                if (!pressing)
                    return
                const point = mapToGlobal(mouse.x, mouse.y)
                const dx = point.x - pressedPoint.x
                const dy = point.y - pressedPoint.y
                if (pressedPoss & posBottom)
                    itemWindow.height = bounded(savedSize.height + dy, itemWindow.minimumHeight, itemWindow.maximumHeight)
                if (pressedPoss & posRight)
                    itemWindow.width = bounded(savedSize.width + dx, itemWindow.minimumWidth, itemWindow.maximumWidth)
                if (pressedPoss & posTop) {
                    const h = bounded(savedSize.height - dy, itemWindow.minimumHeight, itemWindow.maximumHeight)
                    itemWindow.height = h
                    itemWindow.y = savedPos.y + savedSize.height - h
                }
                if (pressedPoss & posLeft) {
                    const w = bounded(savedSize.width - dx, itemWindow.minimumWidth, itemWindow.maximumWidth)
                    itemWindow.width = w
                    itemWindow.x = savedPos.x + savedSize.width - w
                }
            }
        }

        Item {
            id: titleBar
            objectName: "titleBar"
            x: 5
            y: 5
            width: parent.width - 10
            height: 32

            readonly property bool closeFirst: Qt.platform.os === "osx"

            GridLayout {
                anchors.fill: parent
                columns: 2
                columnSpacing: 0
                rowSpacing: 0

                Item {
                    id: titleArea
                    objectName: "titleArea"
                    Layout.column: titleBar.closeFirst ? 1 : 0
                    Layout.row: 0
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Label {
                        id: titleLabel
                        objectName: "titleLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: 10
                        text: itemWindow.title
                    }

                    MouseArea {
                        id: titleDragArea
                        anchors.fill: parent
                        property point pressedPoint: Qt.point(0, 0)

                        onPressed: (mouse) => {
                            pressedPoint = mapToGlobal(mouse.x, mouse.y)
                            itemWindow.savePos()
                        }
                        onPositionChanged: (mouse) => {
                            if (!pressed)
                                return
                            const point = mapToGlobal(mouse.x, mouse.y)
                            itemWindow.x = itemWindow.savedPos.x + point.x - pressedPoint.x
                            itemWindow.y = itemWindow.savedPos.y + point.y - pressedPoint.y
                        }
                    }
                }

                ToolButton {
                    id: closeButton1
                    objectName: "closeButton1"
                    Layout.column: titleBar.closeFirst ? 0 : 1
                    Layout.row: 0
                    Layout.preferredHeight: titleBar.height
                    icon.source: "qrc:/images/cross_white.svg"
                    icon.color: "transparent"
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    ToolTip.visible: hovered
                    ToolTip.delay: 1000
                    ToolTip.timeout: 5000
                    ToolTip.text: qsTr("Close")
                    KeyNavigation.tab: positionAndSizeBox.firstItem
                    onClicked: itemWindow.close()
                }
            }
        }

        Rectangle {
            id: titleBarBorder
            x: 0
            y: 42
            width: parent.width
            height: 1
            color: "gray"
        }

        Rectangle {
            id: contentRect
            x: 5
            y: 43
            width: parent.width - 10
            height: parent.height - 48
            color: "transparent"

            Pane {
                id: contentPane
                anchors.fill: parent

                PositionAndSizeBox {
                    id: positionAndSizeBox
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    target: itemWindow.target
                    openWindowButtonEnabled: false
                    fillWidth: true
                    keyNavigationPrev: closeButton1
                    keyNavigationNext: closeButton2

                    Connections {
                        target: itemWindow
                        function onWindowPressed() {
                            positionAndSizeBox.onBackgroundPressed()
                        }
                    }
                }

                Button {
                    id: closeButton2
                    objectName: "closeButton2"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    text: qsTr("Close")
                    focusPolicy: Qt.StrongFocus
                    KeyNavigation.backtab: positionAndSizeBox.lastItem
                    onClicked: itemWindow.close()
                }
            }
        }

        // sees every press first, then lets it through to what lies beneath
        MouseArea {
            id: pressWatcher
            anchors.fill: parent
            onPressed: (mouse) => {
                itemWindow.windowPressed()
                mainRect.forceActiveFocus()
                mouse.accepted = false
            }
        }
    }
}
