import QtQuick
import QtQuick.Layouts
import Vistrela 2.0

// The Window page's surface for the pane (its controls come with the window-management screens):
// follows the pane's background presses and the frame's show.
ConfigPageContentLayout {
    id: configPageWindow

    property int backgroundPresses: 0
    property int shownCount: 0

    function onBackgroundPressed() {
        ++backgroundPresses
    }

    Connections {
        target: configPageContainer
        function onContainerPressed() {
            configPageWindow.onBackgroundPressed()
        }
    }

    Connections {
        target: configPageFlickable
        function onConfigPageShown() {
            ++configPageWindow.shownCount
        }
    }

    Item {
        Layout.preferredWidth: controlLeftSpace
        Layout.preferredHeight: controlLeftSpace
    }
}
