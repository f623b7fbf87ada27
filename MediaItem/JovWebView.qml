import QtQuick
import QtWebEngine
import "WebProfiles.js" as WebProfiles

// View of a web item: one web engine view on a background in the item's colour.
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
    readonly property alias webView: webView

    x: 0
    y: 0
    width: parentItem ? parentItem.width : 640
    height: parentItem ? parentItem.height : 480
    color: "black"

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
        webView.runJavaScript(
            "window.requestAnimationFrame(function () { window.requestAnimationFrame(function () {}); }); true;",
            function (result) {
                if (root.itemObject)
                    root.itemObject.onFirstDraw()
            })
    }

    function destroyItem() {
        root.destroy()
    }

    function setUrlPreservedUrl() {
        webView.url = root.preservedUrl
    }

    function setUrlBlankUrl() {
        webView.url = "about:blank"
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
        layer.enabled: true

        // shared with the other views of the same cookie setting and languages
        profile: WebProfiles.profileFor(root.parentItem ? root.parentItem : root, root.savingCookies,
                                        root.httpAcceptLanguage)

        function runLoginScript() {
            if (!root.loginObject)
                return
            webView.forceActiveFocus()
            webView.runJavaScript(root.loginObject.script(), function (result) {
                if (root.loginObject)
                    root.loginObject.setResult(result)
            })
        }

        onLoadingChanged: function (loadingInfo) {
            webView.zoomFactor = root.defaultZoomFactor
            if (root.scriptEnabled && root.loginObject && loadingInfo.status === WebEngineView.LoadSucceededStatus
                    && root.loginObject.runsOn(loadingInfo.url.toString()))
                root.loginObject.lazyRun(webView, "runLoginScript", root.delay)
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
        onAuthenticationDialogRequested: function (request) {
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

        onContextMenuRequested: function (request) {
            request.accepted = true
        }

        onNewWindowRequested: function (request) {
            if (root.loadUrlOnNewWindowRequested)
                webView.url = request.requestedUrl
        }

        onRecentlyAudibleChanged: function (recentlyAudible) {
            if (root.itemObject)
                root.itemObject.onRecentlyAudiableChanged(recentlyAudible)
        }
    }
}
