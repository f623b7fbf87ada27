import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The Help page in a real page frame on the program's real record; what it opens goes to a URL
// handler of the test.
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

    TestCase {
        id: testCase
        name: "ConfigPageHelp"
        when: windowShown

        property var frameHost: null
        property var pane: null

        function init() {
            verify(settingsSetup.publish())
            settingsSetup.catchUrls("https")
            settingsSetup.catchUrls("http")
        }

        function cleanup() {
            if (frameHost)
                frameHost.destroy()
            frameHost = null
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            settingsSetup.unpublish()
            settingsSetup.installTranslation("")
        }

        function buildPage() {
            frameHost = host.createInHost(Qt.resolvedUrl("PageFrameHost.qml"), { page: "ConfigPageHelp" })
            verify(frameHost)
            verify(button())
            return frameHost
        }

        function button() {
            return findChild(frameHost, "openManualButton")
        }

        function test_focusOnShowAndSpaceOpensManual() {
            buildPage()
            verify(appconfig.manualUrl.startsWith("https://"))
            verify(!button().activeFocus)
            frameHost.frame.show()
            verify(button().activeFocus)
            compare(button().focusPolicy, Qt.StrongFocus)
            keyClick(Qt.Key_Space)
            compare(settingsSetup.caughtUrls(), [appconfig.manualUrl])
        }

        function test_eachClickOpensAgain() {
            buildPage()
            mouseClick(button())
            compare(settingsSetup.caughtUrls(), [appconfig.manualUrl])
            mouseClick(button())
            compare(settingsSetup.caughtUrls(), [appconfig.manualUrl, appconfig.manualUrl])
        }

        function test_withoutRecordOpensNothing() {
            testSetup.setContextObject("appconfig", null)
            buildPage()
            mouseClick(button())
            compare(settingsSetup.caughtUrls(), [])
        }

        // the pane's Help request and its page frame
        function test_inSettingsPane() {
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            pane.changePageToHelp()
            const openButton = findChild(pane, "openManualButton")
            verify(openButton)
            tryCompare(openButton, "activeFocus", true)
            keyClick(Qt.Key_Space)
            compare(settingsSetup.caughtUrls(), [appconfig.manualUrl])
        }

        function test_texts_data() {
            return [
                { tag: "en", language: "", label: "You can see the manual using your browser via the Internet.",
                  button: "Open the manual with a browser" },
                { tag: "ja", language: "ja", label: "マニュアルはインターネットへ接続されたブラウザで見ることができます。",
                  button: "ブラウザでマニュアルを開く" }
            ]
        }

        function test_texts(data) {
            buildPage()
            settingsSetup.installTranslation(data.language)
            compare(findChild(frameHost, "labelManual").text, data.label)
            compare(button().text, data.button)
        }
    }
}
