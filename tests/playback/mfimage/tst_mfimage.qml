import QtQuick
import QtTest
import com.morvane.MotionEffect 1.0
import MfImageItem 1.0

Item {
    id: host
    width: 400
    height: 300

    Component {
        id: imageComponent
        MfImage {
            width: 200
            height: 100
            effectScaling: 1.5
            durationSec: 0.05
        }
    }

    TestCase {
        name: "MfImage"
        when: windowShown

        function make(properties) {
            const image = createTemporaryObject(imageComponent, host, properties)
            verify(image)
            return image
        }

        // w = 200, h = 100, s = 1.5: w - w*s = -100, h - h*s = -50
        function test_moveDirections_data() {
            return [
                { tag: "left", direction: MfDefs.Direction_Left, x: [0, -100], y: [-25, -25] },
                { tag: "right", direction: MfDefs.Direction_Right, x: [-100, 0], y: [-25, -25] },
                { tag: "top", direction: MfDefs.Direction_Top, x: [-50, -50], y: [0, -50] },
                { tag: "bottom", direction: MfDefs.Direction_Bottom, x: [-50, -50], y: [-50, 0] },
                { tag: "top left", direction: MfDefs.Direction_TopLeft, x: [0, -100], y: [0, -50] },
                { tag: "top right", direction: MfDefs.Direction_TopRight, x: [-100, 0], y: [0, -50] },
                { tag: "bottom left", direction: MfDefs.Direction_BottomLeft, x: [0, -100], y: [-50, 0] },
                { tag: "bottom right", direction: MfDefs.Direction_BottomRight, x: [-100, 0], y: [-50, 0] },
                { tag: "centre", direction: MfDefs.Direction_Center, x: [-50, -50], y: [-25, -25] }
            ]
        }

        function test_moveDirections(data) {
            const image = make({ animationType: MfDefs.AnimationType_Move, direction: data.direction })
            compare(image.moveFromX, data.x[0])
            compare(image.moveToX, data.x[1])
            compare(image.moveFromY, data.y[0])
            compare(image.moveToY, data.y[1])
            image.start()
            compare(image.motionStatus, MfDefs.Status_Playing)
            compare(image.currentAnimationType, MfDefs.AnimationType_Move)
            compare(image.motionScale, 1.5)
            tryCompare(image, "motionStatus", MfDefs.Status_Stopped, 2000)
            compare(image.mx, data.x[1])
            compare(image.my, data.y[1])
        }

        function test_scaleEnds_data() {
            return [
                { tag: "enlarge", resize: MfDefs.Resize_Enlarge, from: 1, to: 1.5 },
                { tag: "shrink", resize: MfDefs.Resize_Shrink, from: 1.5, to: 1 }
            ]
        }

        function test_scaleEnds(data) {
            const image = make({ animationType: MfDefs.AnimationType_Scale, resize: data.resize,
                                 durationSec: 0.2 })
            image.start()
            verify(image.running)
            compare(image.motionStatus, MfDefs.Status_Playing)
            tryCompare(image, "motionStatus", MfDefs.Status_Stopped, 2000)
            compare(image.motionScale, data.to)
            verify(!image.running)
        }

        function test_scaleOffsets() {
            const image = make({ animationType: MfDefs.AnimationType_Scale,
                                 direction: MfDefs.Direction_BottomRight })
            image.motionScale = 1.4
            // dx = (200 - 280) / 2 - 200 * 0.4 / 4, dy = (100 - 140) / 2 - 100 * 0.4 / 4
            fuzzyCompare(image.dx, -60, 1e-9)
            fuzzyCompare(image.dy, -30, 1e-9)
            image.currentDirection = MfDefs.Direction_TopLeft
            fuzzyCompare(image.dx, -20, 1e-9)
            fuzzyCompare(image.dy, -10, 1e-9)
        }

        function test_pauseAndResumeKeepTheDraw() {
            const image = make({ animationType: MfDefs.AnimationType_Move,
                                 direction: MfDefs.Direction_Random, durationSec: 5 })
            image.start()
            const drawn = image.currentDirection
            verify([2, 1, 8, 4, 10, 9, 6, 5].indexOf(drawn) >= 0)
            image.pause()
            compare(image.motionStatus, MfDefs.Status_Paused)
            verify(image.paused)
            image.start()
            compare(image.motionStatus, MfDefs.Status_Playing)
            compare(image.currentDirection, drawn)
            verify(image.running && !image.paused)
            image.resetMatrix()
            compare(image.motionScale, 1)
            compare(image.mx, 0)
            verify(!image.running)
        }

        function test_randomType() {
            const image = make({ animationType: MfDefs.AnimationType_Random, durationSec: 5 })
            image.start()
            verify(image.currentAnimationType === MfDefs.AnimationType_Scale
                   || image.currentAnimationType === MfDefs.AnimationType_Move)
            compare(image.resize, MfDefs.Resize_Random)
            compare(image.direction, MfDefs.Direction_Random)
            verify(image.currentDirection !== MfDefs.Direction_Random)
            if (image.currentAnimationType === MfDefs.AnimationType_Scale)
                verify(image.currentResize === MfDefs.Resize_Enlarge || image.currentResize === MfDefs.Resize_Shrink)
        }

        function test_noEffect() {
            const image = make({ animationType: MfDefs.AnimationType_None })
            image.start()
            compare(image.motionStatus, MfDefs.Status_Stopped)
            verify(!image.running)
            compare(image.transform[0].matrix, Qt.matrix4x4())
        }

        // the motion status has its own name, so the image's load status stays readable
        function test_loadStatusIsNotShadowed() {
            const image = make({ animationType: MfDefs.AnimationType_Scale, durationSec: 5 })
            image.start()
            image.source = "file:///no/such/picture.png"
            tryCompare(image, "status", Image.Error, 2000)
            compare(image.motionStatus, MfDefs.Status_Playing)
        }
    }
}
