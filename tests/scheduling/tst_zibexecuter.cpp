/*
 * Tests the launcher that takes a list of actions and starts them as separate processes. run()
 * drives it on the test's own thread and hands back the lines it added to the day log, while the
 * started shell scripts record what they received in files below m_dir. A script may still be
 * working when run() returns, so its files are awaited with the QTRY macros. The power tests point
 * PATH at a fake sudo, which makes the clean-up between tests and data rows essential.
 */
#include "TestSupport.h"
#include "DayLog.h"
#include "ZibExecuter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Nerot::ZibDefs;
using Nerot::ZibExecutableInfo;
using Nerot::ZibExecuter;

namespace {

// Starts from the user-defined entry, so these actions do not carry the type of a power action.
ZibExecutableInfo action(
    const QString &path, const QString &arguments = {}, const QString &workingDirectory = {})
{
    ZibExecutableInfo info = ZibExecutableInfo::getUserDefinedInfo();
    info.setPath(path);
    info.setArguments(arguments);
    info.setWorkingDirectory(workingDirectory);
    return info;
}



} // namespace

class TestZibExecuter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsProgramsWithArguments();
    void checksBeforeStarting();
    void retriesFailedStarts();
    void identicalActionsLeaveTogether();
    void powerActionsReachOnlyTheFakeSudo_data();
    void powerActionsReachOnlyTheFakeSudo();
    void bareNameNotOnPath();

private:
    // Runs an executer on the test's thread; returns the day-log lines it wrote.
    QStringList run(const QList<ZibExecutableInfo> &actions, qint64 *elapsedMs = nullptr);

    QTemporaryDir m_dir;
    QByteArray m_path;
};

void TestZibExecuter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The log folder lies beside "work", not in it, so the wipe in init() leaves the running log
    // alone.
    QVERIFY(DayLog::start(m_dir.filePath(QStringLiteral("logs"))));
    m_path = qgetenv("PATH");
}

void TestZibExecuter::init()
{
    // Runs before each test function and each data row. Without the wipe, a record file from an
    // earlier row could satisfy a later QTRY_COMPARE at once.
    QDir(m_dir.filePath(QStringLiteral("work"))).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("work"))));
}

void TestZibExecuter::cleanup()
{
    // Qt Test calls this after a failed test too, so a shortened PATH cannot leak into the next
    // one.
    qputenv("PATH", m_path);
}

QStringList TestZibExecuter::run(const QList<ZibExecutableInfo> &actions, qint64 *elapsedMs)
{
    const qsizetype before = DayLog::lines().size();
    ZibExecuter executer(actions, nullptr);
    // The spy has to be connected before start(): the signal is expected to have been emitted by
    // the time start() returns, as no event loop runs afterwards.
    QSignalSpy finished(&executer, &ZibExecuter::finished);
    QElapsedTimer timer;
    timer.start();
    executer.start();
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    // The failure is handed back as a log line because the QCOMPARE macros are made for void
    // functions; the caller's comparison then shows it.
    if (finished.count() != 1)
        return { QStringLiteral("finished emitted %1 times").arg(finished.count()) };
    return DayLog::settledLinesAfter(before);
}

void TestZibExecuter::startsProgramsWithArguments()
{
    const QString script = m_dir.filePath(QStringLiteral("work/record.sh"));
    const QString record = m_dir.filePath(QStringLiteral("work/args.txt"));
    // Brackets around each argument make the word boundaries visible in the record. The folder is
    // written first, so once the arguments have arrived, the .pwd file can be read without
    // waiting.
    QVERIFY(TestSupport::writeScript(
        script, "pwd > \"$0.pwd\"\nfor a in \"$@\"; do echo \"[$a]\" >> " + record.toUtf8() + "; done\n"));
    qputenv("SCRIPT_HOME", m_dir.filePath(QStringLiteral("work")).toUtf8());

    // Variables are expanded in the path and the working folder, in both spellings. In the
    // arguments the quotes join two words into one, but $HOME is passed on as it stands.
    const QStringList log = run({ action(QStringLiteral("$SCRIPT_HOME/record.sh"),
        QStringLiteral("-a \"two words\" $HOME"), QStringLiteral("${SCRIPT_HOME}")) });
    QTRY_COMPARE(TestSupport::readLines(record), (QStringList { "[-a]", "[two words]", "[$HOME]" }));
    QCOMPARE(
        TestSupport::readLines(script + QStringLiteral(".pwd")), QStringList { m_dir.filePath(QStringLiteral("work")) });
    QCOMPARE(log.size(), 1);
    // The PID differs from run to run, so the line is matched by pattern; the path is escaped
    // because its dots would match any character.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[Notice\\]\tProcess \"%1\" \\(PID \\d+\\) has started\\.$")
                                    .arg(QRegularExpression::escape(script)))
                 .match(log.first())
                 .hasMatch(),
        qPrintable(log.first()));
}

void TestZibExecuter::checksBeforeStarting()
{
    const QString plain = m_dir.filePath(QStringLiteral("work/plain.txt"));
    QFile file(plain);
    // Creates an empty file without execute permission, which exists but cannot be started.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString script = m_dir.filePath(QStringLiteral("work/touch.sh"));
    const QString touched = m_dir.filePath(QStringLiteral("work/touched"));
    QVERIFY(TestSupport::writeScript(script, "touch " + touched.toUtf8() + "\n"));
    const QString missing = m_dir.filePath(QStringLiteral("work/missing"));

    qint64 elapsed = 0;
    // The two unusable actions come first to show that they are logged and dropped without holding
    // back the third.
    const QStringList log = run({ action(missing), action(plain), action(script) }, &elapsed);
    QCOMPARE(log.size(), 3);
    QCOMPARE(
        log.at(0), QStringLiteral("[Warning]\tExecution failed: specified path not found (%1)").arg(missing));
    QCOMPARE(log.at(1),
        QStringLiteral("[Warning]\tExecution failed: specified path is not an executable format (%1)")
            .arg(plain));
    QVERIFY(log.at(2).contains(QStringLiteral("has started.")));
    // A retry would wait 1 s, so staying below 900 ms proves that failed checks are not retried.
    QVERIFY2(elapsed < 900, "no wait after a pass without pending actions");
    QTRY_VERIFY(QFile::exists(touched));
}

void TestZibExecuter::retriesFailedStarts()
{
    // the program exists and may run, but its working folder does not
    const QString script = m_dir.filePath(QStringLiteral("work/never.sh"));
    QVERIFY(TestSupport::writeScript(script, "exit 0\n"));
    qint64 elapsed = 0;
    const QStringList log
        = run({ action(script, {}, m_dir.filePath(QStringLiteral("work/no-such-folder"))) }, &elapsed);
    const QString failed = QStringLiteral("[Warning]\tFailed to start process \"%1\".").arg(script);
    const auto retry = [&](int attempt) {
        return QStringLiteral("[Notice]\tRetrying process launch (attempt %1): \"%2\".")
            .arg(attempt)
            .arg(script);
    };
    // One first try and three retries make four failures with three notices between them, seven
    // lines in all.
    QCOMPARE(log, (QStringList { failed, retry(1), failed, retry(2), failed, retry(3), failed }));
    // three waits of 1 s, each of which a coarse timer may end up to 5 % early
    QVERIFY2(elapsed >= 2850 && elapsed < 6000, qPrintable(QString::number(elapsed)));
}

void TestZibExecuter::identicalActionsLeaveTogether()
{
    const QString script = m_dir.filePath(QStringLiteral("work/append.sh"));
    const QString out = m_dir.filePath(QStringLiteral("work/out.txt"));
    QVERIFY(TestSupport::writeScript(script, "echo x >> " + out.toUtf8() + "\n"));
    // The two actions compare equal, so handling them by value must neither skip the second nor
    // start one again: two log lines and two lines of output.
    const QStringList log = run({ action(script), action(script) });
    QCOMPARE(log.size(), 2);
    QTRY_COMPARE(TestSupport::readLines(out).size(), 2);
}

void TestZibExecuter::powerActionsReachOnlyTheFakeSudo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QStringList>("received");
    // Stays empty to mean "keep the predefined arguments"; the test only calls setArguments() for
    // a non-empty value.
    const QString stored;
    QTest::newRow("shutdown") << int(ZibDefs::TRG_Shutdown) << stored
                              << QStringList { "/sbin/shutdown", "-h", "now" };
    QTest::newRow("restart") << int(ZibDefs::TRG_Restart) << stored
                             << QStringList { "/sbin/shutdown", "-r", "now" };
    // the stored sleep command has no Linux equivalent: systemctl takes its place
    QTest::newRow("hibernate") << int(ZibDefs::TRG_Hibernate) << stored
                               << QStringList { "systemctl", "hibernate" };
    QTest::newRow("suspend") << int(ZibDefs::TRG_Suspend) << stored << QStringList { "systemctl", "suspend" };
    // Arguments that differ from the predefined ones are passed on unchanged, with no systemctl
    // put in their place.
    QTest::newRow("suspend with own arguments")
        << int(ZibDefs::TRG_Suspend) << "/usr/sbin/rtcwake -m mem" << QStringList { "/usr/sbin/rtcwake", "-m", "mem" };
}

void TestZibExecuter::powerActionsReachOnlyTheFakeSudo()
{
    QFETCH(int, type);
    QFETCH(QString, arguments);
    QFETCH(QStringList, received);
    // PATH holds nothing but the fake: the real sudo cannot be found
    const QString bin = m_dir.filePath(QStringLiteral("work/bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString record = m_dir.filePath(QStringLiteral("work/sudo-args.txt"));
    // printf is built into the common shells, so the fake works although PATH leads to no other
    // program. It writes one argument per line.
    QVERIFY(TestSupport::writeScript(bin + QStringLiteral("/sudo"), "printf '%s\\n' \"$@\" > " + record.toUtf8() + "\n"));
    qputenv("PATH", bin.toUtf8());
    // Must hold before anything is launched: if the name led to the real sudo, the test could shut
    // down the machine.
    QCOMPARE(QStandardPaths::findExecutable(QStringLiteral("sudo")), bin + QStringLiteral("/sudo"));

    ZibExecutableInfo power = ZibExecutableInfo::getInfo(ZibDefs::TriggerTypes(type));
    QCOMPARE(power.path(), QStringLiteral("sudo"));
    const QString storedArguments = power.arguments();
    const QString storedDescription = power.description();
    if (!arguments.isEmpty())
        power.setArguments(arguments);
    const QStringList log = run({ power });
    QVERIFY2(log.size() == 1 && log.first().contains(bin + QStringLiteral("/sudo\" (PID ")),
        qPrintable(log.join('\n')));
    QTRY_COMPARE(TestSupport::readLines(record), received);
    // what is stored and shown stays as it was
    const ZibExecutableInfo again = ZibExecutableInfo::getInfo(ZibDefs::TriggerTypes(type));
    QCOMPARE(again.arguments(), storedArguments);
    QCOMPARE(again.description(), storedDescription);
    // The replacement by systemctl happens only at launch and must not be written back into the
    // action that was passed in.
    QCOMPARE(power.arguments(), arguments.isEmpty() ? storedArguments : arguments);
}

void TestZibExecuter::bareNameNotOnPath()
{
    const QString bin = m_dir.filePath(QStringLiteral("work/empty-bin"));
    QVERIFY(QDir().mkpath(bin));
    qputenv("PATH", bin.toUtf8());
    // a file of that name in the working folder is not taken either
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.filePath(QStringLiteral("work"))));
    // The relative name puts the script into the current folder, which is "work" at this point.
    QVERIFY(TestSupport::writeScript(QStringLiteral("sudo"), "exit 0\n"));
    const QStringList log = run({ ZibExecutableInfo::getShutdownInfo() });
    // The folder is restored before the log is compared, so a failing comparison does not leave
    // later tests in the wrong one.
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(log, QStringList { "[Warning]\tExecution failed: specified path not found (sudo)" });
}

QTEST_GUILESS_MAIN(TestZibExecuter)
#include "tst_zibexecuter.moc"
