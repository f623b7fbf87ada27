#include "JovConfig.h"
#include "JovMediaInfo.h"
#include "JovWebItem.h"
#include "JovCom.h"
#include "JovWebDocument.h"
#include "JovWebLoginScript.h"
#include "JovWebProfiles.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QImage>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

using namespace Pyra;

namespace {

// The content host of the main window with the one creation function the web item calls.
const char *HostQml = R"(
import QtQuick
import QtQuick.Window
Window {
    width: 640
    height: 480
    visible: true
    Item {
        id: rootContent
        objectName: "rootContent"
        anchors.fill: parent
        function createWebItem(name) {
            var component = Qt.createComponent("qrc:/MediaItem/JovWebView.qml", Component.PreferSynchronous)
            if (component.status !== Component.Ready) {
                console.warn(component.errorString())
                return null
            }
            return component.createObject(rootContent, { objectName: name, parentItem: rootContent, z: -3 })
        }
    }
}
)";

// A login form; its button writes what the fields hold into the page title.
const QByteArray LoginPage = R"HTML(<!DOCTYPE html>
<html><head><title>login</title></head><body>
<input id="username" type="text"><input id="password" type="password">
<button id="login" type="button"
  onclick="document.title = 'sent:' + JSON.stringify([document.getElementById('username').value, document.getElementById('password').value])">Login</button>
</body></html>
)HTML";

QString iniValue(const QString &text)
{
    QString escaped = text;
    escaped.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n");
    return "\"" + escaped + "\"";
}

// A tiny HTTP server on 127.0.0.1: with a redirect target it sends every request there,
// otherwise it asks for basic authentication and shows the credentials it received.
class HttpServer : public LocalHttpServer
{
public:
    QString redirectTo;
    QStringList credentials; // every Authorization value received, decoded

    QString url() const { return QString("http://127.0.0.1:%1/").arg(serverPort()); }

protected:
    QByteArray answer(const QByteArray &head) override
    {
        const QByteArray authorization = basicUser(head);
        if (!redirectTo.isEmpty())
            return response("302 Found", "Location: " + redirectTo.toUtf8() + "\r\n", {});
        if (authorization.isEmpty()) {
            return response("401 Unauthorized", "WWW-Authenticate: Basic realm=\"board\"\r\nContent-Type: text/html\r\n",
                            "<html><head><title>denied</title></head></html>");
        }
        credentials << QString::fromUtf8(authorization);
        return response("200 OK", "Content-Type: text/html\r\n",
                        "<html><head><title>in:" + authorization.toPercentEncoding() + "</title></head></html>");
    }
};

} // namespace

// The files of a folder over HTTP, for pages whose scripts must run (local documents run none).
class FolderSite : public LocalHttpServer
{
public:
    QString folder;

protected:
    QByteArray answer(const QByteArray &head) override
    {
        const QString path = QUrl(QString::fromUtf8(head.split(' ').value(1))).path();
        QFile file(folder + path);
        if (path.contains("..") || !file.open(QIODevice::ReadOnly))
            return response("404 Not Found", {}, {});
        return response("200 OK", "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n", file.readAll());
    }
};

class tst_JovWebItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noViewWithoutHost();
    void loadOnStart();
    void valuesOnView();
    void profilesOfLinkFiles();
    void keepingProfilesAreBounded();
    void sweepStorage();
    void sweepDeletedWindow();
    void documentStaysInItsFolder();
    void drawnWhileLoading();
    void crashedPageFails_data();
    void crashedPageFails();
    void freshPageState_data();
    void freshPageState();
    void loginScript_data();
    void loginScript();
    void muting();
    void httpAuthentication();
    void destroyView();

private:
    JovWebItem *makeItem(const QString &linkFile);
    QQuickItem *engineView(JovWebItem *item) const;
    QString writeLink(const QByteArray &content);
    QString pageUrl(const QString &name) const;
    // the page from the folder site
    QString siteUrl(const QString &name) const;
    QString servedUrl(const QString &name) const;

    QTemporaryDir m_dir;
    FolderSite m_site;
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    int m_count = 0;
};

void tst_JovWebItem::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
    m_site.folder = m_dir.path();
    QVERIFY(m_site.listen(QHostAddress::LocalHost));
    m_config = new JovConfig(this);
    m_config->setMuted(true);
    m_engine = new QQmlApplicationEngine(this);
    m_engine->loadData(HostQml);
    QVERIFY(!m_engine->rootObjects().isEmpty());

    QVERIFY(TestSupport::writeFile(m_dir.filePath("login.html"), LoginPage));
    QVERIFY(TestSupport::writeFile(m_dir.filePath("other.html"), QByteArray(LoginPage).replace("login</title>", "other</title>")));
    QVERIFY(TestSupport::writeFile(m_dir.filePath("page.html"), "<html><head><title>page</title></head><body>page</body></html>"));
    // a page that shows the state it found in its title, then leaves its marks
    QVERIFY(TestSupport::writeFile(m_dir.filePath("state.html"),
        "<html><head><script>document.title = 'state:' + JSON.stringify([window.name, sessionStorage.length, history.length]);"
        "window.name = 'marked'; sessionStorage.setItem('mark', '1');</script></head></html>"));
    // a page that sends the browser on to the login form of another site
    QVERIFY(TestSupport::writeFile(m_dir.filePath("forward.html"),
        "<html><head><title>forward</title><script>location.replace('http://localhost:"
            + QByteArray::number(m_site.serverPort()) + "/login.html');</script></head></html>"));
}

void tst_JovWebItem::cleanupTestCase()
{
    delete m_engine;
    m_engine = nullptr;
}

QString tst_JovWebItem::pageUrl(const QString &name) const
{
    return QUrl::fromLocalFile(m_dir.filePath(name)).toString();
}

QString tst_JovWebItem::siteUrl(const QString &name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_site.serverPort()).arg(name);
}

QString tst_JovWebItem::servedUrl(const QString &name) const
{
    return JovWebDocument::servedUrl(QUrl(pageUrl(name))).toString();
}

QString tst_JovWebItem::writeLink(const QByteArray &content)
{
    const QString path = m_dir.filePath(QString("link%1.url").arg(++m_count));
    return TestSupport::writeFile(path, content) ? path : QString();
}

JovWebItem *tst_JovWebItem::makeItem(const QString &linkFile)
{
    auto *item = new JovWebItem(this);
    QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
    node->setUri(linkFile);
    node->setType(JovDefs::MediaType_Web);
    item->setMediaInfo(node);
    item->setEngine(m_engine);
    return item;
}

QQuickItem *tst_JovWebItem::engineView(JovWebItem *item) const
{
    QQuickItem *view = item->visualItem();
    return view ? view->property("webView").value<QQuickItem *>() : nullptr;
}

void tst_JovWebItem::noViewWithoutHost()
{
    JovWebItem withoutEngine;
    QSharedPointer<JovMediaInfo> node = JovMediaInfo::createNode();
    withoutEngine.setMediaInfo(node);
    QCOMPARE(withoutEngine.createVisualItem(), nullptr);

    JovWebItem withoutNode;
    withoutNode.setEngine(m_engine);
    QCOMPARE(withoutNode.createVisualItem(), nullptr);
    QVERIFY(!withoutNode.hasVisualItem());
}

void tst_JovWebItem::loadOnStart()
{
    const QString page = pageUrl("page.html");
    QScopedPointer<JovWebItem> item(
        makeItem(writeLink("[InternetShortcut]\nURL=" + page.toUtf8() + "\n[Lumo]\nLoadOnStart=true\n")));
    QSignalSpy ready(item.data(), &JovAbstractMediaItem::isContentReadyChanged);
    QQuickItem *view = item->createVisualItem();
    QVERIFY(view);
    QVERIFY(item->loadOnStart());
    QCOMPARE(item->webUrl(), page);
    QCOMPARE(view->property("url").toString(), "about:blank");
    QCOMPARE(view->property("preservedUrl").toString(), servedUrl("page.html"));
    QQuickItem *web = engineView(item.data());
    QVERIFY(web);

    // the held-back item becomes ready on the blank page and stays there until it starts
    QTRY_VERIFY_WITH_TIMEOUT(item->isContentReady(), 15000);
    QCOMPARE(web->property("url").toUrl().toString(), "about:blank");
    QTest::qWait(200);
    QCOMPARE(web->property("url").toUrl().toString(), "about:blank");

    QSignalSpy states(item.data(), &JovWebItem::stateChanged);
    item->setup();
    item->start();
    QCOMPARE(item->state(), JovDefs::PlayingState_Started);
    QCOMPARE(states.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "page", 15000);
    QCOMPARE(web->property("url").toUrl().toString(), servedUrl("page.html"));
}

void tst_JovWebItem::valuesOnView()
{
    const QString page = pageUrl("page.html");
    QScopedPointer<JovWebItem> item(makeItem(writeLink(
        "[InternetShortcut]\nURL=" + page.toUtf8()
        + "\n[Lumo]\nLeft=5\nTop=6\nWidth=300\nHeight=200\nZoomFactor=1.5\nScrollBars=true\n"
          "LoginUser=u\nLoginPassword=p\nProxyUser=pu\nProxyPassword=pp\nSavingCookies=true\n"
          "LoadUrlOnNewWindowRequested=true\nHttpAcceptLanguage=de-DE\n")));
    QQuickItem *view = item->createVisualItem();
    QVERIFY(view);
    QCOMPARE(view->property("url").toString(), servedUrl("page.html"));
    QCOMPARE(item->webUrl(), page);
    QCOMPARE(view->property("webLeft").toDouble(), 5.0);
    QCOMPARE(view->property("webWidth").toDouble(), 300.0);
    QCOMPARE(view->property("defaultZoomFactor").toDouble(), 1.5);
    QCOMPARE(view->property("scrollBars").toBool(), true);
    QCOMPARE(view->property("loginUser").toString(), "u");
    QCOMPARE(view->property("proxyPassword").toString(), "pp");
    QCOMPARE(view->property("savingCookies").toBool(), true);
    QCOMPARE(view->property("loadUrlOnNewWindowRequested").toBool(), true);
    QCOMPARE(view->property("httpAcceptLanguage").toString(), "de-DE");
    QCOMPARE(view->property("scriptEnabled").toBool(), false);
    QCOMPARE(view->property("color").value<QColor>(), m_config->backgroundColor());
    QVERIFY(item->isLinkOrigin(QUrl(page)));
    QVERIFY(!item->isLinkOrigin(QUrl("https://elsewhere.example/")));

    QQuickItem *web = engineView(item.data());
    QCOMPARE(web->x(), 5.0);
    QCOMPARE(web->width(), 300.0);
    QTRY_VERIFY_WITH_TIMEOUT(item->isContentReady(), 15000);
    // a zoom changed by the page returns at the next change of the loading state
    QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "page", 15000);
    web->setProperty("zoomFactor", 2.5);
    QMetaObject::invokeMethod(web, "reload");
    QTRY_COMPARE_WITH_TIMEOUT(web->property("zoomFactor").toDouble(), 1.5, 15000);

    const QColor colour("#123456");
    m_config->setBackgroundColor(colour);
    QCOMPARE(view->property("color").value<QColor>(), colour);
}

// A web view's profile is a whole browser context (cookies, password cache, page storage, HTTP
// cache): a link file's later items use its profile again, another link file never does. A link file
// that does not save cookies keeps nothing on disk; one that does has a folder of its own.
void tst_JovWebItem::profilesOfLinkFiles()
{
    const QByteArray page = "[InternetShortcut]\nURL=" + pageUrl("page.html").toUtf8() + "\n";
    const QString plain = writeLink(page);
    const QString same = writeLink(page);
    const QString keeping = writeLink(page + "[Lumo]\nSavingCookies=true\nHttpAcceptLanguage=de-DE\nLoginUser=ann\nLoginPassword=s3cret\n");
    const QString keepingToo = writeLink(page + "[Lumo]\nSavingCookies=true\nLoginUser=ann\nLoginPassword=s3cret\n");
    const auto profileOf = [this](JovWebItem *item) {
        QQuickItem *web = engineView(item);
        return web ? web->property("profile").value<QObject *>() : nullptr;
    };
    m_config->setHttpCacheType(2);
    QScopedPointer<JovWebItem> first(makeItem(plain));
    QVERIFY(first->createVisualItem());
    QPointer<QObject> own = profileOf(first.data());
    QVERIFY(own);
    QCOMPARE(own->property("offTheRecord").toBool(), true);
    QCOMPARE(own->property("persistentCookiesPolicy").toInt(), 0); // no persistent cookies
    QCOMPARE(own->property("httpCacheType").toInt(), 2); // the settings' web cache
    QCOMPARE(own->property("httpCacheMaximumSize").toInt(), JovWebProfiles::MemoryCacheBytes);
    QCOMPARE(own->property("httpAcceptLanguage").toString(),
             first->visualItem()->property("httpAcceptLanguage").toString());

    QScopedPointer<JovWebItem> other(makeItem(same));
    QVERIFY(other->createVisualItem());
    QVERIFY(profileOf(other.data()));
    QVERIFY(profileOf(other.data()) != own);

    m_config->setHttpCacheType(1);
    QScopedPointer<JovWebItem> saving(makeItem(keeping));
    QVERIFY(saving->createVisualItem());
    QObject *savingProfile = profileOf(saving.data());
    QVERIFY(savingProfile);
    QCOMPARE(savingProfile->property("offTheRecord").toBool(), false);
    QCOMPARE(savingProfile->property("persistentCookiesPolicy").toInt(), 2); // forced persistent cookies
    QCOMPARE(savingProfile->property("httpCacheType").toInt(), 1);
    QCOMPARE(savingProfile->property("httpAcceptLanguage").toString(), "de-DE");
    const QString name = savingProfile->property("storageName").toString();
    QVERIFY2(name.startsWith(JovConfig::CONFIG_ID_MAIN + "-") && !name.contains("s3cret"), qPrintable(name));
    const QString folder = JovWebProfiles::storageRoot() + "/" + name;
    QCOMPARE(savingProfile->property("persistentStoragePath").toString(), folder + "/storage");
    QCOMPARE(savingProfile->property("cachePath").toString(), folder + "/cache");

    // another link file that saves cookies, with the same user, has a folder of its own
    QScopedPointer<JovWebItem> savingToo(makeItem(keepingToo));
    QVERIFY(savingToo->createVisualItem());
    QVERIFY(profileOf(savingToo.data()) != savingProfile);
    QVERIFY(profileOf(savingToo.data())->property("persistentStoragePath").toString() != folder + "/storage");

    first.reset();
    saving.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(own);
    QScopedPointer<JovWebItem> again(makeItem(plain));
    QVERIFY(again->createVisualItem());
    QCOMPARE(profileOf(again.data()), own.data());
    QScopedPointer<JovWebItem> savingAgain(makeItem(keeping));
    QVERIFY(savingAgain->createVisualItem());
    QCOMPARE(profileOf(savingAgain.data()), savingProfile);
    QTRY_VERIFY_WITH_TIMEOUT(again->isContentReady(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(savingAgain->isContentReady(), 15000);
    // nothing else on disk: no folder of the engine's own profiles
    QVERIFY(QFileInfo(folder + "/storage").isDir());
    for (const auto location : { QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation })
        QVERIFY(!QDir(QStandardPaths::writableLocation(location) + "/QtWebEngine").exists());
}

// A folder goes once its link file, read whole, no longer chooses it and a second look half a sweep
// interval later finds the same: the file removed from a folder that holds others, cookies no longer
// saved ("no" is no yes), another user. A link file that is empty or half-written (an editor
// mid-save), or gone from a folder that is gone or empty (a drive pulled away, a share not mounted
// yet), keeps its folder; so does a profile still in use, until it is given back.
void tst_JovWebItem::sweepStorage()
{
    QTemporaryDir content(m_dir.filePath("sweepXXXXXX"));
    QTemporaryDir stick(m_dir.filePath("stickXXXXXX"));
    QTemporaryDir share(m_dir.filePath("shareXXXXXX"));
    const QByteArray page = "[InternetShortcut]\nURL=" + pageUrl("page.html").toUtf8() + "\n[Lumo]\nSavingCookies=true\n";
    const QStringList names { "removed", "kept", "unsaved", "otheruser", "pulled", "emptied", "halfwritten", "unmounted" };
    const QStringList dropped { "removed", "unsaved", "otheruser" };
    QHash<QString, QString> links;
    QHash<QString, QString> folders;
    for (const QString &name : names) {
        const QString place = name == "pulled" ? stick.path() : name == "unmounted" ? share.path() : content.path();
        links[name] = place + "/" + name + ".url";
        QVERIFY(TestSupport::writeFile(links[name], page));
        QScopedPointer<JovWebItem> item(makeItem(links[name]));
        QVERIFY(item->createVisualItem());
        folders[name] = JovWebProfiles::storageRoot() + "/" + engineView(item.data())->property("profile")
            .value<QObject *>()->property("storageName").toString();
        QVERIFY(QFileInfo(folders[name]).isDir());
    }
    // a view still held keeps its folder until it goes
    QScopedPointer<JovWebItem> held(makeItem(links["removed"]));
    QVERIFY(held->createVisualItem());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(QFile::remove(links["removed"]));
    QVERIFY(TestSupport::writeFile(links["unsaved"], QByteArray(page).replace("true", "no")));
    QVERIFY(TestSupport::writeFile(links["otheruser"], page + "LoginUser=zed\n"));
    QVERIFY(QDir(stick.path()).removeRecursively());
    QVERIFY(TestSupport::writeFile(links["emptied"], QByteArray()));
    QVERIFY(TestSupport::writeFile(links["halfwritten"], "[InternetShortcut]\n"));
    QVERIFY(QFile::remove(links["unmounted"]));
    const auto present = [&](const QStringList &which) {
        return std::all_of(which.cbegin(), which.cend(), [&](const QString &name) { return QFileInfo(folders[name]).isDir(); });
    };
    const auto absent = [&](const QStringList &which) {
        return std::none_of(which.cbegin(), which.cend(), [&](const QString &name) { return QFileInfo(folders[name]).isDir(); });
    };
    // one look decides nothing
    JovWebProfiles::instance()->sweep();
    QVERIFY(present(names));
    const auto sweptUntil = [](const std::function<bool()> &done) {
        return QTest::qWaitFor([&] {
            JovWebProfiles::instance()->sweep();
            return done();
        }, 60000);
    };
    QStringList kept = names;
    for (const QString &name : dropped)
        kept.removeAll(name);
    QVERIFY(sweptUntil([&] { return absent({ "unsaved", "otheruser" }); }));
    QVERIFY(present(kept));
    QVERIFY2(present({ "removed" }), "a folder whose profile is in use was removed");
    held.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(sweptUntil([&] { return absent(dropped); }));
    QVERIFY(present(kept));

    // written back, the link file finds its folder where it was
    QVERIFY(TestSupport::writeFile(links["emptied"], page));
    QScopedPointer<JovWebItem> again(makeItem(links["emptied"]));
    QVERIFY(again->createVisualItem());
    QCOMPARE(JovWebProfiles::storageRoot() + "/"
                 + engineView(again.data())->property("profile").value<QObject *>()->property("storageName").toString(),
             folders["emptied"]);
}

// The main window removes the folders of a sub window that the settings database no longer lists,
// read whole and twice; a database it cannot read decides nothing.
void tst_JovWebItem::sweepDeletedWindow()
{
    const QString root = JovWebProfiles::storageRoot();
    const QString database = QDir(JovCom::configDirectoryPath()).filePath(JovConfig::CONFIG_DB_NAME);
    const QString gone = root + "/WID000000011-0123456789abcdef01234567";
    const QString listed = root + "/WID000000012-0123456789abcdef01234567";
    for (const QString &folder : { gone, listed })
        QVERIFY(QDir().mkpath(folder + "/storage"));
    const auto sweepFor = [](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            JovWebProfiles::instance()->sweep();
            QTest::qWait(50);
        }
    };
    // not a database
    QVERIFY(TestSupport::writeFile(database, "not a database"));
    sweepFor(3 * JovWebProfiles::instance()->sweepIntervalMs());
    QVERIFY(QFileInfo(gone).isDir());
    QVERIFY(QFile::remove(database));

    JovConfig row;
    row.setDirPath(JovCom::configDirectoryPath());
    row.load(nullptr);
    QVERIFY(row.save(nullptr));
    {
        // the sub window's row as the main window makes it
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sweepDeletedWindow"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery insert(db);
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO AppConfig_TBL (Id, Enabled, Name) VALUES (:Id, 1, 'Sub')")));
        insert.bindValue(QStringLiteral(":Id"), QStringLiteral("WID000000012"));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        insert.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sweepDeletedWindow"));
    QVERIFY(QTest::qWaitFor([&] {
        JovWebProfiles::instance()->sweep();
        return !QFileInfo(gone).exists();
    }, 15000));
    QVERIFY(QFileInfo(listed).isDir());
}

// A local document shows itself without running its scripts, and its scheme serves the files of its
// folder (another page among them) and nothing more: not the link files beside it (they may hold a
// password), not a file that a link inside its folder points out of it, nothing above it; nothing of
// it reaches the network.
void tst_JovWebItem::documentStaysInItsFolder()
{
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    int reached = 0;
    connect(&listener, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            ++reached;
            socket->deleteLater();
        }
    });
    const QString folder = m_dir.filePath("doc");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(QDir().mkpath(folder + "/sub"));
    QVERIFY(picture.save(folder + "/pic.png"));
    QVERIFY(TestSupport::writeFile(folder + "/sub/inner.txt", "inner"));
    QVERIFY(TestSupport::writeFile(folder + "/secret.url", "[InternetShortcut]\nURL=http://a.example/\n[Lumo]\nLoginPassword=TopSecret123\n"));
    // an HTML file that is a link file, and one that is a page of its own
    QVERIFY(TestSupport::writeFile(folder + "/other.html", "URL=http://a.example/\n\n[Lumo]\nLoginPassword=TopSecret123\n"));
    QVERIFY(TestSupport::writeFile(folder + "/page2.html", "<html>page two</html>"));
    QVERIFY(TestSupport::writeFile(m_dir.filePath("outside.txt"), "outside"));
    QVERIFY(QFile::link(m_dir.filePath("outside.txt"), folder + "/out.txt"));
    // its scripts do not run: they would have WebRTC, which reaches the network past every filter
    QVERIFY(TestSupport::writeFile(folder + "/index.html",
        "<!DOCTYPE html><html><head><title>doc</title><script>document.title = 'scripted';"
        "new Image().src = 'http://127.0.0.1:" + QByteArray::number(listener.serverPort()) + "/image';</script>"
        "</head><body><img src='pic.png'></body></html>"));

    QScopedPointer<JovWebItem> item(makeItem(folder + "/index.html"));
    QVERIFY(item->createVisualItem());
    QQuickItem *web = engineView(item.data());
    QVERIFY(web);
    QTRY_VERIFY_WITH_TIMEOUT(!web->property("loading").toBool() && web->property("title").toString() == "doc", 20000);
    QVERIFY(!web->property("settings").value<QObject *>()->property("javascriptEnabled").toBool());

    // what the documents' scheme serves of the folder
    const JovWebDocument document(folder + "/index.html");
    const auto served = [&](const QString &path) {
        return !document.servedFile(QUrl(JovWebDocument::Scheme + "://" + JovWebDocument::Host + path)).isEmpty();
    };
    for (const char *path : { "/index.html", "/sub/inner.txt", "/page2.html", "/pic.png" })
        QVERIFY2(served(QLatin1String(path)), path);
    for (const char *path : { "/secret.url", "/other.html", "/out.txt", "/../outside.txt", "/%2e%2e/outside.txt", "/sub/../../outside.txt" })
        QVERIFY2(!served(QLatin1String(path)), path);
    QCoreApplication::processEvents();
    QCOMPARE(reached, 0);
}

// A page is ready once the engine has painted it, also when it never finishes loading; a page whose
// site never answers has drawn nothing and is not ready, yet counts as shown from its start.
void tst_JovWebItem::drawnWhileLoading()
{
    class Endless : public LocalHttpServer
    {
    protected:
        QByteArray answer(const QByteArray &head) override
        {
            if (!head.startsWith("GET /endless"))
                return {};
            return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n\r\n"
                   "<!DOCTYPE html><html><body style='background:#00ff00'><h1>still loading</h1>"
                + QByteArray(4096, ' ');
        }
        bool keepOpen(const QByteArray &) override { return true; }
    };
    Endless site;
    QVERIFY(site.listen(QHostAddress::LocalHost));
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(site.serverPort());
    QScopedPointer<JovWebItem> endless(makeItem(writeLink("[InternetShortcut]\nURL=" + address + "/endless\n")));
    QScopedPointer<JovWebItem> silent(makeItem(writeLink("[InternetShortcut]\nURL=" + address + "/silent\n")));
    QVERIFY(endless->createVisualItem());
    QVERIFY(silent->createVisualItem());
    QVERIFY(!endless->isContentReady());
    QTRY_VERIFY_WITH_TIMEOUT(endless->isContentReady(), 20000);
    QVERIFY(engineView(endless.data())->property("loading").toBool());
    // observed for a while: the silent site's page stays undrawn
    QTest::qWait(2000);
    QVERIFY(engineView(silent.data())->property("loading").toBool());
    QVERIFY(!silent->isContentReady());
    QVERIFY(!silent->isContentShown());
    silent->start();
    QVERIFY(silent->isContentShown());
}

void tst_JovWebItem::crashedPageFails_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

// A page whose process crashes can no longer be shown: the item fails, as any item that cannot show
// its content, so the walk goes on without it; hidden or not, as a hidden item keeps its engine view
// visible to the engine.
void tst_JovWebItem::crashedPageFails()
{
    QFETCH(bool, shown);
    QScopedPointer<JovWebItem> item(makeItem(writeLink("[InternetShortcut]\nURL=chrome://crash\n")));
    QSignalSpy failed(item.data(), &JovAbstractMediaItem::errorOccured);
    QVERIFY(item->createVisualItem());
    item->setVisible(shown);
    QCOMPARE(item->isVisible(), shown);
    QVERIFY(item->visualItem()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
    QVERIFY(item->hasErrorOccured());
    QVERIFY2(item->errorReason().contains("process"), qPrintable(item->errorReason()));
}

// Profiles of link files that save cookies are bounded like the others: the oldest unused goes, and
// is made again on its folder, with its cookies, once the engine has closed that folder.
void tst_JovWebItem::keepingProfilesAreBounded()
{
    class CookieSite : public LocalHttpServer
    {
    protected:
        QByteArray answer(const QByteArray &head) override
        {
            const QByteArray item = head.split(' ').value(1).mid(1);
            bool number = false;
            item.toInt(&number);
            if (!number)
                return response("404 Not Found", {}, {});
            const QByteArray setCookie = header(head, "Cookie").contains("c" + item + "=1")
                ? QByteArray() : "Set-Cookie: c" + item + "=1; Max-Age=86400; Path=/\r\n";
            return response("200 OK", "Content-Type: text/html\r\nCache-Control: no-store\r\n" + setCookie,
                "<html><head><script>document.title = 'cookies:' + document.cookie;</script></head></html>");
        }
    };
    CookieSite site;
    QVERIFY(site.listen(QHostAddress::LocalHost));
    const int count = JovWebProfiles::KeptLimit + 6;
    QStringList links;
    QStringList folders;
    for (int i = 0; i < count; ++i) {
        links << writeLink("[InternetShortcut]\nURL=http://127.0.0.1:" + QByteArray::number(site.serverPort()) + "/"
                           + QByteArray::number(i) + "\n[Lumo]\nSavingCookies=true\n");
        QScopedPointer<JovWebItem> item(makeItem(links.last()));
        QVERIFY(item->createVisualItem());
        folders << JovWebProfiles::storageRoot() + "/"
                + engineView(item.data())->property("profile").value<QObject *>()->property("storageName").toString();
        QTRY_COMPARE_WITH_TIMEOUT(engineView(item.data())->property("title").toString(),
                                  QString("cookies:c%1=1").arg(i), 15000);
        item.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const auto open = [&] {
        return int(std::count_if(folders.cbegin(), folders.cend(), [](const QString &f) { return JovWebProfiles::folderInUse(f); }));
    };
    QTRY_VERIFY_WITH_TIMEOUT(open() <= JovWebProfiles::KeptLimit, 15000);
    qInfo("%d of %d folders open", open(), count);
    QVERIFY(!JovWebProfiles::folderInUse(folders.first()));

    // the first link file comes back: its folder again, with the cookie it saved
    QScopedPointer<JovWebItem> again(makeItem(links.first()));
    QVERIFY(again->createVisualItem());
    QTRY_COMPARE_WITH_TIMEOUT(engineView(again.data())->property("title").toString(), QString("cookies:c0=1"), 15000);
    QVERIFY(JovWebProfiles::folderInUse(folders.first()));
}

void tst_JovWebItem::freshPageState_data()
{
    QTest::addColumn<bool>("sameLink");
    QTest::newRow("the same link file again") << true;
    QTest::newRow("another link file") << false;
}

// A later item's page starts with nothing of an earlier page: no window name, no session
// storage, a history of its own page only.
void tst_JovWebItem::freshPageState()
{
    QFETCH(bool, sameLink);
    const QByteArray link = "[InternetShortcut]\nURL=" + siteUrl("state.html").toUtf8() + "\n";
    const QString firstLink = writeLink(link);
    const QString fresh = "state:[\"\",0,1]";
    QScopedPointer<JovWebItem> first(makeItem(firstLink));
    QVERIFY(first->createVisualItem());
    QTRY_COMPARE_WITH_TIMEOUT(engineView(first.data())->property("title").toString(), fresh, 15000);
    // the page leaves its marks, then loads itself once more
    QMetaObject::invokeMethod(engineView(first.data()), "reload");
    QTRY_COMPARE_WITH_TIMEOUT(engineView(first.data())->property("title").toString(),
                              "state:[\"marked\",1,1]", 15000);
    first.reset();

    QScopedPointer<JovWebItem> next(makeItem(sameLink ? firstLink : writeLink(link)));
    QVERIFY(next->createVisualItem());
    QTRY_VERIFY_WITH_TIMEOUT(engineView(next.data())->property("title").toString().startsWith("state:"), 15000);
    QCOMPARE(engineView(next.data())->property("title").toString(), fresh);
}

void tst_JovWebItem::loginScript_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("loads");    // the page the engine ends on
    QTest::addColumn<bool>("filled");

    QTest::newRow("confirm page") << "login.html" << "login.html" << "login" << true;
    QTest::newRow("other page than the confirm page") << "other.html" << "login.html" << "other" << false;
    QTest::newRow("own page without confirm address") << "login.html" << QString() << "login" << true;
    QTest::newRow("forwarded without confirm address") << "forward.html" << QString() << "login" << false;
}

void tst_JovWebItem::loginScript()
{
    QFETCH(QString, link);
    QFETCH(QString, confirm);
    QFETCH(bool, filled);

    const QString user = "o'neil";
    const QString password = "it's\\a \"secret\"";
    QString lumo = "RunScriptOnLoaded=internal\nScriptDelayTime=0.1\nScriptUser=" + iniValue(user)
        + "\nScriptPassword=" + iniValue(password) + "\n";
    if (!confirm.isEmpty())
        lumo += "ScriptConfirmUrl=" + siteUrl(confirm) + "\n";
    QScopedPointer<JovWebItem> item(makeItem(
        writeLink("[InternetShortcut]\nURL=" + siteUrl(link).toUtf8() + "\n[Lumo]\n" + lumo.toUtf8())));
    QSignalSpy results(item->loginScript(), &JovWebLoginScript::resultChanged);
    QQuickItem *view = item->createVisualItem();
    QVERIFY(view);
    QCOMPARE(view->property("scriptEnabled").toBool(), true);
    QCOMPARE(view->property("delay").toInt(), 100);
    QQuickItem *web = engineView(item.data());

    QFETCH(QString, loads);
    if (filled) {
        QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 15000);
        QCOMPARE(results.first().first().toString(), "Login executed.");
        const QString expected = "sent:" + QString::fromUtf8(QJsonDocument(QJsonArray{user, password}).toJson(QJsonDocument::Compact));
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), expected, 15000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), loads, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(item->isContentReady(), 15000);
        QTest::qWait(500);
        QCOMPARE(results.count(), 0);
        QCOMPARE(web->property("title").toString(), loads);
    }
}

void tst_JovWebItem::muting()
{
    m_config->setMuted(true);
    QScopedPointer<JovWebItem> item(makeItem(writeLink("[InternetShortcut]\nURL=about:blank\n")));
    QQuickItem *view = item->createVisualItem();
    QVERIFY(view);
    QVERIFY(item->muted());
    QCOMPARE(view->property("defaultMuted").toBool(), true);

    // audible before the start: muted at once
    view->setProperty("audioMuted", false);
    item->onRecentlyAudiableChanged(true);
    QCOMPARE(view->property("audioMuted").toBool(), true);

    m_config->setMuted(false);
    QVERIFY(!item->muted());
    QCOMPARE(view->property("defaultMuted").toBool(), false);
    QCOMPARE(view->property("audioMuted").toBool(), true);

    item->start();
    QCOMPARE(view->property("audioMuted").toBool(), false);
    item->onRecentlyAudiableChanged(true);
    QCOMPARE(view->property("audioMuted").toBool(), false);
    m_config->setMuted(true);
    QCOMPARE(view->property("audioMuted").toBool(), true);
    m_config->setMuted(false);
    QCOMPARE(view->property("audioMuted").toBool(), false);

    item->pause();
    QCOMPARE(item->state(), JovDefs::PlayingState_Paused);
    QCOMPARE(view->property("audioMuted").toBool(), true);
    m_config->setMuted(true);
    m_config->setMuted(false);
    QCOMPARE(view->property("audioMuted").toBool(), true);
    item->start();
    QCOMPARE(view->property("audioMuted").toBool(), false);

    item->stop();
    QCOMPARE(item->state(), JovDefs::PlayingState_Stopped);
    QCOMPARE(view->property("audioMuted").toBool(), true);
    m_config->setMuted(true);
}

void tst_JovWebItem::httpAuthentication()
{
    HttpServer site;
    HttpServer elsewhere;
    QVERIFY(site.listen(QHostAddress::LocalHost));
    QVERIFY(elsewhere.listen(QHostAddress::LocalHost));
    const QByteArray lumo = "\n[Lumo]\nLoginUser=alice\nLoginPassword=pw\n";

    // the link's own site gets the link's credentials
    QScopedPointer<JovWebItem> item(makeItem(writeLink("[InternetShortcut]\nURL=" + site.url().toUtf8() + lumo)));
    QVERIFY(item->createVisualItem());
    QQuickItem *web = engineView(item.data());
    QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "in:alice%3Apw", 15000);
    // the engine may also ask for the site's icon with them
    QVERIFY(!site.credentials.isEmpty());
    QCOMPARE(site.credentials.filter("alice:pw").size(), site.credentials.size());

    // a site that the link's site sends the browser to gets nothing
    HttpServer forward;
    QVERIFY(forward.listen(QHostAddress::LocalHost));
    forward.redirectTo = elsewhere.url();
    QScopedPointer<JovWebItem> forwarded(
        makeItem(writeLink("[InternetShortcut]\nURL=" + forward.url().toUtf8() + lumo)));
    QVERIFY(forwarded->createVisualItem());
    web = engineView(forwarded.data());
    QTRY_COMPARE_WITH_TIMEOUT(web->property("title").toString(), "denied", 15000);
    QVERIFY(elsewhere.credentials.isEmpty());
}

void tst_JovWebItem::destroyView()
{
    auto *item = makeItem(writeLink("[InternetShortcut]\nURL=about:blank\n"));
    QPointer<QQuickItem> view = item->createVisualItem();
    QVERIFY(view);
    QCOMPARE(view->objectName(), item->baseItemId());
    delete item;
    // within the quiet spell after the crashed pages above, the view goes once it is over
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 60000);
}

int main(int argc, char **argv)
{
    // two looks of the sweep a fifth of a second apart
    qputenv("VISTRELA_WEB_SWEEP_MS", "400");
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    tst_JovWebItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovwebitem.moc"
