import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes/Fit.js" as Fit

// the controls are made in this visible host (a TestCase itself is not visible)
Item {
    id: host
    width: 600
    height: 400

    TestCase {
        id: testCase
        name: "JovComboBox"
        when: windowShown

        // an item model as QML sees one: rowCount(), index(), data() with the display role
        component FakeItemModel: QtObject {
            property var rows: []
            function rowCount() { return rows.length }
            function index(row, column) { return row }
            function data(index, role) { return role === Qt.DisplayRole ? rows[index] : undefined }
        }

        FakeItemModel { id: emptyModel }
        FakeItemModel { id: wideModel }
        FakeItemModel { id: narrowModel; rows: ["i"] }

        ListModel {
            id: listModel
            ListElement { text: "Fade" }
            ListElement { text: "Slide from the left edge" }
            ListElement { text: "Page Curl" }
        }

        Component {
            id: comboComponent
            JovComboBox {
                font.family: "DejaVu Sans"
                font.pointSize: 10.5
            }
        }

        TextMetrics {
            id: probe
        }

        function advance(font, text) {
            probe.font = font
            probe.text = text
            return probe.advanceWidth
        }

        function combo() {
            const box = createTemporaryObject(comboComponent, host)
            verify(box)
            return box
        }

        ListModel {
            id: rowsModel
        }

        function fill(rows) {
            rowsModel.clear()
            for (const text of rows)
                rowsModel.append({ text: text })
            return rowsModel
        }

        // the room left beside the widest entry as drawn
        function slack(box) {
            const field = box.contentItem
            let least = Infinity
            for (let i = 0; i < box.count; ++i) {
                box.currentIndex = i
                least = Math.min(least, field.width - field.leftPadding - field.rightPadding - field.contentWidth)
            }
            return least
        }

        function verifyFits(box) {
            const clipped = Fit.clippedEntries(box)
            verify(clipped.length === 0, clipped.join("; "))
            verify(slack(box) < 2, "no wider than the widest entry: " + slack(box))
        }

        // a text of about the given advance width in the font
        function textOfWidth(font, width) {
            let text = ""
            while (advance(font, text + "m") <= width)
                text += "m"
            return text
        }

        function test_startWidth() {
            compare(combo().implicitWidth, 64)
        }

        function test_noRows() {
            const box = combo()
            box.model = emptyModel
            compare(box.implicitWidth, 64)
        }

        function test_widestText() {
            const box = combo()
            const wide = textOfWidth(box.font, 100)
            const width = advance(box.font, wide)
            verify(width > 80 && width <= 100)
            box.model = fill(["ab", wide, "abc"])
            verifyFits(box)
        }

        // letter spacing makes ten digits exactly 100 px wide; a font in pixels as well
        function test_hundredPixelText() {
            const box = combo()
            const plain = Qt.font({ family: "DejaVu Sans", pixelSize: 12 })
            const spacing = 10 - advance(plain, "0000000000") / 10
            box.font = Qt.font({ family: "DejaVu Sans", pixelSize: 12, letterSpacing: spacing })
            compare(advance(box.font, "0000000000"), 100)
            box.model = fill(["00", "0000000000"])
            verifyFits(box)
            const entryFont = box.entryFont(box.font)
            compare(entryFont.family, "DejaVu Sans")
            compare(entryFont.pixelSize, 12)
        }

        function test_narrowText() {
            const box = combo()
            verify(advance(box.font, "i") <= 8)
            box.model = narrowModel
            compare(box.implicitWidth, 64)
        }

        function test_keepsWidth_data() {
            return [
                { tag: "null", model: null },
                { tag: "array", model: ["a very long entry that would be wide", "b"] },
                { tag: "number", model: 4 },
            ]
        }

        function test_keepsWidth(data) {
            const box = combo()
            wideModel.rows = [textOfWidth(box.font, 150)]
            box.model = wideModel
            const fitted = box.implicitWidth
            verify(fitted > 150)
            box.model = data.model
            compare(box.implicitWidth, fitted)
        }

        function test_rowsChangedKeepWidth() {
            const box = combo()
            box.model = listModel
            const fitted = box.implicitWidth
            listModel.append({ text: "A much longer entry than any of the others before" })
            compare(box.implicitWidth, fitted)
            listModel.remove(3)
        }

        // the program's own models: the widest translated name, kept through a reset of the rows
        function test_programModels() {
            verify(settingsSetup.publish())
            const box = combo()
            box.model = directionModel
            verifyFits(box)
            const widest = box.implicitWidth
            verify(widest > 64)
            directionModel.reset(0)
            compare(directionModel.rowCount(), 1)
            compare(box.implicitWidth, widest)
            box.model = transTypeModel
            verify(box.implicitWidth > 64)
            compare(box.currentText, transTypeModel.data(transTypeModel.index(0, 0), Qt.DisplayRole))
            box.model = null
            settingsSetup.unpublish()
        }

        function test_entries() {
            const box = combo()
            box.model = listModel
            box.currentIndex = 2
            compare(box.displayText, "Page Curl")
            box.currentIndex = 1
            box.popup.open()
            tryCompare(box.popup, "opened", true)
            const list = box.popup.contentItem
            tryVerify(function() { return list.itemAtIndex(1) !== null })
            const entry = list.itemAtIndex(1)
            compare(entry.text, "Slide from the left edge")
            compare(entry.font.family, box.font.family)
            compare(entry.font.pointSize, box.font.pointSize)
            compare(entry.width, box.implicitWidth)
            compare(box.highlightedIndex, 1)
            verify(entry.highlighted)
            verify(!list.itemAtIndex(2).highlighted)
            box.popup.close()
        }

        function test_arrayEntries() {
            const box = combo()
            box.model = [{ text: "first" }, { text: "second" }]
            compare(box.implicitWidth, 64)
            box.popup.open()
            tryCompare(box.popup, "opened", true)
            tryVerify(function() { return box.popup.contentItem.itemAtIndex(1) !== null })
            compare(box.popup.contentItem.itemAtIndex(1).text, "second")
            box.popup.close()
        }
    }
}
