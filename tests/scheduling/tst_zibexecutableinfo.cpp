/*
 * Tests the value type that describes one action to launch: reading and writing it as JSON, its
 * predefined entries, comparison, change signals and text output. Qt Test runs a slot that has a
 * matching _data function once for each row of that data. Two ways of building an object run
 * through the tests: fromJsonObject() keeps what was stored and derives separate default values
 * from the type, while getInfo() returns a filled-in predefined entry whose default path and
 * arguments are empty. The expected names are Japanese, so the results depend on initTestCase()
 * having succeeded.
 */
#include "TestSupport.h"
#include "ZibExecutableInfo.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

using Nerot::ZibDefs;
using Nerot::ZibExecutableInfo;

class TestZibExecutableInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fromJsonObject_data();
    void fromJsonObject();
    void listFromJsonString_data();
    void listFromJsonString();
    void jsonRoundTrip();
    void predefinedActions_data();
    void predefinedActions();
    void equalityIgnoresDefaults();
    void applyWithPredefinedInfo();
    void setAsDefault();
    void namesAndStrings();
    void variantMap();
    void travelsInVariant();
};

// A failed check here makes Qt Test skip the test functions, so the Japanese comparisons do not
// run against untranslated names.
void TestZibExecutableInfo::initTestCase()
{
    // the translated names are fixed at first use: install Japanese before anything asks for them
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
}

// The column names must match the strings that fromJsonObject() hands to QFETCH and QTEST, because
// Qt Test finds the data by name.
void TestZibExecutableInfo::fromJsonObject_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("innerFunction");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("defaultPath");
    QTest::addColumn<QString>("defaultArguments");

    QTest::newRow("only path") << QByteArray(R"({"path":"/bin/tool"})") << 0 << ""
                               << "/bin/tool" << false << false << ""
                               << "";
    // The path stays empty although the type is known: the command goes into the default values
    // only, and setPathAsDefault() copies it over on request.
    QTest::newRow("shutdown type only") << QByteArray(R"({"type":1})") << 1 << ""
                                        << "" << false << false << "sudo"
                                        << "/sbin/shutdown -h now";
    // 2.5 is neither rounded nor cut to 2; a number that is not whole counts as no type and gives
    // 0.
    QTest::newRow("fractional type") << QByteArray(R"({"type":2.5})") << 0 << ""
                                     << "" << false << false << ""
                                     << "";
    QTest::newRow("type as text") << QByteArray(R"({"type":"2"})") << 0 << ""
                                  << "" << false << false << ""
                                  << "";
    QTest::newRow("null type") << QByteArray(R"({"type":null})") << 0 << ""
                               << "" << false << false << ""
                               << "";
    // A number outside the known types is kept as read, so 5 stays 5, unlike getInfo(), which
    // answers the same number with type 0.
    QTest::newRow("unknown type") << QByteArray(R"({"type":5})") << 5 << ""
                                  << "" << false << false << ""
                                  << "";
    // Only real JSON booleans set the flags: the text "true" and the number 1 both leave them
    // false.
    QTest::newRow("flags as text") << QByteArray(R"({"innerFunction":"true","multiple":1})") << 0 << ""
                                   << "" << false << false << ""
                                   << "";
    // A number or null where text belongs reads as an empty string and does not spoil the rest:
    // the two real booleans beside them are still taken.
    QTest::newRow("wrong string types")
        << QByteArray(R"({"name":3,"path":null,"flag":true,"innerFunction":true,"multiple":true})") << 0 << ""
        << "" << true << true << ""
        << "";
    // The stored path "p" is not replaced by the default path "sudo" of type 4; both are kept side
    // by side.
    QTest::newRow("sleep") << QByteArray(R"({"type":4,"name":"n","path":"p"})") << 4 << "n"
                           << "p" << false << false << "sudo"
                           << "/sbin/shutdown -s now";
}

void TestZibExecutableInfo::fromJsonObject()
{
    QFETCH(QByteArray, json);
    const ZibExecutableInfo info = ZibExecutableInfo::fromJsonObject(QJsonDocument::fromJson(json).object());
    QTEST(int(info.type()), "type");
    QTEST(info.name(), "name");
    QTEST(info.path(), "path");
    QTEST(info.innerFunction(), "innerFunction");
    QTEST(info.multiple(), "multiple");
    QTEST(info.defaultPath(), "defaultPath");
    QTEST(info.defaultArguments(), "defaultArguments");
    // No row stores arguments, so they must stay empty even for types 1 and 4, whose default
    // arguments are filled in.
    QCOMPARE(info.arguments(), QString());
    QCOMPARE(info.defaultWorkingDirectory(), QString());
}

// Text without a top-level object that holds an "executableInfo" array gives an empty list.
void TestZibExecutableInfo::listFromJsonString_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("not json") << "executableInfo" << QStringList();
    QTest::newRow("array document") << R"([{"path":"a"}])" << QStringList();
    QTest::newRow("no key") << R"({"other":[{"path":"a"}]})" << QStringList();
    QTest::newRow("not an array") << R"({"executableInfo":{"path":"a"}})" << QStringList();
    // Elements that are not objects are skipped singly: of 1, a, "x" and b, the paths a and b
    // remain in their order.
    QTest::newRow("mixed elements") << R"({"executableInfo":[1,{"path":"a"},"x",{"path":"b"}]})"
                                    << QStringList { "a", "b" };
}

void TestZibExecutableInfo::listFromJsonString()
{
    QFETCH(QString, json);
    QFETCH(QStringList, paths);
    QStringList read;
    for (const ZibExecutableInfo &info : ZibExecutableInfo::listFromJsonString(json))
        read << info.path();
    QCOMPARE(read, paths);
}

void TestZibExecutableInfo::jsonRoundTrip()
{
    // The values hold what JSON has to escape or encode: quotes, a backslash and Japanese text.
    // The two HOME forms must come back unexpanded.
    ZibExecutableInfo custom = ZibExecutableInfo::getUserDefinedInfo();
    custom.setName(QStringLiteral("バックアップ"));
    custom.setPath(QStringLiteral("$HOME/ツール/run"));
    custom.setArguments(QStringLiteral("-a \"two words\""));
    custom.setWorkingDirectory(QStringLiteral("${HOME}/作業"));
    custom.setDescription(QStringLiteral("説明 \"quoted\" \\ text"));
    const QList<ZibExecutableInfo> list { ZibExecutableInfo::getShutdownInfo(), custom,
        ZibExecutableInfo::getUndefinedInfo() };

    const QString json = ZibExecutableInfo::listToJsonString(list);
    // The shutdown entry's description contains a line break, so this also proves that the break
    // is written as an escape.
    QVERIFY(!json.contains(QLatin1Char('\n')));
    QVERIFY(json.startsWith(QStringLiteral("{\"executableInfo\":[")));
    QCOMPARE(ZibExecutableInfo::listFromJsonString(json), list);

    const QJsonObject object = custom.toJsonObject();
    // Eight keys are stored. The default path is not among them, because reading derives it from
    // the type again.
    QCOMPARE(object.keys().size(), 8);
    QVERIFY(!object.contains(QStringLiteral("defaultPath")));
    QCOMPARE(ZibExecutableInfo::listToJsonString({}), QStringLiteral("{\"executableInfo\":[]}"));
}

void TestZibExecutableInfo::predefinedActions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("innerFunction");
    QTest::addColumn<bool>("multiple");

    // Builds the expected translated help text; arg() puts the shutdown option, such as -h, in
    // place of %1.
    const auto description = [](const char *option) {
        return QStringLiteral(
            "\"sudo /sbin/shutdown %1 now\"の実行を許可するには、\"sudo visudo\"をターミナルで実行し、"
            "次の行を追加しなければなりません。\n<user_name> ALL=(ALL) NOPASSWD: /sbin/shutdown")
            .arg(QLatin1String(option));
    };
    QTest::newRow("undefined") << 0 << ""
                               << ""
                               << ""
                               << "" << false << false;
    QTest::newRow("shutdown") << 1 << "シャットダウン"
                              << "sudo"
                              << "/sbin/shutdown -h now" << description("-h") << true << false;
    QTest::newRow("restart") << 2 << "再起動"
                             << "sudo"
                             << "/sbin/shutdown -r now" << description("-r") << true << false;
    // Types 3 and 4 share name, command and description, so only the type tells them apart;
    // equalityIgnoresDefaults() builds on that.
    QTest::newRow("hibernate") << 3 << "スリープ"
                               << "sudo"
                               << "/sbin/shutdown -s now" << description("-s") << true << false;
    QTest::newRow("suspend") << 4 << "スリープ"
                             << "sudo"
                             << "/sbin/shutdown -s now" << description("-s") << true << false;
    QTest::newRow("custom") << 127 << "カスタム起動項目"
                            << ""
                            << ""
                            << "" << false << true;
    QTest::newRow("outside the table") << 5 << ""
                                       << ""
                                       << ""
                                       << "" << false << false;
}

void TestZibExecutableInfo::predefinedActions()
{
    QFETCH(int, type);
    const ZibExecutableInfo info = ZibExecutableInfo::getInfo(ZibDefs::TriggerTypes(type));
    // Asking for 5 must return type 0: the call falls back to the undefined entry and does not
    // carry the requested number over.
    QCOMPARE(int(info.type()), type == 5 ? 0 : type);
    QTEST(info.name(), "name");
    QTEST(info.path(), "path");
    QTEST(info.arguments(), "arguments");
    QTEST(info.description(), "description");
    QTEST(info.innerFunction(), "innerFunction");
    QTEST(info.multiple(), "multiple");
    QCOMPARE(info.workingDirectory(), QString());
    // For shutdown the path is "sudo" and the default path empty, the reverse of what reading
    // {"type":1} from JSON gives.
    QCOMPARE(info.defaultPath(), QString());
    QCOMPARE(info.defaultArguments(), QString());
    // Six entries are types 0 to 4 and 127; the request for 5 in the last row must not have added
    // one.
    QCOMPARE(ZibExecutableInfo::predefinedList()->keys().size(), 6);
}

void TestZibExecutableInfo::equalityIgnoresDefaults()
{
    ZibExecutableInfo a = ZibExecutableInfo::getRestartInfo();
    ZibExecutableInfo b(a);
    b.setDefaultWorkingDirectory(QStringLiteral("/elsewhere"));
    QVERIFY(a == b);
    // Paths are compared with case, so "Sudo" differs from "sudo".
    b.setPath(QStringLiteral("Sudo"));
    QVERIFY(a != b);

    const ZibExecutableInfo hibernate = ZibExecutableInfo::getHibernateInfo();
    ZibExecutableInfo suspend = ZibExecutableInfo::getSuspendInfo();
    QVERIFY(hibernate != suspend);
    // Once the types agree the two are equal, which shows that the type was the only compared
    // field in which they differed.
    suspend.setType(ZibDefs::TRG_Hibernate);
    QVERIFY(hibernate == suspend);

    // copies derive the defaults again
    ZibExecutableInfo c;
    c.setDefaultWorkingDirectory(QStringLiteral("/x"));
    c = ZibExecutableInfo::getUndefinedInfo();
    QCOMPARE(c.defaultWorkingDirectory(), QString());
    QCOMPARE(ZibExecutableInfo(a).parent(), nullptr);
}

void TestZibExecutableInfo::applyWithPredefinedInfo()
{
    ZibExecutableInfo info = ZibExecutableInfo::getShutdownInfo();
    // Predefined entries have no working directory, so one is set here to make its clearing
    // visible at the end.
    info.setWorkingDirectory(QStringLiteral("/tmp"));
    QList<QByteArray> order;
    // Finding the signals through the meta object gives a newly added one a spy as well. Starting
    // at methodOffset() leaves out those inherited from QObject.
    const QMetaObject *meta = info.metaObject();
    QList<QSignalSpy *> spies;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        spies << new QSignalSpy(&info, method);
        order << method.name();
    }
    // Fails when a signal is added or removed, and keeps the loop below from passing on an empty
    // list.
    QCOMPARE(order.size(), 11);
    info.applyWithPredefinedInfo(ZibDefs::TRG_UserDefined);
    for (QSignalSpy *spy : std::as_const(spies))
        QCOMPARE(spy->count(), 1);
    qDeleteAll(spies);
    QCOMPARE(info.path(), QString());
    QCOMPARE(info.arguments(), QString());
    QCOMPARE(info.workingDirectory(), QString());
    QCOMPARE(info.description(), QString());
    QCOMPARE(info.name(), QStringLiteral("カスタム起動項目"));
    QVERIFY(info.multiple());
    QVERIFY(!info.innerFunction());
    QCOMPARE(info.defaultPath(), QString());
    QCOMPARE(info.defaultArguments(), QString());
}

void TestZibExecutableInfo::setAsDefault()
{
    // Only the type is given, so path and arguments start empty while their defaults are already
    // derived.
    ZibExecutableInfo info = ZibExecutableInfo::fromJsonObject(QJsonObject { { "type", 1 } });
    QSignalSpy path(&info, &ZibExecutableInfo::pathChanged);
    QSignalSpy arguments(&info, &ZibExecutableInfo::argumentsChanged);
    info.setPathAsDefault();
    // The second call finds the path equal to its default and must stay silent, hence one counted
    // signal for two calls.
    info.setPathAsDefault();
    info.setArgumentsAsDefault();
    QCOMPARE(info.path(), QStringLiteral("sudo"));
    QCOMPARE(info.arguments(), QStringLiteral("/sbin/shutdown -h now"));
    QCOMPARE(path.count(), 1);
    QCOMPARE(arguments.count(), 1);
}

void TestZibExecutableInfo::namesAndStrings()
{
    QCOMPARE(ZibExecutableInfo::localizedName(QStringLiteral("Hibernate")), QStringLiteral("スリープ"));
    QCOMPARE(ZibExecutableInfo::localizedName(QStringLiteral("Undefined")), QStringLiteral("未定義"));
    // A word that is not a known source name comes back unchanged.
    QCOMPARE(ZibExecutableInfo::localizedName(QStringLiteral("Sleep")), QStringLiteral("Sleep"));
    // Type 5 gets the name of the undefined type here, although getInfo() gives that entry an
    // empty name.
    QCOMPARE(ZibExecutableInfo::getTirggerDefaultName(ZibDefs::TriggerTypes(5)), QStringLiteral("未定義"));
    QCOMPARE(ZibExecutableInfo::getTirggerDefaultName(ZibDefs::TRG_Restart), QStringLiteral("再起動"));
    QCOMPARE(
        ZibExecutableInfo::triggerTypeToString(ZibDefs::TriggerTypes(5)), QStringLiteral("TRG_Undefined"));
    QCOMPARE(
        ZibExecutableInfo::triggerTypeToString(ZibDefs::TRG_UserDefined), QStringLiteral("TRG_UserDefined"));
    QCOMPARE(ZibExecutableInfo::getUndefinedInfo().toString(QStringLiteral(", ")),
        QStringLiteral("(Trigger Type: TRG_Undefined, name: , inner function: false, path: , description , "
                       "arguments: , working directory: , multiple: false)"));
    // Place markers inside a value must survive: filling the text by chained arg() calls would
    // replace the %1 and %2 of the path with later fields.
    ZibExecutableInfo percent;
    percent.setPath(QStringLiteral("%1 %2"));
    QVERIFY(percent.toString(QStringLiteral("|")).contains(QStringLiteral("|path: %1 %2|")));
}

void TestZibExecutableInfo::variantMap()
{
    ZibExecutableInfo info = ZibExecutableInfo::getSuspendInfo();
    // The name set here must not reach typeString, which follows the type alone: 4 still gives the
    // translated sleep name.
    info.setName(QStringLiteral("own name"));
    const QVariantMap map = info.toVariantMap();
    QCOMPARE(map.size(), 9);
    QCOMPARE(map.value("type").toInt(), 4);
    QCOMPARE(map.value("typeString").toString(), QStringLiteral("スリープ"));
    QCOMPARE(map.value("name").toString(), QStringLiteral("own name"));
    QCOMPARE(map.value("innerFunction").toBool(), true);
    QCOMPARE(map.value("multiple").toBool(), false);
}

void TestZibExecutableInfo::travelsInVariant()
{
    const QList<ZibExecutableInfo> list { ZibExecutableInfo::getRestartInfo() };
    const QVariant variant = QVariant::fromValue(list);
    QCOMPARE(variant.value<QList<ZibExecutableInfo>>(), list);
    // The variants hold separate objects, so they are equal only if QVariant can reach the class's
    // own comparison.
    QVERIFY(QVariant::fromValue(list.first()) == QVariant::fromValue(ZibExecutableInfo::getRestartInfo()));
}

// Runs on QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestZibExecutableInfo)
#include "tst_zibexecutableinfo.moc"
