import QtQuick
import QtTest
import Vistrela 2.0
import ".."

// The licence viewer on the program's real controller, which reads the licence files of this
// runner's temp bundle (Contents/Resources/LICENSE) on its own threads.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    SignalSpy {
        id: finishedSpy
        signalName: "gettingLicenseTextFinished"
    }

    // the viewer's text each time a read ends
    Connections {
        target: typeof manager !== "undefined" ? manager : null
        function onGettingLicenseTextFinished() {
            testCase.textsAtFinish.push(testCase.area.text)
        }
    }

    TestCase {
        id: testCase
        name: "LicenseView"
        when: windowShown

        readonly property string ownText: "Vistrela licence <b>bold</b> &amp; <a href=\"x\">terms</a>\n"
        readonly property string coverageText: "Coverage\n"
        readonly property string lgplText: "<html><body><p>LGPL</p></body></html>\n"
        property var view: null
        property var area: null
        property var cover: null
        property var textsAtFinish: []
        readonly property bool inBundle: typeof bundleSetup !== "undefined"

        function heading(name) {
            return "\n\n\n===== " + name + " " + "=".repeat(80) + "\n"
        }

        function part(name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function init() {
            if (!inBundle)
                skip("needs the bundle runner")
            verify(settingsSetup.publish())
            verify(settingsSetup.publishManager())
            verify(bundleSetup.removeLicenceFolder())
            view = host.createInHost("qrc:/qt/qml/Vistrela/qml_qt6/qml/LicenseView.qml")
            verify(view)
            area = part("licenseTextArea")
            cover = part("waitingCover")
            finishedSpy.target = manager
            finishedSpy.clear()
            textsAtFinish = []
        }

        function cleanup() {
            if (!inBundle)
                return
            // one read at a time, so none is left once the viewer's has ended
            if (view)
                tryCompare(view, "reading", false, 12000)
            finishedSpy.target = null
            if (view)
                view.destroy()
            view = null
            wait(0)
            settingsSetup.unpublish()
            settingsSetup.installTranslation("")
            bundleSetup.removeLicenceFolder()
        }

        function test_coverTimingAndOrder() {
            verify(bundleSetup.writeLicence("LICENSE-LGPL-3", lgplText))
            verify(bundleSetup.writeLicence("License_Coverage.txt", coverageText))
            verify(bundleSetup.writeLicence("License.txt", ownText))
            const start = Date.now()
            view.show()
            verify(view.visible)
            compare(cover.opacity, 1)
            // the program's own licence first, alone, under the cover
            tryCompare(area, "text", ownText, 2000)
            wait(Math.max(0, start + 5000 - Date.now()))
            compare(cover.opacity, 1, "cover at 5.0 s")
            compare(area.text, ownText)
            tryCompare(cover, "opacity", 0, Math.max(1, start + 6000 - Date.now()), "cover gone by 6 s")
            const expected = ownText + coverageText + heading("LICENSE-LGPL-3") + lgplText
            compare(area.text, expected)
            // as plain text every character of the markup is in the document
            compare(area.length, expected.length)
            compare(view.opacity, 1)
        }

        function test_noLicenceFolder() {
            view.show()
            tryCompare(cover, "opacity", 0, 2000)
            compare(area.text, "")
            compare(view.opacity, 1)
            mouseClick(part("licenseCloseButton"))
            tryCompare(view, "visible", false, 1000)
            compare(view.opacity, 0)
        }

        function test_closeAndReopenDuringRead_data() {
            return [
                { tag: "before the read starts", ownLicence: false },
                { tag: "during the pause", ownLicence: true },
            ]
        }

        // only the text of the read that the last opening asked for
        function test_closeAndReopenDuringRead(data) {
            verify(bundleSetup.writeLicence("LICENSE-LGPL-3", lgplText))
            if (data.ownLicence)
                verify(bundleSetup.writeLicence("License.txt", "old\n"))
            view.show()
            if (data.ownLicence)
                tryCompare(area, "text", "old\n", 2000)
            mouseClick(part("licenseCloseButton"))
            compare(area.text, "")
            verify(cover.stateVisible)
            view.show()
            const newOwn = data.ownLicence ? "new\n" : ""
            if (data.ownLicence)
                verify(bundleSetup.writeLicence("License.txt", newOwn))
            verify(bundleSetup.writeLicence("LICENSE_ZLIB", "zlib\n"))
            if (data.ownLicence) {
                tryCompare(area, "text", newOwn, 7000)
                compare(cover.opacity, 1, "the abandoned read's end keeps the cover")
            }
            tryCompare(finishedSpy, "count", 2, 8000)
            compare(textsAtFinish[0], "", "pieces of the abandoned read")
            compare(area.text, newOwn + lgplText + heading("LICENSE_ZLIB") + "zlib\n")
            tryCompare(cover, "opacity", 0, 1000)
            verify(view.visible)
            compare(view.opacity, 1)
        }

        // the last of show() and Close decides, whatever runs when it comes
        function test_overlappingFades() {
            const close = part("licenseCloseButton")
            view.show()
            wait(50)
            mouseClick(close)
            tryCompare(view, "visible", false, 1000)
            compare(view.opacity, 0)
            compare(area.text, "")
            view.show()
            tryCompare(view, "opacity", 1, 1000)
            mouseClick(close)
            wait(50)
            verify(view.opacity < 1)
            view.show()
            wait(400)
            verify(view.visible)
            compare(view.opacity, 1)
            tryCompare(cover, "opacity", 0, 2000)
        }

        function test_neverFocusedOpensAtTop() {
            verify(bundleSetup.writeLicence("LICENSE_Qt", "Some words of a licence. ".repeat(2000)))
            const flickable = part("licenseTextAreaFlickable")
            const close = part("licenseCloseButton")
            view.show()
            tryCompare(cover, "opacity", 0, 2000)
            // wrapped to the width: it scrolls vertically only
            compare(area.width, flickable.width)
            verify(flickable.contentHeight > flickable.height + 500)
            mouseClick(area, 20, 20)
            verify(!area.activeFocus)
            close.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(!area.activeFocus)
            flickable.contentY = 500
            mouseClick(close)
            tryCompare(view, "visible", false, 1000)
            view.show()
            compare(flickable.contentY, 0)
            verify(cover.stateVisible)
        }

        function test_textsAndFonts() {
            const title = part("titleText")
            const waiting = part("waitingText")
            const close = part("licenseCloseButton")
            compare(title.text, "Licenses")
            compare(close.text, "Close")
            compare(waiting.text, "Reading License......")
            compare(title.font.family, host.pane.font.family)
            compare(title.font.pointSize, host.pane.font.pointSize)
            compare(waiting.font.family, title.font.family)
            fuzzyCompare(waiting.font.pointSize, title.font.pointSize * 1.1, 0.01)
            verify(settingsSetup.installTranslation("ja"))
            compare(title.text, "ライセンス")
            compare(close.text, "閉じる")
            compare(waiting.text, "ライセンスを読み込み中......")
        }
    }
}
