import QtQuick
import QtMultimedia

// Never shown: the multimedia back end needs a video output in the process.
VideoOutput {
    objectName: "globalVideoOutput"
    visible: false
}
