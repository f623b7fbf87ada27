import QtQuick
import QtTest

TestCase {
    id: testCase
    name: "ShaderTransitionView"
    width: 400
    height: 300
    when: windowShown
    // TestCase is hidden by default; the view's visibility is what is tested here
    visible: true

    property var view: null

    QtObject {
        id: receiver
        property var calls: []
        function onTransitionStarted() {
            calls.push("started")
        }
        function onTransitionStopped() {
            calls.push("stopped:" + testCase.view.finished)
        }
    }

    Item {
        id: host
        width: 400
        height: 300
    }

    Rectangle {
        id: oldRect
        width: 200
        height: 100
        color: "red"
    }

    Rectangle {
        id: newRect
        width: 200
        height: 100
        color: "blue"
    }

    function child(name) {
        for (let i = 0; i < view.children.length; ++i) {
            if (view.children[i].objectName === name)
                return view.children[i]
        }
        for (let j = 0; j < view.resources.length; ++j) {
            if (view.resources[j].objectName === name)
                return view.resources[j]
        }
        return null
    }

    function init() {
        receiver.calls = []
        const component = Qt.createComponent("qrc:/Transition/JovShaderTransitionView.qml")
        compare(component.status, Component.Ready, component.errorString())
        view = component.createObject(host, { "parentItem": host, "z": 10 })
        verify(view)
    }

    function cleanup() {
        if (view)
            view.destroyItem()
        view = null
        wait(0)
        oldRect.visible = true
        newRect.visible = true
    }

    function test_initialState() {
        verify(!view.visible)
        compare(view.width, 400)
        compare(view.height, 300)
        compare(view.transitionType, "common")
        verify(!view.running)
        verify(!view.completed)
        verify(!view.paused)
        verify(!view.finished)
        // without a master item the effect and the mask are 640 x 480
        compare(child("shaderEffect").width, 640)
        compare(child("shaderEffect").height, 480)
        compare(child("maskRect").width, 640)
        compare(child("maskRect").height, 480)
        view.masterItem = newRect
        compare(child("shaderEffect").width, 200)
        compare(child("maskRect").height, 100)
    }

    function test_sizeWithoutParentItem() {
        const component = Qt.createComponent("qrc:/Transition/JovShaderTransitionView.qml")
        const orphan = component.createObject(host)
        compare(orphan.width, 640)
        compare(orphan.height, 480)
        orphan.destroy()
    }

    function test_runReportsStartAndFinish() {
        view.itemObject = receiver
        view.masterItem = newRect
        view.slaveItem = oldRect
        view.shaderSource = "qrc:/shader/fade.frag.qsb"
        view.duration = 200
        view.start()
        verify(view.visible)
        compare(receiver.calls, ["started"])
        verify(view.running)
        verify(child("masterTexture").hideSource)
        tryCompare(view, "finished", true, 3000)
        compare(receiver.calls, ["started", "stopped:true"])
        verify(view.completed)
        verify(!child("shaderEffect").visible)
        verify(!child("masterTexture").hideSource)
        verify(!child("slaveTexture").hideSource)
    }

    function test_stopMidway() {
        view.itemObject = receiver
        view.duration = 1000
        view.start()
        wait(100)
        view.stop()
        compare(receiver.calls, ["started", "stopped:false"])
        verify(!view.visible)
        verify(!view.finished)
        verify(!view.completed)
        verify(!child("shaderEffect").visible)
    }

    function test_pauseAndUnpause() {
        view.itemObject = receiver
        view.duration = 400
        view.start()
        wait(100)
        view.pause()
        verify(view.paused)
        const effect = child("shaderEffect")
        const atPause = effect.progValue
        wait(200)
        compare(effect.progValue, atPause)
        verify(!view.completed)
        view.unpause()
        verify(!view.paused)
        tryCompare(view, "completed", true, 3000)
        compare(effect.progValue, 1)
        compare(receiver.calls, ["started", "stopped:true"])
    }

    function test_scaleMode() {
        view.itemObject = receiver
        view.transitionType = "scale"
        view.maskName = "star.svg"
        view.maskInitialScale = 0
        view.fromValue = 0
        view.toValue = 5
        view.easingType = Easing.InCubic
        view.duration = 150
        const maskImage = child("maskRect").children[0]
        compare(maskImage.source, "qrc:/images/mask/star.svg")
        compare(maskImage.scale, 0)
        view.start()
        tryCompare(view, "finished", true, 3000)
        compare(maskImage.scale, 5)
        compare(child("shaderEffect").progValue, 0)
        compare(receiver.calls, ["started", "stopped:true"])
    }

    function test_blankMask() {
        const maskImage = child("maskRect").children[0]
        compare(maskImage.source, "qrc:/images/mask/blank.png")
        tryCompare(maskImage, "status", Image.Ready)
    }

    function test_missingShaderStillFinishes() {
        view.itemObject = receiver
        view.shaderSource = "qrc:/shader/.frag.qsb"
        view.duration = 100
        view.start()
        tryCompare(view, "finished", true, 3000)
        compare(receiver.calls, ["started", "stopped:true"])
    }

    function test_withoutItemObject() {
        view.duration = 100
        view.start()
        tryCompare(view, "finished", true, 3000)
        compare(receiver.calls, [])
    }
}
