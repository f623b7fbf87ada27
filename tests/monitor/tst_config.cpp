/*
 * Checks how Config keeps its settings in ProcMon.config: the defaults without a file, the raw
 * keys that save() writes, and what load() makes of leftover, malformed or damaged content. Config
 * is static, so its values outlast a test function; init() therefore moves it to a new folder and
 * loads before each function and data row. Tests that save then open the same file with a
 * QSettings of their own, and change the memory before load() so that a match can come from the
 * file alone.
 */
#include "Config.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultsWithoutFile();
    void keysAsWritten();
    void targets_data();
    void targets();
    void malformedEntries();
    void listFormKeepsTheLastOfAnId();
    void damagedFile_data();
    void damagedFile();

private:
    static QMap<QString, ProcessInfo> targetsOf(const QStringList &wids);
    QString m_folder;
    QTemporaryDir m_dir;
};

// Turns on auto start for ids that end in 3, so WID000000003 gets true and WID000000001 false. The
// name, the current time and the Running state are there to be lost: targets() checks that none of
// them comes back from the file.
QMap<QString, ProcessInfo> TestConfig::targetsOf(const QStringList &wids)
{
    QMap<QString, ProcessInfo> map;
    for (const QString &wid : wids)
        map.insert(wid, ProcessInfo(wid, "name", wid.endsWith('3'), QDateTime::currentDateTime(), 0, JovPmDefs::Running));
    return map;
}

void TestConfig::init()
{
    // The number is raised before use, so the first round gets round1 and a later data row cannot
    // find a ProcMon.config left by an earlier one.
    static int round = 0;
    m_folder = m_dir.filePath(QStringLiteral("round%1/com.morvane.Vistrela").arg(++round));
    Config::setAppDataFolderPath(m_folder);
    Config::load();
}

void TestConfig::defaultsWithoutFile()
{
    QVERIFY(QFileInfo(m_folder).isDir());
    QCOMPARE(Config::settingsFilePath(), QDir(m_folder).absoluteFilePath("ProcMon.config"));
    QVERIFY(!QFileInfo::exists(Config::settingsFilePath()));
    QVERIFY(!Config::showWindowAtStartup());
    QVERIFY(Config::startMonitoringAtStartup());
    QVERIFY(!Config::surpressMessageOnWindowClosed());
    QVERIFY(Config::preventMonitorPowerOff());
    QVERIFY(Config::targetInfoList().isEmpty());
}

void TestConfig::keysAsWritten()
{
    Config::setShowWindowAtStartup(true);
    Config::setStartMonitoringAtStartup(false);
    Config::setSurpressMessageOnWindowClosed(true);
    Config::setPreventMonitorPowerOff(false);
    Config::gOptions = true;
    QVERIFY(Config::save());

    QSettings file(Config::settingsFilePath(), QSettings::IniFormat);
    // Four flags and TargetInfo/size make five. The array size is written even for an empty list,
    // and gOptions, though switched on above, adds no key.
    QCOMPARE(file.allKeys().size(), 5);
    QCOMPARE(file.value("ShowWindowAtStartup").toString(), QString("true"));
    QCOMPARE(file.value("StartMonitoringAtStartup").toString(), QString("false"));
    QCOMPARE(file.value("SurpressMessageOnWindowClosed").toString(), QString("true"));
    QCOMPARE(file.value("PreventMonitorPowerOff").toString(), QString("false"));
    QCOMPARE(file.value("TargetInfo/size").toInt(), 0);

    // memory only until saved; loading brings back the file
    Config::setShowWindowAtStartup(false);
    QVERIFY(Config::load());
    QVERIFY(Config::showWindowAtStartup());
    QVERIFY(!Config::startMonitoringAtStartup());
    QVERIFY(Config::surpressMessageOnWindowClosed());
    QVERIFY(!Config::preventMonitorPowerOff());
    Config::gOptions = false;
}

void TestConfig::targets_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // The ids are out of order because the map sorts them by key. The second save rewrites entries
    // 1 and 2 with WID000000004 and WID000000005, and entry 3 keeps WID000000003 from the first.
    QTest::newRow("two over three") << QStringList { "WID000000003", "WID000000001", "WID000000002" }
                                    << QStringList { "WID000000005", "WID000000004" };
    QTest::newRow("none over two") << QStringList { "WID000000001", "WID000000002" } << QStringList {};
    QTest::newRow("none") << QStringList {} << QStringList {};
}

void TestConfig::targets()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    Config::setTargetInfoList(targetsOf(first));
    Config::save();
    Config::setTargetInfoList(targetsOf(second));
    Config::save();

    QSettings file(Config::settingsFilePath(), QSettings::IniFormat);
    QCOMPARE(file.value("TargetInfo/size").toInt(), second.size());
    QStringList sorted = second;
    sorted.sort();
    for (int i = 0; i < sorted.size(); ++i) {
        QCOMPARE(file.value(QStringLiteral("TargetInfo/%1/WId").arg(i + 1)).toString(), sorted.at(i));
        QCOMPARE(file.value(QStringLiteral("TargetInfo/%1/AutoStart").arg(i + 1)).toBool(), sorted.at(i).endsWith('3'));
    }
    // the stale entries of the longer save stay in the file
    for (int i = second.size(); i < first.size(); ++i)
        QVERIFY(file.contains(QStringLiteral("TargetInfo/%1/WId").arg(i + 1)));

    Config::setTargetInfoList(QMap<QString, ProcessInfo>());
    Config::load();
    const QMap<QString, ProcessInfo> loaded = Config::targetInfoList();
    // The size key limits what is read: in the first row it says 2, so the stale WID000000003 in
    // entry 3 must not return.
    QCOMPARE(loaded.keys(), sorted);
    for (const ProcessInfo &info : loaded) {
        QVERIFY(info.name().isEmpty());
        QVERIFY(!info.updateTime().isValid());
        QCOMPARE(info.state(), JovPmDefs::Unmonitoring);
        QCOMPARE(info.autoStart(), info.wid().endsWith('3'));
    }
}

void TestConfig::malformedEntries()
{
    {
        // The block ends the life of this QSettings, whose destructor writes pending changes to
        // disk before load() reads the file.
        QSettings file(Config::settingsFilePath(), QSettings::IniFormat);
        file.beginWriteArray("TargetInfo");
        const QStringList wids { "WID000000002", "", "WID000000002", "WID000000007" };
        for (int i = 0; i < wids.size(); ++i) {
            file.setArrayIndex(i);
            file.setValue("WId", wids.at(i));
            // Just the third entry has auto start on. It repeats the id of the first, so true in
            // the result means the later entry won, and the blank second entry must yield no
            // target.
            file.setValue("AutoStart", i == 2);
        }
        file.endArray();
    }
    Config::load();
    const QMap<QString, ProcessInfo> loaded = Config::targetInfoList();
    QCOMPARE(loaded.keys(), (QStringList { "WID000000002", "WID000000007" }));
    QVERIFY(loaded.value("WID000000002").autoStart()); // the later entry of the id
}

void TestConfig::listFormKeepsTheLastOfAnId()
{
    ProcessInfo a("WID000000002", "a", false, {}, 2, JovPmDefs::Ready);
    ProcessInfo b("WID000000002", "b", true, {}, 2, JovPmDefs::Ready);
    // The list overload files the entries under their ids, so b replaces a instead of standing
    // beside it.
    Config::setTargetInfoList(QList<ProcessInfo> { a, b });
    QCOMPARE(Config::targetInfoList().size(), 1);
    QCOMPARE(Config::targetInfoList().value("WID000000002").name(), QString("b"));
}

void TestConfig::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("as written") << QByteArray("[General]\nStartMonitoringAtStartup=false\n\n[TargetInfo]\n"
                                              "1\\WId=WID000000002\nsize=1\n")
                                << true;
    QTest::newRow("comments and blank lines") << QByteArray("; note\n\n[General]\n") << true;
    // The length is given because the bytes contain zeros, at which a QByteArray built from a
    // plain literal would end.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("not utf-8") << QByteArray("ShowWindowAtStartup=\xff\xfe\n") << false;
    QTest::newRow("stray text") << QByteArray("[General]\nStartMonitoringAtStartup=false\nlost line\n")
                                << false;
    QTest::newRow("open section") << QByteArray("[TargetInfo\n1\\WId=WID000000002\nsize=1\n") << false;
    // The word is a marker and not file content: damagedFile() answers it by making a folder at
    // the settings path.
    QTest::newRow("a folder in its place") << QByteArray("folder") << false;
}

void TestConfig::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    if (content == "folder") {
        QVERIFY(QDir().mkpath(Config::settingsFilePath()));
    } else if (!content.isEmpty()) {
        QFile file(Config::settingsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(Config::load(), read);
}

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
