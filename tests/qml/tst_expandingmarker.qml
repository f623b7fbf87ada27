import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

Item {
    id: host
    width: 400
    height: 300
    Universal.theme: Universal.Dark

    TestCase {
        id: testCase
        name: "ExpandingMarker"
        when: windowShown

        Component {
            id: markerComponent
            ExpandingMarker {
                x: 20
                y: 20
                text: "Details"
            }
        }

        function makeMarker() {
            const marker = createTemporaryObject(markerComponent, host)
            verify(marker)
            return marker
        }

        function cleanup() {
            host.Universal.theme = Universal.Dark
            settingsSetup.installTranslation("")
        }

        function arrow(marker) {
            return findChild(marker, "expandingImg")
        }

        function test_clickFlipsAndLeavesEntered() {
            const marker = makeMarker()
            const tip = findChild(marker, "toolTip")
            compare(marker.state, "normal")
            compare(tip.text, "Expand")
            mouseMove(marker, 10, 10)
            compare(marker.state, "entered")
            // shown after its delay
            verify(!tip.visible)
            tryCompare(tip, "visible", true, 3000)
            compare(marker.border.color, marker.borderColor)
            mousePress(marker, 10, 10)
            compare(marker.state, "pressed")
            verify(!tip.visible)
            mouseRelease(marker, 10, 10)
            verify(marker.expanded)
            compare(marker.state, "entered")
            tryCompare(marker, "color", marker.enteredColor)
            tryCompare(arrow(marker), "rotation", 90, 1000)
            compare(tip.text, "Collapse")
            verify(!tip.visible)
            mouseClick(marker, 10, 10)
            verify(!marker.expanded)
            tryCompare(arrow(marker), "rotation", 0, 1000)
            mouseMove(host, 300, 250)
            compare(marker.state, "normal")
            verify(!tip.visible)
        }

        function test_pressReleasedOutside() {
            const marker = makeMarker()
            const spy = createTemporaryObject(spyComponent, testCase, { target: marker })
            mouseMove(marker, 10, 10)
            mousePress(marker, 10, 10)
            mouseMove(host, 300, 250)
            mouseRelease(host, 300, 250)
            verify(marker.expanded)
            compare(spy.count, 1)
            compare(marker.state, "normal")
            tryCompare(marker, "color", marker.normalColor)
            compare(marker.border.color, marker.normalColor)
        }

        function test_rightButtonDoesNothing() {
            const marker = makeMarker()
            mouseClick(marker, 10, 10, Qt.RightButton)
            verify(!marker.expanded)
        }

        Component {
            id: spyComponent
            SignalSpy { signalName: "expandedChanged" }
        }

        function test_toggleTurnsOnlyTheArrow_data() {
            return [
                { tag: "toggle()", useToggle: true },
                { tag: "write", useToggle: false }
            ]
        }

        function test_toggleTurnsOnlyTheArrow(data) {
            const marker = makeMarker()
            const tip = findChild(marker, "toolTip")
            const colour = marker.color
            const border = marker.border.color
            if (data.useToggle)
                marker.toggle()
            else
                marker.expanded = true
            verify(marker.expanded)
            compare(arrow(marker).state, "expanded")
            tryCompare(arrow(marker), "rotation", 90, 1000)
            compare(tip.text, "Collapse")
            compare(marker.state, "normal")
            compare(marker.color, colour)
            compare(marker.border.color, border)
            marker.toggle()
            verify(!marker.expanded)
            tryCompare(arrow(marker), "rotation", 0, 1000)
        }

        function test_sizes() {
            const marker = makeMarker()
            const label = findChild(marker, "label")
            verify(label.width > 0)
            compare(marker.height, 24)
            compare(arrow(marker).width, 16)
            compare(arrow(marker).height, 16)
            compare(arrow(marker).sourceSize, Qt.size(16, 16))
            compare(marker.implicitWidth, 16 + label.width + 12)
            compare(arrow(marker).x, 4)
            compare(label.x, 4 + 16 + 4)
            marker.text = "A much longer heading text"
            compare(marker.implicitWidth, 16 + label.width + 12)
        }

        function test_themeSwapsIconAndColours() {
            const marker = makeMarker()
            compare(arrow(marker).source, "qrc:/images/toright_white.svg")
            tryCompare(arrow(marker), "status", Image.Ready)
            compare(marker.enteredColor, Qt.rgba(1, 1, 1, 0.1))
            compare(marker.borderColor, Qt.rgba(1, 1, 1, 0.4))
            compare(marker.pressedColor, Qt.rgba(1, 1, 1, 0.3))
            compare(marker.normalColor, Qt.rgba(1, 1, 1, 0))
            host.Universal.theme = Universal.Light
            compare(arrow(marker).source, "qrc:/images/toright_black.svg")
            tryCompare(arrow(marker), "status", Image.Ready)
            compare(marker.enteredColor, Qt.rgba(0, 0, 0, 0.1))
            compare(marker.borderColor, Qt.rgba(0, 0, 0, 0.4))
            compare(marker.pressedColor, Qt.rgba(0, 0, 0, 0.3))
            compare(marker.normalColor, Qt.rgba(0, 0, 0, 0))
            compare(marker.color, Qt.rgba(0, 0, 0, 0))
        }

        function test_japaneseTooltip() {
            const marker = makeMarker()
            const tip = findChild(marker, "toolTip")
            verify(settingsSetup.installTranslation("ja"))
            compare(tip.text, "展開")
            marker.toggle()
            compare(tip.text, "縮小")
        }
    }
}
