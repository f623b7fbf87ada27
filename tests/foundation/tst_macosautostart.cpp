/*
 * Checks how MacOSAutoStart writes, reads and deletes a launch agent's property list, using real
 * files in Library/LaunchAgents below the home folder. init() rebuilds that folder empty before
 * each test and each data row, so no case sees files of another. Saved files are read back with
 * parsePList(), which relies on Qt's XML parser and not on the tested class, so an error shared by
 * save() and read() cannot hide. The reading tests go the other way: they put hand-made XML at the
 * agent's path and check what read() leaves in the object.
 */
#include "MacOSAutoStart.h"
#include "TestSupport.h"

#include <QDir>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One key of the dict with the element that follows it. A string gives one value, an array gives
// one per string inside it, and true or false leave the values empty because the element name is
// the value.
struct Entry
{
    QString key;
    QString element;
    QStringList values;
};

// Reads the file with Qt's own XML parser: the root element, the doctype and the dict's entries.
bool parsePList(const QString &path, QString *docType, QString *version, QList<Entry> *entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // Names of the open elements, so the size is the depth: 2 means directly inside the dict of
    // the plist, 3 means inside an element of that dict, such as an array.
    QStringList stack;
    Entry current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isDTD()) {
            *docType = xml.text().toString();
        } else if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (stack.isEmpty())
                *version = xml.attributes().value("version").toString();
            if (stack.size() == 2) {
                if (name == "key") {
                    // readElementText() also consumes the end tag. The name must then stay off the
                    // stack, since no end element will come to take it off again.
                    current = Entry { xml.readElementText(), QString(), {} };
                    continue;
                }
                current.element = name;
                if (name == "string")
                    current.values << xml.readElementText();
                // An array is stored at its end tag, once its strings are collected. An element
                // such as true is complete here, but its end tag is still to be read, so it goes
                // on to be pushed on the stack.
                if (name != "array") {
                    *entries << current;
                    if (name == "string")
                        continue;
                }
            } else if (stack.size() == 3 && name == "string") {
                current.values << xml.readElementText();
                continue;
            }
            stack << name;
        } else if (xml.isEndElement()) {
            if (stack.size() == 3 && stack.last() == "array")
                *entries << current;
            stack.removeLast();
        }
    }
    // Broken XML ends the loop too, because atEnd() is true after an error; only this check tells
    // it from a file read to its end.
    return !xml.hasError();
}

QString agentsDir()
{
    return QDir::homePath() + "/Library/LaunchAgents";
}

} // namespace

class TestMacOSAutoStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void path();
    void saveWritesPropertyList_data();
    void saveWritesPropertyList();
    void roundTrip();
    void saveReplacesWholeFile();
    void missingFolderCreatesNothing();
    void remove();
    void emptyLabel();
    void readAcceptsAnyKeyCase_data();
    void readAcceptsAnyKeyCase();
    void readRefuses_data();
    void readRefuses();
};

// Deletes the whole Library folder below the home path, so the tests need a home directory whose
// Library may be lost. The agents folder must exist again afterwards, because save() does not
// create it.
void TestMacOSAutoStart::init()
{
    QDir(QDir::homePath() + "/Library").removeRecursively();
    QVERIFY(QDir().mkpath(agentsDir()));
}

// The constructor alone settles the label and the path; program, arguments and flag start out
// empty or false.
void TestMacOSAutoStart::path()
{
    QCOMPARE(MacOSAutoStart::DefaultLabel, "com.morvane.Vistrela");
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QCOMPARE(agent.getPListPath(), agentsDir() + "/com.morvane.Vistrela.plist");
    QCOMPARE(agent.label(), MacOSAutoStart::DefaultLabel);
    QVERIFY(agent.programPath().isEmpty());
    QVERIFY(agent.arguments().isEmpty());
    QVERIFY(!agent.autoStrart());
}

void TestMacOSAutoStart::saveWritesPropertyList_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("runAtLoad");
    QTest::newRow("plain") << "/Applications/Vistrela.app/Contents/MacOS/Vistrela" << QStringList() << true;
    // The parser gives this text back unchanged only if the ampersand and the less-than sign were
    // escaped and the umlaut was written in the declared encoding.
    QTest::newRow("escaped text and arguments")
        << QString::fromUtf8("/opt/A & <B> \"ä\".app/Contents/MacOS/Vistrela")
        << QStringList { "--id", "<&>" } << false;
}

void TestMacOSAutoStart::saveWritesPropertyList()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, runAtLoad);
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    agent.setProgramPath(program);
    agent.setArguments(arguments);
    agent.setAutoStrart(runAtLoad);
    QVERIFY(agent.save());

    QFile file(agent.getPListPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The XML declaration is checked on the raw first line because parsePList() does not report
    // it.
    QVERIFY(file.readLine().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    file.close();

    QString docType;
    QString version;
    QList<Entry> entries;
    QVERIFY(parsePList(agent.getPListPath(), &docType, &version, &entries));
    QVERIFY(docType.contains("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""));
    QVERIFY(docType.contains("PropertyList-1.0.dtd"));
    QCOMPARE(version, "1.0");

    // The entries are compared by position, so the order of the keys is part of what is tested,
    // not just their presence.
    QList<Entry> expected {
        { "Label", "string", { "com.morvane.Vistrela" } },
        { "LimitLoadToSessionType", "string", { "Aqua" } },
        { "Program", "string", { program } },
    };
    // Without arguments the key has to be missing altogether; an empty array would make the entry
    // counts differ.
    if (!arguments.isEmpty())
        expected << Entry { "ProgramArguments", "array", arguments };
    expected << Entry { "RunAtLoad", runAtLoad ? "true" : "false", {} };
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(entries.at(i).key, expected.at(i).key);
        QCOMPARE(entries.at(i).element, expected.at(i).element);
        QCOMPARE(entries.at(i).values, expected.at(i).values);
    }
    // nothing but the agent is left in the folder
    QCOMPARE(QDir(agentsDir()).entryList(QDir::Files | QDir::Hidden),
        QStringList { "com.morvane.Vistrela.plist" });
}

// The second object shares only the label with the first, so its values can only come from the
// file. The argument with a space must come back as one argument, not two.
void TestMacOSAutoStart::roundTrip()
{
    MacOSAutoStart agent("com.morvane.Vistrela.Sentrel");
    agent.setProgramPath("/Applications/Vistrela.app/Contents/MacOS/Sentrel");
    agent.setArguments({ "-sw", "a b" });
    agent.setAutoStrart(true);
    QVERIFY(agent.save());

    MacOSAutoStart back("com.morvane.Vistrela.Sentrel");
    QVERIFY(back.read());
    QCOMPARE(back.label(), agent.label());
    QCOMPARE(back.programPath(), agent.programPath());
    QCOMPARE(back.arguments(), agent.arguments());
    QCOMPARE(back.autoStrart(), true);
}

// The old content is far longer than a property list. If save() wrote over it without truncating,
// the rest of the 20000 bytes would stay, breaking both the parse and the size limit.
void TestMacOSAutoStart::saveReplacesWholeFile()
{
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QVERIFY(TestSupport::writeFile(agent.getPListPath(), QByteArray(20000, 'x')));
    agent.setProgramPath("/p");
    QVERIFY(agent.save());
    QString docType, version;
    QList<Entry> entries;
    QVERIFY(parsePList(agent.getPListPath(), &docType, &version, &entries));
    QVERIFY(QFileInfo(agent.getPListPath()).size() < 1000);
}

// With the agents folder gone, save() has to fail without creating it and without leaving a
// temporary file in Library, which is why hidden entries are listed as well.
void TestMacOSAutoStart::missingFolderCreatesNothing()
{
    QVERIFY(QDir(agentsDir()).removeRecursively());
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    agent.setProgramPath("/p");
    agent.setAutoStrart(true);
    QVERIFY(!agent.save());
    QVERIFY(!QFileInfo::exists(agentsDir()));
    QCOMPARE(
        QDir(QDir::homePath() + "/Library").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    QVERIFY(!agent.read());
    QVERIFY(!agent.remove());
}

// Removing a file that is not there counts as failure. The save in between also shows that an
// agent without a program path can be written.
void TestMacOSAutoStart::remove()
{
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QVERIFY(!agent.remove());
    QVERIFY(agent.save());
    QVERIFY(QFile::exists(agent.getPListPath()));
    QVERIFY(agent.remove());
    QVERIFY(!QFile::exists(agent.getPListPath()));
}

void TestMacOSAutoStart::emptyLabel()
{
    // Braces are needed here: with parentheses this line would declare a function instead of an
    // object.
    MacOSAutoStart agent { QString() };
    QCOMPARE(agent.getPListPath(), QString());
    QVERIFY(!agent.save());
    QVERIFY(!agent.read());
    QVERIFY(!agent.remove());
    QCOMPARE(
        QDir(agentsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Each row starts with a flag chosen so that the outcome is visible: rows that expect a changed
// flag begin with the opposite value, the others show that it is left alone.
void TestMacOSAutoStart::readAcceptsAnyKeyCase_data()
{
    QTest::addColumn<QByteArray>("dict");
    QTest::addColumn<bool>("initialFlag");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("flag");
    QTest::newRow("lower case keys") << QByteArray(
        "<key>label</key><string>L</string><key>program</key><string>/p</string>"
        "<key>programarguments</key><array><string>a</string></array>"
        "<key>runatload</key><true/>")
                                     << false << "/p" << QStringList { "a" } << true;
    QTest::newRow("upper case keys") << QByteArray(
        "<key>PROGRAM</key><string>/q</string><key>RUNATLOAD</key><TRUE/>")
                                     << false << "/q" << QStringList() << true;
    QTest::newRow("false element") << QByteArray("<key>RunAtLoad</key><false/>") << true << ""
                                   << QStringList() << false;
    // Only the element name decides the flag, so a string with the text "true" still turns it off.
    QTest::newRow("other element is false")
        << QByteArray("<key>RunAtLoad</key><string>true</string>") << true << "" << QStringList() << false;
    // A key with no element after it is no value at all, unlike the row above, and the earlier
    // flag stays.
    QTest::newRow("no element keeps the flag")
        << QByteArray("<key>RunAtLoad</key>") << true << "" << QStringList() << true;
    QTest::newRow("unknown keys ignored")
        << QByteArray("<key>KeepAlive</key><true/>") << false << "" << QStringList() << false;
}

void TestMacOSAutoStart::readAcceptsAnyKeyCase()
{
    QFETCH(QByteArray, dict);
    QFETCH(bool, initialFlag);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, flag);
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QVERIFY(TestSupport::writeFile(agent.getPListPath(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dict
            + "</dict></plist>\n"));
    agent.setAutoStrart(initialFlag);
    QVERIFY(agent.read());
    QCOMPARE(agent.programPath(), program);
    QCOMPARE(agent.arguments(), arguments);
    QCOMPARE(agent.autoStrart(), flag);
}

// The rows cover text that is not XML, an empty file, a dict without a plist around it, a plist
// without a dict, and a dict whose value has no key before it.
void TestMacOSAutoStart::readRefuses_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not xml") << QByteArray("not <xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no plist") << QByteArray("<dict><key>RunAtLoad</key><true/></dict>");
    QTest::newRow("no dict") << QByteArray("<plist><array/></plist>");
    QTest::newRow("no key") << QByteArray("<plist><dict><true/></dict></plist>");
}

void TestMacOSAutoStart::readRefuses()
{
    QFETCH(QByteArray, content);
    MacOSAutoStart agent(MacOSAutoStart::DefaultLabel);
    QVERIFY(TestSupport::writeFile(agent.getPListPath(), content));
    // The flag is set before the failing read so that the last check can show that a refused file
    // leaves it as it was.
    agent.setAutoStrart(true);
    QVERIFY(!agent.read());
    QVERIFY(agent.autoStrart());
}

QTEST_GUILESS_MAIN(TestMacOSAutoStart)
#include "tst_macosautostart.moc"
