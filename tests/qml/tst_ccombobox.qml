import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// The chevron's geometry and the combo box's arrow strips and hover stepping.
Item {
    id: root
    width: 400
    height: 400

    Component {
        id: iconComponent
        ZibArrowIcon {}
    }

    Component {
        id: comboComponent
        CComboBox {
            textRole: "text"
            valueRole: "value"
        }
    }

    function entries(count) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push({ text: "entry " + i, value: i })
        return list
    }

    TestCase {
        name: "CComboBox"
        when: windowShown

        function test_icon_data() {
            return [
                { tag: "16x16", width: 16, height: 16, length: 11, x: 4.8, y: 4.8 },
                { tag: "12x8", width: 12, height: 8, length: 7, x: 3.6, y: 2.4 },
                { tag: "wide stroke", width: 16, height: 16, lineWidth: 3, length: 11, x: 5.8, y: 5.8 },
            ]
        }

        function test_icon(data) {
            const properties = { width: data.width, height: data.height }
            if (data.lineWidth)
                properties.lineWidth = data.lineWidth
            const icon = createTemporaryObject(iconComponent, root, properties)
            verify(icon)
            compare(icon.lineLength, data.length)
            const path = findChild(icon, "arrowPath")
            verify(path)
            const corner = path.pathElements[0]
            const end = path.pathElements[1]
            fuzzyCompare(corner.x, data.x, 1e-9)
            fuzzyCompare(corner.y, data.y, 1e-9)
            fuzzyCompare(path.startX - corner.x, data.length, 1e-9)
            compare(path.startY, corner.y)
            compare(end.x, corner.x)
            fuzzyCompare(end.y - corner.y, data.length, 1e-9)
        }

        function test_iconDirections() {
            const icon = createTemporaryObject(iconComponent, root)
            compare([icon.toUpper, icon.toRight, icon.toLower, icon.toLeft], [45, 135, 225, 315])
            const shape = findChild(icon, "arrowShape")
            compare(shape.rotation, 45)
            icon.direction = icon.toLeft
            compare(shape.rotation, 315)
            compare(icon.calculateDistance(1, 1, 4, 5), 5)
            icon.horizontalOffset = 3
            compare(shape.x, 3)
        }

        function openCombo(count) {
            const combo = createTemporaryObject(comboComponent, root, { model: entries(count), width: 200 })
            verify(combo)
            combo.popup.open()
            tryCompare(combo.popup, "opened", true)
            verify(combo.upperStrip && combo.lowerStrip)
            compare(combo.upperStrip.parent, combo.listView)
            return combo
        }

        function test_fittingListShowsNoStrip() {
            const combo = openCombo(3)
            compare(combo.scrollBar.size, 1)
            compare(combo.scrollBar.position, 0)
            verify(!combo.upperStrip.visible)
            verify(!combo.lowerStrip.visible)
            compare(combo.itemHeidhtRatio, 1 / 3)
        }

        function test_stripsAtTheEnds() {
            const combo = openCombo(60)
            verify(combo.scrollBar.size < 1)
            compare(combo.popup.topMargin, 32)
            compare(combo.popup.bottomMargin, 32)
            compare(combo.scrollBar.width, 8)
            verify(!combo.upperStrip.visible)
            verify(combo.lowerStrip.visible)
            compare(combo.lowerStrip.height, 12)
            compare(combo.lowerStrip.width, combo.listView.width - 2)
            compare(combo.lowerStrip.y + combo.lowerStrip.height, combo.listView.height - 1)
            compare(combo.upperStrip.y, 1)
            combo.scrollBar.position = 1 - combo.scrollBar.size
            verify(combo.upperStrip.visible)
            verify(!combo.lowerStrip.visible)
        }

        function test_hoverSteps() {
            const combo = openCombo(60)
            const bar = combo.scrollBar
            const strip = combo.lowerStrip
            const step = 1 / 60
            compare(combo.itemHeidhtRatio, step)
            const starts = createTemporaryQmlObject(
                "import QtTest; SignalSpy { signalName: 'started' }", root)
            starts.target = strip.scrollAnimation

            const begin = Date.now()
            mouseMove(strip, strip.width / 2, strip.height / 2)
            tryVerify(function() { return strip.hovered })
            tryVerify(function() { return bar.position >= 5 * step - 1e-9 }, 3000)
            const elapsed = Date.now() - begin
            verify(elapsed >= 400 && elapsed < 1500, "5 steps took " + elapsed + " ms")
            // every step is one animation, at most one behind the position
            verify(starts.count >= 5 && starts.count <= 6, starts.count)

            // hovering again while a step runs starts nothing new
            tryVerify(function() { return strip.scrollAnimation.running })
            const to = strip.scrollAnimation.to
            const count = starts.count
            strip.startScroll()
            compare(starts.count, count)
            compare(strip.scrollAnimation.to, to)

            // near the end: the last step stops exactly there and the strip hides
            mouseMove(combo.listView, combo.listView.width / 2, combo.listView.height / 2)
            tryVerify(function() { return !strip.hovered && !strip.scrollAnimation.running })
            bar.position = 1 - bar.size - 1.5 * step
            mouseMove(strip, strip.width / 2, strip.height / 2)
            tryVerify(function() { return !strip.visible }, 2000)
            compare(bar.position, 1 - bar.size)
            wait(250)
            verify(!strip.scrollAnimation.running)
            compare(bar.position, 1 - bar.size)
        }

        function test_leavingStopsBetweenEntries() {
            const combo = openCombo(60)
            const strip = combo.lowerStrip
            mouseMove(strip, strip.width / 2, strip.height / 2)
            tryVerify(function() { return combo.scrollBar.position > 0 })
            mouseMove(combo.listView, combo.listView.width / 2, combo.listView.height / 2)
            tryVerify(function() { return !strip.hovered })
            verify(!strip.scrollAnimation.running)
            const position = combo.scrollBar.position
            wait(250)
            compare(combo.scrollBar.position, position)
            verify(combo.upperStrip.visible)
        }

        function test_upperStripScrollsUp() {
            const combo = openCombo(60)
            const step = 1 / 60
            combo.scrollBar.position = 1.5 * step
            const strip = combo.upperStrip
            verify(strip.visible)
            mouseMove(strip, strip.width / 2, strip.height / 2)
            tryVerify(function() { return !strip.visible }, 2000)
            compare(combo.scrollBar.position, 0)
        }

        function test_stripColours() {
            const combo = openCombo(60)
            combo.Universal.theme = Universal.Dark
            compare(combo.lowerStrip.color, Qt.rgba(0, 0, 0, 0.5))
            combo.Universal.theme = Universal.Light
            compare(combo.lowerStrip.color, Qt.rgba(1, 1, 1, 0.5))
            compare(combo.lowerStrip.opacity, 0.5)
        }
    }
}
