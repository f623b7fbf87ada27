import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal
import QtTest
import Vistrela 2.0

TestCase {
    id: testCase
    name: "Utils"

    QtObject {
        id: fakeConfig
        property string appFontFamily: "Fake Sans"
    }

    Text {
        id: boundText
        font.family: Utils.getFontFamily()
        color: Utils.getWarningColor()
    }

    Item {
        id: styled
        Universal.theme: Utils.theme
    }

    ColumnLayout {
        id: column
        spacing: 5
        Item {
            implicitHeight: 10
            Layout.topMargin: 2
        }
        Item {
            implicitHeight: 20
            visible: false
            Layout.bottomMargin: 3
        }
        Item {
            implicitHeight: 7
        }
    }

    ColumnLayout {
        id: singleColumn
        spacing: 50
        Item {
            implicitHeight: 12
            Layout.topMargin: 1
            Layout.bottomMargin: 4
        }
    }

    ColumnLayout {
        id: emptyColumn
        spacing: 8
    }

    RowLayout {
        id: row
        spacing: 30
        Item {
            implicitHeight: 10
            Layout.topMargin: 8
        }
        Item {
            implicitHeight: 15
            visible: false
            Layout.bottomMargin: 2
        }
        Item {
            implicitHeight: 16
        }
    }

    RowLayout {
        id: emptyRow
    }

    QtObject {
        id: notALayout
    }

    function init() {
        Utils.theme = Universal.Dark
        testSetup.setContextObject("appconfig", null)
    }

    function cleanupTestCase() {
        Utils.theme = Universal.Dark
        testSetup.setContextObject("appconfig", null)
    }

    function test_colorToHexaDecimalTriple_data() {
        return [
            { tag: "half rounds up, alpha dropped", color: Qt.rgba(1, 0.5, 0, 0.3), hex: "#ff8000" },
            { tag: "leading zeros", color: Qt.rgba(0, 1 / 255, 15 / 255, 1), hex: "#00010f" },
            { tag: "white", color: Qt.rgba(1, 1, 1, 1), hex: "#ffffff" },
            { tag: "named", color: "navy", hex: "#000080" },
            { tag: "text upper case", color: "#0A0B0C", hex: "#0a0b0c" },
            { tag: "transparent", color: "transparent", hex: "#000000" }
        ]
    }

    function test_colorToHexaDecimalTriple(data) {
        compare(Utils.colorToHexaDecimalTriple(data.color), data.hex)
    }

    function test_iconPath_data() {
        return [
            { tag: "dark", theme: Universal.Dark, path: "qrc:/images/pin_white.svg" },
            { tag: "light", theme: Universal.Light, path: "qrc:/images/pin_black.svg" }
        ]
    }

    function test_iconPath(data) {
        Utils.theme = data.theme
        compare(Utils.getIconPath("pin"), data.path)
    }

    function test_isDarkTheme() {
        verify(Utils.isDarkTheme)
        Utils.theme = Universal.Light
        verify(!Utils.isDarkTheme)
    }

    function test_columnLayoutHeight() {
        // hidden children count; two gaps of spacing
        compare(Utils.getColumnLayoutHeight(column), 10 + 2 + 20 + 3 + 7 + 2 * 5)
        compare(Utils.getColumnLayoutHeight(singleColumn), 12 + 1 + 4)
        compare(Utils.getColumnLayoutHeight(emptyColumn), 0)
        compare(Utils.getColumnLayoutHeight(notALayout), 0)
        compare(Utils.getColumnLayoutHeight(null), 0)
    }

    function test_rowLayoutHeight() {
        // the hidden child (15 + 2) is the tallest; spacing plays no part
        compare(Utils.getRowLayoutHeight(row), 18)
        compare(Utils.getRowLayoutHeight(emptyRow), 0)
        compare(Utils.getRowLayoutHeight(notALayout), 0)
    }

    function test_themeColoursAreCopies() {
        var foreground = Utils.getThemeForegroundColor()
        compare(foreground.a, 1)
        foreground.a = 0.1
        compare(Utils.getThemeForegroundColor().a, 1)
        verify(Qt.colorEqual(Utils.getThemeForegroundColor(), styled.Universal.foreground))
        verify(Qt.colorEqual(Utils.getThemeBackgroundColor(), styled.Universal.background))
        verify(Qt.colorEqual(Utils.getThemeAccentColor(), styled.Universal.accent))
    }

    function test_themeColoursFollowTheme() {
        var darkForeground = Utils.getThemeForegroundColor()
        Utils.theme = Universal.Light
        verify(!Qt.colorEqual(Utils.getThemeForegroundColor(), darkForeground))
        verify(Utils.getThemeBackgroundColor().r > 0.9)
    }

    function test_hoverAndPressed() {
        var hover = Utils.getHoverColor()
        var pressed = Utils.getPressedColor()
        var foreground = Utils.getThemeForegroundColor()
        fuzzyCompare(hover.a, 0.15, 0.01)
        fuzzyCompare(pressed.a, 0.25, 0.01)
        compare(hover.r, foreground.r)
        compare(pressed.g, foreground.g)
    }

    function test_warningColour() {
        // Text keeps 8-bit channels: compare as "#rrggbb"
        verify(Qt.colorEqual(Utils.getWarningColor(), Qt.rgba(1, 0.55, 0, 1)))
        compare(Utils.colorToHexaDecimalTriple(boundText.color), "#ff8c00")
        Utils.theme = Universal.Light
        verify(Qt.colorEqual(Utils.getWarningColor(), Qt.rgba(1, 0.2, 0, 1)))
        compare(Utils.colorToHexaDecimalTriple(boundText.color), "#ff3300")
    }

    function test_fontFamily() {
        compare(Utils.getFontFamily(), Qt.platform.os === "osx" ? "Hiragino Kaku Gothic ProN" : "Yu Gothic UI")
        testSetup.setContextObject("appconfig", fakeConfig)
        compare(Utils.getFontFamily(), "Fake Sans")
        compare(boundText.font.family, "Fake Sans")
        fakeConfig.appFontFamily = "Other Serif"
        compare(boundText.font.family, "Other Serif")
    }

    function test_fontSizes() {
        var macOS = Qt.platform.os === "osx"
        compare(Defs.fontPointSize, macOS ? 14.5 : 10.5)
        fuzzyCompare(Defs.fontPointSizeSmall, macOS ? 12.325 : 8.925, 1e-9)
        compare(Utils.getFontPointSize(), Defs.fontPointSize)
        compare(Utils.getFontPointSizeSmall(), Defs.fontPointSizeSmall)
    }
}
