#pragma once

#include <QString>
#include <QWebEngineUrlRequestInterceptor>

namespace Pyra {

// Blocks every request of a profile (pages, subresources, workers, WebSocket handshakes) whose
// address is not of the one scheme it lets through.
class JovWebRequestBlocker : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    JovWebRequestBlocker(const QString &scheme, QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QString m_scheme;
};

} // namespace Pyra
