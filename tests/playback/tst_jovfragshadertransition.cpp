/*
 * Checks the shader-driven change from one picture to the next, from the choice of the shader file
 * through the properties of the QML view to the pixels in the window. The application's main
 * document is loaded once, and its content host carries the pictures and views of the tests. A
 * transition is first given its engine, items and settings, then createItem builds the view, and
 * start, pause and stop drive it while signals report what happened. Objects made by the helpers
 * are collected and deleted after each test.
 */
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovFragShaderTransition.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using namespace Pyra;
using namespace Pyra::JovDefs;

namespace {

// Loaded from the resources, so these have to be linked into the test program; otherwise
// initTestCase ends with no root object.
const QString MainDocument = QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml");

// The test class has a member of the same name that hides this function, so the tests reach it as
// ::makeTransition. With common left false the duration given here counts, not the one in the
// settings.
JovTransition makeTransition(int type, int directions, int duration = 500, bool common = false)
{
    JovTransition t;
    t.setTypeNumber(type);
    t.setDirections(directions);
    t.setDuration(duration);
    t.setUsingCommonSettings(common);
    return t;
}

// Blending and rounding may miss a value slightly. With the tolerance of 3, a red of 125 passes
// for 128 and 124 does not.
bool near(QRgb pixel, int r, int g, int b, int tolerance = 3)
{
    return qAbs(qRed(pixel) - r) <= tolerance && qAbs(qGreen(pixel) - g) <= tolerance
        && qAbs(qBlue(pixel) - b) <= tolerance;
}

// Returns a QByteArray because it converts by itself to the const char pointer that QVERIFY2 takes
// as its message.
QByteArray describe(QRgb pixel)
{
    return QStringLiteral("(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)).toLatin1();
}

} // namespace

class tst_JovFragShaderTransition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shaderSource_data();
    void shaderSource();
    // QtTest runs the slots in the order declared here, and this one counts bags from the first
    // random draw of the process. A test placed ahead of it that draws a number of random types
    // not divisible by nine would shift the borders of the bags.
    void randomTypesComeOncePerBag();
    void randomDirectionsAndAngles();
    void createItemWithoutEngineOrHost();
    void createItem();
    void maskValues_data();
    void maskValues();
    void durationFromCommonSettings();
    void startWithoutView();
    void runsToFinish();
    void stoppedMidway();
    void pauseAndResume();
    void pausedWinsOverFinished();
    void deletingDestroysView();
    void viewDestroyedElsewhereIsForgotten();
    void pixels_data();
    void pixels();

private:
    QQuickItem *makeRect(const QString &color, const QString &name);
    JovFragShaderTransition *makeTransition(const JovTransition &t, QQuickItem *target = nullptr,
                                            QQuickItem *previous = nullptr);
    // Relies on the first root object of the main document being its window; the cast gives null
    // for anything else.
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first()); }

    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickItem *m_host = nullptr;
    // Guarded pointers, so an object that has already been destroyed elsewhere leaves a null
    // entry, and deleting null does nothing.
    QList<QPointer<QObject>> m_garbage;
};

void tst_JovFragShaderTransition::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded; later it
    // has no effect.
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    m_config = new JovConfig(this);
    // The common duration is read from the settings, so the object changed by these tests has to
    // be the one instance() returns.
    QCOMPARE(JovConfig::instance(), m_config);
    m_config->setTransDuration(300);
    m_engine = new QQmlApplicationEngine(this);
    // Has to come before load, which resolves the imports of the main document.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(MainDocument));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_host = JovCommon::getItem(m_engine, Default_Root_Content_Name);
    QVERIFY(m_host);
    // the pictures show the content host alone, without the window's other layers above it
    const QList<QQuickItem *> layers = m_host->parentItem()->childItems();
    for (QQuickItem *layer : layers) {
        if (layer != m_host)
            layer->setVisible(false);
    }
    // A window that is not exposed is not rendered, and both the running animations and the
    // grabbed pictures depend on rendering.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
}

void tst_JovFragShaderTransition::cleanup()
{
    // Transitions stand at the front of the list, so they go before the pictures they refer to.
    for (const QPointer<QObject> &object : std::as_const(m_garbage))
        delete object.data();
    m_garbage.clear();
    // Lets the event loop run, so that deletions deferred by the ones above are carried out before
    // the next test counts or grabs anything.
    QTest::qWait(20);
}

QQuickItem *tst_JovFragShaderTransition::makeRect(const QString &color, const QString &name)
{
    QQmlComponent component(m_engine);
    // All rectangles share size, place and z, so without a transition the one made last covers the
    // others. The low z keeps them under the view, which createItem expects at z 10.
    component.setData(QStringLiteral("import QtQuick\nRectangle { width: 400; height: 300; z: -3; color: \"%1\" }")
                          .arg(color)
                          .toUtf8(),
                      QUrl());
    auto *rect = qobject_cast<QQuickItem *>(component.create());
    rect->setObjectName(name);
    rect->setParentItem(m_host);
    // The visual parent set above decides where the item is drawn, while the QObject parent
    // decides who deletes it. Qt keeps the two apart, so both are set.
    rect->setParent(m_host);
    m_garbage.append(rect);
    return rect;
}

JovFragShaderTransition *tst_JovFragShaderTransition::makeTransition(const JovTransition &t, QQuickItem *target,
                                                                     QQuickItem *previous)
{
    auto *transition = new JovFragShaderTransition;
    // Put in front, while makeRect appends, so that cleanup deletes the transition first. It has
    // no QObject parent, and this list is what frees it.
    m_garbage.prepend(transition);
    transition->setEngine(m_engine);
    transition->setParentItem(m_host);
    transition->setTargetVisualItem(target);
    transition->setPreviousVisualItem(previous);
    // The view is not built here, so a test can still set the screen id or attach a spy before it
    // calls createItem.
    transition->setTransition(t);
    return transition;
}

void tst_JovFragShaderTransition::shaderSource_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::addColumn<QString>("source");
    // Tells whether the named file exists in the resources. Combinations with no shader of their
    // own still give a name, but one that leads to no file.
    QTest::addColumn<bool>("inPack");

    QTest::newRow("fade") << 2 << 0 << "qrc:/shader/fade.frag.qsb" << true;
    QTest::newRow("fade, stray direction") << 2 << 2 << "qrc:/shader/fade.frag.qsb" << true;
    // Directions are single bits, and each side adds its own ending to the name: type 3 with
    // direction 8 gives "wipe_right_to_left". The loops below make 16 rows of this kind.
    const QList<QPair<int, QString>> sides = {{2, "left_to_right"}, {8, "right_to_left"},
                                              {4, "top_to_bottom"}, {16, "bottom_to_top"}};
    const QList<QPair<int, QString>> sideTypes = {{3, "wipe"}, {4, "blind"}, {5, "slide"}, {6, "scroll"}};
    for (const auto &type : sideTypes) {
        for (const auto &side : sides) {
            const QString file = type.second + QLatin1Char('_') + side.second;
            QTest::newRow(qPrintable(file)) << type.first << side.first << "qrc:/shader/" + file + ".frag.qsb" << true;
        }
    }
    // Star and circle use the same two shaders; what tells them apart is the mask image, checked
    // in maskValues.
    QTest::newRow("star to inside") << 7 << 32 << "qrc:/shader/mask_to_inside.frag.qsb" << true;
    QTest::newRow("star to outside") << 7 << 64 << "qrc:/shader/mask_to_outside.frag.qsb" << true;
    QTest::newRow("circle to inside") << 8 << 32 << "qrc:/shader/mask_to_inside.frag.qsb" << true;
    QTest::newRow("circle to outside") << 8 << 64 << "qrc:/shader/mask_to_outside.frag.qsb" << true;
    QTest::newRow("fade via colour") << 9 << 0 << "qrc:/shader/colorfade.frag.qsb" << true;
    QTest::newRow("page curl") << 10 << 128 << "qrc:/shader/pagecurl_curl.frag.qsb" << true;
    QTest::newRow("page uncurl") << 10 << 256 << "qrc:/shader/pagecurl_uncurl.frag.qsb" << true;
    // 10 is 2 and 8 together. No single side matches, so the ending is left out and the name leads
    // to no file. A direction that belongs to another type, as in the next row, ends the same way.
    QTest::newRow("wipe, two sides") << 3 << 10 << "qrc:/shader/wipe.frag.qsb" << false;
    QTest::newRow("wipe, star direction") << 3 << 32 << "qrc:/shader/wipe.frag.qsb" << false;
    // A type without a shader leaves the name part empty, for 0 as well as for 11, the first
    // number past the last type.
    QTest::newRow("none") << 0 << 0 << "qrc:/shader/.frag.qsb" << false;
    QTest::newRow("out of range") << 11 << 2 << "qrc:/shader/.frag.qsb" << false;
}

void tst_JovFragShaderTransition::shaderSource()
{
    QFETCH(int, type);
    QFETCH(int, directions);
    QFETCH(QString, source);
    QFETCH(bool, inPack);
    const QString actual = JovFragShaderTransition::shaderSource(type, directions);
    QCOMPARE(actual, source);
    // QFile knows resources as ":/shader/...", so the three letters "qrc" are cut off before the
    // look-up.
    QCOMPARE(QFile::exists(actual.mid(3)), inPack);
}

void tst_JovFragShaderTransition::randomTypesComeOncePerBag()
{
    // nothing else in this process draws random types before this test
    const QSet<int> all = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int bag = 0; bag < 3; ++bag) {
        QSet<int> seen;
        for (int i = 0; i < 9; ++i) {
            // A new object for each draw shows that the bag is shared between transitions and does
            // not start again with each of them.
            JovFragShaderTransition transition;
            transition.setTransition(::makeTransition(TransitionType_Random, Direction_Random, 700));
            const JovTransition t = transition.transition();
            QCOMPARE(t.duration(), 700);
            // The request was made with common settings off, yet the drawn transition has them on;
            // the duration of 700 passes through unchanged.
            QVERIFY(t.isUsingCommonSettings());
            QVERIFY2(!seen.contains(t.typeNumber()), "a type came twice in one bag");
            seen.insert(t.typeNumber());
        }
        QCOMPARE(seen, all);
    }
}

void tst_JovFragShaderTransition::randomDirectionsAndAngles()
{
    QMap<int, QSet<int>> directionsByType;
    QSet<int> angles;
    // 540 draws are 60 whole bags, so each of the nine types comes exactly 60 times. If sides are
    // drawn evenly, the chance that a type misses one of its four is about one in eight million.
    for (int i = 0; i < 9 * 60; ++i) {
        JovFragShaderTransition transition;
        transition.setTransition(::makeTransition(TransitionType_Random, Direction_Random));
        const JovTransition t = transition.transition();
        directionsByType[t.typeNumber()].insert(t.directions());
        if (t.typeNumber() == TransitionType_PageCurl) {
            QVERIFY(t.angle() >= 0 && t.angle() <= 359);
            // The angle is stored as a double but drawn in whole degrees, from 0 up to 359.
            QCOMPARE(t.angle(), double(int(t.angle())));
            angles.insert(int(t.angle()));
        } else {
            QCOMPARE(t.angle(), 0.0);
        }
        QCOMPARE(t.color(), QColor(0, 0, 0, 255));
    }
    QCOMPARE(directionsByType.value(2), QSet<int>({0}));
    QCOMPARE(directionsByType.value(9), QSet<int>({0}));
    for (int type : {3, 4, 5, 6})
        QCOMPARE(directionsByType.value(type), QSet<int>({2, 4, 8, 16}));
    for (int type : {7, 8})
        QCOMPARE(directionsByType.value(type), QSet<int>({32, 64}));
    QCOMPARE(directionsByType.value(10), QSet<int>({128, 256}));
    // A loose bound for 60 page curls: it catches an angle that is fixed or takes only a few
    // values, without failing by chance.
    QVERIFY(angles.size() > 10);
}

void tst_JovFragShaderTransition::createItemWithoutEngineOrHost()
{
    JovFragShaderTransition noEngine;
    QCOMPARE(noEngine.createItem(), nullptr);
    QCOMPARE(noEngine.item(), nullptr);

    // Only QQmlApplicationEngine keeps a list of root objects, so a plain engine offers no place
    // to look for the host, and no view is made.
    QQmlEngine plain;
    JovFragShaderTransition notAppEngine;
    notAppEngine.setEngine(&plain);
    QCOMPARE(notAppEngine.createItem(), nullptr);

    // The right kind of engine, but with nothing loaded there is no host in it. The calls below
    // have to answer false when there is no view to act on.
    QQmlApplicationEngine empty;
    JovFragShaderTransition noHost;
    noHost.setEngine(&empty);
    QCOMPARE(noHost.createItem(), nullptr);
    QVERIFY(!noHost.pause());
    QVERIFY(!noHost.stop());
    QVERIFY(!noHost.loadEffect());
    QVERIFY(!noHost.isCompleted());
}

void tst_JovFragShaderTransition::createItem()
{
    auto *transition = makeTransition(::makeTransition(TransitionType_Fade, 0));
    transition->setScreenId(0);
    const QString id = transition->baseItemId();
    // The name joins the screen id and the object's address in hexadecimal, so two transitions
    // alive at the same time cannot share it.
    QCOMPARE(id, QStringLiteral("scr0_trans_") + QString::number(reinterpret_cast<quintptr>(transition), 16));
    QSignalSpy itemChanged(transition, &JovAbstractTransitionItem::itemChanged);
    // Counted before the view is made, to show that createItem adds exactly one child to the host.
    const int children = m_host->childItems().size();

    QQuickItem *view = transition->createItem();
    QVERIFY(view);
    QCOMPARE(transition->item(), view);
    QCOMPARE(itemChanged.size(), 1);
    QCOMPARE(view->objectName(), id);
    QCOMPARE(view->parentItem(), m_host);
    QCOMPARE(view->z(), 10.0);
    // The view stays hidden until start, so building it ahead of time does not change what is on
    // screen.
    QVERIFY(!view->isVisible());
    // The view holds a reference back to its transition, and the transition holds the view as
    // item().
    QCOMPARE(view->property("itemObject").value<QObject *>(), transition);
    QCOMPARE(view->property("transitionType").toString(), QStringLiteral("common"));
    QCOMPARE(view->property("shaderSource").toUrl(), QUrl(QStringLiteral("qrc:/shader/fade.frag.qsb")));
    QCOMPARE(view->property("duration").toInt(), 500);
    QCOMPARE(view->size(), m_host->size());
    QCOMPARE(m_host->childItems().size(), children + 1);
    // without a master item the effect is 640 x 480
    auto *effect = view->findChild<QQuickItem *>(QStringLiteral("shaderEffect"));
    QVERIFY(effect);
    QCOMPARE(effect->size(), QSizeF(640, 480));
}

// To the outside the mask grows from 0 to its full scale, to the inside it shrinks from full scale
// to 0. Full scale is 5 for the star and 3 for the circle, large enough to cover the corners, as
// the rows of pixels_data check.
void tst_JovFragShaderTransition::maskValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("initialScale");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<int>("easing");

    QTest::newRow("star to outside") << 7 << 64 << "star.svg" << 0.0 << 0.0 << 5.0 << int(QEasingCurve::InCubic);
    QTest::newRow("star to inside") << 7 << 32 << "star.svg" << 5.0 << 5.0 << 0.0 << int(QEasingCurve::OutCubic);
    QTest::newRow("circle to outside") << 8 << 64 << "circle.svg" << 0.0 << 0.0 << 3.0 << int(QEasingCurve::InCubic);
    QTest::newRow("circle to inside") << 8 << 32 << "circle.svg" << 3.0 << 3.0 << 0.0 << int(QEasingCurve::OutCubic);
}

void tst_JovFragShaderTransition::maskValues()
{
    QFETCH(int, type);
    QFETCH(int, directions);
    QFETCH(QString, mask);
    QFETCH(double, initialScale);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(int, easing);

    auto *transition = makeTransition(::makeTransition(type, directions));
    QQuickItem *view = transition->createItem();
    QVERIFY(view);
    // Views of type "scale" animate the scale of the mask image, whereas those of type "common"
    // animate progValue. The test of the pixels has to set the matching one.
    QCOMPARE(view->property("transitionType").toString(), QStringLiteral("scale"));
    QCOMPARE(view->property("maskName").toString(), mask);
    QCOMPARE(view->property("maskInitialScale").toDouble(), initialScale);
    QCOMPARE(view->property("fromValue").toDouble(), from);
    QCOMPARE(view->property("toValue").toDouble(), to);
    QCOMPARE(view->property("easingType").toInt(), easing);
    auto *maskImage = view->findChild<QQuickItem *>(QStringLiteral("maskImage"));
    QVERIFY(maskImage);
    // The image has to carry its first scale before start, or the first frame would show the mask
    // at a wrong size.
    QCOMPARE(maskImage->scale(), initialScale);
}

void tst_JovFragShaderTransition::durationFromCommonSettings()
{
    auto *own = makeTransition(::makeTransition(TransitionType_Fade, 0, 1234, false));
    QCOMPARE(own->createItem()->property("duration").toInt(), 1234);
    // Set before the second view is built, which then has to show 456 and not its own 1234. The
    // value stays for the tests that follow; they use durations of their own.
    m_config->setTransDuration(456);
    auto *common = makeTransition(::makeTransition(TransitionType_Fade, 0, 1234, true));
    QCOMPARE(common->createItem()->property("duration").toInt(), 456);
}

void tst_JovFragShaderTransition::startWithoutView()
{
    JovFragShaderTransition transition;
    QVERIFY(!transition.start());
    QSignalSpy stopped(&transition, &JovAbstractTransitionItem::stopped);
    // Called directly, as there is no view to do it. With nothing to ask whether it paused or
    // finished, the handler reports stopped.
    transition.onTransitionStopped();
    QCOMPARE(stopped.size(), 1);
}

void tst_JovFragShaderTransition::runsToFinish()
{
    QQuickItem *oldRect = makeRect(QStringLiteral("red"), QStringLiteral("old"));
    QQuickItem *newRect = makeRect(QStringLiteral("blue"), QStringLiteral("new"));
    auto *transition = makeTransition(::makeTransition(TransitionType_Fade, 0, 500), newRect, oldRect);
    QQuickItem *view = transition->createItem();
    QVERIFY(view);
    auto *effect = view->findChild<QQuickItem *>(QStringLiteral("shaderEffect"));
    // The effect takes the size of the picture, 400 x 300, in place of the 640 x 480 it has
    // without one.
    QCOMPARE(effect->size(), QSizeF(400, 300));
    QSignalSpy started(transition, &JovAbstractTransitionItem::started);
    QSignalSpy finished(transition, &JovAbstractTransitionItem::finished);
    QSignalSpy stopped(transition, &JovAbstractTransitionItem::stopped);

    QElapsedTimer timer;
    timer.start();
    QVERIFY(transition->start());
    QVERIFY(view->isVisible());
    // The signal may arrive only after start has returned, so it is waited for and not compared at
    // once.
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 1000);
    QVERIFY(view->property("running").toBool());
    QVERIFY(finished.wait(3000));
    const qint64 elapsed = timer.elapsed();
    qInfo() << "500 ms transition finished after" << elapsed << "ms";
    // The lower bound allows a tenth less than the 500 ms asked for and catches an animation that
    // runs too fast; the upper one leaves room for a slow machine.
    QVERIFY2(elapsed >= 450 && elapsed < 1500, QByteArray::number(elapsed));
    QCOMPARE(stopped.size(), 0);
    QVERIFY(transition->isCompleted());
    QVERIFY(view->property("finished").toBool());
    // At its end the view hides itself, so what remains visible is the new picture and no longer
    // the effect.
    QVERIFY(!view->isVisible());
    QVERIFY(!effect->isVisible());
    auto *masterTexture = view->findChild<QObject *>(QStringLiteral("masterTexture"));
    // While hideSource is set, a ShaderEffectSource keeps its source item out of the scene. If it
    // stayed on, the new picture would vanish together with the effect.
    QVERIFY(!masterTexture->property("hideSource").toBool());
}

void tst_JovFragShaderTransition::stoppedMidway()
{
    auto *transition = makeTransition(::makeTransition(TransitionType_Wipe, Direction_LeftToRight, 500));
    QQuickItem *view = transition->createItem();
    QSignalSpy finished(transition, &JovAbstractTransitionItem::finished);
    QSignalSpy stopped(transition, &JovAbstractTransitionItem::stopped);
    QVERIFY(transition->start());
    QTest::qWait(200);
    QVERIFY(transition->stop());
    // Compared without waiting: stop has to report before it returns.
    QCOMPARE(stopped.size(), 1);
    // About 300 ms of the animation were left, so after this wait a finished signal or a second
    // stopped one would have shown up.
    QTest::qWait(500);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!view->property("finished").toBool());
    QVERIFY(!transition->isCompleted());
    QVERIFY(!view->isVisible());
    QVERIFY(!view->findChild<QQuickItem *>(QStringLiteral("shaderEffect"))->isVisible());
}

void tst_JovFragShaderTransition::pauseAndResume()
{
    auto *transition = makeTransition(::makeTransition(TransitionType_Fade, 0, 2000));
    QQuickItem *view = transition->createItem();
    QSignalSpy finished(transition, &JovAbstractTransitionItem::finished);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(transition->start());
    QTest::qWait(300);
    QVERIFY(transition->pause());
    QVERIFY(view->property("paused").toBool());
    auto *effect = view->findChild<QQuickItem *>(QStringLiteral("shaderEffect"));
    const double atPause = effect->property("progValue").toDouble();
    // Strictly between the ends, since a value standing at 0 or 1 would make the comparison after
    // the wait meaningless.
    QVERIFY(atPause > 0 && atPause < 1);
    QTest::qWait(500);
    QCOMPARE(effect->property("progValue").toDouble(), atPause);
    QCOMPARE(finished.size(), 0);
    QVERIFY(!transition->isCompleted());
    // start again resumes where it was
    QVERIFY(transition->start());
    QVERIFY(!view->property("paused").toBool());
    // Shows that the animation went on from where it stood; had it begun again, progValue would
    // have dropped back towards 0.
    QVERIFY(effect->property("progValue").toDouble() >= atPause);
    QVERIFY(finished.wait(6000));
    // 2000 ms of animation and 500 ms of pause make 2500, with 100 allowed for inexact timers. A
    // pause that did not hold the animation would end near 2000.
    QVERIFY(timer.elapsed() >= 2400);
    QVERIFY(transition->isCompleted());
}

void tst_JovFragShaderTransition::pausedWinsOverFinished()
{
    auto *transition = makeTransition(::makeTransition(TransitionType_Fade, 0, 100));
    QQuickItem *view = transition->createItem();
    QSignalSpy paused(transition, &JovAbstractTransitionItem::paused);
    QSignalSpy finished(transition, &JovAbstractTransitionItem::finished);
    // Both flags are set by hand and the handler is called directly, to fix the order in which it
    // looks at them: paused comes first and keeps finished from being reported.
    view->setProperty("finished", true);
    view->setProperty("paused", true);
    transition->onTransitionStopped();
    QCOMPARE(paused.size(), 1);
    QCOMPARE(finished.size(), 0);
}

void tst_JovFragShaderTransition::deletingDestroysView()
{
    // Made by hand because the test deletes it itself. No parent item is set either, so the host
    // has to be found through the engine.
    auto *transition = new JovFragShaderTransition;
    transition->setEngine(m_engine);
    transition->setTransition(::makeTransition(TransitionType_Fade, 0));
    QPointer<QQuickItem> view = transition->createItem();
    QVERIFY(view);
    QVERIFY(transition->start());
    delete transition;
    // Deleted while the animation runs. The view may go a little later through the event loop,
    // hence the retries.
    QTRY_VERIFY(view.isNull());
}

void tst_JovFragShaderTransition::viewDestroyedElsewhereIsForgotten()
{
    auto *transition = makeTransition(::makeTransition(TransitionType_Fade, 0));
    QPointer<QQuickItem> view = transition->createItem();
    QVERIFY(view);
    QSignalSpy itemChanged(transition, &JovAbstractTransitionItem::itemChanged);
    // Destroys the view behind the transition's back. item() has to become null instead of keeping
    // a dangling pointer, and each call below has to answer false.
    delete view.data();
    QCOMPARE(transition->item(), nullptr);
    QVERIFY(!transition->start());
    QVERIFY(!transition->pause());
    QVERIFY(!transition->stop());
    QVERIFY(!transition->isCompleted());
    QSignalSpy stopped(transition, &JovAbstractTransitionItem::stopped);
    transition->onTransitionStopped();
    QCOMPARE(stopped.size(), 1);
    // a parent set later is only stored
    transition->setParentItem(m_host);
}

// The old picture is red, the new one blue and the transition's colour green, so a pixel tells
// which of them is showing. Points count from the corner of the 400 x 300 pictures: x = 100 and x
// = 300 lie in the middle of the left and the right half.
void tst_JovFragShaderTransition::pixels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("value");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("expected");

    const QColor purple(128, 0, 128), blue(Qt::blue), red(Qt::red), green(0, 255, 0);
    // Halfway through the fade each picture gives half its colour: red 255 and blue 255 become
    // (128, 0, 128) after rounding.
    QTest::newRow("fade at 0.5") << 2 << 0 << "progValue" << 0.5 << QPoint(200, 150) << purple;
    QTest::newRow("wipe left to right at 0.5, left") << 3 << 2 << "progValue" << 0.5 << QPoint(100, 150) << blue;
    QTest::newRow("wipe left to right at 0.5, right") << 3 << 2 << "progValue" << 0.5 << QPoint(300, 150) << red;
    // Halfway through, neither picture is left and the colour stands alone, which is why green is
    // expected and not a mixture.
    QTest::newRow("colour fade at 0.5") << 9 << 0 << "progValue" << 0.5 << QPoint(200, 150) << green;
    QTest::newRow("slide left to right at 0.5, left") << 5 << 2 << "progValue" << 0.5 << QPoint(100, 150) << blue;
    QTest::newRow("slide left to right at 0.5, right") << 5 << 2 << "progValue" << 0.5 << QPoint(300, 150) << red;
    // The middle and two opposite corners: a mask that is too small at its end would still leave
    // red in the corners while the middle is already blue.
    for (const QPoint &point : {QPoint(2, 2), QPoint(200, 150), QPoint(397, 297)}) {
        const QByteArray at = QByteArray::number(point.x()) + "," + QByteArray::number(point.y());
        QTest::newRow("star to inside at its end " + at) << 7 << 32 << "scale" << 0.0 << point << blue;
        QTest::newRow("star to outside at its end " + at) << 7 << 64 << "scale" << 5.0 << point << blue;
        QTest::newRow("circle to outside at its end " + at) << 8 << 64 << "scale" << 3.0 << point << blue;
    }
    // Within a strip the new picture comes in from the left: at 0.5, x = 10 is already blue while
    // x = 30 is still red.
    QTest::newRow("blind left to right at 0.5, strip start") << 4 << 2 << "progValue" << 0.5 << QPoint(10, 150) << blue;
    QTest::newRow("blind left to right at 0.5, strip end") << 4 << 2 << "progValue" << 0.5 << QPoint(30, 150) << red;
    QTest::newRow("scroll left to right at 0.5, left") << 6 << 2 << "progValue" << 0.5 << QPoint(100, 150) << blue;
    QTest::newRow("scroll left to right at 0.5, right") << 6 << 2 << "progValue" << 0.5 << QPoint(300, 150) << red;
    // Curl and uncurl move differently but have the same ends: red at 0 and blue at 1.
    QTest::newRow("page curl at 0") << 10 << 128 << "progValue" << 0.0 << QPoint(200, 150) << red;
    QTest::newRow("page curl at 1") << 10 << 128 << "progValue" << 1.0 << QPoint(200, 150) << blue;
    QTest::newRow("page uncurl at 0") << 10 << 256 << "progValue" << 0.0 << QPoint(200, 150) << red;
    QTest::newRow("page uncurl at 1") << 10 << 256 << "progValue" << 1.0 << QPoint(200, 150) << blue;
    QTest::newRow("star to outside at its start") << 7 << 64 << "scale" << 0.0 << QPoint(200, 150) << red;
}

void tst_JovFragShaderTransition::pixels()
{
    QFETCH(int, type);
    QFETCH(int, directions);
    QFETCH(QString, property);
    QFETCH(double, value);
    QFETCH(QPoint, point);
    QFETCH(QColor, expected);

    QQuickItem *oldRect = makeRect(QStringLiteral("red"), QStringLiteral("old"));
    QQuickItem *newRect = makeRect(QStringLiteral("blue"), QStringLiteral("new"));
    // A minute long, so the animation has hardly moved before it is paused and cannot end while
    // the picture is taken.
    JovTransition t = ::makeTransition(type, directions, 60000);
    t.setColor(QColor(0, 255, 0));
    auto *transition = makeTransition(t, newRect, oldRect);
    QQuickItem *view = transition->createItem();
    QVERIFY(view);
    QSignalSpy started(transition, &JovAbstractTransitionItem::started);
    QVERIFY(transition->start());
    // The pause has to meet a running animation, so the start is waited for first.
    QTRY_COMPARE(started.size(), 1);
    QVERIFY(transition->pause());
    // The paused animation does not write its property, so the value set here stays until the
    // picture is taken. Star and circle are driven by the scale of the mask, the other types by
    // progValue.
    if (property == QLatin1String("scale"))
        view->findChild<QQuickItem *>(QStringLiteral("maskImage"))->setScale(value);
    else
        view->findChild<QQuickItem *>(QStringLiteral("shaderEffect"))->setProperty("progValue", value);
    // Gives the scene time to take up the new value before the window is grabbed.
    QTest::qWait(50);

    const QImage image = window()->grabWindow();
    QVERIFY(!image.isNull());
    // The point is used as it stands, which needs the host at the window's origin and one image
    // pixel for each unit of the scene.
    const QRgb pixel = image.pixel(point);
    QVERIFY2(near(pixel, expected.red(), expected.green(), expected.blue()), describe(pixel));
}

// Written out in place of QTEST_MAIN because the render loop has to be chosen before the
// application and its first window exist.
int main(int argc, char *argv[])
{
    // the threaded render loop steps animations by vsync, which a virtual X server does not keep:
    // a 500 ms animation would end after about 260 ms
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    // Declared after the application and so destroyed before it, which takes down the engine and
    // its window while the application is still there.
    tst_JovFragShaderTransition test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_jovfragshadertransition.moc"
