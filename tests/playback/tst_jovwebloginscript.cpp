/*
 * Tests the login script class by feeding it small link files and running the script text it
 * builds against a fake page in a JavaScript engine. Tests that need settings write their own link
 * file with linkFile, open it with QSettings and hand it to setProperties before they check
 * anything. Other tests cover the reset, delayed calls into a QML item, the result signal and the
 * choice of pages the script runs on. The test functions share just the temporary folder and the
 * file counter.
 */
#include "JovWebLoginScript.h"
#include "TestSupport.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Pyra;

namespace {

// A page with the given fields; clicking the submit element counts in "clicks".
const char *FakePage = R"(
var clicks = 0;
var fields = {};
var document = { getElementById: function (id) { return fields.hasOwnProperty(id) ? fields[id] : null; } };
function addField(id) { fields[id] = { value: '', click: function () { clicks++; } }; }
)";

// The backslash has to be doubled first. Done last, it would also double the ones just added: a"b
// becomes "a\"b" here, but would become "a\\"b", where the quote ends the value early.
QString iniValue(const QString &text)
{
    // an INI value in quotes with the reader's escapes
    QString escaped = text;
    escaped.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n");
    return "\"" + escaped + "\"";
}

} // namespace

// Qt Test calls the private slots itself: initTestCase first, then the others in order of
// declaration, with internalScript and runsOn called once for each row of their _data slots.
class tst_JovWebLoginScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void internalScript_data();
    void internalScript();
    void placeholdersFilledOnce();
    void initProperties();
    void lazyRun();
    void setResult();
    void runsOn_data();
    void runsOn();

private:
    QString linkFile(const QString &lumo);
    // Its files are removed when the test object is destroyed, so tests leave their link files in
    // place.
    QTemporaryDir m_dir;
    int m_count = 0;
};

void tst_JovWebLoginScript::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, so linkFile can rely on the folder.
    QVERIFY(m_dir.isValid());
}

// Puts the given lines last, so that their keys land in the [Lumo] group. Each call takes the next
// number (link1.url, link2.url), which keeps one row from reading the settings of another. A
// failed write gives an empty path, as QVERIFY cannot be used in a function that returns a value.
QString tst_JovWebLoginScript::linkFile(const QString &lumo)
{
    const QString path = m_dir.filePath(QString("link%1.url").arg(++m_count));
    if (!TestSupport::writeFile(path, ("[InternetShortcut]\nURL=https://site.example/login\n[Lumo]\n" + lumo).toUtf8()))
        return {};
    return path;
}

void tst_JovWebLoginScript::internalScript_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("ids");       // user, password, button element ids in the link file
    QTest::addColumn<QStringList>("pageFields"); // element ids present on the page
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("clicks");

    // Three empty ids make the script look for its built-in element names on the page.
    const QStringList noIds{QString(), QString(), QString()};
    const QString executed("Login executed.");
    QTest::newRow("built-in ids") << "alice" << "pw" << noIds << QStringList{"username", "password", "login"}
                                  << executed << 1;
    QTest::newRow("later built-in ids") << "alice" << "pw" << noIds
                                        << QStringList{"USER_NAME", "PWD", "SUBMIT"} << executed << 1;
    // These characters could end a JavaScript string literal or break its line. The literal
    // %PASSWORD% at the end must come through as typed and not be filled in again.
    QTest::newRow("quote, backslash, new line") << "o'hara\\x" << QString("it's\\a\nb\r") + QChar(0x2028) + "c\"%PASSWORD%" << noIds
                                                << QStringList{"username", "password", "submit"} << executed << 1;
    QTest::newRow("own ids") << "bob" << "p" << QStringList{"u'1", "p\\2", "go"}
                             << QStringList{"u'1", "p\\2", "go"} << executed << 1;
    // The page has the built-in ids here, yet the expected result is a failure: an id given in the
    // link file is not replaced by a built-in one when the page lacks it.
    QTest::newRow("own ids not on page") << "bob" << "p" << QStringList{"u1", "p2", "go"}
                                         << QStringList{"username", "password", "login"}
                                         << "Sepcified User Element ID is not be found." << 0;
    QTest::newRow("no password field") << "bob" << "p" << noIds << QStringList{"username", "login"}
                                       << "Specified Password Elemnet ID is not be found." << 0;
    // Result texts are compared letter by letter, so a change of wording in the script has to be
    // made in these rows too.
    QTest::newRow("no button") << "bob" << "p" << noIds << QStringList{"username", "password"}
                               << "Specified Submit Element ID is not be found." << 0;
}

void tst_JovWebLoginScript::internalScript()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, pageFields);

    // Empty ids are still written, as a key with the value "", so these rows test an empty setting
    // and not an absent one.
    const QString path = linkFile("RunScriptOnLoaded=internal\nScriptUser=" + iniValue(user)
        + "\nScriptPassword=" + iniValue(password) + "\nScriptUserElementId=" + iniValue(ids.at(0))
        + "\nScriptPasswordElementId=" + iniValue(ids.at(1)) + "\nScriptButtonElementId=" + iniValue(ids.at(2))
        + "\n");
    QSettings settings(path, QSettings::IniFormat);
    JovWebLoginScript script;
    script.setProperties(settings);
    QCOMPARE(script.type(), int(JovWebLoginScript::Type_Internal));
    QCOMPARE(script.user(), user);
    // Checks the round trip through the INI file first, so that a later mismatch on the page
    // points to the script text.
    QCOMPARE(script.password(), password);
    QCOMPARE(script.userElementId(), ids.at(0));

    QJSEngine js;
    QVERIFY(!js.evaluate(FakePage).isError());
    // The id is passed as a call argument, not pasted into source text, so ids such as u'1 need no
    // quoting here.
    for (const QString &id : pageFields)
        js.globalObject().property("addField").call({id});
    // The value of the last statement evaluated becomes the result, which is how the script
    // reports its outcome.
    const QJSValue result = js.evaluate(script.script());
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QTEST(result.toString(), "result");
    // Has to be read before the second run below, which may click again.
    QTEST(js.evaluate("clicks").toInt(), "clicks");
    if (result.toString() == QLatin1String("Login executed.")) {
        // With built-in ids the fields are found by position, so a row that expects success must
        // list the user field first and the password field second.
        const QString userId = ids.at(0).isEmpty() ? pageFields.at(0) : ids.at(0);
        const QString passwordId = ids.at(1).isEmpty() ? pageFields.at(1) : ids.at(1);
        QCOMPARE(js.globalObject().property("fields").property(userId).property("value").toString(), user);
        QCOMPARE(js.globalObject().property("fields").property(passwordId).property("value").toString(), password);
    }
    // the namespace objects stay for a second run of the script on the same page
    QCOMPARE(js.evaluate("typeof com.morvane.lumo.web.AutoLogin.login").toString(), "function");
    QVERIFY(!js.evaluate(script.script()).isError());
}

// The user name is itself a placeholder. Filling in one after the other would turn userName into
// 'secret'; a single pass leaves '%PASSWORD%' there.
void tst_JovWebLoginScript::placeholdersFilledOnce()
{
    const QString path = linkFile("RunScriptOnLoaded=internal\nScriptUser=%PASSWORD%\nScriptPassword=secret\n");
    QSettings settings(path, QSettings::IniFormat);
    JovWebLoginScript script;
    script.setProperties(settings);
    QVERIFY(!script.script().contains("%USERNAME%"));
    QVERIFY(script.script().contains("userName: '%PASSWORD%'"));
    QVERIFY(script.script().contains("password: 'secret'"));
}

void tst_JovWebLoginScript::initProperties()
{
    const QString path = linkFile("RunScriptOnLoaded=internal\nScriptDelayTime=1\nScriptUser=u\nScriptPassword=p\n"
                                  "ScriptConfirmUrl=https://site.example/login\n");
    QSettings settings(path, QSettings::IniFormat);
    JovWebLoginScript script;
    script.setProperties(settings);
    // Gives the result a value, so that the check for an invalid one at the end proves it was
    // cleared.
    script.setResult("x");
    // The link file holds seconds and delay() gives milliseconds: 1 becomes 1000.
    QCOMPARE(script.delay(), 1000);
    script.initProperties();
    QCOMPARE(script.type(), 0);
    QCOMPARE(script.delay(), 0);
    QCOMPARE(script.script(), QString());
    QCOMPARE(script.user(), QString());
    QCOMPARE(script.password(), QString());
    QCOMPARE(script.confirmUrl(), QString());
    QCOMPARE(script.scriptPlace(), QString());
    QVERIFY(!script.result().isValid());
}

void tst_JovWebLoginScript::lazyRun()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { property int calls: 0; function runLoginScript() { calls++ } }",
                      QUrl());
    QScopedPointer<QObject> object(component.create());
    auto *item = qobject_cast<QQuickItem *>(object.data());
    // Also catches QML that failed to load, since the cast of a null object is null.
    QVERIFY(item);

    JovWebLoginScript script;
    script.lazyRun(item, "runLoginScript", 150);
    // 50 ms is well inside the 150 ms delay, so no call may have come yet; the next check then
    // polls until it does.
    QTest::qWait(50);
    QCOMPARE(item->property("calls").toInt(), 0);
    QTRY_COMPARE(item->property("calls").toInt(), 1);

    // a second request before the first one ran replaces it
    script.lazyRun(item, "runLoginScript", 100);
    script.lazyRun(item, "runLoginScript", 0);
    QTRY_COMPARE(item->property("calls").toInt(), 2);
    // Waits past the 100 ms of the replaced request; had it survived, the count would reach 3.
    QTest::qWait(150);
    QCOMPARE(item->property("calls").toInt(), 2);

    // an item gone before the delay is not called
    script.lazyRun(item, "runLoginScript", 50);
    // The item is deleted here, so the pointer must not be used again. The wait outlasts the 50 ms
    // delay, and the test passes if nothing crashes.
    object.reset();
    QTest::qWait(100);
}

void tst_JovWebLoginScript::setResult()
{
    JovWebLoginScript script;
    QSignalSpy spy(&script, &JovWebLoginScript::resultChanged);
    script.setResult(QStringLiteral("Login executed."));
    QCOMPARE(script.result().toString(), "Login executed.");
    // Read without waiting, so the signal has to be emitted inside setResult.
    QCOMPARE(spy.count(), 1);
}

void tst_JovWebLoginScript::runsOn_data()
{
    QTest::addColumn<QString>("confirmUrl");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("runs");

    QTest::newRow("confirm page") << "https://site.example/login" << "https://site.example/login" << true;
    // Same origin as the site but refused: a confirm address narrows the match to that page.
    QTest::newRow("other page of the site") << "https://site.example/login" << "https://site.example/home" << false;
    QTest::newRow("same origin") << QString() << "https://site.example/other?x=1" << true;
    // 443 is the default port of https, so this equals the site address without a port, while 8443
    // below does not.
    QTest::newRow("default port") << QString() << "https://site.example:443/" << true;
    QTest::newRow("other port") << QString() << "https://site.example:8443/" << false;
    QTest::newRow("other scheme") << QString() << "http://site.example/login" << false;
    QTest::newRow("redirected elsewhere") << QString() << "https://evil.example/login" << false;
    QTest::newRow("sub-domain") << QString() << "https://a.site.example/login" << false;
    QTest::newRow("blank") << QString() << "about:blank" << false;
}

void tst_JovWebLoginScript::runsOn()
{
    QFETCH(QString, confirmUrl);
    QFETCH(QString, loaded);
    const QString path = linkFile("RunScriptOnLoaded=internal\nScriptConfirmUrl=" + confirmUrl + "\n");
    QSettings settings(path, QSettings::IniFormat);
    JovWebLoginScript script;
    script.setProperties(settings);
    script.setSiteUrl(QUrl("https://site.example/login"));
    QTEST(script.runsOn(loaded), "runs");

    // An object that was given no settings must refuse every row, including those the configured
    // one accepts.
    JovWebLoginScript none;
    QVERIFY(!none.runsOn(loaded));
}

QTEST_MAIN(tst_JovWebLoginScript)
#include "tst_jovwebloginscript.moc"
