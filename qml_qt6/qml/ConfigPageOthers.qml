import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// Empty-area colour, content stretch, web cache, switches and the control-bar modifier keys.
ConfigPageContentLayout {
    id: itemRoot
    enabled: appconfig ? !appconfig.referMainSettings : true
    spacing: controlLeftSpace

    readonly property bool isMac: Qt.platform.os === "osx"

    function onBackgroundPressed() {
        if (colorNameField.focus)
            backgroundColorChooserButton.forceActiveFocus()
    }

    Connections {
        target: configPageContainer
        function onContainerPressed() {
            itemRoot.onBackgroundPressed()
        }
    }

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            backgroundColorRect.forceActiveFocus()
        }
    }

    Connections {
        target: appconfig
        ignoreUnknownSignals: true
        function onBackgroundColorTextChanged(colorText) {
            // the record holds colours in lower case: its echo of a typed colour keeps the typed case
            if (colorText.toLowerCase() === colorNameField.text.toLowerCase())
                return
            colorNameField.text = colorText
        }
        function onContentStretchChanged(stretchNumber) {
            stretchComboBox.setCurrentIndexByKey(appconfig.contentStretchTextByNumber(stretchNumber))
        }
        function onHttpCacheTypeChanged(cacheType) {
            console.log("onHttpCacheTypeChanged:" + cacheType)
            if (cacheType === 0)
                httpCacheMemory.checked = true
            else if (cacheType === 1)
                httpCacheDisk.checked = true
            else if (cacheType === 2)
                httpCacheNone.checked = true
        }
    }

    // colour block
    ColumnLayout {
        Label {
            id: backgroundColorLabel
            objectName: "backgroundColorLabel"
            text: qsTr("Color of content empty area")
        }
        RowLayout {
            Rectangle {
                id: backgroundColorRect
                objectName: "backgroundColorRect"
                Layout.preferredWidth: 64
                Layout.preferredHeight: 32
                activeFocusOnTab: true
                color: "#000000"
                border.width: activeFocus ? 2 : 1
                border.color: activeFocus ? Utils.getThemeAccentColor() : getControlForeColor()
                KeyNavigation.backtab: checkBox_keyModifier_meta

                function getControlForeColor() {
                    return Utils.copyColor(backgroundColorLabel.color)
                }
            }
            TextField {
                id: colorNameField
                objectName: "colorNameField"
                property bool isProcessing: false
                text: "#000000"
                placeholderText: qsTr("#RRGGBB")
                selectByMouse: true
                width: getTextWidth()
                Layout.preferredWidth: width
                KeyNavigation.tab: backgroundColorChooserButton
                KeyNavigation.backtab: backgroundColorRect

                function getTextWidth() {
                    return colorNameTextMetrics.advanceWidth + leftPadding + rightPadding
                }

                TextMetrics {
                    id: colorNameTextMetrics
                    font: colorNameField.font
                    text: "#GGGGGG"
                }

                onTextChanged: {
                    if (isProcessing)
                        return
                    isProcessing = true
                    if (text.length > 0) {
                        const res = { isValid: false }
                        const cleaned = colorPickerCommon.validateColor(text, res)
                        if (res.isValid)
                            backgroundColorRect.color = cleaned
                        text = cleaned
                        if (res.isValid && appconfig)
                            appconfig.backgroundColorText = cleaned
                    }
                    isProcessing = false
                }
                onEditingFinished: {
                    backgroundColorRect.color = text
                    text = Utils.colorToHexaDecimalTriple(backgroundColorRect.color)
                }
                Component.onCompleted: width = getTextWidth()
            }
            Button {
                id: backgroundColorChooserButton
                objectName: "backgroundColorChooserButton"
                icon.source: "qrc:/images/colorpalette.svg"
                // the palette's own colours, not the style's tint
                icon.color: "transparent"
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                ToolTip.text: qsTr("Select the background color")
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                KeyNavigation.tab: stretchComboBox
                KeyNavigation.backtab: colorNameField
                onClicked: {
                    colorPickerCommon.currentColor = backgroundColorRect.color
                    colorPickerCommon.targetItem = colorNameField
                    colorPickerCommon.description
                            = qsTr("You can select the color of the content free area and background.")
                    colorPickerCommon.show()
                }
            }
        }
    }

    // stretch block
    ColumnLayout {
        Label {
            text: qsTr("Stretch Content")
        }
        RowLayout {
            Item {
                Layout.preferredWidth: stretchComboBox.height
                Layout.preferredHeight: stretchComboBox.height
                Button {
                    id: stretchCurrentImage
                    objectName: "stretchCurrentImage"
                    property string source: ""
                    flat: true
                    focusPolicy: Qt.NoFocus
                    x: -0.1 * width
                    y: -(0.1 * height) / 2
                    width: parent.width
                    height: parent.height
                    icon.source: source
                    icon.width: Math.floor(parent.width * 0.9)
                    icon.height: Math.floor(parent.height * 0.9)
                    icon.color: "transparent"
                    background: Rectangle {
                        color: "transparent"
                    }
                }
            }
            ComboBox {
                id: stretchComboBox
                objectName: "stretchComboBox"
                width: 240
                Layout.preferredWidth: 240
                textRole: "name"
                focusPolicy: Qt.StrongFocus
                popup.topMargin: 32
                popup.bottomMargin: 32
                KeyNavigation.tab: httpCacheDisk
                KeyNavigation.backtab: backgroundColorChooserButton
                model: ListModel {
                    id: stretchList
                    ListElement {
                        key: "Fill"
                        name: qsTr("Fill")
                        imagesource: "qrc:/images/stretch_fill.svg"
                        desc: qsTr("The content is resized to fill the display area.\nThe aspect ratio is not preserved.")
                    }
                    ListElement {
                        key: "Uniform"
                        name: qsTr("Uniform")
                        imagesource: "qrc:/images/stretch_uniform.svg"
                        desc: qsTr("The content is resized to fill the display area while\n it preserves its native aspect ratio.")
                    }
                    ListElement {
                        key: "UniformToFill"
                        name: qsTr("Uniform to Fill")
                        imagesource: "qrc:/images/stretch_uniformtofill.svg"
                        desc: qsTr("The content is resized to fill the display area while\n it preserves its native aspect ratio.\nIf the aspect ratio of the display area differs from the source,\n the source content is clipped to fit in the display area demensions.")
                    }
                }

                function setCurrentIndexByKey(keyText) {
                    for (let i = 0; i < stretchList.count; ++i) {
                        if (stretchList.get(i).key === keyText) {
                            currentIndex = i
                            return
                        }
                    }
                }

                function applyCurrent() {
                    if (currentIndex < 0)
                        return
                    const item = stretchList.get(currentIndex)
                    stretchCurrentImage.source = item.imagesource
                    if (appconfig)
                        appconfig.contentStretch = appconfig.contentStretchByText(item.key)
                }

                onCurrentIndexChanged: applyCurrent()
                Component.onCompleted: {
                    if (currentIndex === 0)
                        applyCurrent()
                    else
                        currentIndex = 0
                }

                delegate: Item {
                    id: stretchComboBoxDelegate
                    width: stretchComboBox.width
                    height: stretchComboBox.height + stretchComboBoxItemLabel.font.pixelSize

                    Rectangle {
                        id: stretchComboBoxItemHighlightRect
                        anchors.fill: parent
                        color: "#00000000"
                    }
                    Rectangle {
                        id: stretchComboBoxItemRect
                        anchors.fill: parent
                        color: "#00000000"
                        Behavior on color {
                            ColorAnimation {
                                duration: 100
                            }
                        }
                    }
                    Row {
                        Button {
                            flat: true
                            height: stretchComboBoxDelegate.height
                            focusPolicy: Qt.NoFocus
                            icon.source: imagesource
                            icon.color: "transparent"
                            background: Rectangle {
                                color: "transparent"
                            }
                        }
                        Label {
                            id: stretchComboBoxItemLabel
                            height: stretchComboBoxDelegate.height
                            verticalAlignment: Text.AlignVCenter
                            text: name
                        }
                    }
                    ToolTip {
                        id: stretchComboBoxItemToolTip
                        delay: 1000
                        timeout: 5000
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: {
                            stretchComboBoxItemRect.color = Utils.getHoverColor()
                            stretchComboBoxItemToolTip.text = desc
                            stretchComboBoxItemToolTip.open()
                        }
                        onPressed: {
                            stretchComboBoxItemToolTip.close()
                            stretchComboBoxItemRect.color = Utils.getPressedColor()
                        }
                        onExited: {
                            stretchComboBoxItemToolTip.close()
                            stretchComboBoxItemRect.color = Qt.rgba(0, 0, 0, 0)
                        }
                        onCanceled: {
                            stretchComboBoxItemToolTip.close()
                            stretchComboBoxItemRect.color = Qt.rgba(0, 0, 0, 0)
                        }
                        onClicked: {
                            stretchComboBox.currentIndex = index
                            stretchComboBox.popup.close()
                        }
                    }
                    Connections {
                        target: stretchComboBox.popup
                        function onOpened() {
                            stretchComboBoxItemHighlightRect.color = stretchComboBox.currentIndex === index
                                    ? Utils.getThemeAccentColor() : Qt.rgba(0, 0, 0, 0)
                        }
                    }
                }
            }
        }
    }

    // web cache block
    ColumnLayout {
        Label {
            text: qsTr("Web Cache")
        }
        RowLayout {
            id: httpCacheTypeRadioButtons
            property int toolTipDelay: 1000
            RadioButton {
                id: httpCacheDisk
                objectName: "httpCacheDisk"
                text: qsTr("On Disk")
                focusPolicy: Qt.StrongFocus
                ToolTip.text: qsTr("The cache will remain even after Vistrela is terminated.")
                ToolTip.visible: hovered
                ToolTip.delay: httpCacheTypeRadioButtons.toolTipDelay
                KeyNavigation.tab: httpCacheMemory
                KeyNavigation.backtab: stretchComboBox
                onCheckedChanged: if (checked && appconfig) appconfig.httpCacheType = 1
            }
            RadioButton {
                id: httpCacheMemory
                objectName: "httpCacheMemory"
                text: qsTr("On Memory")
                focusPolicy: Qt.StrongFocus
                ToolTip.text: qsTr("The cache will disappear when Vistrela is closed.")
                ToolTip.visible: hovered
                ToolTip.delay: httpCacheTypeRadioButtons.toolTipDelay
                KeyNavigation.tab: httpCacheNone
                KeyNavigation.backtab: httpCacheDisk
                onCheckedChanged: if (checked && appconfig) appconfig.httpCacheType = 0
            }
            RadioButton {
                id: httpCacheNone
                objectName: "httpCacheNone"
                text: qsTr("No Cache")
                focusPolicy: Qt.StrongFocus
                ToolTip.text: qsTr("The cache will not be used.")
                ToolTip.visible: hovered
                ToolTip.delay: httpCacheTypeRadioButtons.toolTipDelay
                KeyNavigation.tab: firstPageOnlyInPdfCheckBox
                KeyNavigation.backtab: httpCacheMemory
                onCheckedChanged: if (checked && appconfig) appconfig.httpCacheType = 2
            }
        }
    }

    CheckBox {
        id: firstPageOnlyInPdfCheckBox
        objectName: "firstPageOnlyInPdfCheckBox"
        text: qsTr("Show Only First Page in PDF")
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.pdfOnlyFirstPage : false
        KeyNavigation.tab: muteCheckBox
        KeyNavigation.backtab: httpCacheNone
        onCheckedChanged: if (appconfig) appconfig.pdfOnlyFirstPage = checked
    }
    CheckBox {
        id: muteCheckBox
        objectName: "muteCheckBox"
        text: qsTr("Mute")
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.muted : false
        KeyNavigation.tab: hideMouseCheckBox
        KeyNavigation.backtab: firstPageOnlyInPdfCheckBox
        onCheckedChanged: if (appconfig) appconfig.muted = checked
    }
    CheckBox {
        id: hideMouseCheckBox
        objectName: "hideMouseCheckBox"
        text: qsTr("Hide Mouse Pointer on This App")
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.hideCursor : false
        KeyNavigation.tab: correctionWithExifCheckBox
        KeyNavigation.backtab: muteCheckBox
        onCheckedChanged: if (appconfig) appconfig.hideCursor = checked
    }
    CheckBox {
        id: correctionWithExifCheckBox
        objectName: "correctionWithExifCheckBox"
        text: qsTr("Correct Image Orientation with EXIF")
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.correctingImageOrientationWithExif : false
        KeyNavigation.tab: expandVideoBufferCheckBox
        KeyNavigation.backtab: hideMouseCheckBox
        onCheckedChanged: if (appconfig) appconfig.correctingImageOrientationWithExif = checked
    }
    ColumnLayout {
        spacing: 0
        CheckBox {
            id: expandVideoBufferCheckBox
            objectName: "expandVideoBufferCheckBox"
            text: qsTr("Expand the Video Playback Buffer")
            focusPolicy: Qt.StrongFocus
            checked: appconfig ? appconfig.expandVideoPlaybackBuffer : false
            KeyNavigation.tab: autoStartCheckBox
            KeyNavigation.backtab: correctionWithExifCheckBox
            onCheckedChanged: if (appconfig) appconfig.expandVideoPlaybackBuffer = checked
        }
        NoteRow {
            text: qsTr("Enabling this may improve video playback quality at low resolutions. However, performance may be reduced.")
        }
    }
    CheckBox {
        id: autoStartCheckBox
        objectName: "autoStartCheckBox"
        text: appconfig && appconfig.os.indexOf("WIN") >= 0 ? qsTr("Auto Start after Sign-in")
                                                             : qsTr("Auto Start after Login")
        visible: appconfig ? !appconfig.isSubType : true
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.autoStart : false
        KeyNavigation.tab: adjustContrastCheckBox
        KeyNavigation.backtab: expandVideoBufferCheckBox
        onCheckedChanged: if (appconfig) appconfig.autoStart = checked
    }
    CheckBox {
        id: adjustContrastCheckBox
        objectName: "adjustContrastCheckBox"
        text: qsTr("Contrast Adjustment - BT.2020 Only")
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.contrastAdjustmentBt2020 : false
        KeyNavigation.tab: checkbox_usingFFmpeg
        KeyNavigation.backtab: autoStartCheckBox
        onCheckedChanged: if (appconfig) appconfig.contrastAdjustmentBt2020 = checked
    }
    ColumnLayout {
        spacing: 0
        CheckBox {
            id: checkbox_usingFFmpeg
            objectName: "checkbox_usingFFmpeg"
            text: qsTr("Using FFmpeg for Video Playback")
            focusPolicy: Qt.StrongFocus
            checked: appconfig ? appconfig.usingFFmpeg : false
            KeyNavigation.tab: trackpadGestureResizingCheckBox
            KeyNavigation.backtab: adjustContrastCheckBox
            onCheckedChanged: {
                if (!appconfig)
                    return
                appconfig.usingFFmpeg = checked
                appconfig.save()
            }
        }
        NoteRow {
            text: qsTr("Enabling this may improve video playback. If you have a \"WMV\" video, turn this off. Otherwise the video will play very slowly.\nVistrela should be restarted after changing the check.")
        }
    }
    CheckBox {
        id: trackpadGestureResizingCheckBox
        objectName: "trackpadGestureResizingCheckBox"
        text: qsTr("Enable Trackpad Gesture Resizing")
        visible: itemRoot.isMac
        focusPolicy: Qt.StrongFocus
        checked: appconfig ? appconfig.trackpadGestureResizing : true
        KeyNavigation.tab: checkbox_hideControlBarAtRegularIntervals
        KeyNavigation.backtab: checkbox_usingFFmpeg
        onCheckedChanged: if (appconfig) appconfig.trackpadGestureResizing = checked
    }
    ColumnLayout {
        spacing: 0
        CheckBox {
            id: checkbox_hideControlBarAtRegularIntervals
            objectName: "checkbox_hideControlBarAtRegularIntervals"
            text: qsTr("Hide the Control Bar at Regular Intervals")
            focusPolicy: Qt.StrongFocus
            checked: appconfig ? appconfig.hideControlBarAtRegularIntervals : false
            KeyNavigation.tab: checkbox_preventMonitorPowerOff
            KeyNavigation.backtab: trackpadGestureResizingCheckBox
            onCheckedChanged: if (appconfig) appconfig.hideControlBarAtRegularIntervals = checked
        }
        NoteRow {
            text: qsTr("Enabling this improve the hiding sensitivity of the control bar. Enable this if the control bar does not disappear after starting Vistrela.")
        }
    }
    ColumnLayout {
        spacing: 0
        CheckBox {
            id: checkbox_preventMonitorPowerOff
            objectName: "checkbox_preventMonitorPowerOff"
            text: qsTr("Prevent Monitor Power Off")
            focusPolicy: Qt.StrongFocus
            checked: appconfig ? appconfig.preventMonitorPowerOff : false
            KeyNavigation.tab: checkBox_keysRequiredToShowControlBar
            KeyNavigation.backtab: checkbox_hideControlBarAtRegularIntervals
            onCheckedChanged: if (appconfig) appconfig.preventMonitorPowerOff = checked
        }
        NoteRow {
            text: qsTr("When enabled, prevent monitor power off and sleep by OS settings.")
        }
    }
    ColumnLayout {
        spacing: 0
        CheckBox {
            id: checkBox_keysRequiredToShowControlBar
            objectName: "checkBox_keysRequiredToShowControlBar"
            text: qsTr("Pressing Key with a Click Required to Show the Control Bar")
            focusPolicy: Qt.StrongFocus
            checked: appconfig ? appconfig.keysRequiredToShowControlBar : false
            KeyNavigation.tab: checkBox_keyModifier_control
            KeyNavigation.backtab: checkbox_preventMonitorPowerOff
            onCheckedChanged: {
                if (!appconfig)
                    return
                appconfig.keysRequiredToShowControlBar = checked
                appconfig.save()
            }
        }
        RowLayout {
            id: modifierRow
            objectName: "modifierRow"
            visible: checkBox_keysRequiredToShowControlBar.checked
            property bool changing: false

            function hasKey(modifier) {
                return appconfig ? (appconfig.keysForToShowControlBar & modifier) !== 0 : false
            }

            // Recomputed from the user's toggles only: boxes moved by their bindings never
            // write, so a build or a reload cannot shrink the stored set.
            function checkedChanged() {
                if (!appconfig)
                    return
                if (changing)
                    return
                changing = true
                const previous = appconfig.keysForToShowControlBar
                let keys = Qt.NoModifier
                if (checkBox_keyModifier_alt.checked)
                    keys |= Qt.AltModifier
                if (checkBox_keyModifier_control.checked)
                    keys |= Qt.ControlModifier
                if (checkBox_keyModifier_shift.checked)
                    keys |= Qt.ShiftModifier
                if (checkBox_keyModifier_meta.checked)
                    keys |= Qt.MetaModifier
                const empty = keys === Qt.NoModifier
                if (empty)
                    keys = Qt.ControlModifier
                appconfig.keysForToShowControlBar = keys
                if (empty) {
                    // the record may already hold Control alone: bind again rather than assign
                    checkBox_keyModifier_control.checked
                            = Qt.binding(() => modifierRow.hasKey(Qt.ControlModifier))
                }
                if (appconfig.keysForToShowControlBar !== previous)
                    appconfig.save()
                changing = false
            }

            Item {
                Layout.preferredWidth: controlLeftSpace * 2
            }
            CheckBox {
                id: checkBox_keyModifier_control
                objectName: "checkBox_keyModifier_control"
                text: itemRoot.isMac ? qsTr("⌘ commnad") : qsTr("Ctrl")
                focusPolicy: Qt.StrongFocus
                checked: modifierRow.hasKey(Qt.ControlModifier)
                KeyNavigation.tab: checkBox_keyModifier_shift
                KeyNavigation.backtab: checkBox_keysRequiredToShowControlBar
                onToggled: modifierRow.checkedChanged()
            }
            CheckBox {
                id: checkBox_keyModifier_shift
                objectName: "checkBox_keyModifier_shift"
                text: itemRoot.isMac ? qsTr("⇧ shift") : qsTr("Shift")
                focusPolicy: Qt.StrongFocus
                checked: modifierRow.hasKey(Qt.ShiftModifier)
                KeyNavigation.tab: checkBox_keyModifier_alt
                KeyNavigation.backtab: checkBox_keyModifier_control
                onToggled: modifierRow.checkedChanged()
            }
            CheckBox {
                id: checkBox_keyModifier_alt
                objectName: "checkBox_keyModifier_alt"
                text: itemRoot.isMac ? qsTr("⌥ option") : qsTr("Alt")
                focusPolicy: Qt.StrongFocus
                checked: modifierRow.hasKey(Qt.AltModifier)
                KeyNavigation.tab: checkBox_keyModifier_meta
                KeyNavigation.backtab: checkBox_keyModifier_shift
                onToggled: modifierRow.checkedChanged()
            }
            CheckBox {
                id: checkBox_keyModifier_meta
                objectName: "checkBox_keyModifier_meta"
                text: itemRoot.isMac ? qsTr("⌃ control") : qsTr("Windows")
                focusPolicy: Qt.StrongFocus
                checked: modifierRow.hasKey(Qt.MetaModifier)
                KeyNavigation.tab: backgroundColorRect
                KeyNavigation.backtab: checkBox_keyModifier_alt
                onToggled: modifierRow.checkedChanged()
            }
        }
    }

    Text {
        id: debuggingOptionText
        objectName: "debuggingOptionText"
        text: qsTr("Debugging")
        font.family: Utils.getFontFamily()
        color: debuggingOption.visible ? Utils.getThemeForegroundColor() : Utils.getThemeBackgroundColor()
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: debuggingOption.visible = !debuggingOption.visible
        }
    }
    Item {
        id: debuggingOption
        objectName: "debuggingOption"
        Layout.preferredHeight: 80
        Layout.leftMargin: 24
        Layout.fillWidth: true
        visible: false
        CheckBox {
            id: debuggingNavigate
            objectName: "debuggingNavigate"
            anchors.top: parent.top
            text: qsTr("Navigation Buttons")
            checked: appconfig ? appconfig.navigationEnabled : false
            onCheckedChanged: if (appconfig) appconfig.navigationEnabled = checked
        }
    }

    component NoteRow: RowLayout {
        property alias text: noteLabel.text
        Item {
            Layout.preferredWidth: controlLeftSpace * 2
        }
        Label {
            id: noteLabel
            Layout.fillWidth: true
            Layout.preferredWidth: 300
            wrapMode: Text.WordWrap
            font.pointSize: Utils.getFontPointSizeSmall()
        }
    }
}
