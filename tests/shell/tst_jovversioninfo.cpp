/*
 * Checks the version information object: seven text properties that QML can read but not write,
 * their starting values, and their C++ setters. Each setter is run through the same sequence, with
 * the property's getter and notify signal looked up in the meta-object. A setter emits only when
 * the text really differs, and passes the new text along.
 */
#include "JovDefs.h"
#include "JovVersionInfo.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

using Pyra::JovVersionInfo;

namespace {

using Setter = void (JovVersionInfo::*)(const QString &);

// Maps a property name to its C++ setter, since the properties are not writable through the
// meta-object. An unknown name gives a null member pointer, which setters() checks before calling
// it.
Setter setterOf(const QByteArray &property)
{
    static const QHash<QByteArray, Setter> setters {
        { "productVersion", &JovVersionInfo::setProductVersion },
        { "companyName", &JovVersionInfo::setCompanyName },
        { "description", &JovVersionInfo::setDescription },
        { "copyright", &JovVersionInfo::setCopyright },
        { "productName", &JovVersionInfo::setProductName },
        { "companyDomain", &JovVersionInfo::setCompanyDomain },
        { "productNameShort", &JovVersionInfo::setProductNameShort },
    };
    return setters.value(property);
}

} // namespace

class TestJovVersionInfo : public QObject
{
    Q_OBJECT
private slots:
    void propertyOrder();
    void initialValues();
    void setters_data();
    void setters();
};

// Starts at propertyOffset() to skip what QObject declares itself. The order of declaration is
// compared too, so moving a property fails this test.
void TestJovVersionInfo::propertyOrder()
{
    const QMetaObject &meta = JovVersionInfo::staticMetaObject;
    QStringList names;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        QVERIFY(!meta.property(i).isWritable());
        QVERIFY(meta.property(i).hasNotifySignal());
        names << QString::fromLatin1(meta.property(i).name());
    }
    QCOMPARE(names,
        QStringList({ "productVersion", "companyName", "description", "copyright", "productName",
            "companyDomain", "productNameShort" }));
}

void TestJovVersionInfo::initialValues()
{
    const JovVersionInfo info;
    QCOMPARE(info.productVersion(), QStringLiteral("3.0.0.0"));
    QCOMPARE(info.companyName(), QString());
    QCOMPARE(info.description(), QStringLiteral("Vistrela - Morvane Digital Signage App"));
    QVERIFY(!info.copyright().isEmpty());
    QVERIFY(!info.copyright().contains(QLatin1Char('\n')));
    // The product name starts out as the application id, so the two have to be changed together.
    QCOMPARE(info.productName(), Pyra::JovDefs::ApplicationId);
    QCOMPARE(info.companyDomain(), QString());
    QCOMPARE(info.productNameShort(), QStringLiteral("Vistrela"));
}

void TestJovVersionInfo::setters_data()
{
    QTest::addColumn<QByteArray>("property");
    for (const char *name : { "productVersion", "companyName", "description", "copyright", "productName",
             "companyDomain", "productNameShort" })
        QTest::newRow(name) << QByteArray(name);
}

// Traces the signal count through four writes: the initial text gives 0, "Changed" gives 1,
// "changed" gives 2 because case matters, and "changed" again stays at 2.
void TestJovVersionInfo::setters()
{
    QFETCH(QByteArray, property);
    JovVersionInfo info;
    const QMetaProperty meta = info.metaObject()->property(info.metaObject()->indexOfProperty(property));
    // Spies on the notify signal that the property declares, so a property wired to the wrong
    // signal fails here.
    QSignalSpy spy(&info, meta.notifySignal());
    const Setter set = setterOf(property);
    QVERIFY(set);

    const QString initial = meta.read(&info).toString();
    (info.*set)(initial);
    QCOMPARE(spy.count(), 0);

    (info.*set)(QStringLiteral("Changed"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Changed"));
    QCOMPARE(meta.read(&info).toString(), QStringLiteral("Changed"));

    // case-sensitive comparison
    (info.*set)(QStringLiteral("changed"));
    QCOMPARE(spy.count(), 2);
    (info.*set)(QStringLiteral("changed"));
    QCOMPARE(spy.count(), 2);
}

QTEST_GUILESS_MAIN(TestJovVersionInfo)
#include "tst_jovversioninfo.moc"
