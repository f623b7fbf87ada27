import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0

// The colour picker inside the settings host, on the program's real settings objects.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    // targets of "Done" and the source of pasted texts, outside the picker
    TextField {
        id: targetField
        text: "#000000"
    }
    Rectangle {
        id: targetRect
        color: "white"
    }
    Item {
        id: plainTarget
    }
    TextField {
        id: clipboardSource
        visible: false
    }

    TestCase {
        id: testCase
        name: "ColorPicker"
        when: windowShown

        property var picker: null

        function part(name) {
            const found = findChild(picker, name)
            verify(found, name)
            return found
        }

        function cell(index) {
            return part("controlGrid").itemAtIndex(index)
        }

        function selectedRows() {
            const model = part("colorModel")
            const rows = []
            for (let i = 0; i < model.count; ++i) {
                if (model.get(i).selected)
                    rows.push(i)
            }
            return rows
        }

        function open(color, target) {
            picker.currentColor = color
            picker.targetItem = target === undefined ? targetField : target
            picker.description = "Colour of the test"
            picker.show()
            verify(picker.visible)
            tryCompare(picker, "opacity", 1.0)
        }

        function paste(field, text) {
            clipboardSource.text = text
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.forceActiveFocus()
            field.selectAll()
            field.paste()
        }

        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function initTestCase() {
            verify(settingsSetup.publish())
            verify(appconfig)
            compare(host.rootWindow, testCase.Window.window)
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
        }

        function init() {
            targetField.text = "#000000"
            targetRect.color = "white"
            picker = host.createInHost("qrc:/qt/qml/Vistrela/qml_qt6/qml/ColorPicker.qml", { "visible": false })
            verify(picker)
            picker.Window.window.update()
            waitForRendering(picker)
        }

        function cleanup() {
            settingsSetup.installTranslation("")
            picker.destroy()
            picker = null
            wait(0)
        }

        function test_initialState() {
            verify(!picker.visible)
            compare(picker.title, "Select Color")
            compare(picker.description, "You can select the color.")
            verify(Qt.colorEqual(picker.currentColor, "#000000"))
            compare(part("selectedColorTextField").text, "")
            compare(part("selectedColorTextField").placeholderText, "#RRGGBB")
            verify(part("rgbRadioButton").checked)
            compare(selectedRows(), [])
            // the frame keeps to 480 x 512 in the larger page area
            compare(part("controlRect").width, 480)
            compare(part("controlRect").height, Math.min(512, picker.availableHeight))
        }

        function test_palette() {
            const model = part("colorModel")
            compare(model.count, 171)
            const names = ["white", "gray", "black", "red", "green", "blue", "cyan", "magenta", "yellow"]
            for (let i = 0; i < names.length; ++i)
                compare(model.get(i).colorName, names[i])
            compare(model.get(9).colorName, "#f20d0d")
            compare(model.get(170).colorName, "#8c738a")
            const distinct = {}
            for (let i = 0; i < model.count; ++i)
                distinct[Utils.colorToHexaDecimalTriple(picker.nameToColor(model.get(i).colorName))] = true
            compare(Object.keys(distinct).length, 171)
            // every cell exists at once
            for (let i = 0; i < model.count; ++i)
                verify(cell(i), "cell " + i)
        }

        function test_openingSelects_data() {
            return [
                { tag: "black", color: "#000000", rows: [2], field: "#000000" },
                { tag: "gray", color: "#808080", rows: [1], field: "#808080" },
                { tag: "first HSL cell", color: "#f20d0d", rows: [9], field: "#f20d0d" },
                { tag: "no cell", color: "#123457", rows: [], field: "#123457" }
            ]
        }

        function test_openingSelects(data) {
            open(data.color)
            compare(selectedRows(), data.rows)
            compare(part("selectedColorTextField").text, data.field)
            for (const row of data.rows)
                compare(cell(row).border.width, 2)
            compare(part("controlDesc").text, "Colour of the test")
        }

        function test_textRule_data() {
            return [
                { tag: "12ab typed", input: "12ab", typed: true, field: "#12ab", applied: false },
                { tag: "eight digits", input: "#12345678", typed: false, field: "#123456", applied: true },
                { tag: "blanks", input: "#ff 00 aa", typed: false, field: "#ff00", applied: false },
                { tag: "two hashes", input: "##123456", typed: false, field: "#12345", applied: false },
                { tag: "upper case", input: "#ABCDEF", typed: false, field: "#ABCDEF", applied: true },
                { tag: "no hex digit typed", input: "xyz", typed: true, field: "#", applied: false }
            ]
        }

        function test_textRule(data) {
            open("#000000")
            const field = part("selectedColorTextField")
            if (data.typed) {
                field.forceActiveFocus()
                field.text = ""
                typeText(data.input)
            } else {
                paste(field, data.input)
            }
            compare(field.text, data.field)
            const expected = data.applied ? data.field.toLowerCase() : "#000000"
            compare(Utils.colorToHexaDecimalTriple(picker.currentColor), expected)
            compare(Utils.colorToHexaDecimalTriple(part("selectedColorRect").color), expected)
            // the text rule itself, as the Others page calls it
            const res = { "isValid": false }
            compare(picker.validateColor(data.input, res), data.field)
            compare(res.isValid, data.applied)
            if (!data.applied)
                return
            mouseClick(part("buttonAccept"))
            compare(targetField.text, data.field.toLowerCase())
        }

        function test_typingCompletesColour() {
            open("#000000")
            const field = part("selectedColorTextField")
            field.forceActiveFocus()
            field.text = ""
            typeText("12ab")
            compare(field.text, "#12ab")
            verify(Qt.colorEqual(picker.currentColor, "#000000"))
            typeText("cd")
            compare(field.text, "#12abcd")
            verify(Qt.colorEqual(picker.currentColor, "#12abcd"))
            compare(part("redTextField").text, "18")
            compare(part("greenTextField").text, "171")
            compare(part("blueTextField").text, "205")
        }

        function test_incompleteEditRefills_data() {
            return [
                { tag: "four digits", text: "#12ab" },
                { tag: "short form", text: "#abc" },
                { tag: "empty", text: "" }
            ]
        }

        function test_incompleteEditRefills(data) {
            open("#336699")
            const field = part("selectedColorTextField")
            field.forceActiveFocus()
            field.text = ""
            typeText(data.text)
            // a press on the "Color" label finishes the edit and moves the focus to the R slider
            mouseClick(part("colorLabel"))
            verify(part("redSlider").activeFocus)
            compare(field.text, "#336699")
            verify(Qt.colorEqual(part("selectedColorRect").color, "#336699"))
            compare(part("redTextField").text, "51")
            compare(part("greenTextField").text, "102")
            compare(part("blueTextField").text, "153")
            verify(picker.visible)
            mouseClick(part("buttonAccept"))
            compare(targetField.text, "#336699")
        }

        function test_redSliderToEnd() {
            open("#336699")
            const slider = part("redSlider")
            mousePress(slider, slider.width / 2, slider.height / 2)
            mouseMove(slider, slider.width + 20, slider.height / 2)
            mouseRelease(slider, slider.width + 20, slider.height / 2)
            compare(slider.value, 1.0)
            compare(part("redTextField").text, "255")
            compare(part("greenTextField").text, "102")
            compare(part("blueTextField").text, "153")
            compare(part("selectedColorTextField").text, "#ff6699")
            verify(Qt.colorEqual(picker.currentColor, "#ff6699"))
            mouseClick(part("hslRadioButton"))
            verify(part("hueTextField").visible)
            verify(!part("redTextField").visible)
            compare(part("hueTextField").text, "340")
            compare(part("saturationTextField").text, "100")
            compare(part("lightnessTextField").text, "70")
            mouseClick(part("rgbRadioButton"))
            verify(part("redTextField").visible)
            verify(!part("hueTextField").visible)
        }

        function test_typeInGreen() {
            open("#336699")
            const hexField = part("selectedColorTextField")
            const green = part("greenTextField")
            const writes = createTemporaryObject(signalSpy, testCase, { target: hexField, signalName: "textChanged" })
            green.forceActiveFocus()
            green.selectAll()
            typeText("128")
            compare(green.text, "128")
            compare(hexField.text, "#338099")
            verify(Qt.colorEqual(picker.currentColor, "#338099"))
            compare(part("greenSlider").value, 128 / 255)
            // one write per keystroke: the HSL rows follow without writing back
            compare(writes.count, 3)
            compare(part("hueTextField").text, "195")
            compare(part("saturationTextField").text, "50")
            compare(part("lightnessTextField").text, "40")
            compare(part("redTextField").text, "51")
            compare(part("blueTextField").text, "153")
        }

        function test_emptiedChannelIsZero() {
            open("#336699")
            const green = part("greenTextField")
            green.forceActiveFocus()
            green.selectAll()
            keyClick(Qt.Key_Delete)
            // the slider's new integer replaces the empty text
            compare(green.text, "0")
            compare(green.colorValue, 0)
            compare(part("selectedColorTextField").text, "#330099")
            const hue = part("hueTextField")
            mouseClick(part("hslRadioButton"))
            hue.forceActiveFocus()
            hue.selectAll()
            keyClick(Qt.Key_Delete)
            compare(hue.colorValue, 0)
            compare(part("selectedColorTextField").text, "#990000")
        }

        function test_hslLimits() {
            open("#336699")
            mouseClick(part("hslRadioButton"))
            const hue = part("hueTextField")
            hue.forceActiveFocus()
            hue.selectAll()
            typeText("400")
            // above the maximum: taken as a full turn, the colour of hue 0, and the field
            // shows the slider's new integer
            compare(part("selectedColorTextField").text, "#993333")
            verify(Qt.colorEqual(picker.currentColor, "#993333"))
            compare(part("hueSlider").value, 0)
            compare(hue.text, "0")
            compare(part("saturationTextField").text, "50")
            compare(part("lightnessTextField").text, "40")
        }

        function test_lightnessToZeroGivesBlack() {
            open("#336699")
            mouseClick(part("hslRadioButton"))
            const slider = part("lightnessSlider")
            waitForItemPolished(part("colorSliderLayout"))
            mousePress(slider, slider.width / 2, slider.height / 2)
            mouseMove(slider, -20, slider.height / 2)
            mouseRelease(slider, -20, slider.height / 2)
            compare(part("selectedColorTextField").text, "#000000")
            compare(part("hueTextField").text, "0")
            compare(part("saturationTextField").text, "0")
            compare(part("lightnessTextField").text, "0")
            // the colour label moves the focus from the field to the H slider in HSL mode
            part("selectedColorTextField").forceActiveFocus()
            mouseClick(part("colorLabel"))
            verify(part("hueSlider").activeFocus)
        }

        function test_hideDuringFadeIn() {
            picker.currentColor = "#336699"
            picker.show()
            picker.hide()
            compare(picker.state, "hidden")
            tryCompare(picker, "visible", false)
            compare(picker.opacity, 0.0)
            // hiding a hidden picker changes nothing
            picker.hide()
            verify(!picker.visible)
        }

        function test_tabOrder_data() {
            const head = ["rgbRadioButton", "hslRadioButton", "selectedColorTextField"]
            return [
                { tag: "RGB", hsl: false, order: head.concat(["redSlider", "redTextField", "greenSlider",
                        "greenTextField", "blueSlider", "blueTextField", "buttonAccept"]) },
                { tag: "HSL", hsl: true, order: head.concat(["hueSlider", "hueTextField", "saturationSlider",
                        "saturationTextField", "lightnessSlider", "lightnessTextField", "buttonAccept"]) }
            ]
        }

        function test_tabOrder(data) {
            open("#336699")
            part("hslRadioButton").checked = data.hsl
            part("rgbRadioButton").checked = !data.hsl
            part(data.order[0]).forceActiveFocus()
            for (let i = 1; i < data.order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(part(data.order[i]).activeFocus, "Tab to " + data.order[i])
            }
            // "Done" names no neighbours: back from the last field
            part(data.order[data.order.length - 2]).forceActiveFocus()
            for (let i = data.order.length - 3; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(part(data.order[i]).activeFocus, "Backtab to " + data.order[i])
            }
        }

        function test_cellPressWhileFieldFocused() {
            open("#336699")
            const blue = part("blueTextField")
            blue.forceActiveFocus()
            const red = cell(3)
            mousePress(red)
            verify(part("buttonAccept").activeFocus)
            compare(selectedRows(), [])
            mouseRelease(red)
            compare(selectedRows(), [3])
            compare(part("selectedColorTextField").text, "#ff0000")
            verify(Qt.colorEqual(picker.currentColor, "#ff0000"))
            compare(red.border.width, 2)
        }

        function test_cellBorders() {
            const foreground = Utils.getThemeForegroundColor()
            const other = cell(3)
            open(Utils.colorToHexaDecimalTriple(foreground))
            const rows = selectedRows()
            compare(rows.length, 1)
            const own = cell(rows[0])
            compare(own.border.width, 2)
            verify(Qt.colorEqual(own.border.color, "magenta"))
            mouseMove(own, 5, 5)
            tryCompare(own, "hovered", true)
            compare(own.border.width, 1)
            verify(Qt.colorEqual(own.border.color, "cyan"))
            mouseMove(other, 5, 5)
            tryCompare(own, "hovered", false)
            compare(own.border.width, 2)
            verify(Qt.colorEqual(own.border.color, "magenta"))
            // a hovered cell of another colour: 1 px in the foreground colour, none once left
            compare(other.border.width, 1)
            verify(Qt.colorEqual(other.border.color, foreground))
            mouseMove(picker, picker.leftPadding + 2, picker.topPadding + 2)
            tryCompare(other, "hovered", false)
            compare(other.border.width, 0)
        }

        function test_cellClickGray() {
            open("#336699")
            mouseClick(cell(1))
            compare(part("selectedColorTextField").text, "#808080")
            verify(Qt.colorEqual(part("selectedColorRect").color, "#808080"))
            compare(selectedRows(), [1])
            compare(part("redTextField").text, "128")
        }

        function test_delivery_data() {
            return [
                { tag: "done to a text field", target: targetField, button: "buttonAccept",
                    text: "#ff0000", color: "white" },
                { tag: "done to a rectangle", target: targetRect, button: "buttonAccept",
                    text: "#000000", color: "#ff0000" },
                { tag: "done to an item without either", target: plainTarget, button: "buttonAccept",
                    text: "#000000", color: "white" },
                { tag: "done without a target", target: null, button: "buttonAccept",
                    text: "#000000", color: "white" },
                { tag: "cancel", target: targetField, button: "butonReject", text: "#000000", color: "white" },
                { tag: "press on the panel", target: targetField, button: "", text: "#000000", color: "white" }
            ]
        }

        function test_delivery(data) {
            open("#336699", data.target)
            mouseClick(cell(3))
            if (data.button !== "")
                mouseClick(part(data.button))
            else
                mouseClick(picker, picker.leftPadding + 4, picker.topPadding + 4)
            compare(picker.state, "hidden")
            tryCompare(picker, "visible", false)
            compare(targetField.text, data.text)
            verify(Qt.colorEqual(targetRect.color, data.color), targetRect.color)
            // the edited colour stays until the next opener
            verify(Qt.colorEqual(picker.currentColor, "#ff0000"))
        }

        function test_pressInsideFrameKeepsOpen_data() {
            return [
                { tag: "title", name: "controlTitle" },
                { tag: "swatch", name: "selectedColorRect" },
                { tag: "colour label", name: "colorLabel" }
            ]
        }

        function test_pressInsideFrameKeepsOpen(data) {
            open("#336699")
            mouseClick(part(data.name))
            wait(200)
            verify(picker.visible)
            compare(picker.opacity, 1.0)
        }

        function test_reopenKeepsModeAndTakesNewColour() {
            open("#336699")
            mouseClick(part("hslRadioButton"))
            mouseClick(part("butonReject"))
            tryCompare(picker, "visible", false)
            open("#00ff00")
            verify(part("hslRadioButton").checked)
            compare(part("hueTextField").text, "120")
            compare(part("saturationTextField").text, "100")
            compare(part("lightnessTextField").text, "50")
            compare(part("redTextField").text, "0")
            compare(part("greenTextField").text, "255")
        }

        function test_japanese() {
            verify(settingsSetup.installTranslation("ja"))
            compare(picker.title, "色の選択")
            compare(picker.description, "色を選択できます。")
            compare(part("colorLabel").text, "色")
            compare(part("buttonAccept").text, "完了")
            compare(part("butonReject").text, "キャンセル")
            const labels = []
            const grid = part("colorSliderLayout")
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i] instanceof Label)
                    labels.push(grid.children[i].text)
            }
            compare(labels, ["赤(R)", "緑(G)", "青(B)", "色相(H)", "彩度(S)", "輝度(L)"])
        }

        Component {
            id: signalSpy
            SignalSpy {}
        }
    }
}
