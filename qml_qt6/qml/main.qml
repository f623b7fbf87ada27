import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Universal
import Vistrela 2.0
import "qrc:/MediaItem/VideoOutputPool.js" as VideoOutputPool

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

    // the macOS arrangement of the top bar (tests choose it when they create the window)
    property bool macOSLayout: Qt.platform.os === "osx"

    // size at which the splash was last laid out
    property real lastWidth: 0
    property real lastHeight: 0

    Universal.theme: effectiveTheme
    onEffectiveThemeChanged: Utils.theme = effectiveTheme
    Component.onCompleted: {
        Utils.theme = effectiveTheme
        // the starting size is no change, but the splash must be laid out for it too
        changeChildSizeAndPos()
        hideTopBottomAtFirst.start()
    }

    onWidthChanged: changeChildSizeAndPos()
    onHeightChanged: changeChildSizeAndPos()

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
        VideoOutputPool.clear()
        Qt.quit()
    }

    // the window manager's close runs the controller's quit chain, which ends the event loop
    onClosing: (close) => {
        if (controller) {
            close.accepted = false
            controller.quitApp()
        }
    }

    function showTopBottomBar() {
        rootPane.showTopBottomBar()
    }

    function changeChildSizeAndPos() {
        if (!splashItem.visible)
            return
        if (width === lastWidth && height === lastHeight)
            return
        lastWidth = width
        lastHeight = height
        const side = splashImage.getWidth()
        splashImage.width = side
        splashImage.x = (width - side) / 2
        splashImage.y = (height - side) / 2 - 0.05 * side
        splashText.font.pixelSize = splashItem.getFontSize()
    }

    function borderColor() {
        const color = Utils.getThemeForegroundColor()
        color.a = 0.8
        return color
    }

    function pinned() {
        return settings ? settings.windowPinning : false
    }

    // close button: the controller's quit chain, or the event loop's end when it declines
    function closeFromTopBar() {
        if (controller && controller.quitApp())
            return
        quitApp()
    }

    // a lower corner grip: the outer half of its square, the right angle in the window's corner
    function paintGrip(ctx, w, h, left) {
        ctx.save()
        ctx.clearRect(0, 0, w, h)
        ctx.lineWidth = 1.5
        ctx.strokeStyle = bottomBarBorder.color
        ctx.beginPath()
        if (left) {
            ctx.moveTo(1.5, 0)
            ctx.lineTo(w, 0)
        } else {
            ctx.moveTo(0, 0)
            ctx.lineTo(w - 1.5, 0)
        }
        ctx.closePath()
        ctx.stroke()
        ctx.lineWidth = 1
        ctx.fillStyle = bottomMovingHandleInnerRect.color
        ctx.beginPath()
        if (left) {
            ctx.moveTo(0, 0)
            ctx.lineTo(w - 0.5, h)
            ctx.lineTo(0, h)
        } else {
            ctx.moveTo(w, 0)
            ctx.lineTo(0.5, h)
            ctx.lineTo(w, h)
        }
        ctx.closePath()
        ctx.fill()
        ctx.stroke()
        ctx.restore()
    }

    function hideTopBottomBar() {
        rootPane.hideTopBottomBar()
    }

    function applyWindowState(state) {
        console.debug("WindowState:", state, "  states:", controller ? controller.windowStates : undefined)
        const macOS = macOSLayout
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

    // the video output that the multimedia back end needs in the process, made once the window is
    // up (with the request for the settings pane) and before any video item: starting the back
    // end takes long and the first frame does not need it
    Loader {
        id: globalVideoOutput
        anchors.fill: parent
        active: false
        source: "GlobalVideoOutput.qml"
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
        function onHideSplashScreen() {
            splashItemFadeOutStartTimer.start()
            rootWindow.hideTopBottomBar()
        }
        function onRequestLoadConfigQml() {
            globalVideoOutput.active = true
            config.load()
        }
        function onRequestShowConfig() {
            config.showIn()
            config.changePageToBasic()
        }
        function onRequestChangePageToAbout() {
            config.showIn()
            config.changePageToAbout()
        }
        function onRequestChangePageToHelp() {
            config.showIn()
            config.changePageToHelp()
        }
        function onRequestMessageBox(message, type) {
            messageArea.show(message, type)
        }
        function onMessageCallbackFunctionChanged(funcName) {
            messageArea.callbackFunctionName = funcName
        }
    }

    Connections {
        target: rootWindow.settings
        ignoreUnknownSignals: true
        function onWindowRectChanged(rect) {
            // the controller bounds the rectangle to the screens before the window takes it
            if (rootWindow.controller && typeof rootWindow.controller.setWindowRect === "function") {
                rootWindow.controller.setWindowRect(rect)
                return
            }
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

    // both bars go out of view once, five seconds after the window has been made
    Timer {
        id: hideTopBottomAtFirst
        interval: 5000
        repeat: false
        onTriggered: rootWindow.hideTopBottomBar()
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

            // one component per view document, made at its first use and kept: a component made
            // for each view stays behind, with the state of its creation, until the script
            // engine happens to collect it, which a few small objects a view seldom make it do
            property var viewComponents: ({})

            // the first view of every start is an image view (the start-up logo): its document is
            // compiled while the window draws its first frame
            Component.onCompleted: {
                const url = "qrc:/MediaItem/JovImageView.qml"
                viewComponents[url] = Qt.createComponent(url, Component.Asynchronous)
            }

            // a view of the component at url, child of this host; null when it cannot be made
            function createViewItem(url, name, z) {
                let component = viewComponents[url]
                if (!component || component.status !== Component.Ready) {
                    component = Qt.createComponent(url, Component.PreferSynchronous)
                    if (component.status !== Component.Ready) {
                        console.warn(component.errorString())
                        return null
                    }
                    viewComponents[url] = component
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
                // the back end's video output comes before the first video view
                globalVideoOutput.active = true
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

        // centre play button: comes and goes with the bars, starts playback when clicked
        Item {
            id: playPauseButtonItem
            objectName: "playPauseButtonItem"
            anchors.fill: parent

            function fadeIn() {
                playPauseButtonRect.fadeIn()
            }

            function fadeOut() {
                playPauseButtonRect.fadeOut()
            }

            function getSize() {
                return Math.max(64, Math.min(256, Math.min(width, height) / 5))
            }

            Rectangle {
                id: playPauseButtonRect
                objectName: "playPauseButtonRect"
                property real maxOpacity: 0.6
                width: playPauseButtonItem.getSize()
                height: width
                anchors.centerIn: parent
                radius: 3
                color: "#000000"
                opacity: maxOpacity
                transformOrigin: Item.Center
                scale: 1.0
                visible: true

                function fadeIn() {
                    if (!visible)
                        inAnimation.start()
                }

                function fadeOut() {
                    if (visible)
                        outAnimation.start()
                }

                function zoomIn() {
                    zoomInAnimation.start()
                }

                Image {
                    id: playPauseButtonImage
                    objectName: "playPauseButtonImage"
                    source: "qrc:///images/play.svg"
                    width: parent.width * 0.9
                    height: width
                    anchors.centerIn: parent
                    sourceSize.width: 256
                    sourceSize.height: 256
                    asynchronous: true
                    smooth: true
                    visible: false
                }

                // the symbol drawn brightened; a shader of the player's own, so the window does
                // not load an effects library before its first frame
                ShaderEffect {
                    objectName: "playPauseButtonEffect"
                    anchors.fill: playPauseButtonImage
                    property variant source: playPauseButtonImage
                    property real brightness: 0.4
                    fragmentShader: "qrc:/shader/brightness.frag.qsb"
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        console.debug("Clicked")
                        playPauseButtonRect.zoomIn()
                        rootPane.hideTopBottomBar()
                        if (rootWindow.controller)
                            rootWindow.controller.start()
                    }
                }

                NumberAnimation {
                    id: inAnimation
                    target: playPauseButtonRect
                    property: "opacity"
                    from: 0
                    to: playPauseButtonRect.maxOpacity
                    duration: 300
                    onStarted: playPauseButtonRect.visible = true
                }

                NumberAnimation {
                    id: outAnimation
                    target: playPauseButtonRect
                    property: "opacity"
                    from: playPauseButtonRect.maxOpacity
                    to: 0
                    duration: 300
                    onFinished: {
                        playPauseButtonRect.visible = false
                        playPauseButtonRect.scale = 1.0
                    }
                }

                NumberAnimation {
                    id: zoomInAnimation
                    target: playPauseButtonRect
                    property: "scale"
                    from: 1.0
                    to: 2.0
                    duration: 100
                }
            }
        }

        // start-up logo and name, until shortly after the first item is on screen
        Item {
            id: splashItem
            objectName: "splashItem"
            anchors.fill: parent
            visible: true

            // the pixel size at which the text spans 0.9 of the logo's side
            function getFontSize() {
                textMetrics.text = splashText.text
                const target = splashImage.width * 0.9
                let size = Math.max(1, Math.floor(target / textMetrics.text.length))
                textMetrics.font.pixelSize = size
                if (textMetrics.advanceWidth < target) {
                    for (; size < 4096; ++size) {
                        textMetrics.font.pixelSize = size
                        if (textMetrics.advanceWidth >= target)
                            break
                    }
                } else {
                    for (; size > 1; --size) {
                        textMetrics.font.pixelSize = size
                        if (textMetrics.advanceWidth <= target)
                            break
                    }
                }
                return size
            }

            Image {
                id: splashImage
                objectName: "splashImage"
                source: "qrc:/images/vistrela.svg"
                mipmap: true
                width: 128
                height: width
                sourceSize.width: 512
                sourceSize.height: 512

                function getWidth() {
                    return Math.max(128, 0.33 * Math.min(rootWindow.width, rootWindow.height))
                }
            }

            Text {
                id: splashText
                objectName: "splashText"
                text: "Vistrela"
                anchors.top: splashImage.bottom
                anchors.horizontalCenter: splashImage.horizontalCenter
                color: Utils.getThemeForegroundColor()
                renderType: Text.NativeRendering
                font.family: rootPane.font.family
            }

            TextMetrics {
                id: textMetrics
                font.family: rootPane.font.family
            }

            Timer {
                id: splashItemFadeOutStartTimer
                interval: 3000
                repeat: false
                onTriggered: splashItemFadeOutAnimation.start()
            }

            OpacityAnimator {
                id: splashItemFadeOutAnimation
                target: splashItem
                from: 1
                to: 0
                duration: 1000
                onStopped: splashItem.visible = false
            }
        }

        // stop, pause and play at the right edge while navigation is enabled
        Rectangle {
            id: navigationButtons
            objectName: "navigationButtons"
            property int buttonWidth: 32
            property int buttonMergin: 4
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: buttonWidth + 2 * buttonMergin
            width: 3 * buttonWidth + 4 * buttonMergin
            color: "#cc000000"
            visible: rootWindow.settings ? rootWindow.settings.navigationEnabled : false

            Navigation {
                id: navigation
                anchors.centerIn: parent
            }
        }

        // host of the settings pane, between the bars
        Item {
            id: configArea
            objectName: "configArea"
            x: 0
            width: rootPane.width
            anchors.top: topBar.bottom
            anchors.bottom: bottomBar.top

            Loader {
                id: config
                objectName: "config"
                x: 0
                y: 0
                width: configArea.width
                height: configArea.height
                visible: false
                focus: true
                asynchronous: true

                // the pane's document; playback starts once it has been created
                property url paneSource: "Config.qml"

                function load() {
                    if (rootWindow.settings) {
                        rootWindow.settings.save()
                        rootWindow.settings.lockSetter()
                    }
                    source = paneSource
                }

                function showIn() {
                    if (!item)
                        return
                    visible = true
                    item.showIn()
                    if (rootWindow.controller)
                        rootWindow.controller.onConfigShown()
                }

                function changePageToBasic() {
                    if (item)
                        item.changePageToBasic()
                }

                function changePageToAbout() {
                    if (item)
                        item.changePageToAbout()
                }

                function changePageToHelp() {
                    if (item)
                        item.changePageToHelp()
                }

                // unlocks the record and sets the screen up, with or without the pane
                function startPlayback() {
                    if (rootWindow.settings) {
                        rootWindow.settings.unLockSetter()
                        rootWindow.settings.raiseAllPropertySignals()
                    }
                    if (rootWindow.controller)
                        rootWindow.controller.setupScreen()
                }

                onLoaded: {
                    item.visible = false
                    startPlayback()
                }

                // a pane that cannot be made must not keep the window from playing
                onStatusChanged: {
                    if (status === Loader.Error) {
                        console.warn("The settings pane could not be loaded from", source,
                                     "; playback starts without it")
                        startPlayback()
                    }
                }
            }
        }

        // the controller's messages
        MessageArea {
            id: messageArea
            objectName: "messageArea"
            managerObject: rootWindow.controller
        }

        // title, window buttons, settings buttons and the moving handle
        Pane {
            id: topBar
            objectName: "topBar"
            padding: 0
            anchors.left: parent.left
            anchors.right: parent.right

            readonly property real textMargin: topBarTitle.fontInfo.pixelSize / 2

            Component.onCompleted: height = closeButton.height

            states: [
                State {
                    name: "shown"
                    AnchorChanges {
                        target: topBar
                        anchors.bottom: undefined
                        anchors.top: topBar.parent.top
                    }
                },
                State {
                    name: "hidden"
                    AnchorChanges {
                        target: topBar
                        anchors.top: undefined
                        anchors.bottom: topBar.parent.top
                    }
                }
            ]

            // playback pauses as the bar starts to come in and starts once it is fully out
            transitions: Transition {
                id: topBarTransition
                AnchorAnimation {
                    duration: 200
                }
                onRunningChanged: {
                    if (!rootWindow.controller)
                        return
                    if (running && topBar.state === "shown")
                        rootWindow.controller.onTopBarShowing()
                    else if (!running && topBar.state === "hidden")
                        rootWindow.controller.onTopBarHidden()
                }
            }

            Rectangle {
                id: topBarBorder
                objectName: "topBarBorder"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                z: 1
                color: rootWindow.borderColor()
            }

            Button {
                id: configButton
                objectName: "configButton"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: rootWindow.macOSLayout ? fullscreenButton.right : parent.left
                anchors.leftMargin: rootWindow.macOSLayout ? 1 : 0
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Settings")
                onClicked: config.showIn()

                Image {
                    id: topBarIcon
                    source: "qrc:/images/vistrela.svg"
                    mipmap: true
                    width: Math.floor(configButton.height * 0.8)
                    height: width
                    x: (configButton.height - width) / 2
                    y: x
                    sourceSize.width: 128
                    sourceSize.height: 128
                }
            }

            Text {
                id: topBarTitle
                objectName: "topBarTitle"
                anchors.left: configButton.right
                anchors.leftMargin: topBar.textMargin
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                verticalAlignment: Text.AlignVCenter
                font.family: rootPane.font.family
                font.pointSize: rootPane.font.pointSize
                color: Utils.getThemeForegroundColor()
                text: rootWindow.settings && rootWindow.settings.name
                      ? "Vistrela - " + rootWindow.settings.name : "Vistrela"
            }

            Item {
                id: pinIcon
                objectName: "pinIcon"
                anchors.left: topBarTitle.right
                anchors.leftMargin: topBar.textMargin
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: height
                visible: rootWindow.settings ? rootWindow.settings.windowPinning : false

                Image {
                    id: pinIconImage
                    objectName: "pinIconImage"
                    x: 0
                    y: pinIcon.height * 0.1
                    height: pinIcon.height * 0.7
                    width: height
                    rotation: 30
                    mipmap: true
                    sourceSize.width: 52
                    sourceSize.height: 52
                    source: "qrc:/images/" + (pinIconImage.Universal.theme === Universal.Dark
                                              ? "pin_white.svg" : "pin_black.svg")
                }
            }

            Item {
                id: topMovingHandle
                objectName: "topMovingHandle"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: configButton.right
                anchors.right: showSettingsButton.left

                Rectangle {
                    id: topMovingHandleInnerRect
                    anchors.fill: parent
                    color: "#55000033"
                }

                // a single press is the controller's (moving the window)
                MouseArea {
                    anchors.fill: parent
                    onDoubleClicked: {
                        if (rootWindow.controller)
                            rootWindow.controller.toggleWindowState()
                    }
                }
            }

            Button {
                id: closeButton
                objectName: "closeButton"
                anchors.top: parent.top
                anchors.left: rootWindow.macOSLayout ? parent.left : undefined
                anchors.right: rootWindow.macOSLayout ? undefined : parent.right
                hoverEnabled: true
                icon.source: "qrc:/images/close.svg"
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Close")
                // the quit chain must not start inside the click handler
                onClicked: Qt.callLater(rootWindow.closeFromTopBar)
            }

            Button {
                id: fullscreenButton
                objectName: "fullscreenButton"
                anchors.top: parent.top
                anchors.left: rootWindow.macOSLayout ? maximizeButton.right : undefined
                anchors.right: rootWindow.macOSLayout ? undefined : closeButton.left
                hoverEnabled: true
                state: "no_fullscreen"
                states: [
                    State { name: "no_fullscreen" },
                    State { name: "fullscreen" }
                ]
                icon.source: state === "fullscreen" ? "qrc:/images/exit_fullscreen.svg"
                                                    : "qrc:/images/fullscreen.svg"
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: state === "fullscreen" ? qsTr("Exit Full Screen Mode") : qsTr("Full Screen")
                onClicked: {
                    const c = rootWindow.controller
                    if (c)
                        c.windowStates = (c.windowStates & Qt.WindowFullScreen) ? Qt.WindowNoState
                                                                                : Qt.WindowFullScreen
                }
            }

            Button {
                id: maximizeButton
                objectName: "maximizeButton"
                anchors.top: parent.top
                anchors.left: rootWindow.macOSLayout ? minimizeButton.right : undefined
                anchors.right: rootWindow.macOSLayout ? undefined : fullscreenButton.left
                hoverEnabled: true
                state: "normalized"
                states: [
                    State { name: "normalized" },
                    State { name: "maximized" }
                ]
                icon.source: state === "maximized" ? "qrc:/images/normalize.svg" : "qrc:/images/maximize.svg"
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: state === "maximized" ? qsTr("Normalize") : qsTr("Maximize")
                onClicked: {
                    const c = rootWindow.controller
                    if (c)
                        c.windowStates = (c.windowStates & Qt.WindowMaximized) ? Qt.WindowNoState
                                                                               : Qt.WindowMaximized
                }
            }

            Button {
                id: minimizeButton
                objectName: "minimizeButton"
                anchors.top: parent.top
                anchors.left: rootWindow.macOSLayout ? closeButton.right : undefined
                anchors.right: rootWindow.macOSLayout ? undefined : maximizeButton.left
                hoverEnabled: true
                icon.source: "qrc:/images/minimize.svg"
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Minimize")
                onClicked: {
                    const c = rootWindow.controller
                    if (c)
                        c.windowStates = c.windowStates | Qt.WindowMinimized
                }
            }

            Button {
                id: showSettingsButton
                objectName: "showSettingsButton"
                anchors.top: parent.top
                anchors.right: rootWindow.macOSLayout ? parent.right : minimizeButton.left
                anchors.rightMargin: rootWindow.macOSLayout ? 0 : 1
                hoverEnabled: true
                icon.source: "qrc:/images/settings.svg"
                icon.width: Math.floor(width / 2)
                icon.height: Math.floor(height / 2)
                ToolTip.visible: hovered
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
                ToolTip.text: qsTr("Settings")
                onClicked: config.showIn()
            }
        }

        // resize corners, moving handle and the path of the item on screen
        Pane {
            id: bottomBar
            objectName: "bottomBar"
            padding: 0
            anchors.left: parent.left
            anchors.right: parent.right
            height: topBar.height
            state: "shown"

            states: [
                State {
                    name: "shown"
                    AnchorChanges {
                        target: bottomBar
                        anchors.top: undefined
                        anchors.bottom: bottomBar.parent.bottom
                    }
                },
                State {
                    name: "hidden"
                    AnchorChanges {
                        target: bottomBar
                        anchors.bottom: undefined
                        anchors.top: bottomBar.parent.bottom
                    }
                }
            ]

            transitions: Transition {
                AnchorAnimation {
                    duration: 200
                }
            }

            Canvas {
                id: bottomLeftResizingHandle
                objectName: "bottomLeftResizingHandle"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: bottomBar.height
                antialiasing: true
                renderTarget: Canvas.Image
                onPaint: rootWindow.paintGrip(getContext("2d"), width, height, true)

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    onEntered: cursorShape = rootWindow.pinned() ? Qt.ArrowCursor : Qt.SizeBDiagCursor
                }
            }

            Canvas {
                id: bottomRightResizingHandle
                objectName: "bottomRightResizingHandle"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                width: bottomBar.height
                antialiasing: true
                renderTarget: Canvas.Image
                onPaint: rootWindow.paintGrip(getContext("2d"), width, height, false)

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    onEntered: cursorShape = rootWindow.pinned() ? Qt.ArrowCursor : Qt.SizeFDiagCursor
                }
            }

            Item {
                id: bottomMovingHandle
                objectName: "bottomMovingHandle"
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                anchors.left: bottomLeftResizingHandle.right
                anchors.right: bottomRightResizingHandle.left

                Rectangle {
                    id: bottomMovingHandleInnerRect
                    anchors.fill: parent
                    color: topMovingHandleInnerRect.color

                    // the texts lie beneath the translucent fill
                    Text {
                        id: footerCompanyLink
                        objectName: "footerCompanyLink"
                        z: -1
                        anchors.right: parent.right
                        anchors.rightMargin: fontInfo.pixelSize / 2
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        verticalAlignment: Text.AlignVCenter
                        font.family: rootPane.font.family
                        font.pointSize: rootPane.font.pointSize
                        color: Utils.getThemeForegroundColor()
                        text: qsTr("Morvane Inc.")
                    }

                    Text {
                        id: currentMediaText
                        objectName: "currentMediaText"
                        z: -1
                        anchors.left: parent.left
                        anchors.leftMargin: fontInfo.pixelSize / 2
                        anchors.right: footerCompanyLink.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.family: rootPane.font.family
                        font.pointSize: rootPane.font.pointSize
                        color: Utils.getThemeForegroundColor()
                        text: rootWindow.controller ? rootWindow.controller.currentMediaUri : ""
                    }
                }

                Rectangle {
                    id: bottomBarBorder
                    objectName: "bottomBarBorder"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    height: 1
                    color: topBarBorder.color
                }
            }
        }
    }
}
