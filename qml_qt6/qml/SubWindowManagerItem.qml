import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// One sub window of the list: a display view and an edit view of the model item's roles
// (read by name from the delegate's context). Every change writes its role and then hands
// it to windowManager.
Item {
    id: subWindowItem
    objectName: "subWindowItem"

    property bool editMode: initialEdit
    property bool isRunning: running
    property int maxValue: 2147483647
    property int minValue: -2147483647
    readonly property bool isFocus: focusScope.focus
    readonly property bool wide: width > 500
    // the width the narrow arrangement needs; 0 while the row is wide
    readonly property real narrowWidth: wide ? 0 : Math.max(displayView.implicitWidth, editView.implicitWidth)
    // the values the controls take from their bindings while the row is made are not applied
    property bool completed: false

    signal focusStateChanged(int index, var rect, bool f)

    width: 320
    implicitWidth: displayView.implicitWidth
    implicitHeight: (editMode ? editView.implicitHeight : displayView.implicitHeight) + stopFailure.implicitHeight + 16
    height: implicitHeight

    Component.onCompleted: completed = true
    // a window that stopped after all leaves nothing to report
    onIsRunningChanged: {
        if (!isRunning)
            stopFailure.isShown = false
    }

    function setFocus(enabled) {
        focusScope.focus = enabled
    }

    function onBackgroundPressed() {
        if (subWindowNameInputField.activeFocus) {
            windowStateComboBox.forceActiveFocus()
        } else if (leftSpinBox.activeFocus || widthSpinBox.activeFocus
                   || topSpinBox.activeFocus || heightSpinBox.activeFocus) {
            windowPinningCheckBox.forceActiveFocus()
        }
    }

    function stateText(state) {
        switch (state) {
        case Qt.WindowNoState: return qsTr("Normal")
        case Qt.WindowMaximized: return qsTr("Maximized")
        case Qt.WindowFullScreen: return qsTr("FullScreen")
        case Qt.WindowMinimized: return qsTr("Minimized")
        }
        return qsTr("Unknown")
    }

    function stateToIndex(state) {
        switch (state) {
        case Qt.WindowFullScreen: return 1
        case Qt.WindowMaximized: return 2
        case Qt.WindowMinimized: return 3
        }
        return 0
    }

    function indexToState(index) {
        return [Qt.WindowNoState, Qt.WindowFullScreen, Qt.WindowMaximized, Qt.WindowMinimized][index]
                || Qt.WindowNoState
    }

    function writeRole(role, value) {
        model[role] = value
    }

    function writeRect(part, value) {
        const r = windowRect
        const rect = Qt.rect(r.x, r.y, r.width, r.height)
        rect[part] = value
        subWindowItem.writeRole("windowRect", rect)
        windowManager.applySubWindowRect(wid)
    }

    function startOrQuit() {
        stopFailure.isShown = false
        startStopButton.enabling = false
        startStopButton.quitRequested = isRunning
        if (isRunning)
            windowManager.stopWindowProcess(wid)
        else
            windowManager.startWindowProcess(wid)
    }

    function validateName() {
        if (!editMode || subWindowNameInputField.validating)
            return
        subWindowNameInputField.validating = true
        const text = subWindowNameInputField.text
        const code = windowManager.validateWindowName(text, wid, true)
        if (code === 0) {
            writeRole("windowName", text)
            windowManager.saveSubWindowName(wid)
        } else {
            nameErrorToolTip.message = windowManager.getMessage(code)
            nameErrorToolTip.open()
            subWindowNameInputField.forceActiveFocus()
        }
        subWindowNameInputField.validating = false
    }

    function finishEdit() {
        windowManager.forceEmitPropertyChanged(wid, "windowName")
        editMode = false
    }

    Connections {
        target: typeof windowManager !== "undefined" ? windowManager : null
        function onWindowProcessConnectionSucceed(id) {
            if (id === wid)
                startStopButton.enabling = true
        }
        function onFailedToStartWindowProcess(id) {
            if (id === wid)
                startStopButton.enabling = true
        }
        // a window that stops answering right after Quit would otherwise keep the button disabled
        function onWindowProcessConnectionFailed(id) {
            if (id === wid && startStopButton.quitRequested)
                startStopButton.enabling = true
        }
        function onFailedToStopWindowProcess(id) {
            if (id !== wid)
                return
            stopFailure.message = deleteButton.deleteRequested
                    ? qsTr("The sub window did not stop, so it was not deleted.")
                    : qsTr("The sub window did not stop.")
            deleteButton.deleteRequested = false
            stopFailure.isShown = true
            startStopButton.enabling = true
        }
    }

    Menu {
        id: contextMenu
        objectName: "subWindowContextMenu"
        property var subMenu: null

        MenuItem {
            objectName: "editMenuItem"
            text: subWindowItem.editMode ? qsTr("Finish Editting") : qsTr("Edit Properties")
            onTriggered: subWindowItem.editMode = !subWindowItem.editMode
        }
        MenuItem {
            objectName: "startStopMenuItem"
            text: subWindowItem.isRunning ? qsTr("Quit Sub Window") : qsTr("Start Sub Window")
            enabled: startStopButton.enabling
            onTriggered: subWindowItem.startOrQuit()
        }

        onAboutToShow: {
            if (!subWindowItem.isRunning)
                return
            const component = Qt.createComponent("MoveToMonitorMenu.qml", Component.PreferSynchronous)
            if (component.status !== Component.Ready) {
                console.warn(component.errorString())
                return
            }
            subMenu = component.createObject(contextMenu, { windowId: wid })
            if (subMenu)
                contextMenu.addMenu(subMenu)
        }
        onAboutToHide: {
            if (!subMenu)
                return
            contextMenu.removeMenu(subMenu)
            subMenu.destroy()
            subMenu = null
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            focusScope.forceActiveFocus()
            if (mouse.button === Qt.RightButton)
                contextMenu.popup()
        }
    }

    FocusScope {
        id: focusScope
        objectName: "focusScope"
        anchors.fill: parent

        onFocusChanged: subWindowItem.focusStateChanged(
                            typeof index !== "undefined" ? index : -1,
                            Qt.rect(subWindowItem.x, subWindowItem.y, subWindowItem.width, subWindowItem.height),
                            focus)

        // the settings pages' warning line, under the view in force
        MessageWithAnimationItem {
            id: stopFailure
            objectName: "stopFailureMessage"
            y: viewHolder.height + 4
            width: subWindowItem.width
        }

        Item {
            id: viewHolder
            implicitWidth: displayView.implicitWidth
            implicitHeight: subWindowItem.editMode ? editView.implicitHeight : displayView.implicitHeight
            width: subWindowItem.width
            height: implicitHeight

            Label {
                id: heightMetrics
                visible: false
                text: "Height:0000"
            }






            GridLayout {
                id: displayView
                objectName: "displayView"
                width: parent.width
                columns: 5
                columnSpacing: 32
                opacity: subWindowItem.editMode ? 0 : 1
                visible: opacity > 0
                state: subWindowItem.editMode ? "hidden" : "shown"
                Behavior on opacity { NumberAnimation { duration: 100 } }

                Label {
                    id: nameLabel
                    objectName: "nameLabel"
                    text: windowName
                    elide: Text.ElideRight
                    Layout.row: 0
                    Layout.column: 0
                    Layout.columnSpan: subWindowItem.wide ? 4 : 2
                    Layout.fillWidth: true
                }
                ColumnLayout {
                    Layout.row: 1
                    Layout.column: 0
                    Layout.rowSpan: 2
                    Layout.alignment: Qt.AlignTop
                    Label {
                        objectName: "displayIdLabel"
                        text: wid ? "ID: " + wid : ""
                        color: Qt.rgba(nameLabel.color.r, nameLabel.color.g, nameLabel.color.b, 0.5)
                        font.pixelSize: Math.trunc(nameLabel.font.pixelSize * 0.8)
                    }
                    Label {
                        id: stateLabel
                        objectName: "stateLabel"
                        text: subWindowItem.stateText(windowState)
                    }
                }
                Label {
                    objectName: "leftLabel"
                    text: qsTr("Left:") + windowRect.x
                    Layout.row: 1
                    Layout.column: 1
                    Layout.minimumWidth: heightMetrics.implicitWidth
                }
                Label {
                    objectName: "topLabel"
                    text: qsTr("Top:") + windowRect.y
                    Layout.row: 2
                    Layout.column: 1
                    Layout.minimumWidth: heightMetrics.implicitWidth
                }
                Label {
                    objectName: "widthLabel"
                    text: qsTr("Width:") + windowRect.width
                    Layout.row: 1
                    Layout.column: 2
                    Layout.minimumWidth: heightMetrics.implicitWidth
                }
                Label {
                    objectName: "heightLabel"
                    text: qsTr("Height:") + windowRect.height
                    Layout.row: 2
                    Layout.column: 2
                    Layout.minimumWidth: heightMetrics.implicitWidth
                }
                Label {
                    id: autoStartLabel
                    objectName: "autoStartLabel"
                    text: qsTr("Auto Start")
                    color: Qt.rgba(nameLabel.color.r, nameLabel.color.g, nameLabel.color.b, autoStart ? 1.0 : 0.1)
                    Layout.row: subWindowItem.wide ? 1 : 3
                    Layout.column: subWindowItem.wide ? 3 : 1
                }
                RowLayout {
                    objectName: "displayRunningState"
                    Layout.row: subWindowItem.wide ? 2 : 3
                    Layout.column: subWindowItem.wide ? 3 : 2
                    Image {
                        sourceSize: Qt.size(16, 16)
                        source: subWindowItem.isRunning ? "qrc:/images/play_green.svg" : "qrc:/images/stop_red.svg"
                    }
                    Label {
                        text: subWindowItem.isRunning ? qsTr("Running") : qsTr("Not Running")
                    }
                }
                RowLayout {
                    Layout.row: 0
                    Layout.column: subWindowItem.wide ? 4 : 2
                    Layout.rowSpan: subWindowItem.wide ? 3 : 1
                    Layout.alignment: Qt.AlignTop | Qt.AlignRight
                    Image {
                        objectName: "displayPinMark"
                        Layout.rightMargin: 16
                        sourceSize: Qt.size(20, 20)
                        rotation: 30
                        source: "qrc:/images/pin_" + (Utils.isDarkTheme ? "white.svg" : "black.svg")
                        visible: windowPinning
                    }
                    Button {
                        id: editButton
                        objectName: "editButton"
                        icon.source: "qrc:/images/edit_" + (Utils.isDarkTheme ? "white.svg" : "black.svg")
                        ToolTip.text: qsTr("Edit properties")
                        KeyNavigation.tab: exitButton
                        onClicked: subWindowItem.editMode = true
                        flat: true
                        focusPolicy: Qt.StrongFocus
                        ToolTip.visible: hovered
                        ToolTip.delay: 1000
                        ToolTip.timeout: 5000
                    }
                }
            }

            ColumnLayout {
                id: editView
                objectName: "editView"
                width: parent.width
                opacity: subWindowItem.editMode ? 1 : 0
                visible: opacity > 0
                state: subWindowItem.editMode ? "shown" : "hidden"
                Behavior on opacity { NumberAnimation { duration: 100 } }

                GridLayout {
                    id: editGrid
                    columns: 5
                    Layout.fillWidth: true
                    Layout.maximumWidth: 512

                    ColumnLayout {
                        Layout.row: 0
                        Layout.column: 0
                        Layout.columnSpan: subWindowItem.wide ? 4 : 2
                        Layout.alignment: Qt.AlignLeft | Qt.AlignBottom
                        Label {
                            objectName: "editIdLabel"
                            text: wid ? "ID: " + wid : ""
                            color: Qt.rgba(nameLabel.color.r, nameLabel.color.g, nameLabel.color.b, 0.5)
                            font.pixelSize: Math.trunc(nameLabel.font.pixelSize * 0.8)
                        }
                        Label { text: qsTr("Sub Window Name") }
                    }
                    RowLayout {
                        Layout.row: 0
                        Layout.column: subWindowItem.wide ? 4 : 2
                        Layout.columnSpan: subWindowItem.wide ? 1 : 2
                        Layout.alignment: Qt.AlignRight
                        Image {
                            objectName: "editPinMark"
                            Layout.rightMargin: 16
                            sourceSize: Qt.size(20, 20)
                            rotation: 30
                            source: "qrc:/images/pin_" + (Utils.isDarkTheme ? "white.svg" : "black.svg")
                            visible: windowPinning
                        }
                        Button {
                            id: exitButton
                            objectName: "exitButton"
                            icon.source: Utils.getIconPath("cross")
                            ToolTip.text: qsTr("Finish edit mode")
                            KeyNavigation.tab: subWindowNameInputField
                            KeyNavigation.backtab: editButton
                            onClicked: subWindowItem.finishEdit()
                            flat: true
                            focusPolicy: Qt.StrongFocus
                            ToolTip.visible: hovered
                            ToolTip.delay: 1000
                            ToolTip.timeout: 5000
                        }
                    }
                    TextField {
                        id: subWindowNameInputField
                        objectName: "subWindowNameInputField"
                        property bool validating: false
                        text: windowName
                        placeholderText: qsTr("Input the sub window name.")
                        Layout.row: 1
                        Layout.column: 0
                        Layout.columnSpan: 4
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        KeyNavigation.tab: windowStateComboBox
                        KeyNavigation.backtab: exitButton
                        onEditingFinished: subWindowItem.validateName()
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
                    RowLayout {
                        Layout.row: 2
                        Layout.column: 0
                        Layout.columnSpan: 4
                        Label { text: qsTr("Window State") }
                        ComboBox {
                            id: windowStateComboBox
                            objectName: "windowStateComboBox"
                            focusPolicy: Qt.StrongFocus
                            model: [qsTr("Normal"), qsTr("Full Screen"), qsTr("Maximized"), qsTr("Minimized")]
                            currentIndex: subWindowItem.stateToIndex(windowState)
                            popup.topMargin: 32
                            popup.bottomMargin: 32
                            onCurrentIndexChanged: {
                                if (!subWindowItem.completed)
                                    return
                                subWindowItem.writeRole("windowState", subWindowItem.indexToState(currentIndex))
                                windowManager.applySubWindowState(wid)
                            }
                            onActivated: currentIndex = Qt.binding(() => subWindowItem.stateToIndex(windowState))
                        }
                    }
                    CheckBox {
                        id: windowPinningCheckBox
                        objectName: "windowPinningCheckBox"
                        text: qsTr("Pinned")
                        focusPolicy: Qt.StrongFocus
                        checked: windowPinning
                        Layout.row: subWindowItem.wide ? 1 : 5
                        Layout.column: subWindowItem.wide ? 4 : 0
                        Layout.alignment: subWindowItem.wide ? Qt.AlignLeft : (Qt.AlignLeft | Qt.AlignBottom)
                        Layout.leftMargin: subWindowItem.wide ? 32 : 0
                        KeyNavigation.tab: autoStartCheckBox
                        KeyNavigation.backtab: heightSpinBox
                        onCheckedChanged: {
                            subWindowItem.writeRole("windowPinning", checked)
                            windowManager.applySubWindowPinning(wid)
                        }
                        onToggled: checked = Qt.binding(() => windowPinning)
                    }
                    CheckBox {
                        id: autoStartCheckBox
                        objectName: "autoStartCheckBox"
                        text: qsTr("Auto Start")
                        checked: autoStart
                        Layout.row: subWindowItem.wide ? 2 : 5
                        Layout.column: subWindowItem.wide ? 4 : 1
                        Layout.alignment: subWindowItem.wide ? Qt.AlignLeft : (Qt.AlignRight | Qt.AlignBottom)
                        Layout.leftMargin: subWindowItem.wide ? 32 : 0
                        KeyNavigation.tab: startStopButton
                        KeyNavigation.backtab: windowPinningCheckBox
                        onCheckedChanged: {
                            subWindowItem.writeRole("autoStart", checked)
                            windowManager.saveSubWindowAutoStart(wid)
                        }
                        onToggled: checked = Qt.binding(() => autoStart)
                    }


                    Label {
                        text: qsTr("Left")
                        Layout.row: 3
                        Layout.column: 0
                    }
                    SpinBox {
                        id: leftSpinBox
                        objectName: "leftSpinBox"
                        property string part: "x"
                        from: subWindowItem.minValue
                        Layout.minimumWidth: 70
                        Layout.row: 3
                        Layout.column: 1
                        KeyNavigation.backtab: windowStateComboBox
                        editable: true
                        enabled: !windowPinning
                        to: subWindowItem.maxValue
                        Layout.fillWidth: true
                        value: windowRect[part]
                        onValueChanged: {
                            if (subWindowItem.completed)
                                subWindowItem.writeRect(part, value)
                        }
                        onValueModified: {
                            focusScope.forceActiveFocus()
                            value = Qt.binding(() => windowRect[part])
                        }
                    }
                    Label {
                        text: qsTr("Width")
                        Layout.row: 3
                        Layout.column: 2
                        Layout.leftMargin: 16
                    }
                    SpinBox {
                        id: widthSpinBox
                        objectName: "widthSpinBox"
                        property string part: "width"
                        from: 0
                        Layout.minimumWidth: 70
                        Layout.row: 3
                        Layout.column: 3
                        editable: true
                        enabled: !windowPinning
                        to: subWindowItem.maxValue
                        Layout.fillWidth: true
                        value: windowRect[part]
                        onValueChanged: {
                            if (subWindowItem.completed)
                                subWindowItem.writeRect(part, value)
                        }
                        onValueModified: {
                            focusScope.forceActiveFocus()
                            value = Qt.binding(() => windowRect[part])
                        }
                    }
                    Label {
                        text: qsTr("Top")
                        Layout.row: 4
                        Layout.column: 0
                    }
                    SpinBox {
                        id: topSpinBox
                        objectName: "topSpinBox"
                        property string part: "y"
                        from: subWindowItem.minValue
                        Layout.row: 4
                        Layout.column: 1
                        editable: true
                        enabled: !windowPinning
                        to: subWindowItem.maxValue
                        Layout.fillWidth: true
                        value: windowRect[part]
                        onValueChanged: {
                            if (subWindowItem.completed)
                                subWindowItem.writeRect(part, value)
                        }
                        onValueModified: {
                            focusScope.forceActiveFocus()
                            value = Qt.binding(() => windowRect[part])
                        }
                    }
                    Label {
                        text: qsTr("Height")
                        Layout.row: 4
                        Layout.column: 2
                        Layout.leftMargin: 16
                    }
                    SpinBox {
                        id: heightSpinBox
                        objectName: "heightSpinBox"
                        property string part: "height"
                        from: 0
                        Layout.row: 4
                        Layout.column: 3
                        KeyNavigation.tab: windowPinningCheckBox
                        editable: true
                        enabled: !windowPinning
                        to: subWindowItem.maxValue
                        Layout.fillWidth: true
                        value: windowRect[part]
                        onValueChanged: {
                            if (subWindowItem.completed)
                                subWindowItem.writeRect(part, value)
                        }
                        onValueModified: {
                            focusScope.forceActiveFocus()
                            value = Qt.binding(() => windowRect[part])
                        }
                    }
                    RowLayout {
                        Layout.row: subWindowItem.wide ? 3 : 5
                        Layout.column: subWindowItem.wide ? 4 : 2
                        Layout.rowSpan: subWindowItem.wide ? 2 : 1
                        Layout.columnSpan: subWindowItem.wide ? 1 : 2
                        Layout.alignment: Qt.AlignRight | Qt.AlignBottom
                        Layout.leftMargin: 24
                        ColumnLayout {
                            RowLayout {
                                objectName: "editRunningState"
                                Image {
                                    sourceSize: Qt.size(16, 16)
                                    source: subWindowItem.isRunning ? "qrc:/images/play_green.svg" : "qrc:/images/stop_red.svg"
                                }
                                Label {
                                    text: subWindowItem.isRunning ? qsTr("Running") : qsTr("Not Running")
                                }
                            }
                            Button {
                                id: startStopButton
                                objectName: "startStopButton"
                                property bool enabling: true
                                property bool quitRequested: false
                                enabled: enabling
                                text: subWindowItem.isRunning ? qsTr("Quit") : qsTr("Start")
                                ToolTip.visible: hovered
                                ToolTip.delay: 1000
                                ToolTip.timeout: 5000
                                ToolTip.text: subWindowItem.isRunning ? qsTr("Quit sub window") : qsTr("Start sub window")
                                KeyNavigation.tab: deleteButton
                                KeyNavigation.backtab: autoStartCheckBox
                                onClicked: subWindowItem.startOrQuit()
                            }
                        }
                        Button {
                            id: deleteButton
                            objectName: "deleteButton"
                            Layout.alignment: Qt.AlignBottom
                            icon.source: Utils.getIconPath("trash")
                            ToolTip.text: qsTr("Delete sub window")
                            KeyNavigation.tab: editButton
                            KeyNavigation.backtab: startStopButton
                            property bool deleteRequested: false
                            onClicked: {
                                stopFailure.isShown = false
                                deleteRequested = true
                                windowManager.deleteSubWindowItemAfterStopping(wid)
                            }
                            flat: true
                            focusPolicy: Qt.StrongFocus
                            ToolTip.visible: hovered
                            ToolTip.delay: 1000
                            ToolTip.timeout: 5000
                        }
                    }
                }
            }
        }
    }
}
