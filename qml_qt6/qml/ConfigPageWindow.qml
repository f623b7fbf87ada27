import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// The Window page: kind and id of this window, its checked name, topmost and pinning, the
// position-and-size box for this window, the pinned values and, in the main window, the
// sub-window list.
ConfigPageContentLayout {
    id: windowPage
    objectName: "windowPage"

    readonly property var record: typeof appconfig !== "undefined" ? appconfig : null
    readonly property bool isSub: record ? record.isSubType : false

    component Spacer: Item {
        Layout.preferredWidth: controlLeftSpace
        Layout.preferredHeight: controlLeftSpace
    }

    function themeIcon(stem) {
        return "qrc:/images/" + stem + (Utils.isDarkTheme ? "white.svg" : "black.svg")
    }

    function onBackgroundPressed() {
        // leaving the field finishes its editing, which runs the name check
        if (windowNameTextField.activeFocus)
            topmostCheckBox.forceActiveFocus()
        positionAndSizeBox.onBackgroundPressed()
        subWindowManager.onBackgroundPressed()
    }

    function checkName() {
        const field = windowNameTextField
        if (field.validating || !record || typeof windowManager === "undefined" || !windowManager)
            return
        field.validating = true
        const name = field.text
        const code = windowManager.validateWindowName(name, record.id, true)
        if (code === 0) {
            if (record && name !== record.name) {
                record.name = name
                record.saveWindowName()
            }
        } else {
            nameErrorToolTip.message = windowManager.getMessage(code)
            nameErrorToolTip.open()
            field.forceActiveFocus()
        }
        field.validating = false
    }

    // the expand button's top, but no further than the end of the content, and never above the top
    function scrollToExpandButton() {
        // on a busy machine the timer may fire before the next frame has laid out the opened list
        subWindowManager.settle()
        windowPage.ensurePolished()
        const p = subWindowManagerExpandButton.mapToItem(configPageFlickable.contentItem, 0, 0)
        const end = configPageFlickable.contentHeight - configPageFlickable.height
        const target = end < p.y ? end : p.y
        scrollAnimation.stop()
        scrollAnimation.from = configPageFlickable.contentY
        scrollAnimation.to = Math.max(0, target)
        scrollAnimation.start()
    }

    Connections {
        target: configPageContainer
        function onContainerPressed() {
            windowPage.onBackgroundPressed()
        }
    }

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            windowNameLabel.forceActiveFocus()
        }
    }

    Connections {
        target: subWindowManager
        function onStateChanged() {
            if (subWindowManager.state === "shown")
                scrollTimer.restart()
        }
    }

    Timer {
        id: scrollTimer
        interval: 100
        onTriggered: windowPage.scrollToExpandButton()
    }

    NumberAnimation {
        id: scrollAnimation
        target: configPageFlickable
        property: "contentY"
        duration: 200
        easing.type: Easing.Linear
    }

    RowLayout {
        Label {
            text: qsTr("Window Type:")
        }
        Image {
            objectName: "windowTypeIcon"
            source: windowPage.themeIcon(windowPage.isSub ? "window_sub_" : "window_main_")
            sourceSize.width: 16
            sourceSize.height: 16
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            mipmap: true
        }
        Label {
            id: typeLabel
            objectName: "typeLabel"
            text: windowPage.isSub ? qsTr("Sub") : qsTr("Main")
        }
        Label {
            objectName: "windowIdLabel"
            text: windowPage.record ? windowPage.record.id : ""
            color: Qt.rgba(typeLabel.color.r, typeLabel.color.g, typeLabel.color.b, 0.5)
        }
    }

    Spacer {}

    Label {
        id: windowNameLabel
        objectName: "windowNameLabel"
        text: qsTr("Window Name")
        activeFocusOnTab: true
    }

    ColumnLayout {
        spacing: 0

        RowLayout {
            Spacer {}
            TextField {
                id: windowNameTextField
                objectName: "windowNameTextField"

                property bool validating: false

                placeholderText: qsTr("Input a name for this window")
                text: windowPage.record ? windowPage.record.name : ""
                selectByMouse: true
                Layout.fillWidth: true
                Layout.maximumWidth: 512
                KeyNavigation.tab: topmostCheckBox
                onEditingFinished: windowPage.checkName()
                onTextChanged: nameErrorToolTip.close()

                ToolTip {
                    id: nameErrorToolTip
                    objectName: "nameErrorToolTip"
                    property string message: ""
                    timeout: -1
                    contentItem: Label {
                        objectName: "nameErrorLabel"
                        text: nameErrorToolTip.message
                    }
                    background: Rectangle {
                        color: Utils.isDarkTheme ? "black" : "white"
                        border.width: 2
                        border.color: "orange"
                    }
                }
            }
        }

        RowLayout {
            Spacer {}
            Label {
                font.pointSize: Utils.getFontPointSizeSmall()
                text: qsTr("If the window type is \"Main\", the window name can be empty.")
            }
        }
    }

    Spacer {}

    CheckBox {
        id: topmostCheckBox
        objectName: "topmostCheckBox"
        text: qsTr("Topmost")
        focusPolicy: Qt.StrongFocus
        checked: windowPage.record ? windowPage.record.topmost : false
        KeyNavigation.tab: positionAndSizeBox.firstItem
        KeyNavigation.backtab: windowNameTextField
        // the record only: the pane stores it when it closes
        onCheckStateChanged: {
            if (windowPage.record && windowPage.record.topmost !== checked)
                windowPage.record.topmost = checked
        }
    }

    Spacer {}

    Pane {
        id: positionAndSizePane
        objectName: "positionAndSizePane"
        implicitWidth: 612
        // as wide as the page allows up to its own width, never narrower than the box's controls
        Layout.fillWidth: true
        Layout.maximumWidth: implicitWidth
        Layout.preferredWidth: positionAndSizeBox.implicitWidth + leftPadding + rightPadding

        PositionAndSizeBox {
            id: positionAndSizeBox
            width: parent ? parent.width : implicitWidth
            target: typeof rootWindow !== "undefined" ? rootWindow : null
            openWindowButtonEnabled: true
            fillWidth: true
            enabled: !pinnedCheckBox.checked
            keyNavigationPrev: topmostCheckBox
            keyNavigationNext: pinnedCheckBox
        }
    }

    RowLayout {
        spacing: 0

        CheckBox {
            id: pinnedCheckBox
            objectName: "pinnedCheckBox"
            text: qsTr("Pinned Window")
            checked: windowPage.record ? windowPage.record.windowPinning : false
            KeyNavigation.backtab: positionAndSizeBox.lastItem
            // stored at once, unlike the rest of the window group
            onCheckStateChanged: {
                if (!windowPage.record || windowPage.record.windowPinning === checked)
                    return
                windowPage.record.windowPinning = checked
                windowPage.record.saveWindowInfo()
            }
        }
        Image {
            objectName: "pinIcon"
            source: windowPage.themeIcon("pin_")
            sourceSize.width: 20
            sourceSize.height: 20
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            Layout.leftMargin: -5
            Layout.topMargin: -5
            rotation: 30
            visible: pinnedCheckBox.checked

            MouseArea {
                anchors.fill: parent
                onClicked: pinnedCheckBox.toggle()
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        visible: Qt.platform.os !== "osx"

        PinnedValues {
            objectName: "pinnedValues"
            checkBox: pinnedCheckBox
            Layout.leftMargin: controlLeftSpace * 2
        }
    }

    Spacer {}

    ToolButton {
        id: subWindowManagerExpandButton
        objectName: "subWindowManagerExpandButton"

        property bool expanded: false

        visible: windowPage.record !== null && !windowPage.isSub
        Layout.preferredHeight: 28
        Layout.preferredWidth: contentItem.implicitWidth
        onClicked: expanded = !expanded

        contentItem: Row {
            padding: 5

            Image {
                objectName: "expandArrow"
                anchors.verticalCenter: parent.verticalCenter
                source: windowPage.themeIcon("toright_")
                sourceSize.width: 18
                sourceSize.height: 18
                width: 18
                height: 18
                rotation: subWindowManagerExpandButton.expanded ? 90 : 0

                Behavior on rotation {
                    NumberAnimation {
                        duration: 100
                    }
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 5
                text: qsTr("Manage Sub Windows")
            }
        }
    }

    SubWindowManager {
        id: subWindowManager
        marker: subWindowManagerExpandButton
        // as wide as the page; the page is at least as wide as a row needs in its narrow arrangement
        Layout.preferredWidth: Math.ceil(rowWidthNeeded) + 17 // 8 px each side of a row, 1 for rounding
    }
}
