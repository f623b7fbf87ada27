// The real player's save on the way out: a sub window whose row was deleted while it ran leaves it
// deleted, whether QUIT or SIGTERM ends it; a database held by another program from before the start
// costs the quit at most its wait, and the quit says in one line why nothing was saved.
#include "JovConfig.h"
#include "JovIpcCommand.h"
#include "PlayerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using namespace Pyra;
using namespace PlayerProcess;

namespace {

const QString MainId = QStringLiteral("WID000000001");

QString databasePath()
{
    return QDir(dataFolder()).filePath(QStringLiteral("AppConfig.db"));
}

// Runs one statement on a connection of its own, as another program would.
bool execute(const QString &statement, const QString &id, int *count = nullptr)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(databasePath());
        if (db.open()) {
            QSqlQuery query(db);
            done = query.prepare(statement);
            query.bindValue(QStringLiteral(":Id"), id);
            done = done && query.exec();
            if (done && count)
                *count = query.next() ? query.value(0).toInt() : -1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return done;
}

int rowCount(const QString &id)
{
    int count = -1;
    execute(QStringLiteral("SELECT COUNT(*) FROM AppConfig_TBL WHERE Id=:Id"), id, &count);
    return count;
}

QRect rectOf(const QString &id)
{
    JovConfig config;
    config.setDirPath(dataFolder());
    QSqlDatabase db = config.getDataBaseObject();
    bool found = false;
    const QVariantMap row = config.loadAndGetParamsFromDataBase(db, id, nullptr, &found);
    db.close();
    const QJsonObject rect
        = QJsonDocument::fromJson(row.value(QStringLiteral("Windows")).toByteArray()).object().value("Rect").toObject();
    return found ? QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                       rect.value("height").toInt())
                 : QRect();
}

QString text(const QRect &rect)
{
    return JovIpcCommand::rectToString(rect);
}

} // namespace

class TestPlayerQuit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<QProcess *> m_players;
    QProcess *m_holder = nullptr;

    QString playerOutput(int index) const
    {
        QFile file(QDir(m_dir.path()).filePath(QStringLiteral("player%1.txt").arg(index)));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private slots:
    void cleanup()
    {
        endHolder(m_holder);
        endPlayers(m_players, QDir(m_dir.path()));
        QFile::remove(databasePath());
    }

    // A running sub window takes a new rectangle; then its row is deleted from outside (or, for the
    // control, left alone); QUIT or SIGTERM ends it.
    void deletedSubRowStaysDeleted_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("byQuit");
        QTest::newRow("deleted, QUIT") << true << true;
        QTest::newRow("deleted, SIGTERM") << true << false;
        QTest::newRow("kept, QUIT") << false << true;
        QTest::newRow("kept, SIGTERM") << false << false;
    }

    void deletedSubRowStaysDeleted()
    {
        QFETCH(bool, deleted);
        QFETCH(bool, byQuit);
        // the main window's row, and a sub window's as another program (or the main window) makes it
        JovConfig record;
        record.setDirPath(dataFolder());
        QVERIFY(record.load());
        const QString subId = QStringLiteral("WID000000011");
        QVERIFY(execute(QStringLiteral("INSERT INTO AppConfig_TBL (Id, Enabled, Name) VALUES (:Id, 1, 'Sub')"), subId));
        QCOMPARE(rowCount(subId), 1);

        QProcess *player = startPlayer(m_players, QDir(m_dir.path()), { QStringLiteral("--id"), subId });
        QVERIFY(waitForServer(subId, 60000));
        const QRect changed(70, 80, 420, 310);
        QCOMPARE(request(subId, JovIpcCommand::Cmd_SetRect, text(changed)), JovIpcCommand::Param_ACT);
        QTRY_COMPARE_WITH_TIMEOUT(text(rectOf(subId)), text(changed), 20000);
        if (deleted) {
            QVERIFY(execute(QStringLiteral("DELETE FROM AppConfig_TBL WHERE Id=:Id"), subId));
            QCOMPARE(rowCount(subId), 0);
        }
        if (byQuit)
            QCOMPARE(request(subId, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        else
            QCOMPARE(::kill(pid_t(player->processId()), SIGTERM), 0);
        QVERIFY(player->waitForFinished(60000));
        QCOMPARE(player->exitStatus(), QProcess::NormalExit);
        QCOMPARE(rowCount(subId), deleted ? 0 : 1);
        if (!deleted)
            QCOMPARE(text(rectOf(subId)), text(changed));
    }

    // Another program holds the database from before the start: the window starts, takes SET_RECT,
    // and QUIT ends it after at most 10 s of waiting for the database (16 s in all leaves a loaded
    // machine room for the rest of the way out; the whole row written twice took over 21 s), with
    // one line on its error output that names the holder.
    void heldDatabaseQuitEndsInTime()
    {
        QVERIFY(prepareMainWindow(QDir(m_dir.path()), QRect(100, 100, 400, 300), 5000));
        m_holder = new QProcess(this);
        m_holder->start(QStringLiteral(JOVDATABASE_WRITER), { databasePath(), QStringLiteral("hold") });
        QVERIFY(m_holder->waitForReadyRead(20000));
        QCOMPARE(m_holder->readLine().trimmed(), QByteArray("locked"));

        QProcess *player = startPlayer(m_players, QDir(m_dir.path()));
        // the server answers once the first read has given up
        QVERIFY(waitForServer(MainId, 60000));
        QCOMPARE(request(MainId, JovIpcCommand::Cmd_SetRect, text(QRect(60, 70, 400, 300))), JovIpcCommand::Param_ACT);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(request(MainId, JovIpcCommand::Cmd_Quit), JovIpcCommand::Param_ACT);
        QVERIFY(player->waitForFinished(60000));
        const qint64 quitMs = clock.elapsed();
        qInfo("QUIT to exit with the database held: %lld ms", quitMs);
        QVERIFY2(quitMs <= 16000, qPrintable(QString::number(quitMs)));
        const QStringList lines = playerOutput(0).split(QLatin1Char('\n')).filter(QStringLiteral("not saved on quitting"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("another program holds the settings database")),
            qPrintable(lines.first()));
        QVERIFY2(lines.first().count(QLatin1Char('(')) == 0, qPrintable(lines.first()));
    }
};

QTEST_MAIN(TestPlayerQuit)
#include "tst_player_quit.moc"
