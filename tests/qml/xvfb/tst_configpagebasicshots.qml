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
            const page = findChild(pane, "configPageBasicContent")
            tryCompare(findChild(page, "folderCautionImage"), "visible", true)
            wait(400)
            pane.Window.window.update()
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

        // the schedule section with "Use Schedule" and "Specify file" on, scrolled into view
        function test_scheduleScreenshot_data() {
            return [
                { tag: "schedule_dark", themeStyle: 1 },
                { tag: "schedule_light", themeStyle: 0 }
            ]
        }

        function test_scheduleScreenshot(data) {
            if (Qt.platform.pluginName !== "xcb")
                skip("screenshots are taken on a real window only")
            appconfig.themeStyle = data.themeStyle
            appconfig.usingSchedule = true
            appconfig.useDefaultScheduleFile = false
            appconfig.scheduleFilePathValidation = true
            appconfig.schedulePath = "/no/such/schedule.qxscd"
            fakeManager.hasClipboardText = true
            pane = row.buildPane(host)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            const page = findChild(pane, "configPageBasicContent")
            tryCompare(findChild(page, "schedulePathCautionImage"), "visible", true)
            fakeManager.openSchedulerFailed()
            const frame = findChild(pane, "configPageContainer").children[0]
            wait(500)
            frame.contentY = Math.max(0, frame.contentHeight - frame.height)
            verify(findChild(page, "schedulePathLayoutArea").height > 20)
            wait(300)
            pane.Window.window.update()
            waitForRendering(pane)
            const image = grabImage(root)
            const path = settingsSetup.artefactPath("configpagebasic_" + data.tag + ".png")
            image.save(path)
            console.info("screenshot:", path)
        }
    }
}
