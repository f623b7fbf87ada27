import QtQuick
import QtWebEngine

// View of a web item: a web engine view of its own, made once the address is set, on a background
// in the item's colour. A new engine view starts with no history, window name or session storage;
// its profile (cookies, password cache, page storage) is that of its link file only, set by the item.
// A page counts as drawn when the engine has painted it, loaded or still loading.
// The view itself never turns invisible, as the engine tears down the view of a page whose process
// died after the fact, and shows it again then if it is hidden, which takes the program down; hidden,
// the view's body is transparent and takes no input.
Item {
    id: root

    property var parentItem: null
    property var itemObject: null
    property var loginObject: null
    property double webLeft: 0
    property double webTop: 0
    property double webWidth: 0
    property double webHeight: 0
    property string url: ""
    property string preservedUrl: ""
    property bool scrollBars: false
    property real defaultZoomFactor: 1.0
    property string loginUser: ""
    property string loginPassword: ""
    property string proxyUser: ""
    property string proxyPassword: ""
    property bool scriptEnabled: false
    property int delay: 0
    property string confirmUrl: ""
    property bool audioMuted: true
    property bool defaultMuted: true
    property bool loadUrlOnNewWindowRequested: false
    property bool savingCookies: false
    property string httpAcceptLanguage: "ja-JP,en-US"
    property int loadStatus: 0
    // a local document runs no script: the engine gives every frame WebRTC, which reaches any host
    // and port past every request filter
    property bool scriptsEnabled: true

    property bool settingDefaultMuted: false
    property bool disposing: false
    // tells whether the engine is done with the page processes that died
    property var processWatch: null
    property bool drawn: false
    // the web engine view, once the address is set
    property Item webView: null
    // set before the address; a view without one shows nothing
    property WebEngineProfile engineProfile: null
    property color color: "black"
    // whether the view shows; it stays visible to the engine either way
    property bool shown: true

    x: 0
    y: 0
    width: parentItem ? parentItem.width : 640
    height: parentItem ? parentItem.height : 480

    // the background and the page
    Rectangle {
        id: body
        anchors.fill: parent
        color: root.color
        opacity: root.shown ? 1 : 0
        enabled: root.shown
    }

    onUrlChanged: holdWebView()
    Component.onCompleted: {
        if (root.url !== "")
            holdWebView()
    }

    function holdWebView() {
        if (root.webView)
            return root.webView
        // never the engine's default profile, which every view would share
        if (!root.engineProfile)
            return null
        const view = engineViewComponent.createObject(body, { "profile": root.engineProfile })
        if (!view && root.itemObject)
            root.itemObject.failLater(engineViewComponent.errorString())
        root.webView = view
        return view
    }

    function loadStarted() {
        if (itemObject)
            itemObject.onLoadStarted()
        if (!root.drawn)
            paintWatch.start()
    }

    // the page has painted (the engine's first paint of it), loaded or not
    function markDrawn() {
        paintWatch.stop()
        if (root.drawn)
            return
        root.drawn = true
        if (itemObject)
            itemObject.onFirstDraw()
    }

    function loadStopped() {
        paintWatch.stop()
        if (itemObject)
            itemObject.onLoadStopped()
    }

    function loadFailed() {
        paintWatch.stop()
        if (itemObject)
            itemObject.onLoadFailed()
    }

    function loadSucceded() {
        if (itemObject)
            itemObject.onLoadSucceeded()
        root.webView.runJavaScript(
            "window.requestAnimationFrame(function () { window.requestAnimationFrame(function () {}); }); true;",
            function (result) {
                if (root.itemObject)
                    root.markDrawn()
            })
    }

    // The item goes first: late page events and script results find no item. The view goes at once,
    // unless a page process of the program has died within the last 10 s: the engine goes on tearing
    // down a dead page process after the fact, and a view destroyed meanwhile takes the program down.
    // Then it is hidden and muted, and destroyed at the first look of the disposal timer at which the
    // engine has been quiet that long.
    function destroyItem() {
        paintWatch.stop()
        root.itemObject = null
        root.loginObject = null
        if (!root.processWatch || root.processWatch.pageProcessesQuiet()) {
            root.destroy()
            return
        }
        root.shown = false
        root.audioMuted = true
        root.disposing = true
        disposal.start()
    }

    function setUrlPreservedUrl() {
        const view = holdWebView()
        if (!view)
            return
        root.drawn = false
        view.url = root.preservedUrl
    }

    function setUrlBlankUrl() {
        const view = holdWebView()
        if (view)
            view.url = "about:blank"
    }

    function setDefaultToMuted() {
        if (settingDefaultMuted)
            return
        settingDefaultMuted = true
        root.audioMuted = root.defaultMuted
        settingDefaultMuted = false
    }

    Timer {
        id: timer
    }

    Timer {
        id: disposal
        interval: 1000
        repeat: true
        onTriggered: {
            if (!root.processWatch || root.processWatch.pageProcessesQuiet())
                root.destroy()
        }
    }

    // While a page loads, asks it now and then whether it has painted yet; in a world of our own,
    // which the page's scripts neither see nor change.
    Timer {
        id: paintWatch
        interval: 250
        repeat: true
        onTriggered: {
            if (!root.webView || root.drawn) {
                stop()
                return
            }
            root.webView.runJavaScript("performance.getEntriesByType('paint').length", WebEngineScript.ApplicationWorld,
                function (painted) {
                    if (painted > 0 && root.itemObject)
                        root.markDrawn()
                })
        }
    }

    Component {
        id: engineViewComponent

        WebEngineView {
            id: webView

            x: root.webLeft
            y: root.webTop
            width: root.webWidth > 0 ? root.webWidth : root.width
            height: root.webHeight > 0 ? root.webHeight : root.height
            url: root.url
            audioMuted: root.audioMuted
            zoomFactor: root.defaultZoomFactor
            settings.showScrollBars: root.scrollBars
            settings.playbackRequiresUserGesture: false
            settings.javascriptEnabled: root.scriptsEnabled
            // local pages come from the documents' scheme, which reaches no other file; this also
            // keeps any page with a file address from reading other files or the network
            settings.localContentCanAccessFileUrls: false
            settings.localContentCanAccessRemoteUrls: false
            layer.enabled: true

            function runLoginScript() {
                if (!root.loginObject)
                    return
                webView.forceActiveFocus()
                webView.runJavaScript(root.loginObject.script(), function (result) {
                    if (root.loginObject)
                        root.loginObject.setResult(result)
                })
            }
        }
    }

    Connections {
        target: root.webView

        function onLoadingChanged(loadingInfo) {
            const view = root.webView
            if (root.disposing)
                return
            view.zoomFactor = root.defaultZoomFactor
            if (root.scriptEnabled && root.loginObject && loadingInfo.status === WebEngineView.LoadSucceededStatus
                    && root.loginObject.runsOn(root.itemObject ? root.itemObject.linkAddress(loadingInfo.url)
                                                               : loadingInfo.url.toString()))
                root.loginObject.lazyRun(view, "runLoginScript", root.delay)
            switch (loadingInfo.status) {
            case WebEngineView.LoadStartedStatus:
                root.loadStarted()
                break
            case WebEngineView.LoadStoppedStatus:
                root.loadStopped()
                break
            case WebEngineView.LoadSucceededStatus:
                root.loadSucceded()
                break
            case WebEngineView.LoadFailedStatus:
                root.loadFailed()
                break
            }
        }

        // credentials only for the link's own site, proxy credentials only for the proxy
        function onAuthenticationDialogRequested(request) {
            request.accepted = true
            if (request.type === AuthenticationDialogRequest.AuthenticationTypeProxy) {
                if (root.proxyUser !== "")
                    request.dialogAccept(root.proxyUser, root.proxyPassword)
                else
                    request.dialogReject()
                return
            }
            if (root.loginUser !== "" && root.itemObject && root.itemObject.isLinkOrigin(request.url))
                request.dialogAccept(root.loginUser, root.loginPassword)
            else
                request.dialogReject()
        }

        function onContextMenuRequested(request) {
            request.accepted = true
        }

        function onNewWindowRequested(request) {
            if (root.loadUrlOnNewWindowRequested)
                root.webView.url = request.requestedUrl
        }

        // a page whose process has crashed or was killed shows nothing more: the item fails
        function onRenderProcessTerminated(terminationStatus, exitCode) {
            if (root.processWatch)
                root.processWatch.notePageProcessDeath()
            if (root.disposing)
                return
            if (terminationStatus !== WebEngineView.NormalTerminationStatus && root.itemObject)
                root.itemObject.failLater(qsTr("The web page's process ended (status %1, code %2).")
                                          .arg(terminationStatus).arg(exitCode))
        }

        function onRecentlyAudibleChanged(recentlyAudible) {
            if (root.itemObject)
                root.itemObject.onRecentlyAudiableChanged(recentlyAudible)
        }
    }
}
