import QtQuick
import QtQuick.Controls
import Vistrela 2.0

// The settings pane as the main window hosts it: slides in from the left over the area between
// the bars and keeps the page that was asked for; its pages come with the full settings pane.
Pane {
    id: configPane

    // "basic", "about" or "help"
    property string currentPage: "basic"

    function showIn() {
        pageList.x = 0
        if (visible)
            return
        x = -width
        visible = true
        slideAnimation.from = -width
        slideAnimation.to = 0
        slideAnimation.hiding = false
        slideAnimation.restart()
        if (typeof manager !== "undefined" && manager)
            manager.pauseAllScreens()
    }

    function hideOut() {
        slideAnimation.from = x
        slideAnimation.to = -width
        slideAnimation.hiding = true
        slideAnimation.restart()
    }

    function changePageToBasic() {
        currentPage = "basic"
    }

    function changePageToAbout() {
        currentPage = "about"
    }

    function changePageToHelp() {
        currentPage = "help"
    }

    NumberAnimation {
        id: slideAnimation
        property bool hiding: false
        target: configPane
        property: "x"
        duration: 300
        onFinished: {
            if (!hiding)
                return
            configPane.visible = false
            rootPane.hideTopBottomBar()
        }
    }

    // the category list
    Item {
        id: pageList
        objectName: "pageList"
        width: 200
        height: parent.height
    }

    Button {
        id: closeButton
        objectName: "configCloseButton"
        anchors.right: parent.right
        anchors.top: parent.top
        width: topBar.height - 2
        height: topBar.height - 2
        icon.source: "qrc:/images/close.svg"
        onClicked: configPane.hideOut()
    }
}
