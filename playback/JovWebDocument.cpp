#include "JovWebDocument.h"

#include "JovCom.h"
#include "JovCommon.h"
#include "JovDefs.h"
#include "JovWebLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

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
    // hidden files and folders below the page's folder, by the asked name or the real one
    if (hidden(path.mid(inside(m_folder).size())) || hidden(real.mid(inside(folder).size())))
        return {};
    const QString data = QFileInfo(JovCom::configDirectoryPath()).canonicalFilePath();
    if (!data.isEmpty() && (real == data || real.startsWith(inside(data))))
        return {};
    // the page itself, whatever it holds
    if (real == QFileInfo(m_document).canonicalFilePath())
        return real;
    // a file with another name elsewhere may be anything: a link file, or a file outside the folder
    struct stat status;
    if (::stat(QFile::encodeName(real).constData(), &status) != 0 || status.st_nlink > 1)
        return {};
    // what the player reads as a link file, whatever its name, and the scripts link files name
    if (JovWebLink::isLinkFile(real) || namedByLink(real))
        return {};
    return real;
}

bool JovWebDocument::hidden(const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return part.startsWith(QLatin1Char('.')); });
}

bool JovWebDocument::namedByLink(const QString &real)
{
    // a link file names a script in its own folder or below it
    static const QStringList linkNames = [] {
        QStringList names;
        for (const QString &suffix : JovCommon::extensionMediaTypeMap().values(JovDefs::MediaType_Web))
            names << QStringLiteral("*.") + suffix;
        return names;
    }();
    for (QDir dir = QFileInfo(real).absoluteDir();; ) {
        const QFileInfoList links = dir.entryInfoList(linkNames, QDir::Files | QDir::Hidden);
        for (const QFileInfo &link : links) {
            if (!JovWebLink::isPropertyListLink(link.fileName()) && JovWebLink::namedScript(link.absoluteFilePath()) == real)
                return true;
        }
        if (!dir.cdUp())
            return false;
    }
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
