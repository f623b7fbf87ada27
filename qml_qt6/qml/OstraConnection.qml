import QtQuick

// Keeps a scrolling TextArea's background over the visible area of its Flickable, at the
// Flickable's size, and lets the vertical offset change only while the user moves the view.
// A Flickable may declare a bool "scrollBarActive" so that a drag of its scroll bar counts as moving.
Connections {
    id: connectionItem

    property Item flickableItem: null
    property Item textAreaItem: null

    target: flickableItem

    function background() {
        return textAreaItem ? textAreaItem.background : null
    }

    function correctTextAreaSize() {
        const bg = background()
        if (!bg || !flickableItem)
            return
        bg.width = flickableItem.width
        bg.height = flickableItem.height
    }

    function isMoving() {
        if (!flickableItem)
            return false
        if (flickableItem.moving)
            return true
        return flickableItem.scrollBarActive === true
    }

    function onContentXChanged() {
        const bg = background()
        if (bg)
            bg.x = flickableItem.contentX
    }

    function onContentYChanged() {
        const bg = background()
        if (!bg)
            return
        if (isMoving())
            bg.y = flickableItem.contentY
        else
            flickableItem.contentY = bg.y
    }

    function onWidthChanged() {
        const bg = background()
        if (bg)
            bg.width = flickableItem.width
    }

    function onHeightChanged() {
        const bg = background()
        if (!bg)
            return
        bg.height = flickableItem.height
        const maxY = flickableItem.contentHeight - flickableItem.height
        if (maxY > 0 && flickableItem.contentY > maxY)
            bg.y = maxY
    }

    Component.onCompleted: correctTextAreaSize()
}
