import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import Vistrela 2.0

// Display time, the common transition and its preview.
ConfigPageContentLayout {
    id: itemRoot
    objectName: "configPageBehaviorContent"

    enabled: !(typeof appconfig !== "undefined" && appconfig && appconfig.referMainSettings)

    readonly property bool hasConfig: typeof appconfig !== "undefined" && appconfig !== null
    readonly property bool hasTypeModel: typeof transTypeModel !== "undefined" && transTypeModel !== null
    readonly property bool hasDirectionModel: typeof directionModel !== "undefined" && directionModel !== null

    // set while a type announced by the record reaches the type box: the direction box then
    // selects the record's direction instead of writing the type's first one
    property bool _typeFromRecord: false

    // seconds shown with one decimal, as whole milliseconds (32.3 s is 32300 ms)
    function toMilliseconds(seconds) {
        return Math.round(Math.round(seconds * 10) * 100)
    }

    // shows a value the record announced; when the box bounds or rounds it, the real side is put
    // back on what the box shows, and the record keeps its own value: only a user's edit writes it
    function showSeconds(box, seconds) {
        const changing = box.valueChanging
        box.valueChanging = true
        box.realValue = seconds
        const shown = box.toReal(box.value)
        if (box.realValue !== shown)
            box.realValue = shown
        box.valueChanging = changing
    }

    function selectRecordDirection() {
        if (!hasDirectionModel || !hasConfig)
            return
        const box = transitionDirectionComboBox
        box.valueChanging = true
        box.currentIndex = directionModel.indexNumber(appconfig.transDirections)
        box.valueChanging = false
    }

    function onBackgroundPressed() {
        if (contentDuration.activeFocus)
            contentDurationOnePerTenSecondIncrementsCheckBox.forceActiveFocus()
        else if (transitionDuration.activeFocus)
            transitionDirectionComboBox.forceActiveFocus()
        transColorFields.onBackgroundPressed()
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
            contentDurationLabel.forceActiveFocus()
        }
    }

    Connections {
        target: itemRoot.hasConfig ? appconfig : null
        function onDurationChanged(duration) {
            itemRoot.showSeconds(contentDuration, duration / 1000)
        }
        function onTransDurationChanged(duration) {
            itemRoot.showSeconds(transitionDuration, duration / 1000)
        }
        function onTransTypeNumberChanged(typeNumber) {
            if (!itemRoot.hasTypeModel)
                return
            const index = transTypeModel.indexNumber(typeNumber)
            itemRoot._typeFromRecord = true
            if (transitionTypeComboBox.currentIndex !== index)
                transitionTypeComboBox.currentIndex = index
            else
                itemRoot.selectRecordDirection()
            itemRoot._typeFromRecord = false
        }
        function onTransDirectionsChanged(direction) {
            const box = transitionDirectionComboBox
            if (box.valueChanging || !itemRoot.hasDirectionModel)
                return
            box.valueChanging = true
            box.currentIndex = directionModel.indexNumber(direction)
            box.valueChanging = false
        }
        function onChangeTransDirectionModelRequested(modelDirections, direction) {
            const box = transitionDirectionComboBox
            if (box.valueChanging)
                return
            box.valueChanging = true
            if (itemRoot.hasDirectionModel) {
                directionModel.reset(modelDirections)
                box.currentIndex = directionModel.indexNumber(direction)
            }
            box.valueChanging = false
        }
    }

    Label {
        id: contentDurationLabel
        objectName: "contentDurationLabel"
        text: qsTr("Duration for each content")
        KeyNavigation.tab: contentDuration
    }

    ColumnLayout {
        RowLayout {
            Item {
                Layout.preferredWidth: controlLeftSpace
                Layout.preferredHeight: controlLeftSpace
            }
            SpinBoxF {
                id: contentDuration
                objectName: "contentDuration"
                property bool valueChanging: false
                editable: true
                decimals: 1
                realFrom: 0.1
                realTo: 86400.0
                realStepSize: 1.0
                realValue: 10.0
                onRealValueChanged: {
                    if (valueChanging)
                        return
                    valueChanging = true
                    if (itemRoot.hasConfig)
                        appconfig.duration = itemRoot.toMilliseconds(realValue)
                    valueChanging = false
                }
                Component.onCompleted: {
                    contentItem.KeyNavigation.tab = contentDurationOnePerTenSecondIncrementsCheckBox
                    contentItem.KeyNavigation.backtab = contentDurationLabel
                }
            }
            Label {
                text: qsTr("Seconds")
            }
        }
        RowLayout {
            spacing: 1
            Item {
                Layout.preferredWidth: contentDuration.width
                Layout.preferredHeight: controlLeftSpace
            }
            Item {
                Layout.preferredWidth: controlLeftSpace
                Layout.preferredHeight: controlLeftSpace
                Image {
                    objectName: "durationArrowImage"
                    width: parent.width
                    height: parent.height
                    sourceSize.width: width
                    sourceSize.height: height
                    mipmap: true
                    source: itemRoot.Universal.theme === Universal.Light
                            ? "qrc:/images/upperinducate_thin_black.svg"
                            : "qrc:/images/upperinducate_thin_white.svg"
                }
            }
            CheckBox {
                id: contentDurationOnePerTenSecondIncrementsCheckBox
                objectName: "contentDurationOnePerTenSecondIncrementsCheckBox"
                focusPolicy: Qt.StrongFocus
                text: qsTr("1/10 second increments")
                checked: itemRoot.hasConfig ? appconfig.durationIncrementOnePerTenSec : false
                onCheckedChanged: {
                    contentDuration.realStepSize = checked ? 0.1 : 1.0
                    if (itemRoot.hasConfig)
                        appconfig.durationIncrementOnePerTenSec = checked
                }
                KeyNavigation.tab: videoPlaybackOwnDurationCheckBox
                KeyNavigation.backtab: contentDuration
            }
        }
    }

    Item {
        Layout.preferredWidth: controlLeftSpace / 2
        Layout.preferredHeight: controlLeftSpace / 2
    }

    RowLayout {
        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }
        CheckBox {
            id: videoPlaybackOwnDurationCheckBox
            objectName: "videoPlaybackOwnDurationCheckBox"
            focusPolicy: Qt.StrongFocus
            text: qsTr("Video playback use its own duration")
            checked: itemRoot.hasConfig ? appconfig.videoUseOwnDuration : true
            onCheckedChanged: {
                if (itemRoot.hasConfig)
                    appconfig.videoUseOwnDuration = checked
            }
            KeyNavigation.tab: usingValueInFileNameCheckBox
            KeyNavigation.backtab: contentDurationOnePerTenSecondIncrementsCheckBox
        }
    }

    RowLayout {
        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }
        CheckBox {
            id: usingValueInFileNameCheckBox
            objectName: "usingValueInFileNameCheckBox"
            focusPolicy: Qt.StrongFocus
            text: qsTr("Using values embedded in the file name")
            checked: itemRoot.hasConfig ? appconfig.extractingDurationEmbeddedInName : true
            onCheckedChanged: {
                if (itemRoot.hasConfig)
                    appconfig.extractingDurationEmbeddedInName = checked
            }
            KeyNavigation.tab: transitionTypeComboBox
            KeyNavigation.backtab: videoPlaybackOwnDurationCheckBox
        }
    }

    Item {
        Layout.preferredWidth: controlLeftSpace
        Layout.preferredHeight: controlLeftSpace
    }

    Label {
        text: qsTr("Transition")
    }

    RowLayout {
        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }
        GridLayout {
            columns: 2

            Label {
                text: qsTr("Type")
            }
            JovComboBox {
                id: transitionTypeComboBox
                objectName: "transitionTypeComboBox"
                property bool valueChanging: false
                focusPolicy: Qt.StrongFocus
                model: itemRoot.hasTypeModel ? transTypeModel : null
                onCurrentIndexChanged: {
                    if (valueChanging)
                        return
                    valueChanging = true
                    if (itemRoot.hasTypeModel) {
                        const direction = transTypeModel.directions(currentIndex)
                        transitionDirectionComboBox.resetModel(direction)
                        if (itemRoot.hasConfig)
                            appconfig.transTypeNumber = transTypeModel.transitionTypeByIndex(currentIndex)
                        const useColor = transTypeModel.isUsingColor(currentIndex)
                        transColorLabel.visible = useColor
                        transColorFields.visible = useColor
                    }
                    valueChanging = false
                }
                KeyNavigation.tab: transitionDuration
                KeyNavigation.backtab: usingValueInFileNameCheckBox
            }

            Label {
                text: qsTr("Duration")
            }
            RowLayout {
                SpinBoxF {
                    id: transitionDuration
                    objectName: "transitionDuration"
                    property bool valueChanging: false
                    editable: true
                    decimals: 1
                    realFrom: 0.1
                    realTo: 60.0
                    realStepSize: 0.1
                    realValue: 1.0
                    onRealValueChanged: {
                        if (valueChanging)
                            return
                        valueChanging = true
                        if (itemRoot.hasConfig)
                            appconfig.transDuration = itemRoot.toMilliseconds(realValue)
                        valueChanging = false
                    }
                    Component.onCompleted: {
                        contentItem.KeyNavigation.tab = transitionDirectionComboBox
                        contentItem.KeyNavigation.backtab = transitionTypeComboBox
                    }
                }
                Label {
                    text: qsTr("Seconds")
                }
            }

            Label {
                text: qsTr("Direction")
            }
            JovComboBox {
                id: transitionDirectionComboBox
                objectName: "transitionDirectionComboBox"
                property bool valueChanging: false
                Layout.preferredWidth: width
                focusPolicy: Qt.StrongFocus
                model: itemRoot.hasDirectionModel ? directionModel : null

                function resetModel(direction) {
                    if (!itemRoot.hasDirectionModel)
                        return
                    directionModel.reset(direction)
                    if (itemRoot._typeFromRecord)
                        itemRoot.selectRecordDirection()
                    else
                        currentIndex = 0
                }

                onCurrentIndexChanged: {
                    if (valueChanging)
                        return
                    valueChanging = true
                    if (itemRoot.hasDirectionModel) {
                        const direction = directionModel.directionByIndexNumber(currentIndex)
                        if (itemRoot.hasConfig)
                            appconfig.transDirections = direction
                    }
                    valueChanging = false
                }
                KeyNavigation.tab: transColorFields.firstItem
                KeyNavigation.backtab: transitionDuration
            }

            Label {
                id: transColorLabel
                objectName: "transColorLabel"
                text: qsTr("Color")
                visible: false
            }
            ColorFields {
                id: transColorFields
                objectName: "transColorFields"
                property bool isChanging: false
                visible: false
                textColor: transColorLabel.color
                colorPickerDescription: qsTr("You can select the color of the transition.")
                colorNameText: itemRoot.hasConfig && appconfig.transColorText ? appconfig.transColorText : "#000000"
                color: itemRoot.hasConfig && appconfig.transColor ? appconfig.transColor : "#000000"
                keyNavigationPrev: transitionDirectionComboBox
                keyNavigationNext: checkbox_disableTransition
                onColorChanged: {
                    if (!itemRoot.hasConfig || isChanging)
                        return
                    isChanging = true
                    appconfig.transColor = color
                    isChanging = false
                }
            }

            Label {
                objectName: "transAngleLabel"
                text: qsTr("Angle")
                visible: transAngleControl.visible
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
            }
            AngleComplex {
                id: transAngleControl
                objectName: "transAngleControl"
                property bool isChanging: false
                Layout.alignment: Qt.AlignTop | Qt.AlignLeft
                Layout.preferredHeight: childrenRect.height
                visible: transitionTypeComboBox.model && itemRoot.hasTypeModel
                         ? transTypeModel.isUsingAngle(transitionTypeComboBox.currentIndex) : false
                angle: itemRoot.hasConfig ? appconfig.transAngle : 0
                onAngleChanged: {
                    if (isChanging)
                        return
                    isChanging = true
                    if (itemRoot.hasConfig)
                        appconfig.transAngle = angle
                    isChanging = false
                }
                Connections {
                    target: transitionDirectionComboBox
                    function onCurrentIndexChanged() {
                        const box = transitionDirectionComboBox
                        if (!box.model)
                            return
                        const direc = box.model.directionByIndexNumber(box.currentIndex)
                        if (direc === 128)
                            transAngleControl.direction = 0
                        else if (direc === 256)
                            transAngleControl.direction = 1
                    }
                }
            }
        }
    }

    RowLayout {
        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }
        ColumnLayout {
            CheckBox {
                id: checkbox_disableTransition
                objectName: "checkbox_disableTransition"
                focusPolicy: Qt.StrongFocus
                text: qsTr("Disable Transition on Video Content")
                checked: itemRoot.hasConfig ? appconfig.disableHeadTransitionOnVideo : false
                onCheckedChanged: {
                    if (itemRoot.hasConfig)
                        appconfig.disableHeadTransitionOnVideo = checked
                }
                KeyNavigation.tab: startPreviewTransition
                KeyNavigation.backtab: transColorFields.lastItem
            }
        }
    }

    Item {
        Layout.preferredWidth: controlLeftSpace
        Layout.preferredHeight: controlLeftSpace * 0.5
    }

    RowLayout {
        Layout.fillWidth: true
        Item {
            Layout.preferredWidth: controlLeftSpace
            Layout.preferredHeight: controlLeftSpace
        }
        ColumnLayout {
            Layout.fillWidth: true
            RowLayout {
                Label {
                    text: qsTr("Preview Transition")
                }
                Button {
                    id: startPreviewTransition
                    objectName: "startPreviewTransition"
                    focusPolicy: Qt.StrongFocus
                    text: qsTr("Start Preview")
                    onClicked: configManager.startPreviewTransition(sample_A, sample_B, startPreviewTransition)
                    KeyNavigation.tab: contentDurationLabel
                    KeyNavigation.backtab: checkbox_disableTransition
                }
            }
            Rectangle {
                id: previewFrame
                objectName: "previewFrame"
                property real w: itemRoot.width < 640 ? itemRoot.width - 32 : 640
                color: "white"
                border.width: 2
                border.color: "gray"
                implicitHeight: w
                Layout.preferredHeight: w
                Layout.fillWidth: true
                Layout.maximumWidth: 640

                Rectangle {
                    objectName: "previewPictures"
                    anchors.fill: parent
                    anchors.margins: 2
                    color: "white"
                    clip: true

                    Image {
                        id: sample_B
                        objectName: "sample_B"
                        x: 0
                        y: 0
                        width: parent.width
                        height: parent.height
                        mipmap: true
                        fillMode: Image.Tile
                        source: "qrc:/images/sampleB.svg"
                    }
                    Image {
                        id: sample_A
                        objectName: "sample_A"
                        x: 0
                        y: 0
                        width: parent.width
                        height: parent.height
                        mipmap: true
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                        source: "qrc:/images/sampleA.svg"
                    }
                }
            }
        }
    }
}
