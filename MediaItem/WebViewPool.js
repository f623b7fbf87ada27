.pragma library

// The web engine views that the web items' views borrow, shared by the whole process. A web
// engine view made for every item leaves part of itself behind in the engine when it goes; views
// given back are kept, up to KeptLimit, and lent again to later items of the same profile.

const KeptLimit = 2
const source = "qrc:/MediaItem/PooledWebEngineView.qml"

var component = null
var kept = []

// views that have been destroyed with their parent read as undefined
function prune() {
    kept = kept.filter(function (view) { return view.cleared !== undefined })
}

// The last given back cleared view of the profile, or a new one made as a child of host; null
// when none can be made.
function take(host, profile) {
    prune()
    for (let i = kept.length - 1; i >= 0; --i) {
        const view = kept[i]
        if (view.cleared && !view.loading && view.profile === profile) {
            kept.splice(i, 1)
            return view
        }
    }
    if (!component)
        component = Qt.createComponent(source)
    const view = component.createObject(host, { "profile": profile })
    if (!view)
        console.warn(component.errorString())
    return view
}

// Takes the view back from its holder: it goes under host, hidden, and loads "about:blank"; the
// longest kept view goes when there are more than KeptLimit. A view still waiting for the result
// of a script goes at once.
function giveBack(view, host) {
    view.putAway(host)
    if (view.scriptsRunning > 0) {
        view.destroy()
        return
    }
    prune()
    kept.push(view)
    while (kept.length > KeptLimit)
        kept.shift().destroy()
}
