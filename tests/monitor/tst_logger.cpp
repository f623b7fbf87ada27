/*
 * Tests the daily log file written through LoggerAsync and the clearing of old files by Logger.
 * LoggerAsync takes lines on the calling thread and its writer puts them in the file later, so
 * tests poll the file or wait for finished(), which comes after the queued lines are written. The
 * order is initialize(), start(), quit(), with lines allowed before the start and during a stop.
 * init() gives each test function and data row an empty data folder.
 */
#include "Logger.h"
#include "LoggerAsync.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A negative count gives a day ahead: dayName(-1) is tomorrow's file.
QString dayName(int daysBack)
{
    return Logger::fileNameOf(QDate::currentDate().addDays(-daysBack));
}

// A missing file reads as empty, so a test that needs the file to exist checks that apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private:
    QString todayFile() const
    {
        return QDir(m_data->path()).filePath(QStringLiteral("ProcMon_Logs/") + dayName(0));
    }

    // Starts a front end, sends the lines, quits it and waits until it has finished.
    void writeAndQuit(const QStringList &lines)
    {
        LoggerAsync logger(m_data->path(), nullptr);
        QVERIFY(logger.initialize());
        logger.start();
        for (const QString &line : lines)
            logger.addMessage(line);
        // Made before quit(), since a spy misses signals sent before it exists.
        QSignalSpy finished(&logger, &LoggerAsync::finished);
        logger.quit();
        QVERIFY(finished.wait(3000));
    }

    QScopedPointer<QTemporaryDir> m_data;

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous QTemporaryDir and with it the folder of the
        // test before.
        m_data.reset(new QTemporaryDir);
        QVERIFY(m_data->isValid());
    }

    void linesOfOneIntervalInOrder()
    {
        const QStringList lines = {QStringLiteral("2026-12-15 10:00 [Info] first"),
                                   QStringLiteral("2026-12-15 10:00 [Warning] zweite Zeile äöü"),
                                   QStringLiteral("2026-12-15 10:00 [Error] 三番目"),
                                   QStringLiteral("2026-12-15 10:00 [Info] fourth"),
                                   QStringLiteral("2026-12-15 10:00 [Info] fifth")};
        LoggerAsync logger(m_data->path(), nullptr);
        QVERIFY(logger.initialize());
        QCOMPARE(logger.logFolderPath(), QDir(m_data->path()).filePath(QStringLiteral("ProcMon_Logs")));
        logger.start();
        for (const QString &line : lines)
            logger.addMessage(line);

        // The last line ends in a line break as well, so a later writer can append directly.
        const QByteArray expected = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        QTRY_COMPARE_WITH_TIMEOUT(readAll(todayFile()), expected, 3000);
        // Equal counts of line breaks and newline characters show that no newline lacks its
        // carriage return; the file was found equal to expected, so this holds for it too.
        QCOMPARE(expected.count("\r\n"), lines.size());
        QCOMPARE(expected.count('\n'), lines.size());
        QVERIFY(!expected.startsWith("\xEF\xBB\xBF"));

        QSignalSpy finished(&logger, &LoggerAsync::finished);
        logger.quit();
        QVERIFY(finished.wait(3000));
    }

    void secondWriterAppends()
    {
        writeAndQuit({QStringLiteral("one"), QStringLiteral("two")});
        writeAndQuit({QStringLiteral("three")});
        QCOMPARE(readAll(todayFile()), QByteArray("one\r\ntwo\r\nthree\r\n"));
    }

    void quitWritesQueuedLinesBeforeFinished()
    {
        LoggerAsync logger(m_data->path(), nullptr);
        QVERIFY(logger.initialize());
        // sent before the thread runs: delivered once it does
        logger.addMessage(QStringLiteral("before start"));
        logger.start();
        logger.addMessage(QStringLiteral("last words"));
        QByteArray atFinish;
        // Reads the file at the moment of the signal; reading after the wait would not show that
        // the lines were there in time.
        connect(&logger, &LoggerAsync::finished, this, [&] { atFinish = readAll(todayFile()); });
        QSignalSpy finished(&logger, &LoggerAsync::finished);
        logger.quit();
        QVERIFY(finished.wait(3000));
        QCOMPARE(atFinish, QByteArray("before start\r\nlast words\r\n"));
    }

    void stopThenStartResumes()
    {
        LoggerAsync logger(m_data->path(), nullptr);
        QVERIFY(logger.initialize());
        logger.start();
        // The writer creates the file on starting, before a line is sent, so the empty result
        // after the stop means an empty file and not a missing one.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(todayFile()), 3000);
        logger.stop();
        logger.addMessage(QStringLiteral("while stopped"));
        // Gives a writer that had not stopped the time to write the line.
        QTest::qWait(1200);
        QCOMPARE(readAll(todayFile()), QByteArray());

        logger.start();
        logger.addMessage(QStringLiteral("after restart"));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(todayFile()), QByteArray("while stopped\r\nafter restart\r\n"), 3000);
        QSignalSpy finished(&logger, &LoggerAsync::finished);
        logger.quit();
        QVERIFY(finished.wait(3000));
    }

    void destroyedWhileRunningEndsTheThread()
    {
        {
            // The block runs the destructor without a quit(). It has to wait for the thread,
            // because the file is read right after it.
            LoggerAsync logger(m_data->path(), nullptr);
            QVERIFY(logger.initialize());
            logger.start();
            logger.addMessage(QStringLiteral("kept"));
        }
        QCOMPARE(readAll(todayFile()), QByteArray("kept\r\n"));
    }

    void removal_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("kept");

        // Days 20 to 32 are 13 names, one short of the count at which clearing begins.
        QStringList thirteenOld;
        for (int days = 20; days < 33; ++days)
            thirteenOld << dayName(days);
        QTest::newRow("13 old files stay") << thirteenOld << thirteenOld;

        // Days 0 to 11 with 13 and 14 make 14 files, which is enough for clearing. The age limit
        // lies between the last two: 13 days back stays and 14 goes.
        QStringList fourteen;
        for (int days = 0; days < 12; ++days)
            fourteen << dayName(days);
        fourteen << dayName(13) << dayName(14);
        QStringList fourteenKept = fourteen;
        fourteenKept.removeAll(dayName(14));
        QTest::newRow("14 files: 14 days back goes, 13 stays") << fourteen << fourteenKept;

        QStringList many = fourteen;
        many << dayName(15) << dayName(100) << dayName(-1);
        QStringList manyKept = fourteenKept;
        manyKept << dayName(-1);
        QTest::newRow("only the old ones go") << many << manyKept;

        // The undated name raises the count to 14, so the 13 old files go; without a readable date
        // it cannot be judged old itself.
        const QString undated = QStringLiteral("ProcMonLog_not-a-date.txt");
        QTest::newRow("undated name counts and stays") << (QStringList(thirteenOld) << undated)
                                                       << QStringList{undated};
        QTest::newRow("other names do not count")
            << (QStringList(thirteenOld) << QStringLiteral("other_2000-01-01.txt")
                                         << QStringLiteral("ProcMonLog_2000-01-01.log"))
            << (QStringList(thirteenOld) << QStringLiteral("other_2000-01-01.txt")
                                         << QStringLiteral("ProcMonLog_2000-01-01.log"));
    }

    void removal()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, kept);

        // Used directly without a thread, so removeExpiredLog() has done its work when it returns.
        Logger writer(m_data->path(), nullptr);
        QVERIFY(writer.initialize());
        QDir folder(writer.logFolderPath());
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // a folder named like a log file is neither counted nor removed
        QVERIFY(folder.mkdir(dayName(40)));

        writer.removeExpiredLog();

        QStringList left = folder.entryList(QDir::Files, QDir::Name);
        kept.sort();
        QCOMPARE(left, kept);
        QVERIFY(QFileInfo(folder.filePath(dayName(40))).isDir());
    }

    void removalRunsOncePerDay()
    {
        Logger writer(m_data->path(), nullptr);
        QVERIFY(writer.initialize());
        // Finds an empty folder but still uses up the day's run, so the 20 old files made below
        // survive the second call.
        writer.removeExpiredLog();
        QDir folder(writer.logFolderPath());
        for (int days = 20; days < 40; ++days) {
            QFile file(folder.filePath(dayName(days)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        writer.removeExpiredLog();
        QCOMPARE(folder.entryList(QDir::Files).size(), 20);
    }

    void initialize_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<bool>("ok");
        QTest::newRow("missing parents are made") << QString() << true;
        QTest::newRow("plain file in place of the folder") << QStringLiteral("deep/data/ProcMon_Logs") << false;
        QTest::newRow("plain file in place of a parent") << QStringLiteral("deep") << false;
    }

    void initialize()
    {
        QFETCH(QString, blocker);
        QFETCH(bool, ok);
        if (!blocker.isEmpty()) {
            const QFileInfo blockerInfo(m_data->filePath(blocker));
            // For the blocker deep this is the temporary folder itself, which mkpath() accepts as
            // already there.
            QVERIFY(QDir().mkpath(blockerInfo.path()));
            QFile file(blockerInfo.filePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        LoggerAsync logger(m_data->filePath(QStringLiteral("deep/data")), nullptr);
        QCOMPARE(logger.initialize(), ok);
        QCOMPARE(QFileInfo(logger.logFolderPath()).isDir(), ok);
    }
};

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"
