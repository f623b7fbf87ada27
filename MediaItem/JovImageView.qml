import QtQuick
import com.morvane.MotionEffect 1.0
import MfImageItem 1.0

// View of an image or PDF-page item: the picture with its motion effect on the background colour.
Rectangle {
    id: imageView

    property var parentItem: null
    property var itemObject: null
    property int resize: MfDefs.Resize_Enlarge
    property int direction: MfDefs.Direction_Center
    property real durationSec: 0
    property real effectScaling: 1.0
    property int animationType: MfDefs.AnimationType_Scale
    property int fillMode: Image.PreserveAspectCrop
    property string source: ""
    property alias status: mfImage.status
    property alias motionStatus: mfImage.motionStatus
    property alias image: mfImage

    x: 0
    y: 0
    width: parentItem ? parentItem.width : 640
    height: parentItem ? parentItem.height : 480
    color: "black"

    MfImage {
        id: mfImage
        anchors.fill: parent
        asynchronous: true
        cache: false
        fillMode: imageView.fillMode
        source: imageView.source
        animationType: imageView.animationType
        direction: imageView.direction
        resize: imageView.resize
        effectScaling: imageView.effectScaling
        durationSec: imageView.durationSec

        onStatusChanged: {
            if (status === Image.Error) {
                console.log("JovImageView's Error - " + imageView.source)
                if (imageView.itemObject)
                    imageView.itemObject.onErrorOccuredInItem("cannot load " + imageView.source)
            } else if (status === Image.Ready && (sourceSize.width === 0 || sourceSize.height === 0)) {
                console.log("JovImageView's Error - " + imageView.source)
                if (imageView.itemObject)
                    imageView.itemObject.onLoadErrorOccurred()
            } else if (status === Image.Ready) {
                if (imageView.itemObject)
                    imageView.itemObject.onPictureLoaded()
            }
        }
    }

    function destroyItem() {
        imageView.destroy()
    }

    function start() {
        mfImage.start()
    }

    function pause() {
        mfImage.pause()
    }
}
