import QtQuick

// Blends the views of a transition (master after, slave before) with a fragment shader of the
// shader pack, driven either by a progress value ("common") or by the scale of a mask image.
Item {
    id: root

    property var parentItem: null
    property var itemObject: null
    property var masterItem: null
    property var slaveItem: null
    property string maskName: ""
    property real maskInitialScale: 0
    property url shaderSource: ""
    property color effectColor: "black"
    property int duration: 0
    property int side: 0
    property double angle: 0
    property int easingType: Easing.Linear
    property real fromValue: 0
    property real toValue: 0
    property string transitionType: "common"

    readonly property bool commonMode: transitionType === "common"
    property var animation: commonMode ? progressAnimation : scaleAnimation
    readonly property bool running: animation.running
    readonly property bool completed: commonMode ? shaderEffect.progValue === 1 : maskImage.scale === toValue
    property bool paused: false
    property bool finished: false

    readonly property real effectWidth: masterItem ? masterItem.width : 640
    readonly property real effectHeight: masterItem ? masterItem.height : 480

    visible: false
    width: parentItem ? parentItem.width : 640
    height: parentItem ? parentItem.height : 480

    function start() {
        root.visible = true
        if (root.paused) {
            root.paused = false
            hideSources()
            root.animation.restart()
        } else {
            root.animation.start()
        }
    }

    function unpause() {
        root.paused = false
        root.animation.resume()
    }

    function pause() {
        root.paused = true
        if (root.animation.running)
            root.animation.pause()
    }

    function stop() {
        root.visible = false
        root.paused = false
        root.animation.stop()
        root.animation.complete()
    }

    function destroyItem() {
        root.destroy()
    }

    // the sources are drawn only through their textures while the effect runs
    function hideSources() {
        masterTexture.hideSource = true
        slaveTexture.hideSource = true
        shaderEffect.visible = true
    }

    function showSources() {
        masterTexture.hideSource = false
        slaveTexture.hideSource = false
        shaderEffect.visible = false
    }

    ShaderEffectSource {
        id: masterTexture
        objectName: "masterTexture"
        sourceItem: root.masterItem
        hideSource: root.visible
        visible: false
    }

    ShaderEffectSource {
        id: slaveTexture
        objectName: "slaveTexture"
        sourceItem: root.slaveItem
        hideSource: root.visible
        visible: false
    }

    Rectangle {
        id: maskRect
        objectName: "maskRect"
        x: 0
        y: 0
        width: root.effectWidth
        height: root.effectHeight
        color: "white"
        clip: true

        Image {
            id: maskImage
            objectName: "maskImage"
            width: maskRect.width
            height: maskRect.height
            sourceSize.width: maskRect.width
            sourceSize.height: maskRect.height
            source: root.maskName.length > 0 ? "qrc:/images/mask/" + root.maskName : "qrc:/images/mask/blank.png"
            fillMode: Image.PreserveAspectFit
            mipmap: true
            transformOrigin: Item.Center
            scale: root.maskInitialScale
        }
    }

    ShaderEffectSource {
        id: maskTexture
        objectName: "maskTexture"
        sourceItem: maskRect
        hideSource: true
        visible: false
    }

    ShaderEffect {
        id: shaderEffect
        objectName: "shaderEffect"
        x: 0
        y: 0
        width: root.effectWidth
        height: root.effectHeight
        z: 10

        property variant masterSource: masterTexture
        property variant slaveSource: slaveTexture
        property variant maskSource: maskTexture
        // input of the plain fallback shader
        property variant source1: masterTexture
        property real progValue: 0
        property real angleDegree: root.angle
        property color efColor: root.effectColor

        fragmentShader: root.shaderSource.toString().length > 0 ? root.shaderSource : "qrc:/shader/plain.frag.qsb"
    }

    NumberAnimation {
        id: progressAnimation
        target: shaderEffect
        property: "progValue"
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.Linear
    }

    NumberAnimation {
        id: scaleAnimation
        target: maskImage
        property: "scale"
        from: root.fromValue
        to: root.toValue
        duration: root.duration
        easing.type: root.easingType
    }

    Connections {
        target: root.animation
        function onStarted() {
            root.hideSources()
            if (root.itemObject)
                root.itemObject.onTransitionStarted()
        }
        function onStopped() {
            root.finished = root.completed
            root.showSources()
            if (root.itemObject)
                root.itemObject.onTransitionStopped()
        }
    }
}
