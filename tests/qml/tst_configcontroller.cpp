/*
 * Runs a host window with a real record and controller, opens the settings pane during play and
 * closes it again. The single test follows one sequence: three show requests around the slide-in,
 * a changed duration, then the close button, with checks both right after the click and after the
 * slide-out. Direct comparisons look at what happens synchronously, while the QTRY checks let the
 * event loop run the animation, so their order is part of the test.
 */
#include "JovConfig.h"
#include "JovDatabase.h"
#include "JovManager.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;

// The settings pane with the program's application controller while it plays: one pause for
// any number of show requests, the record stored as the slide-out starts, the bars hidden at
// its end.
class tst_ConfigController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void showPausesOnceAndCloseStores();

private:
    // Duration as stored in the database, or -1 when it cannot be loaded.
    [[nodiscard]] qint64 storedDuration() const;

    QTemporaryDir m_dir;
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    JovManager *m_manager = nullptr;
    QObject *m_window = nullptr;
};

void tst_ConfigController::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    // The database path must be set before the record loads, so that the test works in its temp
    // folder.
    JovDatabase::setDatabaseFile(QDir(m_dir.path()).filePath(JovConfig::CONFIG_DB_NAME));
    m_config = new JovConfig(this);
    m_config->setDirPath(m_dir.path());
    m_config->setId(QStringLiteral("WID000000001"));
    QString message;
    QVERIFY2(m_config->load(&message), qPrintable(message));
    m_engine = new QQmlApplicationEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The record and the controller exist before the document loads, so its first bindings already
    // find them.
    m_engine->rootContext()->setContextProperty(QStringLiteral("appconfig"), m_config);
    m_manager = new JovManager(m_engine);
    m_engine->load(QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/data/ControllerHostWindow.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = m_engine->rootObjects().first();
}

void tst_ConfigController::cleanupTestCase()
{
    // The QML objects go with the engine, before the controller that their bindings may use. The
    // record stays until the test object itself is destroyed.
    delete m_engine;
    m_engine = nullptr;
    delete m_manager;
    m_manager = nullptr;
}

qint64 tst_ConfigController::storedDuration() const
{
    // A fresh record reads the row from the database, so a value that was only changed in memory
    // does not show up.
    JovConfig stored;
    stored.setDirPath(m_dir.path());
    stored.setId(m_config->id());
    if (!stored.load())
        return -1;
    return stored.duration();
}

void tst_ConfigController::showPausesOnceAndCloseStores()
{
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(m_window, "buildPane", Q_RETURN_ARG(QVariant, result)));
    auto *pane = result.value<QQuickItem *>();
    QVERIFY(pane);
    QVERIFY(!pane->isVisible());
    auto *host = m_window->property("host").value<QQuickItem *>();
    QVERIFY(host);
    QObject *rootPane = host->findChild<QObject *>(QStringLiteral("rootPane"));
    QObject *topBar = host->findChild<QObject *>(QStringLiteral("topBar"));
    QVERIFY(rootPane && topBar);

    // playing: the screens have reported their start
    QVERIFY(QMetaObject::invokeMethod(m_manager, "onStarted"));
    QCOMPARE(m_manager->playingState(), 4u);
    QSignalSpy paused(m_manager, &JovManager::paused);
    QVERIFY(QMetaObject::invokeMethod(pane, "showIn"));
    // The second request comes before the event loop has run, while the slide-in is still under
    // way, and must not pause again.
    QVERIFY(QMetaObject::invokeMethod(pane, "showIn"));
    QCOMPARE(paused.count(), 1);
    QCOMPARE(m_manager->playingState(), 16u); // paused
    QTRY_COMPARE(pane->x(), 0.0);
    // The third request meets a pane that is fully in place, the other case in which no further
    // pause may follow.
    QVERIFY(QMetaObject::invokeMethod(pane, "showIn"));
    QCOMPARE(paused.count(), 1);

    // This changes only the record in memory; the check after the click shows that closing is what
    // stores it.
    m_config->setDuration(7700);
    QObject *close = pane->findChild<QObject *>(QStringLiteral("closeConfigButton"));
    QVERIFY(close);
    QElapsedTimer timer;
    timer.start();
    // Emits the button's signal directly, so no mouse position or focus is involved.
    QVERIFY(QMetaObject::invokeMethod(close, "clicked"));
    // No event loop has run since the click, so 7700 in the database proves that storing happens
    // at the start of closing. The next three checks show that the pane and the bars have not been
    // hidden yet.
    QCOMPARE(storedDuration(), 7700);
    QVERIFY(pane->isVisible());
    QCOMPARE(rootPane->property("hideRequests").toInt(), 0);
    QCOMPARE(topBar->property("state").toString(), QStringLiteral("shown"));
    QTRY_VERIFY(!pane->isVisible());
    // The clock started before the click, so a pane that vanished without its slide-out would stay
    // below this bound.
    QVERIFY2(timer.elapsed() >= 280, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(rootPane->property("hideRequests").toInt(), 1);
    QCOMPARE(topBar->property("state").toString(), QStringLiteral("hidden"));
    QCOMPARE(paused.count(), 1);
}

// The test class is declared in this source file, so its moc output has to be included below for
// the program to link.
QTEST_MAIN(tst_ConfigController)
#include "tst_configcontroller.moc"
