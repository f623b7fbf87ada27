import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import Vistrela 2.0
import "fakes/Find.js" as Find

// The Tools page in a real page frame on the program's real record, settings back end and
// controller; the scheduler and process monitor as the controller finds them (or not).
Item {
    id: root
    width: 800
    height: 600

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    // reads and writes the clipboard
    TextEdit {
        id: clipboardProbe
        visible: false
    }

    SettingsRowFixture {
        id: row
    }

    TestCase {
        id: testCase
        name: "ConfigPageTools"
        when: windowShown

        property var frameHost: null
        property var pane: null
        property var mainWindow: null
        readonly property string bundle: settingsSetup.homePath() + "/Vistrela Scheduler.app"
        readonly property string marker: settingsSetup.homePath() + "/scheduler-started"

        function init() {
            verify(settingsSetup.publish())
            verify(settingsSetup.publishManager())
            settingsSetup.removeFolder(bundle)
        }

        function cleanup() {
            for (const name of ["frameHost", "pane", "mainWindow"]) {
                if (testCase[name])
                    testCase[name].destroy()
                testCase[name] = null
            }
            wait(0)
            settingsSetup.removeFolder(bundle)
            settingsSetup.unpublish()
            settingsSetup.installTranslation("")
        }

        function buildPage() {
            frameHost = host.createInHost(Qt.resolvedUrl("PageFrameHost.qml"), { page: "ConfigPageTools" })
            verify(frameHost)
            verify(part("configPageToolsContent"))
            waitForItemPolished(part("configPageToolsContent"))
            return frameHost
        }

        function part(name) {
            return findChild(frameHost, name)
        }

        function warningLabel() {
            return findChild(part("schedulerNotFoundLabelArea"), "messageLabel")
        }

        // the page's grid (as wide as its column) at exactly this width
        function setGridWidth(width) {
            const grid = part("schedulerGrid")
            frameHost.anchors.fill = undefined
            frameHost.height = host.area.height
            frameHost.width += width - grid.width
            tryCompare(grid, "width", width, 1000)
            waitForItemPolished(grid)
        }

        function setClipboard(text) {
            clipboardProbe.text = text
            clipboardProbe.selectAll()
            clipboardProbe.copy()
        }

        function clipboardText() {
            clipboardProbe.text = ""
            clipboardProbe.paste()
            return clipboardProbe.text
        }

        function writeBundle() {
            verify(settingsSetup.writeExecutable(bundle + "/Contents/MacOS/Vistrela Scheduler",
                                                 "#!/bin/sh\necho started > '" + marker + "'\n"))
        }

        function test_rows() {
            buildPage()
            compare(part("subtitleText").text, "You can launch tools that work with Vistrela.")
            compare(part("procMonLabel").text, "\"Vistrela Process Monitor\" can monitor the running of "
                    + "Vistrela and automatically start it if it is stopped.")
            compare(part("schedulerLabel").text, "Vistrela Scheduler lets you create and edit schedules "
                    + "(requires separate installation).")
            compare(part("schedulerNotFoundLabelArea").message,
                    "Vistrela Scheduler not found. Please check if it is installed.")
            compare(part("toolButton").text, "Clear Clipboard")
            compare(part("subtitleText").font.pointSize, Utils.getFontPointSize())
            for (const name of ["procMonLabel", "schedulerLabel"])
                compare(part(name).font.pointSize, Utils.getFontPointSizeSmall(), name)
            for (const name of ["subtitleText", "procMonLabel", "schedulerLabel"])
                compare(part(name).wrapMode, Text.WrapAtWordBoundaryOrAnywhere, name)
            const buttons = [["openProcMonButton", "Vistrela Process Monitor", "app_procmon_icon.svg"],
                             ["openSchudulerButton", "Vistrela Scheduler", "app_scheduler_icon.svg"]]
            for (const [name, text, icon] of buttons) {
                const button = part(name)
                compare(button.text, text)
                compare(String(button.icon.source), "qrc:/images/" + icon)
                compare(button.icon.width, 32)
                compare(button.icon.height, 32)
                compare(button.icon.color, Qt.color("transparent"))
                compare(button.focusPolicy, Qt.StrongFocus)
            }
            // rows top to bottom, the warning taking no room while hidden
            compare(part("schedulerNotFoundLabelArea").height, 0)
            const order = ["subtitleText", "openProcMonButton", "procMonLabel", "schedulerGrid",
                           "schedulerLabel", "toolButton"]
            for (let i = 1; i < order.length; ++i)
                verify(part(order[i]).y > part(order[i - 1]).y, order[i])
            compare(part("toolButton").x, 0)
        }

        function test_focusOnEveryShow() {
            buildPage()
            const button = part("openProcMonButton")
            verify(!button.activeFocus)
            frameHost.frame.show()
            verify(button.activeFocus)
            part("openSchudulerButton").forceActiveFocus()
            verify(!button.activeFocus)
            frameHost.frame.show()
            verify(button.activeFocus)
        }

        function test_warningPlacement_data() {
            return [
                { tag: "499 under", width: 499, under: true },
                { tag: "500 beside", width: 500, under: false },
                { tag: "760 beside", width: 760, under: false }
            ]
        }

        function test_warningPlacement(data) {
            buildPage()
            setGridWidth(data.width)
            const warning = part("schedulerNotFoundLabelArea")
            const button = part("openSchudulerButton")
            compare(warning.Layout.row, data.under ? 1 : 0)
            compare(warning.Layout.column, data.under ? 0 : 1)
            manager.openScheduler()
            tryCompare(warningLabel(), "opacity", 1, 2000)
            tryVerify(() => warning.height > 0 && warning.height === warningLabel().height, 2000)
            waitForItemPolished(part("schedulerGrid"))
            if (data.under) {
                verify(warning.y >= button.y + button.height, warning.y + " < " + (button.y + button.height))
                compare(warning.x, 0)
            } else {
                verify(warning.x >= button.x + button.width, warning.x + " < " + (button.x + button.width))
                fuzzyCompare(warning.y, button.y + (button.height - warning.height) / 2, 1)
            }
            verify(warning.x + warning.width <= data.width)
        }

        function test_warningMovesWithThePane() {
            buildPage()
            const warning = part("schedulerNotFoundLabelArea")
            const button = part("openSchudulerButton")
            setGridWidth(600)
            manager.openScheduler()
            tryCompare(warningLabel(), "opacity", 1, 2000)
            setGridWidth(499)
            tryVerify(() => warning.y >= button.y + button.height, 2000)
            setGridWidth(500)
            tryVerify(() => warning.x >= button.x + button.width, 2000)
            compare(warningLabel().text, "Vistrela Scheduler not found. Please check if it is installed.")
        }

        // no bundle in the home folder, then one whose program leaves a marker
        function test_schedulerStart() {
            buildPage()
            const label = warningLabel()
            const button = part("openSchudulerButton")
            compare(label.text, "")
            mouseClick(button)
            tryCompare(label, "opacity", 1, 2000)
            compare(label.text, "Vistrela Scheduler not found. Please check if it is installed.")
            writeBundle()
            compare(settingsSetup.readTextFile(marker), "")
            mouseClick(button)
            tryCompare(label, "text", "", 2000)
            compare(part("schedulerNotFoundLabelArea").isShown, false)
            tryVerify(() => settingsSetup.readTextFile(marker) === "started\n", 5000)
        }

        // the hide of the click runs first; the failure shows it again once the fade-out ends
        function test_secondFailureFadesOutAndIn() {
            buildPage()
            const label = warningLabel()
            mouseClick(part("openSchudulerButton"))
            tryCompare(label, "opacity", 1, 2000)
            let lowest = 1
            let emptied = false
            const track = () => { lowest = Math.min(lowest, label.opacity) }
            const empty = () => { if (label.text === "") emptied = true }
            label.opacityChanged.connect(track)
            label.textChanged.connect(empty)
            mouseClick(part("openSchudulerButton"))
            verify(part("schedulerNotFoundLabelArea").isShown)
            tryVerify(() => lowest === 0, 2000)
            tryCompare(label, "opacity", 1, 2000)
            label.opacityChanged.disconnect(track)
            label.textChanged.disconnect(empty)
            verify(!emptied)
            compare(label.text, "Vistrela Scheduler not found. Please check if it is installed.")
        }

        // the warning follows the controller, whoever asked it to start the scheduler
        function test_warningFollowsController() {
            buildPage()
            const label = warningLabel()
            manager.openScheduler()
            tryCompare(label, "opacity", 1, 2000)
            writeBundle()
            manager.openScheduler()
            tryCompare(label, "text", "", 2000)
        }

        function test_clearClipboard() {
            buildPage()
            const button = part("toolButton")
            setClipboard("something to forget")
            compare(clipboardText(), "something to forget")
            compare(button.opacity, 0)
            verify(button.enabled)
            mouseClick(button)
            compare(clipboardText(), "")
        }

        function test_clearClipboardHover() {
            buildPage()
            const button = part("toolButton")
            compare(button.opacity, 0)
            const timer = new Date()
            mouseMove(button)
            compare(button.state, "hovered")
            verify(button.opacity < 1)
            tryCompare(button, "opacity", 1, 1000)
            const fadeIn = new Date() - timer
            verify(fadeIn >= 100, fadeIn + " ms")
            mouseMove(root, 790, 590)
            compare(button.state, "")
            tryCompare(button, "opacity", 0, 1000)
        }

        // the button is off while the controller works; a missing monitor reaches the main window
        function test_missingProcessMonitor() {
            const component = Qt.createComponent("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            mainWindow = component.createObject(null, {})
            verify(mainWindow)
            buildPage()
            const button = part("openProcMonButton")
            let enabledDuringCall = null
            const note = () => { enabledDuringCall = button.enabled }
            manager.requestMessageBox.connect(note)
            mouseClick(button)
            manager.requestMessageBox.disconnect(note)
            compare(enabledDuringCall, false)
            verify(button.enabled)
            const overlay = Find.child(mainWindow.contentItem, "messageArea")
            verify(overlay.visible)
            compare(Find.child(mainWindow.contentItem, "messageAreaText").text,
                    "Vistrela Process Monitor is not found.")
            compare(overlay.type, "caution")
        }

        // in the settings pane: selecting Tools focuses the monitor button each time
        function test_inSettingsPane() {
            pane = row.buildPane(host)
            verify(pane)
            pane.showIn()
            tryCompare(pane, "x", 0, 2000)
            const list = findChild(pane, "categoryListView")
            const button = findChild(pane, "openProcMonButton")
            verify(button)
            list.currentIndex = 5
            tryCompare(button, "activeFocus", true, 1000)
            list.currentIndex = 0
            verify(!button.activeFocus)
            list.currentIndex = 5
            tryCompare(button, "activeFocus", true, 1000)
        }

        function test_japanese() {
            buildPage()
            verify(settingsSetup.installTranslation("ja"))
            compare(part("subtitleText").text, "Vistrela と連携して動作するツールを起動できます。")
            compare(part("openProcMonButton").text, "Vistrela プロセスモニター")
            compare(part("procMonLabel").text,
                    "「Vistrela プロセスモニター」は Vistrela の動作を監視し、停止している場合は自動的に起動できます。")
            compare(part("openSchudulerButton").text, "Vistrela Scheduler")
            compare(part("schedulerNotFoundLabelArea").message,
                    "Vistrela Scheduler が見つかりません。インストールされているか確認してください。")
            compare(part("schedulerLabel").text,
                    "Vistrela Scheduler でスケジュールを作成・編集できます（別途インストールが必要です）。")
            compare(part("toolButton").text, "クリップボードを消去")
        }
    }
}
