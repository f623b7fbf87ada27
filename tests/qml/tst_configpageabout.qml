import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The About page in a real page frame on the program's real record, version information and
// controller.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    // reads and writes the clipboard
    TextEdit {
        id: clipboardProbe
        visible: false
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        id: testCase
        name: "ConfigPageAbout"
        when: windowShown

        property var frameHost: null
        property var pane: null

        function init() {
            verify(settingsSetup.publish())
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

        function buildPage(withManager) {
            if (withManager)
                verify(settingsSetup.publishManager())
            frameHost = host.createInHost(Qt.resolvedUrl("PageFrameHost.qml"), { page: "ConfigPageAbout" })
            verify(frameHost)
            verify(part("seeSoftwareLicenseButton"))
            return frameHost
        }

        function part(name) {
            return findChild(frameHost, name)
        }

        function setClipboard(text) {
            clipboardProbe.text = text
            clipboardProbe.selectAll()
            clipboardProbe.copy()
        }

        function clipboardText() {
            clipboardProbe.text = ""
            clipboardProbe.paste()
            return clipboardProbe.text
        }

        function test_labels() {
            buildPage(true)
            verify(appconfig.uuid !== "")
            compare(part("labelAppName").text, "App Name: " + versionInfo.productNameShort)
            compare(part("labelAppName").text, "App Name: Vistrela")
            compare(part("labelVersion").text, "Version: " + versionInfo.productVersion)
            compare(part("labelUuid").text, "Device ID: " + appconfig.uuid)
            compare(part("labelCopyright").text, versionInfo.copyright)
            compare(part("seeSoftwareLicenseButton").text, "See Software License...")
        }

        function test_copyPutsExactlyTheId() {
            buildPage(true)
            setClipboard("something else")
            compare(clipboardText(), "something else")
            const button = part("copyDeviceIdButton")
            verify(!part("deviceIdTextEdit").visible)
            mouseClick(button)
            compare(clipboardText(), appconfig.uuid)
        }

        function test_copyWithoutRecordLeavesClipboard() {
            testSetup.setContextObject("appconfig", null)
            buildPage(false)
            compare(part("labelUuid").text, "Device ID: ")
            setClipboard("kept as it was")
            mouseClick(part("copyDeviceIdButton"))
            compare(clipboardText(), "kept as it was")
        }

        function test_copyButtonHover() {
            buildPage(true)
            const button = part("copyDeviceIdButton")
            compare(button.opacity, 0.5)
            compare(button.icon.width, 16)
            verify(button.width <= 24 && button.height <= 24, button.width + "x" + button.height)
            mouseMove(button)
            compare(button.opacity, 1)
            compare(button.ToolTip.delay, 1000)
            compare(button.ToolTip.timeout, 5000)
            tryCompare(button.ToolTip, "visible", true, 3000)
            compare(button.ToolTip.text, "Copy Divice ID to Clipboard")
            mouseMove(root, 790, 590)
            compare(button.opacity, 0.5)
        }

        function test_focusOnShowAndSpaceShowsLicences() {
            buildPage(true)
            const button = part("seeSoftwareLicenseButton")
            verify(!button.activeFocus)
            frameHost.frame.show()
            verify(button.activeFocus)
            keyClick(Qt.Key_Space)
            compare(frameHost.licenseShows, 1)
            mouseClick(button)
            compare(frameHost.licenseShows, 2)
        }

        function test_noticeFromController() {
            buildPage(true)
            const notice = part("shortLicenseText")
            verify(notice.text.length > 0)
            compare(notice.text, manager.getShortLicense())
            compare(notice.font.pointSize, Utils.getFontPointSizeSmall())
            compare(notice.color, Utils.getThemeForegroundColor())
        }

        function test_noticeWithoutController() {
            buildPage(false)
            compare(part("shortLicenseText").text, "")
        }

        function test_noticeNeitherEditableNorReachable() {
            buildPage(true)
            const notice = part("shortLicenseText")
            const before = notice.text
            verify(notice.readOnly)
            frameHost.frame.show()
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab)
                verify(!notice.activeFocus, "Tab " + i)
            }
            mouseClick(notice, 5, 5)
            verify(!notice.activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Delete)
            compare(notice.text, before)
        }

        function test_noticeWrapsLongWords() {
            buildPage(true)
            const notice = part("shortLicenseText")
            compare(notice.wrapMode, Text.WrapAtWordBoundaryOrAnywhere)
            verify(notice.width <= frameHost.frame.width)
            // one line's height, whatever the notice says
            notice.text = "x"
            const lineHeight = notice.contentHeight
            notice.text = "x".repeat(600)
            verify(notice.contentWidth <= notice.width, notice.contentWidth + " > " + notice.width)
            verify(notice.contentHeight > lineHeight)
        }

        // the pane's About request, its page frame and its real licence viewer
        function test_inSettingsPane() {
            verify(settingsSetup.publishManager())
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            pane.changePageToAbout()
            const button = findChild(pane, "seeSoftwareLicenseButton")
            verify(button)
            tryCompare(button, "activeFocus", true)
            compare(findChild(pane, "labelUuid").text, "Device ID: " + appconfig.uuid)
            const viewer = findChild(pane, "licenseView")
            verify(!viewer.visible)
            keyClick(Qt.Key_Space)
            tryCompare(viewer, "opacity", 1, 2000)
            verify(viewer.visible)
        }

        function test_japanese() {
            buildPage(true)
            verify(settingsSetup.installTranslation("ja"))
            compare(part("labelAppName").text, "アプリ名: " + versionInfo.productNameShort)
            compare(part("labelVersion").text, "バージョン: " + versionInfo.productVersion)
            compare(part("labelUuid").text, "デバイスID: " + appconfig.uuid)
            compare(part("seeSoftwareLicenseButton").text, "ソフトウェア ライセンスを参照...")
            compare(part("copyDeviceIdButton").ToolTip.text, "デバイスIDをクリップボードへコピー")
            compare(part("labelCopyright").text, versionInfo.copyright)
        }
    }
}
