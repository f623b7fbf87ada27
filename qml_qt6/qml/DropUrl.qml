import QtQuick

// Drop target over a path field: a blue border while a suitable local folder or file is dragged
// over it; a drop replaces the field's whole text with the item's local path.
Rectangle {
    id: dropRect

    property var target: parent
    property bool accept: false
    property bool handleDir: true
    property bool handleFile: true

    anchors.fill: parent
    color: "transparent"
    border.width: 3
    border.color: "transparent"

    states: State {
        name: "accept"
        when: dropRect.accept
        PropertyChanges {
            target: dropRect
            border.color: Qt.rgba(0.3, 0.3, 1, 1)
        }
    }
    transitions: Transition {
        from: ""
        to: "accept"
        reversible: true
        ColorAnimation {
            duration: 120
        }
    }

    function backEnd() {
        return typeof configManager !== "undefined" ? configManager : null
    }

    function isAcceptable(url) {
        const manager = backEnd()
        if (!manager)
            return false
        return (handleDir && manager.isDirectory(url)) || (handleFile && manager.isFile(url))
    }

    DropArea {
        id: dropArea
        anchors.fill: parent

        onEntered: function (drag) {
            if (drag.hasUrls && drag.urls.length > 0 && dropRect.isAcceptable(drag.urls[0].toString())) {
                dropRect.accept = true
                drag.accept()
                return
            }
            drag.accepted = false
        }
        onExited: dropRect.accept = false
        onDropped: function (drop) {
            dropRect.accept = false
            const manager = dropRect.backEnd()
            if (!manager || !drop.hasUrls || drop.urls.length === 0 || !dropRect.target)
                return
            const path = manager.getLocalPathFromUrl(drop.urls[0].toString())
            if (path === "")
                return
            dropRect.target.clear()
            dropRect.target.text = path
            drop.accept()
        }
    }
}
