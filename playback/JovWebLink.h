#pragma once

#include <QString>

namespace Pyra {

class JovWebLoginScript;

// What a web item reads from its link file: a property-list link ("webloc", "fileloc") gives
// only the address; every other link file is an INI file whose group "Lumo" holds the page's
// settings. An HTML document without an address of its own shows itself.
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
    [[nodiscard]] static QString defaultAcceptLanguage();

    static constexpr double MinZoomFactor = 0.1;
    static constexpr double MaxZoomFactor = 5.0;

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

private:
    void readIni(const QString &path, JovWebLoginScript *script);
};

} // namespace Pyra
