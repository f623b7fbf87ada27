import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The Window page in the settings pane, on the real settings record, controller and window
// manager over a temp settings database.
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
        name: "ConfigPageWindow"
        when: windowShown

        readonly property string mainId: "WID000000001"
        readonly property string subId: "WID000000011"
        readonly property string otherId: "WID000000012"
        property var pane: null

        function init() {
            root.width = 800
            root.height = 600
            host.rootWindow.objectName = "rootWindow"
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            windowSetup.unpublish()
            settingsSetup.unpublish()
            settingsSetup.installTranslation("")
        }

        // the record as the main window's or a sub window's, named "Own", beside a sub window "Other"
        function publish(sub) {
            verify(settingsSetup.publish())
            if (sub)
                appconfig.id = subId
            appconfig.name = "Own"
            verify(appconfig.save())
            verify(windowSetup.publish())
            verify(windowSetup.insertSubWindow(otherId, "Other", Qt.rect(0, 0, 400, 300), 0, false, false))
        }

        function build() {
            pane = row.buildPane(host)
            verify(pane)
            return pane
        }

        function child(name) {
            const item = findChild(pane, name)
            verify(item, name)
            return item
        }

        function openWindowPage() {
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            child("categoryListView").currentIndex = 1
            tryCompare(child("configPageWindow"), "opacity", 1, 1000)
        }

        function storedName(id) {
            const value = windowSetup.storedRow(id).Name
            return value === null || value === undefined ? "" : value
        }

        function storedWindowGroup(id) {
            const json = windowSetup.storedRow(id).Windows
            return json ? JSON.parse(json) : {}
        }

        function enterName(text) {
            const field = child("windowNameTextField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(c)
        }

        function test_nameCheck_data() {
            return [
                { tag: "main, empty", sub: false, text: "", message: "", stored: "" },
                { tag: "sub, empty", sub: true, text: "", message: "The name cannot be empty.", stored: "Own" },
                { tag: "main, another window's name", sub: false, text: "Other",
                  message: "This name is already used.", stored: "Own" },
                { tag: "sub, another window's name", sub: true, text: "Other",
                  message: "This name is already used.", stored: "Own" },
                { tag: "main, other case", sub: false, text: "other", message: "", stored: "other" },
                { tag: "sub, other case", sub: true, text: "OTHER", message: "", stored: "OTHER" },
                { tag: "sub, unchanged", sub: true, text: "Own", message: "", stored: "Own" }
            ]
        }

        function test_nameCheck(data) {
            publish(data.sub)
            build()
            openWindowPage()
            const field = child("windowNameTextField")
            const tip = child("nameErrorToolTip")
            compare(field.text, "Own")
            enterName(data.text)
            keyClick(Qt.Key_Return)
            compare(storedName(appconfig.id), data.stored)
            compare(storedName(otherId), "Other")
            if (data.message === "") {
                compare(appconfig.name, data.stored)
                verify(!tip.visible)
                return
            }
            tryCompare(tip, "visible", true)
            compare(child("nameErrorLabel").text, data.message)
            compare(appconfig.name, "Own")
            compare(field.text, data.text, "the rejected text stays")
            verify(field.activeFocus)
            // typing hides the message
            keyClick("x")
            verify(!tip.visible)
        }

        function test_pressInPaneChecksTheName_data() {
            return [
                { tag: "accepted", text: "Fresh", stored: "Fresh", keepsFocus: false },
                { tag: "rejected", text: "Other", stored: "Own", keepsFocus: true }
            ]
        }

        function test_pressInPaneChecksTheName(data) {
            publish(true)
            build()
            openWindowPage()
            enterName(data.text)
            mouseClick(child("typeLabel"))
            compare(storedName(subId), data.stored)
            compare(appconfig.name, data.stored)
            compare(child("windowNameTextField").activeFocus, data.keepsFocus)
        }

        function test_pinnedStoresAtOnce() {
            publish(false)
            build()
            openWindowPage()
            const box = child("pinnedCheckBox")
            const icon = child("pinIcon")
            const sizeBox = child("positionAndSizeBox")
            const updated = windowSetup.storedRow(mainId).UpdateTime
            verify(!icon.visible)
            verify(sizeBox.enabled)
            wait(5)
            mouseClick(box)
            verify(appconfig.windowPinning)
            compare(storedWindowGroup(mainId).WindowPinning, true)
            verify(windowSetup.storedRow(mainId).UpdateTime !== updated)
            verify(!sizeBox.enabled)
            verify(icon.visible)
            // the pin unpins
            mouseClick(icon)
            verify(!appconfig.windowPinning)
            compare(storedWindowGroup(mainId).WindowPinning, false)
            verify(sizeBox.enabled)
            verify(!icon.visible)
            // the check box still follows the record
            appconfig.windowPinning = true
            verify(box.checked)
            appconfig.windowPinning = false
            verify(!box.checked)
        }

        function test_topmostWritesTheRecordOnly() {
            publish(false)
            verify(windowSetup.followTopmost())
            build()
            openWindowPage()
            const box = child("topmostCheckBox")
            compare(storedWindowGroup(mainId).Topmost, false)
            mouseClick(box)
            verify(appconfig.topmost)
            compare(windowSetup.windowLevel(host.rootWindow), 1000)
            mouseClick(box)
            compare(windowSetup.windowLevel(host.rootWindow), 0)
            mouseClick(box)
            compare(windowSetup.windowLevel(host.rootWindow), 1000)
            compare(storedWindowGroup(mainId).Topmost, false, "not before the next save")
            mouseClick(child("closeConfigButton"))
            compare(storedWindowGroup(mainId).Topmost, true)
        }

        function test_kinds_data() {
            return [
                { tag: "main", sub: false, type: "Main", icon: "window_main_", expander: true },
                { tag: "sub", sub: true, type: "Sub", icon: "window_sub_", expander: false }
            ]
        }

        function test_kinds(data) {
            publish(data.sub)
            build()
            openWindowPage()
            compare(child("typeLabel").text, data.type)
            compare(child("windowIdLabel").text, data.sub ? subId : mainId)
            fuzzyCompare(child("windowIdLabel").color.a, 0.5, 0.01)
            verify(String(child("windowTypeIcon").source).endsWith(data.icon + (Utils.isDarkTheme ? "white.svg" : "black.svg")))
            const expander = child("subWindowManagerExpandButton")
            compare(expander.visible, data.expander)
            compare(child("pinnedValues").parent.visible, Qt.platform.os !== "osx")
            if (!data.sub)
                return
            compare(expander.expanded, false)
            verify(!child("subWindowManager").visible)
        }

        function test_withoutRecord() {
            build()
            const page = child("windowPage")
            compare(child("typeLabel").text, "Main")
            compare(child("windowIdLabel").text, "")
            compare(child("windowNameTextField").text, "")
            verify(!child("topmostCheckBox").checked)
            verify(!child("pinnedCheckBox").checked)
            verify(!child("subWindowManagerExpandButton").visible)
            page.checkName()
            page.onBackgroundPressed()
        }

        function test_japanese() {
            publish(false)
            verify(settingsSetup.installTranslation("ja"))
            build()
            compare(child("typeLabel").text, "メイン")
            compare(child("windowNameLabel").text, "ウインドウ名")
            compare(child("topmostCheckBox").text, "最前面に表示")
            compare(child("pinnedCheckBox").text, "ウインドウを固定")
        }

        function test_focusOnShow() {
            publish(false)
            build()
            openWindowPage()
            verify(child("windowNameLabel").activeFocus)
            child("windowNameTextField").forceActiveFocus()
            child("categoryListView").currentIndex = 0
            child("categoryListView").currentIndex = 1
            verify(child("windowNameLabel").activeFocus)
        }

        function test_tabLinks() {
            publish(false)
            build()
            openWindowPage()
            const links = [
                ["windowNameTextField", Qt.Key_Tab, "topmostCheckBox"],
                ["topmostCheckBox", Qt.Key_Tab, "moveMenuButton"],
                ["moveToBottomRightButton", Qt.Key_Tab, "pinnedCheckBox"],
                ["pinnedCheckBox", Qt.Key_Backtab, "moveToBottomRightButton"],
                ["moveMenuButton", Qt.Key_Backtab, "topmostCheckBox"],
                ["topmostCheckBox", Qt.Key_Backtab, "windowNameTextField"]
            ]
            for (const link of links) {
                child(link[0]).forceActiveFocus()
                keyClick(link[1])
                verify(child(link[2]).activeFocus, link[0] + " -> " + link[2])
            }
        }

        // the button's top, as far as the content allows; a page shorter than its view stays at the top
        function test_scrollToTheOpenedList_data() {
            return [
                { tag: "long page", height: 600 },
                { tag: "short page", height: 1800 }
            ]
        }

        function test_scrollToTheOpenedList(data) {
            root.height = data.height
            publish(false)
            build()
            openWindowPage()
            const flick = child("configPageWindow")
            const button = child("subWindowManagerExpandButton")
            // the button just inside the bottom of the view
            const bottom = button.mapToItem(flick.contentItem, 0, button.height).y
            const start = Math.max(0, bottom - flick.height + 2)
            flick.contentY = start
            mouseClick(button)
            verify(button.expanded)
            compare(child("subWindowManager").state, "shown")
            tryVerify(() => child("subWindowManager").opacity === 1, 5000)
            // where the page must end: the button's top as far as the content allows, never above the top
            const target = () => Math.max(0, Math.min(button.mapToItem(flick.contentItem, 0, 0).y,
                                                      flick.contentHeight - flick.height))
            // the opened list gives a long page room below the button once it is laid out
            if (data.height < 1000)
                tryVerify(() => target() > start, 5000, "the list laid out below the button")
            tryVerify(() => Math.abs(flick.contentY - target()) < 1, 5000,
                      "contentY " + flick.contentY + " target " + target())
            if (data.height > 1000)
                compare(target(), 0, "the page fits its view")
            tryCompare(child("expandArrow"), "rotation", 90, 5000)
            mouseClick(button)
            tryCompare(child("expandArrow"), "rotation", 0, 5000)
        }

        // every control of the page (the sub-window row open for editing included), visible or
        // reachable by scrolling the page, and cut by no clipping item on the way
        function unreachableControls(flick) {
            const found = []
            const walk = item => {
                if (!item || !item.visible || item.opacity === 0)
                    return
                const control = (item.focusPolicy !== undefined && item.focusPolicy !== Qt.NoFocus)
                    || (item.cursorPosition !== undefined && item.readOnly === false)
                if (control && item.width > 0) {
                    const r = item.mapToItem(flick.contentItem, 0, 0, item.width, item.height)
                    let cut = r.x < -0.5 || r.y < -0.5 || r.x + r.width > flick.contentWidth + 0.5
                        || r.y + r.height > flick.contentHeight + 0.5
                    for (let a = item.parent; !cut && a && a !== flick.contentItem; a = a.parent) {
                        if (!a.clip)
                            continue
                        const c = a.mapToItem(flick.contentItem, 0, 0, a.width, a.height)
                        cut = r.x < c.x - 0.5 || r.y < c.y - 0.5 || r.x + r.width > c.x + c.width + 0.5
                            || r.y + r.height > c.y + c.height + 0.5
                    }
                    if (cut)
                        found.push((item.objectName || String(item)) + " at " + [r.x, r.y, r.width, r.height]
                                   .map(Math.round).join(","))
                }
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(flick.contentItem)
            return found
        }

        function test_everyControlReachable_data() {
            return [
                { tag: "720 x 450", width: 720, height: 450 },
                { tag: "250 x 250", width: 250, height: 250 }
            ]
        }

        function test_everyControlReachable(data) {
            publish(false)
            root.width = data.width
            root.height = data.height
            build()
            openWindowPage()
            const flick = child("configPageWindow")
            child("subWindowManagerExpandButton").expanded = true
            tryCompare(child("subWindowManager"), "opacity", 1, 2000)
            const list = child("subWinMgrListView")
            tryCompare(list, "count", 1, 5000)
            const row = findChild(list.itemAtIndex(0), "subWinMgrItemDelegateMain")
            row.editMode = true
            tryCompare(findChild(row, "editView"), "opacity", 1, 2000)
            const unreachable = unreachableControls(flick)
            verify(unreachable.length === 0, unreachable.join("; "))
            compare(row.wide, row.width > 500 && flick.width >= 500, "the row's arrangement by the visible width")
        }

        function test_rowSurvivesTheRealPage() {
            verify(settingsSetup.publish())
            verify(windowSetup.publish())
            const expected = row.writeRow(testCase)
            build()
            row.openAndClose(testCase, pane)
            row.verifyRow(testCase, expected, [])
        }
    }
}
