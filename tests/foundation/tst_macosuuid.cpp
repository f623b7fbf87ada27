/*
 * Checks that MacOSUuid gives the same id on repeated calls, and that an id, when there is one, is
 * Qt's machine id written in upper case with hyphens.
 */
#include "MacOSUuid.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QtTest>

class TestMacOSUuid : public QObject
{
    Q_OBJECT
private slots:
    void stableAndShaped();
};

void TestMacOSUuid::stableAndShaped()
{
    const QString first = MacOSUuid::getUuidString();
    QCOMPARE(MacOSUuid::getUuidString(), first);
    // An empty id is accepted and ends the test before the shape is checked.
    if (first.isEmpty())
        return;
    static const QRegularExpression shape(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QVERIFY2(shape.match(first).hasMatch(), qPrintable(first));
    // the same machine id the system reports, only reshaped
    QCOMPARE(first.toLower().remove(QLatin1Char('-')).toLatin1(),
        QSysInfo::machineUniqueId().toLower().replace('-', QByteArray()));
}

QTEST_GUILESS_MAIN(TestMacOSUuid)
#include "tst_macosuuid.moc"
