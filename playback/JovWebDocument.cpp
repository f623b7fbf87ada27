#include "JovWebDocument.h"

#include "JovCom.h"
#include "JovCommon.h"
#include "JovDefs.h"
#include "JovWebLink.h"

#include <QDir>
#include <QFileInfo>

namespace Pyra {

const QString JovWebDocument::Scheme = QStringLiteral("vistrela-doc");
const QString JovWebDocument::Host = QStringLiteral("document");

namespace {

// The folder as a prefix of the paths inside it.
QString inside(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

JovWebDocument::JovWebDocument(const QString &documentPath, QObject *parent)
    : QObject(parent)
    , m_document(QFileInfo(documentPath).absoluteFilePath())
    , m_folder(QFileInfo(documentPath).absolutePath())
{
}

QUrl JovWebDocument::servedUrl(const QUrl &fileUrl)
{
    QUrl served;
    served.setScheme(Scheme);
    served.setHost(Host);
    served.setPath(QLatin1Char('/') + QFileInfo(fileUrl.toLocalFile()).fileName());
    served.setQuery(fileUrl.query(QUrl::FullyEncoded), QUrl::StrictMode);
    served.setFragment(fileUrl.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return served;
}

bool JovWebDocument::isServedUrl(const QUrl &url)
{
    return url.scheme().compare(Scheme, Qt::CaseInsensitive) == 0;
}

QString JovWebDocument::servedFile(const QUrl &url) const
{
    if (!isServedUrl(url) || url.host() != Host)
        return {};
    const QString path = QDir::cleanPath(m_folder + url.path(QUrl::FullyDecoded));
    if (!path.startsWith(inside(m_folder)))
        return {};
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    if (!file.isFile() || !file.isReadable() || real.isEmpty() || folder.isEmpty() || !real.startsWith(inside(folder)))
        return {};
    // the other link files, under their own name or another one; an HTML document that shows itself
    // (no address line) is a page like this one
    const bool link = JovCommon::getMediaTypeByName(path) == JovDefs::MediaType_Web
        || JovCommon::getMediaTypeByName(real) == JovDefs::MediaType_Web;
    if (link && real != QFileInfo(m_document).canonicalFilePath()
        && !(JovWebLink::isHtmlDocument(real) && JovWebLink::getUrlLow(real, QString()).isEmpty()))
        return {};
    const QString data = QFileInfo(JovCom::configDirectoryPath()).canonicalFilePath();
    if (!data.isEmpty() && real.startsWith(inside(data)))
        return {};
    return real;
}

QUrl JovWebDocument::fileUrl(const QUrl &served) const
{
    if (!isServedUrl(served) || served.host() != Host)
        return served;
    QUrl local = QUrl::fromLocalFile(QDir::cleanPath(m_folder + served.path(QUrl::FullyDecoded)));
    local.setQuery(served.query(QUrl::FullyEncoded), QUrl::StrictMode);
    local.setFragment(served.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return local;
}

} // namespace Pyra
