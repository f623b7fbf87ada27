/*
 * Turns link files into the address, geometry, credentials and options of a web page. read()
 * chooses the format by suffix: property lists give an address alone, everything else goes through
 * readIni(), which tries the INI keys, then a plain line scan, then the page's own file address.
 * Local addresses are rewritten to the documents' scheme on the way, with the real path kept
 * beside them. isLinkFile() and namedScript() look at a file's content instead, so JovWebDocument
 * can refuse link files and their scripts.
 */
#include "JovWebLink.h"

#include "JovWebDocument.h"
#include "JovWebLoc.h"
#include "JovWebLoginScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>
#include <QUrl>

Q_LOGGING_CATEGORY(lcWebLink, "vistrela.playback.web")

namespace Pyra {

bool JovWebLink::isPropertyListLink(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("webloc"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("fileloc"), Qt::CaseInsensitive) == 0;
}

bool JovWebLink::isHtmlDocument(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

namespace {

// An address line ("URL" then "=", spaces allowed round either) or a property list anywhere in a
// file, read in pieces.
bool holdsAddressLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Matches "  Url = x" but not "BaseURL=x", as the key must open the line.
    static const QRegularExpression addressLine(QStringLiteral("^\\s*url\\s*="),
                                                QRegularExpression::CaseInsensitiveOption);
    // peek() leaves the position at the start, so the loop below still sees the first line.
    const QByteArray head = file.peek(1024);
    if (head.startsWith("bplist") || head.contains("<plist"))
        return true;
    while (!file.atEnd()) {
        // a line longer than a piece is looked at from its start only, which is where the key stands
        const QByteArray line = file.readLine(64 * 1024);
        // A blank line still carries its newline, so empty data with an error is a failed read,
        // after which atEnd() might never turn true.
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        if (addressLine.match(QString::fromLatin1(line.left(256))).hasMatch())
            return true;
    }
    return false;
}

} // namespace

bool JovWebLink::isLinkFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // A large file is not parsed whole. The line scan is broader than the INI reader, since it
    // accepts the key in any section.
    if (file.size() > LinkReadLimit)
        return holdsAddressLine(path);
    if (!JovWebLoc::getUrlFromWebloc(path.toUtf8()).isEmpty())
        return true;
    // Without a login script the probe has no effect beyond this temporary link.
    JovWebLink link;
    link.readIni(path, nullptr);
    // False for an HTML page that names no address, although readIni() then fills webUrl with the
    // page's own.
    return link.hasAddress;
}

QString JovWebLink::namedScript(const QString &linkPath)
{
    QFile file(linkPath);
    // most link files name no script: spare them the INI reader
    if (!file.open(QIODevice::ReadOnly) || !file.readAll().toLower().contains("runscriptonloaded"))
        return {};
    const QSettings settings(linkPath, QSettings::IniFormat);
    const QString place = QDir::fromNativeSeparators(settings.value(QStringLiteral("Lumo/RunScriptOnLoaded")).toString());
    // "internal" stands for no file, so there is nothing to compare.
    if (place.isEmpty() || place.compare(QLatin1String("internal"), Qt::CaseInsensitive) == 0)
        return {};
    // Resolved from the link's folder: ../b/x.js in /media/a/page.url gives /media/b/x.js. The
    // canonical form is what namedByLink() compares with, and it is empty when the script does not
    // exist.
    return QFileInfo(QFileInfo(linkPath).absoluteDir().absoluteFilePath(place)).canonicalFilePath();
}

QString JovWebLink::defaultAcceptLanguage()
{
    // Turns de_DE into de-DE, the form language tags have in HTTP.
    return QLocale().name().replace(QLatin1Char('_'), QLatin1Char('-'));
}

bool JovWebLink::savesCookies(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Stricter than toBool(), which takes any text but "0", "false" and the empty one as true:
    // here "yes" or "no" leaves cookies unsaved, as does a missing key.
    const QString text = value.toString().trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

QString JovWebLink::servedAddress(const QString &address)
{
    const QUrl url(address);
    if (!url.isLocalFile())
        return address;
    documentPath = url.toLocalFile();
    return JovWebDocument::servedUrl(url).toString(QUrl::FullyEncoded);
}

JovWebLink JovWebLink::read(const QString &path, JovWebLoginScript *script)
{
    JovWebLink link;
    // Done ahead of the early returns, so a missing file or a property list also resets the
    // script.
    if (script)
        script->initProperties();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return link;
    if (isPropertyListLink(path)) {
        link.url = link.servedAddress(QString::fromUtf8(JovWebLoc::getUrlFromWebloc(path.toUtf8())));
        link.hasAddress = !link.url.isEmpty();
        return link;
    }
    link.readIni(path, script);
    return link;
}

void JovWebLink::readIni(const QString &path, JovWebLoginScript *script)
{
    QSettings settings(path, QSettings::IniFormat);
    // Handed over before beginGroup(), since an open group would be prefixed to every key the
    // script asks for.
    if (script)
        script->setProperties(settings);

    QString address;
    QVariant value = settings.value(QStringLiteral("InternetShortcut/URL"));
    if (!value.isValid())
        value = settings.value(QStringLiteral("Desktop Entry/URL"));
    // An address ending in ?at=1,2 arrives as two pieces, and the join restores it.
    if (value.isValid()) {
        // the INI reader splits an unquoted value at commas
        address = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                          : value.toString();
    }

    settings.beginGroup(QStringLiteral("Lumo"));
    left = settings.value(QStringLiteral("Left"), 0).toInt();
    top = settings.value(QStringLiteral("Top"), 0).toInt();
    width = settings.value(QStringLiteral("Width"), 0).toInt();
    height = settings.value(QStringLiteral("Height"), 0).toInt();
    zoomFactor = settings.value(QStringLiteral("ZoomFactor"), 1.0).toDouble();
    scrollBars = settings.value(QStringLiteral("ScrollBars"), false).toBool();
    loadOnStart = settings.value(QStringLiteral("LoadOnStart"), false).toBool();
    loginUser = settings.value(QStringLiteral("LoginUser")).toString();
    loginPassword = settings.value(QStringLiteral("LoginPassword")).toString();
    proxyUser = settings.value(QStringLiteral("ProxyUser")).toString();
    proxyPassword = settings.value(QStringLiteral("ProxyPassword")).toString();
    loadUrlOnNewWindowRequested = settings.value(QStringLiteral("LoadUrlOnNewWindowRequested"), false).toBool();
    savingCookies = savesCookies(settings.value(QStringLiteral("SavingCookies")));
    httpAcceptLanguage = settings.value(QStringLiteral("HttpAcceptLanguage")).toString();
    settings.endGroup();

    if (httpAcceptLanguage.isEmpty())
        httpAcceptLanguage = defaultAcceptLanguage();
    // NaN (an unreadable number) counts as the default
    if (!(zoomFactor == zoomFactor))
        zoomFactor = 1.0;
    // The NaN test has to come first, because NaN compares false with both limits.
    zoomFactor = qBound(MinZoomFactor, zoomFactor, MaxZoomFactor);

    // an HTML document that names no address is the page itself
    if (address.isEmpty()) {
        const QString none = QStringLiteral("about:blank");
        // about:blank doubles as the sign that nothing was found, so a file whose line names
        // about:blank counts as having no address.
        address = getUrlLow(path, none);
        hasAddress = address != none;
        if (!hasAddress && isHtmlDocument(path))
            address = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    } else {
        hasAddress = true;
    }
    webUrl = address;
    // webUrl stays as named, while keptUrl is the form the engine loads. This call also sets
    // documentPath.
    keptUrl = servedAddress(address);
    url = loadOnStart ? QStringLiteral("about:blank") : keptUrl;
    // The script gets the file address of a local page, the same form JovWebItem::linkAddress()
    // returns.
    if (script)
        script->setSiteUrl(QUrl(webUrl));
}

QString JovWebLink::getUrlLow(const QString &path, const QString &defaultUrl)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return defaultUrl;
    QTextStream stream(&file);
    const QLatin1String key("URL=");
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // The scan ends at the first empty line, so a URL= further down is not seen.
        if (line.isEmpty())
            break;
        // The first matching line decides, with no spaces allowed before or inside the key; a bare
        // "URL=" gives the default.
        if (line.startsWith(key, Qt::CaseInsensitive)) {
            const QString url = line.mid(key.size());
            return url.isEmpty() ? defaultUrl : url;
        }
    }
    return defaultUrl;
}

} // namespace Pyra
