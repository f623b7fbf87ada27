// The entry points of the web guard library (see JovWebGuardApi.h).

#include "JovWebDocumentHandler.h"
#include "JovWebGuardApi.h"
#include "JovWebRequestBlocker.h"

#include <QQuickWebEngineProfile>
#include <QVariant>
#include <QWebEngineScript>
#include <QWebEngineUrlScheme>

namespace {

// Takes WebRTC (peer connections reach any host and port by UDP and TCP, past every request filter)
// from every frame of a local document, before the frame's own scripts run.
const char *const NoWebRtc = R"JS((function () {
  for (const name of Object.getOwnPropertyNames(window)) {
    if (/RTC|RtpS|RtpR|IceCandidate|IceTransport|DtlsTransport|SctpTransport/.test(name)) {
      try { delete window[name]; } catch (e) {}
      try { if (name in window) Object.defineProperty(window, name, { value: undefined, writable: false, configurable: false }); } catch (e) {}
    }
  }
})();)JS";

bool withoutWebRtc(QQuickWebEngineProfile *profile)
{
    auto *scripts = profile->property("userScripts").value<QObject *>();
    if (!scripts)
        return false;
    QWebEngineScript script;
    script.setName(QStringLiteral("vistrela-no-webrtc"));
    script.setSourceCode(QString::fromLatin1(NoWebRtc));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    if (!QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script)))
        return false;
    bool held = false;
    QMetaObject::invokeMethod(scripts, "contains", Q_RETURN_ARG(bool, held), Q_ARG(QWebEngineScript, script));
    return held;
}

} // namespace

using namespace Pyra;

extern "C" Q_DECL_EXPORT bool jovWebGuardRegisterScheme(const char *scheme)
{
    const QByteArray name(scheme);
    if (!QWebEngineUrlScheme::schemeByName(name).name().isEmpty())
        return true;
    // a standard scheme of its own: hierarchical addresses, one origin; not local, so its pages
    // cannot reach file addresses
    QWebEngineUrlScheme documents(name);
    documents.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    documents.setFlags(QWebEngineUrlScheme::Flags());
    QWebEngineUrlScheme::registerScheme(documents);
    return !QWebEngineUrlScheme::schemeByName(name).name().isEmpty();
}

extern "C" Q_DECL_EXPORT bool jovWebGuardDocument(QObject *profile, QObject *document, const char *scheme)
{
    auto *engineProfile = qobject_cast<QQuickWebEngineProfile *>(profile);
    if (!engineProfile || !document)
        return false;
    const QByteArray name(scheme);
    engineProfile->setUrlRequestInterceptor(new JovWebRequestBlocker(QString::fromLatin1(name), engineProfile));
    engineProfile->installUrlSchemeHandler(name, new JovWebDocumentHandler(document, engineProfile));
    return engineProfile->urlSchemeHandler(name) != nullptr && withoutWebRtc(engineProfile);
}
