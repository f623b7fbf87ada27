/*
 * Checks the conversions between window ids and numbers, the message texts and the value classes
 * ProcessInfo and WindowBasicInfo. Turning an id into a number is lenient about the prefix and
 * answers 0 for what it cannot read, while isWellFormedWid() is strict, and the tables for the two
 * show where they part. Message texts depend on the installed translation, so japanese() has to
 * bring back the untranslated state for tests that expect English.
 */
#include "JovPmDefs.h"
#include "ProcessInfo.h"
#include "WindowBasicInfo.h"
#include "TestSupport.h"

#include <QtTest>

class TestJovPmDefs : public QObject
{
    Q_OBJECT
private slots:
    void widToInternalId_data();
    void widToInternalId();
    void internalIdToWid_data();
    void internalIdToWid();
    void wellFormedWid_data();
    void wellFormedWid();
    void messageTypeToString_data();
    void messageTypeToString();
    void configTableColumns();
    void processInfo();
    void windowBasicInfo();
    void japanese();
};

// The first three characters are dropped unread, and the rest must be plain digits that fit 64
// bits. WID000000011 gives 11 and XYZ000000007 gives 7, while a sign, a blank or a letter gives 0.
void TestJovPmDefs::widToInternalId_data()
{
    QTest::addColumn<QString>("wid");
    QTest::addColumn<quint64>("id");
    QTest::newRow("main window") << "WID000000001" << quint64(1);
    QTest::newRow("sub window") << "WID000000011" << quint64(11);
    QTest::newRow("ten digits") << "WID1234567890" << quint64(1234567890);
    QTest::newRow("prefix not examined") << "XYZ000000007" << quint64(7);
    QTest::newRow("letters") << "WIDabc" << quint64(0);
    QTest::newRow("minus") << "WID-1" << quint64(0);
    QTest::newRow("plus") << "WID+1" << quint64(0);
    QTest::newRow("blank inside") << "WID 12" << quint64(0);
    QTest::newRow("prefix only") << "WID" << quint64(0);
    QTest::newRow("empty") << "" << quint64(0);
    QTest::newRow("too large") << "WID99999999999999999999999" << quint64(0);
}

void TestJovPmDefs::widToInternalId()
{
    QFETCH(QString, wid);
    QFETCH(quint64, id);
    QCOMPARE(JovPmDefs::wIdToInternalId(wid), id);
}

// Numbers are padded with zeros to nine digits, so 11 becomes WID000000011; longer numbers are not
// cut.
void TestJovPmDefs::internalIdToWid_data()
{
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("wid");
    QTest::newRow("main window") << quint64(1) << "WID000000001";
    QTest::newRow("eleven") << quint64(11) << "WID000000011";
    QTest::newRow("nine digits") << quint64(123456789) << "WID123456789";
    QTest::newRow("ten digits kept whole") << quint64(1234567890) << "WID1234567890";
    QTest::newRow("zero") << quint64(0) << "WID000000000";
}

void TestJovPmDefs::internalIdToWid()
{
    QFETCH(quint64, id);
    QFETCH(QString, wid);
    QCOMPARE(JovPmDefs::internalIdToWid(id), wid);
    // Zero survives the way back too, although 0 is also the answer for unreadable ids.
    QCOMPARE(JovPmDefs::wIdToInternalId(wid), id);
}

void TestJovPmDefs::wellFormedWid_data()
{
    QTest::addColumn<QString>("wid");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("main window") << "WID000000001" << true;
    QTest::newRow("ten digits") << "WID1234567890" << true;
    QTest::newRow("lower case") << "wid000000001" << false;
    // wIdToInternalId() reads such an id; here the prefix counts.
    QTest::newRow("other prefix") << "XYZ000000001" << false;
    QTest::newRow("path") << "WID000000001/../x" << false;
    QTest::newRow("shell") << "WID1;rm -rf ~" << false;
    QTest::newRow("option") << "--noSilent" << false;
    // QChar::isDigit() would accept this character, so the check has to be for the ASCII digits.
    QTest::newRow("arabic-indic digits") << QString("WID") + QChar(0x0661) << false;
    QTest::newRow("prefix only") << "WID" << false;
    QTest::newRow("empty") << "" << false;
}

void TestJovPmDefs::wellFormedWid()
{
    QFETCH(QString, wid);
    QFETCH(bool, wellFormed);
    QCOMPARE(JovPmDefs::isWellFormedWid(wid), wellFormed);
}

// Types 3 and 4 share one text, and 0 and 5, on either side of the named rows, get the same
// fallback.
void TestJovPmDefs::messageTypeToString_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "Unkown";
    QTest::newRow("information") << 1 << "Infomation";
    QTest::newRow("notice") << 2 << "Notice";
    QTest::newRow("warning") << 3 << "Warning";
    QTest::newRow("critical") << 4 << "Warning";
    QTest::newRow("5") << 5 << "Unkown";
}

void TestJovPmDefs::messageTypeToString()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(JovPmDefs::messageTypeToString(JovPmDefs::MessageTypes(type)), text);
}

void TestJovPmDefs::configTableColumns()
{
    const QMap<QString, bool> columns = JovPmDefs::configTableColumns();
    // QMap hands out its keys in order, hence the alphabetical list.
    QCOMPARE(columns.keys(), (QStringList { "AutoStart", "ConfigType", "Enabled", "Id", "Name", "UpdateTime" }));
    for (bool found : columns)
        QVERIFY(!found);
}

void TestJovPmDefs::processInfo()
{
    const QDateTime time(QDate(2026, 12, 15), QTime(9, 5));
    ProcessInfo info("WID000000002", "Lobby", true, time, 2, JovPmDefs::Running);
    QVERIFY(info.isValid());
    QVERIFY(!info.monitoring());
    QCOMPARE(info.name(), QString("Lobby"));
    QCOMPARE(info.updateTime(), time);
    QCOMPARE(info.internalId(), quint64(2));
    QCOMPARE(info.state(), JovPmDefs::Running);

    // ProcessInfo is copied by value: blanking the id of the copy makes it invalid and leaves the
    // original valid.
    ProcessInfo copy = info;
    copy.setMonitoring(true);
    copy.setWid(QString());
    QVERIFY(!copy.isValid());
    QVERIFY(info.isValid());

    // With no id, time or state given, the object is invalid and Unmonitoring.
    const ProcessInfo none;
    QVERIFY(!none.isValid());
    QVERIFY(!none.updateTime().isValid());
    QCOMPARE(none.state(), JovPmDefs::Unmonitoring);
}

void TestJovPmDefs::windowBasicInfo()
{
    WindowBasicInfo info;
    QVERIFY(info.id().isEmpty());
    QVERIFY(!info.enabled());
    QCOMPARE(info.configType(), 0);
    QVERIFY(!info.updateTime().isValid());
    info.setConfigType(1);
    info.setEnabled(true);
    QCOMPARE(info.configType(), 1);
    QVERIFY(info.enabled());
}

void TestJovPmDefs::japanese()
{
    QVERIFY(TestSupport::installTranslation("ja"));
    QCOMPARE(JovPmDefs::messageTypeToString(JovPmDefs::Critical), QString::fromUtf8("警告"));
    QCOMPARE(JovPmDefs::messageTypeToString(JovPmDefs::MessageTypes(0)), QString::fromUtf8("不明"));
    // An empty language name takes the translation away. The text changes back at once because
    // messageTypeToString() looks it up when called.
    QVERIFY(TestSupport::installTranslation(QString()));
    QCOMPARE(JovPmDefs::messageTypeToString(JovPmDefs::Critical), QString("Warning"));
}

QTEST_GUILESS_MAIN(TestJovPmDefs)
#include "tst_jovpmdefs.moc"
