/*
 * Runs the preview transition between two overlapping rectangles placed in the application's own
 * main window. The main document is loaded once, while init builds a new page before each test and
 * cleanup deletes it, so z values and leftover views do not carry over. Where a test makes a
 * JovConfig, it sets the transition type and any other settings before starting the preview. The
 * outcome is read from the z order of the pictures, the views that previewTransitionViews finds on
 * the page, and the enabled state of the button.
 */
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovConfigManager.h"
#include "PreviewViews.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Pyra::JovConfig;
using Pyra::JovConfigManager;

namespace {

const QString MainDocument = QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml");

// The two sample pictures and the button of the Behavior page.
const char *PageQml = R"(
import QtQuick
Item {
    width: 200; height: 100
    Rectangle { id: imageA; objectName: "pictureA"; anchors.fill: parent; color: "red" }
    Rectangle { id: imageB; objectName: "pictureB"; anchors.fill: parent; color: "blue" }
    Item { id: previewButton }
}
)";

} // namespace

class TestJovConfigManagerPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutRecord();
    void missingItems();
    void typesWithoutEffect_data();
    void typesWithoutEffect();
    void runsBothWays_data();
    void runsBothWays();
    void itemsByName();
    void previewButton();

private:
    QQuickItem *child(const char *name) const { return m_page->findChild<QQuickItem *>(QLatin1String(name)); }

    QQmlApplicationEngine *m_engine = nullptr;
    // Owned by the tests: init creates the page and cleanup deletes it. If creation failed the
    // pointer is null, and deleting null does nothing.
    QPointer<QQuickItem> m_page;
    // The three item pointers refer to children of the page, so they are valid only from init to
    // cleanup.
    QQuickItem *m_imageA = nullptr;
    QQuickItem *m_imageB = nullptr;
    QQuickItem *m_button = nullptr;
};

void TestJovConfigManagerPreview::initTestCase()
{
    // The Quick Controls style has to be chosen before any QML that imports the controls is
    // loaded.
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    m_engine = new QQmlApplicationEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(MainDocument));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    QVERIFY(Pyra::JovCommon::getItem(m_engine, Pyra::JovDefs::Default_Root_Content_Name));
}

void TestJovConfigManagerPreview::init()
{
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(window);
    QQmlComponent component(m_engine);
    component.setData(PageQml, QUrl());
    m_page = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(m_page, qPrintable(component.errorString()));
    // This only makes the page part of the window's scene; it does not hand over ownership.
    m_page->setParentItem(window->contentItem());
    // Child items come in the order of their declaration, so the sequence in PageQml decides which
    // is picture A, picture B and the button.
    const QList<QQuickItem *> items = m_page->childItems();
    QCOMPARE(items.size(), 3);
    m_imageA = items.at(0);
    m_imageB = items.at(1);
    m_button = items.at(2);
}

void TestJovConfigManagerPreview::cleanup()
{
    delete m_page.data();
    // Lets pending events and deferred deletions run before the next page is built.
    QTest::qWait(10);
}

void TestJovConfigManagerPreview::withoutRecord()
{
    JovConfigManager manager;
    // With no JovConfig alive the call has no effect: the z order stays as it was, and the look-up
    // by name finds nothing.
    manager.startPreviewTransition(m_imageA, m_imageB, m_button);
    QCOMPARE(m_imageA->z(), 0.0);
    QCOMPARE(manager.getItemFromRootContentByName(QStringLiteral("imageA")), nullptr);
}

void TestJovConfigManagerPreview::missingItems()
{
    JovConfig config;
    // The type that runs as "fade" in runsBothWays, so an unchanged z order here is due to the
    // unusable items and not to the settings.
    config.setTransTypeNumber(2);
    JovConfigManager manager;
    manager.startPreviewTransition(nullptr, m_imageB);
    manager.startPreviewTransition(m_imageA, nullptr);
    // An item with no parent and no window, so it belongs to no page in which a transition could
    // run.
    QQuickItem loose;
    manager.startPreviewTransition(&loose, m_imageB);
    QCOMPARE(m_imageB->z(), 0.0);
    QVERIFY(previewTransitionViews(m_page).isEmpty());
    QCOMPARE(manager.getItemFromRootContentByName(QStringLiteral("imageA")), nullptr);
}

// With these types the preview must leave both z values at 0 and create no view.
void TestJovConfigManagerPreview::typesWithoutEffect_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("none") << 0;
    QTest::newRow("common") << 1;
}

void TestJovConfigManagerPreview::typesWithoutEffect()
{
    QFETCH(int, type);
    JovConfig config;
    config.setTransTypeNumber(type);
    JovConfigManager manager;
    manager.startPreviewTransition(m_imageA, m_imageB, m_button);
    QCOMPARE(m_imageA->z(), 0.0);
    QCOMPARE(m_imageB->z(), 0.0);
    QVERIFY(previewTransitionViews(m_page).isEmpty());
}

void TestJovConfigManagerPreview::runsBothWays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::newRow("fade") << 2 << 0;
    QTest::newRow("wipe right to left") << 3 << 8;
    QTest::newRow("random") << -1 << 0x40000000;
}

void TestJovConfigManagerPreview::runsBothWays()
{
    QFETCH(int, type);
    QFETCH(int, directions);
    JovConfig config;
    config.setTransTypeNumber(type);
    config.setTransDirections(directions);
    config.setTransDuration(200);
    JovConfigManager manager;

    // equal z: the second item is the target and ends on top
    manager.startPreviewTransition(m_imageA, m_imageB, m_button);
    // Both pictures start at z 0, and the run gives the target 7 and the other 6. In the view the
    // target is the master item and the picture it replaces is the slave.
    QCOMPARE(m_imageA->z(), 6.0);
    QCOMPARE(m_imageB->z(), 7.0);
    QList<QQuickItem *> views = previewTransitionViews(m_page);
    QCOMPARE(views.size(), 1);
    // The view is deleted at the end of the run, so it is watched through a QPointer that then
    // turns null.
    QPointer<QQuickItem> view = views.first();
    QCOMPARE(view->property("masterItem").value<QQuickItem *>(), m_imageB);
    QCOMPARE(view->property("slaveItem").value<QQuickItem *>(), m_imageA);
    QCOMPARE(view->property("duration").toInt(), 200);
    // finished: the transition and its view go
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);

    // the next preview runs the other way round
    manager.startPreviewTransition(m_imageA, m_imageB, m_button);
    // Picture A was left at 6 and B at 7, so the lower one is now the target: A rises to 7, B
    // drops to 6 and the roles in the view swap.
    QCOMPARE(m_imageA->z(), 7.0);
    QCOMPARE(m_imageB->z(), 6.0);
    views = previewTransitionViews(m_page);
    QCOMPARE(views.size(), 1);
    view = views.first();
    QCOMPARE(view->property("masterItem").value<QQuickItem *>(), m_imageA);
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);
}

void TestJovConfigManagerPreview::itemsByName()
{
    JovConfig config;
    // This type shows no transition, but the call still tells the manager which page to search;
    // the look-ups below depend on it.
    config.setTransTypeNumber(0);
    JovConfigManager manager;
    manager.startPreviewTransition(m_imageA, m_imageB);
    QCOMPARE(manager.getItemFromRootContentByName(QStringLiteral("pictureA")), m_imageA);
    // There is no objectName "imageB", only an id, so the look-up by name also finds ids. The
    // look-up by id does not work the other way round: "pictureA" gives null below.
    QCOMPARE(manager.getItemFromRootContentByName(QStringLiteral("imageB")), m_imageB);
    QCOMPARE(manager.getItemFromRootContentById(QStringLiteral("previewButton")), m_button);
    QCOMPARE(manager.getItemFromRootContentById(QStringLiteral("pictureA")), nullptr);
    QCOMPARE(manager.getItemFromRootContentByName(QStringLiteral("nothing")), nullptr);
}

void TestJovConfigManagerPreview::previewButton()
{
    JovConfig config;
    config.setTransTypeNumber(2);
    config.setTransDuration(100);
    JovConfigManager manager;
    // disabled from the start of the run to its end
    manager.startPreviewTransition(m_imageA, m_imageB, m_button);
    // No waiting here: the button must be disabled by the time the call returns.
    QVERIFY(!m_button->isEnabled());
    QList<QQuickItem *> views = previewTransitionViews(m_page);
    QCOMPARE(views.size(), 1);
    QPointer<QQuickItem> view = views.first();
    // Enabling the button and removing the view are awaited separately, as both follow the end of
    // the run.
    QTRY_VERIFY_WITH_TIMEOUT(m_button->isEnabled(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);

    // the slots on their own
    manager.onTransitionStarted(QString(), Pyra::JovDefs::TransitionSide_Head);
    // The slots are given no button, so they act on the one that the manager kept from the preview
    // above.
    QVERIFY(!m_button->isEnabled());
    manager.onTransitionStopped(QString(), Pyra::JovDefs::TransitionSide_Head);
    QVERIFY(m_button->isEnabled());
}

QTEST_MAIN(TestJovConfigManagerPreview)
#include "tst_jovconfigmanager_preview.moc"
