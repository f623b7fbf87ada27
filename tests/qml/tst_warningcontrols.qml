import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The warning line, the busy ring, the themed menu item and the separator.
Item {
    id: root
    width: 400
    height: 400

    Item {
        id: themed
        width: 400
        height: 400
        Universal.theme: Universal.Dark

        Column {
            MessageWithAnimationItem {
                id: message
                width: 300
                message: "Not found."
            }

            WaitingCircle {
                id: ring
                running: false
            }

            CMenuItem {
                id: menuItem
                width: 200
                text: "Item"
            }

            HorizontalLine {
                id: line
            }
        }
    }

    TestCase {
        id: testCase
        name: "WarningControls"
        when: windowShown

        function label() {
            return findChild(message, "messageLabel")
        }

        function cleanup() {
            message.isShown = false
            tryCompare(label(), "text", "", 2000)
            ring.running = false
            themed.Universal.theme = Universal.Dark
            Utils.theme = Universal.Dark
            menuItem.enabled = true
            mouseMove(root, 390, 390)
        }

        function close(a, b) {
            return Math.abs(a.r - b.r) < 0.01 && Math.abs(a.g - b.g) < 0.01 && Math.abs(a.b - b.b) < 0.01
                    && Math.abs(a.a - b.a) < 0.01
        }

        function test_fastToggles_data() {
            return [
                { tag: "ends shown", states: [true, false, true, false, true] },
                { tag: "ends hidden", states: [true, false, true, false, true, false] }
            ]
        }

        function test_fastToggles(data) {
            // toggled within one fade; the end state must hold however slow the machine
            for (const shown of data.states) {
                message.isShown = shown
                wait(0)
            }
            const last = data.states[data.states.length - 1]
            if (last) {
                tryCompare(label(), "opacity", 1, 2000)
                compare(label().text, "Not found.")
                tryCompare(message, "implicitHeight", label().height, 1000)
                verify(message.implicitHeight > 0)
            } else {
                tryCompare(label(), "text", "", 2000)
                compare(label().opacity, 0)
                tryCompare(message, "implicitHeight", 0, 1000)
            }
            wait(300)
            compare(label().text, last ? "Not found." : "")
        }

        function test_secondFailureFadesOutAndIn() {
            message.isShown = true
            tryCompare(label(), "opacity", 1, 2000)
            let lowest = 1
            const watch = () => { lowest = Math.min(lowest, label().opacity) }
            label().opacityChanged.connect(watch)
            // the start button clears the warning, then the next failure sets it again
            message.isShown = false
            message.isShown = true
            tryVerify(() => lowest < 0.05, 1000, "faded out")
            tryCompare(label(), "opacity", 1, 2000)
            label().opacityChanged.disconnect(watch)
            compare(label().text, "Not found.")
        }

        function test_offDuringFadeIn() {
            message.isShown = true
            wait(60)
            message.isShown = false
            tryCompare(label(), "text", "", 2000)
            compare(label().opacity, 0)
        }

        function test_messageTakenWhenShowing() {
            message.isShown = true
            tryCompare(label(), "opacity", 1, 2000)
            message.message = "Other."
            wait(50)
            compare(label().text, "Not found.")
            message.isShown = false
            tryCompare(label(), "text", "", 2000)
            message.isShown = true
            tryCompare(label(), "text", "Other.")
            message.message = "Not found."
        }

        function test_warningColourFollowsTheme() {
            Utils.theme = Universal.Dark
            verify(close(label().color, Qt.rgba(1, 0.55, 0, 1)))
            Utils.theme = Universal.Light
            verify(close(label().color, Qt.rgba(1, 0.2, 0, 1)))
        }

        function test_ring() {
            const image = findChild(ring, "waitingCircleImage")
            compare(ring.visible, false)
            ring.running = true
            tryCompare(ring, "opacity", 1, 1000)
            verify(ring.visible)
            wait(150)
            verify(image.rotation > 0)
            compare(ring.width, 32)
            compare(ring.height, 32)
            const off = Date.now()
            ring.running = false
            wait(100)
            verify(ring.visible, "still fading")
            tryCompare(ring, "visible", false, 1000)
            verify(Date.now() - off >= 150)
            wait(250 - Math.min(250, Date.now() - off))
            compare(ring.visible, false)
            const angle = image.rotation
            wait(200)
            compare(image.rotation, angle, "no rotation while invisible")
            ring.running = true
            tryVerify(() => ring.visible)
            verify(image.rotation < 120, "starts again at 0: " + image.rotation)
        }

        function test_ringPicture() {
            const image = findChild(ring, "waitingCircleImage")
            themed.Universal.theme = Universal.Dark
            compare(image.source.toString(), "qrc:/images/waiting_circle2_white.svg")
            themed.Universal.theme = Universal.Light
            compare(image.source.toString(), "qrc:/images/waiting_circle2_black.svg")
            compare(image.status, Image.Ready)
        }

        function test_menuItemShades_data() {
            return [
                { tag: "dark normal", theme: Universal.Dark, pointer: "none", colour: Qt.rgba(0, 0, 0, 0.5) },
                { tag: "dark hover", theme: Universal.Dark, pointer: "hover", colour: Qt.rgba(1, 1, 1, 0.1) },
                { tag: "dark pressed", theme: Universal.Dark, pointer: "press", colour: Qt.rgba(1, 1, 1, 0.2) },
                { tag: "light normal", theme: Universal.Light, pointer: "none", colour: Qt.rgba(1, 1, 1, 0.5) },
                { tag: "light hover", theme: Universal.Light, pointer: "hover", colour: Qt.rgba(0, 0, 0, 0.1) },
                { tag: "light pressed", theme: Universal.Light, pointer: "press", colour: Qt.rgba(0, 0, 0, 0.2) },
                { tag: "disabled hover", theme: Universal.Dark, pointer: "hover", disabled: true,
                  colour: Qt.rgba(0, 0, 0, 0.5) },
                { tag: "disabled pressed", theme: Universal.Light, pointer: "press", disabled: true,
                  colour: Qt.rgba(1, 1, 1, 0.5) }
            ]
        }

        function test_menuItemShades(data) {
            themed.Universal.theme = data.theme
            menuItem.enabled = !data.disabled
            const background = menuItem.background
            if (data.pointer !== "none")
                mouseMove(menuItem, 20, menuItem.height / 2)
            if (data.pointer === "press")
                mousePress(menuItem, 20, menuItem.height / 2)
            tryVerify(() => close(background.color, data.colour), 1000,
                      "shade " + background.color + " want " + data.colour)
            if (data.pointer === "press")
                mouseRelease(menuItem, 20, menuItem.height / 2)
        }

        function test_horizontalLine_data() {
            return [ { tag: "dark", theme: Universal.Dark }, { tag: "light", theme: Universal.Light } ]
        }

        function test_horizontalLine(data) {
            Utils.theme = data.theme
            compare(line.width, 250)
            compare(line.height, 1)
            const expected = Utils.getThemeForegroundColor()
            expected.a = 0.5
            verify(close(line.color, expected), line.color + " " + expected)
        }
    }
}
