.pragma library

// The web-engine profiles of the web views, shared by every view of the process: one for each
// cookie setting and language list that the web links ask for. A profile is a whole browser
// context (storage, network context, caches), and one made for every view leaves part of
// itself behind in the engine when it goes.

const keeping = 'import QtWebEngine; WebEngineProfile { storageName: "Default"; offTheRecord: false; '
    + 'persistentCookiesPolicy: WebEngineProfile.ForcePersistentCookies }'
const dropping = 'import QtWebEngine; WebEngineProfile { storageName: "Default"; offTheRecord: false; '
    + 'persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies }'

var profiles = ({})

// The profile for the settings, made as a child of host on first use; host must outlive the
// views that use it (the content host does). A profile whose host has gone is made again.
function profileFor(host, savingCookies, acceptLanguage) {
    const key = (savingCookies ? "keep " : "drop ") + acceptLanguage
    const kept = profiles[key]
    if (kept && kept.storageName === "Default")
        return kept
    const profile = Qt.createQmlObject(savingCookies ? keeping : dropping, host, "WebProfiles")
    profile.httpAcceptLanguage = acceptLanguage
    profiles[key] = profile
    return profile
}
