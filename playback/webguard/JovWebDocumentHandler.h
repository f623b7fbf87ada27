#pragma once

#include <QByteArray>
#include <QPointer>
#include <QWebEngineUrlSchemeHandler>

namespace Pyra {

// Answers a local document's scheme with the files its document object lets through, read only.
class JovWebDocumentHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    JovWebDocumentHandler(QObject *document, QObject *parent);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QPointer<QObject> m_document;
};

} // namespace Pyra
