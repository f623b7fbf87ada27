// The real player in real windows showing pages of one local web site, seen from the site: what one
// link file's pages leave behind (a login, a cached private page, cookies, page storage, a service
// worker) never reaches another link file's pages or another window's, in a run or after a restart,
// and what a link file asks to keep (its cookies) it keeps.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "LocalHttpServer.h"
#include "PlayerProcess.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <functional>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QString SubId = QStringLiteral("WID000000011");

// A site on 127.0.0.1 whose first path part is the kind of page and the second the item:
//   /authc/<item>/  asks for basic authentication; with "alice:secret1" a private page that may be
//                   cached for an hour, reporting "private"; without, the refusal, reporting "denied"
//   /acct/<item>/   sets the cookie sess_<item> when the request has none
//   /store/<item>/  reports the page storage, caches, databases and service worker it finds, then
//                   leaves its own, named <item>-<window width>
//   /cached/<item>/ a plain page that may be cached for an hour
// Every page reports to /report with its item and window width; every request is written down.
class Site : public LocalHttpServer
{
public:
    struct Request
    {
        QString kind;
        QString item;
        QString user; // "user:password", or empty
        QString language; // Accept-Language
        QStringList cookies; // names
        QUrlQuery report; // a report's values
        [[nodiscard]] QString value(const char *key) const { return report.queryItemValue(QLatin1String(key), QUrl::FullyDecoded); }
        // the window a report came from, told by its width
        [[nodiscard]] QString mark() const { return item + QLatin1Char('-') + value("width"); }
    };
    QList<Request> requests;

    QString url(const QString &kind, const QString &item) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2/%3/").arg(serverPort()).arg(kind, item);
    }

    [[nodiscard]] QList<Request> reports() const
    {
        QList<Request> found;
        for (const Request &request : requests) {
            if (request.kind == QLatin1String("report"))
                found << request;
        }
        return found;
    }

    [[nodiscard]] int reportsOf(const QString &mark, int from = 0) const
    {
        const QList<Request> all = reports();
        return int(std::count_if(all.cbegin() + qMin(from, int(all.size())), all.cend(),
                                 [&mark](const Request &r) { return r.mark() == mark; }));
    }

    // reports sent with that language, and of those only the pages shown so when shown is given
    [[nodiscard]] int reportsIn(const QString &language, const QString &shown = {}) const
    {
        const QList<Request> all = reports();
        return int(std::count_if(all.cbegin(), all.cend(), [&](const Request &r) {
            return r.language == language && (shown.isEmpty() || r.value("shown") == shown);
        }));
    }

    [[nodiscard]] int pageRequests(const QString &kind, const QString &language) const
    {
        return int(std::count_if(requests.cbegin(), requests.cend(), [&](const Request &r) {
            return r.kind == kind && r.language == language;
        }));
    }

private:
    static QByteArray page(const QString &item, const QByteArray &shown, const QByteArray &script = {})
    {
        return "<!DOCTYPE html><html><head><link rel=\"icon\" href=\"data:,\"><script>\n"
               "const item = '" + item.toUtf8() + "';\n"
               "function report(values) {\n"
               "  values.item = item; values.width = String(window.innerWidth); values.t = String(Date.now());\n"
               "  new Image().src = '/report/' + item + '/?' + new URLSearchParams(values).toString();\n"
               "}\n"
            + (script.isEmpty() ? QByteArray("report({ shown: '" + shown + "' });\n") : script)
            + "</script></head><body style='margin:0;background:#ffffff'></body></html>";
    }

    // what the page finds, then its own marks
    static QByteArray storageScript()
    {
        return R"JS(
(async function () {
  const mark = item + '-' + window.innerWidth;
  const seen = { shown: 'store' };
  seen.local = Object.keys(localStorage).sort().join(' ');
  seen.cookies = document.cookie.split(';').map(c => c.trim().split('=')[0]).filter(c => c).sort().join(' ');
  try { seen.idb = (await indexedDB.databases()).map(d => d.name).sort().join(' '); } catch (e) { seen.idb = 'error ' + e.name; }
  try { seen.caches = (await caches.keys()).sort().join(' '); } catch (e) { seen.caches = 'error ' + e.name; }
  const controller = navigator.serviceWorker.controller;
  seen.worker = controller ? new URL(controller.scriptURL).searchParams.get('owner') : '';
  localStorage.setItem(mark, '1');
  document.cookie = mark + '=1; max-age=86400; path=/';
  seen.idbOpen = await new Promise(done => {
    const request = indexedDB.open(mark);
    request.onsuccess = () => { request.result.close(); done('ok'); };
    request.onerror = () => done('error ' + (request.error ? request.error.message : ''));
  });
  try { await (await caches.open(mark)).put('/store/' + item + '/cached', new Response('x')); seen.cachePut = 'ok'; }
  catch (e) { seen.cachePut = 'error ' + e.name; }
  try { await navigator.serviceWorker.register('/store/worker.js?owner=' + encodeURIComponent(mark), { scope: '/store/' }); seen.workerRegistered = 'ok'; }
  catch (e) { seen.workerRegistered = 'error ' + e.name + ' ' + e.message; }
  report(seen);
})();
)JS";
    }

protected:
    QByteArray answer(const QByteArray &head) override
    {
        const QUrl url(QStringLiteral("http://host") + QString::fromLatin1(head.left(head.indexOf('\n')).split(' ').value(1)));
        const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        Request seen;
        seen.kind = parts.value(0);
        seen.item = parts.value(1);
        seen.user = QString::fromUtf8(basicUser(head));
        seen.language = QString::fromUtf8(header(head, "Accept-Language"));
        for (const QByteArray &cookie : header(head, "Cookie").split(';')) {
            if (!cookie.trimmed().isEmpty())
                seen.cookies << QString::fromUtf8(cookie.split('=').first().trimmed());
        }
        if (seen.kind == QLatin1String("report"))
            seen.report = QUrlQuery(url);
        requests << seen;

        const QByteArray html = "Content-Type: text/html\r\n";
        if (seen.kind == QLatin1String("report"))
            return response("204 No Content", "Cache-Control: no-store\r\n", {});
        if (seen.kind == QLatin1String("store") && seen.item == QLatin1String("worker.js")) {
            return response("200 OK", "Content-Type: application/javascript\r\nCache-Control: no-store\r\n",
                "self.addEventListener('install', e => self.skipWaiting());\n"
                "self.addEventListener('activate', e => e.waitUntil(self.clients.claim()));\n"
                "self.addEventListener('fetch', e => {});\n");
        }
        if (seen.kind == QLatin1String("store"))
            return response("200 OK", html + "Cache-Control: no-store\r\n", page(seen.item, {}, storageScript()));
        if (seen.kind == QLatin1String("authc")) {
            if (seen.user != QLatin1String("alice:secret1"))
                return response("401 Unauthorized", html + "WWW-Authenticate: Basic realm=\"board\"\r\nCache-Control: no-store\r\n",
                                page(seen.item, "denied"));
            return response("200 OK", html + "Cache-Control: private, max-age=3600\r\n", page(seen.item, "private"));
        }
        if (seen.kind == QLatin1String("acct")) {
            const QByteArray cookie = "sess_" + seen.item.toUtf8();
            const QByteArray setCookie = seen.cookies.contains(QString::fromUtf8(cookie))
                ? QByteArray() : "Set-Cookie: " + cookie + "=1; Max-Age=86400; Path=/\r\n";
            return response("200 OK", html + setCookie + "Cache-Control: no-store\r\n", page(seen.item, "account"));
        }
        return response("200 OK", html + "Cache-Control: max-age=3600\r\n", page(seen.item, "cached"));
    }
};

QByteArray linkFile(const QString &url, const QByteArray &lumo = {})
{
    return "[InternetShortcut]\nURL=" + url.toUtf8() + "\n" + (lumo.isEmpty() ? QByteArray() : "[Lumo]\n" + lumo);
}

} // namespace

class TestPlayerWeb : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;
    int m_started = 0;

    QString contentFolder() const { return m_dir.filePath(QStringLiteral("content")); }

    void writeLink(const QString &name, const QByteArray &content)
    {
        QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(name), content));
    }

    // The window's settings row, written as another process would before the player starts.
    void prepareWindow(const QString &id, const QRect &rect, int httpCacheType = 1)
    {
        QDir().mkpath(dataFolder());
        JovConfig config;
        config.setDirPath(dataFolder());
        config.setId(id);
        config.load(nullptr); // a sub window's row is made by the save
        config.setDataDirPath(contentFolder());
        config.setDuration(1200);
        config.setEnableLogging(true);
        config.setTransTypeNumber(0);
        config.setMotionEffectType(MotionEffect::AnimationType_None);
        config.setWindowRect(rect);
        config.setHttpCacheType(httpCacheType);
        QVERIFY(config.save(nullptr));
    }

    // Starts the window's player; its error output goes to "player<n>.txt".
    void startPlayer(const QString &id)
    {
        auto *player = new QProcess(this);
        player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
        QStringList arguments { QStringLiteral("--withoutSplashScreen") };
        if (id != JovConfig::CONFIG_ID_MAIN)
            arguments << QStringLiteral("--id") << id;
        player->setArguments(arguments);
        player->setStandardErrorFile(m_dir.filePath(QStringLiteral("player%1.txt").arg(m_started++)));
        player->setStandardOutputFile(QProcess::nullDevice());
        player->start();
        m_players << player;
        QVERIFY(waitForServer(id, 30000));
    }

    void quitPlayers(const QStringList &ids)
    {
        for (const QString &id : ids)
            QCOMPARE(request(id, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        for (QProcess *player : std::as_const(m_players)) {
            QVERIFY(player->waitForFinished(30000));
            QCOMPARE(player->exitCode(), 0);
        }
        qDeleteAll(m_players);
        m_players.clear();
    }

    // The web engine's complaints in every player's error output so far: storage that two profiles
    // fought over.
    QStringList storageErrors() const
    {
        QStringList lines;
        for (int i = 0; i < m_started; ++i) {
            QFile out(m_dir.filePath(QStringLiteral("player%1.txt").arg(i)));
            if (!out.open(QIODevice::ReadOnly))
                continue;
            for (const QString &line : QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'))) {
                if (line.contains(QLatin1String("LevelDB")) || line.contains(QLatin1String("LOCK"))
                    || line.contains(QLatin1String("quota database")) || line.contains(QLatin1String("backing store")))
                    lines << line;
            }
        }
        return lines;
    }

    // Waits until each mark has reports, counting from the report numbered `from`.
    static bool waitForReports(const Site &site, const QStringList &marks, int count, int from = 0, int ms = 150000)
    {
        const bool all = QTest::qWaitFor([&] {
            return std::all_of(marks.cbegin(), marks.cend(), [&](const QString &mark) { return site.reportsOf(mark, from) >= count; });
        }, ms);
        QStringList counts;
        for (const QString &mark : marks)
            counts << QStringLiteral("%1: %2").arg(mark).arg(site.reportsOf(mark, from));
        qInfo().noquote() << "reports" << counts.join(QLatin1String(", "));
        return all;
    }

private slots:
    void init()
    {
        QDir(contentFolder()).removeRecursively();
        QDir().mkpath(contentFolder());
        QDir(dataFolder()).removeRecursively();
        for (const auto location : { QStandardPaths::GenericCacheLocation, QStandardPaths::GenericDataLocation })
            QDir(QStandardPaths::writableLocation(location) + QStringLiteral("/com.morvane.Vistrela")).removeRecursively();
    }

    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    void privatePageStaysWithItsLogin_data()
    {
        QTest::addColumn<int>("httpCacheType");
        QTest::newRow("cache on disk") << 1;
        QTest::newRow("no cache") << 2;
    }

    // A page behind alice's login, which may be cached for an hour, and the same address in a link
    // file without a user: that link file asks the site itself every time and is refused. With "No
    // Cache" every load of a page that may be cached reaches the site.
    void privatePageStaysWithItsLogin()
    {
        QFETCH(int, httpCacheType);
        Site site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        writeLink(QStringLiteral("1-alice.url"), linkFile(site.url(QStringLiteral("authc"), QStringLiteral("alice")),
            "LoginUser=alice\nLoginPassword=secret1\nHttpAcceptLanguage=de-DE\n"));
        writeLink(QStringLiteral("2-anon.url"), linkFile(site.url(QStringLiteral("authc"), QStringLiteral("alice")),
            "HttpAcceptLanguage=fr-FR\n"));
        writeLink(QStringLiteral("3-cached.url"), linkFile(site.url(QStringLiteral("cached"), QStringLiteral("page")),
            "HttpAcceptLanguage=it-IT\n"));
        prepareWindow(JovConfig::CONFIG_ID_MAIN, QRect(0, 0, 320, 240), httpCacheType);
        startPlayer(JovConfig::CONFIG_ID_MAIN);
        const QString width = QStringLiteral("-320");
        // both link files report under alice's mark: wait for four of each, told apart by language
        // (on a loaded machine a page may miss its report in a round)
        QVERIFY(QTest::qWaitFor([&] {
            return site.reportsIn(QStringLiteral("de-DE"), QStringLiteral("private")) >= 4
                && site.reportsIn(QStringLiteral("fr-FR")) >= 4 && site.reportsOf("page" + width) >= 4;
        }, 150000));
        quitPlayers({ JovConfig::CONFIG_ID_MAIN });

        // by the language of the report's request: alice's link file, the one without a user
        QStringList wrong;
        const int aliceShown = site.reportsIn(QStringLiteral("de-DE"), QStringLiteral("private"));
        const int anonShown = site.reportsIn(QStringLiteral("fr-FR"));
        for (const Site::Request &report : site.reports()) {
            const QString shown = report.value("shown");
            if (report.language == QLatin1String("fr-FR") && shown != QLatin1String("denied"))
                wrong << QStringLiteral("the link file without a user was shown \"%1\"").arg(shown);
        }
        int anonAsked = 0;
        for (const Site::Request &request : std::as_const(site.requests)) {
            if (request.kind == QLatin1String("authc") && request.language == QLatin1String("fr-FR")) {
                ++anonAsked;
                if (!request.user.isEmpty())
                    wrong << QStringLiteral("the link file without a user sent %1").arg(request.user);
            }
        }
        const int cachedShown = site.reportsOf("page" + width);
        const int cachedAsked = site.pageRequests(QStringLiteral("cached"), QStringLiteral("it-IT"));
        qInfo("alice's page shown %d times; the link file without a user shown %d pages, asked the site %d "
              "times; the page that may be cached shown %d times, asked for %d times",
              aliceShown, anonShown, anonAsked, cachedShown, cachedAsked);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY(aliceShown >= 4);
        QVERIFY(anonShown >= 4);
        QVERIFY2(anonAsked >= anonShown, "a page of the link file without a user came from a cache");
        if (httpCacheType == 2)
            QVERIFY2(cachedAsked >= cachedShown, "with \"No Cache\" a page came from a cache");
    }

    // Twenty link files that save cookies, in turn, then the player again: no request carries another
    // link file's cookie, and after the restart each link file still sends its own.
    void savedCookiesStayWithTheirLinkFile()
    {
        Site site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        QStringList marks;
        for (int i = 1; i <= 20; ++i) {
            const QString item = QStringLiteral("u%1").arg(i, 2, 10, QLatin1Char('0'));
            writeLink(item + QStringLiteral(".url"), linkFile(site.url(QStringLiteral("acct"), item), "SavingCookies=true\n"));
            marks << item + QStringLiteral("-320");
        }
        prepareWindow(JovConfig::CONFIG_ID_MAIN, QRect(0, 0, 320, 240));
        startPlayer(JovConfig::CONFIG_ID_MAIN);
        QVERIFY(waitForReports(site, marks, 1));
        quitPlayers({ JovConfig::CONFIG_ID_MAIN });

        const int before = int(site.requests.size());
        startPlayer(JovConfig::CONFIG_ID_MAIN);
        QVERIFY(waitForReports(site, marks, 1, int(site.reports().size())));
        quitPlayers({ JovConfig::CONFIG_ID_MAIN });

        QStringList wrong;
        QSet<QString> keptOwn;
        for (int i = 0; i < site.requests.size(); ++i) {
            const Site::Request &request = site.requests.at(i);
            for (const QString &cookie : request.cookies) {
                if (cookie != QLatin1String("sess_") + request.item)
                    wrong << QStringLiteral("/%1/%2/ sent with the cookie %3").arg(request.kind, request.item, cookie);
            }
            if (i >= before && request.kind == QLatin1String("acct") && request.cookies.contains(QLatin1String("sess_") + request.item))
                keptOwn << request.item;
        }
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char('\n'))));
        QCOMPARE(keptOwn.size(), 20);
        // one folder for each link file
        QCOMPARE(QDir(dataFolder() + QStringLiteral("/WebProfiles")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 20);
    }

    // Two link files that save cookies and one that does not, on one site, in the main window and in
    // a sub window playing the same folder, run twice: no page finds another link file's or another
    // window's page storage, databases, caches, cookies or service worker; databases open in every
    // page; after the restart a link file that saves cookies finds its own again and one that does not
    // finds nothing.
    void pageStorageStaysWithItsLinkFileAndWindow()
    {
        Site site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        const QStringList items { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        writeLink(QStringLiteral("1-a.url"), linkFile(site.url(QStringLiteral("store"), items.at(0)), "SavingCookies=true\n"));
        writeLink(QStringLiteral("2-b.url"), linkFile(site.url(QStringLiteral("store"), items.at(1)), "SavingCookies=true\n"));
        writeLink(QStringLiteral("3-c.url"), linkFile(site.url(QStringLiteral("store"), items.at(2))));
        prepareWindow(JovConfig::CONFIG_ID_MAIN, QRect(0, 0, 320, 240));
        prepareWindow(SubId, QRect(400, 0, 304, 200));
        QStringList marks;
        for (const QString &item : items)
            marks << item + QStringLiteral("-320") << item + QStringLiteral("-304");

        const QStringList windows { JovConfig::CONFIG_ID_MAIN, SubId };
        for (const QString &id : windows)
            startPlayer(id);
        QVERIFY(waitForReports(site, marks, 2));
        quitPlayers(windows);
        const int restartedAt = int(site.reports().size());
        for (const QString &id : windows)
            startPlayer(id);
        QVERIFY(waitForReports(site, marks, 2, restartedAt));
        quitPlayers(windows);

        QStringList wrong;
        QSet<QString> firstAfterRestart;
        const QList<Site::Request> reports = site.reports();
        for (int i = 0; i < reports.size(); ++i) {
            const Site::Request &report = reports.at(i);
            const QString mark = report.mark();
            for (const char *found : { "local", "cookies", "idb", "caches", "worker" }) {
                const QStringList names = report.value(found).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const QString &name : names) {
                    if (name != mark)
                        wrong << QStringLiteral("%1 found %2 of %3").arg(mark, QLatin1String(found), name);
                }
            }
            for (const char *done : { "idbOpen", "cachePut", "workerRegistered" }) {
                if (report.value(done) != QLatin1String("ok"))
                    wrong << QStringLiteral("%1: %2 %3").arg(mark, QLatin1String(done), report.value(done));
            }
            if (i < restartedAt || firstAfterRestart.contains(mark))
                continue;
            firstAfterRestart << mark;
            // kept: the cookie and page storage of a link file that saves cookies; nothing of one that does not
            const bool saving = !mark.startsWith(QLatin1String("c-"));
            for (const char *found : { "local", "cookies", "idb" }) {
                if ((report.value(found) == mark) != saving)
                    wrong << QStringLiteral("%1 after the restart found %2 \"%3\"").arg(mark, QLatin1String(found), report.value(found));
            }
        }
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 30).join(QLatin1Char('\n'))));
        const QStringList errors = storageErrors();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.mid(0, 10).join(QLatin1Char('\n'))));
        // on disk: a folder for each window's link file that saves cookies, no file of the engine's own
        // (it makes an empty folder for the profiles off the record)
        QCOMPARE(QDir(dataFolder() + QStringLiteral("/WebProfiles")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
        for (const auto location : { QStandardPaths::GenericCacheLocation, QStandardPaths::GenericDataLocation }) {
            QStringList files;
            QDirIterator it(QStandardPaths::writableLocation(location) + QStringLiteral("/com.morvane.Vistrela/QtWebEngine"),
                            QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
            QVERIFY2(files.isEmpty(), qPrintable(files.join(QLatin1Char('\n'))));
        }

        // a link file that goes takes its folder with it at the next start, once two sweeps (every
        // 2 s here) agree
        QVERIFY(QFile::remove(QDir(contentFolder()).filePath(QStringLiteral("2-b.url"))));
        qputenv("VISTRELA_WEB_SWEEP_MS", "2000");
        startPlayer(JovConfig::CONFIG_ID_MAIN);
        qunsetenv("VISTRELA_WEB_SWEEP_MS");
        QTRY_COMPARE_WITH_TIMEOUT(QDir(dataFolder() + QStringLiteral("/WebProfiles")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3, 30000);
        quitPlayers({ JovConfig::CONFIG_ID_MAIN });
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerWeb test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_player_web.moc"
