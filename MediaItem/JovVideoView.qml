import QtQuick
import QtMultimedia
import "VideoOutputPool.js" as VideoOutputPool

// View of a video item: the item's player draws into videoOutput, borrowed from the pool of video
// outputs for the life of the view; with the BT.2020 adjustment or the doubled render size the
// picture passes through the contrast and gamma shader.
Rectangle {
    id: videoView

    property var parentItem: null
    property real scale: 1.0 // size factor of the video output; hides Item.scale on purpose
    property real contrast: 5.0
    property real gamma: 1.0
    property bool contrastAdjustmentBt2020: false
    property int fillMode: VideoOutput.PreserveAspectCrop
    property string mediaSource: ""
    property bool assigned: false
    readonly property string itemType: "video"
    property Item output: null
    property var videoOutput: output
    property bool isZChanging: false
    // nothing drawn before the first picture, so the item below stays seen until then
    property bool hasFrame: false
    // time a paused clip gets to settle before its view (and pipeline) goes
    readonly property int innerSettleMs: 300

    readonly property bool shaderOn: contrastAdjustmentBt2020 || scale > 1.0

    x: 0
    y: 0
    width: parentItem ? parentItem.width : 640
    height: parentItem ? parentItem.height : 360
    color: "black"
    opacity: hasFrame ? 1.0 : 0.0
    visible: false

    Component.onCompleted: output = VideoOutputPool.take(parentItem ? parentItem : videoView, videoView)

    onZChanged: {
        if (isZChanging)
            return
        isZChanging = true
        console.log("z changed: " + z + " name:" + objectName)
        isZChanging = false
    }

    // holds the output while no item's player does; made only when a released view plays its
    // black clip, so that a view does not carry a second pipeline and audio sink it never uses
    property MediaPlayer innerPlayer: null

    Component {
        id: innerPlayerComponent
        // the clip has no sound track: no audio output (there may be no audio device)
        MediaPlayer {}
    }

    ShaderEffectSource {
        id: shaderSource
        sourceItem: output
        enabled: videoView.shaderOn
        hideSource: videoView.shaderOn
        visible: false
    }

    ShaderEffect {
        id: shaderEffect
        anchors.fill: parent
        property variant source1: shaderSource
        property real contrast: videoView.contrast
        property real gamma: videoView.gamma
        property real progValue: 0
        fragmentShader: "qrc:/shader/contrast_gamma.frag.qsb"
        enabled: videoView.shaderOn
        visible: videoView.shaderOn
    }

    function setVideoOutput(player) {
        if (player)
            player.videoOutput = output
    }

    function purgeVideoOutput(player) {
        if (player)
            player.videoOutput = null
    }

    // the clip starts a turn later, so that a view destroyed right after its release never builds
    // a pipeline only to tear it down again
    Timer {
        id: innerStart
        interval: 0
        onTriggered: {
            if (!innerPlayer)
                innerPlayer = innerPlayerComponent.createObject(videoView)
            innerPlayer.videoOutput = output
            innerPlayer.source = "qrc:/videos/black.mp4"
            innerPlayer.setPosition(0)
            innerPlayer.play()
        }
    }

    function releaseObject() {
        assigned = false
        if (innerPlayer)
            innerPlayer.videoOutput = output
        innerStart.restart()
    }

    // The pipeline is emptied and cut from the output before the view (and the output's sink)
    // goes; a pipeline left holding a destroyed sink writes into freed memory.
    function emptyAndDestroy() {
        innerPlayer.source = ""
        innerPlayer.videoOutput = null
        giveBackAndDestroy()
    }

    // no player draws into the output any more
    function giveBackAndDestroy() {
        if (output)
            VideoOutputPool.giveBack(output, parentItem ? parentItem : videoView.parent)
        output = null
        videoView.destroy()
    }

    Timer {
        id: innerSettle
        interval: videoView.innerSettleMs
        onTriggered: videoView.emptyAndDestroy()
    }

    // A playing clip is paused and emptied a moment later: stopping or emptying a playing
    // pipeline waits on this thread for a picture that this thread would have to deliver.
    function destroyItem() {
        innerStart.stop()
        if (!innerPlayer) {
            giveBackAndDestroy()
            return
        }
        if (innerPlayer.playbackState === MediaPlayer.PlayingState) {
            innerPlayer.pause()
            videoView.visible = false
            innerSettle.restart()
            return
        }
        emptyAndDestroy()
    }
}
