import QtQuick
import QtQuick.Layouts

// Root of every settings page document: the page's rows, under its frame's accent line.
ColumnLayout {
    id: configPageContentLayout
    anchors.top: configPageTitleLine.bottom
    anchors.topMargin: 10
    anchors.left: parent ? parent.left : undefined
    width: configPageFlickable.width - 20
}
