import QtQuick

// Reads, by bare name, what a settings page finds through its context.
Item {
    readonly property real paneWidth: rootPane.width
    readonly property string paneFontFamily: rootPane.font.family
    readonly property real topBarHeight: topBar.height
    readonly property var windowFound: rootWindow
    readonly property var settingsFound: appconfig
    readonly property var backEndFound: configManager
    readonly property var transitionsFound: transTypeModel
    readonly property var directionsFound: directionModel

    function hideBars() {
        rootPane.hideTopBottomBar()
    }
}
