import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import ".."
import "../fakes"

// Screenshots of the Basic page in both themes, kept as test artefacts: logging on, a refused
// folder with its caution mark, the paste buttons shown. They need a real window (Xvfb).
Item {
    id: root
    width: 900
    height: 1000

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
        name: "ConfigPageBasicShots"
        when: windowShown

        property var pane: null

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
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

        function shot(tag, themeStyle, prepare) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.themeStyle = themeStyle
            appconfig.enableLogging = true
            appconfig.dataDirPathValidation = true
            appconfig.dataDirPath = "/no/such/folder"
            fakeManager.hasClipboardText = true
            if (prepare)
                prepare()
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            const page = findChild(pane, "configPageBasic")
            tryCompare(findChild(page, "folderCautionImage"), "visible", true)
            wait(400)
            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("configpagebasic_" + tag + ".png")
            image.save(path)
            console.info("screenshot:", path)
            return page
        }

        function test_screenshot_data() {
            return [
                { tag: "dark", themeStyle: 1 },
                { tag: "light", themeStyle: 0 }
            ]
        }

        function test_screenshot(data) {
            const page = shot(data.tag, data.themeStyle)
            verify(findChild(page, "logFolderArea").height > 50)
        }
    }
}
