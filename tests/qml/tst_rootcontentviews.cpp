#include "JovCommon.h"
#include "JovConfig.h"
#include "MotionEffect.h"

#include <QAtomicInteger>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtTest>

using namespace Pyra;

// Qt's object hooks (the table debugging tools use): indices of the creation and destruction hooks
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace {
constexpr int AddQObjectHook = 3;
constexpr int RemoveQObjectHook = 4;

QAtomicInteger<qint64> g_liveObjects;

void objectAdded(QObject *)
{
    g_liveObjects.fetchAndAddRelaxed(1);
}

void objectRemoved(QObject *)
{
    g_liveObjects.fetchAndAddRelaxed(-1);
}
} // namespace

// The content host makes a view for every item a window shows, thousands a day: a view that has
// gone must leave nothing behind in the engine.
class tst_RootContentViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void goneViewsLeaveNoObjects_data();
    void goneViewsLeaveNoObjects();

private:
    // the deferred deletions of the gone views done (the script engine collects its garbage
    // only when its own heap grows, which a view's few script objects hardly make it do)
    void settle();

    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickItem *m_host = nullptr;
};

void tst_RootContentViews::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    MotionEffect::declareQML();
    m_config = new JovConfig(this);
    m_engine = new QQmlApplicationEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->rootContext()->setContextProperty(QStringLiteral("appconfig"), m_config);
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_host = JovCommon::getItem(m_engine, JovDefs::Default_Root_Content_Name);
    QVERIFY(m_host);
    qtHookData[AddQObjectHook] = reinterpret_cast<quintptr>(&objectAdded);
    qtHookData[RemoveQObjectHook] = reinterpret_cast<quintptr>(&objectRemoved);
}

void tst_RootContentViews::cleanupTestCase()
{
    qtHookData[AddQObjectHook] = 0;
    qtHookData[RemoveQObjectHook] = 0;
}

void tst_RootContentViews::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void tst_RootContentViews::goneViewsLeaveNoObjects_data()
{
    QTest::addColumn<QString>("function");
    QTest::newRow("image") << QStringLiteral("createImageItem");
    QTest::newRow("video") << QStringLiteral("createVideoItem");
}

void tst_RootContentViews::goneViewsLeaveNoObjects()
{
    QFETCH(QString, function);
    constexpr int Views = 40;
    const auto makeAndDrop = [&](int index) {
        QVariant made;
        QVERIFY(QMetaObject::invokeMethod(m_host, function.toLatin1().constData(), Q_RETURN_ARG(QVariant, made),
                                          Q_ARG(QVariant, QStringLiteral("view%1").arg(index))));
        auto *view = qobject_cast<QQuickItem *>(made.value<QObject *>());
        QVERIFY(view);
        QCOMPARE(view->parentItem(), m_host);
        QVERIFY(QMetaObject::invokeMethod(view, "destroyItem"));
    };
    // the first views make what is made once (the document's type, caches)
    for (int i = 0; i < 3; ++i)
        makeAndDrop(i);
    settle();
    const qint64 before = g_liveObjects.loadRelaxed();
    for (int i = 0; i < Views; ++i)
        makeAndDrop(i);
    settle();
    const qint64 grown = g_liveObjects.loadRelaxed() - before;
    // a few objects may come and go with the engine's own bookkeeping; one per view is a leak
    QVERIFY2(grown < Views / 4, qPrintable(QStringLiteral("%1 objects more after %2 views").arg(grown).arg(Views)));
}

QTEST_MAIN(tst_RootContentViews)
#include "tst_rootcontentviews.moc"
