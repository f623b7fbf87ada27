import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"
import "fakes/Find.js" as Find

// Layers of the main window above the content: play button, splash, navigation strip, settings
// host, message overlay and the two bars, against fake controller and settings objects.
TestCase {
    id: testCase
    name: "MainWindowLayers"
    when: windowShown

    property var window: null

    FakeConfig {
        id: fakeConfig
    }

    FakeManager {
        id: fakeManager
    }

    TextMetrics {
        id: metrics
    }

    // when the window under test was made (its timers start with it)
    property real createdAt: 0

    // Runs action and waits until test() holds; gives the time (Date.now()) of the first change of
    // the property in which test() held, for checks that nothing came too early.
    function timeWhen(target, property, test, action) {
        let at = -1
        const signal = target[property + "Changed"]
        const watch = () => {
            if (at < 0 && test())
                at = Date.now()
        }
        signal.connect(watch)
        action()
        tryVerify(() => at >= 0, 20000, property)
        signal.disconnect(watch)
        return at
    }

    function item(objectName) {
        return Find.child(window.contentItem, objectName)
    }

    function createWindow(properties) {
        const component = Qt.createComponent("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        createdAt = Date.now()
        window = component.createObject(null, properties || {})
        verify(window)
        window.update()
        verify(waitForRendering(window.contentItem))
    }

    function init() {
        fakeConfig.fakeReset()
        fakeManager.fakeReset()
        testSetup.setContextObject("appconfig", fakeConfig)
        testSetup.setContextObject("manager", fakeManager)
        createWindow()
    }

    function cleanup() {
        if (window)
            window.destroy()
        window = null
        wait(0)
        testSetup.setContextObject("appconfig", null)
        testSetup.setContextObject("manager", null)
        Utils.theme = Universal.Dark
    }

    // the platform applies a new size on a later turn of the event loop
    function resize(width, height) {
        window.width = width
        window.height = height
        tryVerify(() => window.contentItem.width === width && window.contentItem.height === height, 10000)
    }

    function loadPane() {
        fakeManager.requestLoadConfigQml()
        tryVerify(() => fakeManager.fakeCount("setupScreen") === 1, 30000)
        verify(item("config").item)
    }

    // play button

    function test_playButtonSize_data() {
        return [
            { tag: "800x600", width: 800, height: 600, side: 120 },
            { tag: "300x200 clamped up", width: 300, height: 200, side: 64 },
            { tag: "2000x1500 clamped down", width: 2000, height: 1500, side: 256 }
        ]
    }

    function test_playButtonSize(data) {
        resize(data.width, data.height)
        const square = item("playPauseButtonRect")
        compare(square.width, data.side)
        compare(square.height, data.side)
        compare(item("playPauseButtonImage").width, data.side * 0.9)
        compare(square.x, (data.width - data.side) / 2)
        compare(square.y, (data.height - data.side) / 2)
        compare(square.radius, 3)
        compare(square.color, Qt.color("#000000"))
    }

    function test_playButtonFades() {
        const square = item("playPauseButtonRect")
        verify(square.visible)
        compare(square.opacity, 0.6)
        window.showTopBottomBar()
        compare(square.opacity, 0.6, "fadeIn while visible does not restart from 0")
        window.hideTopBottomBar()
        verify(square.visible)
        tryCompare(square, "visible", false, 10000)
        compare(square.opacity, 0)
        item("playPauseButtonItem").fadeOut()
        verify(!square.visible)
        window.showTopBottomBar()
        verify(square.visible)
        verify(square.opacity < 0.6)
        tryCompare(square, "opacity", 0.6, 10000)
    }

    function test_playButtonClick() {
        const square = item("playPauseButtonRect")
        fakeManager.fakeCalls = []
        mouseClick(square)
        compare(fakeManager.fakeCount("start"), 1)
        compare(item("topBar").state, "hidden")
        compare(item("bottomBar").state, "hidden")
        tryCompare(square, "scale", 2.0, 10000)
        verify(square.visible, "still fading out while zoomed")
        tryCompare(square, "visible", false, 10000)
        compare(square.scale, 1.0)
        window.showTopBottomBar()
        compare(square.scale, 1.0)
        tryCompare(square, "opacity", 0.6, 10000)
    }

    // splash

    function test_splashLayout_data() {
        return [
            { tag: "300x200", width: 300, height: 200, side: 128 },
            { tag: "800x600", width: 800, height: 600, side: 198 },
            { tag: "600x1000", width: 600, height: 1000, side: 198 }
        ]
    }

    function test_splashLayout(data) {
        resize(data.width === 800 ? 640 : 800, 480)
        resize(data.width, data.height)
        const logo = item("splashImage")
        const text = item("splashText")
        compare(logo.width, data.side)
        compare(logo.height, data.side)
        compare(logo.x, (data.width - data.side) / 2)
        fuzzyCompare(logo.y, (data.height - data.side) / 2 - 0.05 * data.side, 1e-9)
        compare(text.y, logo.y + logo.height)
        // the text spans 0.9 of the logo: the fitted size is the first to cross that width
        const target = data.side * 0.9
        metrics.font = Qt.font({ "family": text.font.family, "pixelSize": text.font.pixelSize })
        metrics.text = text.text
        metrics.font.pixelSize = text.font.pixelSize
        const at = metrics.advanceWidth
        verify(text.font.pixelSize > 0)
        metrics.font.pixelSize = text.font.pixelSize - 1
        const below = metrics.advanceWidth
        metrics.font.pixelSize = text.font.pixelSize + 1
        const above = metrics.advanceWidth
        verify((at >= target && below < target) || (at <= target && above > target),
               "size " + text.font.pixelSize + " widths " + below + "/" + at + "/" + above + " target " + target)
    }

    function test_splashLaidOutAtStart() {
        compare(item("splashImage").width, 198)
    }

    function test_splashSameSizeNotRelaidOut() {
        resize(300, 200)
        const logo = item("splashImage")
        logo.width = 10
        resize(300, 200)
        compare(logo.width, 10)
        resize(301, 200)
        compare(logo.width, 128)
    }

    function test_hideSplashScreen() {
        const splash = item("splashItem")
        // it fades after three seconds; the machine's load may only make that later
        const asked = Date.now()
        const faded = timeWhen(splash, "visible", () => !splash.visible, () => {
            fakeManager.hideSplashScreen()
            compare(item("topBar").state, "hidden")
            compare(item("bottomBar").state, "hidden")
        }) - asked
        verify(faded >= 2800, faded + " ms")
        const logo = item("splashImage")
        const side = logo.width
        resize(300, 200)
        compare(logo.width, side, "no layout once the splash is gone")
    }

    // navigation strip

    function test_navigationStrip() {
        const host = item("navigationButtons")
        verify(!host.visible)
        fakeConfig.navigationEnabled = true
        verify(host.visible)
        compare(host.width, 112)
        compare(host.height, 40)
        compare(host.x + host.width, window.width)
        compare(host.y, (window.height - 40) / 2)
        compare(host.color, Qt.color("#cc000000"))
        window.hideTopBottomBar()
        verify(host.visible, "independent of the bars")
        fakeConfig.navigationEnabled = false
        verify(!host.visible)
    }

    function test_navigationButtons_data() {
        return [
            { tag: "stop", button: "buttonStop", call: "stopScreen:1" },
            { tag: "pause", button: "buttonPause", call: "pauseScreen:1" },
            { tag: "play", button: "buttonPlay", call: "startScreen:1" }
        ]
    }

    function test_navigationButtons(data) {
        fakeConfig.navigationEnabled = true
        const button = item(data.button)
        fakeManager.fakeCalls = []
        mouseClick(button, 2, 2)
        compare(fakeManager.fakeCalls, [data.call])
        const strip = button.parent.parent
        compare(strip.width, 3 * button.width + 2 * button.parent.spacing)
        compare(strip.height, button.height)
    }

    function test_navigationWithoutController() {
        fakeConfig.navigationEnabled = true
        testSetup.setContextObject("manager", null)
        const strip = item("buttonStop").parent.parent
        strip.buttonClicked(item("buttonStop"))
        strip.buttonClicked(null)
        testSetup.setContextObject("manager", fakeManager)
        fakeManager.fakeCalls = []
        strip.buttonClicked(strip)
        compare(fakeManager.fakeCalls, [])
    }

    // settings host

    // the multimedia back end starts with the request for the pane, after the window's first frame
    function test_videoOutputComesWithThePaneRequest() {
        verify(!item("globalVideoOutput"))
        fakeManager.requestLoadConfigQml()
        const output = item("globalVideoOutput")
        verify(output)
        verify(!output.visible)
        tryVerify(() => fakeManager.fakeCount("setupScreen") === 1, 30000)
    }

    // a video view made before that request (a video right after the logo) brings it first
    function test_videoOutputComesBeforeTheFirstVideoView() {
        verify(!item("globalVideoOutput"))
        const view = item("rootContent").createVideoItem("firstVideo")
        verify(view)
        const output = item("globalVideoOutput")
        verify(output)
        verify(!output.visible)
        view.destroy()
    }

    function test_settingsRequestBeforeLoadIsIgnored() {
        fakeManager.requestShowConfig()
        fakeManager.requestChangePageToAbout()
        const loader = item("config")
        verify(!loader.visible)
        verify(!loader.item)
        compare(fakeManager.fakeCount("onConfigShown"), 0)
    }

    function test_settingsLoadSequence() {
        fakeManager.requestLoadConfigQml()
        compare(fakeConfig.fakeCalls, ["save", "lockSetter"])
        compare(fakeManager.fakeCount("setupScreen"), 0)
        tryVerify(() => fakeManager.fakeCount("setupScreen") === 1, 30000)
        // the pages' own saves while they are built (controls that store at once) are left out
        compare(fakeConfig.fakeCalls.filter((call, i) => i < 2 || call !== "save"),
                ["save", "lockSetter", "unLockSetter", "raiseAllPropertySignals"])
        const pane = item("config").item
        verify(pane)
        verify(!pane.visible)
        verify(!item("config").visible)
        const area = item("configArea")
        compare(area.y, item("topBar").height)
        compare(area.height, window.height - 2 * item("topBar").height)
        compare(pane.width, area.width)
        compare(pane.height, area.height)
    }

    function test_settingsPaneFailureStillStartsPlayback() {
        const loader = item("config")
        loader.paneSource = "NoSuchPane.qml"
        ignoreWarning(new RegExp(".*NoSuchPane.*"))
        ignoreWarning(new RegExp(".*settings pane could not be loaded.*"))
        fakeManager.requestLoadConfigQml()
        tryVerify(() => fakeManager.fakeCount("setupScreen") === 1, 30000)
        // the pages' own saves while they are built (controls that store at once) are left out
        compare(fakeConfig.fakeCalls.filter((call, i) => i < 2 || call !== "save"),
                ["save", "lockSetter", "unLockSetter", "raiseAllPropertySignals"])
        fakeManager.requestShowConfig()
        verify(!loader.visible)
    }

    function test_settingsPages_data() {
        return [
            { tag: "settings", signal: "requestShowConfig", page: 0 },
            { tag: "about", signal: "requestChangePageToAbout", page: 6 },
            { tag: "help", signal: "requestChangePageToHelp", page: 7 }
        ]
    }

    // the frames of the pane's page container at full opacity
    function shownFrames(pane) {
        const container = findChild(pane, "configPageContainer")
        const shown = []
        for (let i = 0; i < 8; ++i) {
            if (container.children[i].opacity === 1)
                shown.push(i)
        }
        return shown
    }

    function test_settingsPages(data) {
        loadPane()
        const loader = item("config")
        const pane = loader.item
        const list = findChild(pane, "categoryListView")
        const container = findChild(pane, "configPageContainer")
        compare(container.children.length, 9, "eight frames and the tool layer")
        tryCompare(container.children[1], "opacity", 0, 10000)
        compare(shownFrames(pane), [0])
        list.currentIndex = 3
        tryCompare(container.children[0], "opacity", 0, 10000)
        fakeManager.fakeCalls = []
        fakeManager[data.signal]()
        verify(loader.visible)
        verify(pane.visible)
        compare(list.currentIndex, data.page)
        compare(fakeManager.fakeCalls, ["pauseAllScreens", "onConfigShown"])
        tryCompare(pane, "x", 0, 10000)
        tryCompare(container.children[data.page], "opacity", 1, 10000)
        tryVerify(() => shownFrames(pane).length === 1, 10000)
        compare(shownFrames(pane), [data.page])
        // again while shown: stays, page switched, shown reported again
        list.currentIndex = 3
        fakeManager.requestShowConfig()
        verify(pane.visible)
        compare(list.currentIndex, 0)
        compare(fakeManager.fakeCount("onConfigShown"), 2)
        compare(fakeManager.fakeCount("pauseAllScreens"), 1)
    }

    function test_barsStayWhileSettingsOpen() {
        loadPane()
        const pane = item("config").item
        // the bars in view, whether or not the first hide has come while the pane loaded
        window.showTopBottomBar()
        fakeManager.requestShowConfig()
        window.hideTopBottomBar()
        compare(item("topBar").state, "shown")
        compare(item("bottomBar").state, "shown")
        verify(item("playPauseButtonRect").visible)
        pane.hideOut()
        tryCompare(pane, "visible", false, 10000)
        compare(item("topBar").state, "hidden")
        compare(item("bottomBar").state, "hidden")
    }

    function test_settingsButtons_data() {
        return [ { tag: "icon", button: "configButton" }, { tag: "gear", button: "showSettingsButton" } ]
    }

    function test_settingsButtons(data) {
        mouseClick(item(data.button))
        verify(!item("config").visible, "nothing before the pane exists")
        loadPane()
        mouseClick(item(data.button))
        verify(item("config").item.visible)
        compare(fakeManager.fakeCount("onConfigShown"), 1)
    }

    // message overlay

    function test_messageColumnWidth_data() {
        return [
            { tag: "narrow, short", width: 400, text: "Hi", column: 380 },
            { tag: "narrow, long", width: 400, text: "A rather long message ".repeat(10), column: 380 },
            { tag: "wide, one word", width: 1000, text: "Hi", column: 320 },
            { tag: "wide, long", width: 1000, text: "A rather long message ".repeat(10), column: 480 }
        ]
    }

    function test_messageColumnWidth(data) {
        resize(data.width, 600)
        fakeManager.requestMessageBox(data.text, "info")
        const column = item("messageColumn")
        compare(column.width, data.column)
        compare(item("messageBox").width, data.column + 20)
        compare(item("messageAreaText").width, data.column)
    }

    function test_messageMiddleWidth() {
        resize(1000, 600)
        const text = "A message of some width"
        fakeManager.requestMessageBox(text, "info")
        metrics.font = item("messageAreaText").font
        metrics.text = text
        const expected = Math.max(320, Math.min(480, metrics.advanceWidth))
        compare(item("messageColumn").width, expected)
    }

    function test_messageIcon_data() {
        return [
            { tag: "info", type: "info", icon: "qrc:/images/info.svg" },
            { tag: "caution", type: "caution", icon: "qrc:/images/caution2.svg" },
            { tag: "empty", type: "", icon: "qrc:/images/caution2.svg" }
        ]
    }

    function test_messageIcon(data) {
        fakeManager.requestMessageBox("Text", data.type)
        compare(item("messageIcon").source, data.icon)
    }

    function test_messageShowAndButton() {
        const overlay = item("messageArea")
        verify(!overlay.visible)
        compare(overlay.opacity, 0)
        compare(item("messageAreaText").text, "No message")
        fakeManager.messageCallbackFunctionChanged("testFunc")
        fakeManager.requestMessageBox("First", "info")
        verify(overlay.visible)
        tryCompare(overlay, "opacity", 1, 10000)
        fakeManager.requestMessageBox("Second", "caution")
        compare(overlay.opacity, 1, "no second fade-in")
        compare(item("messageAreaText").text, "Second")
        fakeManager.fakeCalls = []
        mouseClick(item("messageAreaButton"))
        compare(fakeManager.fakeCalls, ["callFunctionByName:testFunc"])
        verify(overlay.visible)
        tryCompare(overlay, "visible", false, 10000)
        compare(overlay.opacity, 0)
    }

    function test_messageVeilAndBoxColours() {
        const overlay = item("messageArea")
        compare(overlay.color, Qt.rgba(0, 0, 0, 0.7))
        compare(item("messageBox").border.color, Qt.color("white"))
        fakeConfig.themeStyle = 0
        compare(overlay.color, Qt.rgba(1, 1, 1, 0.8))
        compare(item("messageBox").border.color, Qt.color("black"))
    }

    function test_messageWithoutManager() {
        const overlay = item("messageArea")
        overlay.managerObject = null
        fakeManager.requestMessageBox("Text", "info")
        fakeManager.fakeCalls = []
        mouseClick(item("messageAreaButton"))
        tryCompare(overlay, "visible", false, 10000)
        compare(fakeManager.fakeCalls, [])
    }

    // top and bottom bars

    function test_firstHideAfterFiveSeconds() {
        const bar = item("topBar")
        compare(bar.state, "")
        compare(bar.y, 0)
        // not before five seconds after the window was made, and nothing called until the slide ends
        let callsAtHide = null
        const hiddenAfter = timeWhen(bar, "state", () => {
            if (bar.state !== "hidden")
                return false
            callsAtHide = fakeManager.fakeCalls.slice()
            return true
        }, () => {}) - createdAt
        verify(hiddenAfter >= 4700, hiddenAfter + " ms")
        compare(callsAtHide, [])
        compare(item("bottomBar").state, "hidden")
        tryCompare(fakeManager, "fakeCalls", ["onTopBarHidden"], 10000)
        compare(bar.y, -bar.height)
        compare(item("bottomBar").y, window.height)
        tryCompare(item("playPauseButtonRect"), "visible", false, 10000)
    }

    function test_barSlidesPauseAndResumeOncePerSlide() {
        const bar = item("topBar")
        window.hideTopBottomBar()
        tryCompare(fakeManager, "fakeCalls", ["onTopBarHidden"], 10000)
        window.hideTopBottomBar()
        wait(300)
        compare(fakeManager.fakeCalls, ["onTopBarHidden"], "no slide, no call")
        fakeManager.fakeCalls = []
        window.showTopBottomBar()
        compare(fakeManager.fakeCalls, ["onTopBarShowing"], "at the start of the slide-in")
        verify(bar.y < 0)
        tryCompare(bar, "y", 0, 10000)
        window.showTopBottomBar()
        wait(300)
        compare(fakeManager.fakeCalls, ["onTopBarShowing"])
        fakeManager.showHideTopBottomBar(false)
        tryCompare(fakeManager, "fakeCalls", ["onTopBarShowing", "onTopBarHidden"], 10000)
    }

    function test_baseToShownCallsShowing() {
        window.showTopBottomBar()
        compare(fakeManager.fakeCalls, ["onTopBarShowing"])
        wait(300)
        compare(fakeManager.fakeCalls, ["onTopBarShowing"])
        compare(item("topBar").y, 0)
    }

    function test_bottomBarSlide() {
        const bottom = item("bottomBar")
        compare(bottom.height, item("topBar").height)
        verify(bottom.height > 0)
        compare(bottom.y, window.height - bottom.height)
        // it slides out through its transition, at whatever pace the machine allows
        const transition = bottom.transitions[0]
        let slid = false
        const watch = () => {
            if (transition.running)
                slid = true
        }
        transition.runningChanged.connect(watch)
        window.hideTopBottomBar()
        tryCompare(bottom, "y", window.height, 10000)
        transition.runningChanged.disconnect(watch)
        verify(slid, "the bar slides out")
        resize(640, 480)
        compare(bottom.y, 480)
    }

    function test_closeRunsQuitChainOnce() {
        fakeManager.fakeCalls = []
        mouseClick(item("closeButton"))
        compare(fakeManager.fakeCount("quitApp"), 0, "not inside the click handler")
        tryVerify(() => fakeManager.fakeCount("quitApp") === 1, 10000)
        wait(50)
        compare(fakeManager.fakeCount("quitApp"), 1)
    }

    function test_windowButtons_data() {
        return [
            { tag: "full screen from normal", button: "fullscreenButton", from: Qt.WindowNoState, to: Qt.WindowFullScreen },
            { tag: "full screen from full", button: "fullscreenButton", from: Qt.WindowFullScreen | Qt.WindowMaximized, to: Qt.WindowNoState },
            { tag: "full screen from maximised", button: "fullscreenButton", from: Qt.WindowMaximized, to: Qt.WindowFullScreen },
            { tag: "maximise from normal", button: "maximizeButton", from: Qt.WindowNoState, to: Qt.WindowMaximized },
            { tag: "maximise from maximised", button: "maximizeButton", from: Qt.WindowMaximized, to: Qt.WindowNoState },
            { tag: "maximise from full", button: "maximizeButton", from: Qt.WindowFullScreen, to: Qt.WindowMaximized },
            { tag: "minimise from maximised", button: "minimizeButton", from: Qt.WindowMaximized, to: Qt.WindowMaximized | Qt.WindowMinimized }
        ]
    }

    function test_windowButtons(data) {
        fakeManager.windowStates = data.from
        mouseClick(item(data.button))
        compare(fakeManager.windowStates, data.to)
    }

    function test_buttonStatesAndTooltips() {
        const full = item("fullscreenButton")
        const max = item("maximizeButton")
        compare(full.icon.source, "qrc:/images/fullscreen.svg")
        compare(full.ToolTip.text, "Full Screen")
        compare(max.icon.source, "qrc:/images/maximize.svg")
        compare(max.ToolTip.text, "Maximize")
        window.applyWindowState(Qt.WindowFullScreen)
        compare(full.icon.source, "qrc:/images/exit_fullscreen.svg")
        compare(full.ToolTip.text, "Exit Full Screen Mode")
        window.applyWindowState(Qt.WindowMaximized)
        compare(max.icon.source, "qrc:/images/normalize.svg")
        compare(max.ToolTip.text, "Normalize")
        compare(item("closeButton").ToolTip.text, "Close")
        compare(item("minimizeButton").ToolTip.text, "Minimize")
        compare(item("configButton").ToolTip.text, "Settings")
        compare(item("showSettingsButton").ToolTip.text, "Settings")
        compare(item("closeButton").ToolTip.delay, 1000)
        compare(item("closeButton").ToolTip.timeout, 5000)
        const gear = item("showSettingsButton")
        compare(gear.icon.width, Math.floor(gear.width / 2))
        compare(gear.icon.height, Math.floor(gear.height / 2))
    }

    function test_macOSFullScreenHidesMinimize() {
        window.destroy()
        createWindow({ "macOSLayout": true })
        window.applyWindowState(Qt.WindowFullScreen)
        verify(!item("minimizeButton").visible)
        verify(!item("maximizeButton").visible)
        window.applyWindowState(Qt.WindowNoState)
        verify(item("minimizeButton").visible)
        verify(item("maximizeButton").visible)
    }

    function test_layout_data() {
        return [
            { tag: "other", mac: false, order: ["configButton", "showSettingsButton", "minimizeButton", "maximizeButton", "fullscreenButton", "closeButton"] },
            { tag: "macOS", mac: true, order: ["closeButton", "minimizeButton", "maximizeButton", "fullscreenButton", "configButton", "showSettingsButton"] }
        ]
    }

    function test_layout(data) {
        window.destroy()
        createWindow({ "macOSLayout": data.mac })
        for (let i = 1; i < data.order.length; ++i) {
            const left = item(data.order[i - 1])
            const right = item(data.order[i])
            verify(left.x + left.width <= right.x, data.order[i - 1] + " left of " + data.order[i])
        }
        const first = item(data.order[0])
        const last = item(data.order[data.order.length - 1])
        compare(first.x, 0)
        compare(last.x + last.width, window.width)
        const gap = data.mac ? item("configButton").x - (item("fullscreenButton").x + item("fullscreenButton").width)
                             : item("minimizeButton").x - (item("showSettingsButton").x + item("showSettingsButton").width)
        compare(gap, 1)
        const handle = item("topMovingHandle")
        compare(handle.x, item("configButton").x + item("configButton").width)
        compare(handle.x + handle.width, item("showSettingsButton").x)
        // a hidden button keeps its place
        const closeX = item("closeButton").x
        window.applyWindowState(Qt.WindowFullScreen)
        compare(item("closeButton").x, closeX)
    }

    function test_barHeights() {
        const top = item("topBar")
        compare(top.height, item("closeButton").height)
        compare(item("bottomBar").height, top.height)
        compare(item("bottomLeftResizingHandle").width, top.height)
        compare(item("bottomRightResizingHandle").width, top.height)
    }

    function test_title() {
        const title = item("topBarTitle")
        compare(title.text, "Vistrela")
        fakeConfig.name = "Lobby"
        compare(title.text, "Vistrela - Lobby")
        fakeConfig.name = ""
        compare(title.text, "Vistrela")
        compare(title.x, item("configButton").x + item("configButton").width + title.fontInfo.pixelSize / 2)
    }

    function test_titleWithoutSettings() {
        window.destroy()
        testSetup.setContextObject("appconfig", null)
        createWindow()
        compare(item("topBarTitle").text, "Vistrela")
        verify(!item("pinIcon").visible)
    }

    function test_pinMark() {
        const pin = item("pinIcon")
        const image = item("pinIconImage")
        verify(!pin.visible)
        fakeConfig.windowPinning = true
        verify(pin.visible)
        compare(image.source, "qrc:/images/pin_white.svg")
        compare(image.rotation, 30)
        compare(image.height, pin.height * 0.7)
        fakeConfig.themeStyle = 0
        compare(image.source, "qrc:/images/pin_black.svg")
    }

    function test_themeRecoloursBars() {
        const border = item("topBarBorder")
        const texts = [item("topBarTitle"), item("footerCompanyLink"), item("currentMediaText")]
        compare(border.color, Qt.rgba(1, 1, 1, 0.8))
        compare(item("bottomBarBorder").color, border.color)
        fakeConfig.themeStyle = 0
        const foreground = Utils.getThemeForegroundColor()
        compare(border.color, Qt.rgba(foreground.r, foreground.g, foreground.b, 0.8))
        compare(item("bottomBarBorder").color, border.color)
        for (const text of texts)
            compare(text.color, foreground, text.objectName)
    }

    function test_doubleClickHandles() {
        mouseDoubleClickSequence(item("topMovingHandle"))
        compare(fakeManager.fakeCount("toggleWindowState"), 1)
        mouseDoubleClickSequence(item("bottomMovingHandle"))
        compare(fakeManager.fakeCount("toggleWindowState"), 1)
    }

    function test_currentMediaText() {
        const text = item("currentMediaText")
        const company = item("footerCompanyLink")
        compare(text.text, "")
        fakeManager.currentMediaUri = "/media/short.png"
        compare(text.text, "/media/short.png")
        fakeManager.currentMediaUri = "/media/" + "very-long-folder-name/".repeat(40) + "file.png"
        verify(text.truncated)
        verify(text.x + text.width <= company.x)
        compare(company.x + company.width + company.fontInfo.pixelSize / 2, item("bottomMovingHandle").width)
        verify(company.text.length > 0)
        verify(company.z < 0 && text.z < 0, "beneath the translucent fill")
    }

    function test_gripCursors_data() {
        return [
            { tag: "left", grip: "bottomLeftResizingHandle", pinned: false, shape: Qt.SizeBDiagCursor },
            { tag: "right", grip: "bottomRightResizingHandle", pinned: false, shape: Qt.SizeFDiagCursor },
            { tag: "left pinned", grip: "bottomLeftResizingHandle", pinned: true, shape: Qt.ArrowCursor },
            { tag: "right pinned", grip: "bottomRightResizingHandle", pinned: true, shape: Qt.ArrowCursor }
        ]
    }

    function test_gripCursors(data) {
        fakeConfig.windowPinning = data.pinned
        const grip = item(data.grip)
        const area = grip.children[0]
        mouseMove(window.contentItem, 400, 300)
        mouseMove(grip, grip.width / 2, grip.height / 2)
        tryCompare(area, "cursorShape", data.shape, 10000)
        fakeConfig.windowPinning = !data.pinned
        compare(area.cursorShape, data.shape, "chosen on entry only")
    }
}
