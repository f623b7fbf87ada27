.pragma library

// The video outputs that the video views borrow, shared by the whole process. An output made for
// every view brings a new video sink of the media back end, and GStreamer's sink leaves its
// renderer element in the wrong state when it goes; outputs given back are kept, up to KeptLimit,
// and lent again.

const KeptLimit = 2
const source = "qrc:/MediaItem/PooledVideoOutput.qml"

var component = null
var kept = []

// outputs that have been destroyed with their parent read as undefined
function prune() {
    kept = kept.filter(function (output) { return output.holder !== undefined })
}

// A given back output, or a new one made as a child of host, lent to view; null when none can be made.
function take(host, view) {
    prune()
    let output = kept.pop()
    if (!output) {
        if (!component)
            component = Qt.createComponent(source)
        output = component.createObject(host)
        if (!output) {
            console.warn(component.errorString())
            return null
        }
    }
    output.lendTo(view)
    return output
}

// Takes the output back from its view, which no player may draw into any more: it goes under
// host, hidden; the longest kept output goes when there are more than KeptLimit.
function giveBack(output, host) {
    output.putAway(host)
    prune()
    kept.push(output)
    while (kept.length > KeptLimit)
        kept.shift().destroy()
}

// Destroys the kept outputs: done while the window is still up, since outputs taken down with the
// window leave their back end's sinks in the wrong state.
function clear() {
    prune()
    for (let i = 0; i < kept.length; ++i)
        kept[i].destroy()
    kept = []
}
