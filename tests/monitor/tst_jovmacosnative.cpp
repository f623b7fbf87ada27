/*
 * Tests the login agent file that JovMacOSNative writes, the power assertions it holds and the
 * calls it records. The agent names the program that switched it on, so tests that need a known
 * path run a copy of this executable from a folder of their choice: main() sees an environment
 * variable in that child, switches the agent and leaves, and the parent then reads the file from
 * disk. The tests take over the Library folder of the home directory they run under; init()
 * deletes it whole before each one, so HOME has to name a scratch folder.
 */
#include "JovMacOSNative.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Set in the environment of a copy of this program that only switches the agent on or off.
const char *const ChildSwitch = "SENTREL_TEST_SWITCH_AGENT";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds when the whole of bytes was accepted; the file object closes on return, which puts them
// on disk.
bool touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Key/value pairs of the property list's dict; "error" holds the parser's message when it fails.
QMap<QString, QString> readAgent(const QByteArray &bytes)
{
    QMap<QString, QString> values;
    QXmlStreamReader xml(bytes);
    // Holds the last key element's text until a string, true or false element follows, so a
    // RunAtLoad key with an empty true element after it becomes the pair RunAtLoad and true.
    QString key;
    // atEnd() is also true after a parse error, so broken input ends the loop and is reported
    // below.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("key"))
            key = xml.readElementText();
        else if (xml.name() == QLatin1String("string"))
            values.insert(key, xml.readElementText());
        else if (xml.name() == QLatin1String("true") || xml.name() == QLatin1String("false"))
            values.insert(key, xml.name().toString());
    }
    if (xml.hasError())
        values.insert(QStringLiteral("error"), xml.errorString());
    return values;
}

} // namespace

class TestJovMacOSNative : public QObject
{
    Q_OBJECT

private:
    QString agentsFolder() const { return QDir::homePath() + QStringLiteral("/Library/LaunchAgents"); }
    QString ourAgent() const { return agentsFolder() + QStringLiteral("/com.morvane.Vistrela.Sentrel.plist"); }
    QString playerAgent() const { return agentsFolder() + QStringLiteral("/com.morvane.Vistrela.plist"); }

    // Runs a copy of this program from the given folder that switches the agent; returns its path.
    QString switchFromCopy(const QString &folder, bool on)
    {
        const QString copy = QDir(folder).filePath(QStringLiteral("Sentrel"));
        // A copy left by an earlier call with the same folder is run again, since QFile::copy()
        // does not overwrite.
        if (!QFile::exists(copy)) {
            if (!QDir().mkpath(folder) || !QFile::copy(QCoreApplication::applicationFilePath(), copy))
                return {};
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QProcess child;
        // The child inherits the rest of the environment, HOME included, and so works on the same
        // LaunchAgents folder as the parent.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ChildSwitch), on ? QStringLiteral("on") : QStringLiteral("off"));
        child.setProcessEnvironment(env);
        child.start(copy, {});
        // A child that did not start, hung past 20 seconds, crashed or returned an error gives an
        // empty path, which callers check for.
        if (!child.waitForFinished(20000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return {};
        return copy;
    }

    QTemporaryDir m_programs;

private slots:
    void init()
    {
        // removeRecursively() also succeeds when the folder is not there, as after
        // noAgentsFolderWritesNothing().
        QVERIFY(QDir(QDir::homePath() + QStringLiteral("/Library")).removeRecursively());
        QVERIFY(QDir().mkpath(agentsFolder()));
    }

    void agentNames()
    {
        QCOMPARE(JovMacOSNative::agentLabel(), QStringLiteral("com.morvane.Vistrela.Sentrel"));
        QCOMPARE(JovMacOSNative::agentFileName(), QStringLiteral("com.morvane.Vistrela.Sentrel.plist"));
        QCOMPARE(JovMacOSNative::playerAgentFileName(), QStringLiteral("com.morvane.Vistrela.plist"));
    }

    void onReplacesThePlayersAgent()
    {
        QVERIFY(touch(playerAgent()));
        QVERIFY(!JovMacOSNative::isStartingAtLogin());

        // a program folder whose name would break the property list unless escaped
        const QString program
            = switchFromCopy(m_programs.filePath(QStringLiteral("Vistrela & <Co> Ünïcödé 監視/MacOS")), true);
        QVERIFY(!program.isEmpty());

        QVERIFY(!QFile::exists(playerAgent()));
        QVERIFY(JovMacOSNative::isStartingAtLogin());
        const QByteArray bytes = readAll(ourAgent());
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // The raw bytes must carry the escape, because the parser undoes it before the path is
        // compared below.
        QVERIFY(bytes.contains("&amp;"));
        const QMap<QString, QString> agent = readAgent(bytes);
        QVERIFY2(!agent.contains(QStringLiteral("error")), qPrintable(agent.value(QStringLiteral("error"))));
        QCOMPARE(agent.value(QStringLiteral("Program")), program);
        QCOMPARE(agent.value(QStringLiteral("Label")), QStringLiteral("com.morvane.Vistrela.Sentrel"));
        QCOMPARE(agent.value(QStringLiteral("LimitLoadToSessionType")), QStringLiteral("Aqua"));
        QCOMPARE(agent.value(QStringLiteral("RunAtLoad")), QStringLiteral("true"));
    }

    void onAgainLeavesTheFile()
    {
        const QString program = switchFromCopy(m_programs.filePath(QStringLiteral("first/MacOS")), true);
        QVERIFY(!program.isEmpty());
        const QByteArray before = readAll(ourAgent());
        QVERIFY(before.contains(program.toUtf8()));

        // the program has "moved": switching on from elsewhere keeps the agent as it is
        QVERIFY(touch(playerAgent()));
        // This process lies at another path than the copy, so a rewritten agent would differ in
        // its Program entry. The player's agent must go even though ours was already there.
        JovMacOSNative::setStartingAtLogin(true);
        QCOMPARE(readAll(ourAgent()), before);
        QVERIFY(!QFile::exists(playerAgent()));
    }

    void offDeletesOnlyOurs()
    {
        JovMacOSNative::setStartingAtLogin(true);
        QVERIFY(JovMacOSNative::isStartingAtLogin());
        // Made after switching on, which would have deleted it.
        QVERIFY(touch(playerAgent()));
        const QString other = agentsFolder() + QStringLiteral("/org.example.other.plist");
        QVERIFY(touch(other));

        JovMacOSNative::setStartingAtLogin(false);
        QVERIFY(!JovMacOSNative::isStartingAtLogin());
        QVERIFY(!QFile::exists(ourAgent()));
        QVERIFY(QFile::exists(playerAgent()));
        QVERIFY(QFile::exists(other));

        // Switching off with no agent of ours in place still spares the player's file.
        JovMacOSNative::setStartingAtLogin(false);
        QVERIFY(QFile::exists(playerAgent()));
    }

    void noAgentsFolderWritesNothing()
    {
        const QString library = QDir::homePath() + QStringLiteral("/Library");
        QVERIFY(QDir(library).removeRecursively());
        // The missing folder is not created, so nothing is switched on.
        JovMacOSNative::setStartingAtLogin(true);
        QVERIFY(!QFileInfo::exists(library));
        QVERIFY(!JovMacOSNative::isStartingAtLogin());
        JovMacOSNative::setStartingAtLogin(false);
        QVERIFY(!QFileInfo::exists(library));
    }

    void assertion()
    {
        QVERIFY(JovMacOSNative::heldAssertionIds().isEmpty());
        JovMacOSNative::resetPreventMonitorPowerOff();
        QVERIFY(JovMacOSNative::heldAssertionIds().isEmpty());

        JovMacOSNative::preventMonitorPowerOff();
        const QList<uint> first = JovMacOSNative::heldAssertionIds();
        QCOMPARE(first.size(), 1);
        // Requests are not counted: the second one keeps the id of the first, and one reset below
        // releases it.
        JovMacOSNative::preventMonitorPowerOff();
        QCOMPARE(JovMacOSNative::heldAssertionIds(), first);

        JovMacOSNative::resetPreventMonitorPowerOff();
        QVERIFY(JovMacOSNative::heldAssertionIds().isEmpty());
        JovMacOSNative::resetPreventMonitorPowerOff();
        QVERIFY(JovMacOSNative::heldAssertionIds().isEmpty());

        // a new assertion gets an id of its own
        JovMacOSNative::preventMonitorPowerOff();
        QCOMPARE(JovMacOSNative::heldAssertionIds().size(), 1);
        QVERIFY(JovMacOSNative::heldAssertionIds().constFirst() != first.constFirst());
        JovMacOSNative::resetPreventMonitorPowerOff();
    }

    void recordedCalls()
    {
        // Calls made by earlier tests may be in the record, which is compared whole and in order.
        JovMacOSNative::clearRecordedCalls();
        JovMacOSNative::toggleDockIcon(false);
        JovMacOSNative::setActivationPolicyAccessory();
        JovMacOSNative::registerLogoutNotification();
        JovMacOSNative::setDockIcon(QStringLiteral("/tmp/icon.png"));
        QCOMPARE(JovMacOSNative::recordedCalls(),
                 QStringList({QStringLiteral("toggleDockIcon(false)"), QStringLiteral("setActivationPolicyAccessory()"),
                              QStringLiteral("registerLogoutNotification()"),
                              QStringLiteral("setDockIcon(/tmp/icon.png)")}));
    }
};

int main(int argc, char **argv)
{
    // Comes before the test object exists, so a child switches the agent and ends instead of
    // running the tests and starting children of its own. A value other than on switches it off.
    if (qEnvironmentVariableIsSet(ChildSwitch)) {
        QCoreApplication app(argc, argv);
        JovMacOSNative::setStartingAtLogin(qEnvironmentVariable(ChildSwitch) == QLatin1String("on"));
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestJovMacOSNative test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_jovmacosnative.moc"
