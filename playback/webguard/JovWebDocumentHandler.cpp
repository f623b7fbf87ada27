/*
 * Serves requests for a local document's addresses: the document object names the file, and the
 * job is answered with its content or with a not-found failure.
 */
#include "JovWebDocumentHandler.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

Q_LOGGING_CATEGORY(lcWebDocument, "vistrela.playback.web")

namespace Pyra {

JovWebDocumentHandler::JovWebDocumentHandler(QObject *document, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent), m_document(document)
{
}

void JovWebDocumentHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    QString path;
    // A document already destroyed, or a method other than GET, leaves path empty, and the test
    // below refuses the job.
    if (m_document && job->requestMethod() == QByteArrayLiteral("GET")) {
        QMetaObject::invokeMethod(m_document, "servedFile", Qt::DirectConnection, Q_RETURN_ARG(QString, path),
                                  Q_ARG(QUrl, job->requestUrl()));
    }
    // The job owns the file, which has to stay open while the engine reads the reply.
    auto *file = new QFile(path, job);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly)) {
        qCDebug(lcWebDocument) << "document file refused:" << job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    static const QMimeDatabase types;
    job->reply(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toUtf8(), file);
}

} // namespace Pyra
