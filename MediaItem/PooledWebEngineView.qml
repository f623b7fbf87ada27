import QtQuick
import QtWebEngine

// A web engine view lent to a web item's view (its holder) by WebViewPool.js: while lent it
// follows the holder's settings; given back, it loads "about:blank" before it is lent again, so
// the next holder never sees the last one's page nor any of that page's late load events.
WebEngineView {
    id: webView

    property var holder: null
    // no holder, and "about:blank" has loaded since the last one
    property bool cleared: false
    // results of scripts still to come; they would be delivered as the view goes, which may be
    // after the engine, so a view is kept for later holders only without any
    property int scriptsRunning: 0

    visible: false
    settings.playbackRequiresUserGesture: false
    layer.enabled: true

    function lendTo(item) {
        holder = item
        cleared = false
        parent = item
        x = Qt.binding(function () { return holder.webLeft })
        y = Qt.binding(function () { return holder.webTop })
        width = Qt.binding(function () { return holder.webWidth > 0 ? holder.webWidth : holder.width })
        height = Qt.binding(function () { return holder.webHeight > 0 ? holder.webHeight : holder.height })
        profile = Qt.binding(function () { return holder.engineProfile })
        audioMuted = Qt.binding(function () { return holder.audioMuted })
        zoomFactor = Qt.binding(function () { return holder.defaultZoomFactor })
        settings.showScrollBars = Qt.binding(function () { return holder.scrollBars })
        url = Qt.binding(function () { return holder.url })
        visible = true
    }

    // plain values replace the bindings to the holder before it goes
    function putAway(host) {
        visible = false
        x = x
        y = y
        width = width
        height = height
        profile = profile
        audioMuted = true
        zoomFactor = 1.0
        settings.showScrollBars = false
        parent = host
        url = "about:blank"
        holder = null
    }

    function runScript(script, callback) {
        ++scriptsRunning
        webView.runJavaScript(script, function (result) {
            --webView.scriptsRunning
            callback(result)
        })
    }

    function runLoginScript() {
        const lender = holder
        if (!lender || !lender.loginObject)
            return
        webView.forceActiveFocus()
        runScript(lender.loginObject.script(), function (result) {
            if (webView.holder === lender && lender.loginObject)
                lender.loginObject.setResult(result)
        })
    }

    onLoadingChanged: function (loadingInfo) {
        if (!holder && !loading && loadingInfo.status !== WebEngineView.LoadStartedStatus
                && loadingInfo.url.toString() === "about:blank")
            cleared = true
    }
}
