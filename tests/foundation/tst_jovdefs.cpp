/*
 * Pins down the conversion between stretch texts and numbers, and the key texts and flag value
 * that must not change. The text to number direction is driven by a table; the way back is checked
 * by a round trip and by numbers outside the range.
 */
#include "JovDefs.h"

#include <QtTest>

using namespace Pyra;

class TestJovDefs : public QObject
{
    Q_OBJECT
private slots:
    void stretchByText_data();
    void stretchByText();
    void stretchRoundTrip();
    void storedKeys();
};

void TestJovDefs::stretchByText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("Common") << "Common" << -1;
    QTest::newRow("UniformToFill") << "UniformToFill" << 2;
    QTest::newRow("Uniform") << "Uniform" << 1;
    QTest::newRow("Fill") << "Fill" << 0;
    // Matching is case sensitive: "uniform" is not "Uniform" (1) and falls back to 0, the number
    // of "Fill", as the empty text does.
    QTest::newRow("lower case") << "uniform" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestJovDefs::stretchByText()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(JovDefs::contentStretchByText(text), number);
}

void TestJovDefs::stretchRoundTrip()
{
    for (int n : { -1, 0, 1, 2 })
        QCOMPARE(JovDefs::contentStretchByText(JovDefs::contentStretchTextByNumber(n)), n);
    // Numbers outside -1 to 2 become "Fill", so 3 converted to text and back gives 0, not 3.
    QCOMPARE(JovDefs::contentStretchTextByNumber(0), QString("Fill"));
    QCOMPARE(JovDefs::contentStretchTextByNumber(3), QString("Fill"));
    QCOMPARE(JovDefs::contentStretchTextByNumber(-2), QString("Fill"));
}

void TestJovDefs::storedKeys()
{
    // Stored formats rely on these exact texts, misspellings included.
    QCOMPARE(JovDefs::GroupStrs::Window, QString("Windows"));
    // Here the member name is misspelt and the text is not, so the one can't be derived from the
    // other.
    QCOMPARE(JovDefs::NameStrs::BackgourndColor, QString("BackgroundColor"));
    QCOMPARE(JovDefs::NameStrs::ScalingFactor, QString("ScaleFactor"));
    QCOMPARE(JovDefs::NameStrs::ExtractingDurationEmbededInName, QString("ExtractingDurationEmbededInName"));
    QCOMPARE(JovDefs::NameStrs::ExpandVidePlaybackBuffer, QString("ExpandVidePlaybackBuffer"));
    QCOMPARE(JovDefs::NameStrs::KeysReuiredToShowControlBar, QString("KeysReuiredToShowControlBar"));
    QCOMPARE(int(JovDefs::Direction_Random), 0x40000000);
    // 0x40000000 is bit 30, the highest below the sign bit of a 32-bit int; combined with another
    // direction the value must stay positive.
    QVERIFY(qint32(JovDefs::Direction_Random | JovDefs::Direction_Uncurl) > 0);
}

QTEST_GUILESS_MAIN(TestJovDefs)
#include "tst_jovdefs.moc"
