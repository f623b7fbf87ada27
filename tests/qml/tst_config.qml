import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"

// The settings pane on the program's real settings record: categories, slides, layout modes,
// page frames, press catcher and the fixture row that every page has to keep.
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
        name: "ConfigPane"
        when: windowShown

        property var pane: null

        function init() {
            verify(settingsSetup.publish())
            fakeManager.fakeReset()
            testSetup.setContextObject("manager", fakeManager)
            root.width = 800
            host.pane.hideRequests = 0
            host.bar.state = "shown"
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

        function build() {
            pane = row.buildPane(host)
            verify(pane)
            return pane
        }

        function child(name) {
            return findChild(pane, name)
        }

        function frames() {
            const container = child("configPageContainer")
            const list = []
            for (let i = 0; i < 8; ++i)
                list.push(container.children[i])
            return list
        }

        function entry(index) {
            return child("categoryEntry" + index)
        }

        function openPane() {
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
        }

        function listedEntries() {
            const listed = []
            for (let i = 0; i < 8; ++i) {
                const e = entry(i)
                if (e.visible && e.enabled && e.height === 40)
                    listed.push(i)
                else
                    compare(e.height, 0)
            }
            return listed
        }

        // entries follow one another without gaps
        function verifyNoGaps(listed) {
            for (let k = 0; k < listed.length; ++k)
                tryCompare(entry(listed[k]), "y", k * 40, 1000, "entry " + listed[k])
        }

        function test_entries_data() {
            return [
                { tag: "no record", record: "none", listed: [0, 1, 2, 3, 4, 5, 6, 7] },
                { tag: "main", record: "main", listed: [0, 1, 2, 3, 4, 5, 6, 7] },
                { tag: "sub window", record: "sub", listed: [0, 1, 2, 3, 4, 5, 6, 7] },
                { tag: "sub window referring", record: "referring", listed: [0, 1, 5, 6, 7] }
            ]
        }

        function test_entries(data) {
            if (data.record === "none") {
                settingsSetup.unpublish()
                build()
            } else {
                if (data.record !== "main")
                    appconfig.id = "WID000000011"
                appconfig.referMainSettings = data.record === "referring"
                build()
            }
            openPane()
            const listed = listedEntries()
            compare(listed, data.listed)
            verifyNoGaps(listed)
            if (data.record !== "referring")
                return
            appconfig.referMainSettings = false
            compare(listedEntries(), [0, 1, 2, 3, 4, 5, 6, 7])
            verifyNoGaps([0, 1, 2, 3, 4, 5, 6, 7])
        }

        function entryTexts() {
            const texts = []
            for (let i = 0; i < 8; ++i)
                texts.push(findChild(entry(i), "categoryText").text)
            return texts
        }

        function test_texts_data() {
            return [
                { tag: "en", language: "", title: "Settings",
                  entries: ["Basic", "Window", "Behavior", "Motion Effect", "Others", "Tools", "About", "Help"],
                  pages: ["Basic Settings", "Window Settings", "Behavior", "Motion Effect", "Other Settings",
                          "Tools", "About This App", "Help"] },
                { tag: "ja", language: "ja", title: "設定",
                  entries: ["基本", "ウインドウ", "動作", "動作効果", "その他", "ツール", "アプリについて", "ヘルプ"],
                  pages: ["基本の設定", "ウインドウ設定", "動作", "動作効果", "その他の設定", "ツール",
                          "このアプリについて", "ヘルプ"] }
            ]
        }

        function test_texts(data) {
            verify(settingsSetup.installTranslation(data.language) || data.language === "")
            build()
            openPane()
            compare(child("settingsTitle").text, data.title)
            compare(entryTexts(), data.entries)
            compare(frames().map(f => f.title), data.pages)
            settingsSetup.installTranslation("")
        }

        function test_showInPausesOnceAndCloseStoresAtSlideStart() {
            build()
            pane.showIn()
            pane.showIn()
            compare(fakeManager.fakeCount("pauseAllScreens"), 1)
            tryCompare(pane, "x", 0, 2000)
            pane.showIn()
            compare(fakeManager.fakeCount("pauseAllScreens"), 1)
            appconfig.duration = 7700
            const started = Date.now()
            mouseClick(child("closeConfigButton"))
            compare(settingsSetup.storedRecord().duration, 7700, "stored as the slide-out starts")
            verify(pane.visible)
            compare(host.pane.hideRequests, 0)
            compare(host.bar.state, "shown")
            tryCompare(pane, "visible", false, 2000)
            const took = Date.now() - started
            verify(took >= 280, took)
            compare(host.pane.hideRequests, 1)
            compare(host.bar.state, "hidden")
            compare(pane.x, -pane.width)
        }

        // durations the Behavior page shows rounded are stored as the record holds them
        function test_closeStoresUntouchedDurations() {
            build()
            openPane()
            appconfig.duration = 7777
            appconfig.transDuration = 1234
            compare(child("contentDuration").realValue, 7.8)
            compare(child("transitionDuration").realValue, 1.2)
            mouseClick(child("closeConfigButton"))
            compare(settingsSetup.storedRecord().duration, 7777)
            compare(settingsSetup.storedRecord().transDuration, 1234)
            compare(appconfig.duration, 7777)
            compare(appconfig.transDuration, 1234)
        }

        function test_showInDuringSlideOutSlidesBack() {
            build()
            openPane()
            mouseClick(child("closeConfigButton"))
            wait(100)
            verify(pane.x < 0)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            wait(400)
            verify(pane.visible)
            compare(pane.x, 0)
            compare(host.pane.hideRequests, 0)
            compare(fakeManager.fakeCount("pauseAllScreens"), 1)
        }

        function test_layoutModes_data() {
            return [
                { tag: "479", width: 479, twoColumn: false },
                { tag: "480", width: 480, twoColumn: false },
                { tag: "481", width: 481, twoColumn: true },
                { tag: "800", width: 800, twoColumn: true }
            ]
        }

        function test_layoutModes(data) {
            root.width = data.width
            build()
            openPane()
            const list = child("categoryListView")
            const container = child("configPageContainer")
            const tools = frames()[5]
            compare(pane.twoColumn, data.twoColumn)
            verify(list.visible)
            if (data.twoColumn) {
                compare(list.width, 200)
                compare(container.x, 200)
                mouseClick(entry(5))
                verify(list.visible)
                tryCompare(tools, "opacity", 1, 1000)
                return
            }
            // one column: the list over the whole width, the page out of view
            compare(list.width, data.width)
            verify(container.x >= data.width)
            mouseClick(entry(5))
            verify(!list.visible)
            compare(container.x, 0)
            verify(tools.visible)
            compare(tools.opacity, 1, "at once, no fade")
            verify(!frames()[0].visible)
            // close: back to the list, the pane stays
            mouseClick(child("closeConfigButton"))
            verify(list.visible)
            verify(container.x >= data.width)
            wait(400)
            verify(pane.visible)
            compare(host.pane.hideRequests, 0)
            // the current entry brings its page back
            mouseClick(entry(5))
            verify(!list.visible)
            verify(tools.visible)
            mouseClick(child("closeConfigButton"))
            // close again: stored and hidden
            appconfig.duration = 4300
            mouseClick(child("closeConfigButton"))
            compare(settingsSetup.storedRecord().duration, 4300)
            tryCompare(pane, "visible", false, 2000)
            compare(host.pane.hideRequests, 1)
        }

        function test_wideningBringsListBack() {
            root.width = 400
            build()
            openPane()
            mouseClick(entry(5))
            verify(!child("categoryListView").visible)
            root.width = 700
            verify(child("categoryListView").visible)
            compare(child("configPageContainer").x, 200)
        }

        function test_backAndForthEndsOnA() {
            build()
            openPane()
            const list = child("categoryListView")
            const a = frames()[0]
            const b = frames()[1]
            list.currentIndex = 1
            wait(50)
            list.currentIndex = 0
            wait(400)
            verify(a.visible)
            compare(a.opacity, 1)
            verify(!b.visible)
            // and the other way round: hidden while its fade-in ran
            list.currentIndex = 1
            wait(50)
            list.currentIndex = 0
            list.currentIndex = 1
            wait(400)
            verify(b.visible)
            compare(b.opacity, 1)
            verify(!a.visible)
        }

        function test_shownBeforeVisibleAndScrolledToTop() {
            build()
            openPane()
            const tools = frames()[5]
            verify(!tools.visible)
            tools.contentY = 20
            let visibleAtSignal = null
            const record = () => { visibleAtSignal = tools.visible }
            tools.configPageShown.connect(record)
            child("categoryListView").currentIndex = 5
            tools.configPageShown.disconnect(record)
            compare(visibleAtSignal, false)
            compare(tools.contentY, 0)
            tryCompare(tools, "opacity", 1, 1000)
            // the current page again: no new show
            let shown = 0
            const count = () => { ++shown }
            tools.configPageShown.connect(count)
            pane.changePageToBasic()
            pane.changePageToBasic()
            child("categoryListView").currentIndex = 5
            child("categoryListView").currentIndex = 5
            tools.configPageShown.disconnect(count)
            compare(shown, 1)
        }

        function test_pressWithPickerShown() {
            build()
            openPane()
            const picker = child("colorPickerCommon")
            picker.show()
            verify(picker.visible)
            mousePress(entry(2))
            compare(picker.state, "hidden")
            mouseRelease(entry(2))
            compare(child("categoryListView").currentIndex, 2)
            compare(child("configPageContainer").currentIndex, 2)
        }

        function test_pressesReachPages() {
            build()
            openPane()
            const container = child("configPageContainer")
            let presses = 0
            const count = () => { ++presses }
            container.containerPressed.connect(count)
            mouseClick(entry(1))
            mouseClick(container, 100, 100, Qt.RightButton)
            container.containerPressed.disconnect(count)
            compare(presses, 1, "left presses only")
            compare(container.currentIndex, 1)
        }

        function test_licenseViewTakesPresses() {
            build()
            openPane()
            const view = child("licenseView")
            view.show()
            tryCompare(view, "opacity", 1, 1000)
            mouseClick(entry(3))
            compare(child("categoryListView").currentIndex, 0)
            mouseClick(child("closeConfigButton"))
            wait(400)
            verify(pane.visible)
            compare(pane.x, 0)
            mouseClick(findChild(view, "licenseCloseButton"))
            tryCompare(view, "visible", false, 1000)
            mouseClick(entry(3))
            compare(child("categoryListView").currentIndex, 3)
        }

        function test_frameGeometry() {
            build()
            openPane()
            const basic = frames()[0]
            const title = findChild(basic, "configPageTitle")
            const line = findChild(basic, "configPageTitleLine")
            compare(title.font.pixelSize, child("settingsTitle").font.pixelSize)
            verify(title.font.bold)
            compare(line.height, 1)
            compare(line.width, basic.width)
            verify(line.y > title.font.pixelSize * 0.8)
            compare(basic.width, child("configPageContainer").width - 20)
            verify(basic.controlLeftSpace > 0)
            compare(child("closeConfigButton").width, host.bar.height - 2)
            compare(child("settingsImage").width, child("closeConfigButton").width * 0.8)
            compare(child("settingsTitle").font.pixelSize, Math.trunc(child("settingsImage").height * 0.66))
            compare(child("configPageToolLayer").parent, child("configPageContainer"))
        }

        function test_noControllerNoIndent() {
            testSetup.setContextObject("manager", null)
            build()
            compare(frames()[0].controlLeftSpace, 0)
        }

        function test_pageFailures_data() {
            return [
                { tag: "missing", page: "NoSuchPage", warning: /Settings page NoSuchPage could not be loaded.*/ },
                { tag: "faulty", page: Qt.resolvedUrl("data/FaultyPage").toString(),
                  warning: /Settings page .*FaultyPage could not be (loaded|created).*/ }
            ]
        }

        function test_pageFailures(data) {
            build()
            const frame = frames()[7]
            const page = findChild(frame, "configPage")
            const before = page.children.length
            ignoreWarning(data.warning)
            frame.contentPage = data.page
            compare(page.children.length, before)
            compare(findChild(frame, "configPageTitle").text, "Help")
            verify(findChild(frame, "configPageTitleLine"))
            openPane()
            child("categoryListView").currentIndex = 7
            tryCompare(frame, "opacity", 1, 1000)
            child("categoryListView").currentIndex = 0
            tryCompare(frames()[0], "opacity", 1, 1000)
        }

        function test_rowSurvivesBuildRaiseAndClose() {
            const expected = row.writeRow(testCase)
            build()
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected, [])
        }
    }
}
