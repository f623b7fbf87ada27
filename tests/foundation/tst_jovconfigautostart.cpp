/*
 * Tests how JovConfig ties its auto start setting to a launch agent file in the user's Library
 * folder, and how it reads chosen columns from its database. The main window's setting follows the
 * agent file, while a sub window's setting is only a stored value. init() deletes the whole
 * Library folder under the home directory before each test, so the program has to run with a
 * scratch home directory. Database tests share one temporary folder for the run.
 */
#include "JovConfig.h"
#include "JovDatabase.h"
#include "MacOSAutoStart.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using Pyra::JovConfig;
using Pyra::JovDatabase;

namespace {

// The per-user folder from which macOS picks up launch agents at login.
QString agentsDir()
{
    return QDir::homePath() + "/Library/LaunchAgents";
}

QString agentPath()
{
    return agentsDir() + "/com.morvane.Vistrela.plist";
}

// The texts of the dict's key elements, read with Qt's own XML parser; empty when it is no XML.
QStringList keysOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList keys;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("key"))
            keys << xml.readElementText();
    }
    // A parse error also ends the loop, so keys gathered before it are thrown away and a damaged
    // file never looks partly right.
    return xml.hasError() ? QStringList() : keys;
}

// Builds a new QFileInfo on each call, so no cached time from before a write is returned.
QDateTime modified(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Puts an agent in place that the config did not write. The program path differs from the test's
// own, so a later rewrite can be recognised by it. A failed check returns from this helper only,
// not from the calling test.
void writeAgent(bool runAtLoad)
{
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    agent.setProgramPath("/old/program");
    agent.setAutoStrart(runAtLoad);
    QVERIFY(agent.save());
}

} // namespace

class TestJovConfigAutoStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void switchingOnWritesTheAgent();
    void switchingOnAgainWritesNothing();
    void agentNotRunningAtLoadIsRewritten();
    void switchingOffDeletesTheAgent();
    void switchingOffKeepsAgentNotRunningAtLoad();
    void missingFolderCreatesNothing();
    void subWindowHasNoAgent();
    void loadingFollowsTheAgentWithoutWriting();
    void partialRead();
    void partialReadRefuses_data();
    void partialReadRefuses();
    void legacySubIdFiles();
    void folders();

private:
    // one folder for every test: the thread's connection keeps the file it was made for
    QTemporaryDir m_dir;
};

// Gives each test an empty LaunchAgents folder. The folder must be created here because the config
// does not create it.
void TestJovConfigAutoStart::init()
{
    QDir(QDir::homePath() + "/Library").removeRecursively();
    QVERIFY(QDir().mkpath(agentsDir()));
}

void TestJovConfigAutoStart::switchingOnWritesTheAgent()
{
    // The id is empty, so this config counts as the main window and may own the agent.
    JovConfig config;
    QSignalSpy spy(&config, &JovConfig::autoStartChanged);
    config.setAutoStart(true);
    QCOMPARE(spy.count(), 1);
    QVERIFY(config.autoStart());
    QCOMPARE(
        keysOf(agentPath()), (QStringList { "Label", "LimitLoadToSessionType", "Program", "RunAtLoad" }));
    // Read back through the agent class as well, because the key list above shows only which keys
    // exist and not their values.
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QVERIFY(agent.read());
    QCOMPARE(agent.label(), "com.morvane.Vistrela");
    QCOMPARE(agent.programPath(), QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
    QVERIFY(agent.arguments().isEmpty());
    QVERIFY(agent.autoStrart());
    QCOMPARE(JovConfig::getAutoStartShortcuts(), QStringList { agentPath() });
}

void TestJovConfigAutoStart::switchingOnAgainWritesNothing()
{
    JovConfig first;
    first.setAutoStart(true);
    QFile file(agentPath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Backdating the file makes a rewrite visible: writing it again would move the time from three
    // years ago to now.
    const QDateTime old = QDateTime::currentDateTime().addYears(-3);
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();

    first.setAutoStart(true);
    // A new object still has auto start off, so its setter really changes the value, finds a
    // fitting agent on disk and leaves it alone.
    JovConfig second;
    second.setAutoStart(true);
    QVERIFY(second.autoStart());
    // Compared in whole seconds, since a file system may not keep the milliseconds.
    QCOMPARE(modified(agentPath()).toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

// An agent with RunAtLoad off does not count as auto start. Switching on replaces it, including
// the old program path.
void TestJovConfigAutoStart::agentNotRunningAtLoadIsRewritten()
{
    writeAgent(false);
    JovConfig config;
    config.setAutoStart(true);
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QVERIFY(agent.read());
    QVERIFY(agent.autoStrart());
    QCOMPARE(agent.programPath(), QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
}

void TestJovConfigAutoStart::switchingOffDeletesTheAgent()
{
    JovConfig config;
    config.setAutoStart(true);
    QVERIFY(QFile::exists(agentPath()));
    config.setAutoStart(false);
    QVERIFY(!config.autoStart());
    QVERIFY(!QFile::exists(agentPath()));
    // Nothing is left to delete by now, and that counts as success.
    QVERIFY(JovConfig::removeAutoStartShortcut());
}

// Only an agent that runs at load is treated as the auto start entry. Another one, or a file that
// cannot be read as an agent, is neither listed nor deleted, and the removal still reports
// success.
void TestJovConfigAutoStart::switchingOffKeepsAgentNotRunningAtLoad()
{
    writeAgent(false);
    QVERIFY(JovConfig::getAutoStartShortcuts().isEmpty());
    QVERIFY(JovConfig::removeAutoStartShortcut());
    QVERIFY(QFile::exists(agentPath()));

    QVERIFY(TestSupport::writeFile(agentPath(), "not a property list"));
    QVERIFY(JovConfig::removeAutoStartShortcut());
    QVERIFY(QFile::exists(agentPath()));
}

// Without the folder no agent can be written. The direct call reports this by returning false,
// while the property still takes the value true.
void TestJovConfigAutoStart::missingFolderCreatesNothing()
{
    QVERIFY(QDir(agentsDir()).removeRecursively());
    QVERIFY(!JovConfig::createAutoStartShortcut());
    JovConfig config;
    config.setAutoStart(true);
    QVERIFY(config.autoStart());
    QVERIFY(!QFileInfo::exists(agentsDir()));
    // Hidden entries are included, so a leftover temporary file would be noticed too.
    QCOMPARE(
        QDir(QDir::homePath() + "/Library").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

void TestJovConfigAutoStart::subWindowHasNoAgent()
{
    JovConfig sub;
    sub.setId("WID000000011");
    sub.setAutoStart(true);
    QVERIFY(sub.autoStart());
    QVERIFY(!QFile::exists(agentPath()));

    // This agent stands for the main window's. A sub window that switches its own setting off must
    // not delete it.
    writeAgent(true);
    sub.setAutoStart(false);
    QVERIFY(QFile::exists(agentPath()));
}

// load() takes the setting from the agent file: on while the agent exists, off once it is gone.
// Neither load may create or rewrite the file, which the backdated time and the final check prove.
void TestJovConfigAutoStart::loadingFollowsTheAgentWithoutWriting()
{
    writeAgent(true);
    QFile file(agentPath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTime().addYears(-3);
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    {
        JovConfig config;
        config.setDirPath(m_dir.path());
        QString message;
        QVERIFY2(config.load(&message), qPrintable(message));
        QVERIFY(config.autoStart());
        QCOMPARE(modified(agentPath()).toSecsSinceEpoch(), old.toSecsSinceEpoch());
    }
    QVERIFY(QFile::remove(agentPath()));
    JovConfig config;
    config.setDirPath(m_dir.path());
    QVERIFY(config.load());
    QVERIFY(!config.autoStart());
    QVERIFY(!QFile::exists(agentPath()));
}

void TestJovConfigAutoStart::partialRead()
{
    JovConfig source;
    source.setDataDirPath("/srv/content");
    // The Basic column holds a JSON text with many settings. A source object with a known data
    // folder supplies it, so applying the column can be checked by that folder.
    const QByteArray basic = source.getJsonStringOfBasic();

    JovConfig config;
    config.setDirPath(m_dir.path());
    // Makes sure the database lies in the temporary folder before any row is deleted or inserted.
    QCOMPARE(JovDatabase::databaseFile(), m_dir.filePath("AppConfig.db"));
    QString message;
    QVERIFY2(config.createDataBase(&message), qPrintable(message));
    QSqlDatabase db = config.getDataBaseObject();
    // The folder is shared between tests, so rows may already be there. Clearing them leaves just
    // the two inserted below.
    QVERIFY(QSqlQuery(db).exec("DELETE FROM AppConfig_TBL"));
    // The rows differ only in their id, so the main and the sub window can be compared on the same
    // stored values.
    for (const QString &id : { QString("WID000000001"), QString("WID000000011") }) {
        QVERIFY(JovDatabase::insertValueToDataBase(
            { { "Id", id }, { "Name", "Stored" }, { "UpdateTime", "2026-01-02 03:04:05.678" },
                { "AutoStart", true }, { "ReferMainSettings", true }, { "Basic", basic } },
            db, &message));
    }

    // The id selects the row to read. It is set before the spies, which then see only what the
    // read changes.
    config.setId("WID000000011");
    QSignalSpy nameSpy(&config, &JovConfig::nameChanged);
    QSignalSpy timeSpy(&config, &JovConfig::updateTimeChanged);
    const QStringList columns { "Name", "UpdateTime", "AutoStart", "ReferMainSettings", "Basic" };
    QVERIFY(config.loadFromDataBasePartially(columns, db, &message));
    QCOMPARE(config.name(), "Stored");
    QCOMPARE(config.updateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)));
    QVERIFY(config.autoStart());
    QVERIFY(config.referMainSettings());
    QCOMPARE(config.dataDirPath(), "/srv/content");
    QCOMPARE(nameSpy.count(), 1);
    QCOMPARE(timeSpy.count(), 1);

    // applied again: nothing changes, nothing is emitted
    QVERIFY(config.loadFromDataBasePartially(columns, db, &message));
    QCOMPARE(nameSpy.count(), 1);
    QCOMPARE(timeSpy.count(), 1);

    // the main window's auto start is its launch agent, not the column; the column still counts
    JovConfig main;
    main.setId("WID000000001");
    // The column is on but no agent exists, so the setting stays off. The read still succeeds,
    // because the column is one that is handled.
    QVERIFY(main.loadFromDataBasePartially({ "AutoStart" }, db, &message));
    QVERIFY(!main.autoStart());
    QVERIFY(!QFile::exists(agentPath()));

    // columns that are not applied do not count
    QVERIFY(!main.loadFromDataBasePartially({ "Id", "Enabled", "ConfigType", "Version" }, db, &message));
}

// Every requested name has to be a column of the table. One unknown name fails the whole request,
// even next to a valid one, and the message quotes it in full.
void TestJovConfigAutoStart::partialReadRefuses_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("message");
    QTest::newRow("no columns") << QStringList() << "To specify the columns are required.";
    QTest::newRow("unknown column") << QStringList {
        "Name", "Name FROM sqlite_master --"
    } << "The column (Name FROM sqlite_master --) is not in the table of the configuration.";
}

void TestJovConfigAutoStart::partialReadRefuses()
{
    QFETCH(QStringList, columns);
    QFETCH(QString, message);
    JovConfig config;
    config.setDirPath(m_dir.path());
    QSqlDatabase db = config.getDataBaseObject();
    QString text;
    QVERIFY(!config.loadFromDataBasePartially(columns, db, &text));
    // The text is compared in full, so rewording a message means changing the row above.
    QCOMPARE(text, message);
}

// A sub id also counts as taken when an old style file named after it lies in the configurations
// folder. The file name is in lower case while the id asked for is in capitals.
void TestJovConfigAutoStart::legacySubIdFiles()
{
    QTemporaryDir dir;
    JovConfig config;
    config.setDirPath(dir.path());
    QVERIFY(!config.subIdExists("WID000000011"));
    QVERIFY(TestSupport::writeFile(dir.filePath("configurations/wid000000011.config"), "[Windows]\n"));
    QVERIFY(config.subIdExists("WID000000011"));
    QVERIFY(!config.subIdExists("WID000000012"));
}

// Both functions are static and need no config object.
void TestJovConfigAutoStart::folders()
{
    QCOMPARE(JovConfig::getDefaultAppDataDirPath(), QString());
    QVERIFY(JovConfig::getStartupFolder().endsWith("/Startup"));
}

QTEST_MAIN(TestJovConfigAutoStart)
#include "tst_jovconfigautostart.moc"
