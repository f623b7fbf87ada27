import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0

Item {
    id: host
    width: 400
    height: 400

    TestCase {
        id: testCase
        name: "OstraConnection"
        when: windowShown

        // a text view whose scroll bar can count as moving
        Component {
            id: viewComponent
            Item {
                property alias flickable: flick
                property alias textArea: area
                property alias connection: connection
                width: 200
                height: 300

                Flickable {
                    id: flick
                    property bool scrollBarActive: false
                    width: 200
                    height: 100
                    clip: true
                    contentWidth: 400
                    contentHeight: area.height
                    TextArea {
                        id: area
                        width: 400
                        text: Array.from({ length: 40 }, (_, i) => "line " + i).join("\n")
                    }
                }
                OstraConnection {
                    id: connection
                    flickableItem: flick
                    textAreaItem: area
                }
            }
        }

        // the same without a scrollBarActive property
        Component {
            id: plainViewComponent
            Item {
                property alias flickable: flick
                property alias textArea: area
                width: 200
                height: 300

                Flickable {
                    id: flick
                    width: 200
                    height: 100
                    clip: true
                    contentHeight: area.height
                    TextArea {
                        id: area
                        width: 200
                        text: Array.from({ length: 40 }, (_, i) => "line " + i).join("\n")
                    }
                }
                OstraConnection {
                    flickableItem: flick
                    textAreaItem: area
                }
            }
        }

        function makeView(component) {
            const view = createTemporaryObject(component || viewComponent, host)
            verify(view)
            verify(view.textArea.background)
            verify(view.flickable.contentHeight > view.flickable.height * 3)
            return view
        }

        function test_backgroundSizedOnCompletion() {
            const view = makeView()
            const bg = view.textArea.background
            compare(bg.width, 200)
            compare(bg.height, 100)
            view.connection.correctTextAreaSize()
            compare(bg.width, 200)
        }

        function test_contentYByCodeIsUndoneWhileStill() {
            const view = makeView()
            view.flickable.contentY = 50
            compare(view.flickable.contentY, 0)
            compare(view.textArea.background.y, 0)
            verify(!view.connection.isMoving())
        }

        function test_contentYStandsWhileScrollBarActive() {
            const view = makeView()
            view.flickable.scrollBarActive = true
            verify(view.connection.isMoving())
            view.flickable.contentY = 50
            compare(view.flickable.contentY, 50)
            compare(view.textArea.background.y, 50)
            // still again: code goes back to the last offset reached while moving
            view.flickable.scrollBarActive = false
            view.flickable.contentY = 10
            compare(view.flickable.contentY, 50)
            compare(view.textArea.background.y, 50)
        }

        function test_contentXAlwaysFollowed_data() {
            return [
                { tag: "still", active: false },
                { tag: "scroll bar active", active: true }
            ]
        }

        function test_contentXAlwaysFollowed(data) {
            const view = makeView()
            view.flickable.scrollBarActive = data.active
            view.flickable.contentX = 30
            compare(view.textArea.background.x, 30)
            view.flickable.contentX = 0
            compare(view.textArea.background.x, 0)
        }

        function test_widthFollowed() {
            const view = makeView()
            view.flickable.width = 150
            compare(view.textArea.background.width, 150)
        }

        function test_heightBeyondLargestOffset() {
            const view = makeView()
            const flick = view.flickable
            const bg = view.textArea.background
            flick.scrollBarActive = true
            flick.contentY = flick.contentHeight - flick.height
            compare(bg.y, flick.contentHeight - 100)
            flick.scrollBarActive = false
            // the largest offset is now smaller than the one reached
            flick.height = 160
            compare(bg.height, 160)
            compare(bg.y, flick.contentHeight - 160)
        }

        function test_shorterViewKeepsOffsetInRange() {
            const view = makeView()
            const flick = view.flickable
            const bg = view.textArea.background
            flick.scrollBarActive = true
            flick.contentY = 40
            flick.scrollBarActive = false
            flick.height = 60
            compare(bg.height, 60)
            compare(bg.y, 40)
        }

        function test_flickMovesBackground() {
            const view = makeView(plainViewComponent)
            const flick = view.flickable
            const bg = view.textArea.background
            flick.contentY = 30
            compare(flick.contentY, 0)
            flick.flick(0, -1500)
            verify(flick.moving)
            tryCompare(flick, "moving", false, 5000)
            verify(flick.contentY > 0)
            compare(bg.y, flick.contentY)
            compare(bg.height, flick.height)
        }
    }
}
