import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import ".."
import "../fakes"

// Screenshots of the open settings pane (two columns in both themes, one column at 400 px), kept
// as test artefacts, with pixel checks of the list's accent bar and the page's accent line. They
// need a real window (Xvfb); on any other platform the test is skipped.
Item {
    id: root
    width: 800
    height: 600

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
        name: "ConfigPaneShots"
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
            root.width = 800
            Utils.theme = Universal.Dark
        }

        function same(a, b) {
            return Math.abs(a.r - b.r) < 0.02 && Math.abs(a.g - b.g) < 0.02 && Math.abs(a.b - b.b) < 0.02
        }

        function pixelAt(image, item, x, y) {
            const p = item.mapToItem(root, x, y)
            return image.pixel(Math.round(p.x), Math.round(p.y))
        }

        function test_screenshot_data() {
            return [
                { tag: "dark", themeStyle: 1, width: 800, page: 2 },
                { tag: "light", themeStyle: 0, width: 800, page: 2 },
                { tag: "onecolumn", themeStyle: 1, width: 400, page: 0 }
            ]
        }

        function test_screenshot(data) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.themeStyle = data.themeStyle
            root.width = data.width
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            const list = findChild(pane, "categoryListView")
            // in one column a category change would leave the list for the page
            list.currentIndex = data.page
            wait(400)
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("config_" + data.tag + ".png")
            image.save(path)
            console.info("screenshot:", path)
            const accent = Utils.getThemeAccentColor()
            // the 3 px accent bar beside the current entry, nothing of it at x 3
            const entry = findChild(pane, "categoryEntry" + data.page)
            for (let x = 0; x < 3; ++x)
                verify(same(pixelAt(image, entry, x, 20), accent), "bar at " + x + ": " + pixelAt(image, entry, x, 20))
            verify(!same(pixelAt(image, entry, 4, 20), accent), "bar ends at 3 px")
            if (data.width < 480) {
                // one column: the list covers the pane, no page in view
                compare(list.width, data.width)
                return
            }
            // the accent line of the shown page, one pixel high
            const frame = findChild(pane, "configPageContainer").children[data.page]
            const line = findChild(frame, "configPageTitleLine")
            verify(same(pixelAt(image, line, line.width - 5, 0), accent), "accent line")
            verify(!same(pixelAt(image, line, line.width - 5, 1), accent), "one pixel high")
            verify(!same(pixelAt(image, line, line.width - 5, -1), accent), "one pixel high")
        }
    }
}
