import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0
import "fakes"
import "fakes/Find.js" as Find

TestCase {
    id: testCase
    name: "MainWindow"

    property var window: null

    FakeConfig {
        id: fakeConfig
    }

    FakeManager {
        id: fakeManager
        property int windowStateWrites: 0
        onWindowStateChanged: ++windowStateWrites
    }

    function item(objectName) {
        return Find.child(window.contentItem, objectName)
    }

    function init() {
        fakeConfig.fakeReset()
        fakeManager.fakeReset()
        fakeManager.windowStateWrites = 0
        testSetup.setContextObject("appconfig", fakeConfig)
        testSetup.setContextObject("manager", fakeManager)
        const component = Qt.createComponent("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window)
    }

    function cleanup() {
        window.destroy()
        window = null
        wait(0)
        testSetup.setContextObject("appconfig", null)
        testSetup.setContextObject("manager", null)
        Utils.theme = Universal.Dark
    }

    function test_window() {
        compare(window.objectName, "rootWindow")
        verify(window.visible)
        compare(window.minimumWidth, 160)
        compare(window.minimumHeight, 96)
        verify(window.flags & Qt.FramelessWindowHint)
        const names = ["rootPane", "rootContent", "coverItem", "playPauseButtonItem", "splashItem",
                       "configArea", "topBar", "topMovingHandle", "bottomBar", "bottomMovingHandle",
                       "bottomLeftResizingHandle", "bottomRightResizingHandle"]
        for (const name of names)
            verify(item(name), name)
        verify(!item("coverItem").visible)
        compare(item("rootPane").font.family, "Fake Sans")
        compare(item("rootPane").font.pointSize, Defs.fontPointSize)
    }

    function test_themeRule_data() {
        return [
            { tag: "light", style: 0, text: Qt.rgba(0, 0, 0, 1), theme: Universal.Light },
            { tag: "dark", style: 1, text: Qt.rgba(0, 0, 0, 1), theme: Universal.Dark },
            { tag: "system text at 0.5", style: 2, text: Qt.rgba(0.5, 0.5, 0.5, 1), theme: Universal.Light },
            { tag: "system text at 0.51", style: 2, text: Qt.rgba(0.51, 0.51, 0.51, 1), theme: Universal.Dark },
            { tag: "no settings", style: -1, text: Qt.rgba(0, 0, 0, 1), theme: Universal.Dark }
        ]
    }

    function test_themeRule(data) {
        compare(window.themeFor(data.style, data.text), data.theme)
    }

    function test_themeFollowsSettings() {
        compare(Utils.theme, Universal.Dark)
        fakeConfig.themeStyle = 0
        compare(window.effectiveTheme, Universal.Light)
        compare(Utils.theme, Universal.Light)
        compare(window.Universal.theme, Universal.Light)
        fakeConfig.themeStyle = 1
        compare(Utils.theme, Universal.Dark)
    }

    function test_windowRect() {
        fakeConfig.windowRectChanged(Qt.rect(20, 30, 640, 360))
        compare(window.x, 20)
        compare(window.y, 30)
        compare(window.width, 640)
        compare(window.height, 360)
    }

    function test_windowStateAppliedOnceWithLatest() {
        fakeConfig.windowState = Qt.WindowMaximized
        fakeConfig.windowState = Qt.WindowFullScreen
        compare(fakeManager.windowStateWrites, 0)
        tryCompare(fakeManager, "windowStateWrites", 1)
        compare(fakeManager.windowState, Qt.WindowFullScreen)
        wait(20)
        compare(fakeManager.windowStateWrites, 1)
    }

    function test_windowStateButtons() {
        const maximize = item("maximizeButton")
        const fullscreen = item("fullscreenButton")
        window.applyWindowState(Qt.WindowFullScreen)
        compare(fullscreen.state, "fullscreen")
        verify(!maximize.visible)
        window.applyWindowState(Qt.WindowMaximized)
        verify(maximize.visible)
        compare(maximize.state, "maximized")
        compare(fullscreen.state, "no_fullscreen")
        verify(!fullscreen.visible)
        window.applyWindowState(Qt.WindowNoState)
        compare(maximize.state, "normalized")
        verify(fullscreen.visible)
    }

    function test_bars() {
        fakeManager.showHideTopBottomBar(false)
        compare(item("topBar").state, "hidden")
        compare(item("bottomBar").state, "hidden")
        fakeManager.showHideTopBottomBar(true)
        compare(item("topBar").state, "shown")
        compare(item("bottomBar").state, "shown")
    }

    function test_createWithBadPathGivesNull() {
        const host = item("rootContent")
        const before = host.children.length
        ignoreWarning(new RegExp(".*"))
        compare(host.createViewItem("qrc:/NoSuchFolder/NoSuchView.qml", "v1", -3), null)
        compare(host.children.length, before)
    }

    function test_createShaderTransitionItem() {
        const host = item("rootContent")
        const before = host.children.length
        const view = host.createShaderTransitionItem("scr1_trans_test")
        verify(view)
        compare(view.objectName, "scr1_trans_test")
        compare(view.parent, host)
        compare(view.parentItem, host)
        compare(view.z, 10)
        compare(host.children.length, before + 1)
        view.destroy()
    }
}
