import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// Colour chooser laid over the settings pages: palette, hexadecimal field and RGB/HSL channels.
// Every colour change passes through the hexadecimal field; the flags stop the change from
// coming round a second time.
Pane {
    id: controlPane

    property color currentColor: "#000000"
    property Item targetItem: null
    property alias title: controlTitle.text
    property alias description: controlDesc.text
    property bool isProcessing: false

    width: 320
    height: 320
    opacity: 1.0

    function show() {
        opacity = 0.0
        visible = true
        state = "shown"
    }

    function hide() {
        state = "hidden"
    }

    function validateColor(hexText, res) {
        return selectedColorTextField.validateColor(hexText, res)
    }

    function nameToColor(name) {
        dummyColorRect.color = name
        const color = dummyColorRect.color
        return Qt.rgba(color.r, color.g, color.b, color.a)
    }

    states: [
        State {
            name: "shown"
            PropertyChanges {
                target: controlPane
                opacity: 1.0
            }
        },
        State {
            name: "hidden"
            PropertyChanges {
                target: controlPane
                opacity: 0.0
            }
        }
    ]

    transitions: Transition {
        SequentialAnimation {
            NumberAnimation {
                property: "opacity"
                duration: 120
                easing.type: Easing.Linear
            }
            ScriptAction {
                script: {
                    if (controlPane.state === "hidden")
                        controlPane.visible = false
                }
            }
        }
    }

    onCurrentColorChanged: {
        if (isProcessing)
            return
        isProcessing = true
        selectedColorTextField.text = Utils.colorToHexaDecimalTriple(currentColor)
        isProcessing = false
    }

    onVisibleChanged: {
        if (!visible)
            return
        colorModel.setSelectedColor(currentColor)
        if (selectedColorTextField.text.length < 7)
            selectedColorTextField.text = Utils.colorToHexaDecimalTriple(currentColor)
    }

    // a press on the panel around the frame closes the picker
    MouseArea {
        id: hideArea
        objectName: "hideArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: controlPane.hide()
    }

    Rectangle {
        id: dummyColorRect
        objectName: "dummyColorRect"
        visible: false
    }

    Frame {
        id: controlRect
        objectName: "controlRect"

        anchors.centerIn: parent
        width: controlPane.availableWidth < 480 ? controlPane.availableWidth : 480
        height: controlPane.availableHeight < 512 ? controlPane.availableHeight : 512
        clip: true

        function onBackgroundPressed() {
            if (redTextField.focus || greenTextField.focus || blueTextField.focus
                    || hueTextField.focus || saturationTextField.focus || lightnessTextField.focus) {
                buttonAccept.forceActiveFocus()
            } else if (selectedColorTextField.focus) {
                if (redSlider.visible)
                    redSlider.forceActiveFocus()
                else
                    hueSlider.forceActiveFocus()
            }
        }

        Column {
            id: controlHeaderArea
            objectName: "controlHeaderArea"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            z: controlGrid.z + 1

            Label {
                id: controlTitle
                objectName: "controlTitle"
                width: parent.width
                text: qsTr("Select Color")
                font.bold: true
            }
            Label {
                id: controlDesc
                objectName: "controlDesc"
                width: parent.width
                text: qsTr("You can select the color.")
                wrapMode: Text.WordWrap
            }
            Item {
                width: parent.width
                height: 10
            }
        }

        Flickable {
            id: centerFlickable
            objectName: "centerFlickable"
            anchors.top: controlHeaderArea.bottom
            anchors.bottom: controlFooterArea.top
            anchors.bottomMargin: 10
            anchors.left: parent.left
            anchors.right: parent.right
            clip: true
            contentWidth: width
            contentHeight: controlGrid.height
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {}

            GridView {
                id: controlGrid
                objectName: "controlGrid"
                width: centerFlickable.width
                // tall enough for every row, so all cells exist and the flickable scrolls
                height: Math.ceil(count / Math.max(1, Math.floor(width / cellWidth))) * cellHeight
                interactive: false
                cellWidth: 24
                cellHeight: 24
                flow: GridView.FlowLeftToRight
                model: colorModel

                delegate: Rectangle {
                    id: colorCellRect
                    objectName: "colorCellRect"

                    property bool cellSelected: selected
                    property bool hovered: false

                    width: controlGrid.cellWidth - 1
                    height: controlGrid.cellHeight - 1
                    color: colorName
                    border.width: 0

                    function setBorderHovered() {
                        const foreground = Utils.getThemeForegroundColor()
                        border.width = 1
                        border.color = Qt.colorEqual(foreground, color)
                                ? controlPane.nameToColor("cyan") : foreground
                    }

                    function setBorderSelected() {
                        const foreground = Utils.getThemeForegroundColor()
                        border.color = Qt.colorEqual(foreground, color)
                                ? controlPane.nameToColor("magenta") : foreground
                        border.width = 2
                    }

                    function setBorderUnhovered() {
                        border.width = 0
                    }

                    onCellSelectedChanged: {
                        if (cellSelected)
                            setBorderSelected()
                        else if (hovered)
                            setBorderHovered()
                        else
                            setBorderUnhovered()
                    }

                    onHoveredChanged: {
                        if (hovered)
                            setBorderHovered()
                        else if (cellSelected)
                            setBorderSelected()
                        else
                            setBorderUnhovered()
                    }

                    Component.onCompleted: {
                        if (cellSelected)
                            setBorderSelected()
                    }

                    MouseArea {
                        id: colorCellMouseArea
                        objectName: "colorCellMouseArea"
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton
                        onEntered: colorCellRect.hovered = true
                        onExited: colorCellRect.hovered = false
                        onCanceled: colorCellRect.hovered = false
                        onClicked: {
                            selectedColorTextField.text = Utils.colorToHexaDecimalTriple(
                                        controlPane.nameToColor(colorName))
                            colorModel.setSelected(index)
                        }
                    }
                }
            }
        }

        ListModel {
            id: colorModel
            objectName: "colorModel"

            function setSelected(index) {
                for (let i = 0; i < count; ++i)
                    setProperty(i, "selected", i === index)
            }

            function setSelectedColor(color) {
                for (let i = 0; i < count; ++i)
                    setProperty(i, "selected", Qt.colorEqual(color, controlPane.nameToColor(get(i).colorName)))
            }

            Component.onCompleted: {
                const names = ["white", "gray", "black", "red", "green", "blue", "cyan", "magenta", "yellow"]
                for (const name of names)
                    append({ "colorName": name, "selected": false })
                let color = Qt.hsla(0.0, 1.0, 0.5, 1.0)
                for (let s = 0.9; s > 0.1; s -= 0.1) {
                    color.hslSaturation = s
                    for (let h = 0.0; h < 0.9; h += 0.05) {
                        color.hslHue = h
                        append({ "colorName": Utils.colorToHexaDecimalTriple(color), "selected": false })
                    }
                }
            }
        }

        Item {
            id: controlFooterArea
            objectName: "controlFooterArea"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: selectedColorLayout.height + colorSliderLayout.height + buttonAccept.height
            z: controlGrid.z + 1

            RowLayout {
                id: selectedColorLayout
                objectName: "selectedColorLayout"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: colorSliderLayout.top

                RadioButton {
                    id: rgbRadioButton
                    objectName: "rgbRadioButton"
                    text: qsTr("RGB")
                    checked: true
                    focusPolicy: Qt.StrongFocus
                    KeyNavigation.tab: hslRadioButton
                }
                RadioButton {
                    id: hslRadioButton
                    objectName: "hslRadioButton"
                    text: qsTr("HSL")
                    focusPolicy: Qt.StrongFocus
                    KeyNavigation.backtab: rgbRadioButton
                    KeyNavigation.tab: selectedColorTextField
                    onCheckedChanged: {
                        colorSliderLayout.rgbVisible = !checked
                        colorSliderLayout.hslVisible = checked
                    }
                }
                Label {
                    id: colorLabel
                    objectName: "colorLabel"
                    text: qsTr("Color")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true

                    FontMetrics {
                        id: colorLabelMetrics
                        objectName: "colorLabelMetrics"
                        font: colorLabel.font
                    }
                }
                Rectangle {
                    id: selectedColorRect
                    objectName: "selectedColorRect"

                    property bool isProcessing: false

                    Layout.preferredWidth: 64
                    Layout.fillHeight: true
                    color: "black"
                    border.width: 1
                    border.color: "gray"

                    onColorChanged: {
                        if (isProcessing)
                            return
                        isProcessing = true
                        redSlider.value = color.r
                        greenSlider.value = color.g
                        blueSlider.value = color.b
                        hueSlider.value = color.hslHue
                        saturationSlider.value = color.hslSaturation
                        lightnessSlider.value = color.hslLightness
                        for (let i = 0; i < colorModel.count; ++i) {
                            if (Qt.colorEqual(controlPane.nameToColor(colorModel.get(i).colorName), color)) {
                                colorModel.setSelected(i)
                                break
                            }
                        }
                        isProcessing = false
                    }
                }
                Item {
                    Layout.preferredWidth: colorLabelMetrics.advanceWidth("#GGGGGGGGGG")
                    Layout.preferredHeight: selectedColorTextField.implicitHeight
                    Layout.fillHeight: true

                    TextField {
                        id: selectedColorTextField
                        objectName: "selectedColorTextField"

                        property bool isProcessing: false

                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        placeholderText: qsTr("#RRGGBB")
                        horizontalAlignment: TextInput.AlignHCenter
                        selectByMouse: true
                        KeyNavigation.backtab: hslRadioButton
                        KeyNavigation.tab: redSlider

                        // first "#" out, cut to six, non-hex digits out, "#" in front
                        function validateColor(hexText, res) {
                            let text = hexText.replace("#", "")
                            if (text.length > 6)
                                text = text.substring(0, 6)
                            text = "#" + text.replace(/[^0-9a-fA-F]/g, "")
                            res.isValid = text.length === 7
                            return text
                        }

                        onTextChanged: {
                            if (isProcessing)
                                return
                            isProcessing = true
                            if (text !== "") {
                                const res = { "isValid": false }
                                const cleaned = validateColor(text, res)
                                if (res.isValid) {
                                    selectedColorRect.color = cleaned
                                    controlPane.currentColor = cleaned
                                }
                                text = cleaned
                            }
                            isProcessing = false
                        }

                        onEditingFinished: {
                            if (isProcessing)
                                return
                            const res = { "isValid": false }
                            validateColor(text, res)
                            if (res.isValid) {
                                isProcessing = true
                                selectedColorRect.color = text
                                isProcessing = false
                                return
                            }
                            // an incomplete colour goes back to the current one, so that the
                            // field, the swatch, the channels and what "Done" delivers agree
                            text = Utils.colorToHexaDecimalTriple(controlPane.currentColor)
                        }
                    }
                }
            }

            GridLayout {
                id: colorSliderLayout
                objectName: "colorSliderLayout"

                property bool isChangingColor: false
                property bool rgbVisible: true
                property bool hslVisible: false

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: buttonAccept.top
                height: implicitHeight
                columns: 3

                function limit(value) {
                    return Math.max(0, Math.min(1, value))
                }

                function updateCurrentRgbColor() {
                    if (isChangingColor)
                        return
                    isChangingColor = true
                    const color = Qt.rgba(limit(redTextField.colorValue), limit(greenTextField.colorValue),
                                          limit(blueTextField.colorValue), 1)
                    selectedColorTextField.text = Utils.colorToHexaDecimalTriple(color)
                    isChangingColor = false
                }

                function updateCurrentHslColor() {
                    if (isChangingColor)
                        return
                    isChangingColor = true
                    const color = Qt.hsla(limit(hueTextField.colorValue), limit(saturationTextField.colorValue),
                                          limit(lightnessTextField.colorValue), 1)
                    selectedColorTextField.text = Utils.colorToHexaDecimalTriple(color)
                    isChangingColor = false
                }

                Item {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 5
                    Layout.fillWidth: true
                }
                Item {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 5
                    Layout.fillWidth: true
                }
                Item {
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 5
                    Layout.fillWidth: true
                }

                Label {
                    text: qsTr("R")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    visible: colorSliderLayout.rgbVisible
                }
                RgbSlider {
                    id: redSlider
                    objectName: "redSlider"
                    focusPolicy: Qt.StrongFocus
                    visible: colorSliderLayout.rgbVisible
                    KeyNavigation.backtab: selectedColorTextField
                    KeyNavigation.tab: redTextField
                }
                RgbTextField {
                    id: redTextField
                    objectName: "redTextField"
                    visible: colorSliderLayout.rgbVisible
                    KeyNavigation.backtab: redSlider
                    KeyNavigation.tab: greenSlider
                }

                Label {
                    text: qsTr("G")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    visible: colorSliderLayout.rgbVisible
                }
                RgbSlider {
                    id: greenSlider
                    objectName: "greenSlider"
                    focusPolicy: Qt.StrongFocus
                    visible: colorSliderLayout.rgbVisible
                    KeyNavigation.backtab: redTextField
                    KeyNavigation.tab: greenTextField
                }
                RgbTextField {
                    id: greenTextField
                    objectName: "greenTextField"
                    visible: colorSliderLayout.rgbVisible
                    KeyNavigation.backtab: greenSlider
                    KeyNavigation.tab: blueSlider
                }

                Label {
                    text: qsTr("B")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    visible: colorSliderLayout.rgbVisible
                }
                RgbSlider {
                    id: blueSlider
                    objectName: "blueSlider"
                    focusPolicy: Qt.StrongFocus
                    visible: colorSliderLayout.rgbVisible
                    KeyNavigation.backtab: greenTextField
                    KeyNavigation.tab: blueTextField
                }
                RgbTextField {
                    id: blueTextField
                    objectName: "blueTextField"
                    visible: colorSliderLayout.rgbVisible
                    KeyNavigation.backtab: blueSlider
                    KeyNavigation.tab: hueSlider
                }

                Label {
                    text: qsTr("H")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    visible: colorSliderLayout.hslVisible
                }
                HslSlider {
                    id: hueSlider
                    objectName: "hueSlider"
                    hueMode: true
                    focusPolicy: Qt.StrongFocus
                    visible: colorSliderLayout.hslVisible
                    KeyNavigation.backtab: blueTextField
                    KeyNavigation.tab: hueTextField
                }
                HslTextField {
                    id: hueTextField
                    objectName: "hueTextField"
                    hueMode: true
                    visible: colorSliderLayout.hslVisible
                    KeyNavigation.backtab: hueSlider
                    KeyNavigation.tab: saturationSlider
                }

                Label {
                    text: qsTr("S")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    visible: colorSliderLayout.hslVisible
                }
                HslSlider {
                    id: saturationSlider
                    objectName: "saturationSlider"
                    focusPolicy: Qt.StrongFocus
                    visible: colorSliderLayout.hslVisible
                    KeyNavigation.backtab: hueTextField
                    KeyNavigation.tab: saturationTextField
                }
                HslTextField {
                    id: saturationTextField
                    objectName: "saturationTextField"
                    visible: colorSliderLayout.hslVisible
                    KeyNavigation.backtab: saturationSlider
                    KeyNavigation.tab: lightnessSlider
                }

                Label {
                    text: qsTr("L")
                    horizontalAlignment: Text.AlignRight
                    Layout.fillWidth: true
                    visible: colorSliderLayout.hslVisible
                }
                HslSlider {
                    id: lightnessSlider
                    objectName: "lightnessSlider"
                    focusPolicy: Qt.StrongFocus
                    visible: colorSliderLayout.hslVisible
                    KeyNavigation.backtab: saturationTextField
                    KeyNavigation.tab: lightnessTextField
                }
                HslTextField {
                    id: lightnessTextField
                    objectName: "lightnessTextField"
                    visible: colorSliderLayout.hslVisible
                    KeyNavigation.backtab: lightnessSlider
                    KeyNavigation.tab: buttonAccept
                }

                Item {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 10
                }

                Connections {
                    target: redTextField
                    function onColorValueChanged() { colorSliderLayout.updateCurrentRgbColor() }
                }
                Connections {
                    target: greenTextField
                    function onColorValueChanged() { colorSliderLayout.updateCurrentRgbColor() }
                }
                Connections {
                    target: blueTextField
                    function onColorValueChanged() { colorSliderLayout.updateCurrentRgbColor() }
                }
                Connections {
                    target: hueTextField
                    function onColorValueChanged() { colorSliderLayout.updateCurrentHslColor() }
                }
                Connections {
                    target: saturationTextField
                    function onColorValueChanged() { colorSliderLayout.updateCurrentHslColor() }
                }
                Connections {
                    target: lightnessTextField
                    function onColorValueChanged() { colorSliderLayout.updateCurrentHslColor() }
                }
                Connections {
                    target: redSlider
                    function onDecimalValueChanged() { redTextField.text = redSlider.decimalValue.toString() }
                }
                Connections {
                    target: greenSlider
                    function onDecimalValueChanged() { greenTextField.text = greenSlider.decimalValue.toString() }
                }
                Connections {
                    target: blueSlider
                    function onDecimalValueChanged() { blueTextField.text = blueSlider.decimalValue.toString() }
                }
                Connections {
                    target: hueSlider
                    function onDecimalValueChanged() { hueTextField.text = hueSlider.decimalValue.toString() }
                }
                Connections {
                    target: saturationSlider
                    function onDecimalValueChanged() {
                        saturationTextField.text = saturationSlider.decimalValue.toString()
                    }
                }
                Connections {
                    target: lightnessSlider
                    function onDecimalValueChanged() {
                        lightnessTextField.text = lightnessSlider.decimalValue.toString()
                    }
                }
            }

            Button {
                id: buttonAccept
                objectName: "buttonAccept"
                anchors.left: parent.left
                anchors.right: parent.horizontalCenter
                anchors.rightMargin: 1
                anchors.bottom: parent.bottom
                text: qsTr("Done")
                onClicked: {
                    controlPane.hide()
                    const target = controlPane.targetItem
                    if (!target)
                        return
                    if (target.text !== undefined)
                        target.text = Utils.colorToHexaDecimalTriple(controlPane.currentColor)
                    else if (target.color !== undefined)
                        target.color = controlPane.currentColor
                }
            }

            Button {
                id: butonReject
                objectName: "butonReject"
                anchors.left: parent.horizontalCenter
                anchors.leftMargin: 1
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                text: qsTr("Cancel")
                onClicked: controlPane.hide()
            }
        }

        // sees every left press inside the frame first and lets it go on to what lies beneath
        MouseArea {
            id: framePressHook
            objectName: "framePressHook"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            propagateComposedEvents: true
            onPressed: (mouse) => {
                controlRect.onBackgroundPressed()
                mouse.accepted = false
            }
        }
    }
}
