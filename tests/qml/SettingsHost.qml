import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Universal
import Vistrela 2.0

// Stand-in for the player's main window as the settings screens see it, placed in the test's
// window: rootWindow (that window), the ids rootPane and topBar, the theme that follows
// appconfig, and an area between the bars where the documents under test are created in this
// document's context (as the window's loader creates the settings pane), so that their bare
// names resolve as in the program.
Item {
    id: host
    objectName: "settingsHost"
    width: 800
    height: 600

    readonly property var rootWindow: Window.window
    readonly property var settings: typeof appconfig !== "undefined" ? appconfig : null
    readonly property int effectiveTheme: themeFor(settings ? settings.themeStyle : -1, systemPalette.text)
    readonly property alias pane: rootPane
    readonly property alias bar: topBar
    readonly property alias area: configArea

    Universal.theme: effectiveTheme
    onEffectiveThemeChanged: Utils.theme = effectiveTheme
    Component.onCompleted: Utils.theme = effectiveTheme

    function themeFor(style, systemTextColor) {
        if (style === 0)
            return Universal.Light
        if (style === 2)
            return systemTextColor.r > 0.5 + 1e-4 ? Universal.Dark : Universal.Light
        return Universal.Dark
    }

    // an object of the document at url, filling the area between the bars; null on failure
    function createInHost(url, properties) {
        const component = Qt.createComponent(url, Component.PreferSynchronous)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        const object = component.createObject(configArea, properties || {})
        if (object) {
            object.anchors.fill = configArea
        }
        return object
    }

    SystemPalette {
        id: systemPalette
        colorGroup: SystemPalette.Active
    }

    Pane {
        id: rootPane
        objectName: "rootPane"
        x: 0
        y: 0
        width: host.width
        height: host.height
        padding: 0
        font.family: Utils.getFontFamily()
        font.pointSize: Defs.fontPointSize

        property int hideRequests: 0

        function hideTopBottomBar() {
            ++hideRequests
            topBar.state = "hidden"
            bottomBar.state = "hidden"
        }

        Pane {
            id: topBar
            objectName: "topBar"
            width: rootPane.width
            padding: 0
            state: "shown"
            states: [
                State { name: "shown" },
                State { name: "hidden" }
            ]
            contentItem: Item {
                implicitHeight: 40
            }
        }

        Item {
            id: configArea
            objectName: "configArea"
            x: 0
            y: topBar.y + topBar.height
            width: rootPane.width
            height: Math.max(0, bottomBar.y - y)
        }

        Pane {
            id: bottomBar
            objectName: "bottomBar"
            y: rootPane.height - height
            width: rootPane.width
            padding: 0
            state: "shown"
            states: [
                State { name: "shown" },
                State { name: "hidden" }
            ]
            contentItem: Item {
                implicitHeight: 40
            }
        }
    }
}
