import QtQuick
import Vistrela 2.0

// The names of the settings pane that a page document uses, around one real page frame, with a
// licence view that counts its calls. Made in a SettingsHost with createInHost().
Item {
    id: paneStandIn

    property alias frame: pageFrame
    property alias page: pageFrame.contentPage
    property alias licenseShows: licenseView.shows

    Text {
        id: settingsTitle
        visible: false
        font.family: Utils.getFontFamily()
        font.pixelSize: 20
    }

    Item {
        id: categoryListView
        property real limitOneWidth: 480
    }

    QtObject {
        id: licenseView
        property int shows: 0
        function show() {
            ++shows
        }
    }

    ConfigPage {
        id: pageFrame
        anchors.fill: parent
        anchors.margins: 10
        title: "Page"
    }
}
