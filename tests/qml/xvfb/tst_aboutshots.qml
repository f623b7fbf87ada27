import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import ".."

// Screenshots of the About and Help pages in the settings pane and of an expanding marker, kept as
// test artefacts, with a check that the icons are drawn. They need a real window (Xvfb); on any
// other platform the test is skipped.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    SettingsRowFixture {
        id: row
    }

    Component {
        id: markerComponent
        ExpandingMarker {
            x: 400
            y: 80
            text: "Details"
        }
    }

    TestCase {
        id: testCase
        name: "AboutHelpShots"
        when: windowShown

        property var pane: null

        function init() {
            verify(settingsSetup.publish())
            verify(settingsSetup.publishManager())
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            settingsSetup.unpublish()
            Utils.theme = Universal.Dark
        }

        // some pixel of the item's area differs from the colour at its top-left corner
        function drawsSomething(image, item) {
            const p = item.mapToItem(root, 0, 0)
            const corner = image.pixel(Math.round(p.x), Math.round(p.y))
            for (let y = 2; y < item.height - 2; ++y) {
                for (let x = 2; x < item.width - 2; ++x) {
                    const c = image.pixel(Math.round(p.x + x), Math.round(p.y + y))
                    if (Math.abs(c.r - corner.r) + Math.abs(c.g - corner.g) + Math.abs(c.b - corner.b) > 0.15)
                        return true
                }
            }
            return false
        }

        function test_screenshot_data() {
            return [
                { tag: "about_dark", themeStyle: 1, help: false },
                { tag: "about_light", themeStyle: 0, help: false },
                { tag: "help_dark", themeStyle: 1, help: true }
            ]
        }

        function test_screenshot(data) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.themeStyle = data.themeStyle
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            if (data.help)
                pane.changePageToHelp()
            else
                pane.changePageToAbout()
            const marker = createTemporaryObject(markerComponent, host, { expanded: data.help })
            verify(marker)
            wait(400)
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath(data.tag + ".png")
            image.save(path)
            console.info("screenshot:", path)
            verify(drawsSomething(image, findChild(marker, "expandingImg")), "arrow drawn")
            if (!data.help)
                verify(drawsSomething(image, findChild(pane, "copyDeviceIdButton")), "copy icon drawn")
        }
    }
}
