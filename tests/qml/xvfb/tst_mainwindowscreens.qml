import QtQuick
import QtQuick.Controls.Universal
import QtTest
import Qt5Compat.GraphicalEffects
import Vistrela 2.0
import "../fakes"
import "../fakes/Find.js" as Find

// Screenshots of a playing main window on a real display: with the bars shown, and with the
// message overlay. The pictures are kept as artefacts; the colours that the layers' rules fix
// are checked by pixel.
TestCase {
    id: testCase
    name: "MainWindowScreens"
    when: windowShown

    property var window: null
    // what the content host shows: an opaque fill of this colour
    readonly property color contentColor: Qt.rgba(200 / 255, 0, 0, 1)

    FakeConfig {
        id: fakeConfig
    }

    FakeManager {
        id: fakeManager
    }

    Component {
        id: contentComponent
        Rectangle {
            anchors.fill: parent
            color: testCase.contentColor
        }
    }

    // the play square as the classic brightness-and-contrast effect draws it
    Component {
        id: referenceButtonComponent
        Rectangle {
            id: referenceSquare
            width: 120
            height: 120
            radius: 3
            color: "#000000"
            opacity: 0.6
            property alias symbolStatus: referenceSymbol.status

            Image {
                id: referenceSymbol
                source: "qrc:///images/play.svg"
                width: referenceSquare.width * 0.9
                height: width
                anchors.centerIn: parent
                sourceSize.width: 256
                sourceSize.height: 256
                smooth: true
                visible: false
            }

            BrightnessContrast {
                anchors.fill: referenceSymbol
                source: referenceSymbol
                brightness: 0.4
            }
        }
    }

    function item(objectName) {
        return Find.child(window.contentItem, objectName)
    }

    // the offscreen runner finds this file too; its software renderer draws no effects
    function init() {
        if (Qt.platform.pluginName !== "xcb")
            skip("needs a real display (Xvfb)")
        fakeConfig.fakeReset()
        fakeManager.fakeReset()
        fakeConfig.name = "Lobby"
        fakeConfig.windowPinning = true
        fakeConfig.navigationEnabled = true
        testSetup.setContextObject("appconfig", fakeConfig)
        testSetup.setContextObject("manager", fakeManager)
        const component = Qt.createComponent("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null, { "width": 800, "height": 600 })
        verify(window)
        tryVerify(() => window.active || window.visibility !== Window.Hidden, 5000)
        // a playing window: content on screen, splash gone, the item's path in the bottom bar
        contentComponent.createObject(item("rootContent"))
        item("splashItem").visible = false
        fakeManager.currentMediaUri = "/Users/signage/Contents/lobby/spring-campaign.png"
        tryCompare(window.contentItem, "width", 800, 5000)
        window.update()
        verify(waitForRendering(window.contentItem, 5000))
    }

    function cleanup() {
        if (!window)
            return
        window.destroy()
        window = null
        wait(0)
        testSetup.setContextObject("appconfig", null)
        testSetup.setContextObject("manager", null)
        Utils.theme = Universal.Dark
    }

    function over(top, alpha, bottom) {
        return Qt.rgba(top.r * alpha + bottom.r * (1 - alpha), top.g * alpha + bottom.g * (1 - alpha),
                       top.b * alpha + bottom.b * (1 - alpha), 1)
    }

    function checkPixel(image, x, y, expected, tolerance, what) {
        const p = image.pixel(Math.round(x), Math.round(y))
        const ok = Math.abs(p.r - expected.r) * 255 <= tolerance && Math.abs(p.g - expected.g) * 255 <= tolerance
                && Math.abs(p.b - expected.b) * 255 <= tolerance
        verify(ok, what + " at " + Math.round(x) + "," + Math.round(y) + ": got "
               + Math.round(p.r * 255) + "," + Math.round(p.g * 255) + "," + Math.round(p.b * 255)
               + ", expected " + Math.round(expected.r * 255) + "," + Math.round(expected.g * 255) + ","
               + Math.round(expected.b * 255))
    }

    // any pixel in the item's rectangle for which the test holds
    function anyPixel(image, target, test) {
        const r = target.mapToItem(window.contentItem, 0, 0, target.width, target.height)
        for (let y = Math.ceil(r.y); y < r.y + r.height; ++y) {
            for (let x = Math.ceil(r.x); x < r.x + r.width; ++x) {
                if (test(image.pixel(x, y)))
                    return true
            }
        }
        return false
    }

    function grabAndKeep(fileName) {
        const image = grabImage(window.contentItem)
        const path = settingsSetup.artefactPath(fileName)
        image.save(path)
        console.log("screenshot:", path)
        return image
    }

    readonly property color black: Qt.rgba(0, 0, 0, 1)
    readonly property color white: Qt.rgba(1, 1, 1, 1)
    // the moving handles' fill "#55000033" over the dark theme's black bar
    readonly property color handleOnBlack: over(Qt.rgba(0, 0, 0.2, 1), 0x55 / 255, black)

    function test_playingWithBars() {
        verify(item("playPauseButtonRect").visible)
        compare(item("topBar").y, 0)
        const image = grabAndKeep("main-window-playing-bars-shown.png")
        compare(image.width, 800)
        compare(image.height, 600)

        checkPixel(image, 20, 300, contentColor, 3, "content")
        // play button: black at 0.6 over the content, the symbol brightened
        const square = item("playPauseButtonRect")
        compare(square.width, 120)
        checkPixel(image, 345, 245, over(black, 0.6, contentColor), 4, "play square")
        // the symbol's grey (131, 147, 167) at the square's opacity would give this; brightened it is lighter
        const plain = over(Qt.rgba(131 / 255, 147 / 255, 167 / 255, 1), 0.6, over(black, 0.6, contentColor))
        const centre = image.pixel(400, 300)
        verify(centre.g > plain.g + 12 / 255 && centre.b > plain.b + 12 / 255,
               "brightened play symbol: " + Math.round(centre.g * 255) + "," + Math.round(centre.b * 255))
        // navigation strip: "#cc000000" over the content in its margin
        const strip = item("navigationButtons")
        checkPixel(image, strip.x + 1, strip.y + 1, over(black, 0xcc / 255, contentColor), 3, "navigation strip")
        // top bar: handle fill over the bar, border line of foreground at 0.8 over it
        const bar = item("topBar")
        const gear = item("showSettingsButton")
        checkPixel(image, gear.x - 5, 5, handleOnBlack, 3, "top moving handle")
        checkPixel(image, 400, bar.height - 1, over(white, 0.8, handleOnBlack), 4, "top bar border")
        verify(anyPixel(image, item("topBarTitle"), p => p.r > 0.7 && p.g > 0.7 && p.b > 0.7), "title text")
        verify(anyPixel(image, item("pinIcon"), p => p.r > 0.7 && p.g > 0.7 && p.b > 0.7), "white pin mark")
        // bottom bar: grips fill the outer half of their squares, the handle between them
        const bottom = item("bottomBar")
        const h = bottom.height
        compare(bottom.y, 600 - h)
        checkPixel(image, 2, 600 - 2, handleOnBlack, 3, "left grip, outer half")
        checkPixel(image, h - 3, 600 - h + 4, black, 3, "left grip, inner half")
        checkPixel(image, 800 - 3, 600 - 2, handleOnBlack, 3, "right grip, outer half")
        checkPixel(image, 800 - h + 2, 600 - h + 4, black, 3, "right grip, inner half")
        checkPixel(image, 400, 600 - h, over(white, 0.8, handleOnBlack), 4, "bottom bar border")
        verify(anyPixel(image, item("currentMediaText"), p => p.r > 0.5 && p.g > 0.5), "current media path")
    }

    // the window's own brightness shader draws the symbol as the classic effect does
    function test_playSymbolAsTheClassicEffect() {
        const square = item("playPauseButtonRect")
        tryCompare(item("playPauseButtonImage"), "status", Image.Ready, 5000)
        const reference = referenceButtonComponent.createObject(item("rootContent"), { "x": 40, "y": 240 })
        tryCompare(reference, "symbolStatus", Image.Ready, 5000)
        window.update()
        verify(waitForRendering(window.contentItem, 5000))
        const image = grabAndKeep("main-window-play-symbol-and-reference.png")
        const r = square.mapToItem(window.contentItem, 0, 0)
        compare(square.width, reference.width)
        let differing = 0
        let worst = ""
        for (let y = 0; y < square.height; ++y) {
            for (let x = 0; x < square.width; ++x) {
                const p = image.pixel(r.x + x, r.y + y)
                const q = image.pixel(reference.x + x, reference.y + y)
                const d = Math.max(Math.abs(p.r - q.r), Math.abs(p.g - q.g), Math.abs(p.b - q.b)) * 255
                if (d > 2) {
                    ++differing
                    worst = x + "," + y + ": " + Math.round(p.g * 255) + " against " + Math.round(q.g * 255)
                }
            }
        }
        compare(differing, 0, worst)
        reference.destroy()
    }

    function test_messageOverlay() {
        fakeManager.requestMessageBox("The process monitor could not be started.", "caution")
        const overlay = item("messageArea")
        tryCompare(overlay, "opacity", 1, 2000)
        window.update()
        verify(waitForRendering(window.contentItem, 5000))
        const image = grabAndKeep("main-window-message-overlay.png")

        // the veil: black at 0.7 over everything below the bars
        checkPixel(image, 20, 300, over(black, 0.7, contentColor), 3, "veil over content")
        const strip = item("navigationButtons")
        checkPixel(image, strip.x + 1, strip.y + 1,
                   over(black, 0.7, over(black, 0xcc / 255, contentColor)), 3, "veil over navigation strip")
        // the bars stay above it
        const gear = item("showSettingsButton")
        checkPixel(image, gear.x - 5, 5, handleOnBlack, 3, "top bar above the veil")
        // the box: theme background, white border of 2 px, 340 wide for a short message
        const box = item("messageBox")
        const r = box.mapToItem(window.contentItem, 0, 0, box.width, box.height)
        verify(box.width >= 340 && box.width <= 500)
        checkPixel(image, r.x + 1, r.y + r.height / 2, white, 12, "box border")
        checkPixel(image, r.x + 5, r.y + r.height / 2, black, 3, "box background")
        // caution icon in orange
        const icon = item("messageIcon")
        const i = icon.mapToItem(window.contentItem, 0, 0)
        checkPixel(image, i.x + 8, i.y + 24, Qt.rgba(0xf0 / 255, 0xa0 / 255, 0x20 / 255, 1), 12, "caution icon")
        verify(anyPixel(image, item("messageAreaText"), p => p.r > 0.7 && p.g > 0.7 && p.b > 0.7), "message text")
        verify(anyPixel(image, item("messageAreaButton"), p => p.r > 0.7 && p.g > 0.7 && p.b > 0.7), "OK button")
    }
}
