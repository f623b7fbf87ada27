/*
 * Drives the process-wide logger through starts and stops and reads the day file back from disk to
 * see what was written. While logging is on the logger object lives in a thread of its own, and
 * after a stop it is back in the main thread, which is how the helpers tell that a stop is
 * complete. Writing is asynchronous, so most checks poll the file. The tests share the logger, its
 * base folder and the day file, so they remove the file first and leave logging off.
 */
#include "JovCom.h"
#include "JovLog.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using Pyra::JovLog;

namespace {

// Returns an empty list when the file can't be opened. The newline that ends the last line gives
// one empty piece after it, which is dropped: "a\nb\n" splits into three pieces and yields two
// lines.
QStringList dayFileLines()
{
    QFile file(JovLog::instance()->logFilePath(false));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Text of every line of the given level name.
QStringList textsOf(const QString &level)
{
    QStringList texts;
    for (const QString &line : dayFileLines()) {
        // A line is time, bracketed level and text, parted by tabs. A raw tab inside the text
        // would make a fourth part and the line would be passed over; the logger's escaping of
        // tabs keeps the count at three.
        const QStringList parts = line.split('\t');
        if (parts.size() == 3 && parts[1] == '[' + level + ']')
            texts << parts[2];
    }
    return texts;
}

bool isLoggerHome()
{
    return JovLog::instance()->thread() == QThread::currentThread();
}

// started comes from the logger's new thread and may be emitted before the caller gets to wait
// for it, so count emissions instead of waiting for a further one.
void startLogging()
{
    // The spy has to exist before start is called, or an early emission would be missed. On a
    // timeout the macro returns from this helper only, and the calling test goes on.
    QSignalSpy started(JovLog::instance(), &JovLog::started);
    JovLog::start();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
}

void stopLogging()
{
    JovLog::stop();
    // Both conditions have to hold before the next start: logging is off and the object is back in
    // this thread. The wait also keeps this thread's events running.
    QTRY_VERIFY_WITH_TIMEOUT(isLoggerHome() && !JovLog::instance()->running(), 5000);
}

// Logs count numbered lines, prefix-0 to prefix-(count - 1), from a thread of its own.
class Writer : public QThread
{
public:
    Writer(const QString &prefix, int count) : m_prefix(prefix), m_count(count) { }
    void run() override
    {
        for (int i = 0; i < m_count; ++i)
            JovLog::info(QStringLiteral("%1-%2").arg(m_prefix).arg(i));
    }

private:
    QString m_prefix;
    int m_count;
};

// Returns the 2 * count texts the two writers logged, as A-0, B-0, A-1 and so on. The real order
// in the file depends on scheduling, so callers compare sorted lists or sizes. Both threads are
// joined before the return, as they live on this stack.
QStringList writeFromTwoThreads(const QString &tag, int count)
{
    Writer a(tag + "A", count), b(tag + "B", count);
    a.start();
    b.start();
    a.wait();
    b.wait();
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected << QStringLiteral("%1A-%2").arg(tag).arg(i) << QStringLiteral("%1B-%2").arg(tag).arg(i);
    return expected;
}

} // namespace

class TestJovLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void expiryPass();
    void linesWrittenOnlyWhileOn();
    void startFromAnotherThread();
    void startTwiceStartsOnce();
    void contentStartAndImmediateWrite();
    void levelNames_data();
    void levelNames();
    void lineFormat();
    void noFolderIsTheDefaultFolder();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();

private:
    QTemporaryDir m_base;
    QString m_folder;
};

void TestJovLog::initTestCase()
{
    Pyra::JovCom::setWid("WID000000001");
    QVERIFY(JovLog::defaultBaseDeirectoryPath().endsWith("com.morvane.Vistrela/Logs"));
    JovLog::setBaseDirectory(m_base.path());
    QCOMPARE(JovLog::wid(), QString("WID000000001"));
    // Day files go to a folder named after the wid below the base directory; expiryPass puts its
    // files there before logging has started.
    m_folder = m_base.filePath("WID000000001");
}

// A failed test function may leave logging on; switch it off so the next one starts clean.
void TestJovLog::cleanup()
{
    if (!JovLog::instance()->running() && isLoggerHome())
        return;
    JovLog::stop();
    QTest::qWaitFor([] { return isLoggerHome() && !JovLog::instance()->running(); }, 5000);
}

// The expiry pass runs once a day, so this must be the first test that starts logging.
void TestJovLog::expiryPass()
{
    const QDate today = QDate::currentDate();
    auto dayFile = [](const QDate &d) { return "logs_" + d.toString(Qt::ISODate) + ".log"; };
    // With 30 days of retention, a file exactly 30 days old stays and one of 31 days goes. The
    // other names must not be taken for day logs: 30 February is no date, the month and day lack
    // their zeros, or the first letter is a capital.
    const QStringList kept { dayFile(today.addDays(-30)), dayFile(today.addDays(-1)), "logs_2024-02-30.log",
                             "logs_2024-1-5.log", "Logs_2024-01-05.log", "notes.txt" };
    const QStringList expired { dayFile(today.addDays(-31)), dayFile(today.addDays(-400)) };
    for (const QString &name : kept + expired)
        QVERIFY(TestSupport::writeFile(m_folder + "/" + name, "x\n"));
    // One byte more than 1 MiB. The pass is expected to move this file over the older crash_b.log,
    // which the size check further down proves.
    QVERIFY(TestSupport::writeFile(m_folder + "/crash.log", QByteArray(1048577, 'c')));
    QVERIFY(TestSupport::writeFile(m_folder + "/crash_b.log", "old"));

    // Has to be set before the start, because the pass runs as part of it. The file checks below
    // don't poll: the pass must be over once started has been emitted.
    JovLog::setRetentionDays(30);
    startLogging();
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(m_folder + "/" + name), qPrintable(name));
    for (const QString &name : expired)
        QVERIFY2(!QFile::exists(m_folder + "/" + name), qPrintable(name));
    QVERIFY(!QFile::exists(m_folder + "/crash.log"));
    QCOMPARE(QFileInfo(m_folder + "/crash_b.log").size(), 1048577);

    // One notice for each of the two expired files; they reach the day file later than the
    // deletion, hence the polling.
    QTRY_COMPARE(textsOf("Notice").filter("Expired log file deleted").size(), 2);
    stopLogging();
}

void TestJovLog::linesWrittenOnlyWhileOn()
{
    // Earlier tests wrote to the same day file; their lines would upset the counts and the list of
    // notices.
    QFile::remove(JovLog::instance()->logFilePath(false));
    QThread *const home = QThread::currentThread();

    startLogging();
    QVERIFY(JovLog::instance()->thread() != home);
    const QStringList first = writeFromTwoThreads("on1", 200);
    // Waits for all 400 lines before stopping, so that the stop can't be what cuts any off.
    QTRY_COMPARE_WITH_TIMEOUT(textsOf("Information").size(), first.size(), 5000);
    stopLogging();

    // These 100 lines must be dropped, not kept back for the next start; the comparison of all
    // texts below would show them.
    writeFromTwoThreads("off", 50);

    startLogging();
    const QStringList second = writeFromTwoThreads("on2", 200);
    QTRY_COMPARE_WITH_TIMEOUT(textsOf("Information").size(), first.size() + second.size(), 5000);
    stopLogging();
    // Gives surplus lines time to turn up before the file is read for the exact comparison.
    QTest::qWait(600);

    QStringList written = textsOf("Information");
    QStringList expected = first + second;
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);

    static const QRegularExpression format(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\t\[(Information|Notice)\]\t.+$)");
    for (const QString &line : dayFileLines())
        QVERIFY2(format.match(line).hasMatch(), qPrintable(line));
    // Not sorted, unlike the texts above: the order of the start and end notices is part of the
    // check.
    QCOMPARE(textsOf("Notice"), QStringList({ "Logging started", "Logging will end", "Logging started",
                                              "Logging will end" }));
}

void TestJovLog::startFromAnotherThread()
{
    QFile::remove(JovLog::instance()->logFilePath(false));
    QSignalSpy started(JovLog::instance(), &JovLog::started);
    std::unique_ptr<QThread> caller(QThread::create([] { JovLog::start(); }));
    caller->start();
    QVERIFY(caller->wait(5000));
    // The calling thread has ended by now. This wait runs the main thread's events, so steps of
    // the start that are queued to it can be carried out.
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    QThread *const loggerThread = JovLog::instance()->thread();
    QVERIFY(loggerThread != QThread::currentThread());
    QVERIFY(loggerThread != caller.get());
    JovLog::info("from afar");
    QTRY_COMPARE(textsOf("Information"), QStringList({ "from afar" }));
    stopLogging();
}

void TestJovLog::startTwiceStartsOnce()
{
    QFile::remove(JovLog::instance()->logFilePath(false));
    QSignalSpy started(JovLog::instance(), &JovLog::started);
    JovLog::start();
    // The second start comes while the first may still be under way, the third once logging is on;
    // neither may emit started or log a notice again.
    JovLog::start();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    JovLog::start();
    QTest::qWait(700);
    QCOMPARE(started.count(), 1);
    QCOMPARE(textsOf("Notice"), QStringList({ "Logging started" }));

    // A start while a stop is pending keeps logging on.
    JovLog::stop();
    JovLog::start();
    // Long enough for the pending stop to take effect if the start had not cancelled it.
    QTest::qWait(700);
    QVERIFY(JovLog::instance()->running());
    JovLog::info("still on");
    QTRY_COMPARE(textsOf("Information"), QStringList({ "still on" }));
    stopLogging();
}

void TestJovLog::contentStartAndImmediateWrite()
{
    QFile::remove(JovLog::instance()->logFilePath(false));
    // Off: nothing is written.
    JovLog::info("x");
    JovLog::notice("x");
    JovLog::warn("x");
    JovLog::crit("x");
    // The immediate write obeys the main switch too: while logging is off, not even this creates
    // the file.
    JovLog::ImmediatelyWrite(JovLog::Level_Critical, "x");
    JovLog::stop();
    QTest::qWait(100);
    QVERIFY(!QFile::exists(JovLog::instance()->logFilePath(false)));

    startLogging();
    // The content switch holds back cStart but not ImmediatelyWrite, so "dropped" is missing from
    // the file while "immediate" is there.
    JovLog::setContentSwitchEnabled(false);
    JovLog::cStart("dropped");
    JovLog::ImmediatelyWrite(JovLog::Level_ContentStart, "immediate");
    JovLog::setContentSwitchEnabled(true);
    JovLog::cStart("accepted");
    JovLog::info("");
    JovLog::warn("warned");
    QTRY_COMPARE(textsOf("Content Start"), QStringList({ "immediate", "accepted" }));
    // Polling for the warning, which was logged after the empty information text, gives that text
    // time to arrive; the check that it left no line is then not merely too early.
    QTRY_COMPARE(textsOf("Warning"), QStringList({ "warned" }));
    QVERIFY(textsOf("Information").isEmpty());
    JovLog::setContentSwitchEnabled(false);
    stopLogging();
}

void TestJovLog::levelNames_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");
    QTest::newRow("1") << 1 << "Content Start" << QString::fromUtf8("コンテンツ開始");
    QTest::newRow("2") << 2 << "Information" << QString::fromUtf8("情報");
    QTest::newRow("3") << 3 << "Notice" << QString::fromUtf8("通知");
    QTest::newRow("4") << 4 << "Warning" << QString::fromUtf8("警告");
    QTest::newRow("5") << 5 << "Critical" << QString::fromUtf8("重大");
    // Numbers outside 1 to 5 get a name as well instead of an empty text.
    QTest::newRow("0") << 0 << "Unknown" << QString::fromUtf8("不明");
    QTest::newRow("9") << 9 << "Unknown" << QString::fromUtf8("不明");
}

void TestJovLog::levelNames()
{
    QFETCH(int, level);
    QFETCH(QString, english);
    QFETCH(QString, japanese);
    QCOMPARE(JovLog::levelToString(JovLog::Levels(level)), english);
    QVERIFY(TestSupport::installTranslation("ja"));
    QCOMPARE(JovLog::levelToString(JovLog::Levels(level)), japanese);
    // Later tests look for English level names in the file, so the Japanese ones must not stay
    // installed.
    TestSupport::installTranslation(QString());
}

void TestJovLog::lineFormat()
{
    QFile::remove(JovLog::instance()->logFilePath(false));
    // A missing window folder is created, with its parents, by the next line.
    QTemporaryDir other;
    JovLog::setBaseDirectory(other.filePath("a/b"));
    startLogging();
    JovLog::LogMessage message(JovLog::Level_Information, "Hello %1");
    message.time = QDateTime(QDate(2024, 5, 7), QTime(10, 15, 30));
    // Written directly with a fixed time, so the whole line is known beforehand. "%1" must come
    // out as it is: the text is not a pattern to be filled in.
    JovLog::instance()->p_write(message);
    stopLogging();
    const QStringList lines = dayFileLines();
    QVERIFY(JovLog::instance()->logFilePath(false).startsWith(other.filePath("a/b/WID000000001/logs_")));
    QVERIFY(lines.contains("2024-05-07T10:15:30\t[Information]\tHello %1"));
    // Restored before the temporary folder is deleted at the end of this function, so later tests
    // don't log into it.
    JovLog::setBaseDirectory(m_base.path());
}

// Settings without a log folder: the files go to the default folder, never to the working folder.
void TestJovLog::noFolderIsTheDefaultFolder()
{
    JovLog::setBaseDirectory(QString());
    QCOMPARE(JovLog::baseDirectory(), JovLog::defaultBaseDeirectoryPath());
    QVERIFY(JovLog::instance()->logFilePath(false).startsWith(JovLog::defaultBaseDeirectoryPath() + "/WID000000001/"));
    // Logging stays off while the default folder is set, so this test writes nothing there.
    JovLog::setBaseDirectory(m_base.path());
}

void TestJovLog::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("newline") << QStringLiteral("a\nb.png") << QStringLiteral("a\\nb.png");
    // Unescaped, this text would split in two, and the second half would read as a complete
    // Critical line with time, level and text.
    QTest::newRow("forged line") << QStringLiteral("x.png\n2024-05-07T10:15:30\t[Critical]\tfake")
                                 << QStringLiteral("x.png\\n2024-05-07T10:15:30\\t[Critical]\\tfake");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("a\\rb");
    QTest::newRow("escape and delete") << QStringLiteral("a\x1b[2Jb\x7f") << QStringLiteral("a\\u001b[2Jb\\u007f");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\\u2028b");
    QTest::newRow("plain text and Japanese") << QStringLiteral("写真 1 (2).png") << QStringLiteral("写真 1 (2).png");
}

void TestJovLog::controlCharactersAreEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(JovLog::escapeControls(text), written);

    // Each row writes with the same fixed time, so a line left by the row before would pass the
    // filter below.
    QFile::remove(JovLog::instance()->logFilePath(false));
    startLogging();
    JovLog::LogMessage message(JovLog::Level_Warning, text);
    message.time = QDateTime(QDate(2024, 5, 7), QTime(10, 15, 30));
    JovLog::instance()->p_write(message);
    stopLogging();
    // The fixed time singles out the test's line from the start and end notices. Comparing the
    // whole list also shows that the message took up one line only.
    const QStringList lines = dayFileLines().filter(QStringLiteral("10:15:30"));
    QCOMPARE(lines, QStringList { QStringLiteral("2024-05-07T10:15:30\t[Warning]\t") + written });
}

QTEST_GUILESS_MAIN(TestJovLog)
#include "tst_jovlog.moc"
