// The player program in a real window, watched from outside through screen grabs and its day log:
// damaged files in the folder are skipped and the walk goes on (also with videos that run to their
// end on a busy core), a folder of nothing but damaged files costs little, a content folder that
// vanishes and comes back plays again, and web pages of one site keep their logins, cookies and page
// state to themselves.
#include "JovConfig.h"
#include "LocalHttpServer.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "TestSupport.h"
#include "VideoFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;

namespace {

// The nine kinds of damaged file, made from a good clip's first bytes and some noise.
QList<QPair<QString, QByteArray>> damagedKinds(const QByteArray &clipStart)
{
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    return {
        { QStringLiteral("text.png"), QByteArrayLiteral("this is not a picture\n") },
        { QStringLiteral("empty.png"), QByteArray() },
        { QStringLiteral("empty.jpg"), QByteArray() },
        { QStringLiteral("empty.pdf"), QByteArray() },
        { QStringLiteral("empty.mp4"), QByteArray() },
        { QStringLiteral("broken.svg"), QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect") },
        { QStringLiteral("nopages.pdf"), QByteArrayLiteral("%PDF-1.4\n") },
        { QStringLiteral("noise.mp4"), noise },
        { QStringLiteral("cut.mp4"), clipStart },
    };
}

// A web site on 127.0.0.1 whose paths name the player's items: /<item>/ is a plain page,
// /auth/<item>/ asks for basic authentication and lets in only the item's own user. It writes down
// every request's user and cookies. Each page (also the one of a refused login) first reports the
// window name, session storage length and history length it started with to <its path>report,
// then leaves its marks: a window name, session storage and a cookie, beside the server's cookie.
class WebSite : public LocalHttpServer
{
public:
    struct Request
    {
        QString item;
        QString path;
        QString user; // "user:password", or empty
        QStringList cookies; // names
    };
    struct Report
    {
        QString item;
        QString windowName;
        int sessionStorage = -1;
        int history = -1;
    };

    QHash<QString, QString> users; // item -> the only "user:password" its pages let in
    QList<Request> requests;
    QList<Report> reports;

    QString pageUrl(const QString &item) const
    {
        const bool login = item == QLatin1String("nouser") || users.contains(item);
        return QStringLiteral("http://127.0.0.1:%1/%2%3/").arg(serverPort()).arg(login ? QStringLiteral("auth/") : QString(), item);
    }

    [[nodiscard]] int reportsOf(const QString &item) const
    {
        return int(std::count_if(reports.cbegin(), reports.cend(), [&item](const Report &r) { return r.item == item; }));
    }

private:
    static QByteArray page(const QString &item)
    {
        const QByteArray name = item.toUtf8();
        return "<!DOCTYPE html><html><head><link rel=\"icon\" href=\"data:,\"><script>\n"
               "new Image().src = 'report?name=' + encodeURIComponent(window.name) + '&session=' + sessionStorage.length"
               " + '&history=' + history.length;\n"
               "window.name = '" + name + "'; sessionStorage.setItem('" + name + "', '1');"
               " document.cookie = 'page_" + name + "=1; path=/';\n"
               "</script></head><body style='margin:0;background:#ffffff'></body></html>";
    }

protected:
    QByteArray answer(const QByteArray &head) override
    {
        const QUrl url(QStringLiteral("http://host") + QString::fromLatin1(head.left(head.indexOf('\n')).split(' ').value(1)));
        Request seen;
        seen.path = url.path();
        const QStringList parts = seen.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const bool login = parts.value(0) == QLatin1String("auth");
        seen.item = parts.value(login ? 1 : 0);
        seen.user = QString::fromUtf8(basicUser(head));
        for (const QByteArray &cookie : header(head, "Cookie").split(';')) {
            if (!cookie.trimmed().isEmpty())
                seen.cookies << QString::fromUtf8(cookie.split('=').first().trimmed());
        }
        requests << seen;

        if (parts.value(login ? 2 : 1) == QLatin1String("report")) {
            const QUrlQuery query(url);
            reports << Report { seen.item, query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
                query.queryItemValue(QStringLiteral("session")).toInt(), query.queryItemValue(QStringLiteral("history")).toInt() };
            return response("204 No Content", {}, {});
        }
        const QByteArray headers = "Set-Cookie: server_" + seen.item.toUtf8() + "=1; Path=/\r\nContent-Type: text/html\r\n";
        if (login && (seen.user.isEmpty() || seen.user != users.value(seen.item)))
            return response("401 Unauthorized", headers + "WWW-Authenticate: Basic realm=\"board\"\r\n", page(seen.item));
        return response("200 OK", headers, page(seen.item));
    }
};

} // namespace

class TestPlayerWalk : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Player m_player;
    QStringList m_seen; // screen labels in the order they appeared
    BusyCore m_busyCore;

    QString contentFolder() const { return m_dir.filePath(QStringLiteral("content")); }

    void writePicture(const QString &name, const QString &colour)
    {
        QVERIFY(PlayerWalk::writePicture(QDir(contentFolder()).filePath(name), QColor(colour)));
    }

    // The first 6000 bytes of an H.264 clip whose index comes last: a video that never loads.
    QByteArray clipStart()
    {
        const QString clip = m_dir.filePath(QStringLiteral("clip.mp4"));
        if (!QFile::exists(clip) && !VideoFixtures::makeClip(clip, { 2000, 160, 120, 25, false }))
            return {};
        QFile clipFile(clip);
        if (!clipFile.open(QIODevice::ReadOnly))
            return {};
        return clipFile.read(6000);
    }

    void startPlayer(qint64 duration, bool videoOwnDuration = false)
    {
        QVERIFY(m_player.start(contentFolder(), duration,
            [videoOwnDuration](JovConfig &config) { config.setVideoUseOwnDuration(videoOwnDuration); },
            m_busyCore.running() ? m_busyCore.wrapper() : QStringList()));
        m_seen.clear();
    }

    void quitPlayer() { QVERIFY(m_player.quit()); }

    // Watches the screen until the condition holds; false after ms.
    template<typename Condition>
    bool watch(Condition condition, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            const QString label = screenLabel();
            if (m_seen.isEmpty() || m_seen.last() != label)
                m_seen << label;
            if (condition())
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Times each of the pictures has been started, fewest first: the passes over the folder.
    static int passes(const QStringList &pictures)
    {
        const QStringList started = contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN));
        int fewest = std::numeric_limits<int>::max();
        for (const QString &name : pictures)
            fewest = qMin(fewest, int(started.count(name)));
        return fewest;
    }

private slots:
    void init() { QDir(contentFolder()).removeRecursively(); QDir().mkpath(contentFolder()); }

    void cleanup()
    {
        m_player.kill();
        m_busyCore.stop();
        if (QTest::currentTestFailed()) {
            qWarning().noquote() << "screen:" << m_seen.join(QLatin1Char(' '));
            qWarning().noquote() << "log:\n" << logLines(dayLog(JovConfig::CONFIG_ID_MAIN)).mid(0, 80).join(QLatin1Char('\n'));
        }
    }

    void damagedFilesAreSkipped_data()
    {
        QTest::addColumn<bool>("damagedFirst");
        QTest::newRow("each kind between two good pictures") << false;
        QTest::newRow("a damaged file first") << true;
    }

    void damagedFilesAreSkipped()
    {
        QFETCH(bool, damagedFirst);
        const QByteArray cut = clipStart();
        QVERIFY(!cut.isEmpty());
        const QList<QPair<QString, QByteArray>> allKinds = damagedKinds(cut);
        const auto kinds = damagedFirst ? allKinds.mid(0, 1) : allKinds;
        // good pictures in red and green with a damaged file after each but the last
        QStringList pictures;
        QStringList damaged;
        int n = 0;
        const auto next = [&n](const QString &name) { return QStringLiteral("%1-%2").arg(++n, 2, 10, QLatin1Char('0')).arg(name); };
        if (damagedFirst) {
            damaged << next(kinds.first().first);
            QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(damaged.last()), kinds.first().second));
        }
        for (int i = 0; i <= (damagedFirst ? 1 : kinds.size()); ++i) {
            pictures << next(i % 2 ? QStringLiteral("green.png") : QStringLiteral("red.png"));
            writePicture(pictures.last(), i % 2 ? QStringLiteral("#00ff00") : QStringLiteral("#ff0000"));
            if (!damagedFirst && i < kinds.size()) {
                damaged << next(kinds.at(i).first);
                QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(damaged.last()), kinds.at(i).second));
            }
        }

        startPlayer(500);
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(watch([&pictures]() { return passes(pictures) >= 2; }, 60000),
                 qPrintable(contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).join(' ')));
        QVERIFY2(m_seen.contains(QStringLiteral("red")) && m_seen.contains(QStringLiteral("green")),
                 qPrintable(m_seen.join(' ')));
        const int seen = passes(pictures);
        const QStringList lines = logLines(dayLog(JovConfig::CONFIG_ID_MAIN));
        QStringList counts;
        for (const QString &name : damaged)
            counts << QStringLiteral("%1: %2").arg(name).arg(linesNaming(lines, name));
        qInfo().noquote() << seen << "passes in" << clock.elapsed() << "ms; log lines" << counts.join(QLatin1String(", "));
        for (const QString &name : damaged) {
            // one line when it starts failing, saying why, and none at the passes after
            const QStringList about = lines.filter(name);
            QVERIFY2(about.size() == 1 && !about.first().endsWith(QLatin1Char(')')),
                     qPrintable(QStringLiteral("%1 over %2 passes:\n%3").arg(name).arg(seen).arg(about.join('\n'))));
            QVERIFY(!contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).contains(name));
        }
        quitPlayer();
    }

    // Videos that run to their end, one of random bytes and one that never loads, on one busy core:
    // no current item holds the walk, and no start is logged for a video that never showed.
    void runToEndVideosThatNeverPlayDoNotHoldTheWalk()
    {
        const QByteArray cut = clipStart();
        QVERIFY(!cut.isEmpty());
        QByteArray noise(200 * 1024, '\0');
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        writePicture(QStringLiteral("1-red.png"), QStringLiteral("#ff0000"));
        QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(QStringLiteral("2-random.mp4")), noise));
        QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(QStringLiteral("2b-truncated.mp4")), cut));
        writePicture(QStringLiteral("3-green.png"), QStringLiteral("#00ff00"));

        QVERIFY(m_busyCore.start());
        startPlayer(1000, true);
        const QStringList pictures { QStringLiteral("1-red.png"), QStringLiteral("3-green.png") };
        QElapsedTimer clock;
        clock.start();
        const bool walked = watch([&pictures]() { return passes(pictures) >= 4; }, 60000);
        const QStringList started = contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN));
        qInfo("%d passes in %lld ms", passes(pictures), clock.elapsed());
        QVERIFY2(walked, qPrintable(started.join(' ')));
        QVERIFY2(!started.contains(QStringLiteral("2-random.mp4")) && !started.contains(QStringLiteral("2b-truncated.mp4")),
            qPrintable(started.join(' ')));
        m_busyCore.stop();
        quitPlayer();
    }

    // Nine damaged files and nothing else: each is reported once, then the player waits quietly on
    // a blank screen, trying them again after their back-off, and a good picture that comes is on
    // screen soon. The default run measures from 20 s to 60 s, which holds the first tries again;
    // VISTRELA_WALK_LONG=1 measures 15 minutes after the first minute (run it by hand: it outlasts
    // the test's time limit).
    void folderOfDamagedFilesCostsLittle()
    {
        const QByteArray cut = clipStart();
        QVERIFY(!cut.isEmpty());
        QStringList damaged;
        for (const auto &[name, bytes] : damagedKinds(cut)) {
            damaged << name;
            QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(name), bytes));
        }
        const bool lengthy = qEnvironmentVariableIsSet("VISTRELA_WALK_LONG");
        const qint64 settleMs = lengthy ? 60000 : 20000;
        const qint64 windowMs = lengthy ? 15 * 60000 : 40000;

        startPlayer(1000);
        const QString log = dayLog(JovConfig::CONFIG_ID_MAIN);
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(watch([&damaged, &log]() {
            const QStringList lines = logLines(log);
            return std::all_of(damaged.cbegin(), damaged.cend(),
                [&lines](const QString &name) { return linesNaming(lines, name) > 0; });
        }, 60000), qPrintable(logLines(log).join('\n')));
        QVERIFY(watch([&clock, settleMs]() { return clock.elapsed() >= settleMs; }, int(settleMs) + 1000));

        const int linesBefore = logLines(log).size();
        const qint64 cpuBefore = cpuMs(m_player.processId());
        QElapsedTimer window;
        window.start();
        QVERIFY(watch([&window, windowMs]() { return window.elapsed() >= windowMs; }, int(windowMs) + 1000));
        const QStringList written = logLines(log).mid(linesBefore);
        const double core = 100.0 * double(cpuMs(m_player.processId()) - cpuBefore) / double(window.elapsed());
        const double perMinute = written.size() * 60000.0 / double(window.elapsed());
        qInfo("after %lld ms: %lld log lines (%.0f a minute) and %.1f %% of one core in %lld ms", settleMs,
            qlonglong(written.size()), perMinute, core, window.elapsed());
        QVERIFY2(perMinute <= 20, qPrintable(written.mid(0, 40).join('\n')));
        QVERIFY2(core <= 3.0, qPrintable(QString::number(core)));
        const QStringList started = contentStartPaths(log);
        for (const QString &name : damaged)
            QVERIFY2(!started.contains(name), qPrintable(started.join(' ')));

        writePicture(QStringLiteral("good.png"), QStringLiteral("#ff0000"));
        QElapsedTimer added;
        added.start();
        QVERIFY2(watch([]() { return screenLabel() == QLatin1String("red"); }, 10000), qPrintable(m_seen.join(' ')));
        qInfo("the good picture is on screen %lld ms after it was added", added.elapsed());
        QVERIFY(watch([&log]() { return contentStartPaths(log).contains(QStringLiteral("good.png")); }, 5000));
        quitPlayer();
    }

    // Web pages one after the other, each in a web view of its own; the player quits cleanly with a
    // page on screen.
    void webPagesTakeTurns()
    {
        const QStringList pages { QStringLiteral("red.html"), QStringLiteral("green.html") };
        for (const QString &page : pages) {
            const QString name = page.chopped(5);
            const QString path = m_dir.filePath(page);
            const QByteArray colour = name == QLatin1String("red") ? "#ff0000" : "#00ff00";
            QVERIFY(TestSupport::writeFile(path, "<!DOCTYPE html><html><body style='margin:0;background:" + colour
                                                     + "'></body></html>"));
            QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(name + QStringLiteral(".url")),
                "[InternetShortcut]\nURL=" + QUrl::fromLocalFile(path).toEncoded() + "\n"));
        }
        startPlayer(700);
        // the log names a web item by its page
        QVERIFY2(watch([&pages]() { return passes(pages) >= 3; }, 90000),
                 qPrintable(contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).join(' ')));
        QVERIFY2(m_seen.contains(QStringLiteral("red")) && m_seen.contains(QStringLiteral("green")),
                 qPrintable(m_seen.join(' ')));
        quitPlayer();
    }

    // HTML documents in the folder, without a link file's URL= line, show themselves: the sample
    // page and one of the test's own.
    void htmlDocumentsShowThemselves()
    {
        QVERIFY(QFile::copy(QStringLiteral(VISTRELA_SAMPLES_DIR "/5_welcome.html"),
                            QDir(contentFolder()).filePath(QStringLiteral("1-welcome.html"))));
        QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(QStringLiteral("2-own.htm")),
                                       "<!DOCTYPE html>\n<html>\n\n<body style='margin:0;background:#00ff00'>\n"
                                       "URL=http://127.0.0.1:9/\n</body></html>\n"));
        startPlayer(2000);
        QVERIFY2(watch([this]() { return m_seen.contains(QStringLiteral("navy")) && m_seen.contains(QStringLiteral("green")); },
                       60000),
                 qPrintable(m_seen.join(' ')));
        quitPlayer();
    }

    // Five pages of one site, two of them behind their own logins and one behind a login its link
    // file has no user for, pass after pass: each page's requests carry only its own link file's
    // user and its own cookies, and each page starts with no window name, no session storage and
    // a history of one page.
    void webPagesKeepToThemselves()
    {
        WebSite site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        site.users.insert(QStringLiteral("alice"), QStringLiteral("alice:secret1"));
        site.users.insert(QStringLiteral("bob"), QStringLiteral("bob:pw2"));
        const QStringList items { QStringLiteral("plain"), QStringLiteral("alice"), QStringLiteral("bob"),
            QStringLiteral("nouser"), QStringLiteral("other") };
        for (int i = 0; i < items.size(); ++i) {
            const QString &item = items.at(i);
            QByteArray link = "[InternetShortcut]\nURL=" + site.pageUrl(item).toUtf8() + "\n";
            if (site.users.contains(item)) {
                const QStringList user = site.users.value(item).split(QLatin1Char(':'));
                link += "[Lumo]\nLoginUser=" + user.first().toUtf8() + "\nLoginPassword=" + user.last().toUtf8() + "\n";
            }
            QVERIFY(TestSupport::writeFile(QDir(contentFolder()).filePath(QStringLiteral("%1-%2.url").arg(i + 1).arg(item)), link));
        }
        startPlayer(2000);
        // three passes over the folder (about 30 s), at least two on a slow machine
        QElapsedTimer clock;
        clock.start();
        const auto passed = [&site, &items](int passes) {
            return std::all_of(items.cbegin(), items.cend(), [&site, passes](const QString &item) { return site.reportsOf(item) >= passes; });
        };
        const bool threePasses = QTest::qWaitFor([&passed] { return passed(3); }, 150000);
        QStringList counts;
        for (const QString &item : items)
            counts << QStringLiteral("%1: %2").arg(item).arg(site.reportsOf(item));
        qInfo().noquote() << "page loads in" << clock.elapsed() << "ms" << (threePasses ? "" : "(fewer than three passes)")
                          << counts.join(QLatin1String(", "));
        QVERIFY2(passed(2), qPrintable(counts.join(QLatin1String(", "))));

        QStringList wrong;
        QSet<QString> letIn;
        for (const WebSite::Request &request : std::as_const(site.requests)) {
            if (!request.user.isEmpty() && request.user != site.users.value(request.item))
                wrong << QStringLiteral("%1 sent as %2").arg(request.path, request.user);
            else if (!request.user.isEmpty())
                letIn << request.item;
            for (const QString &cookie : request.cookies) {
                if (!cookie.endsWith(QLatin1Char('_') + request.item))
                    wrong << QStringLiteral("%1 sent with the cookie %2").arg(request.path, cookie);
            }
        }
        for (const WebSite::Report &report : std::as_const(site.reports)) {
            if (!report.windowName.isEmpty() || report.sessionStorage != 0 || report.history != 1)
                wrong << QStringLiteral("%1 started with window name \"%2\", %3 in session storage, history %4")
                             .arg(report.item, report.windowName).arg(report.sessionStorage).arg(report.history);
        }
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(QLatin1Char('\n'))));
        // the logins worked
        QCOMPARE(letIn, QSet<QString>({ QStringLiteral("alice"), QStringLiteral("bob") }));
        quitPlayer();
    }

    void folderThatVanishesAndComesBack()
    {
        writePicture(QStringLiteral("a.png"), QStringLiteral("#ff0000"));
        writePicture(QStringLiteral("b.png"), QStringLiteral("#00ff00"));
        startPlayer(1000);
        QVERIFY(watch([]() { return passes({ QStringLiteral("a.png"), QStringLiteral("b.png") }) >= 1; }, 20000));

        // a pulled stick: the folder goes away for half a minute
        const QString log = dayLog(JovConfig::CONFIG_ID_MAIN);
        const QString away = m_dir.filePath(QStringLiteral("away"));
        QVERIFY(QDir().rename(contentFolder(), away));
        const int linesBefore = logLines(log).size();
        QElapsedTimer gone;
        gone.start();
        // the player has met the loss: the blank screen shows
        QVERIFY(watch([this]() { return m_seen.last() == QLatin1String("black"); }, 15000));
        QVERIFY(watch([&gone]() { return gone.elapsed() > 30000; }, 35000));
        // one line when the folder goes, none for its files (a picture on its way to the screen at
        // the rename may still start)
        QStringList whileGone;
        for (const QString &line : logLines(log).mid(linesBefore)) {
            if (!line.contains(QLatin1String("[Content Start]")))
                whileGone << line;
        }
        QVERIFY2(whileGone.size() == 1 && whileGone.first().contains(QDir::toNativeSeparators(contentFolder())),
            qPrintable(whileGone.mid(0, 20).join('\n')));

        // a new stick at the same path, with new content under an old name
        QVERIFY(QDir().mkpath(contentFolder()));
        writePicture(QStringLiteral("a.png"), QStringLiteral("#0000ff"));
        const int startsBefore = contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).count(QStringLiteral("a.png"));
        QElapsedTimer back;
        back.start();
        int loggedWhenShown = -1;
        QVERIFY(watch([&loggedWhenShown, startsBefore]() {
            if (loggedWhenShown < 0 && screenLabel() == QLatin1String("blue"))
                loggedWhenShown = contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).count(QStringLiteral("a.png")) - startsBefore;
            return loggedWhenShown >= 0
                && contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).count(QStringLiteral("a.png")) > startsBefore;
        }, 10000));
        qInfo("new picture on screen and in the log %lld ms after the folder came back", back.elapsed());
        // proof of play: no start is logged for the new picture before it is on screen
        QVERIFY2(loggedWhenShown <= 1, qPrintable(QString::number(loggedWhenShown)));
        // one line when the folder comes back
        QStringList sinceBack;
        for (const QString &line : logLines(log).mid(linesBefore)) {
            if (!line.contains(QLatin1String("[Content Start]")))
                sinceBack << line;
        }
        sinceBack.removeFirst(); // the line when it went
        QVERIFY2(sinceBack.size() == 1 && sinceBack.first().contains(QDir::toNativeSeparators(contentFolder())),
            qPrintable(sinceBack.mid(0, 20).join('\n')));
        quitPlayer();
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerWalk test;
    return PlayerWalk::exec(&test, argc, argv);
}
#include "tst_player_walk.moc"
