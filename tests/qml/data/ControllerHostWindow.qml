import QtQuick
import QtQuick.Window
import Vistrela 2.0
import ".."

// A window with the settings host for the C++ tests that drive the pane with the real controller.
Window {
    id: window
    visible: true
    width: 800
    height: 600

    readonly property alias host: host

    // the settings pane built as the main window's loader builds it
    function buildPane() {
        return row.buildPane(host)
    }

    SettingsHost {
        id: host
        anchors.fill: parent
    }

    SettingsRowFixture {
        id: row
    }
}
