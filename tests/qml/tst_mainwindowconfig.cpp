/*
 * Loads the application's main QML document once against a real JovConfig, published as the
 * context property "appconfig", then changes that record and reads the window's or the pane's
 * properties back. initTestCase builds the record and the engine which the later slots share, and
 * Qt Test runs it before them. The last slot needs no window: it compares the interface of the QML
 * fake with the record's meta-object.
 */
#include "FakeCheck.h"
#include "JovCommon.h"
#include "JovConfig.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

using namespace Pyra;

// The fake settings object of the QML tests must behave like the real record: the document
// follows the real record's theme, font and window-rectangle signals the same way.
class tst_MainWindowConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void themeFollowsRecord();
    void fontFollowsRecord();
    void windowTakesStoredRect();
    void fakeMatchesRecord();

private:
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first()); }

    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
};

void tst_MainWindowConfig::initTestCase()
{
    // Qt Quick Controls fixes its style when the first controls are loaded, so this has to come
    // before load().
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    m_config = new JovConfig(this);
    // A known starting value, so the first check of themeFollowsRecord sees the record's theme
    // before anything has been changed.
    m_config->setThemeStyle(1);
    m_engine = new QQmlApplicationEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Set before load(), so that bindings on appconfig resolve while the document is being
    // created.
    m_engine->rootContext()->setContextProperty(QStringLiteral("appconfig"), m_config);
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    QCOMPARE(window()->objectName(), QStringLiteral("rootWindow"));
}

void tst_MainWindowConfig::themeFollowsRecord()
{
    // Universal.Light 0, Universal.Dark 1
    QCOMPARE(window()->property("effectiveTheme").toInt(), 1);
    m_config->setThemeStyle(0);
    // Read straight after the setter, without an event loop: the binding has to be updated within
    // the call.
    QCOMPARE(window()->property("effectiveTheme").toInt(), 0);
    m_config->setThemeStyle(1);
    QCOMPARE(window()->property("effectiveTheme").toInt(), 1);
}

void tst_MainWindowConfig::fontFollowsRecord()
{
    QQuickItem *pane = JovCommon::getItem(m_engine, QStringLiteral("rootPane"));
    QVERIFY(pane);
    QCOMPARE(pane->property("font").value<QFont>().family(), m_config->appFontFamily());
    m_config->setAppFontFamily(QStringLiteral("Some Family"));
    QCOMPARE(pane->property("font").value<QFont>().family(), QStringLiteral("Some Family"));
}

void tst_MainWindowConfig::windowTakesStoredRect()
{
    m_config->setWindowRect(QRect(10, 20, 640, 360));
    m_config->raiseWindowPositionSignals();
    QCOMPARE(window()->x(), 10);
    QCOMPARE(window()->y(), 20);
    QCOMPARE(window()->width(), 640);
    QCOMPARE(window()->height(), 360);
}

void tst_MainWindowConfig::fakeMatchesRecord()
{
    QString message;
    QScopedPointer<QObject> fake(FakeCheck::createFake(m_engine, QStringLiteral("FakeConfig.qml"), &message));
    QVERIFY2(fake, qPrintable(message));
    const QStringList missing = FakeCheck::mismatches(fake.get(), JovConfig::staticMetaObject);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_MainWindowConfig)
#include "tst_mainwindowconfig.moc"
