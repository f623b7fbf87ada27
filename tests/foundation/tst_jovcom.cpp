/*
 * Checks JovCom's expansion of environment variables, its exact comparison of paths, and two
 * settings that are written and read back. Each _data slot supplies the rows for the slot of the
 * same name, which sets up the environment before it calls the helper. The configuration directory
 * and the wid outlast the call that sets them, so the slots using them depend on what ran earlier.
 */
#include "JovCom.h"
#include "JovDefs.h"

#include <QStandardPaths>
#include <QtTest>

using Pyra::JovCom;

class TestJovCom : public QObject
{
    Q_OBJECT
private slots:
    void expand_data();
    void expand();
    void expandDoesNotRescanValues();
    void isMatchPath_data();
    void isMatchPath();
    void configDirectoryFallback();
    void wid();
};

// An unset name expands to nothing, while text that forms no name, such as %%, $1 or ${}, stays as
// it is.
void TestJovCom::expand_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("percent") << "%HOME%/bin" << "/Users/u/bin";
    QTest::newRow("dollar") << "$HOME/bin" << "/Users/u/bin";
    QTest::newRow("brace") << "${HOME}/bin" << "/Users/u/bin";
    QTest::newRow("unset removed") << "$NO_SUCH_VARIABLE/x" << "/x";
    QTest::newRow("longest name") << "$HOME_DIR" << "";
    QTest::newRow("name ends at dash") << "$HOME-x" << "/Users/u-x";
    // The text between two percent signs is a name even with blanks in it; " and 50" is unset, so
    // only 100 is left.
    QTest::newRow("two percents") << "100% and 50%" << "100";
    // %b$HOME% is taken as one unset name before $HOME is looked at, which leaves a and c.
    QTest::newRow("percent form first") << "a%b$HOME%c" << "ac";
    QTest::newRow("double percent") << "%%" << "%%";
    QTest::newRow("dollar digit") << "$1" << "$1";
    QTest::newRow("empty braces") << "${}" << "${}";
    QTest::newRow("trailing dollar") << "a$" << "a$";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("empty value") << "[$EMPTY_ONE]" << "[]";
    QTest::newRow("brace with blanks") << "${A B}x" << "x";
    QTest::newRow("several") << "$HOME:${HOME}:%HOME%" << "/Users/u:/Users/u:/Users/u";
}

void TestJovCom::expand()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    qputenv("HOME", "/Users/u");
    qunsetenv("NO_SUCH_VARIABLE");
    qunsetenv("HOME_DIR");
    qputenv("EMPTY_ONE", "");
    QCOMPARE(JovCom::expandEnvironmentVariables(input), expected);
}

void TestJovCom::expandDoesNotRescanValues()
{
    // OTHER is set so that a second pass would show: it would turn $OTHER into no.
    qputenv("REFERS", "$OTHER%X%");
    qputenv("OTHER", "no");
    QCOMPARE(JovCom::expandEnvironmentVariables("${REFERS}/$REFERS"), QString("$OTHER%X%/$OTHER%X%"));
}

void TestJovCom::isMatchPath_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("match");
    QTest::newRow("same") << "/a/b" << "/a/b" << true;
    QTest::newRow("trailing slash") << "/a/b" << "/a/b/" << false;
    QTest::newRow("case") << "/A" << "/a" << false;
}

void TestJovCom::isMatchPath()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, match);
    QCOMPARE(JovCom::isMatchPath(a, b), match);
}

void TestJovCom::configDirectoryFallback()
{
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + "/com.morvane.Vistrela";
    QCOMPARE(JovCom::configDirectoryPath(), fallback);
    QVERIFY(fallback.startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    JovCom::setConfigDirectoryPath("/some/where");
    QCOMPARE(JovCom::configDirectoryPath(), QString("/some/where"));
    // A null path drops the override, which also restores the fallback for later slots.
    JovCom::setConfigDirectoryPath(QString());
    QCOMPARE(JovCom::configDirectoryPath(), fallback);
}

void TestJovCom::wid()
{
    // Holds only before the first setWid of the process.
    QCOMPARE(JovCom::wid(), QString());
    JovCom::setWid("WID000000001");
    QCOMPARE(JovCom::wid(), QString("WID000000001"));
}

QTEST_GUILESS_MAIN(TestJovCom)
#include "tst_jovcom.moc"
