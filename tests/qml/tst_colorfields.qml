import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0

// The colour row bound to the program's real settings record as the Behavior page binds it,
// with the pane's shared colour picker under its id.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    ColorPicker {
        id: colorPickerCommon
        parent: host.area
        anchors.fill: parent
        visible: false
        z: 10
    }

    Component {
        id: rowComponent
        ColorFields {
            property bool isChanging: false
            y: 20
            color: appconfig ? appconfig.transColor : "#000000"
            colorNameText: appconfig ? appconfig.transColorText : "#000000"
            onColorChanged: {
                if (!appconfig || isChanging)
                    return
                isChanging = true
                appconfig.transColor = color
                isChanging = false
            }
        }
    }

    Component {
        id: plainRowComponent
        ColorFields {}
    }

    // another control to take the focus and the source of pasted texts
    TextField {
        id: otherField
        parent: host.area
        y: 100
    }

    TestCase {
        id: testCase
        name: "ColorFields"
        when: windowShown

        property var row: null

        function field() { return findChild(row, "colorNameField") }
        function swatch() { return findChild(row, "backgroundColorRect") }
        function button() { return findChild(row, "openColorChooserButton") }

        function hex(color) {
            return Utils.colorToHexaDecimalTriple(color)
        }

        function paste(text) {
            otherField.text = text
            otherField.selectAll()
            otherField.copy()
            field().forceActiveFocus()
            field().selectAll()
            field().paste()
        }

        function typeText(text) {
            field().forceActiveFocus()
            field().selectAll()
            for (const character of text)
                keyClick(character)
        }

        function init() {
            verify(settingsSetup.publish())
            appconfig.transColorText = "#000000"
            row = createTemporaryObject(rowComponent, host.area)
            verify(row)
            compare(field().text, "#000000")
        }

        function cleanup() {
            if (colorPickerCommon.visible)
                colorPickerCommon.hide()
            colorPickerCommon.visible = false
            row = null
            settingsSetup.unpublish()
        }

        function test_shape() {
            compare(swatch().width, 64)
            compare(swatch().height, 32)
            compare(field().placeholderText, "#RRGGBB")
            compare(button().icon.source, "qrc:/images/colorpalette.svg")
            compare(row.toolTipText, "Select Color")
            compare(row.firstItem, field())
            compare(row.lastItem, button())
            compare(row.backgroundColorRect, swatch())
            compare(row.colorNameField, field())
            verify(field().width > 0)
            compare(field().width, field().getTextWidth())
        }

        function test_textRule_data() {
            return [
                { tag: "abcdef typed", input: "abcdef", typed: true, field: "#abcdef", stored: "#abcdef" },
                { tag: "eight digits", input: "#12345678", field: "#123456", stored: "#123456" },
                { tag: "#12xx3456", input: "#12xx3456", field: "#1234", stored: "#000000" },
                { tag: "##123456", input: "##123456", field: "#12345", stored: "#000000" },
                { tag: "#ABCDEF", input: "#ABCDEF", field: "#ABCDEF", stored: "#abcdef" },
            ]
        }

        function test_textRule(data) {
            if (data.typed)
                typeText(data.input)
            else
                paste(data.input)
            compare(field().text, data.field)
            compare(hex(swatch().color), data.stored)
            compare(hex(appconfig.transColor), data.stored)
            compare(appconfig.transColorText, data.stored)
        }

        function test_upperCaseEndsLowerOnBlur() {
            paste("#ABCDEF")
            compare(field().text, "#ABCDEF")
            compare(hex(appconfig.transColor), "#abcdef")
            otherField.forceActiveFocus()
            compare(field().text, "#abcdef")
            compare(appconfig.transColorText, "#abcdef")
        }

        function test_editingFinished_data() {
            return [
                { tag: "#abc", input: "#abc", field: "#aabbcc", stored: "#aabbcc" },
                { tag: "#1234 stays", input: "#1234", field: "#1234", stored: "#000000" },
                { tag: "# stays", input: "#", field: "#", stored: "#000000" },
            ]
        }

        function test_editingFinished(data) {
            typeText(data.input)
            compare(field().text, data.input)
            keyClick(Qt.Key_Return)
            compare(field().text, data.field)
            compare(hex(swatch().color), data.stored)
            compare(appconfig.transColorText, data.stored)
        }

        function test_emptyStaysEmpty() {
            field().forceActiveFocus()
            field().selectAll()
            keyClick(Qt.Key_Delete)
            compare(field().text, "")
            compare(appconfig.transColorText, "#000000")
            otherField.forceActiveFocus()
            compare(field().text, "")
        }

        function test_backgroundPressMovesFocus() {
            field().forceActiveFocus()
            row.onBackgroundPressed()
            verify(button().activeFocus)
            row.onBackgroundPressed()
            verify(button().activeFocus)
        }

        function test_picker() {
            appconfig.transColorText = "#ff0000"
            compare(hex(swatch().color), "#ff0000")
            row.colorPickerDescription = "Colour of the transition"
            mouseClick(button())
            verify(colorPickerCommon.visible)
            compare(hex(colorPickerCommon.currentColor), "#ff0000")
            compare(colorPickerCommon.description, "Colour of the transition")
            compare(colorPickerCommon.title, "Select Color")
            tryCompare(colorPickerCommon, "opacity", 1.0)
            findChild(colorPickerCommon, "selectedColorTextField").text = "#00ff00"
            mouseClick(findChild(colorPickerCommon, "buttonAccept"))
            compare(field().text, "#00ff00")
            compare(hex(swatch().color), "#00ff00")
            compare(appconfig.transColorText, "#00ff00")
            compare(hex(appconfig.transColor), "#00ff00")
        }

        function test_pickerCancel() {
            mouseClick(button())
            tryCompare(colorPickerCommon, "opacity", 1.0)
            findChild(colorPickerCommon, "selectedColorTextField").text = "#00ff00"
            mouseClick(findChild(colorPickerCommon, "butonReject"))
            compare(field().text, "#000000")
            compare(appconfig.transColorText, "#000000")
        }

        // the same colour picked twice in a row still reaches the field
        function test_pickerSameColourTwice() {
            for (let i = 0; i < 2; ++i) {
                mouseClick(button())
                tryCompare(colorPickerCommon, "opacity", 1.0)
                findChild(colorPickerCommon, "selectedColorTextField").text = "#0000ff"
                mouseClick(findChild(colorPickerCommon, "buttonAccept"))
                compare(field().text, "#0000ff")
                tryCompare(colorPickerCommon, "visible", false)
                typeText("123456")
                compare(appconfig.transColorText, "#123456")
            }
        }

        function test_recordFollowedAfterEdits() {
            typeText("abcdef")
            keyClick(Qt.Key_Return)
            compare(appconfig.transColorText, "#abcdef")
            appconfig.transColorText = "#102030"
            compare(field().text, "#102030")
            compare(hex(swatch().color), "#102030")

            paste("#445566")
            otherField.forceActiveFocus()
            compare(appconfig.transColorText, "#445566")
            // the colour alone announces no text: the swatch follows, the text stays
            appconfig.transColor = "#778899"
            compare(hex(swatch().color), "#778899")
            compare(field().text, "#445566")
            appconfig.transColorText = "#8899aa"
            compare(hex(swatch().color), "#8899aa")
            compare(field().text, "#8899aa")

            mouseClick(button())
            tryCompare(colorPickerCommon, "opacity", 1.0)
            findChild(colorPickerCommon, "selectedColorTextField").text = "#00ff00"
            mouseClick(findChild(colorPickerCommon, "buttonAccept"))
            compare(appconfig.transColorText, "#00ff00")
            appconfig.transColorText = "#0a0b0c"
            compare(field().text, "#0a0b0c")
            compare(hex(swatch().color), "#0a0b0c")
        }

        // without bindings the row keeps what it was given
        function test_unboundRow() {
            const plain = createTemporaryObject(plainRowComponent, host.area, { y: 200 })
            const plainField = findChild(plain, "colorNameField")
            plainField.forceActiveFocus()
            plainField.selectAll()
            for (const character of "abc")
                keyClick(character)
            keyClick(Qt.Key_Return)
            compare(plainField.text, "#aabbcc")
            compare(hex(plain.color), "#aabbcc")
            compare(appconfig.transColorText, "#aabbcc")
        }
    }
}
