import QtQuick
import QtQuick.Controls
import QtTest
import Vistrela 2.0

// The settings pane in small windows, the first start's 640 x 480 among them: every control and
// text of every page lies where its frame can scroll to, and the Data Folder button can be reached
// by the pointer.
Item {
    id: root
    width: 1000
    height: 800

    SettingsHost {
        id: host
        width: 640
        height: 480
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        id: testCase
        name: "ConfigPaneReach"
        when: windowShown

        property var pane: null

        function init() {
            verify(settingsSetup.publish())
            verify(settingsSetup.publishManager())
        }

        function cleanup() {
            if (pane)
                pane.destroy()
            pane = null
            wait(0)
            settingsSetup.unpublish()
        }

        // the visible controls and texts below the item, depth first
        function shownParts(item, found) {
            const children = item.children
            for (let i = 0; i < children.length; ++i) {
                const child = children[i]
                if (!child.visible || child.opacity === 0 || child.width <= 0 || child.height <= 0)
                    continue
                const control = child.focusPolicy !== undefined && child.hovered !== undefined
                const text = child.text !== undefined && child.text !== "" && child.font !== undefined
                if (control || text)
                    found.push(child)
                // a control's own parts (indicators, text fields) go with it
                if (!control)
                    shownParts(child, found)
            }
            return found
        }

        function describe(item) {
            return (item.objectName || item.text || String(item)) + ""
        }

        function openPane(width, height) {
            host.width = width
            host.height = height
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 10000)
        }

        // shows the page of the category and gives its frame, once the page stands still
        function showPage(index) {
            const list = findChild(pane, "categoryListView")
            list.currentIndex = index
            // in one column the page takes the list's place
            if (!pane.twoColumn)
                pane.showPageState()
            const frame = findChild(pane, "configPageContainer").children[index]
            tryCompare(frame, "opacity", 1, 10000)
            waitForItemPolished(frame.pageItem, 10000)
            return frame
        }

        function test_everyPartReachable_data() {
            return [
                { tag: "640 x 480", width: 640, height: 480 },
                { tag: "520 x 400", width: 520, height: 400 },
                { tag: "one column, 400 x 480", width: 400, height: 480 }
            ]
        }

        function test_everyPartReachable(data) {
            openPane(data.width, data.height)
            const list = findChild(pane, "categoryListView")
            verify(list.count >= 8)
            for (let i = 0; i < 8; ++i) {
                const frame = showPage(i)
                const content = findChild(frame, "configPage")
                const parts = shownParts(frame.pageItem, [])
                verify(parts.length > 0, frame.title)
                const outside = []
                for (let j = 0; j < parts.length; ++j) {
                    const part = parts[j]
                    const rect = part.mapToItem(content, 0, 0, part.width, part.height)
                    // a few pixels of slack for parts drawn a little off their cell (an icon's offset)
                    const slack = 4
                    if (rect.x < -slack || rect.y < -slack || rect.x + rect.width > frame.contentWidth + slack
                            || rect.y + rect.height > frame.contentHeight + slack)
                        outside.push(describe(part) + " at " + Math.round(rect.x) + "," + Math.round(rect.y) + " "
                                     + Math.round(rect.width) + "x" + Math.round(rect.height))
                }
                verify(outside.length === 0, frame.title + " (" + frame.contentWidth + "x" + frame.contentHeight
                       + "): " + outside.join("; "))
                // the sideways scroll bar, which takes presses as soon as the pointer comes near, lies
                // under the view, not over the parts in it
                const bar = frame.ScrollBar.horizontal
                verify(bar, frame.title)
                if (bar.visible) {
                    const barTop = bar.mapToItem(frame, 0, 0).y
                    verify(barTop >= frame.height - 0.5,
                           frame.title + ": scroll bar at " + barTop + " in a view " + frame.height + " high")
                }
                // the frame's scroll range is what it shows: its end lies in view once scrolled there
                frame.contentX = Math.max(0, frame.contentWidth - frame.width)
                frame.contentY = Math.max(0, frame.contentHeight - frame.height)
                const last = parts[parts.length - 1]
                const end = last.mapToItem(frame, last.width, last.height)
                verify(end.x <= frame.width + 0.5 && end.y <= frame.height + 0.5,
                       frame.title + ": " + describe(last) + " ends at " + end.x + "," + end.y)
                frame.contentX = 0
                frame.contentY = 0
            }
        }

        // the button that chooses the folder, as the first start's README walk uses it
        function test_dataFolderButtonUnderThePointer() {
            openPane(640, 480)
            const frame = showPage(0)
            const button = findChild(frame, "dataFolderChooserButton")
            verify(button && button.visible)
            const right = button.mapToItem(findChild(frame, "configPage"), button.width, 0).x
            // as far as the frame scrolls (a scroll bar or a flick stops at its content's end)
            frame.contentX = Math.min(Math.max(0, right - frame.width), Math.max(0, frame.contentWidth - frame.width))
            const centre = button.mapToItem(frame, button.width / 2, button.height / 2)
            verify(centre.x > 0 && centre.x < frame.width && centre.y > 0 && centre.y < frame.height,
                   "button centre at " + centre.x + "," + centre.y + " of " + frame.width + "x" + frame.height)
            // a press there reaches the button (released away from it, so the chooser stays shut)
            const inRoot = button.mapToItem(root, button.width / 2, button.height / 2)
            mousePress(root, inRoot.x, inRoot.y)
            verify(button.pressed, "the press at the button's centre reaches it")
            mouseMove(root, 1, 1)
            mouseRelease(root, 1, 1)
            verify(!button.pressed)
        }
    }
}
