import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// The list of sub windows under the Window page's expander; the page's flickable scrolls it.
Rectangle {
    id: subWindowManager
    objectName: "subWindowManager"

    property var marker: null
    property bool expanded: marker ? marker.expanded : false
    property var toolAreaItemObject: null
    readonly property alias rowWidthNeeded: subWinMgrListView.rowWidthNeeded

    signal containerPressed()

    function onBackgroundPressed() {
        containerPressed()
    }

    // lays the rows out now rather than with the next frame
    function settle() {
        subWinMgrListView.forceLayout()
    }

    color: "transparent"
    Layout.leftMargin: typeof controlLeftSpace !== "undefined" ? controlLeftSpace : 0
    Layout.fillWidth: true
    implicitHeight: childrenRect.height
    visible: opacity > 0

    state: expanded ? "shown" : "hidden"
    states: [
        State { name: "hidden"; PropertyChanges { target: subWindowManager; opacity: 0 } },
        State { name: "shown"; PropertyChanges { target: subWindowManager; opacity: 1 } }
    ]
    transitions: Transition {
        NumberAnimation { property: "opacity"; duration: 200; easing.type: Easing.InOutQuad }
    }

    onStateChanged: {
        if (typeof windowManager === "undefined" || !windowManager)
            return
        if (state === "shown")
            windowManager.loadSubWindowConfigs()
        else
            windowManager.pauseSubWindowMonitor()
    }

    onExpandedChanged: {
        if (expanded && !toolAreaItemObject)
            createToolArea()
    }

    function createToolArea() {
        if (typeof configPageToolLayer === "undefined" || typeof configPageFlickable === "undefined")
            return
        toolAreaItemObject = toolAreaComponent.createObject(configPageToolLayer, { y: 0 })
    }

    // the header's place in the page's content; the list is still hidden and out of the page's
    // layout when it first opens, so this is read again whenever the layout moves the list
    function headerPlace() {
        return toolItemInContent.mapToItem(configPageFlickable.contentItem, 0, 0)
    }

    Component {
        id: headerComponent
        RowLayout {
            spacing: 8
            Label {
                objectName: "subWindowCountLabel"
                textFormat: Text.RichText
                text: qsTr("Number of Sub Windows: ") + "<b>"
                      + ((typeof subWindowItemModel !== "undefined" && subWindowItemModel)
                         ? subWindowItemModel.itemCount : 0) + "</b>"
            }
            Rectangle {
                color: "transparent"
                implicitWidth: 32
                implicitHeight: 32
                Button {
                    id: addButton
                    objectName: "addSubWindowButton"
                    property bool shown: (typeof windowManager === "undefined" || !windowManager)
                                         ? true : !windowManager.loading
                    anchors.fill: parent
                    padding: 4
                    icon.source: "qrc:/images/plus_" + (Utils.isDarkTheme ? "white.svg" : "black.svg")
                    icon.color: "transparent"
                    ToolTip.visible: hovered
                    ToolTip.delay: 1000
                    ToolTip.timeout: 5000
                    ToolTip.text: qsTr("Create new sub window")
                    visible: opacity > 0
                    state: shown ? "shown" : "hidden"
                    states: [
                        State { name: "shown"; PropertyChanges { target: addButton; opacity: 1 } },
                        State { name: "hidden"; PropertyChanges { target: addButton; opacity: 0 } }
                    ]
                    transitions: Transition {
                        NumberAnimation { property: "opacity"; duration: 200; easing.type: Easing.InOutQuad }
                    }
                    onClicked: windowManager.addNewSubWindowItem(true)
                }
                WaitingCircle {
                    objectName: "subWindowWaitingCircle"
                    anchors.centerIn: parent
                    running: (typeof windowManager !== "undefined" && windowManager) ? windowManager.loading : false
                }
            }
        }
    }

    Component {
        id: toolAreaComponent
        Rectangle {
            id: toolArea
            objectName: "subWindowToolArea"
            property int mergin: 4
            readonly property point headerPlace: {
                subWindowManager.x
                subWindowManager.y
                return subWindowManager.headerPlace()
            }
            readonly property bool shown: subWindowManager.toolAreaItemObject === toolArea
                                          && configPageWindow.visible && configPageWindow.opacity === 1
                                          && configPageFlickable.contentY > headerPlace.y + 6
                                          && subWindowManager.expanded
            x: headerPlace.x + 6
            color: Utils.isDarkTheme ? "black" : "white"
            width: toolLoader.width + mergin * 2
            height: toolLoader.height + mergin * 2
            visible: opacity > 0
            state: shown ? "shown" : "hidden"
            states: [
                State { name: "shown"; PropertyChanges { target: toolArea; opacity: 1 } },
                State { name: "hidden"; PropertyChanges { target: toolArea; opacity: 0 } }
            ]
            Loader {
                id: toolLoader
                x: toolArea.mergin
                y: toolArea.mergin
                sourceComponent: headerComponent
            }
        }
    }

    Loader {
        id: toolItemInContent
        objectName: "toolItemInContent"
        x: 0
        y: 0
        sourceComponent: headerComponent
    }

    HorizontalLine {
        id: subHeaderHorizontalLine
        objectName: "subHeaderHorizontalLine"
        anchors.top: toolItemInContent.bottom
        anchors.topMargin: 5
        width: subWindowManager.width
    }

    ListView {
        id: subWinMgrListView
        objectName: "subWinMgrListView"
        anchors.top: subHeaderHorizontalLine.bottom
        anchors.topMargin: 5
        width: subWindowManager.width
        height: contentHeight
        implicitHeight: contentHeight
        clip: true
        interactive: false
        model: typeof subWindowItemModel !== "undefined" ? subWindowItemModel : null

        // the widest narrow arrangement of a row so far, for the page's minimum width
        property real rowWidthNeeded: 0
        property rect focusedRect: Qt.rect(0, 0, 0, 0)
        property rect unFocusedRect: Qt.rect(0, 0, 0, 0)

        function setItemFocusState(index, rect, f) {
            console.log("Item Focus State Changed: " + [index, rect, f].join(","))
            if (f) {
                focusedRect = rect
                return
            }
            unFocusedRect = rect
            // the row that takes the focus may report after this one; decide once both have
            Qt.callLater(startFrameAnimation)
        }

        function startFrameAnimation() {
            if (focusedRect !== unFocusedRect)
                movingAnimation.restart()
        }

        delegate: Item {
            id: delegateItem
            width: subWinMgrItemDelegatePane.width
            height: subWinMgrItemDelegatePane.height + 8

            function setFocus(enabled) {
                subWinMgrItemDelegateMain.setFocus(enabled)
            }

            Rectangle {
                id: subWinMgrItemDelegatePane
                objectName: "subWinMgrItemDelegatePane"
                property color borderColor: "transparent"
                property int borderWidth: 0
                x: 0
                y: 0
                width: subWinMgrItemDelegateMain.width + 16
                height: subWinMgrItemDelegateMain.height + 16
                color: index % 2 === 0 ? (Utils.isDarkTheme ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1))
                                       : "transparent"
                border.color: borderColor
                border.width: borderWidth
                state: subWinMgrItemDelegateMain.isFocus ? "focused" : "Unfocused"
                states: [
                    State {
                        name: "focused"
                        PropertyChanges {
                            target: subWinMgrItemDelegatePane
                            borderColor: subWinMgrListView.Universal.accent
                            borderWidth: 2
                        }
                    },
                    State {
                        name: "Unfocused"
                        PropertyChanges {
                            target: subWinMgrItemDelegatePane
                            borderColor: "transparent"
                            borderWidth: 0
                        }
                    }
                ]
                transitions: Transition {
                    ColorAnimation { property: "borderColor"; duration: 250; easing.type: Easing.InQuad }
                }

                SubWindowManagerItem {
                    id: subWinMgrItemDelegateMain
                    objectName: "subWinMgrItemDelegateMain"
                    x: 8
                    y: 8
                    width: subHeaderHorizontalLine.width - 16
                    onNarrowWidthChanged: reportWidth()
                    Component.onCompleted: reportWidth()
                    function reportWidth() {
                        subWinMgrListView.rowWidthNeeded = Math.max(subWinMgrListView.rowWidthNeeded, narrowWidth)
                    }
                    onFocusStateChanged: (index, rect, f) => {
                        const mapped = subWinMgrItemDelegateMain.mapToItem(subWinMgrListView, rect.x, rect.y)
                        subWinMgrListView.setItemFocusState(index, Qt.rect(mapped.x, mapped.y, rect.width, rect.height), f)
                    }
                    Connections {
                        target: subWindowManager
                        function onContainerPressed() {
                            subWinMgrItemDelegateMain.onBackgroundPressed()
                        }
                    }
                }
            }

            HorizontalLine {
                anchors.top: subWinMgrItemDelegatePane.bottom
                anchors.topMargin: 4
                width: subHeaderHorizontalLine.width
            }
        }

        Rectangle {
            id: movingRect
            objectName: "movingRect"
            color: "transparent"
            border.color: subWinMgrListView.Universal.accent
            border.width: 2
            x: 0
            y: subWinMgrListView.focusedRect.y - 16
            width: subWinMgrListView.focusedRect.width
            height: subWinMgrListView.focusedRect.height
            opacity: 0
            z: 10
        }

        SequentialAnimation {
            id: movingAnimation
            NumberAnimation { target: movingRect; property: "opacity"; from: 0; to: 1; duration: 10 }
            ParallelAnimation {
                NumberAnimation {
                    target: movingRect; property: "y"; duration: 200; easing.type: Easing.OutQuad
                    from: subWinMgrListView.unFocusedRect.y - 16; to: subWinMgrListView.focusedRect.y - 16
                }
                NumberAnimation {
                    target: movingRect; property: "height"; duration: 200; easing.type: Easing.OutQuad
                    from: subWinMgrListView.unFocusedRect.height; to: subWinMgrListView.focusedRect.height
                }
            }
            NumberAnimation { target: movingRect; property: "opacity"; from: 1; to: 0; duration: 10 }
        }
    }

    Connections {
        target: typeof windowManager !== "undefined" ? windowManager : null
        function onSubWindowItemAppended(index) {
            console.log("SubWindow Appended: " + index)
            subWinMgrListView.currentIndex = index
            const item = subWinMgrListView.currentItem
            if (!item)
                return
            item.setFocus(true)
            if (typeof configPageFlickable === "undefined")
                return
            const p = item.mapToItem(configPageFlickable.contentItem, 0, 0)
            configPageFlickable.contentY = p.y
        }
    }
}
