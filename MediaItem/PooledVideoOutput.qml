import QtQuick
import QtMultimedia

// A video output lent to a video view (its holder) by VideoOutputPool.js: while lent it fills the
// holder at the holder's render size and fill mode; given back, it is hidden under the host and
// follows nobody.
VideoOutput {
    id: output

    property var holder: null

    objectName: "videoOutput"
    visible: false

    function lendTo(item) {
        holder = item
        parent = item
        x = 0
        y = 0
        z = 0 // below zero it would be drawn under the view's own colour
        opacity = 1.0
        orientation = 0
        width = Qt.binding(function () { return holder.width * holder.scale })
        height = Qt.binding(function () { return holder.height * holder.scale })
        fillMode = Qt.binding(function () { return holder.fillMode })
        visible = true
    }

    function putAway(host) {
        visible = false
        width = 0
        height = 0
        fillMode = VideoOutput.PreserveAspectFit
        holder = null
        parent = host
    }
}
