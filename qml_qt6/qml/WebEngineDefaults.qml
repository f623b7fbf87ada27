import QtQml
import QtWebEngine

// The web engine's default profile as the settings want it: HTTP cache of the given type and
// cookies kept. Made with the first web view, when the engine starts, not with the window.
QtObject {
    property int httpCacheType: WebEngineProfile.MemoryHttpCache

    Component.onCompleted: {
        WebEngine.defaultProfile.httpCacheType = httpCacheType
        WebEngine.defaultProfile.persistentCookiesPolicy = WebEngineProfile.ForcePersistentCookies
    }
}
