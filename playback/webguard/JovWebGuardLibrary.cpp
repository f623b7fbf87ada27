// The entry points of the web guard library (see JovWebGuardApi.h).

#include "JovWebDocumentHandler.h"
#include "JovWebGuardApi.h"
#include "JovWebRequestBlocker.h"

#include <QQuickWebEngineProfile>
#include <QWebEngineUrlScheme>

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
    return engineProfile->urlSchemeHandler(name) != nullptr;
}
