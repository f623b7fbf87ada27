import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0
import ".."

// One sub-window row per model item, on the program's window manager and a temp settings
// database; running windows are fake local servers.
Item {
    id: root
    width: 800
    height: 800

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    Component {
        id: listComponent
        ListView {
            width: 700
            height: 780
            model: subWindowItemModel
            spacing: 4
            delegate: Item {
                width: ListView.view.width
                height: row.implicitHeight + 16
                property alias row: row
                SubWindowManagerItem {
                    id: row
                    x: 8
                    y: 8
                    width: parent.width - 16
                }
            }
        }
    }

    TestCase {
        id: testCase
        name: "SubWindowManagerItem"
        when: windowShown
        // only the two-screen runner (tst_qml_windows) runs these; tst_qml finds the file too
        readonly property bool runnerFits: Qt.application.screens.length === 2

        readonly property string widA: "WID000000011"
        readonly property string widB: "WID000000012"
        readonly property string widC: "WID000000013"
        property var list: null

        function init() {
            if (!runnerFits)
                skip("needs the two-screen runner")
            verify(settingsSetup.publish())
            verify(windowSetup.publish())
            appconfig.name = "Main"
            verify(appconfig.saveWindowName())
        }

        function cleanup() {
            if (list) {
                list.destroy()
                list = null
            }
            windowSetup.unpublish()
            settingsSetup.unpublish()
        }

        // lists the rows (after they are in the database) and waits until they are shown
        function openList(count) {
            windowManager.loadSubWindowConfigs()
            tryCompare(subWindowItemModel, "itemCount", count)
            list = listComponent.createObject(root)
            verify(list)
            tryCompare(list, "count", count)
            list.Window.window.update()
            waitForRendering(list)
        }

        function rowOf(index) {
            list.currentIndex = index
            const item = list.itemAtIndex(index)
            verify(item, "row " + index)
            return item.row
        }

        // switches to the edit view and waits until it has faded in
        function edit(row) {
            row.editMode = true
            tryCompare(part(row, "editView"), "opacity", 1)
            row.Window.window.update()
            waitForRendering(row)
        }

        function part(row, name) {
            const found = findChild(row, name)
            verify(found, name)
            return found
        }

        function requests(wid, command) {
            return windowSetup.fakeRequests(wid).filter(r => r.startsWith(command + " "))
        }

        function test_nameCheck_data() {
            return [
                { tag: "empty", text: "", message: "The name cannot be empty.", stored: "Alpha" },
                { tag: "another window's name", text: "Beta", message: "This name is already used.", stored: "Alpha" },
                { tag: "the main window's name", text: "Main", message: "This name is already used.", stored: "Alpha" },
                { tag: "another case", text: "beta", message: "", stored: "beta" },
                { tag: "unchanged", text: "Alpha", message: "", stored: "Alpha" },
            ]
        }

        function test_nameCheck(data) {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widB, "Beta", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(2)
            const row = rowOf(0)
            row.editMode = true
            const before = windowSetup.storedRow(widA).UpdateTime
            wait(20)
            const field = part(row, "subWindowNameInputField")
            const tip = part(row, "nameErrorToolTip")
            field.forceActiveFocus()
            field.text = data.text
            keyClick(Qt.Key_Return)
            compare(windowSetup.storedRow(widA).Name, data.stored)
            if (data.message !== "") {
                tryCompare(tip, "visible", true)
                compare(part(tip.contentItem.parent ? row : row, "nameErrorLabel").text, data.message)
                compare(subWindowItemModel.data(subWindowItemModel.index(0, 0), 262), "Alpha")
                verify(field.activeFocus)
                compare(windowSetup.storedRow(widA).UpdateTime, before)
                // typing hides the message
                field.text = data.text + "x"
                tryCompare(tip, "visible", false)
            } else {
                verify(!tip.visible)
                compare(subWindowItemModel.data(subWindowItemModel.index(0, 0), 262), data.stored)
                verify(windowSetup.storedRow(widA).UpdateTime !== before)
            }
        }

        function test_nameCheckOnlyInEditMode() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(1)
            const row = rowOf(0)
            const field = part(row, "subWindowNameInputField")
            field.text = ""
            field.editingFinished()
            verify(!part(row, "nameErrorToolTip").visible)
            compare(windowSetup.storedRow(widA).Name, "Alpha")
        }

        function test_stateTable_data() {
            return [
                { tag: "normal", state: 0, text: "Normal", index: 0 },
                { tag: "full screen", state: 4, text: "FullScreen", index: 1 },
                { tag: "maximized", state: 2, text: "Maximized", index: 2 },
                { tag: "minimized", state: 1, text: "Minimized", index: 3 },
                { tag: "other", state: 8, text: "Unknown", index: 0 },
            ]
        }

        function test_stateTable(data) {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), data.state, false, false))
            openList(1)
            const row = rowOf(0)
            compare(part(row, "stateLabel").text, data.text)
            compare(part(row, "windowStateComboBox").currentIndex, data.index)
        }

        function test_stateBoxWritesTheState() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(1)
            const row = rowOf(0)
            const box = part(row, "windowStateComboBox")
            const states = [4, 2, 1]
            const texts = ["FullScreen", "Maximized", "Minimized"]
            for (let i = 0; i < states.length; ++i) {
                box.incrementCurrentIndex()
                compare(box.currentIndex, i + 1)
                compare(part(row, "stateLabel").text, texts[i])
                // stopped: stored in the row instead, once the send has failed
                tryVerify(() => JSON.parse(windowSetup.storedRow(widA).Windows).State === states[i], 3000)
            }
            // a state set from outside reaches the box
            verify(subWindowItemModel.setData(0, "windowState", 0))
            compare(box.currentIndex, 0)
            compare(part(row, "stateLabel").text, "Normal")
        }

        function test_arrangement_data() {
            return [
                { tag: "500 narrow", width: 500, wide: false },
                { tag: "501 wide", width: 501, wide: true },
            ]
        }

        function test_arrangement(data) {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(1)
            const row = rowOf(0)
            row.width = data.width
            compare(row.wide, data.wide)
            row.Window.window.update()
            waitForRendering(row)
            const autoStart = part(row, "autoStartLabel")
            const left = part(row, "leftLabel")
            const top = part(row, "topLabel")
            if (data.wide)
                compare(autoStart.y, left.y)
            else
                verify(autoStart.y > top.y)
        }

        function test_rectangleChange() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(10, 20, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widB, "Beta", Qt.rect(30, 40, 500, 350), 0, false, false))
            verify(windowSetup.startFakeWindow(widA))
            openList(2)
            tryCompare(rowOf(0), "isRunning", true, 3000)
            for (let i = 0; i < 2; ++i) {
                const row = rowOf(i)
                row.editMode = true
                const spin = part(row, "leftSpinBox")
                spin.contentItem.forceActiveFocus()
                spin.contentItem.selectAll()
                keyClick(Qt.Key_4)
                keyClick(Qt.Key_2)
                keyClick(Qt.Key_Return)
                compare(spin.value, 42)
                verify(row.isFocus)
            }
            // running: sent; stopped: stored
            tryVerify(() => requests(widA, "SET_RECT").length === 1, 3000, JSON.stringify(windowSetup.fakeRequests(widA)))
            compare(requests(widA, "SET_RECT")[0], "SET_RECT 42,20,400,300")
            compare(JSON.parse(windowSetup.storedRow(widA).Windows).Rect.x, 10)
            tryVerify(() => JSON.parse(windowSetup.storedRow(widB).Windows).Rect.x === 42, 3000)
            const stored = JSON.parse(windowSetup.storedRow(widB).Windows).Rect
            compare(stored.y, 40)
            compare(part(rowOf(1), "leftLabel").text, "Left:42")
        }

        function test_creationSendsOnlyPinning() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(10, 20, 400, 300), 2, false, false))
            verify(windowSetup.insertSubWindow(widC, "Gamma", Qt.rect(10, 20, 400, 300), 0, true, false))
            verify(windowSetup.startFakeWindow(widA))
            verify(windowSetup.startFakeWindow(widC))
            openList(2)
            tryCompare(rowOf(1), "isRunning", true, 3000)
            wait(300)
            compare(requests(widC, "SET_WINDOWPINNING"), ["SET_WINDOWPINNING true"])
            compare(requests(widC, "SET_RECT").length, 0)
            compare(requests(widC, "SET_WINDOWSTATE").length, 0)
            const others = windowSetup.fakeRequests(widA).filter(r => !r.startsWith("GET_RUNNING"))
            compare(others, [])
            verify(!part(rowOf(1), "leftSpinBox").enabled)
            verify(part(rowOf(0), "leftSpinBox").enabled)
        }

        function test_startAndQuit() {
            verify(windowSetup.insertSubWindow(widB, "Beta", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(1)
            const row = rowOf(0)
            edit(row)
            const button = part(row, "startStopButton")
            compare(button.text, "Start")
            mouseClick(button)
            verify(!button.enabled)
            // the fake program answers nothing: unanswered probes keep it disabled
            wait(600)
            verify(!button.enabled)
            verify(windowSetup.startFakeWindow(widB))
            tryCompare(button, "enabled", true, 3000)
            compare(button.text, "Quit")
            mouseClick(button)
            verify(!button.enabled)
            tryVerify(() => requests(widB, "QUIT").length === 1, 3000)
            // the window dies without answering another probe
            windowSetup.stopFakeWindow(widB)
            tryCompare(button, "enabled", true, 3000)
            tryCompare(button, "text", "Start")
        }

        function test_contextMenu() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(1)
            const row = rowOf(0)
            const menu = part(row, "subWindowContextMenu")
            mouseClick(row, 2, 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            compare(menu.count, 2)
            compare(menu.itemAt(0).text, "Edit Properties")
            compare(menu.itemAt(1).text, "Start Sub Window")
            menu.close()
            tryCompare(menu, "visible", false)

            verify(windowSetup.startFakeWindow(widA))
            tryCompare(row, "isRunning", true, 3000)
            let previous = null
            for (let i = 0; i < 2; ++i) {
                mouseClick(row, 2, 2, Qt.RightButton)
                tryCompare(menu, "opened", true)
                compare(menu.count, 3)
                compare(menu.itemAt(1).text, "Quit Sub Window")
                const subMenu = menu.menuAt(2)
                verify(subMenu)
                compare(subMenu.windowId, widA)
                verify(subMenu !== previous)
                previous = subMenu
                menu.close()
                tryCompare(menu, "visible", false)
                compare(menu.count, 2)
            }
            // the first entry toggles the view
            mouseClick(row, 2, 2, Qt.RightButton)
            tryCompare(menu, "opened", true)
            mouseClick(menu.itemAt(0))
            verify(row.editMode)
        }

        // a window that will not stop is reported on its row, which keeps it listed as running
        function test_stopFailureShowsOnTheRow_data() {
            return [
                { tag: "delete", button: "deleteButton", message: "The sub window did not stop, so it was not deleted." },
                { tag: "quit", button: "startStopButton", message: "The sub window did not stop." }
            ]
        }

        function test_stopFailureShowsOnTheRow(data) {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.startFakeWindow(widA))
            openList(1)
            const row = rowOf(0)
            tryVerify(() => row.isRunning, 10000)
            edit(row)
            const message = part(row, "stopFailureMessage")
            compare(message.implicitHeight, 0)
            const height = row.implicitHeight
            mouseClick(part(row, data.button))
            // what the window manager reports when the window is still running after its rounds
            windowManager.failedToStopWindowProcess(widA)
            tryCompare(findChild(message, "messageLabel"), "text", data.message)
            tryVerify(() => row.implicitHeight > height, 2000, "the row makes room for the message")
            compare(subWindowItemModel.itemCount, 1)
            verify(part(row, "startStopButton").enabling)
            // another window's report is not this row's
            windowManager.failedToStopWindowProcess(widB)
            compare(findChild(message, "messageLabel").text, data.message)
        }

        function test_deleteStoppedWindow() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widB, "Beta", Qt.rect(0, 0, 400, 300), 0, false, false))
            openList(2)
            const row = rowOf(1)
            edit(row)
            mouseClick(part(row, "deleteButton"))
            compare(subWindowItemModel.itemCount, 1)
            compare(Object.keys(windowSetup.storedRow(widB)).length, 0)
            verify(Object.keys(windowSetup.storedRow(widA)).length > 0)
        }
    }
}
