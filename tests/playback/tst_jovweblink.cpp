/*
 * Writes small link files of several kinds (INI style .url and .desktop, .webloc property lists,
 * HTML pages) into a temporary folder, has JovWebLink read them back and compares the result. Most
 * cases are rows of a _data slot, which the test slot of the same name fetches column by column.
 * Files go through write(), so one row's files do not meet another's. Login script settings come
 * back through a second object that the caller passes to read(), and the script tests look at that
 * object rather than at the link.
 */
#include "JovWebLink.h"
#include "JovWebLoc.h"
#include "JovWebLoginScript.h"
#include "TestSupport.h"
#include "WebLinkFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Pyra;
using namespace WebLinkFixtures;

// Qt Test calls the private slots in the order declared, and runs a slot once per row when a slot
// of the same name with _data exists. One object serves the whole run, so m_dir and m_count carry
// over from test to test.
class tst_JovWebLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void read_data();
    void read();
    void missingFile();
    void allKeys();
    void savingCookies_data();
    void savingCookies();
    void acceptLanguage_data();
    void acceptLanguage();
    void scriptPlace_data();
    void scriptPlace();
    void refusalTranslated();
    void weblocMalformed_data();
    void weblocMalformed();
    void isLinkFile_data();
    void isLinkFile();
    void namedScript();

private:
    QString write(const QString &name, const QByteArray &content);
    // Removed with everything in it when the test object is destroyed, so no test cleans up after
    // itself.
    QTemporaryDir m_dir;
    // Number of the last folder handed out by write(); it only grows, so a name such as page.url
    // can be used again without overwriting an earlier file.
    int m_count = 0;
};

void tst_JovWebLink::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip all the other tests, so they can rely on the
    // folder being there.
    QVERIFY(m_dir.isValid());
}

// Returns the full path of the new file, or an empty string when writing failed. The first call
// for a.url gives 1/a.url below m_dir, the next call uses folder 2. Nothing here creates the
// numbered folder, so TestSupport::writeFile has to do it.
QString tst_JovWebLink::write(const QString &name, const QByteArray &content)
{
    // every row gets a folder of its own so that script files beside it do not mix
    const QString path = m_dir.filePath(QString::number(++m_count) + "/" + name);
    if (!TestSupport::writeFile(path, content))
        return {};
    return path;
}

void tst_JovWebLink::read_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("keptUrl");
    QTest::addColumn<QString>("webUrl");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("loadOnStart");
    QTest::addColumn<int>("scriptType");
    QTest::addColumn<int>("delay");

    const QString blank("about:blank");
    const QString page("https://example.com/board?a=1,2&b=3");
    // INI readers such as QSettings take an unquoted comma as a list separator, so this row checks
    // that the address is not cut or split at "1,2".
    QTest::newRow("url with comma")
        << "page.url" << QByteArray("[InternetShortcut]\r\nURL=https://example.com/board?a=1,2&b=3\r\n")
        << page << page << page << 1.0 << false << 0 << 0;
    QTest::newRow("url zoom")
        << "zoom.url" << QByteArray("[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nZoomFactor=1.5\n")
        << "http://a.example/" << "http://a.example/" << "http://a.example/" << 1.5 << false << 0 << 0;
    // The factor is kept within 0.1 to 5.0: here 0.05 is raised to 0.1, and in the next row 8 is
    // lowered to 5.0.
    QTest::newRow("zoom below range")
        << "low.url" << QByteArray("[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nZoomFactor=0.05\n")
        << "http://a.example/" << "http://a.example/" << "http://a.example/" << 0.1 << false << 0 << 0;
    QTest::newRow("zoom above range")
        << "high.url" << QByteArray("[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nZoomFactor=8\n")
        << "http://a.example/" << "http://a.example/" << "http://a.example/" << 5.0 << false << 0 << 0;
    // Text that is no number ends at the lower bound 0.1, not at the 1.0 that applies when the key
    // is absent.
    QTest::newRow("zoom unreadable")
        << "bad.url" << QByteArray("[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nZoomFactor=big\n")
        << "http://a.example/" << "http://a.example/" << "http://a.example/" << 0.1 << false << 0 << 0;
    // With LoadOnStart=true only url becomes about:blank; the real address stays available in
    // keptUrl and webUrl.
    QTest::newRow("load on start")
        << "later.url" << QByteArray("[InternetShortcut]\nURL=http://b.example/x\n[Lumo]\nLoadOnStart=true\n")
        << blank << "http://b.example/x" << "http://b.example/x" << 1.0 << true << 0 << 0;
    QTest::newRow("desktop entry")
        << "entry.desktop"
        << QByteArray("[Desktop Entry]\nVersion=1.0\nType=Link\nName=Board\nURL=https://desk.example/\n"
                      "[Lumo]\nZoomFactor=2\n")
        << "https://desk.example/" << "https://desk.example/" << "https://desk.example/" << 2.0 << false << 0 << 0;
    // The InternetShortcut address wins although its group comes second, so the choice goes by
    // group name and not by position in the file.
    QTest::newRow("shortcut before desktop entry")
        << "both.url"
        << QByteArray("[Desktop Entry]\nURL=https://desk.example/\n[InternetShortcut]\nURL=https://short.example/\n")
        << "https://short.example/" << "https://short.example/" << "https://short.example/" << 1.0 << false << 0 << 0;
    QTest::newRow("URL line without group")
        << "plain.website" << QByteArray("URL=https://low.example/page\n")
        << "https://low.example/page" << "https://low.example/page" << "https://low.example/page" << 1.0 << false
        << 0 << 0;
    // "self": the file's own address; "served": the address the engine loads it by
    const QString self("self");
    const QString served("served");
    // The URL= text stands in the middle of a line, so it does not count as an address line and
    // the page itself is what gets shown.
    QTest::newRow("html page")
        << "page.htm" << QByteArray("<html>\n<body>URL=http://not.read/</body>\n\n</html>\n")
        << served << served << self << 1.0 << false << 0 << 0;
    // An unencoded # would start a fragment and cut the name short, so the served address must end
    // in sign%20%231%20page.HTML. The upper-case suffix must still be recognised as HTML.
    QTest::newRow("html page named with # and space")
        << "sign #1 page.HTML" << QByteArray("<!DOCTYPE html>\n<html><body>Hello</body></html>\n")
        << served << served << self << 1.0 << false << 0 << 0;
    // In an HTML file the search for an address line stops at the first empty line. The row "html
    // with URL line before the empty line" is the opposite case, and also shows that the key may
    // be lower case.
    QTest::newRow("html page with a URL line after the empty line")
        << "after.html" << QByteArray("<html>\n\nURL=http://not.read/\n</html>\n")
        << served << served << self << 1.0 << false << 0 << 0;
    // Only the last part of the path, the query and the fragment pass into the served address; the
    // folder /srv/board is dropped from it and remains only in webUrl.
    QTest::newRow("file address with query and fragment")
        << "local.url" << QByteArray("[InternetShortcut]\nURL=file:///srv/board/index.html?a=1#top\n")
        << "vistrela-doc://document/index.html?a=1#top" << "vistrela-doc://document/index.html?a=1#top"
        << "file:///srv/board/index.html?a=1#top" << 1.0 << false << 0 << 0;
    QTest::newRow("url file without address")
        << "none.url" << QByteArray("[InternetShortcut]\nIconIndex=0\n")
        << blank << blank << blank << 1.0 << false << 0 << 0;
    QTest::newRow("html with URL line before the empty line")
        << "link.html" << QByteArray("<!-- link -->\nurl=http://htm.example/\n\n<html></html>\n")
        << "http://htm.example/" << "http://htm.example/" << "http://htm.example/" << 1.0 << false << 0 << 0;
    // The file gives the delay in seconds and script.delay() returns milliseconds, so 1.5 becomes
    // 1500. The three delay rows also spell "internal" in different cases, and each must give
    // script type 1.
    QTest::newRow("delay 1.5 s")
        << "d1.url"
        << QByteArray("[InternetShortcut]\nURL=http://c.example/\n[Lumo]\nRunScriptOnLoaded=Internal\n"
                      "ScriptDelayTime=1.5\n")
        << "http://c.example/" << "http://c.example/" << "http://c.example/" << 1.0 << false << 1 << 1500;
    // 0.0015 s is 1.5 ms and must come out as 1, so fractions of a millisecond are cut off, not
    // rounded up.
    QTest::newRow("delay 0.0015 s")
        << "d2.url"
        << QByteArray("[InternetShortcut]\nURL=http://c.example/\n[Lumo]\nRunScriptOnLoaded=internal\n"
                      "ScriptDelayTime=0.0015\n")
        << "http://c.example/" << "http://c.example/" << "http://c.example/" << 1.0 << false << 1 << 1;
    // 4.35 has no exact binary form, so cutting after a careless conversion could give 4349. This
    // row fixes the result at 4350.
    QTest::newRow("delay 4.35 s")
        << "d3.url"
        << QByteArray("[InternetShortcut]\nURL=http://c.example/\n[Lumo]\nRunScriptOnLoaded=INTERNAL\n"
                      "ScriptDelayTime=4.35\n")
        << "http://c.example/" << "http://c.example/" << "http://c.example/" << 1.0 << false << 1 << 4350;
    // A delay counts only together with a script; without one it stays 0 even though the key is
    // present.
    QTest::newRow("delay without script")
        << "d4.url" << QByteArray("[InternetShortcut]\nURL=http://c.example/\n[Lumo]\nScriptDelayTime=3\n")
        << "http://c.example/" << "http://c.example/" << "http://c.example/" << 1.0 << false << 0 << 0;

    // Binary property lists store string lengths in different ways: up to 14 characters in the
    // marker byte, longer ones in an extra integer. The 11 characters here fit the marker, url
    // needs a one-byte length, and the 328 characters of longUrl need two bytes.
    const QByteArray shortUrl("http://a.b/");
    const QByteArray url("https://www.example.org/signage/board.html");
    const QByteArray longUrl = "https://www.example.org/" + QByteArray(300, 'x') + "?q=1";
    // Webloc files fill only url: keptUrl stays about:blank and webUrl stays empty, unlike in the
    // rows above.
    QTest::newRow("webloc xml") << "x.webloc" << xmlWebloc(url) << QString(url) << blank << QString() << 1.0
                                << false << 0 << 0;
    QTest::newRow("webloc binary") << "b.webloc" << binaryWebloc(url) << QString(url) << blank << QString()
                                   << 1.0 << false << 0 << 0;
    QTest::newRow("webloc binary short") << "s.webloc" << binaryWebloc(shortUrl) << QString(shortUrl) << blank
                                         << QString() << 1.0 << false << 0 << 0;
    QTest::newRow("webloc binary long") << "l.webloc" << binaryWebloc(longUrl) << QString(longUrl) << blank
                                        << QString() << 1.0 << false << 0 << 0;
    QTest::newRow("webloc upper-case suffix") << "U.WEBLOC" << binaryWebloc(url) << QString(url) << blank
                                              << QString() << 1.0 << false << 0 << 0;
    QTest::newRow("fileloc xml") << "f.fileloc" << xmlWebloc("file:///srv/board/index.html")
                                 << "vistrela-doc://document/index.html" << blank << QString() << 1.0 << false << 0 << 0;
    QTest::newRow("webloc xml entity") << "e.webloc" << xmlWebloc("http://e.example/?a=1&amp;b=2")
                                       << "http://e.example/?a=1&b=2" << blank << QString() << 1.0 << false << 0 << 0;
}

void tst_JovWebLink::read()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = write(name, content);
    QVERIFY(!path.isEmpty());

    JovWebLoginScript script;
    const JovWebLink link = JovWebLink::read(path, &script);
    const auto expected = [&path](QString text) {
        if (text == QLatin1String("served"))
            return "vistrela-doc://document/" + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).fileName()));
        return text == QLatin1String("self") ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : text;
    };
    QFETCH(QString, url);
    QFETCH(QString, keptUrl);
    QFETCH(QString, webUrl);
    QCOMPARE(link.url, expected(url));
    QCOMPARE(link.keptUrl, expected(keptUrl));
    QCOMPARE(link.webUrl, expected(webUrl));
    // a local page is shown from its own file, never loaded by its file address
    if (url == QLatin1String("served")) {
        QCOMPARE(link.documentPath, path);
        // Converting the address back must give the same path, which fails if a # or a space in
        // the name was left unencoded.
        QCOMPARE(QUrl(link.webUrl).toLocalFile(), path);
    }
    // Holds for every row. webUrl is left out because it may be a file address, as for HTML pages.
    QVERIFY(!link.url.startsWith("file:", Qt::CaseInsensitive) && !link.keptUrl.startsWith("file:", Qt::CaseInsensitive));
    QTEST(link.zoomFactor, "zoom");
    QTEST(link.loadOnStart, "loadOnStart");
    QTEST(script.type(), "scriptType");
    QTEST(script.delay(), "delay");
}

void tst_JovWebLink::missingFile()
{
    JovWebLoginScript script;
    // write() puts its files into numbered folders, so none.url directly in m_dir does not exist.
    // The checks below fix the defaults; webUrl is empty here, while an existing .url file without
    // an address gives about:blank.
    const JovWebLink link = JovWebLink::read(m_dir.filePath("none.url"), &script);
    QCOMPARE(link.url, "about:blank");
    QCOMPARE(link.keptUrl, "about:blank");
    QCOMPARE(link.webUrl, QString());
    // A missing file gives this fixed pair. An existing file without the key takes the language
    // from the default locale instead, as acceptLanguage() checks.
    QCOMPARE(link.httpAcceptLanguage, "ja-JP,en-US");
    QCOMPARE(link.zoomFactor, 1.0);
    QCOMPARE(script.type(), 0);
}

void tst_JovWebLink::allKeys()
{
    // The two quoted values contain commas and must arrive whole and without their quotes. Top is
    // negative to show that positions below zero are kept.
    const QString path = write("all.url",
        "[InternetShortcut]\nURL=https://all.example/\n[Lumo]\nLeft=10\nTop=-20\nWidth=800\nHeight=600\n"
        "ScrollBars=true\nLoginUser=alice\nLoginPassword=\"s3cr,et\"\nProxyUser=bob\nProxyPassword=pw\n"
        "LoadUrlOnNewWindowRequested=true\nSavingCookies=true\nHttpAcceptLanguage=\"de-DE,en\"\n");
    // The script argument is optional; here only the link's own fields matter.
    const JovWebLink link = JovWebLink::read(path);
    QCOMPARE(link.left, 10);
    QCOMPARE(link.top, -20);
    QCOMPARE(link.width, 800);
    QCOMPARE(link.height, 600);
    QVERIFY(link.scrollBars);
    QCOMPARE(link.loginUser, "alice");
    QCOMPARE(link.loginPassword, "s3cr,et");
    QCOMPARE(link.proxyUser, "bob");
    QCOMPARE(link.proxyPassword, "pw");
    QVERIFY(link.loadUrlOnNewWindowRequested);
    QVERIFY(link.savingCookies);
    QCOMPARE(link.httpAcceptLanguage, "de-DE,en");
}

// Only "true" in any case, quoted or not, and "1" switch saving on. Everything else means off,
// including "yes", other numbers, a longer word that starts with "true" and a list of two true
// values.
void tst_JovWebLink::savingCookies_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("saves");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("True") << QByteArray("True") << true;
    QTest::newRow("TRUE") << QByteArray("TRUE") << true;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("quoted true") << QByteArray("\"true\"") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("no") << QByteArray("no") << false;
    QTest::newRow("off") << QByteArray("off") << false;
    QTest::newRow("yes") << QByteArray("yes") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("truely") << QByteArray("truely") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("list") << QByteArray("true,true") << false;
}

// Cookies are kept only when the link file says so plainly.
void tst_JovWebLink::savingCookies()
{
    QFETCH(QByteArray, value);
    // The value is pasted in as raw bytes, so the quotes and the comma of the rows reach the
    // parser exactly as they would stand in a file.
    const QString path = write("cookies.url", "[InternetShortcut]\nURL=https://a.example/\n[Lumo]\nSavingCookies=" + value + "\n");
    QTEST(JovWebLink::read(path).savingCookies, "saves");
}

void tst_JovWebLink::acceptLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("japanese") << "ja_JP" << "ja-JP";
    QTest::newRow("british") << "en_GB" << "en-GB";
}

void tst_JovWebLink::acceptLanguage()
{
    QFETCH(QString, locale);
    // A default-constructed QLocale is a copy of the current default, which makes it possible to
    // put it back below. That happens before QTEST, because a failing check leaves the function at
    // once and later tests would run with the changed locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(locale));
    const JovWebLink link = JovWebLink::read(write("lang.url", "[InternetShortcut]\nURL=http://l.example/\n"));
    QLocale::setDefault(saved);
    QTEST(link.httpAcceptLanguage, "expected");
}

// Type 2 means a script read from a file, 0 means none. "refused" separates a place that is not
// allowed, which logs a warning, from a file that is merely missing or empty.
void tst_JovWebLink::scriptPlace_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("scriptFile"); // relative to the link's folder; empty: none made
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("refused");

    QTest::newRow("beside the link") << "login.js" << "login.js" << 2 << false;
    QTest::newRow("sub-folder") << "js/login.js" << "js/login.js" << 2 << false;
    QTest::newRow("missing file") << "gone.js" << QString() << 0 << false;
    QTest::newRow("empty file") << "empty.js" << "empty.js" << 0 << false;
    // The file really exists one folder up, so type 0 here comes from the refusal of the place and
    // not from a missing file.
    QTest::newRow("way up") << "../login.js" << "../login.js" << 0 << true;
    QTest::newRow("way up inside") << "js/../../login.js" << "../login.js" << 0 << true;
    // scriptPlace() replaces /ABSOLUTE by the link's own folder. The file thus lies in a permitted
    // spot and is refused only because the path is absolute.
    QTest::newRow("absolute") << "/ABSOLUTE/login.js" << "login.js" << 0 << true;
    QTest::newRow("link out of the folder") << "out.js" << QString() << 0 << true;
    // A login.js beside the link is not picked up unless the link names it.
    QTest::newRow("no script") << QString() << "login.js" << 0 << false;
}

void tst_JovWebLink::scriptPlace()
{
    QFETCH(QString, place);
    QFETCH(QString, scriptFile);
    QFETCH(int, type);

    QString placeText = place;
    // Written empty at first, only to obtain the folder: the script files and the absolute place
    // depend on its path. The real content follows further down.
    const QString linkPath = write("s.url", QByteArray());
    const QDir folder = QFileInfo(linkPath).dir();
    if (!scriptFile.isEmpty()) {
        const QByteArray body = QTest::currentDataTag() == QByteArray("empty file") ? QByteArray()
                                                                                  : QByteArray("'file script';");
        // cleanPath resolves the "..", so ../login.js lands directly in m_dir, outside the
        // numbered folder.
        QVERIFY(TestSupport::writeFile(QDir::cleanPath(folder.filePath(scriptFile)), body));
    }
    placeText.replace("/ABSOLUTE", folder.absolutePath());
    if (QTest::currentDataTag() == QByteArray("link out of the folder")) {
        // The target lies outside the link's folder while out.js itself lies inside, so the place
        // text looks harmless and only following the symbolic link shows where it leads.
        QVERIFY(TestSupport::writeFile(m_dir.filePath("outside.js"), "'outside';"));
        QVERIFY(QFile::link(m_dir.filePath("outside.js"), folder.filePath("out.js")));
    }
    QFETCH(bool, refused);
    // Must be registered before read() logs the warning. It is also a check: Qt Test fails the row
    // if the expected message never comes.
    if (refused)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login script file .* is refused"));
    QVERIFY(TestSupport::writeFile(linkPath,
        "[InternetShortcut]\nURL=http://s.example/\n[Lumo]\nRunScriptOnLoaded=" + placeText.toUtf8()
            + "\nScriptDelayTime=2\nScriptConfirmUrl=http://s.example/login\n"));

    JovWebLoginScript script;
    (void)JovWebLink::read(linkPath, &script);
    QCOMPARE(script.type(), type);
    // The place is kept as written even when it was refused or no file was found.
    QCOMPARE(script.scriptPlace(), placeText);
    if (type == 2) {
        QCOMPARE(script.script(), "'file script';");
        QCOMPARE(script.delay(), 2000);
        QCOMPARE(script.confirmUrl(), "http://s.example/login");
    } else {
        // The link file sets a delay and a confirm address in every row, yet both must be dropped
        // when there is no usable script.
        QCOMPARE(script.script(), QString());
        QCOMPARE(script.delay(), 0);
        QCOMPARE(script.confirmUrl(), QString());
    }
}

void tst_JovWebLink::refusalTranslated()
{
    QVERIFY(TestSupport::installTranslation("ja"));
    const QString linkPath = write("t.url", "[Lumo]\nRunScriptOnLoaded=../x.js\n");
    // The pattern matches the Japanese wording with the place inserted, so the test fails if the
    // message is logged untranslated.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ログインスクリプトファイル「../x.js」は使用できません"));
    JovWebLoginScript script;
    (void)JovWebLink::read(linkPath, &script);
    // Called before the compare, since a failing compare would return from the function and skip
    // it.
    TestSupport::installTranslation(QString());
    QCOMPARE(script.type(), 0);
}

void tst_JovWebLink::weblocMalformed_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray good = binaryWebloc("https://www.example.org/a/long/enough/address");
    // A binary property list ends with a 32-byte trailer that says where everything is, so cutting
    // 10 bytes damages it.
    QTest::newRow("truncated binary") << good.left(good.size() - 10);
    QByteArray badOffset = good;
    // The last trailer bytes hold the position of the offset table, high byte first. Setting the
    // lowest to 0xFF makes it at least 255, beyond the end of this short file.
    badOffset[badOffset.size() - 1] = char(0xFF);
    QTest::newRow("offset table outside") << badOffset;
    QTest::newRow("bplist marker only") << QByteArray("bplist00");
    // Breaks off inside the address; the part read so far must not be returned as if it were
    // complete.
    QTest::newRow("broken xml") << QByteArray("<plist><dict><key>URL</key><string>http://x");
    QTest::newRow("xml without plist") << QByteArray("<dict><key>URL</key><string>http://x/</string></dict>");
    QTest::newRow("xml other key") << xmlWebloc("x").replace("<key>URL</key>", "<key>Name</key>");
    QTest::newRow("xml empty string") << QByteArray("<plist><dict><key>URL</key><string></string></dict></plist>");
    QTest::newRow("empty file") << QByteArray();
}

void tst_JovWebLink::weblocMalformed()
{
    QFETCH(QByteArray, content);
    const QString path = write("m.webloc", content);
    QCOMPARE(JovWebLoc::getUrlFromWebloc(path.toUtf8()), QByteArray());
    // An unreadable webloc gives an empty url, not the about:blank of a .url file without an
    // address.
    QCOMPARE(JovWebLink::read(path).url, QString());
}

void tst_JovWebLink::isLinkFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("link");

    // Exactly as long as the read limit, so in the row "large, address line at the end" the
    // address starts behind it and must still be found.
    const QByteArray padding(JovWebLink::LinkReadLimit, 'x');
    QTest::newRow("url") << "a.url" << QByteArray("[InternetShortcut]\nURL=http://a.example/\n") << true;
    // An empty line does not end the search here, unlike in the HTML row of read_data() that has
    // no group header.
    QTest::newRow("html, empty line before the address")
        << "c.html" << QByteArray("[InternetShortcut]\n\nURL=http://a.example/\n[Lumo]\nLoginPassword=p\n") << true;
    QTest::newRow("htm, spaces round =") << "d.htm" << QByteArray("[InternetShortcut]\nURL = http://a.example/\n") << true;
    QTest::newRow("another name") << "k.txt" << QByteArray("[InternetShortcut]\nURL=http://a.example/\n") << true;
    QTest::newRow("address line only") << "e.dat" << QByteArray("URL=http://a.example/\n") << true;
    QTest::newRow("desktop entry") << "f.cfg" << QByteArray("[Desktop Entry]\nURL=http://a.example/\n") << true;
    QTest::newRow("property list, another name")
        << "g.txt" << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>URL</key><string>http://a.example/</string></dict></plist>") << true;
    QTest::newRow("large, address line at the end") << "h.bin" << padding + "\nURL=http://a.example/\n" << true;
    // The word URL without an equals sign after it does not make a file a link.
    QTest::newRow("document") << "i.html" << QByteArray("<html><body>URL is a word</body></html>") << false;
    QTest::newRow("text") << "j.txt" << QByteArray("notes\n") << false;
    QTest::newRow("large, no address") << "l.bin" << padding << false;
}

void tst_JovWebLink::isLinkFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTEST(JovWebLink::isLinkFile(write(name, content)), "link");
}

void tst_JovWebLink::namedScript()
{
    const QString link = write("j.url", "[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nRunScriptOnLoaded=sub/login.js\n");
    // The script must exist, because canonicalFilePath() returns an empty string for a missing
    // file. Both sides are compared in canonical form, since the temporary folder may itself be
    // reached through a symbolic link.
    QVERIFY(TestSupport::writeFile(QFileInfo(link).absolutePath() + "/sub/login.js", "true;"));
    QCOMPARE(JovWebLink::namedScript(link), QFileInfo(QFileInfo(link).absolutePath() + "/sub/login.js").canonicalFilePath());
    // The built-in script has no file of its own, so the result is empty, just as for a link that
    // names no script.
    QCOMPARE(JovWebLink::namedScript(write("k.url", "[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nRunScriptOnLoaded=internal\n")), QString());
    QCOMPARE(JovWebLink::namedScript(write("m.url", "[InternetShortcut]\nURL=http://a.example/\n")), QString());
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_JovWebLink)
#include "tst_jovweblink.moc"
