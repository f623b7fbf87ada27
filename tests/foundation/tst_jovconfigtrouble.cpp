// Writes of a window's settings row that the disk does not take at once: a database removed (file,
// folder or table) is made again with the whole row the record holds, a file that is no database is
// neither written over nor called held, a failed write waits and lands once the way is clear, with one
// line when saving starts failing and one when it works again, and the save at quit says plainly what
// it could not store and starts no retry.
#include "JovConfig.h"
#include "JovDatabase.h"
#include "StoredRow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using Pyra::JovConfig;
using Pyra::JovDatabase;
using namespace StoredRow;

namespace {

const QString MainId = QStringLiteral("WID000000001");
const QRect StoredRect(123, 45, 555, 444);
const QRect NewRect(7, 8, 300, 200);

QStringList g_messages;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}


int linesWith(const QString &text)
{
    int count = 0;
    for (const QString &message : std::as_const(g_messages))
        count += message.contains(text) ? 1 : 0;
    return count;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

using Removal = std::function<bool(const QString &folder, const QString &file)>;

} // namespace

Q_DECLARE_METATYPE(Removal)

class TestJovConfigTrouble : public QObject
{
    Q_OBJECT

private:
    // one database file for the process: each thread's connection keeps the file it was made for
    QTemporaryDir m_dir;

    [[nodiscard]] QString folder() const { return m_dir.filePath(QStringLiteral("data")); }
    [[nodiscard]] QString file() const { return QDir(folder()).filePath(QStringLiteral("AppConfig.db")); }

    // The record has read its row (duration 7777, StoredRect) and holds NewRect, not yet stored.
    void prepare(JovConfig &config)
    {
        config.setDirPath(folder());
        QVERIFY(config.load());
        config.setDuration(7777);
        config.setWindowRect(StoredRect);
        QVERIFY(config.save());
        config.setWindowRect(NewRect);
        QCOMPARE(storedRect(), StoredRect);
    }

    static bool anyTimerActive(const QObject &object)
    {
        for (const QTimer *timer : object.findChildren<QTimer *>()) {
            if (timer->isActive())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        JovDatabase::setDatabaseFile(file());
    }

    void init()
    {
        JovDatabase::getDatabase().close();
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        g_messages.clear();
    }

    void cleanup() { qInstallMessageHandler(nullptr); }

    // The database goes while the window runs: the next write, or the read that the changed file
    // brings, puts the whole row back, the groups nobody changed since included.
    void removedDatabaseIsMadeAgainWhole_data()
    {
        QTest::addColumn<Removal>("removal");
        QTest::addColumn<bool>("byRead");
        const Removal file = [](const QString &, const QString &path) { return QFile::remove(path); };
        const Removal folder = [](const QString &dir, const QString &) { return QDir(dir).removeRecursively(); };
        const Removal table = [](const QString &, const QString &) {
            QSqlDatabase db = JovDatabase::getDatabase();
            QSqlQuery query(db);
            const bool done = query.exec(QStringLiteral("DROP TABLE AppConfig_TBL"));
            query.finish();
            db.close();
            return done;
        };
        const Removal emptied = [](const QString &, const QString &path) { return writeFile(path, QByteArray()); };
        QTest::newRow("file, then a write") << file << false;
        QTest::newRow("folder, then a write") << folder << false;
        QTest::newRow("table, then a write") << table << false;
        QTest::newRow("file emptied, then a write") << emptied << false;
        QTest::newRow("file, then a read") << file << true;
        QTest::newRow("folder, then a read") << folder << true;
        QTest::newRow("table, then a read") << table << true;
    }

    void removedDatabaseIsMadeAgainWhole()
    {
        QFETCH(Removal, removal);
        QFETCH(bool, byRead);
        JovConfig config;
        prepare(config);
        QVERIFY(config.saveWindowName()); // leaves the thread's connection open on the file
        QVERIFY(removal(folder(), file()));
        if (byRead) {
            QVERIFY(!config.loadFromDataBase(nullptr, false, false));
            QTRY_COMPARE_WITH_TIMEOUT(storedRect(), NewRect, 5000);
        } else if (QFileInfo::exists(file()) && JovDatabase::beingWritten(file())) {
            // a file without the table that changed a moment ago may be a copy being put back: the
            // row goes in once the file has kept still
            QVERIFY(!config.saveWindowInfo());
            QCOMPARE(config.writeTrouble(), JovDatabase::Trouble::Held);
            QTRY_COMPARE_WITH_TIMEOUT(storedRect(), NewRect, JovDatabase::StillMs + JovConfig::WriteRetryFirstMs + 5000);
        } else {
            QVERIFY(config.saveWindowInfo());
            QCOMPARE(storedRect(), NewRect);
        }
        QCOMPARE(storedDuration(), 7777);
        QTRY_VERIFY(!config.writePending());
        QCOMPARE(config.writeTrouble(), JovDatabase::Trouble::None);
    }

    // A settings file that SQLite does not read as a database: never written over, never called held;
    // the write waits, one line says why. Once the database is back, a write of another column goes
    // in first, the waiting one at the next try, and then one line says that saving works again.
    void fileThatIsNoDatabase()
    {
        JovConfig config;
        prepare(config);
        qInstallMessageHandler(keepMessage);
        QFile database(file());
        QVERIFY(database.open(QIODevice::ReadOnly));
        const QByteArray good = database.readAll();
        database.close();
        const QByteArray garbage(4096, 'x');
        QVERIFY(writeFile(file(), garbage));
        QString message;
        QVERIFY(!config.saveWindowInfo(&message));
        QVERIFY2(!message.contains(QLatin1String("holds")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("not a database")), qPrintable(message));
        QCOMPARE(config.writeTrouble(), JovDatabase::Trouble::NotADatabase);
        QVERIFY(config.writePending());
        // the tries after 1, 2 and 4 s fail too, without another line
        QTest::qWait(7500);
        QCOMPARE(linesWith(QStringLiteral("cannot be saved at the moment: the settings file is not a database")), 1);
        QCOMPARE(linesWith(QStringLiteral("holds")), 0);
        QFile stored(file());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), garbage);
        stored.close();

        QVERIFY(writeFile(file(), good));
        config.setName(QStringLiteral("Lobby"));
        QVERIFY(config.saveWindowName());
        QVERIFY(config.writePending());
        QCOMPARE(linesWith(QStringLiteral("The settings are saved again")), 0);
        QTRY_COMPARE_WITH_TIMEOUT(storedRect(), NewRect, JovConfig::WriteRetryFirstMs + 5000);
        QCOMPARE(storedRow().value(QStringLiteral("Name")).toString(), QStringLiteral("Lobby"));
        QCOMPARE(storedDuration(), 7777);
        QTRY_VERIFY(!config.writePending());
        QCOMPARE(config.writeTrouble(), JovDatabase::Trouble::None);
        QCOMPARE(linesWith(QStringLiteral("The settings are saved again")), 1);
    }

    // The save at quit that the disk does not take: the message names the reason and the settings it
    // could not store, promises nothing, and no retry is left running.
    void quitThatCannotSave()
    {
        JovConfig config;
        prepare(config);
        config.setDuration(9000);
        QVERIFY(writeFile(file(), QByteArray(4096, 'x')));
        QString message;
        QVERIFY(!config.writeBeforeQuit(&message));
        QVERIFY2(message.contains(QLatin1String("not a database")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("Windows.Rect")), qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("Content.Duration")), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("Basic")), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("saved once")) && !message.contains(QLatin1String("as soon as")),
            qPrintable(message));
        QVERIFY(!anyTimerActive(config));
        // a later write of the ending process starts none either
        QVERIFY(!config.saveWindowInfo());
        QVERIFY(!anyTimerActive(config));
    }
};

QTEST_MAIN(TestJovConfigTrouble)
#include "tst_jovconfigtrouble.moc"
