import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal

// Combo box whose list keeps 32 px from the window's edges, carries a thin scroll bar and shows an
// arrow strip at each end it can scroll to; resting the pointer on a strip scrolls one entry per step.
ComboBox {
    id: control

    readonly property bool isScrollBarTopEnd: scrollBar.position <= 0
    readonly property bool isScrollBarBottomEnd: scrollBar.position >= 1 - scrollBar.size
    readonly property real itemHeidhtRatio: 32 / (32 * (model ? (model.length || 0) : 0))

    readonly property alias listView: listView
    readonly property alias scrollBar: scrollBar
    // the box's own font, for measuring its entries
    readonly property alias entryMetrics: entryMetrics
    // what the style draws around the text: its paddings, the indicator beside it and the text
    // field's cursor
    readonly property real chromeWidth: (contentItem ? contentItem.leftPadding + contentItem.rightPadding : 0)
                                        + leftPadding + rightPadding + 1
    property Item upperStrip: null
    property Item lowerStrip: null

    TextMetrics {
        id: entryMetrics
        font: control.font
    }

    popup.topMargin: 32
    popup.bottomMargin: 32
    popup.contentItem: ListView {
        id: listView
        clip: true
        implicitHeight: contentHeight
        model: control.delegateModel
        currentIndex: control.highlightedIndex
        highlightMoveDuration: 0

        ScrollBar.vertical: ScrollBar {
            id: scrollBar
            policy: ScrollBar.AsNeeded
            width: 8
        }
    }

    component ArrowStrip: Rectangle {
        id: strip

        property bool isUpper: true
        property Item combo: null
        readonly property bool hovered: hoverHandler.hovered
        readonly property alias scrollAnimation: scrollAnimation

        x: 1
        width: parent ? parent.width - 2 : 0
        height: 12
        anchors.top: isUpper && parent ? parent.top : undefined
        anchors.topMargin: 1
        anchors.bottom: !isUpper && parent ? parent.bottom : undefined
        anchors.bottomMargin: 1
        color: combo && combo.Universal.theme === Universal.Dark ? Qt.rgba(0, 0, 0, 0.5) : Qt.rgba(1, 1, 1, 0.5)
        visible: combo ? (isUpper ? !combo.isScrollBarTopEnd : !combo.isScrollBarBottomEnd) : false
        opacity: 0.5
        state: hovered ? "hovered" : "normal"
        states: [
            State { name: "normal"; PropertyChanges { target: strip; opacity: 0.5 } },
            State { name: "hovered"; PropertyChanges { target: strip; opacity: 1 } }
        ]
        Behavior on opacity { NumberAnimation { duration: 100; easing.type: Easing.Linear } }

        onHoveredChanged: hovered ? startScroll() : stopScroll()

        function startScroll() {
            if (!combo || scrollAnimation.running)
                return
            const bar = combo.scrollBar
            const position = bar.position
            if (isUpper) {
                if (position <= 0)
                    return
                scrollAnimation.from = position
                scrollAnimation.to = Math.max(0, position - combo.itemHeidhtRatio)
            } else {
                const end = 1 - bar.size
                if (position >= end)
                    return
                scrollAnimation.from = position
                scrollAnimation.to = Math.min(end, position + combo.itemHeidhtRatio)
            }
            scrollAnimation.start()
        }

        // leaves the list where it is, possibly between two entries
        function stopScroll() {
            scrollAnimation.stop()
        }

        ZibArrowIcon {
            anchors.centerIn: parent
            width: 12
            height: 8
            direction: strip.isUpper ? toUpper : toLower
        }

        HoverHandler {
            id: hoverHandler
        }

        NumberAnimation {
            id: scrollAnimation
            target: strip.combo ? strip.combo.scrollBar : null
            property: "position"
            duration: 100
            easing.type: Easing.Linear
            // finished is not emitted by stop(), so leaving the strip ends the stepping
            onFinished: {
                if (strip.hovered)
                    strip.startScroll()
            }
        }
    }

    Component {
        id: arrowStripComponent
        ArrowStrip {}
    }

    Component.onCompleted: {
        upperStrip = arrowStripComponent.createObject(listView, { isUpper: true, combo: control })
        lowerStrip = arrowStripComponent.createObject(listView, { isUpper: false, combo: control })
    }
}
