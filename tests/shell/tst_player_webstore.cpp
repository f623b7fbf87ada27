// The real player keeping the cookies of link files that save them, seen from a local web site and
// its data folder: a hundred such link files rotate under a hard limit of open files and each keeps
// its cookie across a restart; a saved login survives a link file half-written or a folder not yet
// there, and goes when its link file really lets go of it.
#include "JovConfig.h"
#include "PlayerProcess.h"
#include "PlayerWalk.h"
#include "PlayerWebSite.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;
using namespace PlayerWalk;

namespace {

QByteArray savingLink(const QString &url, const QByteArray &saving = "true")
{
    return "[InternetShortcut]\nURL=" + url.toUtf8() + "\n[Lumo]\nSavingCookies=" + saving + "\n";
}

// Open files of the process; -1 once it has gone.
int openFiles(qint64 pid)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    return fds.exists() ? int(fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size()) : -1;
}

// The saved-data folder of each link file, by file name, from the note each folder keeps.
QHash<QString, QString> storageFolders()
{
    QHash<QString, QString> folders;
    const QDir root(dataFolder() + QStringLiteral("/WebProfiles"));
    for (const QFileInfo &folder : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile note(folder.filePath() + QStringLiteral("/link"));
        if (note.open(QIODevice::ReadOnly))
            folders.insert(QFileInfo(QString::fromUtf8(note.readAll())).fileName(), folder.filePath());
    }
    return folders;
}

} // namespace

class TestPlayerWebStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    ContentFolder m_content { m_dir };

    QString contentFolder() const { return m_content.path(); }
    QString content(const QString &name) const { return m_content.path(name); }

private slots:
    void init()
    {
        QVERIFY(m_content.renew());
        QDir(dataFolder()).removeRecursively();
        qunsetenv("VISTRELA_WEB_SWEEP_MS");
    }

    void cleanup() { showLogIfFailed(); }

    // A hundred link files that save cookies, 400 ms each, under a hard limit of 1 024 open files:
    // two rounds without an end, open files bounded well below the limit; after a restart each link
    // file's page is asked for with its own cookie.
    void hundredSavingLinkFilesUnderAFileLimit()
    {
        PlayerWebSite site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        QStringList items;
        for (int i = 1; i <= 100; ++i) {
            items << QStringLiteral("u%1").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY(TestSupport::writeFile(content(items.last() + QStringLiteral(".url")),
                                           savingLink(site.url(QStringLiteral("acct"), items.last()))));
        }
        const QStringList limit { QStringLiteral("prlimit"), QStringLiteral("--nofile=1024:1024"), QStringLiteral("--") };
        const auto rounds = [&](int from) {
            int fewest = INT_MAX;
            for (const QString &item : items)
                fewest = qMin(fewest, int(site.of(QStringLiteral("acct"), item, from).size()));
            return fewest;
        };

        Player player;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(player.start(contentFolder(), 400, {}, limit));
        const qint64 pid = player.processId();
        int most = 0;
        QVERIFY(QTest::qWaitFor([&] {
            const int open = openFiles(pid);
            most = qMax(most, open);
            return open < 0 || rounds(0) >= 2;
        }, 540000));
        qInfo("two rounds of 100 link files in %lld s, at most %d open files", clock.elapsed() / 1000, most);
        QVERIFY2(openFiles(pid) > 0, "the player ended");
        QVERIFY(player.quit());
        QVERIFY2(most < 600, qPrintable(QStringLiteral("%1 open files").arg(most)));

        const int restartedAt = int(site.requests.size());
        QVERIFY(player.start(contentFolder(), 400, {}, limit));
        QVERIFY(QTest::qWaitFor([&] { return openFiles(player.processId()) < 0 || rounds(restartedAt) >= 1; }, 300000));
        QVERIFY(player.quit());
        QStringList lost;
        for (const QString &item : items) {
            const auto asked = site.of(QStringLiteral("acct"), item, restartedAt);
            if (asked.isEmpty() || !asked.first().cookies.contains(QStringLiteral("sess_") + item))
                lost << item;
        }
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("no cookie after the restart: ") + lost.join(QLatin1Char(' '))));
    }

    // The data folder has no room for saved cookies (here a file where their folder would be): the
    // pages play all the same, and the day log says once why nothing is kept.
    void unmadeFolderSaidOnce()
    {
        PlayerWebSite site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        QVERIFY(QDir().mkpath(dataFolder()));
        QVERIFY(TestSupport::writeFile(dataFolder() + QStringLiteral("/WebProfiles"), "not a folder"));
        for (const QString &item : { QStringLiteral("x"), QStringLiteral("y") })
            QVERIFY(TestSupport::writeFile(content(item + QStringLiteral(".url")), savingLink(site.url(QStringLiteral("acct"), item))));
        Player player;
        QVERIFY(player.start(contentFolder(), 1000));
        QVERIFY(QTest::qWaitFor([&] {
            return site.of(QStringLiteral("report"), QStringLiteral("x")).size() >= 3
                && site.of(QStringLiteral("report"), QStringLiteral("y")).size() >= 3;
        }, 120000));
        QVERIFY(player.quit());
        QCOMPARE(linesNaming(logLines(mainLog()), QStringLiteral("without keeping their cookies")), 1);
    }

    // Between two runs: one link file truncated to nothing, the only link file of a sub folder moved
    // away (a share not mounted yet), one removed and one switched to "SavingCookies=no". With sweeps
    // every 2 s the last two lose their folders, the first two keep theirs and, written back, find
    // their cookies.
    void savedLoginsOutliveHalfReads()
    {
        PlayerWebSite site;
        QVERIFY(site.listen(QHostAddress::LocalHost));
        QVERIFY(writePicture(content(QStringLiteral("a.png")), Qt::red));
        QVERIFY(QDir().mkpath(content(QStringLiteral("share"))));
        const QHash<QString, QString> links { { QStringLiteral("k"), content(QStringLiteral("k.url")) },
                                              { QStringLiteral("r"), content(QStringLiteral("r.url")) },
                                              { QStringLiteral("s"), content(QStringLiteral("s.url")) },
                                              { QStringLiteral("e"), content(QStringLiteral("share/e.url")) } };
        for (auto it = links.cbegin(); it != links.cend(); ++it)
            QVERIFY(TestSupport::writeFile(it.value(), savingLink(site.url(QStringLiteral("acct"), it.key()))));
        const auto reported = [&](const QStringList &items, int from) {
            return std::all_of(items.cbegin(), items.cend(), [&](const QString &item) {
                return !site.of(QStringLiteral("report"), item, from).isEmpty();
            });
        };
        // the sub folder is walked too
        const auto subFolders = [](JovConfig &config) { config.setDirectoryHierarchyDepth(2); };
        Player player;
        QVERIFY(player.start(contentFolder(), 1500, subFolders));
        QVERIFY(QTest::qWaitFor([&] { return reported(links.keys(), 0); }, 120000));
        QVERIFY(player.quit());
        const QHash<QString, QString> folders = storageFolders();
        for (const char *name : { "k.url", "r.url", "s.url", "e.url" })
            QVERIFY2(folders.contains(QLatin1String(name)), name);

        const QString kept = QFileInfo(links.value(QStringLiteral("k"))).fileName();
        QFile linkFile(links.value(QStringLiteral("k")));
        QVERIFY(linkFile.open(QIODevice::ReadOnly));
        const QByteArray whole = linkFile.readAll();
        linkFile.close();
        QVERIFY(TestSupport::writeFile(links.value(QStringLiteral("k")), QByteArray()));
        QVERIFY(QFile::rename(links.value(QStringLiteral("e")), m_dir.filePath(QStringLiteral("e.url"))));
        QVERIFY(QFile::remove(links.value(QStringLiteral("r"))));
        QVERIFY(TestSupport::writeFile(links.value(QStringLiteral("s")),
                                       savingLink(site.url(QStringLiteral("acct"), QStringLiteral("s")), "no")));

        qputenv("VISTRELA_WEB_SWEEP_MS", "2000");
        QVERIFY(player.start(contentFolder(), 1500, subFolders));
        QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(folders.value(QStringLiteral("r.url"))); }, 60000));
        // by now the sweeps have looked twice at every folder
        QVERIFY2(QFileInfo(folders.value(kept)).isDir(), "the folder of the truncated link file was removed");
        QVERIFY2(QFileInfo(folders.value(QStringLiteral("e.url"))).isDir(), "the folder of the unmounted link file was removed");
        QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(folders.value(QStringLiteral("s.url"))); }, 60000));

        const int restoredAt = int(site.requests.size());
        QVERIFY(TestSupport::writeFile(links.value(QStringLiteral("k")), whole));
        QVERIFY(QFile::rename(m_dir.filePath(QStringLiteral("e.url")), links.value(QStringLiteral("e"))));
        QVERIFY(QTest::qWaitFor([&] { return reported({ QStringLiteral("k"), QStringLiteral("e") }, restoredAt); }, 120000));
        QVERIFY(player.quit());
        for (const QString &item : { QStringLiteral("k"), QStringLiteral("e") }) {
            const auto asked = site.of(QStringLiteral("acct"), item, restoredAt);
            QVERIFY(!asked.isEmpty());
            QVERIFY2(asked.first().cookies.contains(QStringLiteral("sess_") + item), qPrintable(item + " lost its cookie"));
        }
        QVERIFY(!storageFolders().contains(QStringLiteral("r.url")));
        QVERIFY(!storageFolders().contains(QStringLiteral("s.url")));
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPlayerWebStore test;
    return PlayerWalk::exec(&test, argc, argv);
}
#include "tst_player_webstore.moc"
