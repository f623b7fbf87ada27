// The Behavior page's transition preview in the player's window, set up as the program starts it
// with "--openSettings": application engine, controller, models, settings back end and record, the
// settings pane loaded by the window's loader. Clicks on the real button, pixels of a real window.
#include "JovCom.h"
#include "JovCommon.h"
#include "JovConfig.h"
#include "JovConfigManager.h"
#include "JovDirectionModel.h"
#include "JovManager.h"
#include "JovTransitionModel.h"
#include "JovVersionInfo.h"
#include "MotionEffect.h"
#include "PreviewViews.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;

namespace {

const QString MainDocument = QStringLiteral("qrc:/qt/qml/Vistrela/qml_qt6/qml/main.qml");
const int Duration = 1500;

int distance(QRgb p, QRgb q)
{
    // The largest difference in any one channel: (10,20,30) and (12,60,30) are 40 apart.
    return qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
}

// How a frame stands to the two pictures, over the pixels where the pictures clearly differ:
// the shares of pixels equal to each picture, and the mean distance from their blend at progress.
struct Comparison
{
    int compared = 0;
    double shareA = 0;
    double shareB = 0;
    double blendError = 0;
};

// Frames of unequal size give a result that is all zero, with compared at 0, as do pictures that
// nowhere differ clearly.
Comparison compare(const QImage &frame, const QImage &a, const QImage &b, double progress = 0)
{
    Comparison result;
    if (frame.size() != a.size() || frame.size() != b.size())
        return result;
    int equalA = 0;
    int equalB = 0;
    double error = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            // Where the pictures are nearly alike, a pixel cannot tell which one is shown. With at
            // least 64 between them and a tolerance of 8 below, no pixel can count as equal to
            // both.
            if (distance(pa, pb) < 64)
                continue;
            const QRgb pf = frame.pixel(x, y);
            ++result.compared;
            equalA += distance(pf, pa) <= 8 ? 1 : 0;
            equalB += distance(pf, pb) <= 8 ? 1 : 0;
            // How far a channel is from the straight mix: from 200 to 100 at progress 0.25 the mix
            // is 175, so a value of 190 is 15 off.
            const auto off = [progress](int f, int from, int to) {
                return qAbs(f - (from * (1 - progress) + to * progress));
            };
            error += (off(qRed(pf), qRed(pa), qRed(pb)) + off(qGreen(pf), qGreen(pa), qGreen(pb))
                         + off(qBlue(pf), qBlue(pa), qBlue(pb)))
                / 3.0;
        }
    }
    if (result.compared > 0) {
        result.shareA = double(equalA) / result.compared;
        result.shareB = double(equalB) / result.compared;
        result.blendError = error / result.compared;
    }
    return result;
}

QByteArray describe(const Comparison &c)
{
    return QStringLiteral("compared %1, equal to A %2, equal to B %3, blend error %4")
        .arg(c.compared)
        .arg(c.shareA, 0, 'f', 3)
        .arg(c.shareB, 0, 'f', 3)
        .arg(c.blendError, 0, 'f', 1)
        .toLatin1();
}

} // namespace

// initTestCase() builds one window that all tests share, so each test starts from the state the
// last one left. runsBothWays() plays the preview from A to B and back again, which puts A on top
// for its next data row. It judges frames against pictures of A and B grabbed beforehand.
class TestBehaviorPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noneChangesNothing();
    void runsBothWays_data();
    void runsBothWays();

private:
    // Searches anew on each call, so a wait can poll for an item that the loader has yet to
    // create.
    [[nodiscard]] QQuickItem *find(const char *name) const
    {
        return JovCommon::getItem(m_engine, QLatin1String(name));
    }
    [[nodiscard]] QList<QQuickItem *> views() const;
    [[nodiscard]] QImage pictures() const;
    void clickPreview();

    QTemporaryDir m_dir;
    // The engine is given the addresses of the models, so it must go before they do;
    // cleanupTestCase() deletes it while these members still exist.
    JovVersionInfo m_versionInfo;
    JovTransitionModel m_transitionModel;
    JovDirectionModel m_directionModel;
    JovConfigManager m_configManager;
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;
    JovManager *m_manager = nullptr;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_button = nullptr;
    QQuickItem *m_sampleA = nullptr;
    QQuickItem *m_sampleB = nullptr;
    QQuickItem *m_pictures = nullptr;
};

void TestBehaviorPreview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Comes before the engine, the manager and the settings record are made, so that they start
    // out with the temporary folder.
    JovCom::setConfigDirectoryPath(m_dir.path());
    MotionEffect::declareQML();

    m_engine = new QQmlApplicationEngine;
    m_manager = new JovManager(m_engine, &m_versionInfo);
    qApp->installEventFilter(m_manager);
    JovManager::attachObjectToQmlEngine(m_engine, &m_transitionModel, QStringLiteral("transTypeModel"));
    JovManager::attachObjectToQmlEngine(m_engine, &m_directionModel, QStringLiteral("directionModel"));
    JovManager::attachObjectToQmlEngine(m_engine, &m_configManager, QStringLiteral("configManager"));

    m_config = new JovConfig;
    m_config->setDirPath(m_dir.path());
    m_config->setId(QString());
    m_config->setOpenSettings(true);
    QString message;
    QVERIFY2(m_config->load(&message), qPrintable(message));
    m_config->setWindowRect(QRect(0, 0, 900, 1000));
    m_manager->setConfig(m_config);

    // The lock spans the loading of the document; the position signals are raised only once it is
    // released.
    m_config->lockSetter();
    // Qt Quick Controls takes its style when the controls are first imported, so this has to come
    // before load().
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(QUrl(MainDocument));
    // load() returns nothing; a document that failed to load shows only as a missing root object.
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_config->unLockSetter();
    m_config->raiseWindowPositionSignals();
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_manager->loadConfigQml();

    // the pane comes in once the screen is set up; then the Behavior page
    QTRY_VERIFY_WITH_TIMEOUT(find("configPane") && find("configPane")->isVisible(), 15000);
    QQuickItem *pane = find("configPane");
    // Waits until the pane has come to rest at the left edge, as positions measured during the
    // move would be wrong for clicks and grabs.
    QTRY_COMPARE_WITH_TIMEOUT(pane->x(), 0.0, 5000);
    QVERIFY(find("categoryListView")->setProperty("currentIndex", 2));
    QQuickItem *frame = find("configPageBehavior");
    QVERIFY(frame);
    QTRY_COMPARE_WITH_TIMEOUT(frame->opacity(), 1.0, 5000);

    m_button = find("startPreviewTransition");
    m_sampleA = find("sample_A");
    m_sampleB = find("sample_B");
    m_pictures = find("previewPictures");
    QVERIFY(m_button && m_sampleA && m_sampleB && m_pictures);
    QTRY_COMPARE_WITH_TIMEOUT(m_sampleA->property("status").toInt(), 1, 5000); // Image.Ready
    QTRY_COMPARE_WITH_TIMEOUT(m_sampleB->property("status").toInt(), 1, 5000);

    // the preview row ends the page: scrolled into view
    const qreal bottom = frame->property("contentHeight").toReal() - frame->height();
    // The furthest scroll position is the content height less the visible height: 1200 in a frame
    // of 900 gives 300. A page that fits gives a negative number, hence the lower limit of 0.
    frame->setProperty("contentY", qMax<qreal>(0, bottom));
    QTest::qWait(50);
    const QRectF shown = m_pictures->mapRectToScene(m_pictures->boundingRect());
    // Grabs are cut out of the window's image, so a picture reaching past its edge would be
    // compared with pixels that are not there.
    QVERIFY2(QRectF(0, 0, m_window->width(), m_window->height()).contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())));
    QVERIFY(m_button->isVisible());
    QVERIFY(m_button->isEnabled());
}

void TestBehaviorPreview::cleanupTestCase()
{
    // The engine goes first: it takes its QML objects with it while the manager and the settings
    // they work with still exist.
    delete m_engine;
    m_engine = nullptr;
    delete m_manager;
    m_manager = nullptr;
    delete m_config;
    m_config = nullptr;
}

QList<QQuickItem *> TestBehaviorPreview::views() const
{
    return previewTransitionViews(m_pictures);
}

// Uses scene coordinates as pixel positions in the grabbed image, which holds at a device pixel
// ratio of 1. Every grab is brought to the same format, so that compare() sees like values.
QImage TestBehaviorPreview::pictures() const
{
    const QRect area = m_pictures->mapRectToScene(m_pictures->boundingRect()).toRect();
    return m_window->grabWindow().copy(area).convertToFormat(QImage::Format_RGB32);
}

void TestBehaviorPreview::clickPreview()
{
    // Mapped anew for each click, so it follows the button if the page has moved.
    const QPointF centre = m_button->mapToScene(QPointF(m_button->width() / 2, m_button->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestBehaviorPreview::noneChangesNothing()
{
    m_config->setTransTypeNumber(0);
    // The order is compared with what it was before the click, not with fixed numbers, because an
    // earlier preview may have changed it.
    const qreal zA = m_sampleA->z();
    const qreal zB = m_sampleB->z();
    clickPreview();
    // Runs the event loop for a moment, so that a transition that starts late would be seen by the
    // checks below.
    QTest::qWait(100);
    QVERIFY(m_button->isEnabled());
    QVERIFY(views().isEmpty());
    QCOMPARE(m_sampleA->z(), zA);
    QCOMPARE(m_sampleB->z(), zB);
}

void TestBehaviorPreview::runsBothWays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("directions");
    QTest::addColumn<bool>("blend");
    // a fade mixes every pixel; a wipe shows part of each picture
    QTest::newRow("fade") << 2 << 0 << true;
    QTest::newRow("wipe right to left") << 3 << 8 << false;
}

void TestBehaviorPreview::runsBothWays()
{
    QFETCH(int, type);
    QFETCH(int, directions);
    QFETCH(bool, blend);
    m_config->setTransTypeNumber(type);
    m_config->setTransDirections(directions);
    m_config->setTransDuration(Duration);

    // A lies on top at the start (declared later, or brought there by the last run)
    QVERIFY(m_sampleA->z() >= m_sampleB->z());
    // The references are grabbed while no transition view exists. Hiding A uncovers B in the same
    // place, and grabWindow() renders a new frame, so the change shows at once.
    const QImage pictureA = pictures();
    m_sampleA->setVisible(false);
    const QImage pictureB = pictures();
    m_sampleA->setVisible(true);
    const Comparison references = compare(pictureA, pictureA, pictureB);
    // Comparing A with itself serves to count the pixels where the pictures differ. At 400 by 200
    // more than 20000 of the 80000 must do so, or the shares below would rest on too few.
    QVERIFY2(references.compared > pictureA.width() * pictureA.height() / 4, describe(references));

    for (int run = 0; run < 2; ++run) {
        QQuickItem *from = run == 0 ? m_sampleA : m_sampleB;
        QQuickItem *to = run == 0 ? m_sampleB : m_sampleA;
        QElapsedTimer clock;
        clock.start();
        clickPreview();
        // These checks follow the click without running the event loop, so the handler must have
        // disabled the button, set the order and made the view by the time the click returns.
        QVERIFY(!m_button->isEnabled());
        QCOMPARE(from->z(), 6.0);
        QCOMPARE(to->z(), 7.0);
        QList<QQuickItem *> running = views();
        QCOMPARE(running.size(), 1);
        // Turns null when the view is destroyed, which the wait near the end of the run relies on.
        QPointer<QQuickItem> view = running.first();
        QCOMPARE(view->property("masterItem").value<QQuickItem *>(), to);
        QCOMPARE(view->property("slaveItem").value<QQuickItem *>(), from);
        QQuickItem *effect = view->findChild<QQuickItem *>(QStringLiteral("shaderEffect"));
        QVERIFY(effect);

        // a click on the disabled button starts nothing
        clickPreview();
        QCOMPARE(views().size(), 1);
        QCOMPARE(to->z(), 7.0);

        if (run == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(effect->property("progValue").toDouble() >= 0.2, Duration * 2);
            // Read just before the grab, with no event processing in between, so that the value
            // belongs to the frame that is compared.
            const double progress = effect->property("progValue").toDouble();
            const QImage window = m_window->grabWindow();
            // From 0.2 to 0.8 both pictures should have a clear part in the frame; a wait that
            // wakes later than that fails here instead of in the pixel checks.
            QVERIFY2(progress <= 0.8, qPrintable(QString::number(progress)));
            const QString path = QDir(QStringLiteral(VISTRELA_TEST_ARTEFACT_DIR))
                                     .filePath(QStringLiteral("behavior_preview_%1.png")
                                                   .arg(QTest::currentDataTag())
                                                   .replace(QLatin1Char(' '), QLatin1Char('_')));
            QVERIFY(window.save(path));
            const QRect area = m_pictures->mapRectToScene(m_pictures->boundingRect()).toRect();
            const Comparison mid = compare(
                window.copy(area).convertToFormat(QImage::Format_RGB32), pictureA, pictureB, progress);
            qInfo("mid-way frame at progress %.2f: %s (%s)", progress, describe(mid).constData(),
                qPrintable(path));
            // A button that is still disabled shows that the frame was taken during the transition
            // and not after it.
            QVERIFY2(!m_button->isEnabled(), describe(mid));
            if (blend) {
                // At progress 0.2 a channel that differs by 64 has already moved 12.8, more than
                // the tolerance of 8, so a true mix equals neither picture.
                QVERIFY2(mid.shareA < 0.05 && mid.shareB < 0.05, describe(mid));
                QVERIFY2(mid.blendError < 16, describe(mid));
            } else {
                // Both pictures must show, each with over a tenth of the compared pixels.
                QVERIFY2(mid.shareA > 0.1 && mid.shareB > 0.1 && mid.shareA < 0.9 && mid.shareB < 0.9,
                    describe(mid));
                // Nearly every pixel belongs to one picture or the other; less than a tenth is
                // left for the edge between them.
                QVERIFY2(mid.shareA + mid.shareB > 0.9, describe(mid));
            }
        }

        QTRY_VERIFY_WITH_TIMEOUT(m_button->isEnabled(), Duration * 4);
        const qint64 disabledFor = clock.elapsed();
        // The button has to stay disabled for about the whole transition: 1400 ms at least for a
        // duration of 1500. The clock started before the click, so its handling is included.
        QVERIFY2(disabledFor >= Duration - 100, qPrintable(QString::number(disabledFor)));
        QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);
        qInfo("run %d: button disabled for %lld ms", run + 1, disabledFor);

        // the target stays on top and is what the frame shows
        QCOMPARE(to->z(), 7.0);
        // Grabbed after the view is gone, so the frame shows the pictures themselves and not the
        // effect's last step.
        const Comparison end = compare(pictures(), pictureA, pictureB);
        if (run == 0)
            QVERIFY2(end.shareB > 0.98, describe(end));
        else
            QVERIFY2(end.shareA > 0.98, describe(end));
    }
}

int main(int argc, char *argv[])
{
    // the threaded render loop steps animations by vsync, which a virtual X server does not keep
    qputenv("QSG_RENDER_LOOP", "basic");
    // The variable above has to be set before the first window is made, as Qt Quick picks its
    // render loop then. The test object is declared after the application and so is destroyed
    // before it.
    QApplication app(argc, argv);
    TestBehaviorPreview test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_behaviorpreview.moc"
