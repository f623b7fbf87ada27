import QtQuick
import QtTest
import Vistrela 2.0
import ".."

// Screenshots of the open colour picker in both themes, kept as test artefacts. They need a
// real window (Xvfb); on any other platform the test is skipped.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    TestCase {
        id: testCase
        name: "ColorPickerShots"
        when: windowShown

        property var picker: null

        function initTestCase() {
            verify(settingsSetup.publish())
        }

        function cleanupTestCase() {
            settingsSetup.unpublish()
        }

        function cleanup() {
            if (picker)
                picker.destroy()
            picker = null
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
            compare(Utils.isDarkTheme, data.themeStyle === 1)
            picker = host.createInHost("qrc:/qt/qml/Vistrela/qml_qt6/qml/ColorPicker.qml", { "visible": false })
            verify(picker)
            picker.currentColor = "#f20d0d"
            picker.description = "Colour of the transition"
            picker.show()
            tryCompare(picker, "opacity", 1.0)
            picker.Window.window.update()
            waitForRendering(picker)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("colorpicker_" + data.tag + ".png")
            image.save(path)
            // the panel takes the theme's background
            const panel = image.pixel(host.area.x + 4, host.area.y + 4)
            const background = Utils.getThemeBackgroundColor()
            verify(Qt.colorEqual(panel, background), panel + " " + background)
            console.info("screenshot:", path)
        }
    }
}
