// Real players started side by side, each with a temp folder of its own: a window's process-id block
// is told apart by the whole temp folder, so none of them refuses to start. Two of the folders hold
// files whose inodes share their low 16 bits, under the name Qt gives the key file of the block: that
// happens on a real disk by chance, and here for sure.
#include "PlayerProcess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace PlayerProcess;

namespace {

// The file QSharedMemory keys the main window's process-id block by: "qipc_sharedmemory_", the letters
// of the key and its SHA-1.
QString qtKeyFileName()
{
    const QString key = QStringLiteral("com.morvane.Vistrela.WID000000001.pid");
    QString letters = key;
    letters.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    return QStringLiteral("qipc_sharedmemory_") + letters
        + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Makes files in the folder until two of them share the device and the low 16 bits of the inode; their
// paths, or none.
QStringList filesOfOneSystemKey(const QString &folder)
{
    QHash<quint64, QString> seen;
    for (int i = 0; i <= 0x10000; ++i) {
        const QString path = QDir(folder).filePath(QString::number(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.close();
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        const quint64 key = (quint64(info.st_dev & 0xff) << 16) | (info.st_ino & 0xffff);
        if (seen.contains(key))
            return { seen.value(key), path };
        seen.insert(key, path);
    }
    return {};
}

} // namespace

class TestPlayerTempFolders : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;

private slots:
    void cleanup() { endPlayers(m_players, QDir(m_dir.path())); }

    void playersInOwnTempFoldersAllStart()
    {
        constexpr int Players = 20;
        const QString scratch = QDir(m_dir.path()).filePath(QStringLiteral("scratch"));
        QVERIFY(QDir().mkpath(scratch));
        const QStringList twins = filesOfOneSystemKey(scratch);
        QCOMPARE(twins.size(), 2);
        QStringList folders;
        for (int i = 0; i < Players; ++i) {
            const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("tmp%1").arg(i));
            QVERIFY(QDir().mkpath(folder));
            if (i < twins.size())
                QVERIFY(QFile::rename(twins.at(i), QDir(folder).filePath(qtKeyFileName())));
            folders << folder;
            QProcess *player = new QProcess;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TMPDIR"), folder);
            player->setProcessEnvironment(environment);
            player->setProgram(QStringLiteral(VISTRELA_PROGRAM));
            player->setArguments({ QStringLiteral("--withoutSplashScreen"), QStringLiteral("--noSilent") });
            player->setStandardErrorFile(QDir(m_dir.path()).filePath(QStringLiteral("player%1.txt").arg(i)));
            player->setStandardOutputFile(QProcess::nullDevice());
            player->start();
            m_players << player;
        }
        // each window listens in its own temp folder once it is up
        const auto listening = [&](int i) {
            return QFileInfo::exists(QDir(folders.at(i)).filePath(QStringLiteral("JovServer_WID000000001")));
        };
        QStringList ended;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                ended.clear();
                int up = 0;
                for (int i = 0; i < Players; ++i) {
                    if (m_players.at(i)->state() == QProcess::NotRunning)
                        ended << QStringLiteral("%1 (code %2)").arg(i).arg(m_players.at(i)->exitCode());
                    else if (listening(i))
                        ++up;
                }
                return !ended.isEmpty() || up == Players;
            }(),
            180000);
        QVERIFY2(ended.isEmpty(), qPrintable(QStringLiteral("ended: ") + ended.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestPlayerTempFolders)
#include "tst_player_tempfolders.moc"
