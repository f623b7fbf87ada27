import QtQuick
import QtQuick.Shapes
import QtQuick.Controls.Universal

// A chevron of two stroked lines; direction turns it (toUpper, toRight, toLower, toLeft).
Item {
    id: icon

    width: 16
    height: 16
    implicitWidth: 16
    implicitHeight: 16

    property color color: Universal.theme === Universal.Dark ? "white" : "black"
    property real direction: 45
    readonly property real toUpper: 45
    readonly property real toRight: 135
    readonly property real toLower: 225
    readonly property real toLeft: 315
    property real lineWidth: 1
    property real lineLength: Math.floor(calculateDistance(0, 0, width / 2, height / 2))
    property real offsetRatio: 0.3
    property alias joinStyle: shapePath.joinStyle
    property alias capStyle: shapePath.capStyle
    property alias horizontalOffset: shape.anchors.horizontalCenterOffset
    property alias verticalOffset: shape.anchors.verticalCenterOffset

    function calculateDistance(x1, y1, x2, y2) {
        return Math.sqrt(Math.pow(x2 - x1, 2) + Math.pow(y2 - y1, 2))
    }

    Shape {
        id: shape
        objectName: "arrowShape"
        width: icon.width
        height: icon.height
        anchors.centerIn: parent
        antialiasing: true
        rotation: icon.direction

        readonly property real offset: Math.floor(icon.lineWidth / 2)
        readonly property real baseX: width * icon.offsetRatio + offset
        readonly property real baseY: height * icon.offsetRatio + offset

        ShapePath {
            id: shapePath
            objectName: "arrowPath"
            strokeWidth: icon.lineWidth
            strokeColor: icon.color
            fillColor: "transparent"
            joinStyle: ShapePath.RoundJoin
            capStyle: ShapePath.RoundCap

            startX: shape.baseX + icon.lineLength
            startY: shape.baseY
            PathLine { x: shape.baseX; y: shape.baseY }
            PathLine { x: shape.baseX; y: shape.baseY + icon.lineLength }
        }
    }
}
