import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Vistrela 2.0

// The pinned-values readout on the program's settings record, in a column layout as on the Window
// page: the roll with the check box and the two lines of values the record holds.
Item {
    id: root
    width: 800
    height: 400

    // the page frame's title font, as the Window page sees it
    property real fontTitleSize: 20
    property string fontTitleFamily: "Sans"

    ColumnLayout {
        width: root.width
        spacing: 0

        CheckBox {
            id: pinnedCheckBox
            text: "Pinned Window"
            onToggled: appconfig.windowPinning = checked
        }
        PinnedValues {
            id: readout
            checkBox: pinnedCheckBox
        }
        Item {
            id: below
            Layout.preferredHeight: 10
            Layout.fillWidth: true
        }
    }

    TestCase {
        id: testCase
        name: "PinnedValues"
        when: windowShown

        readonly property string mainId: "WID000000001"
        readonly property string zeroText: "[Monitor] left:0 top:0 width:0 height:0 dpi:72\n"
                                            + "[Window] left:0 top:0 width:0 height:0"

        function valuesText() {
            return findChild(readout, "pinnedValuesText").text
        }

        function content() {
            return findChild(readout, "pinnedItem")
        }

        function publish() {
            verify(settingsSetup.publish())
            verify(windowSetup.followPinning())
            pinnedCheckBox.checked = Qt.binding(() => appconfig ? appconfig.windowPinning : false)
        }

        function cleanup() {
            windowSetup.unpublish()
            settingsSetup.unpublish()
            pinnedCheckBox.checked = false
            tryCompare(readout, "implicitHeight", 0)
        }

        function waitOpen() {
            tryCompare(readout, "implicitHeight", content().height)
            verify(content().height > 0)
            verify(readout.visible)
            compare(content().state, "showen")
        }

        function test_fallbacksWithoutRecord() {
            compare(valuesText(), "[Monitor] left:0 top:0 width:0 height:0 dpi:96\n"
                                  + "[Window] left:0 top:0 width:0 height:0")
        }

        function test_closedIsFlatAndInvisible() {
            compare(content().state, "hidden")
            compare(readout.implicitHeight, 0)
            compare(readout.height, 0)
            verify(!readout.visible)
            compare(below.y, pinnedCheckBox.height)
        }

        // true at the first frame of the roll that is neither closed nor fully open
        function waitMidway() {
            const full = content().height
            for (let i = 0; i < 2000; ++i) {
                const h = readout.implicitHeight
                if (h > 0 && h < full)
                    return true
                if (h >= full)
                    return false
                wait(1)
            }
            return false
        }

        function test_rollsOpenFromTheBottomEdge() {
            pinnedCheckBox.checked = true
            compare(content().state, "showen")
            verify(waitMidway())
            // part way: the content's bottom edge is in view, its top above the readout's
            fuzzyCompare(content().y + content().height, readout.height, 0.01)
            verify(content().y < 0 || readout.height >= content().height)
            waitOpen()
            compare(content().y, 0)
            tryCompare(below, "y", pinnedCheckBox.height + content().height)
            // title, framed text and three paddings
            const text = findChild(readout, "pinnedValuesText")
            verify(content().height >= text.height + 15)
        }

        function test_quickUncheckReversesFromWhereItIs() {
            pinnedCheckBox.checked = true
            verify(waitMidway())
            pinnedCheckBox.checked = false
            compare(content().state, "hidden")
            const turnedAt = readout.implicitHeight
            verify(turnedAt > 0 && turnedAt < content().height)
            let highest = turnedAt
            while (readout.implicitHeight > 0) {
                highest = Math.max(highest, readout.implicitHeight)
                wait(1)
            }
            compare(highest, turnedAt)
            tryCompare(readout, "height", 0)
            verify(!readout.visible)
        }

        function test_storedValuesThenClearedOnUnpinning() {
            publish()
            const windows = {
                Rect: { x: 100, y: 50, width: 800, height: 600 }, State: 0, Topmost: false,
                WindowPinning: true,
                PinnedWindow: {
                    MonitorRect: { x: 1920, y: 0, width: 2560, height: 1440 }, MonitorDpi: 144,
                    WindowRect: { x: 2120, y: 100, width: 1600, height: 1200 }
                }
            }
            verify(windowSetup.storeWindowGroup(mainId, JSON.stringify(windows)))
            verify(appconfig.load())
            verify(appconfig.windowPinning)
            verify(pinnedCheckBox.checked)
            compare(valuesText(), "[Monitor] left:1920 top:0 width:2560 height:1440 dpi:144\n"
                                  + "[Window] left:2120 top:100 width:1600 height:1200")
            waitOpen()

            // the user unpins: the controller clears the values, the readout rolls up
            mouseClick(pinnedCheckBox)
            verify(!appconfig.windowPinning)
            compare(valuesText(), zeroText)
            tryCompare(readout, "implicitHeight", 0)
            compare(readout.height, 0)
            verify(!readout.visible)

            // pinning again computes nothing: the cleared values show
            mouseClick(pinnedCheckBox)
            verify(appconfig.windowPinning)
            waitOpen()
            compare(valuesText(), zeroText)
        }
    }
}
