#pragma once

#include <QString>
#include <QVariant>

namespace Pyra {

class JovWebLoginScript;

// What a web item reads from its link file: a property-list link ("webloc", "fileloc") gives
// only the address; every other link file is an INI file whose group "Lumo" holds the page's
// settings. An HTML document without an address of its own shows itself. A local page (that document,
// or a file:// address) is loaded under the documents' scheme (JovWebDocument), never by its file
// address; url and keptUrl then hold that address, webUrl the file's own.
class JovWebLink
{
public:
    // Reads the link file at path; the login script (when given) is configured from it.
    // Without a file at path every value keeps its default.
    [[nodiscard]] static JovWebLink read(const QString &path, JovWebLoginScript *script = nullptr);

    [[nodiscard]] static bool isPropertyListLink(const QString &path);
    // "htm" and "html": a link file with a "URL=" line, or else the page itself
    [[nodiscard]] static bool isHtmlDocument(const QString &path);
    // The text after "URL=" on the first line beginning with it (before the first empty line),
    // else defaultUrl.
    [[nodiscard]] static QString getUrlLow(const QString &path, const QString &defaultUrl);
    // Whether the player would read the file as a link file, whatever its name: the reader finds an
    // address in it (as a property list or as an INI file). Files above LinkReadLimit bytes are
    // looked through line by line instead, for an address line or a property list.
    [[nodiscard]] static bool isLinkFile(const QString &path);
    // The file that a link file's RunScriptOnLoaded names (its real path), or empty.
    [[nodiscard]] static QString namedScript(const QString &linkPath);
    [[nodiscard]] static QString defaultAcceptLanguage();
    // SavingCookies says so plainly: "true" or "1", in any case; anything else keeps none.
    [[nodiscard]] static bool savesCookies(const QVariant &value);

    static constexpr double MinZoomFactor = 0.1;
    static constexpr double MaxZoomFactor = 5.0;
    static constexpr qint64 LinkReadLimit = 1024 * 1024;

    QString url = QStringLiteral("about:blank");
    QString keptUrl = QStringLiteral("about:blank");
    bool loadOnStart = false;
    QString webUrl;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    double zoomFactor = 1.0;
    bool scrollBars = false;
    QString loginUser;
    QString loginPassword;
    QString proxyUser;
    QString proxyPassword;
    bool loadUrlOnNewWindowRequested = false;
    bool savingCookies = false;
    QString httpAcceptLanguage = QStringLiteral("ja-JP,en-US");
    // the local page the link shows, or empty for a web address
    QString documentPath;
    // read from a file whose address key or "URL=" line was found (an HTML document needs none)
    bool hasAddress = false;

private:
    void readIni(const QString &path, JovWebLoginScript *script);
    // A file:// address becomes the served address of its document.
    QString servedAddress(const QString &address);
};

} // namespace Pyra
