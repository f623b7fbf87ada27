#include "JovConfig.h"
#include "JovDatabase.h"
#include "StoredRow.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovConfig;
using Pyra::JovDatabase;
using namespace StoredRow;

namespace {

const QRect StoredRect(123, 45, 555, 444);

} // namespace

class TestJovConfigLocked : public QObject
{
    Q_OBJECT
private slots:
    void startWhileAnotherProcessHoldsTheDatabase();
    void changeBeforeTheFirstReadIsKept();
    void pendingWriteIsWrittenOnce();

private:
    // one database file for the process: each thread's connection keeps the file it was made for
    QTemporaryDir m_dir;

    // The main row with a display time of 4242 ms and StoredRect.
    void storeRow()
    {
        QVERIFY(m_dir.isValid());
        JovConfig first;
        first.setDirPath(m_dir.path());
        QVERIFY(first.load());
        first.setDuration(4242);
        first.setWindowRect(StoredRect);
        QVERIFY(first.save());
    }

    // The writer program holds the database exclusively until its standard input ends.
    void holdDatabase(QProcess &holder)
    {
        holder.start(QStringLiteral(JOVDATABASE_WRITER), { m_dir.filePath(QStringLiteral("AppConfig.db")), "hold" });
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    }
};

void TestJovConfigLocked::startWhileAnotherProcessHoldsTheDatabase()
{
    QTemporaryDir &dir = m_dir;
    storeRow();
    QCOMPARE(storedDuration(), 4242);
    const QVariantMap stored = storedRow();

    QProcess holder;
    holdDatabase(holder);
    // the look that the later reads take first does not wait for the lock
    const QString file = dir.filePath(QStringLiteral("AppConfig.db"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!JovDatabase::readableNow(file));
    QVERIFY(clock.elapsed() < JovDatabase::BusyTimeoutMs / 2);

    // the start-up read waits out the busy timeout and fails: that is no success
    JovConfig config;
    config.setDirPath(dir.path());
    QString message;
    QVERIFY(!config.load(&message));
    QVERIFY(!message.isEmpty());

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY(JovDatabase::readableNow(file));

    // values that were never read from the row replace no part of it
    QCOMPARE(config.windowRect(), QRect(100, 100, 800, 600));
    message.clear();
    QVERIFY(!config.save(&message));
    QVERIFY(!message.isEmpty());
    message.clear();
    QVERIFY(!config.saveWindowInfo(&message));
    QVERIFY(!message.isEmpty());
    QVERIFY(!config.saveWindowName());
    QVERIFY(!config.saveAutoStart());
    QCOMPARE(storedRow(), stored);

    // the record reads again by itself and takes the stored values
    QTRY_COMPARE_WITH_TIMEOUT(config.windowRect(), StoredRect, 15000);
    QCOMPARE(config.duration(), 4242);
    QCOMPARE(storedRow(), stored);

    // once the row has been read, saving works again
    config.setDuration(5000);
    QVERIFY(config.save());
    QCOMPARE(storedDuration(), 5000);
    QCOMPARE(storedRect(), StoredRect);
}

// The record could not read its row, since another process holds the database, when a request moves
// the window: no save waits for the lock, and once it is gone the first read keeps the new rectangle
// over the stored one, takes the rest of the row and stores the rectangle.
void TestJovConfigLocked::changeBeforeTheFirstReadIsKept()
{
    QTemporaryDir &dir = m_dir;
    storeRow();
    QProcess holder;
    holdDatabase(holder);

    JovConfig config;
    config.setDirPath(dir.path());
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!config.loadFromDataBase(nullptr, true, false));
    const QRect requested(50, 60, 500, 350);
    config.setWindowRect(requested);
    QVERIFY(!config.saveWindowInfo());
    QVERIFY(!config.save());
    QVERIFY(config.writePending());
    const qint64 took = clock.elapsed();
    qInfo("a read and two saves while the database is held: %lld ms", took);
    QVERIFY(took < 1000);

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(storedRect(), requested, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!config.writePending(), 5000);
    QCOMPARE(config.windowRect(), requested);
    QCOMPARE(config.duration(), 4242);
    QCOMPARE(storedDuration(), 4242);
}

// The record has read its row; a partial and a full save meet the lock. Once it is gone the waiting
// columns are written in one write, and nothing more follows.
void TestJovConfigLocked::pendingWriteIsWrittenOnce()
{
    QTemporaryDir &dir = m_dir;
    storeRow();
    JovConfig config;
    config.setDirPath(dir.path());
    QVERIFY(config.load());
    QProcess holder;
    holdDatabase(holder);
    const QRect requested(50, 60, 500, 350);
    config.setWindowRect(requested);
    QVERIFY(!config.saveWindowInfo());
    config.setDuration(6100);
    QVERIFY(!config.save());
    QVERIFY(config.writePending());
    QCOMPARE(config.writeTrouble(), JovDatabase::Trouble::Held);

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QTRY_COMPARE_WITH_TIMEOUT(storedRect(), requested, 15000);
    QCOMPARE(storedDuration(), 6100);
    QVERIFY(!config.writePending());
    const QVariant written = storedRow().value(QStringLiteral("UpdateTime"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 4000) {
        QCOMPARE(storedRow().value(QStringLiteral("UpdateTime")), written);
        QTest::qWait(100);
    }
    QCOMPARE(config.writeTrouble(), JovDatabase::Trouble::None);
}

QTEST_MAIN(TestJovConfigLocked)
#include "tst_jovconfiglocked.moc"
