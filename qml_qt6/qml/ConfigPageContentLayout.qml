import QtQuick
import QtQuick.Layouts

// Root of every settings page document: the page's rows, under its frame's accent line. A page
// that needs more room than its view has is as wide as its rows want; the frame then scrolls
// sideways. Texts that wrap give their rows a modest preferred width, so that they wrap instead.
ColumnLayout {
    id: configPageContentLayout

    property real minimumContentWidth: implicitWidth

    anchors.top: configPageTitleLine.bottom
    anchors.topMargin: 10
    anchors.left: parent ? parent.left : undefined
    width: Math.max(configPageFlickable.width - 20, minimumContentWidth)
}
