import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// The Basic settings page: theme, content folder, playback order, sub-window options, logging,
// schedule and the right-click menu of its path fields.
ConfigPageContentLayout {
    id: configPageBasicContent
    objectName: "configPageBasicContent"

    readonly property var config: typeof appconfig !== "undefined" ? appconfig : null
    readonly property var backEnd: typeof configManager !== "undefined" ? configManager : null
    readonly property var controller: typeof manager !== "undefined" ? manager : null
    // the path fields' right-click menu (a popup, not among the page's children)
    readonly property var pathFieldMenu: textFieldContextMenu

    // the first of the items that can take the focus now; a hidden or disabled one is passed over
    function usable(items) {
        for (let i = 0; i < items.length; ++i) {
            const item = items[i]
            if (item && item.visible && item.enabled)
                return item
        }
        return null
    }

    function openContextMenu(field) {
        const menu = textFieldContextMenu
        menu.textField = field
        menu.textStartPos = field.selectionStart
        menu.textEndPos = field.selectionEnd
        menu.popup()
    }

    function setPointer(hovered) {
        if (backEnd)
            backEnd.changeCursorShape(hovered ? Qt.IBeamCursor : Qt.ArrowCursor)
    }

    // A folder field's text counts once it is settled: at once when it changes while the field has no
    // keyboard focus (chooser, drop, paste button, the record), else when the field's editing finishes
    // (Return, the focus leaving it, the pane closing). With the check on, only a folder that passed
    // is stored; while the user types, the record keeps the folder it had.
    function storeSettledFolder(field, checkOn, store) {
        if (checkOn && field.settled && field.answeredValid && field.answeredPath === field.text)
            store(field.text)
    }

    function onBackgroundPressed() {
        if (dataFolderTextField.activeFocus)
            dataFolderChooserButton.forceActiveFocus()
        if (logFolderTextField.activeFocus)
            logFolderBrowseButton.forceActiveFocus()
        if (schedulePathField.activeFocus)
            schedulePathChooserButton.forceActiveFocus()
        if (folderHierarchyDepthSpinBox.activeFocus)
            orderCheckBoxShuffle.forceActiveFocus()
    }

    Connections {
        target: configPageFlickable
        function onVisibleChanged() {
            if (configPageFlickable.visible)
                themeCheckBoxLight.forceActiveFocus()
        }
    }

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            themeCheckBoxLight.forceActiveFocus()
        }
    }

    Connections {
        target: configPageContainer
        function onContainerPressed() {
            configPageBasicContent.onBackgroundPressed()
        }
    }

    // Theme

    Label {
        text: qsTr("Theme")
    }

    RowLayout {
        id: themeChexBoxLayout
        objectName: "themeChexBoxLayout"

        property var themeStyle: configPageBasicContent.config ? configPageBasicContent.config.themeStyle
                                                               : Universal.Dark
        property bool themeStyleLocked: false

        function changeThemeStyle(ts) {
            if (themeStyleLocked)
                return
            themeStyleLocked = true
            const config = configPageBasicContent.config
            if (config) {
                config.themeStyle = ts
                config.save()
            }
            themeStyleLocked = false
        }

        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }

        RadioButton {
            id: themeCheckBoxLight
            objectName: "themeCheckBoxLight"
            text: qsTr("Light")
            focus: true
            focusPolicy: Qt.StrongFocus
            checked: themeChexBoxLayout.themeStyle === Universal.Light
            onCheckedChanged: if (checked) themeChexBoxLayout.changeThemeStyle(Universal.Light)
            KeyNavigation.tab: themeCheckBoxDark
            KeyNavigation.right: themeCheckBoxDark
        }

        RadioButton {
            id: themeCheckBoxDark
            objectName: "themeCheckBoxDark"
            text: qsTr("Dark")
            focusPolicy: Qt.StrongFocus
            checked: themeChexBoxLayout.themeStyle === Universal.Dark
            onCheckedChanged: if (checked) themeChexBoxLayout.changeThemeStyle(Universal.Dark)
            KeyNavigation.tab: themeCheckBoxSystem
            KeyNavigation.backtab: themeCheckBoxLight
            KeyNavigation.left: themeCheckBoxLight
        }

        RadioButton {
            id: themeCheckBoxSystem
            objectName: "themeCheckBoxSystem"
            text: qsTr("System")
            focusPolicy: Qt.StrongFocus
            checked: themeChexBoxLayout.themeStyle === 2
            onCheckedChanged: if (checked) themeChexBoxLayout.changeThemeStyle(2)
            KeyNavigation.tab: dataFolderTextField
            KeyNavigation.backtab: themeCheckBoxDark
            KeyNavigation.left: themeCheckBoxDark
        }
    }

    Item {
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
    }

    // Content folder

    Label {
        text: qsTr("Data Folder")
    }

    RowLayout {
        Layout.fillWidth: true

        Item {
            id: folderCautionSquare
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace

            Image {
                id: folderCautionImage
                objectName: "folderCautionImage"
                anchors.centerIn: parent
                width: 16
                height: 16
                sourceSize: Qt.size(16, 16)
                mipmap: true
                visible: false
                source: "qrc:/images/caution3.svg"
            }

            ToolTip {
                id: folderCautionToolTip
                objectName: "folderCautionToolTip"
                text: qsTr("The specifed folder path is invalid.")
                delay: 1000
                timeout: 5000
                visible: false
            }

            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onEntered: folderCautionToolTip.visible = folderCautionImage.visible
                onExited: folderCautionToolTip.visible = false
                onReleased: folderCautionToolTip.visible = false
                onCanceled: folderCautionToolTip.visible = false
            }
        }

        TextField {
            id: dataFolderTextField
            objectName: "dataFolderTextField"
            Layout.fillWidth: true
            // fills the row whatever its hint text needs, so the buttons beside it stay in view
            Layout.preferredWidth: 120
            placeholderText: qsTr("Specify the data folder path, or drag and drop the folder")
            selectByMouse: true
            hoverEnabled: true

            property bool changing: false
            property bool settled: true
            // the last check answer for a text of this field
            property string answeredPath: ""
            property bool answeredValid: false

            function checkValue() {
                if (changing)
                    return
                changing = true
                const config = configPageBasicContent.config
                const backEnd = configPageBasicContent.backEnd
                if (dataDirPathValidation.checked) {
                    if (backEnd)
                        backEnd.validateDirectoryPathAsync(text, dataFolderTextField)
                } else if (config) {
                    config.dataDirPath = text
                }
                changing = false
            }

            function storeFolder(path) {
                if (configPageBasicContent.config)
                    configPageBasicContent.config.dataDirPath = path
            }

            onTextChanged: {
                settled = !activeFocus
                checkValue()
            }
            onEditingFinished: {
                settled = true
                configPageBasicContent.storeSettledFolder(dataFolderTextField, dataDirPathValidation.checked, storeFolder)
            }
            onHoveredChanged: configPageBasicContent.setPointer(hovered)
            KeyNavigation.tab: dataFolderChooserButton
            KeyNavigation.backtab: themeCheckBoxSystem

            Connections {
                target: configPageBasicContent.config
                function onDataDirPathChanged(path) {
                    if (!dataFolderTextField.activeFocus)
                        dataFolderTextField.text = path
                }
            }

            // the page's one handler of folder-check answers, for both folder fields
            Connections {
                target: configPageBasicContent.backEnd
                function onDirectoryPathValidated(path, isValid, target) {
                    // the answer's target is read-only: work on the field itself
                    const field = target === dataFolderTextField ? dataFolderTextField
                                : target === logFolderTextField ? logFolderTextField : null
                    if (!field || path !== field.text)
                        return
                    const caution = field === dataFolderTextField ? folderCautionImage : logFolderCautionImage
                    caution.visible = !isValid
                    field.answeredPath = path
                    field.answeredValid = isValid
                    // a valid answer for a text still being typed waits for the text to settle
                    if (isValid && field.settled)
                        field.storeFolder(path)
                }
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: configPageBasicContent.openContextMenu(dataFolderTextField)
            }

            DropUrl {
                objectName: "dataFolderDropUrl"
                handleDir: true
                handleFile: false
            }
        }

        Button {
            id: dataFolderChooserButton
            objectName: "dataFolderChooserButton"
            icon.source: "qrc:/images/folder.svg"
            focusPolicy: Qt.StrongFocus
            ToolTip.text: qsTr("Browse...")
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            KeyNavigation.tab: configPageBasicContent.usable([dataFolderPasteButton, dataDirPathValidation])
            KeyNavigation.backtab: dataFolderTextField

            function setDataFolderPath(path) {
                dataFolderTextField.text = path
            }

            onClicked: {
                const backEnd = configPageBasicContent.backEnd
                if (!backEnd)
                    return
                let start = dataFolderTextField.text
                if (start === "")
                    start = backEnd.getLocalPathFromUrl(
                                StandardPaths.writableLocation(StandardPaths.DocumentsLocation).toString())
                backEnd.openDirectoryChooser(dataFolderChooserButton, start)
            }
        }

        Button {
            id: dataFolderPasteButton
            objectName: "dataFolderPasteButton"
            icon.source: "qrc:/images/paste.svg"
            focusPolicy: Qt.StrongFocus
            visible: configPageBasicContent.controller ? configPageBasicContent.controller.hasClipboardText : false
            ToolTip.text: qsTr("Paste to the data folder field from Clipboard")
            ToolTip.visible: hovered
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            KeyNavigation.tab: dataDirPathValidation
            onClicked: {
                dataFolderTextField.clear()
                dataFolderTextField.paste()
                dataFolderTextField.forceActiveFocus()
            }
        }
    }

    CheckBox {
        id: dataDirPathValidation
        objectName: "dataDirPathValidation"
        Layout.leftMargin: controlLeftSpace
        text: qsTr("Enable Data Folder Path Validation")
        focusPolicy: Qt.StrongFocus
        checked: configPageBasicContent.config ? configPageBasicContent.config.dataDirPathValidation : true
        KeyNavigation.tab: orderCheckBoxName
        onCheckedChanged: {
            const config = configPageBasicContent.config
            if (config)
                config.dataDirPathValidation = checked
            if (checked)
                dataFolderTextField.checkValue()
            else
                folderCautionImage.visible = false
        }
    }

    Item {
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
    }

    // Playback order

    Label {
        text: qsTr("Contents Playback Order")
    }

    GridLayout {
        id: orderChexBoxLayout
        columns: 6
        rows: 3
        // the note under "Random" wraps in a narrow page
        Layout.fillWidth: true

        Item {
            Layout.row: 0
            Layout.column: 0
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }

        RadioButton {
            id: orderCheckBoxName
            objectName: "orderCheckBoxName"
            Layout.row: 0
            Layout.column: 1
            Layout.columnSpan: 2
            text: qsTr("Name")
            focusPolicy: Qt.StrongFocus
            checked: configPageBasicContent.config ? !configPageBasicContent.config.shufflePlayback : true
            // a disabled depth box is passed over, so Tab goes on to "Random"
            KeyNavigation.tab: configPageBasicContent.usable([folderHierarchyDepthSpinBox, orderCheckBoxShuffle])
            KeyNavigation.right: orderCheckBoxShuffle
            onCheckedChanged: {
                const config = configPageBasicContent.config
                if (checked && config) {
                    config.shufflePlayback = false
                    config.save()
                }
            }
        }

        Item {
            Layout.row: 0
            Layout.column: 3
            Layout.preferredWidth: 24
        }

        RadioButton {
            id: orderCheckBoxShuffle
            objectName: "orderCheckBoxShuffle"
            Layout.row: 0
            Layout.column: 4
            Layout.columnSpan: 2
            text: qsTr("Random")
            focusPolicy: Qt.StrongFocus
            checked: configPageBasicContent.config ? configPageBasicContent.config.shufflePlayback : false
            KeyNavigation.tab: configPageBasicContent.usable([referMainSettingsCheckBox,
                                                              automaticStartupByMainWindowCheckBox,
                                                              loggingCheckBox])
            KeyNavigation.backtab: configPageBasicContent.usable([folderHierarchyDepthSpinBox, orderCheckBoxName])
            KeyNavigation.left: orderCheckBoxName
            onCheckedChanged: {
                const config = configPageBasicContent.config
                if (checked && config) {
                    config.shufflePlayback = true
                    config.save()
                }
            }
        }

        Item {
            Layout.row: 1
            Layout.column: 1
            Layout.preferredWidth: 24
        }

        Label {
            Layout.row: 1
            Layout.column: 2
            text: qsTr("Folder Hierarchy Depth")
            enabled: orderCheckBoxName.checked
        }

        Item {
            Layout.row: 1
            Layout.column: 4
            Layout.preferredWidth: 24
        }

        Label {
            Layout.row: 1
            Layout.column: 5
            Layout.fillWidth: true
            Layout.preferredWidth: 90
            wrapMode: Text.WordWrap
            font.pointSize: 0.9 * Utils.getFontPointSize()
            text: qsTr("- Subfolders are not included -")
        }

        SpinBox {
            id: folderHierarchyDepthSpinBox
            objectName: "folderHierarchyDepthSpinBox"
            Layout.row: 2
            Layout.column: 2
            Layout.alignment: Qt.AlignHCenter
            from: 1
            to: 10
            stepSize: 1
            editable: true
            focusPolicy: Qt.StrongFocus
            enabled: orderCheckBoxName.checked
            value: configPageBasicContent.config ? configPageBasicContent.config.directoryHierarchyDepth : 1
            // only a user's step or entry stores: the record's value bounded for display is not one
            onValueModified: {
                const config = configPageBasicContent.config
                if (config) {
                    config.directoryHierarchyDepth = value
                    config.save()
                }
            }
            KeyNavigation.tab: orderCheckBoxShuffle
            KeyNavigation.backtab: orderCheckBoxName
            Component.onCompleted: {
                // the key presses reach the editable text item, not the spin box
                contentItem.KeyNavigation.tab = orderCheckBoxShuffle
                contentItem.KeyNavigation.backtab = orderCheckBoxName
            }
        }
    }

    Item {
        Layout.preferredWidth: 32
        Layout.preferredHeight: 32
    }

    // Sub-window options

    ColumnLayout {
        spacing: 0
        visible: configPageBasicContent.config ? configPageBasicContent.config.isSubType : false

        CheckBox {
            id: referMainSettingsCheckBox
            objectName: "referMainSettingsCheckBox"
            text: qsTr("Refer to the main window settings")
            focusPolicy: Qt.StrongFocus
            checked: configPageBasicContent.config ? configPageBasicContent.config.referMainSettings : false
            KeyNavigation.tab: configPageBasicContent.usable([automaticStartupByMainWindowCheckBox, loggingCheckBox])
            onCheckedChanged: {
                const config = configPageBasicContent.config
                if (!config || config.referMainSettings === checked)
                    return
                config.referMainSettings = checked
                config.save()
                config.reloadLator()
            }
        }

        RowLayout {
            Item {
                Layout.preferredWidth: controlLeftSpace * 2
            }
            Label {
                font.pointSize: Utils.getFontPointSizeSmall()
                text: qsTr("When enabled, the main window settings are used, with some exceptions.")
            }
        }
    }

    CheckBox {
        id: automaticStartupByMainWindowCheckBox
        objectName: "automaticStartupByMainWindowCheckBox"
        text: qsTr("Automatic startup by the main window")
        focusPolicy: Qt.StrongFocus
        visible: configPageBasicContent.config ? configPageBasicContent.config.isSubType : false
        checked: configPageBasicContent.config ? configPageBasicContent.config.autoStart : false
        KeyNavigation.tab: loggingCheckBox
        onCheckedChanged: {
            const config = configPageBasicContent.config
            if (!config)
                return
            config.autoStart = checked
            config.saveAutoStart()
        }
    }

    // Logging

    CheckBox {
        id: loggingCheckBox
        objectName: "loggingCheckBox"
        text: qsTr("Enable Logging")
        checked: configPageBasicContent.config ? configPageBasicContent.config.enableLogging : false
        KeyNavigation.tab: usingScheduleCheckbox
        onCheckedChanged: {
            const config = configPageBasicContent.config
            if (config)
                config.enableLogging = checked
        }
    }

    Item {
        id: logFolderArea
        objectName: "logFolderArea"
        Layout.fillWidth: true
        Layout.leftMargin: controlLeftSpace
        // a layout would take the height of an item whose implicit height is 0
        Layout.preferredHeight: implicitHeight
        clip: true
        state: loggingCheckBox.checked ? "shown" : "normal"
        states: [
            State {
                name: "shown"
                PropertyChanges {
                    target: logFolderArea
                    implicitHeight: logFolderLayout.height
                }
            },
            State {
                name: "normal"
                PropertyChanges {
                    target: logFolderArea
                    implicitHeight: 0
                }
            }
        ]
        Behavior on implicitHeight {
            NumberAnimation {
                duration: 200
                easing.type: Easing.Linear
            }
        }

        GridLayout {
            id: logFolderLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            columns: 5

            RowLayout {
                Layout.row: 0
                Layout.column: 0
                Layout.columnSpan: 2

                Label {
                    id: logPathLabel
                    text: qsTr("Log Folder Path")
                }

                Rectangle {
                    id: logPathDescArea
                    objectName: "logPathDescArea"
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    radius: 3
                    border.width: 1
                    border.color: Qt.rgba(logPathDescLabel.palette.text.r, logPathDescLabel.palette.text.g, logPathDescLabel.palette.text.b, 0.5)
                    color: "transparent"
                    state: logPathDescAreaHoverHandler.hovered ? "hovered" : "normal"
                    states: [
                        State {
                            name: "normal"
                            PropertyChanges {
                                target: logPathDescArea
                                color: "transparent"
                            }
                        },
                        State {
                            name: "hovered"
                            PropertyChanges {
                                target: logPathDescArea
                                color: Qt.rgba(logPathDescLabel.palette.text.r, logPathDescLabel.palette.text.g, logPathDescLabel.palette.text.b, 0.3)
                            }
                        }
                    ]
                    transitions: Transition {
                        PropertyAnimation {
                            property: "color"
                            duration: 100
                        }
                    }

                    Label {
                        id: logPathDescLabel
                        anchors.centerIn: parent
                        text: "?"
                    }

                    HoverHandler {
                        id: logPathDescAreaHoverHandler
                    }

                    ToolTip {
                        id: logPathDescToolTip
                        objectName: "logPathDescToolTip"
                        property string wid: configPageBasicContent.config ? configPageBasicContent.config.id : ""
                        visible: logPathDescAreaHoverHandler.hovered
                        delay: 100
                        timeout: -1
                        text: qsTr("Within the specified folder, a subfolder named after the window ID -<strong>%1</strong>- is created, and log files are stored there.").arg(wid)
                    }
                }
            }

            Image {
                id: logFolderCautionImage
                objectName: "logFolderCautionImage"
                Layout.row: 1
                Layout.column: 0
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
                sourceSize: Qt.size(16, 16)
                mipmap: true
                visible: false
                source: "qrc:/images/caution3.svg"

                HoverHandler {
                    id: logFolderCautionImageHoverHandler
                }

                ToolTip {
                    text: qsTr("The specifed log folder path is invalid.")
                    delay: 1000
                    timeout: 5000
                    visible: logFolderCautionImageHoverHandler.hovered && logFolderCautionImage.visible
                }
            }

            TextField {
                id: logFolderTextField
                objectName: "logFolderTextField"
                Layout.row: 1
                Layout.column: 1
                Layout.fillWidth: true
                Layout.preferredWidth: 120
                placeholderText: qsTr("Enter the log folder path or drag and drop a folder")
                selectByMouse: true
                hoverEnabled: true

                property string path: configPageBasicContent.config ? configPageBasicContent.config.logFolderPath : ""
                property bool validating: false
                property bool settled: true
                // the last check answer for a text of this field
                property string answeredPath: ""
                property bool answeredValid: false

                function storeFolder(folder) {
                    if (configPageBasicContent.config)
                        configPageBasicContent.config.logFolderPath = folder
                }

                function showPath() {
                    const backEnd = configPageBasicContent.backEnd
                    text = backEnd ? backEnd.toNativeSeparators(path) : path
                }

                function validatePath() {
                    if (validating)
                        return
                    validating = true
                    const config = configPageBasicContent.config
                    const backEnd = configPageBasicContent.backEnd
                    if (logFolderPathValidationCheckBox.checked) {
                        if (backEnd)
                            backEnd.validateDirectoryPathAsync(text, logFolderTextField)
                    } else if (config && backEnd) {
                        config.logFolderPath = backEnd.fromNativeSeparators(text)
                    }
                    validating = false
                }

                onPathChanged: showPath()
                Component.onCompleted: showPath()
                onTextChanged: {
                    settled = !activeFocus
                    validatePath()
                }
                onEditingFinished: {
                    settled = true
                    configPageBasicContent.storeSettledFolder(logFolderTextField,
                                                              logFolderPathValidationCheckBox.checked, storeFolder)
                }
                onHoveredChanged: configPageBasicContent.setPointer(hovered)

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: configPageBasicContent.openContextMenu(logFolderTextField)
                }

                DropUrl {
                    objectName: "logFolderDropUrl"
                    handleDir: true
                    handleFile: false
                }
            }

            Button {
                id: logFolderBrowseButton
                objectName: "logFolderBrowseButton"
                Layout.row: 1
                Layout.column: 2
                icon.source: "qrc:/images/folder.svg"
                focusPolicy: Qt.StrongFocus
                ToolTip.text: qsTr("Browse...")
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                KeyNavigation.tab: configPageBasicContent.usable([logFolderPasteButton, logFolderResetToDefaultButton])

                function setDataFolderPath(path) {
                    const backEnd = configPageBasicContent.backEnd
                    logFolderTextField.text = backEnd ? backEnd.toNativeSeparators(path) : path
                }

                onClicked: {
                    const backEnd = configPageBasicContent.backEnd
                    const config = configPageBasicContent.config
                    if (!backEnd)
                        return
                    let start = logFolderTextField.text
                    if (start === "" && config)
                        start = config.logFolderDefaultPath
                    backEnd.openDirectoryChooser(logFolderBrowseButton, start)
                }
            }

            Button {
                id: logFolderPasteButton
                objectName: "logFolderPasteButton"
                Layout.row: 1
                Layout.column: 3
                icon.source: "qrc:/images/paste.svg"
                focusPolicy: Qt.StrongFocus
                visible: configPageBasicContent.controller ? configPageBasicContent.controller.hasClipboardText : false
                ToolTip.text: qsTr("Paste to the log folder path field from Clipboard")
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                onClicked: {
                    logFolderTextField.clear()
                    logFolderTextField.paste()
                    logFolderTextField.forceActiveFocus()
                }
            }

            Button {
                id: logFolderResetToDefaultButton
                objectName: "logFolderResetToDefaultButton"
                Layout.row: 1
                Layout.column: 4
                icon.source: "qrc:/images/reset_to_default.svg"
                focusPolicy: Qt.StrongFocus
                ToolTip.text: qsTr("Reset to default path")
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                onClicked: {
                    const backEnd = configPageBasicContent.backEnd
                    const config = configPageBasicContent.config
                    if (backEnd && config)
                        logFolderTextField.text = backEnd.toNativeSeparators(config.logFolderDefaultPath)
                }
            }

            CheckBox {
                id: logFolderPathValidationCheckBox
                objectName: "logFolderPathValidationCheckBox"
                Layout.row: 2
                Layout.column: 0
                Layout.columnSpan: 2
                Layout.leftMargin: 16
                text: qsTr("Validate Log Folder Path")
                checked: configPageBasicContent.config ? configPageBasicContent.config.logFolderPathValidation : true

                property bool changing: false

                onCheckedChanged: {
                    if (changing)
                        return
                    changing = true
                    const config = configPageBasicContent.config
                    if (config)
                        config.logFolderPathValidation = checked
                    if (checked)
                        logFolderTextField.validatePath()
                    else
                        logFolderCautionImage.visible = false
                    changing = false
                }
            }

            Item {
                Layout.row: 3
                Layout.column: 0
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
            }

            Label {
                Layout.row: 4
                Layout.column: 0
                Layout.columnSpan: 2
                text: qsTr("Log Retention (Days)")
            }

            RowLayout {
                Layout.row: 5
                Layout.column: 1
                Layout.columnSpan: 4
                Layout.fillWidth: true
                spacing: 0

                SpinBox {
                    id: logRetentionDaysSpinBox
                    objectName: "logRetentionDaysSpinBox"
                    from: 1
                    to: 366
                    stepSize: 1
                    editable: true
                    value: configPageBasicContent.config ? configPageBasicContent.config.logRetentionDays : 31
                    onValueChanged: {
                        const config = configPageBasicContent.config
                        if (config)
                            config.logRetentionDays = value
                    }
                }

                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 5
                    wrapMode: Text.WordWrap
                    text: qsTr("Automatically deletes logs after the number of days specified here.")
                }
            }

            CheckBox {
                id: logContentStartCheckBox
                objectName: "logContentStartCheckBox"
                Layout.row: 6
                Layout.column: 0
                Layout.columnSpan: 2
                Layout.topMargin: 8
                Layout.leftMargin: -5
                text: qsTr("Log content start")
                checked: configPageBasicContent.config ? configPageBasicContent.config.logContentStart : false
                onCheckedChanged: {
                    const config = configPageBasicContent.config
                    if (config)
                        config.logContentStart = checked
                }
            }

            Item {
                Layout.row: 7
                Layout.column: 0
                Layout.preferredWidth: 1
                Layout.preferredHeight: 10
            }
        }
    }

    // Schedule

    CheckBox {
        id: usingScheduleCheckbox
        objectName: "usingScheduleCheckbox"
        Layout.topMargin: 16
        text: qsTr("Use Schedule")
        focusPolicy: Qt.StrongFocus
        checked: configPageBasicContent.config ? configPageBasicContent.config.usingSchedule : false
        KeyNavigation.tab: defaultScheduleRadioButton
        onCheckedChanged: {
            const config = configPageBasicContent.config
            if (config)
                config.usingSchedule = checked
        }
        // only a user's click stores at once
        onClicked: {
            const config = configPageBasicContent.config
            if (!config)
                return
            config.usingSchedule = checked
            config.save()
        }
    }

    Label {
        id: dummyLabel
        visible: false
    }

    Label {
        id: usingScheduleDescLabel
        objectName: "usingScheduleDescLabel"
        Layout.fillWidth: true
        Layout.preferredWidth: 300
        Layout.leftMargin: 1.8 * controlLeftSpace
        Layout.topMargin: -5
        Layout.bottomMargin: 8
        textFormat: Text.RichText
        wrapMode: Text.WordWrap

        property string manualUrl: configPageBasicContent.config ? configPageBasicContent.config.manualUrl : ""
        property string linkColor: dummyLabel.color.toString()
        property bool isLinkHovered: false

        // fonts here are given in points (pixelSize reads -1), so the point size is scaled
        font.pointSize: dummyLabel.font.pointSize > 0 ? dummyLabel.font.pointSize * 0.95 : Utils.getFontPointSize() * 0.95
        text: qsTr("To create or edit a schedule file, please use the <b>Vistrela Scheduler</b>. For details, refer to the <a href=\"%1\" style=\"color:%2;\">online manual</a>.").arg(manualUrl).arg(linkColor)

        onHoveredLinkChanged: isLinkHovered = hoveredLink !== ""
        onIsLinkHoveredChanged: {
            const backEnd = configPageBasicContent.backEnd
            if (!backEnd)
                return
            if (isLinkHovered) {
                backEnd.changeCursorShape(Qt.PointingHandCursor)
                linkColor = "orange"
            } else {
                backEnd.changeCursorShape(Qt.ArrowCursor)
                linkColor = dummyLabel.color.toString()
            }
        }
        onLinkActivated: function (link) {
            linkColor = "orangered"
            Qt.openUrlExternally(link)
        }

        Connections {
            target: configPageBasicContent.config
            function onThemeStyleChanged() {
                // the label colour follows the theme once the window has taken it
                usingScheduleDescLabel.linkColor = Qt.binding(() => dummyLabel.color.toString())
            }
        }
    }

    Item {
        id: usingScheduleLayoutArea
        objectName: "usingScheduleLayoutArea"
        Layout.fillWidth: true
        Layout.leftMargin: controlLeftSpace
        Layout.preferredHeight: implicitHeight
        clip: true
        states: [
            State {
                name: "shown"
                when: usingScheduleCheckbox.checked
                PropertyChanges {
                    target: usingScheduleLayoutArea
                    implicitHeight: scheduleLayouBottomItem.bottomY + 16
                }
            },
            State {
                name: "hidden"
                when: !usingScheduleCheckbox.checked
                PropertyChanges {
                    target: usingScheduleLayoutArea
                    implicitHeight: 0
                }
            }
        ]
        Behavior on implicitHeight {
            NumberAnimation {
                duration: 200
                easing.type: Easing.Linear
            }
        }

        ColumnLayout {
            id: usingScheduleLayout
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Utils.getColumnLayoutHeight(usingScheduleLayout)

            CheckBox {
                objectName: "useDefaultPathIfEmptyScheduleCheckBox"
                Layout.leftMargin: -5
                text: qsTr("Use default data folder when schedule type is \"Not Scheduled\"")
                checked: configPageBasicContent.config ? configPageBasicContent.config.useDefaultPathIfEmptySchedule : true
                onCheckedChanged: {
                    const config = configPageBasicContent.config
                    if (config)
                        config.useDefaultPathIfEmptySchedule = checked
                }
            }

            Label {
                Layout.topMargin: 10
                text: qsTr("Schedule File Source")
            }

            RowLayout {
                id: scheduleSourceRow
                Layout.preferredHeight: Utils.getRowLayoutHeight(scheduleSourceRow)

                Item {
                    Layout.preferredWidth: controlLeftSpace
                }

                RadioButton {
                    id: defaultScheduleRadioButton
                    objectName: "defaultScheduleRadioButton"
                    text: qsTr("Default")
                    focusPolicy: Qt.StrongFocus
                    checked: configPageBasicContent.config ? configPageBasicContent.config.useDefaultScheduleFile : true
                    KeyNavigation.tab: specifyScheduleFileRadioButton
                    onCheckedChanged: {
                        const config = configPageBasicContent.config
                        if (config)
                            config.useDefaultScheduleFile = checked
                    }
                }

                RadioButton {
                    id: specifyScheduleFileRadioButton
                    objectName: "specifyScheduleFileRadioButton"
                    text: qsTr("Specify file")
                    focusPolicy: Qt.StrongFocus
                    checked: configPageBasicContent.config ? !configPageBasicContent.config.useDefaultScheduleFile : false
                    KeyNavigation.tab: schedulePathField
                }
            }

            Item {
                id: schedulePathLayoutArea
                objectName: "schedulePathLayoutArea"
                Layout.fillWidth: true
                Layout.leftMargin: controlLeftSpace
                Layout.preferredHeight: implicitHeight
                clip: true
                implicitHeight: 0
                states: State {
                    name: "shown"
                    when: usingScheduleCheckbox.checked && specifyScheduleFileRadioButton.checked
                    PropertyChanges {
                        target: schedulePathLayoutArea
                        implicitHeight: schedulePathLayout.height
                    }
                }
                Behavior on implicitHeight {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.Linear
                    }
                }

                GridLayout {
                    id: schedulePathLayout
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    columns: 4

                    Image {
                        id: schedulePathCautionImage
                        objectName: "schedulePathCautionImage"
                        Layout.row: 0
                        Layout.column: 0
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        sourceSize: Qt.size(16, 16)
                        mipmap: true
                        visible: false
                        source: "qrc:/images/caution3.svg"

                        HoverHandler {
                            id: schedulePathCautionImageHoverHandler
                        }

                        ToolTip {
                            text: qsTr("The specified schedule file path is invalid.")
                            delay: 1000
                            timeout: 5000
                            visible: schedulePathCautionImageHoverHandler.hovered && schedulePathCautionImage.visible
                        }
                    }

                    TextField {
                        id: schedulePathField
                        objectName: "schedulePathField"
                        Layout.row: 0
                        Layout.column: 1
                        Layout.fillWidth: true
                        Layout.preferredWidth: 120
                        placeholderText: qsTr("Specify the schedule file path, or drag and drop the file")
                        selectByMouse: true
                        hoverEnabled: true
                        text: shownPath()
                        KeyNavigation.tab: schedulePathChooserButton

                        property bool isChanging: false

                        function shownPath() {
                            const config = configPageBasicContent.config
                            const backEnd = configPageBasicContent.backEnd
                            return config && backEnd ? backEnd.toNativeSeparators(config.schedulePath) : ""
                        }

                        function validatePath() {
                            const config = configPageBasicContent.config
                            const backEnd = configPageBasicContent.backEnd
                            if (isChanging || !config || !backEnd)
                                return
                            isChanging = true
                            if (scheduleFilePathValidationCheckBox.checked) {
                                backEnd.validateFilePathAsync(text, schedulePathField)
                            } else {
                                schedulePathCautionImage.visible = false
                                config.schedulePath = text
                            }
                            isChanging = false
                        }

                        onTextChanged: validatePath()
                        // the stored path is checked once when the page is built
                        Component.onCompleted: validatePath()
                        onHoveredChanged: configPageBasicContent.setPointer(hovered)

                        Connections {
                            target: configPageBasicContent.backEnd
                            function onFilePathValidated(path, isValid, target) {
                                if (target !== schedulePathField)
                                    return
                                if (!scheduleFilePathValidationCheckBox.checked) {
                                    schedulePathCautionImage.visible = false
                                    return
                                }
                                if (path !== schedulePathField.text)
                                    return
                                schedulePathCautionImage.visible = !isValid
                                const config = configPageBasicContent.config
                                if (isValid && config)
                                    config.schedulePath = path
                            }
                        }

                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: configPageBasicContent.openContextMenu(schedulePathField)
                        }

                        DropUrl {
                            objectName: "schedulePathDropUrl"
                            handleDir: false
                            handleFile: true
                        }
                    }

                    Button {
                        id: schedulePathChooserButton
                        objectName: "schedulePathChooserButton"
                        Layout.row: 0
                        Layout.column: 2
                        icon.source: "qrc:/images/select_file.svg"
                        focusPolicy: Qt.StrongFocus
                        ToolTip.text: qsTr("Browse...")
                        ToolTip.visible: hovered
                        ToolTip.delay: 1000
                        ToolTip.timeout: 5000
                        KeyNavigation.tab: configPageBasicContent.usable([schedulePathPasteButton,
                                                                          scheduleFilePathValidationCheckBox])

                        function setFilePath(path) {
                            const config = configPageBasicContent.config
                            if (!config)
                                return
                            config.schedulePath = path
                            // a drop or paste may have replaced the field's binding to the record
                            schedulePathField.text = Qt.binding(schedulePathField.shownPath)
                            schedulePathField.selectAll()
                            schedulePathField.forceActiveFocus()
                        }

                        onClicked: {
                            const backEnd = configPageBasicContent.backEnd
                            if (backEnd)
                                backEnd.openScheduleFileChooser(schedulePathChooserButton, schedulePathField.text)
                        }
                    }

                    Button {
                        id: schedulePathPasteButton
                        objectName: "schedulePathPasteButton"
                        Layout.row: 0
                        Layout.column: 3
                        icon.source: "qrc:/images/paste.svg"
                        focusPolicy: Qt.StrongFocus
                        visible: configPageBasicContent.controller ? configPageBasicContent.controller.hasClipboardText : false
                        ToolTip.text: qsTr("Paste to the schedule file field from Clipboard")
                        ToolTip.visible: hovered
                        ToolTip.delay: 1000
                        ToolTip.timeout: 5000
                        KeyNavigation.tab: scheduleFilePathValidationCheckBox
                        onClicked: {
                            schedulePathField.clear()
                            schedulePathField.paste()
                            schedulePathField.forceActiveFocus()
                        }
                    }

                    CheckBox {
                        id: scheduleFilePathValidationCheckBox
                        objectName: "scheduleFilePathValidationCheckBox"
                        Layout.row: 1
                        Layout.column: 0
                        Layout.columnSpan: 2
                        text: qsTr("Validate Schedule File Path")
                        checked: configPageBasicContent.config ? configPageBasicContent.config.scheduleFilePathValidation : true
                        KeyNavigation.tab: holidayInScheduleRadioButton
                        onCheckedChanged: {
                            const config = configPageBasicContent.config
                            if (config)
                                config.scheduleFilePathValidation = checked
                            if (checked)
                                schedulePathField.validatePath()
                            else
                                schedulePathCautionImage.visible = false
                        }
                    }
                }
            }

            Label {
                Layout.topMargin: 8
                text: qsTr("Holiday Source")
            }

            RowLayout {
                id: holidaySourceRow
                Layout.preferredHeight: Utils.getRowLayoutHeight(holidaySourceRow)

                Item {
                    Layout.preferredWidth: controlLeftSpace
                }

                RadioButton {
                    id: holidayInScheduleRadioButton
                    objectName: "holidayInScheduleRadioButton"
                    text: qsTr("From Schedule File")
                    focusPolicy: Qt.StrongFocus
                    checked: configPageBasicContent.config ? configPageBasicContent.config.holidayInSchedule : true
                    KeyNavigation.tab: holidayInCommonFileRadiaButton
                    onCheckedChanged: {
                        const config = configPageBasicContent.config
                        if (config)
                            config.holidayInSchedule = checked
                    }
                }

                RadioButton {
                    id: holidayInCommonFileRadiaButton
                    objectName: "holidayInCommonFileRadiaButton"
                    text: qsTr("From Shared File")
                    focusPolicy: Qt.StrongFocus
                    checked: configPageBasicContent.config ? !configPageBasicContent.config.holidayInSchedule : false
                    KeyNavigation.tab: themeCheckBoxLight
                }
            }

            Label {
                id: scheduleCheckerLabel
                Layout.topMargin: 10
                text: qsTr("View Schedule")
            }

            Item {
                id: scheduleCheckerArea
                objectName: "scheduleCheckerArea"
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.preferredHeight: implicitHeight
                clip: true
                implicitHeight: scheduleCheckerBorder.implicitHeight

                Rectangle {
                    id: scheduleCheckerBorder
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    color: "transparent"
                    border.width: 1
                    border.color: "gray"
                    implicitHeight: scheduleChecker.implicitHeight + 10
                    height: implicitHeight

                    ScheduleChecker {
                        id: scheduleChecker
                        objectName: "scheduleChecker"
                        anchors.top: parent.top
                        anchors.topMargin: 5
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                    }
                }
            }

            RowLayout {
                id: launchSchedulerLayout
                Layout.fillWidth: true
                Layout.topMargin: 10

                Button {
                    id: launchSchedulerButton
                    objectName: "launchSchedulerButton"
                    text: "Vistrela Scheduler"
                    icon.source: "qrc:/images/app_scheduler_icon.svg"
                    icon.width: 16
                    icon.height: 16
                    icon.color: "transparent"
                    ToolTip.text: qsTr("Launches the Vistrela scheduler")
                    ToolTip.visible: hovered
                    ToolTip.delay: 1000
                    ToolTip.timeout: 5000
                    onClicked: {
                        schedulerNotFoundMessageArea.isShown = false
                        const controller = configPageBasicContent.controller
                        if (controller && typeof controller.openScheduler === "function")
                            controller.openScheduler()
                    }
                }

                Label {
                    id: requiresLabel
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: qsTr("requires separate instration")
                }
            }

            MessageWithAnimationItem {
                id: schedulerNotFoundMessageArea
                objectName: "schedulerNotFoundMessageArea"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                message: qsTr("Vistrela Scheduler not found. Please check if it is installed.")

                Connections {
                    target: configPageBasicContent.controller
                    ignoreUnknownSignals: true
                    function onOpenSchedulerFailed() {
                        schedulerNotFoundMessageArea.isShown = true
                    }
                    function onOpenSchedulerSucceeded() {
                        schedulerNotFoundMessageArea.isShown = false
                    }
                }
            }

            Item {
                id: scheduleLayouBottomItem
                Layout.preferredWidth: 16
                Layout.preferredHeight: 10
                property real bottomY: y + height
            }
        }
    }

    Menu {
        id: textFieldContextMenu
        objectName: "textFieldContextMenu"
        topMargin: 32
        bottomMargin: 32

        property var textField: null
        property int textStartPos: 0
        property int textEndPos: 0
        property bool textSelected: false

        function selectTextField() {
            console.debug("s:" + textStartPos + " e:" + textEndPos)
            if (!textField)
                return
            textField.forceActiveFocus()
            textField.select(textStartPos, textEndPos)
        }

        onAboutToShow: {
            textSelected = textField !== null && textField.selectedText !== ""
            console.debug("About To Show at dataFolderTextFieldMenu : " + (textField ? textField.selectedText.length : 0)
                          + " s:" + textStartPos + " e:" + textEndPos)
            selectTextField()
        }

        CMenuItem {
            id: textFieldContextMenuItemUndo
            objectName: "textFieldContextMenuItemUndo"
            text: qsTr("Undo")
            icon.source: "qrc:/images/undo.svg"
            enabled: textFieldContextMenu.textField !== null && textFieldContextMenu.textField.canUndo
            onTriggered: {
                textFieldContextMenu.textField.forceActiveFocus()
                textFieldContextMenu.textField.undo()
            }
        }

        CMenuItem {
            id: textFieldContextMenuItemRedo
            objectName: "textFieldContextMenuItemRedo"
            text: qsTr("Redo")
            icon.source: "qrc:/images/redo.svg"
            enabled: textFieldContextMenu.textField !== null && textFieldContextMenu.textField.canRedo
            onTriggered: {
                textFieldContextMenu.textField.forceActiveFocus()
                textFieldContextMenu.textField.redo()
            }
        }

        MenuSeparator {
        }

        CMenuItem {
            id: textFieldContextMenuItemCut
            objectName: "textFieldContextMenuItemCut"
            text: qsTr("Cut")
            icon.source: "qrc:/images/cut.svg"
            enabled: textFieldContextMenu.textSelected
            onTriggered: {
                textFieldContextMenu.selectTextField()
                textFieldContextMenu.textField.cut()
            }
        }

        CMenuItem {
            id: textFieldContextMenuItemCopy
            objectName: "textFieldContextMenuItemCopy"
            text: qsTr("Copy")
            icon.source: "qrc:/images/copy2.svg"
            enabled: textFieldContextMenu.textSelected
            onTriggered: {
                textFieldContextMenu.selectTextField()
                textFieldContextMenu.textField.copy()
            }
        }

        CMenuItem {
            id: textFieldContextMenuItemPaste
            objectName: "textFieldContextMenuItemPaste"
            text: qsTr("Paste")
            icon.source: "qrc:/images/paste.svg"
            enabled: configPageBasicContent.controller ? configPageBasicContent.controller.hasClipboardText : false
            onTriggered: {
                textFieldContextMenu.selectTextField()
                textFieldContextMenu.textField.paste()
            }
        }

        MenuSeparator {
        }

        CMenuItem {
            id: textFieldContextMenuItemOpenFileBrowser
            objectName: "textFieldContextMenuItemOpenFileBrowser"
            text: Qt.platform.os === "osx" || Qt.platform.os === "macos" ? qsTr("Open in Finder") : qsTr("Open in Explorer")
            icon.source: "qrc:/images/folder.svg"
            enabled: textFieldContextMenu.textField !== null && textFieldContextMenu.textField.text !== ""
            onTriggered: {
                const controller = configPageBasicContent.controller
                if (controller && typeof controller.openPathWithShell === "function")
                    controller.openPathWithShell(textFieldContextMenu.textField.text)
            }
        }
    }
}
