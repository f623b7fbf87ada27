import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import QtTest
import Vistrela 2.0
import ".."

// The sub-window list inside a stand-in of the settings page (the frame's flickable, tool layer and
// Window page ids), on the program's window manager and a temp settings database.
Item {
    id: root
    width: 800
    height: 600

    property real controlLeftSpace: 20

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    QtObject {
        id: marker
        property bool expanded: false
    }

    Item {
        id: configPageWindow
        anchors.fill: parent
    }

    Flickable {
        id: configPageFlickable
        anchors.fill: parent
        contentWidth: width
        contentHeight: pageColumn.height
        ColumnLayout {
            id: pageColumn
            width: 700
            Item {
                Layout.preferredHeight: 200
                Layout.preferredWidth: 10
            }
            SubWindowManager {
                id: subWindowManager
                marker: marker
            }
            Item {
                Layout.preferredHeight: 2000
                Layout.preferredWidth: 10
            }
        }
    }

    Item {
        id: configPageToolLayer
        anchors.fill: parent
    }

    TestCase {
        id: testCase
        name: "SubWindowManager"
        when: windowShown
        // only the two-screen runner (tst_qml_windows) runs these; tst_qml finds the file too
        readonly property bool runnerFits: Qt.application.screens.length === 2

        readonly property string widA: "WID000000011"
        readonly property string widB: "WID000000012"
        readonly property string widC: "WID000000013"
        readonly property string widD: "WID000000014"

        function init() {
            if (!runnerFits)
                skip("needs the two-screen runner")
            verify(settingsSetup.publish())
            verify(windowSetup.publish())
        }

        function cleanup() {
            marker.expanded = false
            tryCompare(subWindowManager, "opacity", 0)
            configPageFlickable.contentY = 0
            configPageWindow.visible = true
            windowSetup.unpublish()
            settingsSetup.unpublish()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function listView() {
            return part(subWindowManager, "subWinMgrListView")
        }

        function open(count) {
            marker.expanded = true
            tryCompare(subWindowItemModel, "itemCount", count)
            tryCompare(listView(), "count", count)
            tryCompare(subWindowManager, "opacity", 1)
        }

        function test_countAndStripes() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widB, "Beta", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widC, "Gamma", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widD, "Delta", Qt.rect(0, 0, 400, 300), 0, false, false, false))
            verify(!subWindowManager.visible)
            open(3)
            const header = part(part(subWindowManager, "toolItemInContent").item, "subWindowCountLabel")
            compare(header.text, "Number of Sub Windows: <b>3</b>")
            for (let i = 0; i < 3; ++i) {
                const stripe = part(listView().itemAtIndex(i), "subWinMgrItemDelegatePane").color
                if (i % 2 === 0)
                    verify(Math.abs(stripe.a - 0.1) < 0.01, "row " + i)
                else
                    compare(stripe.a, 0, "row " + i)
            }
        }

        function test_focusFrameGlides() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.insertSubWindow(widB, "Beta", Qt.rect(0, 0, 400, 300), 0, false, false))
            open(2)
            const view = listView()
            const first = view.itemAtIndex(0)
            const second = view.itemAtIndex(1)
            first.setFocus(true)
            compare(view.focusedRect.y - 16, first.y)
            mouseClick(part(second, "subWinMgrItemDelegateMain"), 4, 4)
            compare(view.focusedRect.y - 16, second.y)
            compare(view.unFocusedRect.y - 16, first.y)
            const secondPane = part(second, "subWinMgrItemDelegatePane")
            compare(view.focusedRect.height, secondPane.height - 16)
            compare(part(first, "subWinMgrItemDelegatePane").state, "Unfocused")
            compare(secondPane.state, "focused")
            const frame = part(view, "movingRect")
            tryCompare(frame, "opacity", 1, 1000)
            tryCompare(frame, "y", second.y, 1000)
            tryCompare(frame, "opacity", 0, 1000)
            // focus leaving the list moves no frame
            second.setFocus(false)
            wait(50)
            compare(frame.opacity, 0)
        }

        function test_backgroundPressReachesTheRows() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            open(1)
            const row = part(listView().itemAtIndex(0), "subWinMgrItemDelegateMain")
            row.editMode = true
            tryCompare(part(row, "editView"), "opacity", 1)
            const field = part(row, "subWindowNameInputField")
            field.forceActiveFocus()
            verify(field.activeFocus)
            subWindowManager.onBackgroundPressed()
            verify(part(row, "windowStateComboBox").activeFocus)
        }

        function test_addMakesTheNewRowCurrent() {
            verify(windowSetup.insertSubWindow(widA, "New Sub Window", Qt.rect(0, 0, 400, 300), 0, false, false))
            open(1)
            const add = part(part(subWindowManager, "toolItemInContent").item, "addSubWindowButton")
            mouseClick(add)
            tryCompare(subWindowItemModel, "itemCount", 2, 5000)
            tryCompare(listView(), "currentIndex", 1)
            const item = listView().itemAtIndex(1)
            const row = part(item, "subWinMgrItemDelegateMain")
            verify(row.isFocus)
            verify(row.editMode)
            const wid = subWindowItemModel.data(subWindowItemModel.index(1, 0), 260)
            const name = windowSetup.storedRow(wid).Name
            verify(name.startsWith("New Sub Window") && name !== "New Sub Window", name)
            const pane = part(item, "subWinMgrItemDelegatePane")
            tryVerify(() => Qt.colorEqual(pane.border.color, listView().Universal.accent), 1000)
            compare(pane.border.width, 2)
            verify(configPageFlickable.contentY > 0)
            compare(configPageFlickable.contentY, item.mapToItem(configPageFlickable.contentItem, 0, 0).y)
        }

        function probes(wid) {
            return windowSetup.fakeRequests(wid).filter(r => r.startsWith("GET_RUNNING "))
        }

        function test_closedListProbesNothing() {
            verify(windowSetup.insertSubWindow(widA, "Alpha", Qt.rect(0, 0, 400, 300), 0, false, false))
            verify(windowSetup.startFakeWindow(widA))
            open(1)
            tryVerify(() => probes(widA).length > 0, 3000)
            marker.expanded = false
            // a probe already on its way may still arrive
            wait(300)
            windowSetup.clearFakeRequests(widA)
            wait(1000)
            compare(JSON.stringify(windowSetup.fakeRequests(widA)), "[]")
            marker.expanded = true
            tryVerify(() => probes(widA).length > 0, 3000)
        }

        function test_floatingHeader() {
            open(0)
            const strip = subWindowManager.toolAreaItemObject
            verify(strip)
            compare(strip.parent, configPageToolLayer)
            const header = part(subWindowManager, "toolItemInContent")
            const place = header.mapToItem(configPageFlickable.contentItem, 0, 0)
            const headerY = place.y
            // above the in-page header: the page frame lies 10 inside the tool layer, the header 4 inside the strip
            compare(place.x, root.controlLeftSpace)
            compare(strip.x, place.x + 6)
            configPageFlickable.contentY = headerY + 6
            verify(!strip.visible)
            configPageFlickable.contentY = headerY + 7
            verify(strip.visible)
            marker.expanded = false
            verify(!strip.visible)
            marker.expanded = true
            verify(strip.visible)
            configPageWindow.opacity = 0.5
            verify(!strip.visible)
            configPageWindow.opacity = 1
            verify(strip.visible)
            configPageWindow.visible = false
            verify(!strip.visible)
            configPageWindow.visible = true
            // made once
            marker.expanded = false
            marker.expanded = true
            compare(subWindowManager.toolAreaItemObject, strip)
        }
    }
}
