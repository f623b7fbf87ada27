/*
 * Two writer processes are run against one new database file at once, and the file is then read
 * back here. Each writer prints the ids it reserved, so its output can be checked against the rows
 * it left behind.
 */
#include "JovDatabase.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

using Pyra::JovDatabase;

class TestJovDatabaseProcesses : public QObject
{
    Q_OBJECT
private slots:
    void twoProcessesWriteAtOnce();
};

void TestJovDatabaseProcesses::twoProcessesWriteAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("AppConfig.db");
    JovDatabase::setDatabaseFile(path);
    QString message;
    // both processes find no table and create it at the same moment

    const int rounds = 150;
    const QStringList ids { "WID000000001", "WID000000002" };
    QList<QProcess *> processes;
    // Each process gets its own id, so the two compete for the file and table but not for the same
    // row.
    for (const QString &id : ids) {
        auto *process = new QProcess(this);
        process->setProgram(QStringLiteral(JOVDATABASE_WRITER));
        process->setArguments({ path, id, QString::number(rounds) });
        processes << process;
    }
    // Started in a loop of their own, after all are set up, so that their runs overlap.
    for (QProcess *process : processes)
        process->start();
    QStringList reserved;
    for (QProcess *process : processes) {
        QVERIFY(process->waitForFinished(90000));
        QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
            process->readAllStandardError().constData());
        reserved << QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // One reserved id is expected per ten rounds: 2 * 150 / 10 = 30 for both writers.
    QCOMPARE(reserved.size(), 2 * rounds / 10);
    // removeDuplicates returns how many entries it dropped, so 0 means no id was handed out twice.
    QCOMPARE(reserved.removeDuplicates(), 0);
    QSqlDatabase db = JovDatabase::getDatabase();
    for (const QString &id : ids) {
        bool found = false;
        const QVariantMap row = JovDatabase::loadAndGetParamsFromDataBase(db, id, &message, &found);
        QVERIFY2(found, qPrintable(message));
        // Rounds count from 0, so the last write leaves "WID000000001-149".
        QCOMPARE(row.value("Name").toString(), QString("%1-%2").arg(id).arg(rounds - 1));
    }
    QVERIFY(db.isOpen() || db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT COUNT(*) FROM AppConfig_TBL WHERE Enabled=0"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), reserved.size());
}

QTEST_GUILESS_MAIN(TestJovDatabaseProcesses)
#include "tst_jovdatabaseprocesses.moc"
