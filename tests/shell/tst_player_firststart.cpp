// A newcomer's first start of the real programs: a player whose content folder is missing, is a
// file or cannot be read says so on the error output without "--noSilent" and in the day log; the
// player and the process monitor without a display say so in one line and end with code 1, no
// abort, the player's command line checked first.
#include "JovConfig.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QtTest>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

QStringList errorLines(QProcess *process)
{
    return QString::fromLocal8Bit(process->readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestPlayerFirstStart : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

private slots:
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    // The folder the window plays cannot be walked: a fresh home without ~/Pictures and ~/Documents
    // (no settings yet, logging off), a file given as the folder, a folder that cannot be read (both
    // with logging on). One line on the error output names the folder and where to choose another;
    // the day log says which it is.
    void nothingToPlaySaysWhy_data()
    {
        QTest::addColumn<QString>("kind"); // "fresh", "file" or "unreadable"
        QTest::addColumn<QString>("why");
        QTest::newRow("fresh home") << "fresh" << "does not exist";
        QTest::newRow("a file as the folder") << "file" << "is not a folder";
        QTest::newRow("a folder that cannot be read") << "unreadable" << "cannot be read";
    }

    void nothingToPlaySaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QString folder = QDir::home().filePath(QStringLiteral("Documents"));
        if (kind != QLatin1String("fresh")) {
            folder = m_dir.filePath(kind);
            QVERIFY(QDir().mkpath(dataFolder()));
            if (kind == QLatin1String("file")) {
                QImage image(16, 16, QImage::Format_RGB32);
                image.fill(Qt::red);
                QVERIFY(image.save(folder, "PNG"));
            } else {
                QVERIFY(QDir().mkpath(folder));
                QImage(16, 16, QImage::Format_RGB32).save(QDir(folder).filePath(QStringLiteral("a.png")));
                QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions()));
            }
            QVERIFY(writeRow([&](JovConfig &config) {
                config.setDataDirPath(folder);
                config.setEnableLogging(true);
            }));
        }
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        QVERIFY(!QDir::home().exists(QStringLiteral("Pictures")));

        // the player's own lines only: no "--noSilent"
        auto *player = new QProcess;
        m_players << player;
        startAsOrdinaryUser(player, { QStringLiteral(VISTRELA_PROGRAM), QStringLiteral("--withoutSplashScreen") });
        QStringList lines;
        const QString native = QDir::toNativeSeparators(folder);
        const auto namesFolder = [&] {
            lines += errorLines(player);
            return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.endsWith(native); });
        };
        QTRY_VERIFY2_WITH_TIMEOUT(namesFolder(), qPrintable(lines.join(QLatin1Char('\n'))), 60000);
        QCOMPARE(player->state(), QProcess::Running);
        QCOMPARE(lines.size(), 1);
        const QString line = lines.first();
        QVERIFY2(line.startsWith(QLatin1String("Vistrela: Window WID000000001 has nothing to play. The content folder "))
                     && line.contains(why) && line.contains(QLatin1String("\"Data Folder\" on the Basic page")),
            qPrintable(line));

        if (kind != QLatin1String("fresh")) {
            QTRY_VERIFY_WITH_TIMEOUT(
                logLines(dayLog(JovConfig::CONFIG_ID_MAIN)).filter(QStringLiteral("The content folder %1").arg(why)).size()
                    == 1,
                30000);
        }
        QVERIFY(waitForServer(JovConfig::CONFIG_ID_MAIN));
        QVERIFY(quitPlayer(player));
        QCOMPARE(errorLines(player), QStringList());
    }

    // A picture cut short makes the image decoder's library write its own line to the error output
    // as the player reads it: shown with "--noSilent", dropped without, like the player's messages.
    void libraryLinesFollowNoSilent_data()
    {
        QTest::addColumn<bool>("noSilent");
        QTest::newRow("--noSilent") << true;
        QTest::newRow("silent") << false;
    }

    void libraryLinesFollowNoSilent()
    {
        QFETCH(bool, noSilent);
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), QRect(0, 0, 320, 240), 1000));
        QVERIFY(writeRow([](JovConfig &config) {
            config.setEnableLogging(true);
            config.setLogContentStart(true);
        }));
        const QString cut = m_dir.filePath(QStringLiteral("content/b.png"));
        QImage noise(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
        }
        QVERIFY(noise.save(cut, "PNG"));
        QFile file(cut);
        QVERIFY(file.resize(file.size() / 2));

        QFile::remove(dayLog(JovConfig::CONFIG_ID_MAIN)); // the row before wrote it
        auto *player = new QProcess;
        m_players << player;
        QStringList arguments { QStringLiteral("--withoutSplashScreen") };
        if (noSilent)
            arguments << QStringLiteral("--noSilent");
        player->start(QStringLiteral(VISTRELA_PROGRAM), arguments);
        // the cut picture is read while the first one shows: by its second start at the latest
        QTRY_VERIFY_WITH_TIMEOUT(
            contentStartPaths(dayLog(JovConfig::CONFIG_ID_MAIN)).count(QStringLiteral("a.png")) >= 2, 60000);
        QVERIFY(quitPlayer(player));
        const QStringList library = errorLines(player).filter(QStringLiteral("libpng"));
        if (noSilent)
            QVERIFY(!library.isEmpty());
        else
            QVERIFY2(library.isEmpty(), qPrintable(library.join(QLatin1Char('\n'))));
    }

    // Without a display neither program aborts: one line, exit code 1. The display is missing
    // (nothing named) or named but not there; the player looks at its command line first.
    void noDisplayOneLine_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("display"); // "" for none
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why"); // a part of the line
        const QString player = QStringLiteral(VISTRELA_PROGRAM);
        const QString monitor = QStringLiteral(SENTREL_PROGRAM);
        QTest::newRow("player, no display") << player << "" << QStringList() << "Vistrela: no display";
        QTest::newRow("player, display not there") << player << ":4711" << QStringList() << "Vistrela: the window system cannot be reached";
        QTest::newRow("player, bad --id, no display") << player << "" << QStringList { "--id", "foo" } << "\"foo\"";
        QTest::newRow("monitor, no display") << monitor << "" << QStringList { "-sw" } << "Sentrel: no display";
        QTest::newRow("monitor, display not there") << monitor << ":4711" << QStringList { "-sw" } << "Sentrel: the window system cannot be reached";
    }

    void noDisplayOneLine()
    {
        QFETCH(QString, program);
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
        environment.remove(QStringLiteral("DISPLAY"));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        QVERIFY2(process.waitForFinished(60000), "it did not end");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QStringList lines = errorLines(&process);
        QVERIFY2(lines.size() == 1 && lines.first().contains(why), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(!processIdBlockExists(JovConfig::CONFIG_ID_MAIN));
    }
};

QTEST_MAIN(TestPlayerFirstStart)
#include "tst_player_firststart.moc"
