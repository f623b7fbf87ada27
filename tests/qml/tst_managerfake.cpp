#include "FakeCheck.h"
#include "JovManager.h"

#include <QQmlEngine>
#include <QtTest>

// The fake controller of the Quick tests must not offer what the real controller lacks.
class tst_ManagerFake : public QObject
{
    Q_OBJECT

private slots:
    void fakeMatchesController();
};

void tst_ManagerFake::fakeMatchesController()
{
    QQmlEngine engine;
    QString message;
    QScopedPointer<QObject> fake(FakeCheck::createFake(&engine, QStringLiteral("FakeManager.qml"), &message));
    QVERIFY2(fake, qPrintable(message));
    const QStringList missing = FakeCheck::mismatches(fake.get(), Pyra::JovManager::staticMetaObject);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_ManagerFake)
#include "tst_managerfake.moc"
