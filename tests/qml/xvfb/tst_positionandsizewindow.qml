import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The position-and-size tool window on a real X display without a window manager, opened by a
// position-and-size box whose target is the test's window, with the program's settings record,
// controller and tool-window manager.
Item {
    id: root
    width: 800
    height: 600

    PositionAndSizeBox {
        id: box
        target: root.Window.window
    }

    TestCase {
        id: testCase
        name: "PositionAndSizeWindow"
        when: windowShown

        readonly property bool onX: Qt.platform.pluginName === "xcb"
        property var windows: []

        function initTestCase() {
            if (!onX)
                return
            verify(settingsSetup.publish())
            verify(windowSetup.publish())
        }

        function cleanupTestCase() {
            if (!onX)
                return
            windowSetup.unpublish()
            settingsSetup.unpublish()
        }

        // the offscreen runner finds this file too
        function init() {
            if (!onX)
                skip("needs a real display (Xvfb)")
        }

        function cleanup() {
            for (const w of windows)
                w.destroy()
            windows = []
            wait(0)
            root.Window.window.Universal.theme = Universal.Dark
            if (appconfig)
                appconfig.name = ""
        }

        function item(w, name) {
            return findChild(w.contentItem, name)
        }

        // a tool window from the box, shown at (x, y)
        function openAt(x, y) {
            const w = box.openToolWindow()
            verify(w)
            windows.push(w)
            tryVerify(() => w.visible && !w.isFirstShown, 5000)
            w.x = x
            w.y = y
            tryCompare(w, "x", x, 30000)
            tryCompare(w, "y", y, 30000)
            w.update()
            verify(waitForRendering(w.contentItem, 5000))
            return w
        }

        // press at (lx, ly) in the window, drag by (dx, dy) in global terms, release
        function drag(w, lx, ly, dx, dy) {
            const startX = w.x + lx
            const startY = w.y + ly
            mousePress(w.contentItem, lx, ly, Qt.LeftButton)
            const steps = 5
            for (let i = 1; i <= steps; ++i) {
                mouseMove(w.contentItem, startX + dx * i / steps - w.x, startY + dy * i / steps - w.y,
                          -1, Qt.LeftButton)
            }
            mouseRelease(w.contentItem, startX + dx - w.x, startY + dy - w.y, Qt.LeftButton)
        }

        function test_threeClicksGiveThreeToolWindows() {
            const button = findChild(box, "openWindowButton")
            for (let i = 1; i <= 3; ++i) {
                mouseClick(button)
                tryVerify(() => windowSetup.windowsNamed("PositionAndSizeWindow").length === i, 5000)
                const newest = windowSetup.windowsNamed("PositionAndSizeWindow")[0]
                windows.push(newest)
                tryVerify(() => newest.visible && !newest.isFirstShown, 5000)
            }
            for (const w of windows) {
                compare(w.visible, true)
                compare(windowSetup.windowLevel(w), 25)
                compare(w.target, root.Window.window)
                compare(w.config, appconfig)
                compare(w.width, 380)
                compare(w.height, 260)
                compare(w.minimumWidth, 320)
                compare(w.minimumHeight, 230)
            }
            verify(windows[0] !== windows[1] && windows[1] !== windows[2] && windows[0] !== windows[2])
        }

        function test_frameAndTitle_data() {
            return [
                { tag: "top edge past the minimum", lx: 190, ly: 2, dx: 0, dy: 100,
                  rect: Qt.rect(300, 230, 380, 230) },
                { tag: "top edge upwards", lx: 190, ly: 2, dx: 0, dy: -40,
                  rect: Qt.rect(300, 160, 380, 300) },
                { tag: "left edge past the minimum", lx: 2, ly: 130, dx: 150, dy: 0,
                  rect: Qt.rect(360, 200, 320, 260) },
                { tag: "bottom edge past the minimum", lx: 190, ly: 258, dx: 0, dy: -100,
                  rect: Qt.rect(300, 200, 380, 230) },
                { tag: "bottom-right corner", lx: 378, ly: 258, dx: 50, dy: 40,
                  rect: Qt.rect(300, 200, 430, 300) },
                { tag: "top-left corner", lx: 2, ly: 2, dx: -20, dy: -10,
                  rect: Qt.rect(280, 190, 400, 270) },
                { tag: "title", lx: 100, ly: 20, dx: 60, dy: 30,
                  rect: Qt.rect(360, 230, 380, 260) },
                { tag: "strip under the title", lx: 100, ly: 40, dx: 50, dy: 50,
                  rect: Qt.rect(300, 200, 380, 260) },
            ]
        }

        function test_frameAndTitle(data) {
            const w = openAt(300, 200)
            drag(w, data.lx, data.ly, data.dx, data.dy)
            tryCompare(w, "x", data.rect.x, 30000)
            tryCompare(w, "y", data.rect.y, 30000)
            tryCompare(w, "width", data.rect.width, 30000)
            tryCompare(w, "height", data.rect.height, 30000)
            wait(50)
            compare(Qt.rect(w.x, w.y, w.width, w.height), data.rect)
        }

        function test_cursorShapes_data() {
            return [
                { tag: "top-left", lx: 2, ly: 2, shape: Qt.SizeFDiagCursor },
                { tag: "bottom-right", lx: 378, ly: 258, shape: Qt.SizeFDiagCursor },
                { tag: "top-right", lx: 378, ly: 2, shape: Qt.SizeBDiagCursor },
                { tag: "bottom-left", lx: 2, ly: 258, shape: Qt.SizeBDiagCursor },
                { tag: "left", lx: 2, ly: 130, shape: Qt.SizeHorCursor },
                { tag: "bottom", lx: 190, ly: 258, shape: Qt.SizeVerCursor },
                { tag: "strip", lx: 100, ly: 40, shape: Qt.ArrowCursor },
            ]
        }

        function test_cursorShapes(data) {
            const w = openAt(300, 200)
            mouseMove(w.contentItem, data.lx, data.ly)
            tryCompare(item(w, "baseArea"), "cursorShape", data.shape, 30000)
        }

        function test_keysHide_data() {
            return [
                { tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier, spinBox: false, hides: true },
                { tag: "Escape in a spin box", key: Qt.Key_Escape, modifiers: Qt.NoModifier, spinBox: true,
                  hides: true },
                { tag: "Ctrl+W", key: Qt.Key_W, modifiers: Qt.ControlModifier, spinBox: false, hides: true },
                { tag: "Ctrl+Escape", key: Qt.Key_Escape, modifiers: Qt.ControlModifier, spinBox: false,
                  hides: false },
                { tag: "W", key: Qt.Key_W, modifiers: Qt.NoModifier, spinBox: false, hides: false },
            ]
        }

        function test_keysHide(data) {
            const w = openAt(300, 200)
            w.requestActivate()
            tryVerify(() => w.active, 5000)
            if (data.spinBox) {
                const field = item(w, "leftSpinBox").contentItem
                field.forceActiveFocus()
                verify(field.activeFocus)
            } else {
                tryVerify(() => item(w, "mainRect").activeFocus)
            }
            windowSetup.sendKey(w, data.key, data.modifiers)
            if (data.hides) {
                tryCompare(w, "visible", false, 30000)
            } else {
                wait(50)
                verify(w.visible)
            }
        }

        function test_closeButtons_data() {
            return [ { tag: "title bar", button: "closeButton1" }, { tag: "bottom", button: "closeButton2" } ]
        }

        function test_closeButtons(data) {
            const w = openAt(300, 200)
            mouseClick(item(w, data.button))
            tryCompare(w, "visible", false, 30000)
        }

        function test_titleFollowsTheName() {
            const w = openAt(300, 200)
            compare(w.title, "Vistrela")
            appconfig.name = "Lobby"
            compare(w.title, "Vistrela - Lobby")
            compare(item(w, "titleLabel").text, "Vistrela - Lobby")
            appconfig.name = ""
            compare(w.title, "Vistrela")
            w.config = null
            compare(w.title, "Vistrela")
        }

        function test_themeFollowsTheTarget() {
            const w = openAt(300, 200)
            const host = root.Window.window
            host.Universal.theme = Universal.Light
            compare(w.Universal.theme, Universal.Light)
            host.Universal.theme = Universal.Dark
            compare(w.Universal.theme, Universal.Dark)
            host.Universal.theme = Universal.Light
            w.target = null
            compare(w.Universal.theme, Universal.Dark)
        }

        function test_pressCommitsTheTypedValueFirst() {
            const w = openAt(300, 200)
            const field = item(w, "widthSpinBox").contentItem
            field.forceActiveFocus()
            field.selectAll()
            field.insert(0, "100")
            field.remove(3, field.length)
            compare(field.text, "100")
            mousePress(w.contentItem, 100, 40)
            mouseRelease(w.contentItem, 100, 40)
            verify(!field.activeFocus)
            compare(root.Window.window.width, 250)
            compare(item(w, "widthSpinBox").value, 250)
            root.Window.window.width = 800
        }
    }
}
