/*
 * Lets a request pass untouched when its address has the stored scheme, and blocks it before it is
 * sent otherwise.
 */
#include "JovWebRequestBlocker.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebBlocker, "vistrela.playback.web")

namespace Pyra {

JovWebRequestBlocker::JovWebRequestBlocker(const QString &scheme, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_scheme(scheme)
{
}

void JovWebRequestBlocker::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    // Returning without a call to block lets the request go on.
    if (info.requestUrl().scheme().compare(m_scheme, Qt::CaseInsensitive) == 0)
        return;
    qCDebug(lcWebBlocker) << "request of a local document blocked:" << info.resourceType() << info.requestUrl();
    info.block(true);
}

} // namespace Pyra
