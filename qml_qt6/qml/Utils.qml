pragma Singleton
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Universal

// The window's effective theme and stateless helpers for colours, fonts, icons and layout sums.
Item {
    id: utils

    // written by the main window whenever it works out its theme (never the "follow system" value)
    property var theme: Universal.Dark
    readonly property bool isDarkTheme: theme === Universal.Dark

    Universal.theme: theme

    // a fresh colour, so callers may change its alpha without touching the style
    function copyColor(color) {
        return Qt.rgba(color.r, color.g, color.b, color.a)
    }

    function getThemeForegroundColor() {
        return copyColor(utils.Universal.foreground)
    }

    function getThemeBackgroundColor() {
        return copyColor(utils.Universal.background)
    }

    function getThemeAccentColor() {
        return copyColor(utils.Universal.accent)
    }

    function getHoverColor() {
        var color = getThemeForegroundColor()
        color.a = 0.15
        return color
    }

    function getPressedColor() {
        var color = getThemeForegroundColor()
        color.a = 0.25
        return color
    }

    function getWarningColor() {
        return isDarkTheme ? Qt.rgba(1, 0.55, 0, 1) : Qt.rgba(1, 0.2, 0, 1)
    }

    function getFontFamily() {
        if (typeof appconfig !== "undefined" && appconfig)
            return appconfig.appFontFamily
        return Qt.platform.os === "osx" ? "Hiragino Kaku Gothic ProN" : "Yu Gothic UI"
    }

    function getFontPointSize() {
        return Defs.fontPointSize
    }

    function getFontPointSizeSmall() {
        return Defs.fontPointSizeSmall
    }

    function colorToHexaDecimalTriple(color) {
        function channel(value) {
            var v = Math.max(0, Math.min(255, Math.round(value * 255)))
            var text = v.toString(16)
            return text.length < 2 ? "0" + text : text
        }
        var c = Qt.color(color)
        return "#" + channel(c.r) + channel(c.g) + channel(c.b)
    }

    function getIconPath(name) {
        var suffix = utils.Universal.theme === Universal.Dark ? "_white.svg" : "_black.svg"
        return "qrc:/images/" + name + suffix
    }

    // implicit height plus the attached top and bottom margins of one layout child
    function childHeight(child) {
        var height = child.implicitHeight || 0
        var top = child.Layout ? child.Layout.topMargin : 0
        var bottom = child.Layout ? child.Layout.bottomMargin : 0
        return height + (top || 0) + (bottom || 0)
    }

    function getColumnLayoutHeight(layout) {
        if (!layout || layout.children === undefined || layout.children === null)
            return 0
        var children = layout.children
        if (children.length === 0)
            return 0
        var height = 0
        for (var i = 0; i < children.length; ++i)
            height += childHeight(children[i])
        var spacing = layout.spacing || 0
        return height + spacing * (children.length - 1)
    }

    function getRowLayoutHeight(layout) {
        if (!layout || layout.children === undefined || layout.children === null)
            return 0
        var children = layout.children
        var height = 0
        for (var i = 0; i < children.length; ++i)
            height = Math.max(height, childHeight(children[i]))
        return height
    }
}
