.pragma library

// The web-engine profiles of the web views: one for each link file with its settings and users.
// A profile is a whole browser context: its network context answers a site's password request
// from its own cache without asking the view, and it holds the cookies, so no profile serves two
// link files. A profile made for every view leaves part of itself behind in the engine when it
// goes; a link file's profile is kept for its later items, and of those no view uses only the
// KeptLimit most recently used stay.

const KeptLimit = 16

const keeping = 'import QtWebEngine; WebEngineProfile { storageName: "Default"; offTheRecord: false; '
    + 'persistentCookiesPolicy: WebEngineProfile.ForcePersistentCookies }'
const dropping = 'import QtWebEngine; WebEngineProfile { storageName: "Default"; offTheRecord: false; '
    + 'persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies }'

// key -> { profile, users, used }
var kept = ({})
var clock = 0

// The profile of key, made as a child of host on first use; host must outlive the views that use
// it (the content host does). A profile whose host has gone is made again. Each take is matched by
// a giveBack when the view goes.
function take(host, key, savingCookies, acceptLanguage) {
    let entry = kept[key]
    if (entry && entry.profile && entry.profile.storageName !== "Default")
        entry = undefined
    if (!entry) {
        dropUnused(KeptLimit - 1)
        const profile = Qt.createQmlObject(savingCookies ? keeping : dropping, host, "WebProfiles")
        profile.httpAcceptLanguage = acceptLanguage
        entry = { "profile": profile, "users": 0, "used": 0 }
        kept[key] = entry
    }
    ++entry.users
    entry.used = ++clock
    return entry.profile
}

function giveBack(key) {
    const entry = kept[key]
    if (entry && entry.users > 0)
        --entry.users
}

// the least recently used profiles that no view uses go, down to limit of them
function dropUnused(limit) {
    const unused = Object.keys(kept).filter(function (key) { return kept[key].users === 0 })
    unused.sort(function (a, b) { return kept[a].used - kept[b].used })
    while (unused.length > limit) {
        const key = unused.shift()
        if (kept[key].profile)
            kept[key].profile.destroy()
        delete kept[key]
    }
}
