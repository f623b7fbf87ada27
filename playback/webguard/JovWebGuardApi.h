#pragma once

// Entry points of the web guard library, which the player loads at run time from its plugins
// folder with its first web page (the web engine's own library comes with it) and resolves by name.

class QObject;

extern "C" {

// Registers the scheme of local documents with the web engine; before the engine makes its first
// profile. False when the engine has started already.
typedef bool (*JovWebGuardRegisterScheme)(const char *scheme);
#define JOV_WEB_GUARD_REGISTER_SCHEME "jovWebGuardRegisterScheme"

// Makes the web engine profile (a QML WebEngineProfile) one of a local document: the scheme's
// addresses are answered with the files that document->servedFile(QUrl) names, and every request to
// any other address (network, WebSocket, file) is blocked. False when profile is not a profile.
typedef bool (*JovWebGuardDocument)(QObject *profile, QObject *document, const char *scheme);
#define JOV_WEB_GUARD_DOCUMENT "jovWebGuardDocument"
}
