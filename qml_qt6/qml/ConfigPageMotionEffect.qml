import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import com.morvane.MotionEffect 1.0
import MfImageItem 1.0
import Vistrela 2.0

// The motion effect of images and PDF pages, with a live preview on a sample picture.
ConfigPageContentLayout {
    id: itemRoot
    objectName: "configPageMotionEffectContent"

    readonly property bool hasConfig: typeof appconfig !== "undefined" && appconfig !== null

    enabled: !(hasConfig && appconfig.referMainSettings)
    spacing: controlLeftSpace

    function onBackgroundPressed() {
        if (spinBox_ScalingFactor.activeFocus)
            checkBox_ScalinFactorMicroStep.forceActiveFocus()
        else if (spinBox_duration.activeFocus)
            checkbox_UseMotionEffect.forceActiveFocus()
    }

    function storeResizeType(resizeType) {
        if (hasConfig)
            appconfig.motionEffectResizeType = resizeType
        previewImage.resize = resizeType
        previewImage.currentResize = resizeType
    }

    // the scale type Random goes through the record, so that the radios keep following it
    function selectRandomResizeType() {
        if (hasConfig)
            storeResizeType(MfDefs.Resize_Random)
        else
            radioButton_Resize_Random.checked = true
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
            checkbox_UseMotionEffect.forceActiveFocus()
        }
    }

    Connections {
        target: itemRoot.hasConfig ? appconfig : null
        function onMotionEffectScalingFactorChanged(factor) {
            // a factor beyond the bounds shows as the nearer one; the record keeps its own value,
            // only the user's change of the box writes it
            const box = spinBox_ScalingFactor
            const changing = box.realValueChanging
            box.realValueChanging = true
            box.value = Math.round(factor * box.factor)
            box.realValueChanging = changing
        }
    }

    Label {
        objectName: "motionEffectDescriptionLabel"
        text: qsTr("This feature gives motion to the display of images and PDFs.")
    }

    CheckBox {
        id: checkbox_UseMotionEffect
        objectName: "checkbox_UseMotionEffect"
        focusPolicy: Qt.StrongFocus
        text: qsTr("Use Motion Effect")
        checked: itemRoot.hasConfig ? appconfig.motionEffectType !== MfDefs.AnimationType_None : false
        onCheckedChanged: {
            if (!itemRoot.hasConfig) {
                if (checked) {
                    radioButton_EffectType_Scale.checked = true
                    radioButton_Resize_Enlarge.checked = true
                }
                return
            }
            if (checked) {
                // the record already has an effect: the radios follow it, nothing to store
                if (appconfig.motionEffectType !== MfDefs.AnimationType_None)
                    return
                if (radioButton_EffectType_Scale.checked) {
                    appconfig.motionEffectType = MfDefs.AnimationType_Scale
                } else if (radioButton_EffectType_Move.checked) {
                    appconfig.motionEffectType = MfDefs.AnimationType_Move
                } else if (radioButton_EffectType_Random.checked) {
                    appconfig.motionEffectType = MfDefs.AnimationType_Random
                } else {
                    appconfig.motionEffectType = MfDefs.AnimationType_Scale
                    appconfig.motionEffectDirection = MfDefs.Direction_Center
                    appconfig.motionEffectResizeType = MfDefs.Resize_Enlarge
                    comboBox_Direction.setSelectedByValue(MfDefs.Direction_Center)
                    previewImage.direction = MfDefs.Direction_Center
                    previewImage.currentDirection = MfDefs.Direction_Center
                }
            } else {
                appconfig.motionEffectType = MfDefs.AnimationType_None
                spinBox_ScalingFactor.setToDefaultValue()
            }
        }
        KeyNavigation.tab: radioButton_EffectType_Scale
    }

    RowLayout {
        id: mainLayout
        objectName: "mainLayout"
        Layout.fillWidth: true
        enabled: checkbox_UseMotionEffect.checked

        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
            Layout.alignment: Qt.AlignTop
        }

        ColumnLayout {
            Layout.fillWidth: true
            Label {
                text: qsTr("Effect Type")
            }

            RowLayout {
                id: effectTypeRadioButtonLayout
                Item {
                    Layout.preferredWidth: controlLeftSpace
                    Layout.preferredHeight: controlLeftSpace
                }
                RadioButton {
                    id: radioButton_EffectType_Scale
                    objectName: "radioButton_EffectType_Scale"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Scale")
                    checked: itemRoot.hasConfig ? appconfig.motionEffectType === MfDefs.AnimationType_Scale : false
                    onCheckedChanged: {
                        if (!checked)
                            return
                        previewImage.currentAnimationType = MfDefs.AnimationType_Scale
                        if (itemRoot.hasConfig)
                            appconfig.motionEffectType = MfDefs.AnimationType_Scale
                    }
                    KeyNavigation.tab: radioButton_EffectType_Move
                    KeyNavigation.backtab: checkbox_UseMotionEffect
                }
                RadioButton {
                    id: radioButton_EffectType_Move
                    objectName: "radioButton_EffectType_Move"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Move")
                    checked: itemRoot.hasConfig ? appconfig.motionEffectType === MfDefs.AnimationType_Move : false
                    onCheckedChanged: {
                        if (!checked)
                            return
                        previewImage.currentAnimationType = MfDefs.AnimationType_Move
                        if (itemRoot.hasConfig)
                            appconfig.motionEffectType = MfDefs.AnimationType_Move
                    }
                    KeyNavigation.tab: radioButton_EffectType_Random
                    KeyNavigation.backtab: radioButton_EffectType_Scale
                }
                RadioButton {
                    id: radioButton_EffectType_Random
                    objectName: "radioButton_EffectType_Random"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Random")
                    checked: itemRoot.hasConfig ? appconfig.motionEffectType === MfDefs.AnimationType_Random : false
                    onCheckedChanged: {
                        if (!checked)
                            return
                        comboBox_Direction.setSelectedByValue(MfDefs.Direction_Random)
                        itemRoot.selectRandomResizeType()
                        previewImage.currentAnimationType = MfDefs.AnimationType_Random
                        if (itemRoot.hasConfig)
                            appconfig.motionEffectType = MfDefs.AnimationType_Random
                    }
                    KeyNavigation.tab: spinBox_ScalingFactor
                    KeyNavigation.backtab: radioButton_EffectType_Move
                }
            }

            Label {
                text: qsTr("Scaling Factor")
            }

            RowLayout {
                SpinBoxF {
                    id: spinBox_ScalingFactor
                    objectName: "spinBox_ScalingFactor"
                    property real defaultValue: itemRoot.hasConfig ? appconfig.motionEffectDefaultScalingFactor : 1.2
                    property bool realValueChanging: false
                    property bool _started: false
                    editable: true
                    decimals: 2
                    realFrom: 1.01
                    realTo: 10.0
                    realStepSize: 0.1
                    realValue: itemRoot.hasConfig ? appconfig.motionEffectScalingFactor : 1.2

                    function setToDefaultValue() {
                        realValue = defaultValue
                    }

                    onRealValueChanged: {
                        // the start value is the record's: taking it stores nothing
                        if (!_started || realValueChanging)
                            return
                        realValueChanging = true
                        if (itemRoot.hasConfig)
                            appconfig.motionEffectScalingFactor = realValue
                        realValueChanging = false
                    }
                    Component.onCompleted: {
                        // the bounds may have moved the value while the box was built
                        realValue = itemRoot.hasConfig ? appconfig.motionEffectScalingFactor : 1.2
                        _started = true
                        contentItem.KeyNavigation.tab = checkBox_ScalinFactorMicroStep
                        contentItem.KeyNavigation.backtab = radioButton_EffectType_Random
                    }
                    KeyNavigation.tab: checkBox_ScalinFactorMicroStep
                    KeyNavigation.backtab: radioButton_EffectType_Random
                }
                Item {
                    Layout.preferredWidth: controlLeftSpace
                    Layout.preferredHeight: controlLeftSpace
                    Image {
                        objectName: "factorArrowImage"
                        width: parent.width
                        height: parent.height
                        sourceSize.width: width
                        sourceSize.height: height
                        mipmap: true
                        source: itemRoot.Universal.theme === Universal.Dark
                                ? "qrc:/images/leftindicate_thin_white.svg"
                                : "qrc:/images/leftindicate_thin_black.svg"
                    }
                }
                CheckBox {
                    id: checkBox_ScalinFactorMicroStep
                    objectName: "checkBox_ScalinFactorMicroStep"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Step by 0.01")
                    checked: false
                    onCheckedChanged: spinBox_ScalingFactor.realStepSize = checked ? 0.01 : 0.1
                    KeyNavigation.tab: button_ResetToDefault
                    KeyNavigation.backtab: spinBox_ScalingFactor
                }
                Button {
                    id: button_ResetToDefault
                    objectName: "button_ResetToDefault"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Reset to Default")
                    onClicked: spinBox_ScalingFactor.setToDefaultValue()
                    KeyNavigation.tab: comboBox_Direction
                    KeyNavigation.backtab: checkBox_ScalinFactorMicroStep
                }
            }

            Label {
                id: label_EffectType
                objectName: "label_EffectType"
                text: radioButton_EffectType_Scale.checked ? qsTr("Reffrence Point") : qsTr("Direction")
                enabled: !radioButton_EffectType_Random.checked
            }

            RowLayout {
                objectName: "directionRow"
                enabled: label_EffectType.enabled
                Item {
                    Layout.preferredWidth: controlLeftSpace
                    Layout.preferredHeight: controlLeftSpace
                }
                ComboBox {
                    id: comboBox_Direction
                    objectName: "comboBox_Direction"
                    property var modelScale: []
                    property var modelMove: []
                    property var modelRandom: []
                    focusPolicy: Qt.StrongFocus
                    textRole: "text"
                    valueRole: "value"
                    width: 160
                    Layout.preferredWidth: 160
                    popup.topMargin: 32
                    popup.bottomMargin: 32
                    model: getCurrentModel()

                    function getCurrentModel() {
                        if (radioButton_EffectType_Move.checked)
                            return modelMove
                        if (radioButton_EffectType_Random.checked)
                            return modelRandom
                        return modelScale
                    }

                    function setSelectedByValue(value) {
                        const list = getCurrentModel()
                        let index = list.findIndex(entry => entry.value === value)
                        if (index < 0)
                            index = 0
                        currentIndex = index
                        if (index < list.length && itemRoot.hasConfig)
                            appconfig.motionEffectDirection = list[index].value
                    }

                    onModelChanged: {
                        let d = itemRoot.hasConfig ? appconfig.motionEffectDirection : previewImage.direction
                        if (d === MfDefs.Direction_Center && itemRoot.hasConfig
                                && appconfig.motionEffectType === MfDefs.AnimationType_Move)
                            d = MfDefs.Direction_Left
                        setSelectedByValue(d)
                        const list = getCurrentModel()
                        const v = currentIndex >= 0 && currentIndex < list.length ? list[currentIndex].value : d
                        previewImage.direction = v
                        previewImage.currentDirection = v
                        if (itemRoot.hasConfig)
                            appconfig.motionEffectDirection = v
                    }

                    onActivated: {
                        const v = currentValue
                        if (itemRoot.hasConfig)
                            appconfig.motionEffectDirection = v
                        if (v === MfDefs.Direction_Random)
                            itemRoot.selectRandomResizeType()
                        previewImage.direction = v
                        previewImage.currentDirection = v
                    }

                    Component.onCompleted: {
                        const entry = (text, value) => ({ text: text, value: value })
                        const shared = [
                            entry(qsTr("Left"), MfDefs.Direction_Left),
                            entry(qsTr("Right"), MfDefs.Direction_Right),
                            entry(qsTr("Top"), MfDefs.Direction_Top),
                            entry(qsTr("Bottom"), MfDefs.Direction_Bottom),
                            entry(qsTr("Top Left"), MfDefs.Direction_TopLeft),
                            entry(qsTr("Top Right"), MfDefs.Direction_TopRight),
                            entry(qsTr("Bottom Left"), MfDefs.Direction_BottomLeft),
                            entry(qsTr("Bottom Right"), MfDefs.Direction_BottomRight),
                            entry(qsTr("Random"), MfDefs.Direction_Random)
                        ]
                        modelScale = [entry(qsTr("Center"), MfDefs.Direction_Center)].concat(shared)
                        modelMove = shared
                        modelRandom = [entry(qsTr("Random"), MfDefs.Direction_Random)]
                    }
                    KeyNavigation.tab: radioButton_Resize_Enlarge
                    KeyNavigation.backtab: button_ResetToDefault
                }
            }

            Label {
                id: lablel_ResizeType
                objectName: "lablel_ResizeType"
                text: qsTr("Scale Type")
                enabled: radioButton_EffectType_Scale.checked
                         && comboBox_Direction.currentValue !== MfDefs.Direction_Random
            }

            RowLayout {
                objectName: "resizeTypeRow"
                enabled: lablel_ResizeType.enabled
                Item {
                    Layout.preferredWidth: controlLeftSpace
                    Layout.preferredHeight: controlLeftSpace
                }
                RadioButton {
                    id: radioButton_Resize_Enlarge
                    objectName: "radioButton_Resize_Enlarge"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Enlarge")
                    checked: itemRoot.hasConfig ? appconfig.motionEffectResizeType === MfDefs.Resize_Enlarge : true
                    onCheckedChanged: {
                        if (checked && itemRoot.hasConfig)
                            itemRoot.storeResizeType(MfDefs.Resize_Enlarge)
                    }
                    KeyNavigation.tab: radioButton_Resize_Shrink
                    KeyNavigation.backtab: comboBox_Direction
                }
                RadioButton {
                    id: radioButton_Resize_Shrink
                    objectName: "radioButton_Resize_Shrink"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Shrink")
                    checked: itemRoot.hasConfig ? appconfig.motionEffectResizeType === MfDefs.Resize_Shrink : false
                    onCheckedChanged: {
                        if (checked && itemRoot.hasConfig)
                            itemRoot.storeResizeType(MfDefs.Resize_Shrink)
                    }
                    KeyNavigation.tab: radioButton_Resize_Random
                    KeyNavigation.backtab: radioButton_Resize_Enlarge
                }
                RadioButton {
                    id: radioButton_Resize_Random
                    objectName: "radioButton_Resize_Random"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Random")
                    checked: itemRoot.hasConfig ? appconfig.motionEffectResizeType === MfDefs.Resize_Random : false
                    onCheckedChanged: {
                        if (checked && itemRoot.hasConfig)
                            itemRoot.storeResizeType(MfDefs.Resize_Random)
                    }
                    KeyNavigation.tab: button_StartPreview
                    KeyNavigation.backtab: radioButton_Resize_Shrink
                }
            }

            Item {
                Layout.preferredWidth: controlLeftSpace
                Layout.preferredHeight: controlLeftSpace
            }

            Label {
                text: qsTr("Preview Motion Effect")
            }

            RowLayout {
                Item {
                    Layout.preferredWidth: controlLeftSpace
                    Layout.preferredHeight: controlLeftSpace
                }
                Button {
                    id: button_StartPreview
                    objectName: "button_StartPreview"
                    focusPolicy: Qt.StrongFocus
                    Layout.fillHeight: true
                    text: qsTr("Start Preview")
                    enabled: !previewImage.running
                    onClicked: previewImage.start()
                    KeyNavigation.tab: button_Reset
                    KeyNavigation.backtab: radioButton_Resize_Random
                }
                Button {
                    id: button_Reset
                    objectName: "button_Reset"
                    focusPolicy: Qt.StrongFocus
                    Layout.fillHeight: true
                    text: qsTr("Reset")
                    onClicked: previewImage.resetMatrix()
                    KeyNavigation.tab: spinBox_duration
                    KeyNavigation.backtab: button_StartPreview
                }
                ColumnLayout {
                    RowLayout {
                        Label {
                            id: previewDurationLabel
                            text: qsTr("Duration")
                        }
                        SpinBox {
                            id: spinBox_duration
                            objectName: "spinBox_duration"
                            editable: false
                            from: 1
                            to: 30
                            stepSize: 1
                            value: 5
                            Component.onCompleted: {
                                contentItem.KeyNavigation.backtab = button_Reset
                                contentItem.KeyNavigation.tab = checkbox_UseMotionEffect
                            }
                            KeyNavigation.tab: checkbox_UseMotionEffect
                            KeyNavigation.backtab: button_Reset
                        }
                        Label {
                            text: qsTr("sec.")
                        }
                    }
                    Label {
                        objectName: "previewDurationNote"
                        text: qsTr("- This duration is specified only for Preview. -")
                        // fonts are set in points here, so the point size is scaled
                        font.pointSize: previewDurationLabel.font.pointSize * 0.7
                    }
                }

                ColumnLayout {
                    id: currentEffectInfoLayout
                    objectName: "currentEffectInfoLayout"
                    property real fontSize: previewDurationLabel.font.pointSize * 0.7
                    readonly property color valueColor: Qt.rgba(58 / 255, 95 / 255, 255 / 255, 1)

                    RowLayout {
                        Label {
                            text: qsTr("EffectType:")
                            font.pointSize: currentEffectInfoLayout.fontSize
                        }
                        Label {
                            id: label_CurrentEffectType
                            objectName: "label_CurrentEffectType"
                            font.pointSize: currentEffectInfoLayout.fontSize
                            font.weight: Font.ExtraBold
                            color: currentEffectInfoLayout.valueColor
                            text: getText()
                            function getText() {
                                switch (previewImage.currentAnimationType) {
                                case MfDefs.AnimationType_Scale:
                                    return radioButton_EffectType_Scale.text
                                case MfDefs.AnimationType_Move:
                                    return radioButton_EffectType_Move.text
                                case MfDefs.AnimationType_Random:
                                    return radioButton_EffectType_Random.text
                                }
                                return ""
                            }
                            onTextChanged: {
                                if (!changeTextColorAnimation1.running)
                                    changeTextColorAnimation1.start()
                            }
                            PropertyAnimation {
                                id: changeTextColorAnimation1
                                target: label_CurrentEffectType
                                property: "color"
                                from: "cyan"
                                to: currentEffectInfoLayout.valueColor
                                duration: 1000
                            }
                        }
                        Label {
                            text: qsTr("Direction:")
                            font.pointSize: currentEffectInfoLayout.fontSize
                        }
                        Label {
                            id: label_CurrentDirection
                            objectName: "label_CurrentDirection"
                            font.pointSize: currentEffectInfoLayout.fontSize
                            font.weight: Font.ExtraBold
                            color: currentEffectInfoLayout.valueColor
                            text: getText()
                            function getText() {
                                const value = previewImage.currentDirection
                                const entry = comboBox_Direction.modelScale.find(e => e.value === value)
                                return entry ? entry.text : ""
                            }
                            onTextChanged: {
                                if (!changeTextColorAnimation2.running)
                                    changeTextColorAnimation2.start()
                            }
                            PropertyAnimation {
                                id: changeTextColorAnimation2
                                target: label_CurrentDirection
                                property: "color"
                                from: "cyan"
                                to: currentEffectInfoLayout.valueColor
                                duration: 1000
                            }
                        }
                    }
                    RowLayout {
                        Label {
                            objectName: "label_CurrentResizeCaption"
                            text: qsTr("Scale Type:")
                            font.pointSize: currentEffectInfoLayout.fontSize
                            enabled: label_CurrentResizeDirection.text !== ""
                        }
                        Label {
                            id: label_CurrentResizeDirection
                            objectName: "label_CurrentResizeDirection"
                            font.pointSize: currentEffectInfoLayout.fontSize
                            font.weight: Font.ExtraBold
                            color: currentEffectInfoLayout.valueColor
                            text: getText()
                            function getText() {
                                if (previewImage.currentAnimationType !== MfDefs.AnimationType_Scale)
                                    return ""
                                switch (previewImage.currentResize) {
                                case MfDefs.Resize_Enlarge:
                                    return radioButton_Resize_Enlarge.text
                                case MfDefs.Resize_Shrink:
                                    return radioButton_Resize_Shrink.text
                                case MfDefs.Resize_Random:
                                    return radioButton_Resize_Random.text
                                }
                                return ""
                            }
                            onTextChanged: {
                                if (!changeTextColorAnimation3.running)
                                    changeTextColorAnimation3.start()
                            }
                            PropertyAnimation {
                                id: changeTextColorAnimation3
                                target: label_CurrentResizeDirection
                                property: "color"
                                from: "cyan"
                                to: currentEffectInfoLayout.valueColor
                                duration: 1000
                            }
                        }
                    }
                }
            }

            RowLayout {
                objectName: "previewRow"
                opacity: mainLayout.enabled ? 1.0 : 0.1
                Layout.fillWidth: true
                Item {
                    Layout.preferredWidth: controlLeftSpace
                    Layout.preferredHeight: controlLeftSpace
                }
                Rectangle {
                    id: previewFrame
                    objectName: "previewFrame"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 640
                    Layout.preferredHeight: rootPane.width > 0 ? width * rootPane.height / rootPane.width : 0
                    border.width: 2
                    border.color: "gray"

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: 2
                        clip: true

                        MfImage {
                            id: previewImage
                            objectName: "previewImage"
                            x: 0
                            y: 0
                            width: parent.width
                            height: parent.height
                            source: "qrc:/images/sampleC.svg"
                            sourceSize.width: 1024
                            sourceSize.height: 1024
                            fillMode: Image.PreserveAspectCrop
                            animationType: itemRoot.hasConfig ? appconfig.motionEffectType : MfDefs.AnimationType_None
                            direction: comboBox_Direction.currentValue !== undefined ? comboBox_Direction.currentValue : MfDefs.Direction_Center
                            resize: itemRoot.hasConfig ? appconfig.motionEffectResizeType : MfDefs.Resize_None
                            effectScaling: spinBox_ScalingFactor.realValue
                            durationSec: spinBox_duration.value
                        }
                    }
                }
            }
        }
    }
}
