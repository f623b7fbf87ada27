import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtMultimedia
import Vistrela 2.0

Window {
    id: rootWindow
    objectName: "rootWindow"
    visible: true
    width: 800
    height: 600
    minimumWidth: 160
    minimumHeight: 96
    title: qsTr("Vistrela")
    flags: Qt.FramelessWindowHint | Qt.Window

    readonly property var settings: typeof appconfig !== "undefined" ? appconfig : null
    readonly property var controller: typeof manager !== "undefined" ? manager : null

    // the effective theme: the settings' style, or the system's when following it
    readonly property int effectiveTheme: themeFor(settings ? settings.themeStyle : -1, systemPalette.text)

    Universal.theme: effectiveTheme
    onEffectiveThemeChanged: Utils.theme = effectiveTheme
    Component.onCompleted: Utils.theme = effectiveTheme

    // style: 0 light, 1 dark, 2 follow the system, anything else (no settings) dark
    function themeFor(style, systemTextColor) {
        if (style === 0)
            return Universal.Light
        // light text means a dark system; a stored 0.5 reads as 32768/65535, hence the margin
        if (style === 2)
            return systemTextColor.r > 0.5 + 1e-4 ? Universal.Dark : Universal.Light
        return Universal.Dark
    }

    function quitApp() {
        Qt.quit()
    }

    function showTopBottomBar() {
        rootPane.showTopBottomBar()
    }

    function hideTopBottomBar() {
        rootPane.hideTopBottomBar()
    }

    function applyWindowState(state) {
        console.debug("WindowState:", state, "  states:", controller ? controller.windowStates : undefined)
        const macOS = Qt.platform.os === "osx"
        if (state & Qt.WindowFullScreen) {
            fullscreenButton.state = "fullscreen"
            maximizeButton.visible = false
            if (macOS)
                minimizeButton.visible = false
            return
        }
        maximizeButton.visible = true
        if (macOS)
            minimizeButton.visible = true
        fullscreenButton.state = "no_fullscreen"
        if (state & Qt.WindowMaximized) {
            maximizeButton.state = "maximized"
            fullscreenButton.visible = false
        } else {
            maximizeButton.state = "normalized"
            fullscreenButton.visible = true
        }
    }

    onWindowStateChanged: (windowState) => applyWindowState(windowState)

    // never shown: the multimedia back end needs a video output in the process
    VideoOutput {
        id: globalVideoOutput
        anchors.fill: parent
        visible: false
    }

    SystemPalette {
        id: systemPalette
        colorGroup: SystemPalette.Active
    }

    Connections {
        target: rootWindow.controller
        ignoreUnknownSignals: true
        function onQuitAppInQml() {
            rootWindow.quitApp()
        }
        function onShowHideTopBottomBar(visiblity) {
            if (visiblity)
                rootWindow.showTopBottomBar()
            else
                rootWindow.hideTopBottomBar()
        }
    }

    Connections {
        target: rootWindow.settings
        ignoreUnknownSignals: true
        function onWindowRectChanged(rect) {
            rootWindow.x = rect.x
            rootWindow.y = rect.y
            rootWindow.width = rect.width
            rootWindow.height = rect.height
        }
        function onWindowStateChanged() {
            windowStateDelayTimer.start()
        }
    }

    // several state changes within one millisecond apply once, with the latest state
    Timer {
        id: windowStateDelayTimer
        interval: 1
        repeat: false
        onTriggered: {
            if (rootWindow.controller && rootWindow.settings)
                rootWindow.controller.windowState = rootWindow.settings.windowState
        }
    }

    Pane {
        id: rootPane
        objectName: "rootPane"
        x: 0
        y: 0
        width: rootWindow.width
        height: rootWindow.height
        padding: 0
        font.family: Utils.getFontFamily()
        font.pointSize: Defs.fontPointSize

        function showTopBottomBar() {
            topBar.state = "shown"
            bottomBar.state = "shown"
            playPauseButtonItem.fadeIn()
        }

        function hideTopBottomBar() {
            if (config.item && config.item.visible)
                return
            topBar.state = "hidden"
            bottomBar.state = "hidden"
            playPauseButtonItem.fadeOut()
        }

        // host of every media view and transition view; native code finds it by object name
        Item {
            id: rootContent
            objectName: "rootContent"
            x: 0
            y: 0
            width: rootPane.width
            height: rootPane.height

            // a view of the component at url, child of this host; null when it cannot be made
            function createViewItem(url, name, z) {
                const component = Qt.createComponent(url, Component.PreferSynchronous)
                if (component.status !== Component.Ready) {
                    console.warn(component.errorString())
                    return null
                }
                const view = component.createObject(rootContent, {
                    "objectName": name,
                    "parentItem": rootContent,
                    "z": z
                })
                return view ? view : null
            }

            function createImageItem(name) {
                return createViewItem("qrc:/MediaItem/JovImageView.qml", name, -3)
            }

            function createVideoItem(name) {
                return createViewItem("qrc:/MediaItem/JovVideoView.qml", name, -3)
            }

            function createWebItem(name) {
                return createViewItem("qrc:/MediaItem/JovWebView.qml", name, -3)
            }

            function createShaderTransitionItem(name) {
                return createViewItem("qrc:/Transition/JovShaderTransitionView.qml", name, 10)
            }
        }

        // hides the content while the screen is stopped
        Pane {
            id: coverItem
            objectName: "coverItem"
            anchors.fill: parent
            visible: false
        }

        // centre play button (placeholder layer)
        Item {
            id: playPauseButtonItem
            objectName: "playPauseButtonItem"
            anchors.fill: parent
            function fadeIn() {
            }
            function fadeOut() {
            }
        }

        // start-up splash (placeholder layer)
        Item {
            id: splashItem
            objectName: "splashItem"
            anchors.fill: parent
            visible: true
        }

        // navigation strip host (placeholder layer)
        Item {
            id: navigationButtons
            objectName: "navigationButtons"
            visible: false
        }

        // settings host (placeholder layer)
        Item {
            id: configArea
            objectName: "configArea"
            x: 0
            y: topBar.y + topBar.height
            width: rootPane.width
            height: Math.max(0, bottomBar.y - y)
            Loader {
                id: config
                x: 0
                y: 0
                width: configArea.width
                height: configArea.height
                visible: false
                focus: true
                asynchronous: true
            }
        }

        // message overlay (placeholder layer)
        Item {
            id: messageArea
            objectName: "messageArea"
            anchors.fill: parent
            visible: false
        }

        // top bar (placeholder layer): its buttons keep the states the window-state handling sets
        Item {
            id: topBar
            objectName: "topBar"
            width: rootPane.width
            height: 0
            state: "shown"
            states: [
                State { name: "shown" },
                State { name: "hidden" }
            ]
            MouseArea {
                objectName: "topMovingHandle"
                anchors.fill: parent
            }
            Item {
                id: minimizeButton
                objectName: "minimizeButton"
            }
            Item {
                id: maximizeButton
                objectName: "maximizeButton"
                state: "normalized"
                states: [
                    State { name: "normalized" },
                    State { name: "maximized" }
                ]
            }
            Item {
                id: fullscreenButton
                objectName: "fullscreenButton"
                state: "no_fullscreen"
                states: [
                    State { name: "no_fullscreen" },
                    State { name: "fullscreen" }
                ]
            }
        }

        // bottom bar (placeholder layer)
        Item {
            id: bottomBar
            objectName: "bottomBar"
            y: rootPane.height - height
            width: rootPane.width
            height: 0
            state: "shown"
            states: [
                State { name: "shown" },
                State { name: "hidden" }
            ]
            MouseArea {
                objectName: "bottomMovingHandle"
                anchors.fill: parent
            }
            Item {
                objectName: "bottomLeftResizingHandle"
            }
            Item {
                objectName: "bottomRightResizingHandle"
            }
        }
    }
}
