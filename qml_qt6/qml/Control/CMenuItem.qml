import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// A menu item whose background shades by theme and pointer state.
MenuItem {
    id: cMenuItem

    background: Rectangle {
        id: cMenuItemBackground
        objectName: "cMenuItemBackground"

        property bool isDarkTheme: cMenuItem.Universal.theme === Universal.Dark
        property color normalColor: isDarkTheme ? Qt.rgba(0, 0, 0, 0.5) : Qt.rgba(1, 1, 1, 0.5)
        property color hoveredColor: isDarkTheme ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1)
        property color pressedColor: isDarkTheme ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.2)

        implicitWidth: 200
        implicitHeight: 40
        color: cMenuItem.enabled && cMenuItem.pressed ? pressedColor
             : cMenuItem.enabled && hoverHandler.hovered ? hoveredColor
             : normalColor

        Behavior on color {
            ColorAnimation {
                duration: 50
            }
        }

        HoverHandler {
            id: hoverHandler
            objectName: "hoverHandler"
        }
    }
}
