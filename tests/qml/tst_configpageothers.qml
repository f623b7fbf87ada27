import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"

// The Others page inside the real pane on the program's real settings record.
Item {
    id: root
    width: 800
    height: 900

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    FakeManager {
        id: fakeManager
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        id: testCase
        name: "ConfigPageOthers"
        when: windowShown

        property var pane: null
        property int saveUnit: 0

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
            testSetup.setContextObject("manager", fakeManager)
            // one store of the record moves the database's change counter by this much
            const before = settingsSetup.databaseWrites()
            verify(appconfig.save())
            saveUnit = settingsSetup.databaseWrites() - before
            verify(saveUnit > 0, "change counter moves on a store")
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            testSetup.setContextObject("manager", null)
            settingsSetup.unpublish()
        }

        // builds the pane as the window's loader does and shows the Others page
        function openPage() {
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 10000)
            findChild(pane, "categoryListView").currentIndex = 4
            const frame = findChild(pane, "configPageContainer").children[4]
            tryCompare(frame, "opacity", 1, 10000)
            return frame
        }

        function child(name) {
            // the Others frame first: other pages hold controls of the same names
            const frame = findChild(pane, "configPageOthers")
            let item = frame ? findChild(frame, name) : null
            if (!item)
                item = findChild(pane, name)
            verify(item, name)
            return item
        }

        // scrolls the page so that the item can be clicked, then clicks it
        function click(item) {
            const frame = findChild(pane, "configPageContainer").children[4]
            // the page places an item shown a moment ago when it is next polished
            waitForItemPolished(frame.pageItem, 10000)
            const y = item.mapToItem(frame.contentItem, 0, 0).y
            frame.contentY = Math.max(0, Math.min(y - 100, frame.contentHeight - frame.height))
            mouseClick(item)
        }

        function saves(before) {
            return (settingsSetup.databaseWrites() - before) / saveUnit
        }

        function test_modifiers() {
            appconfig.keysRequiredToShowControlBar = true
            appconfig.keysForToShowControlBar = 0x02000000
            openPage()
            const control = child("checkBox_keyModifier_control")
            const shift = child("checkBox_keyModifier_shift")
            verify(control.visible)
            verify(!control.checked)
            verify(shift.checked)

            // clearing the last box: Control alone, stored once since the set changed
            let counter = settingsSetup.databaseWrites()
            click(shift)
            compare(appconfig.keysForToShowControlBar, 0x04000000)
            verify(control.checked)
            verify(!shift.checked)
            compare(saves(counter), 1)

            // clearing Control alone: it comes back, nothing stored
            counter = settingsSetup.databaseWrites()
            click(control)
            compare(appconfig.keysForToShowControlBar, 0x04000000)
            verify(control.checked)
            compare(saves(counter), 0)

            // adding Shift
            counter = settingsSetup.databaseWrites()
            click(shift)
            compare(appconfig.keysForToShowControlBar, 0x06000000)
            compare(saves(counter), 1)
            compare(settingsSetup.storedRecord().keysForToShowControlBar, 0x06000000)

            // the boxes still follow the record
            appconfig.keysForToShowControlBar = 0x08000000
            verify(!control.checked)
            verify(!shift.checked)
            verify(child("checkBox_keyModifier_alt").checked)
        }

        function test_storedModifiersSurvive() {
            appconfig.keysRequiredToShowControlBar = true
            appconfig.keysForToShowControlBar = 0x06000000
            verify(appconfig.save())
            openPage()
            compare(appconfig.keysForToShowControlBar, 0x06000000)
            verify(child("checkBox_keyModifier_control").checked)
            verify(child("checkBox_keyModifier_shift").checked)
            compare(settingsSetup.storedRecord().keysForToShowControlBar, 0x06000000)

            appconfig.raiseAllPropertySignals()
            appconfig.reloadLator()
            wait(800)
            compare(appconfig.keysForToShowControlBar, 0x06000000)
            compare(settingsSetup.storedRecord().keysForToShowControlBar, 0x06000000)
            verify(child("checkBox_keyModifier_control").checked)
            verify(child("checkBox_keyModifier_shift").checked)
        }

        function test_stretch() {
            appconfig.contentStretch = 2
            verify(appconfig.save())
            openPage()
            const combo = child("stretchComboBox")
            const icon = child("stretchCurrentImage")
            compare(combo.currentText, "Uniform to Fill")
            compare(icon.source, "qrc:/images/stretch_uniformtofill.svg")
            compare(appconfig.contentStretch, 2)

            combo.currentIndex = 1
            compare(combo.currentText, "Uniform")
            compare(appconfig.contentStretch, 1)
            compare(icon.source, "qrc:/images/stretch_uniform.svg")

            // a value the list does not hold keeps the row
            combo.setCurrentIndexByKey("Common")
            compare(combo.currentIndex, 1)
            appconfig.contentStretch = -1
            compare(combo.currentIndex, 1)
            compare(icon.source, "qrc:/images/stretch_uniform.svg")
        }

        function test_stretchList() {
            openPage()
            const combo = child("stretchComboBox")
            combo.currentIndex = 2
            combo.popup.open()
            tryCompare(combo.popup, "opened", true, 2000)
            const listView = combo.popup.contentItem
            listView.forceLayout()
            const rowItem = listView.itemAtIndex(0)
            verify(rowItem)
            mouseClick(rowItem)
            tryCompare(combo.popup, "visible", false, 2000)
            compare(combo.currentIndex, 0)
            compare(appconfig.contentStretch, 0)
        }

        function test_colour_data() {
            return [
                { tag: "typed upper case", input: "#FF8800", shown: "#FF8800", stored: "#FF8800", edited: "#ff8800" },
                { tag: "long, no hash", input: "ff8800aa", shown: "#ff8800", stored: "#ff8800", edited: "#ff8800" },
                { tag: "cut before cleaning", input: "#12zz3456", shown: "#1234", stored: "#112233", edited: "" },
                { tag: "lone hash", input: "#", shown: "#", stored: "#112233", edited: "" }
            ]
        }

        function test_colour(data) {
            appconfig.backgroundColorText = "#112233"
            verify(appconfig.save())
            openPage()
            const field = child("colorNameField")
            const swatch = child("backgroundColorRect")
            compare(field.text, "#112233")
            field.forceActiveFocus()
            field.text = data.input
            compare(field.text, data.shown)
            compare(appconfig.backgroundColorText, data.stored.toLowerCase())
            compare(Utils.colorToHexaDecimalTriple(swatch.color), data.stored.toLowerCase())
            if (data.edited === "")
                return
            keyClick(Qt.Key_Return)
            compare(field.text, data.edited)
        }

        // the swatch at its size (the palette button's colours: xvfb/tst_configpageothersshot.qml)
        function test_swatchSize() {
            openPage()
            const swatch = child("backgroundColorRect")
            compare(swatch.width, 64)
            compare(swatch.height, 32)
        }

        function test_colourPicker() {
            appconfig.backgroundColorText = "#112233"
            openPage()
            const field = child("colorNameField")
            click(child("backgroundColorChooserButton"))
            compare(colorPickerOf().targetItem, field)
            compare(Utils.colorToHexaDecimalTriple(colorPickerOf().currentColor), "#112233")
            findChild(colorPickerOf(), "selectedColorTextField").text = "#336699"
            mouseClick(findChild(colorPickerOf(), "buttonAccept"))
            compare(field.text, "#336699")
            compare(appconfig.backgroundColorText, "#336699")
        }

        function colorPickerOf() {
            return child("colorPickerCommon")
        }

        function test_backgroundPress() {
            openPage()
            const field = child("colorNameField")
            field.forceActiveFocus()
            field.text = "#abc"
            mousePress(findChild(pane, "configPageContainer"), 5, 300)
            mouseRelease(findChild(pane, "configPageContainer"), 5, 300)
            verify(child("backgroundColorChooserButton").activeFocus)
            compare(field.text, "#aabbcc")
        }

        function test_saveCounts_data() {
            return [
                { tag: "ffmpeg", name: "checkbox_usingFFmpeg", saves: 1 },
                { tag: "requirement", name: "checkBox_keysRequiredToShowControlBar", saves: 1 },
                { tag: "pdf", name: "firstPageOnlyInPdfCheckBox", saves: 0 },
                { tag: "mute", name: "muteCheckBox", saves: 0 },
                { tag: "pointer", name: "hideMouseCheckBox", saves: 0 },
                { tag: "exif", name: "correctionWithExifCheckBox", saves: 0 },
                { tag: "buffer", name: "expandVideoBufferCheckBox", saves: 0 },
                { tag: "contrast", name: "adjustContrastCheckBox", saves: 0 },
                { tag: "interval", name: "checkbox_hideControlBarAtRegularIntervals", saves: 0 },
                { tag: "monitor", name: "checkbox_preventMonitorPowerOff", saves: 0 }
            ]
        }

        function test_saveCounts(data) {
            openPage()
            const box = child(data.name)
            const before = box.checked
            const counter = settingsSetup.databaseWrites()
            click(box)
            compare(box.checked, !before)
            compare(saves(counter), data.saves)
        }

        function test_tabOrder() {
            openPage()
            const required = child("checkBox_keysRequiredToShowControlBar")
            verify(!required.checked)
            verify(!child("checkBox_keyModifier_control").visible)
            required.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(child("backgroundColorRect").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(child("colorNameField").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(child("backgroundColorRect").activeFocus)
            // Linux: no trackpad box; Shift+Tab from the interval box reaches the FFmpeg box
            child("checkbox_hideControlBarAtRegularIntervals").forceActiveFocus()
            keyClick(Qt.Key_Backtab)
            verify(child("checkbox_usingFFmpeg").activeFocus)
        }

        function test_subWindow() {
            appconfig.id = "WID000000011"
            verify(appconfig.isSubType)
            openPage()
            verify(!child("autoStartCheckBox").visible)
            child("expandVideoBufferCheckBox").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(child("adjustContrastCheckBox").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(child("expandVideoBufferCheckBox").activeFocus)
        }

        function test_platformTexts() {
            if (Qt.platform.os !== "linux")
                skip("Linux texts")
            openPage()
            verify(!child("trackpadGestureResizingCheckBox").visible)
            verify(child("autoStartCheckBox").visible)
            compare(child("autoStartCheckBox").text, "Auto Start after Login")
            compare(child("checkBox_keyModifier_control").text, "Ctrl")
            compare(child("checkBox_keyModifier_shift").text, "Shift")
            compare(child("checkBox_keyModifier_alt").text, "Alt")
            compare(child("checkBox_keyModifier_meta").text, "Windows")
        }

        function test_cacheType() {
            openPage()
            const disk = child("httpCacheDisk")
            const memory = child("httpCacheMemory")
            const none = child("httpCacheNone")
            // the type is announced after the load
            verify(memory.checked || disk.checked || none.checked)
            appconfig.httpCacheType = 2
            verify(none.checked)
            appconfig.httpCacheType = 5
            verify(none.checked && !disk.checked && !memory.checked)
            click(disk)
            compare(appconfig.httpCacheType, 1)
        }

        function test_cacheTypeUnknownChecksNone() {
            appconfig.httpCacheType = 5
            verify(appconfig.save())
            openPage()
            verify(!child("httpCacheDisk").checked)
            verify(!child("httpCacheMemory").checked)
            verify(!child("httpCacheNone").checked)
        }

        function test_debugging() {
            openPage()
            const heading = child("debuggingOptionText")
            const block = child("debuggingOption")
            verify(!block.visible)
            compare(heading.color, Utils.getThemeBackgroundColor())
            click(heading)
            verify(block.visible)
            compare(heading.color, Utils.getThemeForegroundColor())
            click(child("debuggingNavigate"))
            verify(appconfig.navigationEnabled)
            click(heading)
            verify(!block.visible)
        }

        function test_fixtureRow() {
            const expected = row.writeRow(testCase)
            pane = row.buildPane(host)
            verify(pane)
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected, [])
        }

        function test_japanese() {
            verify(settingsSetup.installTranslation("ja"))
            openPage()
            compare(child("checkbox_usingFFmpeg").text, "動画再生にFFmpegを使用する")
            compare(child("backgroundColorLabel").text, "コンテンツ空領域の色")
            settingsSetup.installTranslation("")
        }
    }
}
