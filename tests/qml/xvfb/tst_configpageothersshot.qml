import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import ".."
import "../fakes"

// Screenshot of the Others page with the modifier row shown, kept as a test artefact.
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
        name: "ConfigPageOthersShot"
        when: windowShown

        property var pane: null

        function init() {
            verify(settingsSetup.publish())
            testSetup.setContextObject("manager", fakeManager)
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            testSetup.setContextObject("manager", null)
            settingsSetup.unpublish()
        }

        function test_screenshot() {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.keysRequiredToShowControlBar = true
            appconfig.keysForToShowControlBar = 0x06000000
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            findChild(pane, "categoryListView").currentIndex = 4
            wait(400)
            const control = findChild(pane, "checkBox_keyModifier_control")
            verify(control.visible)
            compare(control.text, Qt.platform.os === "osx" ? "⌘ commnad" : "Ctrl")
            compare(findChild(pane, "checkBox_keyModifier_meta").text,
                    Qt.platform.os === "osx" ? "⌃ control" : "Windows")
            // the modifier row sits near the end of the page
            const frame = findChild(pane, "configPageContainer").children[4]
            frame.contentY = Math.max(0, frame.contentHeight - frame.height)
            wait(50)
            const inView = control.mapToItem(root, 0, 0).y
            verify(inView > 0 && inView < root.height, "modifier row in view: " + inView)
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("config_others.png")
            image.save(path)
            console.info("screenshot:", path)
            verify(image.width === root.width)
        }

        // the palette button draws the palette's own colours, not one tint of the style
        function test_paletteButtonColours() {
            if (Qt.platform.pluginName !== "xcb")
                skip("pixels are read on a real window only")
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            findChild(pane, "categoryListView").currentIndex = 4
            const frame = findChild(pane, "configPageContainer").children[4]
            tryCompare(frame, "opacity", 1, 2000)
            const button = findChild(frame, "backgroundColorChooserButton")
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const at = button.mapToItem(root, 0, 0)
            const hues = {}
            for (let x = Math.ceil(at.x); x < at.x + button.width; ++x) {
                for (let y = Math.ceil(at.y); y < at.y + button.height; ++y) {
                    const c = image.pixel(x, y)
                    if (c.hslSaturation > 0.3)
                        hues[Math.round(c.hslHue * 12)] = true
                }
            }
            const count = Object.keys(hues).length
            verify(count >= 3, "hues in the drawn palette button: " + count)
        }
    }
}
