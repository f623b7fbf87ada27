#include "JovTransition.h"

#include "TestSupport.h"

#include <QtTest>

using Pyra::JovTransition;

// The type names are built once, in the language installed at that moment.
class TestJovTransitionJa : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namesInJapanese();
};

void TestJovTransitionJa::initTestCase()
{
    QVERIFY(TestSupport::installTranslation(QStringLiteral("ja")));
}

void TestJovTransitionJa::namesInJapanese()
{
    const JovTransition transition;
    QCOMPARE(transition.typeName(), QStringLiteral("なし"));
    QCOMPARE(JovTransition::typeNames(),
        QStringList({ "なし", "共通", "フェード", "フェード（色経由）", "ワイプ", "ブラインド", "スライド",
            "スクロール", "星形", "円形", "ページカール", "ランダム" }));
    QCOMPARE(JovTransition::typeNumberByName(QStringLiteral("Fade")), 0);
    QCOMPARE(JovTransition::typeNumberByName(QStringLiteral("フェード")), 2);
    QCOMPARE(JovTransition::typeNameByNumber(42), QStringLiteral("なし"));

    // removing the translation later does not change the table
    TestSupport::installTranslation(QString());
    QCOMPARE(JovTransition::typeNameByNumber(10), QStringLiteral("ページカール"));
}

QTEST_GUILESS_MAIN(TestJovTransitionJa)
#include "tst_jovtransition_ja.moc"
