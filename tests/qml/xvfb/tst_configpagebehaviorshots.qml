import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import ".."
import "../fakes"

// Screenshots of the Behavior page on a real window (dark and light). Skipped without a real window.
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
        name: "ConfigPageBehaviorShots"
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
            Utils.theme = Universal.Dark
        }

        function differs(a, b) {
            return Math.abs(a.r - b.r) > 0.04 || Math.abs(a.g - b.g) > 0.04 || Math.abs(a.b - b.b) > 0.04
        }

        function openPage() {
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            findChild(pane, "categoryListView").currentIndex = 2
            tryCompare(findChild(pane, "configPageBehavior"), "opacity", 1, 1000)
            const a = findChild(pane, "sample_A")
            tryCompare(a, "status", Image.Ready, 2000)
        }

        function framePixel(item) {
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const p = item.mapToItem(root, item.width / 2, item.height / 2)
            return image.pixel(Math.round(p.x), Math.round(p.y))
        }

        function test_screenshot_data() {
            return [
                { tag: "dark", themeStyle: 1 },
                { tag: "light", themeStyle: 0 }
            ]
        }

        function test_screenshot(data) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.themeStyle = data.themeStyle
            appconfig.transTypeNumber = 9
            openPage()
            wait(300)
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("behavior_" + data.tag + ".png")
            image.save(path)
            console.info("screenshot:", path)
            verify(findChild(pane, "transColorFields").visible)
        }
    }
}
