#include "JovConfig.h"
#include "JovDatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using Pyra::JovConfig;
using Pyra::JovDatabase;

namespace {

int storedDuration()
{
    QSqlDatabase db = JovDatabase::getDatabase();
    bool found = false;
    const QVariantMap row
        = JovDatabase::loadAndGetParamsFromDataBase(db, QStringLiteral("WID000000001"), nullptr, &found);
    db.close();
    return QJsonDocument::fromJson(row.value(QStringLiteral("Content")).toByteArray())
        .object()
        .value(QStringLiteral("Duration"))
        .toInt(-1);
}

} // namespace

class TestJovConfigLocked : public QObject
{
    Q_OBJECT
private slots:
    void startWhileAnotherProcessHoldsTheDatabase();
};

void TestJovConfigLocked::startWhileAnotherProcessHoldsTheDatabase()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        JovConfig first;
        first.setDirPath(dir.path());
        QVERIFY(first.load());
        first.setDuration(4242);
        QVERIFY(first.save());
    }
    QCOMPARE(storedDuration(), 4242);

    QProcess holder;
    holder.start(QStringLiteral(JOVDATABASE_WRITER), { dir.filePath(QStringLiteral("AppConfig.db")), "hold" });
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    // the start-up read waits out the busy timeout and fails: that is no success
    JovConfig config;
    config.setDirPath(dir.path());
    QString message;
    QVERIFY(!config.load(&message));
    QVERIFY(!message.isEmpty());

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitCode(), 0);

    // values that were never read from the row do not replace it
    message.clear();
    QVERIFY(!config.save(&message));
    QVERIFY(!message.isEmpty());
    QCOMPARE(storedDuration(), 4242);

    // once the row has been read, saving works again
    QVERIFY(config.load());
    QCOMPARE(config.duration(), 4242);
    config.setDuration(5000);
    QVERIFY(config.save());
    QCOMPARE(storedDuration(), 5000);
}

QTEST_MAIN(TestJovConfigLocked)
#include "tst_jovconfiglocked.moc"
