import QtQuick
import QtQuick.Controls
import Vistrela 2.0

// One page of the settings pane: the bold title with the accent line under it and, below, the page
// document created by name beside this file. Pages resolve this frame's ids and properties, the
// pane's and the window's ids by their bare names through the QML context.
Flickable {
    id: configPageFlickable

    property string title: qsTr("Title is here")
    property string contentPage: ""
    property real fontTitleSize: settingsTitle.font.pixelSize
    property string fontTitleFamily: settingsTitle.font.family
    property font fontTitleFont: settingsTitle.font
    property real controlLeftSpace: (typeof manager !== "undefined" && manager)
                                    ? manager.getFontHeight(fontTitleFont) : 0

    signal configPageShown()

    x: 0
    y: 0
    width: 320
    property Item pageItem: null

    clip: true
    contentWidth: configPage.width
    contentHeight: configPage.height
    flickableDirection: Flickable.AutoFlickIfNeeded

    // the page's rows leave room on the right for the vertical bar
    ScrollBar.vertical: ScrollBar {
        z: 1
    }
    // Only for a page wider than its view; a hidden bar takes no presses from the page. It lies
    // under the view, in the page's bottom margin, never over a field: it shows itself and takes
    // presses when the pointer merely comes near. It belongs to the pane, since the page
    // container's children are the pages.
    readonly property bool widerThanView: contentWidth > width + 0.5
    anchors.bottomMargin: widerThanView ? Math.max(anchors.margins, horizontalBar.height) : anchors.margins
    ScrollBar.horizontal: ScrollBar {
        id: horizontalBar
        parent: configPageFlickable.parent ? configPageFlickable.parent.parent : null
        x: configPageFlickable.parent ? configPageFlickable.parent.x + configPageFlickable.x : 0
        y: configPageFlickable.parent ? configPageFlickable.parent.y + configPageFlickable.y
                                        + configPageFlickable.height : 0
        z: configPageFlickable.parent ? configPageFlickable.parent.z + 1 : 1
        width: configPageFlickable.width
        opacity: configPageFlickable.opacity
        visible: configPageFlickable.visible && configPageFlickable.widerThanView
    }

    function isTwoColumn() {
        return rootPane.width > categoryListView.limitOneWidth
    }

    function show() {
        contentY = 0
        configPageShown()
        // a fade-out still running must not hide the frame at its end
        hideAnimation.stop()
        if (isTwoColumn()) {
            showAnimation.restart()
        } else {
            showAnimation.stop()
            visible = true
            opacity = 1
        }
    }

    function hide() {
        showAnimation.stop()
        if (isTwoColumn()) {
            hideAnimation.restart()
        } else {
            hideAnimation.stop()
            visible = false
            opacity = 0
        }
    }

    function createContentPage() {
        if (contentPage === "")
            return
        const url = Qt.resolvedUrl(contentPage + ".qml")
        const component = Qt.createComponent(url, Component.PreferSynchronous)
        if (component.status !== Component.Ready) {
            console.warn("Settings page", contentPage, "could not be loaded:", component.errorString())
            return
        }
        const page = component.createObject(configPage, {})
        if (!page)
            console.warn("Settings page", contentPage, "could not be created:", component.errorString())
        pageItem = page
    }

    property bool completed: false
    Component.onCompleted: {
        completed = true
        createContentPage()
    }
    onContentPageChanged: {
        if (completed)
            createContentPage()
    }

    NumberAnimation {
        id: showAnimation
        target: configPageFlickable
        property: "opacity"
        to: 1.0
        duration: 200
        easing.type: Easing.InOutQuad
        onStarted: configPageFlickable.visible = true
    }

    NumberAnimation {
        id: hideAnimation
        target: configPageFlickable
        property: "opacity"
        to: 0
        duration: 200
        easing.type: Easing.InOutQuad
        onFinished: configPageFlickable.visible = false
    }

    Item {
        id: configPage
        objectName: "configPage"
        x: 0
        y: 0
        width: Math.max(configPageFlickable.width,
                        configPageFlickable.pageItem ? configPageFlickable.pageItem.width + 20 : 0)
        height: childrenRect.height

        // a click on the background takes the focus out of the page's fields
        MouseArea {
            anchors.fill: parent
            onClicked: configPage.forceActiveFocus()
        }

        Text {
            id: configPageTitle
            objectName: "configPageTitle"
            x: 0
            y: 0
            text: configPageFlickable.title
            font.bold: true
            font.family: Utils.getFontFamily()
            font.pixelSize: configPageFlickable.fontTitleSize
            color: Utils.getThemeForegroundColor()
        }

        TextMetrics {
            id: configPageTitleMetrics
            font: configPageTitle.font
            text: configPageTitle.text
        }

        Rectangle {
            id: configPageTitleLine
            objectName: "configPageTitleLine"
            x: 0
            y: configPageTitleMetrics.height + (Qt.platform.os === "osx" ? 3 : 1)
            width: configPageFlickable.width
            height: 1
            color: Utils.getThemeAccentColor()
        }
    }
}
