import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

// the controls are made in this visible host (a TestCase itself is not visible)
Item {
    id: host
    width: 600
    height: 400

    TestCase {
        id: testCase
        name: "SpinBoxF"
        when: windowShown

        Component {
            id: spinBoxComponent
            SpinBoxF {
                editable: true
                locale: Qt.locale("en_US")
            }
        }

        // the display time of the settings pages
        function displayTimeBox() {
            const box = createTemporaryObject(spinBoxComponent, host, {
                decimals: 1, realFrom: 0.1, realTo: 86400.0, realStepSize: 1, realValue: 10.0
            })
            verify(box)
            return box
        }

        function test_realToInteger_data() {
            return [
                { tag: "1.13 two decimals", decimals: 2, real: 1.13, integer: 113 },
                { tag: "32.3 one decimal", decimals: 1, real: 32.3, integer: 323 },
                { tag: "0.29 two decimals", decimals: 2, real: 0.29, integer: 29 },
                { tag: "4.35 two decimals", decimals: 2, real: 4.35, integer: 435 },
                { tag: "no decimals", decimals: 0, real: 7, integer: 7 },
            ]
        }

        function test_realToInteger(data) {
            const box = createTemporaryObject(spinBoxComponent, host, {
                decimals: data.decimals, realFrom: 0, realTo: 100
            })
            box.realValue = data.real
            compare(box.value, data.integer)
            compare(box.realValue, data.real)
            box.realStepSize = data.real
            compare(box.stepSize, data.integer)
            box.realValue = 0
            box.value = data.integer
            compare(box.realValue, data.real)
        }

        function test_displayTimeSides() {
            const box = displayTimeBox()
            compare(box.from, 1)
            compare(box.to, 864000)
            compare(box.stepSize, 10)
            compare(box.value, 100)
            compare(box.displayText, "10.0")
            compare(box.validator.bottom, 1)
            compare(box.validator.top, 864000)

            box.realStepSize = 0.1
            compare(box.stepSize, 1)
            mouseClick(box.up.indicator)
            compare(box.realValue, 10.1)
            compare(box.displayText, "10.1")
        }


        // the motion effect's scaling factor, all given at creation
        function test_creationProperties() {
            const box = createTemporaryObject(spinBoxComponent, host, {
                realValue: 3.25, realStepSize: 0.1, realTo: 10.0, realFrom: 1.01, decimals: 2
            })
            compare(box.from, 101)
            compare(box.to, 1000)
            compare(box.stepSize, 10)
            compare(box.value, 325)
            compare(box.realValue, 3.25)
            compare(box.displayText, "3.25")
        }

        function test_wheelIsConsumed() {
            const flickable = createTemporaryObject(flickableComponent, host)
            const box = flickable.box
            mouseWheel(box, box.width / 2, box.height / 2, 0, -120)
            compare(box.realValue, 9)
            wait(50)
            compare(flickable.contentY, 0)
        }

        Component {
            id: flickableComponent
            Flickable {
                property alias box: innerBox
                width: 300
                height: 100
                contentHeight: 1000
                SpinBoxF {
                    id: innerBox
                    decimals: 1
                    realFrom: 0.1
                    realTo: 100
                    realValue: 10
                }
            }
        }

        function test_decimalsChange() {
            const box = createTemporaryObject(spinBoxComponent, host, {
                decimals: 2, realFrom: 1.01, realTo: 10.0, realStepSize: 0.1, realValue: 2.5
            })
            compare(box.value, 250)
            const order = []
            box.realStepSizeChanged.connect(function() { order.push("step") })
            box.realValueChanged.connect(function() { order.push("value") })
            box.realFromChanged.connect(function() { order.push("from") })
            box.realToChanged.connect(function() { order.push("to") })

            box.decimals = 1
            compare(box.factor, 10)
            compare(order, ["step", "value", "from", "to"])
            compare(box.value, 25)
            compare(box.from, 10)
            compare(box.to, 100)
            compare(box.stepSize, 1)
            compare(box.realValue, 2.5)
            compare(box.realFrom, 1.01)
            compare(box.displayText, "2.5")
        }

        // a larger factor must not let the old integer bounds cut the value
        function test_decimalsIncreaseKeepsValue() {
            const box = displayTimeBox()
            box.realValue = 86400
            compare(box.value, 864000)
            box.decimals = 2
            compare(box.to, 8640000)
            compare(box.value, 8640000)
            compare(box.realValue, 86400)
            compare(box.displayText, "86,400.00")
        }

        function test_boundedAtRealBounds() {
            const box = displayTimeBox()
            box.realValue = 100000
            compare(box.value, 864000)
            compare(box.realValue, 86400)
            box.realValue = 0
            compare(box.value, 1)
            compare(box.realValue, 0.1)
        }

        function test_typedValueIsBounded() {
            const box = displayTimeBox()
            box.contentItem.forceActiveFocus()
            verify(box.contentItem.activeFocus)
            box.contentItem.selectAll()
            for (const c of "100000")
                keyClick(c)
            compare(box.contentItem.text, "100000")
            keyClick(Qt.Key_Return)
            compare(box.value, 864000)
            compare(box.realValue, 86400)
            compare(box.displayText, "86,400.0")
            compare(box.contentItem.text, "86,400.0")
        }

        function test_wheel_data() {
            return [
                { tag: "(0,120) up", dx: 0, dy: 120, expected: 11 },
                { tag: "(0,-120) down", dx: 0, dy: -120, expected: 9 },
                { tag: "(120,0) down", dx: 120, dy: 0, expected: 9 },
                { tag: "(-120,0) up", dx: -120, dy: 0, expected: 11 },
                { tag: "(120,120) up", dx: 120, dy: 120, expected: 11 },
                { tag: "(0,960) one step", dx: 0, dy: 960, expected: 11 },
                { tag: "(0,0) nothing", dx: 0, dy: 0, expected: 10 },
            ]
        }

        function test_wheel(data) {
            const box = displayTimeBox()
            mouseWheel(box, box.width / 2, box.height / 2, data.dx, data.dy)
            compare(box.realValue, data.expected)
        }

        function test_wheelStopsAtTo() {
            const box = displayTimeBox()
            box.realValue = 86399.5
            mouseWheel(box, box.width / 2, box.height / 2, 0, 120)
            compare(box.realValue, 86400)
            mouseWheel(box, box.width / 2, box.height / 2, 0, 120)
            compare(box.value, box.to)
            compare(box.realValue, 86400)
        }

        function test_valueFromTextReadsLocale() {
            const box = displayTimeBox()
            compare(box.valueFromText("1,234.5", box.locale), 12345)
            compare(box.textFromValue(864000, box.locale), "86,400.0")
            // unreadable text keeps the value
            compare(box.valueFromText("abc", box.locale), box.value)
        }
    }
}
