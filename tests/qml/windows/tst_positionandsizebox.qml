import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import Vistrela 2.0
import ".."

// The position-and-size box on one offscreen screen of 1440 x 900 at (0, 0), with the program's
// controller acting on the test's window ("rootWindow").
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    Button { id: before; text: "before" }
    Button { id: after; text: "after"; x: 100 }

    Window {
        id: smallWindow
        width: 200
        height: 180
    }

    // a window as the player's: its controller takes every rectangle meant for it
    Window {
        id: controlledWindow
        width: 400
        height: 300
        property var asked: []
        readonly property QtObject controller: QtObject {
            function setWindowRect(rect) { controlledWindow.asked.push(rect) }
        }
    }

    Component {
        id: boxComponent
        PositionAndSizeBox {
            y: 60
            width: 700
            fillWidth: true
            keyNavigationPrev: before
            keyNavigationNext: after
        }
    }

    TestCase {
        id: testCase
        name: "PositionAndSizeBox"
        when: windowShown
        // only the 1440 x 900 runner (tst_qml_windows_1440) runs these; the other runners find the file too
        readonly property bool runnerFits: Qt.application.screens.length === 1
                                           && Qt.application.screens[0].width === 1440

        property var boxes: []

        function initTestCase() {
            if (!runnerFits)
                return
            verify(settingsSetup.publish())
            verify(windowSetup.publish())
            host.rootWindow.objectName = "rootWindow"
            // the player's window is frameless; offscreen gives other windows a frame
            host.rootWindow.flags |= Qt.FramelessWindowHint
        }

        function cleanupTestCase() {
            if (!runnerFits)
                return
            windowSetup.unpublish()
            settingsSetup.unpublish()
        }

        function init() {
            if (!runnerFits)
                skip("needs the 1440 x 900 runner")
        }

        function cleanup() {
            for (const box of boxes)
                box.destroy()
            boxes = []
        }

        function createBox(properties) {
            const box = boxComponent.createObject(host, properties || {})
            verify(box)
            boxes.push(box)
            return box
        }

        function part(box, name) {
            const found = findChild(box, name)
            verify(found, name)
            return found
        }

        // a window kept below the smallest size (by a screen smaller than it) is shown at the smallest
        // size and left as it is; a step up from there resizes it
        function test_smallTargetShownAtMinimum() {
            smallWindow.width = 200
            smallWindow.height = 180
            const box = createBox({ target: smallWindow, enabled: false })
            compare(part(box, "widthSpinBox").value, 250)
            compare(part(box, "heightSpinBox").value, 250)
            compare(smallWindow.width, 200)
            compare(smallWindow.height, 180)
            box.enabled = true
            part(box, "widthSpinBox").increase()
            compare(smallWindow.width, 251)
            compare(smallWindow.height, 180)
            smallWindow.height = 250
        }

        function test_noTarget() {
            const box = createBox()
            compare(part(box, "leftSpinBox").value, 0)
            compare(part(box, "topSpinBox").value, 0)
            compare(part(box, "widthSpinBox").value, 250)
            compare(part(box, "heightSpinBox").value, 250)
        }

        function test_typedWidthBelowMinimum() {
            smallWindow.width = 400
            const box = createBox({ target: smallWindow })
            const spin = part(box, "widthSpinBox")
            compare(spin.value, 400)
            spin.contentItem.forceActiveFocus()
            spin.contentItem.selectAll()
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_0)
            keyClick(Qt.Key_0)
            compare(smallWindow.width, 400)
            // a press outside the box
            box.onBackgroundPressed()
            verify(part(box, "moveToTopLeftButton").activeFocus)
            compare(spin.value, 250)
            compare(smallWindow.width, 250)
        }

        function test_typedSizeGoesThroughTheController() {
            controlledWindow.asked = []
            const box = createBox({ target: controlledWindow })
            const spin = part(box, "widthSpinBox")
            spin.value = 2147483647
            compare(controlledWindow.width, 400)
            compare(controlledWindow.asked.length, 1)
            compare(controlledWindow.asked[0].width, 2147483647)
            compare(controlledWindow.asked[0].height, 300)
        }

        function test_moveTo_data() {
            return [
                { tag: "Top-Left", button: "moveToTopLeftButton", rect: [0, 0, 720, 450] },
                { tag: "Top-Right", button: "moveToTopRightButton", rect: [720, 0, 720, 450] },
                { tag: "Bottom-Left", button: "moveToBottomLeftButton", rect: [0, 450, 720, 450] },
                { tag: "Bottom-Right", button: "moveToBottomRightButton", rect: [720, 450, 720, 450] },
                { tag: "Center", button: "moveToCenterButton", rect: [245, 153, 950, 594] },
            ]
        }

        function test_moveTo(data) {
            const window = host.rootWindow
            window.x = 10
            window.y = 20
            window.width = 800
            window.height = 600
            const box = createBox({ target: window })
            mouseClick(part(box, data.button))
            tryCompare(window, "x", data.rect[0])
            tryCompare(window, "y", data.rect[1])
            tryCompare(window, "width", data.rect[2])
            tryCompare(window, "height", data.rect[3])
            tryCompare(part(box, "leftSpinBox"), "value", data.rect[0])
            tryCompare(part(box, "topSpinBox"), "value", data.rect[1])
            tryCompare(part(box, "widthSpinBox"), "value", data.rect[2])
            tryCompare(part(box, "heightSpinBox"), "value", data.rect[3])
            window.width = 800
            window.height = 600
        }

        SignalSpy {
            id: xSpy
            target: smallWindow
            signalName: "xChanged"
        }

        function test_twoBoxesFollowEachOther() {
            smallWindow.x = 100
            const first = createBox({ target: smallWindow })
            const second = createBox({ target: smallWindow, y: 300 })
            xSpy.clear()
            part(first, "leftSpinBox").increase()
            compare(smallWindow.x, 101)
            compare(part(second, "leftSpinBox").value, 101)
            part(second, "leftSpinBox").increase()
            compare(part(first, "leftSpinBox").value, 102)
            compare(xSpy.count, 2)
        }

        function test_tabChain_data() {
            return [
                { tag: "open button shown", open: true },
                { tag: "open button hidden", open: false },
            ]
        }

        function test_tabChain(data) {
            const box = createBox({ openWindowButtonEnabled: data.open })
            box.Window.window.update()
            waitForRendering(box)
            const spin = name => part(box, name).contentItem
            let chain = [part(box, "moveMenuButton")]
            if (data.open)
                chain.push(part(box, "openWindowButton"))
            chain = chain.concat([spin("leftSpinBox"), spin("widthSpinBox"), spin("topSpinBox"),
                                  spin("heightSpinBox"), part(box, "moveToTopLeftButton"),
                                  part(box, "moveToTopRightButton"), part(box, "moveToCenterButton"),
                                  part(box, "moveToBottomLeftButton"), part(box, "moveToBottomRightButton"), after])
            compare(box.firstItem, chain[0])
            compare(box.lastItem, chain[chain.length - 2])
            chain[0].forceActiveFocus()
            for (let i = 1; i < chain.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(chain[i].activeFocus, "Tab step " + i + ": " + root.Window.activeFocusItem)
            }
            for (let i = chain.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Backtab)
                verify(chain[i].activeFocus, "Backtab step " + i + ": " + root.Window.activeFocusItem)
            }
            keyClick(Qt.Key_Backtab)
            verify(before.activeFocus)
        }
    }
}
