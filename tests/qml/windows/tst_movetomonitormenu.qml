import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0
import ".."

// The move-to-monitor menu on two offscreen screens, Left (0, 0, 1920 x 1080) and Right
// (1920, 0, 1440 x 900), with the program's screen model, controller and window manager.
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    Item {
        id: opener
        width: 10
        height: 10
    }

    TestCase {
        id: testCase
        name: "MoveToMonitorMenu"
        when: windowShown
        // only the two-screen runner (tst_qml_windows) runs these; tst_qml finds the file too
        readonly property bool runnerFits: Qt.application.screens.length === 2

        readonly property string wid: "WID000000011"
        property var menu: null

        function initTestCase() {
            if (!runnerFits)
                return
            verify(settingsSetup.publish())
            verify(windowSetup.publish())
            host.rootWindow.objectName = "rootWindow"
        }

        function cleanupTestCase() {
            if (!runnerFits)
                return
            windowSetup.unpublish()
            settingsSetup.unpublish()
        }

        function init() {
            if (!runnerFits)
                skip("needs the two-screen runner")
        }

        function cleanup() {
            if (menu) {
                menu.close()
                menu.destroy()
                menu = null
            }
        }

        function createMenu(properties) {
            const component = Qt.createComponent("qrc:/qt/qml/Vistrela/qml_qt6/qml/MoveToMonitorMenu.qml")
            compare(component.status, Component.Ready, component.errorString())
            menu = component.createObject(root, properties || {})
            verify(menu)
            compare(menu.count, 2)
            return menu
        }

        function openMenu() {
            menu.open()
            tryVerify(() => menu.opened)
        }

        // puts the opener's top-left corner at the global point (x, y)
        function placeOpener(x, y) {
            const origin = root.mapToGlobal(0, 0)
            opener.x = x - origin.x
            opener.y = y - origin.y
            const placed = opener.mapToGlobal(0, 0)
            compare(placed.x, x)
            compare(placed.y, y)
        }

        function test_thisMonitor_data() {
            return [
                { tag: "on the shared border", x: 1920, y: 100,
                  texts: ["This Monitor\n (0, 0) (1920x1080)", "This Monitor\n (1920, 0) (1440x900)"] },
                { tag: "on Right", x: 2500, y: 100,
                  texts: ["Left\n (0, 0) (1920x1080)", "This Monitor\n (1920, 0) (1440x900)"] },
                { tag: "on Left's last column", x: 1919, y: 1080,
                  texts: ["This Monitor\n (0, 0) (1920x1080)", "Right\n (1920, 0) (1440x900)"] },
                { tag: "on no monitor", x: 4000, y: 2000,
                  texts: ["Left\n (0, 0) (1920x1080)", "Right\n (1920, 0) (1440x900)"] },
            ]
        }

        function test_thisMonitor(data) {
            placeOpener(data.x, data.y)
            createMenu({ targetItem: opener })
            openMenu()
            compare(menu.menuPos, Qt.point(data.x, data.y))
            compare(menu.itemAt(0).text, data.texts[0])
            compare(menu.itemAt(1).text, data.texts[1])
        }

        function test_withoutTargetTheOriginDecides() {
            placeOpener(2500, 100)
            createMenu({ windowId: wid })
            openMenu()
            compare(menu.menuPos, Qt.point(0, 0))
            compare(menu.itemAt(0).text, "This Monitor\n (0, 0) (1920x1080)")
            compare(menu.itemAt(1).text, "Right\n (1920, 0) (1440x900)")
            compare(menu.title, "Move to Monitor")
        }

        function test_triggerMovesTheSubWindow() {
            verify(windowSetup.insertSubWindow(wid, "Alpha", Qt.rect(10, 10, 400, 300), 0, false, false))
            verify(windowSetup.startFakeWindow(wid))
            windowManager.loadSubWindowConfigs()
            tryCompare(subWindowItemModel, "itemCount", 1)
            createMenu({ windowId: wid })
            openMenu()
            mouseClick(menu.itemAt(1))
            tryVerify(() => windowSetup.fakeRequests(wid).indexOf("MOVE_TO_SCREEN 1920,0") >= 0, 3000,
                      JSON.stringify(windowSetup.fakeRequests(wid)))
            windowManager.pauseSubWindowMonitor()
            windowSetup.stopFakeWindow(wid)
        }

        function test_triggerMovesThisWindow() {
            const window = host.rootWindow
            window.x = 100
            window.y = 100
            createMenu({ targetItem: opener })
            openMenu()
            mouseClick(menu.itemAt(1))
            // centred on Right
            tryCompare(window, "x", 1920 + Math.trunc((1440 - window.width) / 2), 3000)
            window.x = 100
            window.y = 100
        }
    }
}
