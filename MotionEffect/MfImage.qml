import QtQuick
import com.morvane.MotionEffect 1.0

// An image that pans or zooms its picture over `duration` (the motion effect).
// The motion has its own `motionStatus`; the image's load `status` stays as Image defines it.
Image {
    id: mfImage

    property int resize: MfDefs.Resize_Enlarge
    property int currentResize: resize
    property int direction: MfDefs.Direction_Center
    property int currentDirection: direction
    property real durationSec: 0
    property real duration: durationSec * 1000
    property real effectScaling: 1.0
    property int animationType: MfDefs.AnimationType_Scale
    property int currentAnimationType: animationType
    property url sourceUrl: ""
    property int motionStatus: MfDefs.Status_Stopped
    readonly property bool running: scaleAnimation.running || moveAnimation.running
    readonly property bool paused: scaleAnimation.paused || moveAnimation.paused

    // values of the drawing matrix
    property real motionScale: 1.0
    property real mx: 0
    property real my: 0
    readonly property real dx: (width - width * motionScale) / 2
                               + offsetOf(width, MfDefs.Direction_Left, MfDefs.Direction_Right)
    readonly property real dy: (height - height * motionScale) / 2
                               + offsetOf(height, MfDefs.Direction_Top, MfDefs.Direction_Bottom)

    // start and end values of the move animation
    readonly property real moveFromX: moveValue(width, MfDefs.Direction_Left, MfDefs.Direction_Right, true)
    readonly property real moveToX: moveValue(width, MfDefs.Direction_Left, MfDefs.Direction_Right, false)
    readonly property real moveFromY: moveValue(height, MfDefs.Direction_Top, MfDefs.Direction_Bottom, true)
    readonly property real moveToY: moveValue(height, MfDefs.Direction_Top, MfDefs.Direction_Bottom, false)

    asynchronous: true
    mipmap: true
    fillMode: Image.PreserveAspectCrop
    source: sourceUrl

    transform: Matrix4x4 {
        matrix: {
            if (mfImage.currentAnimationType === MfDefs.AnimationType_Scale)
                return Qt.matrix4x4(mfImage.motionScale, 0, 0, mfImage.dx,
                                    0, mfImage.motionScale, 0, mfImage.dy,
                                    0, 0, 1, 0,
                                    0, 0, 0, 1)
            if (mfImage.currentAnimationType === MfDefs.AnimationType_Move)
                return Qt.matrix4x4(mfImage.motionScale, 0, 0, mfImage.mx,
                                    0, mfImage.motionScale, 0, mfImage.my,
                                    0, 0, 1, 0,
                                    0, 0, 0, 1)
            return Qt.matrix4x4()
        }
    }

    function offsetOf(side, firstBit, secondBit) {
        const q = side * (motionScale - 1) / 4
        if (currentDirection & firstBit)
            return q
        if (currentDirection & secondBit)
            return -q
        return 0
    }

    function moveValue(side, firstBit, secondBit, atStart) {
        const travel = side - side * effectScaling
        if (currentDirection & firstBit)
            return atStart ? 0 : travel
        if (currentDirection & secondBit)
            return atStart ? travel : 0
        return travel / 2
    }

    function start() {
        if (scaleAnimation.paused || moveAnimation.paused) {
            resume()
            return
        }
        let type = animationType
        if (type === MfDefs.AnimationType_Random) {
            type = MfDefs.getRandomAnimationType()
            resize = MfDefs.Resize_Random
            direction = MfDefs.Direction_Random
        }
        currentAnimationType = type
        if (type === MfDefs.AnimationType_Scale) {
            if (resize === MfDefs.Resize_Random)
                currentResize = MfDefs.getRandomResizeType()
            if (direction === MfDefs.Direction_Random)
                currentDirection = MfDefs.getRandomScaleDirection()
            startScaling()
        } else if (type === MfDefs.AnimationType_Move) {
            if (direction === MfDefs.Direction_Random)
                currentDirection = MfDefs.getRandomMoveDirection()
            startMoving()
        }
    }

    function pause() {
        if (scaleAnimation.running)
            scaleAnimation.pause()
        if (moveAnimation.running)
            moveAnimation.pause()
        motionStatus = MfDefs.Status_Paused
    }

    function resume() {
        if (scaleAnimation.paused)
            scaleAnimation.resume()
        if (moveAnimation.paused)
            moveAnimation.resume()
        motionStatus = MfDefs.Status_Playing
    }

    function resetMatrix() {
        scaleAnimation.stop()
        moveAnimation.stop()
        motionScale = 1
        mx = 0
        my = 0
    }

    function startScaling() {
        moveAnimation.stop()
        currentAnimationType = MfDefs.AnimationType_Scale
        scaleAnimation.restart()
        motionStatus = MfDefs.Status_Playing
    }

    function startMoving() {
        scaleAnimation.stop()
        currentAnimationType = MfDefs.AnimationType_Move
        motionScale = effectScaling
        moveAnimation.restart()
        motionStatus = MfDefs.Status_Playing
    }

    function setUrl(src) {
        source = src
    }

    function randomInt(from, to) {
        return Math.floor(Math.random() * (to - from + 1)) + from
    }

    NumberAnimation {
        id: scaleAnimation
        target: mfImage
        property: "motionScale"
        from: mfImage.currentResize === MfDefs.Resize_Enlarge ? 1 : mfImage.effectScaling
        to: mfImage.currentResize === MfDefs.Resize_Enlarge ? mfImage.effectScaling : 1
        duration: mfImage.duration
        easing.type: Easing.OutQuad
        onStopped: mfImage.motionStatus = MfDefs.Status_Stopped
    }

    ParallelAnimation {
        id: moveAnimation
        onStarted: console.log("mx started:")
        onStopped: mfImage.motionStatus = MfDefs.Status_Stopped
        NumberAnimation {
            target: mfImage
            property: "mx"
            from: mfImage.moveFromX
            to: mfImage.moveToX
            duration: mfImage.duration
            easing.type: Easing.Linear
        }
        NumberAnimation {
            target: mfImage
            property: "my"
            from: mfImage.moveFromY
            to: mfImage.moveToY
            duration: mfImage.duration
            easing.type: Easing.Linear
        }
    }
}
