import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vistrela 2.0

// One colour as a swatch, a "#RRGGBB" field and a button that opens the pane's colour picker.
// Every valid text that reaches the field is stored as the record's transition colour text.
//
// Users bind color and colorNameText to the record. Nothing in here assigns to them: the field
// is changed by editing calls and the swatch through a Binding that hands the user's binding
// back at once, so both keep following the record after the user's edits.
RowLayout {
    id: root

    property alias color: backgroundColorRect.color
    property alias colorNameText: colorNameField.text
    property color textColor: "#FFFFFF"
    property string toolTipText: qsTr("Select Color")
    property string colorPickerDescription: qsTr("You can select the color.")
    property alias backgroundColorRect: backgroundColorRect
    property alias colorNameField: colorNameField
    property alias firstItem: colorNameField
    property alias lastItem: openColorChooserButton
    property var keyNavigationPrev: null
    property var keyNavigationNext: null

    property color _writtenColor: "#000000"
    property bool _isWritingColor: false

    function onBackgroundPressed() {
        if (colorNameField.activeFocus)
            openColorChooserButton.forceActiveFocus()
    }

    function writeColor(newColor) {
        if (_isWritingColor || Qt.colorEqual(newColor, backgroundColorRect.color))
            return
        _writtenColor = newColor
        _isWritingColor = true
        _isWritingColor = false
    }

    // replaces the field's text the way typing does, which leaves a binding of it in place
    function setFieldText(newText) {
        if (colorNameField.text === newText)
            return
        colorNameField.remove(0, colorNameField.length)
        colorNameField.insert(0, newText)
    }

    function storeColorText(colorText) {
        if (typeof appconfig !== "undefined" && appconfig)
            appconfig.transColorText = colorText
    }

    Binding {
        target: backgroundColorRect
        property: "color"
        value: root._writtenColor
        when: root._isWritingColor
        restoreMode: Binding.RestoreBinding
    }

    Rectangle {
        id: backgroundColorRect
        objectName: "backgroundColorRect"
        x: 0
        y: 0
        width: 64
        height: 32
        Layout.preferredWidth: 64
        Layout.preferredHeight: 32
        color: "#000000"
        border.width: 1
        border.color: getControlForeColor()

        function getControlForeColor() {
            return Qt.rgba(root.textColor.r, root.textColor.g, root.textColor.b, root.textColor.a)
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
        KeyNavigation.tab: openColorChooserButton
        KeyNavigation.backtab: root.keyNavigationPrev

        TextMetrics {
            id: colorNameTextMetrics
            font: colorNameField.font
            text: "#GGGGGG"
        }

        function getTextWidth() {
            return colorNameTextMetrics.advanceWidth + colorNameField.padding * 2
        }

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
                    root.writeColor(cleaned)
                    root.storeColorText(cleaned)
                }
                root.setFieldText(cleaned)
            }
            isProcessing = false
        }

        // "#abc" and "#ABCDEF" end as the colour's own lower-case name; other texts stay
        onEditingFinished: {
            if (!/^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/.test(text))
                return
            const color = Qt.color(text)
            root.writeColor(color)
            root.setFieldText(Utils.colorToHexaDecimalTriple(color))
        }

        Component.onCompleted: width = getTextWidth()
    }

    Button {
        id: openColorChooserButton
        objectName: "openColorChooserButton"
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        icon.source: "qrc:/images/colorpalette.svg"
        icon.color: "transparent"
        KeyNavigation.tab: root.keyNavigationNext
        KeyNavigation.backtab: colorNameField

        ToolTip.text: root.toolTipText
        ToolTip.visible: hovered
        ToolTip.delay: 1000
        ToolTip.timeout: 5000

        onClicked: {
            colorPickerCommon.currentColor = backgroundColorRect.color
            pickerTarget.text = ""
            colorPickerCommon.targetItem = pickerTarget
            colorPickerCommon.description = root.colorPickerDescription
            colorPickerCommon.show()
        }
    }

    // The picker's "Done" assigns the target's text; handed this stand-in, it cannot drop a
    // binding of the field's text. Its text goes on into the field like a paste.
    Item {
        id: pickerTarget
        objectName: "pickerTarget"
        visible: false
        Layout.preferredWidth: 0
        Layout.preferredHeight: 0

        property string text: ""

        onTextChanged: {
            if (text !== "")
                root.setFieldText(text)
        }
    }
}
