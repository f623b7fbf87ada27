import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import ".."
import "../fakes"

// Screenshots of the Motion Effect page's preview frame on a real window of two shapes: the frame
// takes the window's proportions. Skipped without a real window.
Item {
    id: root
    width: 1300
    height: 800

    SettingsHost {
        id: host
        width: 800
        height: 600
    }

    FakeManager {
        id: fakeManager
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        id: testCase
        name: "ConfigPageMotionEffectShots"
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

        function child(name) {
            // the page's own frame first: the Behavior page has a preview frame too
            const item = findChild(findChild(pane, "configPageMotionEffect"), name)
            verify(item, name)
            return item
        }

        function near(color, r, g, b) {
            return Math.abs(color.r - r) < 0.06 && Math.abs(color.g - g) < 0.06 && Math.abs(color.b - b) < 0.06
        }

        function test_previewFrame_data() {
            return [
                { tag: "16x9", width: 1280, height: 720, themeStyle: 1 },
                { tag: "4x3", width: 1024, height: 768, themeStyle: 0 }
            ]
        }

        function test_previewFrame(data) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            host.width = data.width
            host.height = data.height
            appconfig.themeStyle = data.themeStyle
            appconfig.motionEffectType = 1
            appconfig.motionEffectDirection = 0
            appconfig.motionEffectResizeType = 1
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            findChild(pane, "categoryListView").currentIndex = 3
            const flick = findChild(pane, "configPageMotionEffect")
            tryCompare(flick, "opacity", 1, 1000)
            tryCompare(child("previewImage"), "status", Image.Ready, 3000)
            const frame = child("previewFrame")
            verify(frame.width > 100)
            fuzzyCompare(frame.height / frame.width, data.height / data.width, 0.01)
            // the whole frame in view, at the bottom of the page
            verify(frame.height < flick.height)
            const frameY = frame.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(frameY + frame.height + 10 - flick.height,
                                                  flick.contentHeight - flick.height))
            wait(300)

            pane.Window.window.update()

            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("motioneffect_preview_" + data.tag + ".png")
            image.save(path)
            console.info("screenshot:", path)

            // the drawn frame: grey border at its edges, the picture inside
            const topLeft = frame.mapToItem(root, 0, 0)
            const cx = Math.round(topLeft.x + frame.width / 2)
            const cy = Math.round(topLeft.y + frame.height / 2)
            const bottom = Math.round(topLeft.y + frame.height) - 1
            const right = Math.round(topLeft.x + frame.width) - 1
            verify(right < flick.mapToItem(root, flick.width, 0).x, "frame within the page")
            verify(near(image.pixel(cx, Math.round(topLeft.y)), 0.5, 0.5, 0.5), "top border")
            verify(near(image.pixel(cx, bottom), 0.5, 0.5, 0.5), "bottom border")
            verify(near(image.pixel(right, cy), 0.5, 0.5, 0.5), "right border")
            verify(!near(image.pixel(cx, bottom + 3), 0.5, 0.5, 0.5), "below the frame")
        }
    }
}
