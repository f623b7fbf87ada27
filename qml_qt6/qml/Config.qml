import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import Vistrela 2.0

// The settings pane of the window: slides in from the left over the content, lists the categories
// and shows one page frame per category. Its ids are what the pages and shared controls use.
Pane {
    id: configPane
    objectName: "configPane"
    clip: true

    readonly property bool twoColumn: rootPane.width > categoryListView.limitOneWidth

    function showIn() {
        // a request during the slide-out brings the pane back
        if (hideConfigAnimation.running) {
            hideConfigAnimation.stop()
            showConfigAnimation.restart()
            return
        }
        if (visible)
            return
        x = -width
        visible = true
        showConfigAnimation.start()
        if (typeof manager !== "undefined" && manager)
            manager.pauseAllScreens()
    }

    function hideOut() {
        showConfigAnimation.stop()
        hideConfigAnimation.restart()
    }

    function changePageToBasic() {
        categoryListView.currentIndex = 0
    }

    function changePageToAbout() {
        categoryListView.currentIndex = 6
    }

    function changePageToHelp() {
        categoryListView.currentIndex = 7
    }

    function isEntryListed(notUseWhenReferMain) {
        if (typeof appconfig === "undefined" || !appconfig)
            return true
        return !(appconfig.isSubType && notUseWhenReferMain && appconfig.referMainSettings)
    }

    // list state: the list beside (or, in one column, instead of) the page
    function showListState() {
        categoryListView.visible = true
        configPageContainer.pageState = false
    }

    function showPageState() {
        categoryListView.visible = false
        configPageContainer.pageState = true
    }

    onTwoColumnChanged: {
        if (twoColumn)
            showListState()
    }

    NumberAnimation {
        id: showConfigAnimation
        target: configPane
        property: "x"
        to: 0
        duration: 300
        easing.type: Easing.Linear
        onStarted: configPane.visible = true
    }

    NumberAnimation {
        id: hideConfigAnimation
        target: configPane
        property: "x"
        from: 0
        to: -configPane.width
        duration: 300
        easing.type: Easing.Linear
        onFinished: {
            configPane.visible = false
            rootPane.hideTopBottomBar()
        }
    }

    Item {
        id: settingsTitleBar
        objectName: "settingsTitleBar"
        x: 0
        y: 0
        z: 0
        width: parent.width
        height: 32

        Image {
            id: settingsImage
            objectName: "settingsImage"
            x: 0
            width: closeConfigButton.width * 0.8
            height: width
            anchors.verticalCenter: closeConfigButton.verticalCenter
            source: "qrc:/images/settings.svg"
            sourceSize.width: 64
            sourceSize.height: 64
            mipmap: true
        }

        Text {
            id: settingsTitle
            objectName: "settingsTitle"
            text: qsTr("Settings")
            font.bold: true
            font.family: rootPane.font.family
            font.pixelSize: Math.max(1, Math.trunc(settingsImage.height * 0.66))
            color: Utils.getThemeForegroundColor()
            anchors.left: settingsImage.right
            anchors.leftMargin: font.pixelSize / 2
            anchors.verticalCenter: settingsImage.verticalCenter
        }

        Button {
            id: closeConfigButton
            objectName: "closeConfigButton"
            anchors.top: parent.top
            anchors.right: parent.right
            width: topBar.height - 2
            height: width
            padding: 4
            icon.source: "qrc:/images/toleft.svg"
            ToolTip.text: qsTr("Close Settings")
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
            ToolTip.visible: hovered
            onClicked: {
                if (categoryListView.visible) {
                    configPane.hideOut()
                    if (typeof appconfig !== "undefined" && appconfig)
                        appconfig.save()
                } else {
                    configPane.showListState()
                }
            }
        }
    }

    ListModel {
        id: listModel
        ListElement { category: qsTr("Basic"); notUseWhenReferMain: false }
        ListElement { category: qsTr("Window"); notUseWhenReferMain: false }
        ListElement { category: qsTr("Behavior"); notUseWhenReferMain: true }
        ListElement { category: qsTr("Motion Effect"); notUseWhenReferMain: true }
        ListElement { category: qsTr("Others"); notUseWhenReferMain: true }
        ListElement { category: qsTr("Tools"); notUseWhenReferMain: false }
        ListElement { category: qsTr("About"); notUseWhenReferMain: false }
        ListElement { category: qsTr("Help"); notUseWhenReferMain: false }
    }

    FontMetrics {
        id: entryMetrics
        font.family: settingsTitle.font.family
        font.pixelSize: settingsTitle.font.pixelSize
    }

    Component {
        id: categoryListDelegate

        Item {
            id: entry
            readonly property bool listed: configPane.isEntryListed(notUseWhenReferMain)
            property color hoverColor: {
                const color = Utils.getThemeForegroundColor()
                color.a = 0.15
                return color
            }
            property color pressedColor: {
                const color = Utils.getThemeForegroundColor()
                color.a = 0.25
                return color
            }
            property color noneColor: "#00000000"

            objectName: "categoryEntry" + index
            width: categoryListView.itemWidth
            height: listed ? categoryListView.itemHeight : 0
            enabled: listed
            visible: listed

            Column {
                Text {
                    objectName: "categoryText"
                    text: category
                    font.family: settingsTitle.font.family
                    font.pixelSize: settingsTitle.font.pixelSize
                    color: Utils.getThemeForegroundColor()
                    topPadding: (40 - entryMetrics.height) / 2
                    leftPadding: font.pixelSize
                }
            }

            Rectangle {
                id: itemHoverRect
                objectName: "itemHoverRect"
                anchors.fill: parent
                color: entry.noneColor
                Behavior on color {
                    ColorAnimation { duration: 100 }
                }
            }

            MouseArea {
                id: listViewColumnMouseArea
                anchors.fill: parent
                z: 1
                hoverEnabled: true
                onEntered: itemHoverRect.color = entry.hoverColor
                onPressed: itemHoverRect.color = entry.pressedColor
                onExited: itemHoverRect.color = entry.noneColor
                onCanceled: itemHoverRect.color = entry.noneColor
                onClicked: {
                    // the current entry in the one-column list brings its page back
                    if (index === categoryListView.currentIndex && !configPane.twoColumn)
                        configPane.showPageState()
                    categoryListView.currentIndex = index
                }
            }
        }
    }

    ListView {
        id: categoryListView
        objectName: "categoryListView"

        property real limitOneWidth: 480
        property real itemWidth: width
        property real itemHeight: 40

        x: 0
        z: 0
        anchors.top: settingsTitleBar.bottom
        anchors.topMargin: 5
        anchors.bottom: parent.bottom
        width: configPane.twoColumn ? 200 : rootPane.width
        clip: true
        focus: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        model: listModel
        delegate: categoryListDelegate
        highlightFollowsCurrentItem: false
        highlight: Rectangle {
            objectName: "categoryHighlight"
            x: 0
            y: categoryListView.currentItem ? categoryListView.currentItem.y : 0
            z: 2
            width: 3
            height: categoryListView.itemHeight
            color: Utils.getThemeAccentColor()
            Behavior on y {
                SmoothedAnimation {
                    duration: 100
                    velocity: -1
                }
            }
        }

        ScrollBar.vertical: ScrollBar {}

        onCurrentIndexChanged: configPageContainer.currentIndex = currentIndex
    }

    Rectangle {
        id: configSeparator
        objectName: "configSeparator"
        x: categoryListView.x + categoryListView.width - 1
        z: 0
        anchors.top: categoryListView.top
        anchors.bottom: categoryListView.bottom
        width: 1
        visible: categoryListView.visible
        color: {
            const color = Utils.getThemeForegroundColor()
            color.a = 0.5
            return color
        }
    }

    Item {
        id: configPageContainer
        objectName: "configPageContainer"

        property int currentIndex: 0
        // in one column: the page instead of the list
        property bool pageState: false

        signal containerPressed()

        z: categoryListView.z + 1
        anchors.top: settingsTitleBar.bottom
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.left: pageState ? categoryListView.left : categoryListView.right

        onCurrentIndexChanged: {
            if (configPane.twoColumn)
                configPane.showListState()
            else
                configPane.showPageState()
            for (let i = 0; i < children.length; ++i) {
                if (i === currentIndex)
                    children[i].show()
                else
                    children[i].hide()
            }
        }

        Component.onCompleted: {
            for (let i = 1; i < children.length; ++i)
                children[i].hide()
        }

        ConfigPage {
            id: configPageBasic
            objectName: "configPageBasic"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Basic Settings")
            contentPage: "ConfigPageBasic"
        }

        ConfigPage {
            id: configPageWindow
            objectName: "configPageWindow"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Window Settings")
            contentPage: "ConfigPageWindow"
        }

        ConfigPage {
            id: configPageBehavior
            objectName: "configPageBehavior"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Behavior")
            contentPage: "ConfigPageBehavior"
        }

        ConfigPage {
            id: configPageMotionEffect
            objectName: "configPageMotionEffect"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Motion Effect")
            contentPage: "ConfigPageMotionEffect"
        }

        ConfigPage {
            id: configPageOthers
            objectName: "configPageOthers"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Other Settings")
            contentPage: "ConfigPageOthers"
        }

        ConfigPage {
            id: configPageTools
            objectName: "configPageTools"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Tools")
            contentPage: "ConfigPageTools"
        }

        ConfigPage {
            id: configPageAbout
            objectName: "configPageAbout"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("About This App")
            contentPage: "ConfigPageAbout"
        }

        ConfigPage {
            id: configPageHelp
            objectName: "configPageHelp"
            anchors.fill: parent
            anchors.margins: 10
            title: qsTr("Help")
            contentPage: "ConfigPageHelp"
        }

        Item {
            id: configPageToolLayer
            objectName: "configPageToolLayer"
            anchors.fill: parent

            function hide() {
            }
        }
    }

    // every left press: tells the pages, closes the picker, and goes on to the item beneath
    MouseArea {
        id: pressCatcher
        objectName: "pressCatcher"
        z: configPageContainer.z + 1
        anchors.fill: parent
        anchors.leftMargin: -configPane.leftPadding
        anchors.topMargin: -configPane.topPadding
        anchors.rightMargin: -configPane.rightPadding
        anchors.bottomMargin: -configPane.bottomPadding
        acceptedButtons: Qt.LeftButton
        hoverEnabled: false
        onPressed: (mouse) => {
            configPageContainer.containerPressed()
            colorPickerCommon.hide()
            mouse.accepted = false
        }
    }

    ColorPicker {
        id: colorPickerCommon
        objectName: "colorPickerCommon"
        z: configPageContainer.z + 1
        anchors.top: configPageContainer.top
        anchors.left: configPageContainer.left
        anchors.right: configPageContainer.right
        anchors.bottom: configPageContainer.bottom
        visible: false
    }

    LicenseView {
        id: licenseView
        objectName: "licenseView"
        z: colorPickerCommon.z + 1
        anchors.fill: parent
        anchors.leftMargin: -configPane.leftPadding
        anchors.topMargin: -configPane.topPadding
        anchors.rightMargin: -configPane.rightPadding
        anchors.bottomMargin: -configPane.bottomPadding
    }
}
