import QtQuick
import QtWebEngine
import "WebProfiles.js" as WebProfiles
import "WebViewPool.js" as WebViewPool

// View of a web item: one web engine view, borrowed from WebViewPool.js once the address is set,
// on a background in the item's colour.
Rectangle {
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

    property bool settingDefaultMuted: false
    // the web engine view while this view holds one
    property Item webView: null
    // shared with the other views of the same cookie setting and languages
    readonly property WebEngineProfile engineProfile: WebProfiles.profileFor(
        root.parentItem ? root.parentItem : root, root.savingCookies, root.httpAcceptLanguage)

    x: 0
    y: 0
    width: parentItem ? parentItem.width : 640
    height: parentItem ? parentItem.height : 480
    color: "black"

    // the settings that choose the profile come before the address
    onUrlChanged: holdWebView()
    Component.onCompleted: {
        if (root.url !== "")
            holdWebView()
    }

    function holdWebView() {
        if (root.webView)
            return root.webView
        const view = WebViewPool.take(root.parentItem ? root.parentItem : root, root.engineProfile)
        if (view) {
            view.lendTo(root)
            root.webView = view
        }
        return view
    }

    function loadStarted() {
        if (itemObject)
            itemObject.onLoadStarted()
    }

    function loadStopped() {
        if (itemObject)
            itemObject.onLoadStopped()
    }

    function loadFailed() {
        if (itemObject)
            itemObject.onLoadFailed()
    }

    function loadSucceded() {
        if (itemObject)
            itemObject.onLoadSucceeded()
        const view = root.webView
        const holder = root
        view.runScript(
            "window.requestAnimationFrame(function () { window.requestAnimationFrame(function () {}); }); true;",
            function (result) {
                if (view.holder === holder && holder.itemObject)
                    holder.itemObject.onFirstDraw()
            })
    }

    // the web engine view goes back to the pool for a later item
    function destroyItem() {
        if (root.webView) {
            const view = root.webView
            root.webView = null
            WebViewPool.giveBack(view, root.parentItem ? root.parentItem : root)
        }
        root.destroy()
    }

    function setUrlPreservedUrl() {
        const view = holdWebView()
        if (view)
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

    Connections {
        target: root.webView

        function onLoadingChanged(loadingInfo) {
            const view = root.webView
            view.zoomFactor = root.defaultZoomFactor
            if (root.scriptEnabled && root.loginObject && loadingInfo.status === WebEngineView.LoadSucceededStatus
                    && root.loginObject.runsOn(loadingInfo.url.toString()))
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

        function onRecentlyAudibleChanged(recentlyAudible) {
            if (root.itemObject)
                root.itemObject.onRecentlyAudiableChanged(recentlyAudible)
        }
    }
}
