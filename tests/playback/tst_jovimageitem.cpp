/*
 * Drives still-image and PDF items through a real QML engine and window, from the source URL they
 * build to the view's load status, playback states and removal. One configuration, one engine with
 * both providers and one host window serve the whole run, so a setting changed by one test stays
 * in force for those after it. A typical loading test writes a picture, wraps its path in a node,
 * gives node and engine to an item, creates the view and waits on the item's signals. Qt Test runs
 * the slots in order of declaration, and several later tests load the ready.png that
 * becomesReadyWithinASecond writes.
 */
#include "JovConfig.h"
#include "JovImageItem.h"
#include "JovImageProvider.h"
#include "JovMediaInfo.h"
#include "JovMediaItemIdManager.h"
#include "JovPdfItem.h"
#include "MotionEffect.h"
#include "TeskPdfImageProvider.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Pyra;

namespace {

// Stand-in for the main document: a window with the content host and its image-view factory.
const QByteArray HostDocument = R"(
import QtQuick
import QtQuick.Window
Window {
    objectName: "rootWindow"
    width: 800; height: 600; visible: true
    Item {
        id: rootContent
        objectName: "rootContent"
        anchors.fill: parent
        function createImageItem(name) {
            const component = Qt.createComponent("qrc:/MediaItem/JovImageView.qml", Component.PreferSynchronous)
            if (component.status !== Component.Ready) {
                console.warn(component.errorString())
                return null
            }
            const view = component.createObject(rootContent, { "objectName": name, "parentItem": rootContent, "z": -3 })
            return view ? view : null
        }
    }
}
)";

// The suffix alone picks the type, and endsWith is case sensitive: "a.pdf" becomes a PDF node,
// while "a.PDF" or an empty uri becomes an image node.
QSharedPointer<JovMediaInfo> node(const QString &uri)
{
    auto info = JovMediaInfo::createNode();
    info->setUri(uri);
    info->setType(uri.endsWith(".pdf") ? JovDefs::MediaType_PDF : JovDefs::MediaType_Image);
    return info;
}

// Resident memory of this process in bytes, or -1 where /proc/self/status cannot be opened or
// holds no VmRSS line.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of 0, so the text is read in one go instead of in a loop on
    // atEnd().
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

} // namespace

// A slot named X_data fills the table for X, and X then runs once for each row. Items are local to
// a test function, so they are gone before cleanupTestCase deletes the engine they point to.
class TestJovImageItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Both pointers are owned here: set in initTestCase and deleted in cleanupTestCase.
    JovConfig *m_config = nullptr;
    QQmlApplicationEngine *m_engine = nullptr;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The caller names the item type, as it cannot be deduced from the uri, and owns the result.
    // The engine is shared, so the item must not outlive it.
    template<typename Item>
    std::unique_ptr<Item> makeItem(const QString &uri)
    {
        auto item = std::make_unique<Item>();
        item->setMediaInfo(node(uri));
        item->setEngine(m_engine);
        return item;
    }

    static bool writePng(const QString &file, const QColor &color)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(color);
        return image.save(file, "PNG");
    }

    // The result comes from QPainter::end(), which finishes the document, so the file is whole
    // when the caller loads it. If the writer could not open the file, the painter never became
    // active and end() returns false.
    static bool writePdf(const QString &file)
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 200, 200), Qt::darkGreen);
        return painter.end();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_config = new JovConfig;
        // Constructing the object is what makes it the one instance() returns. The tests change
        // settings through m_config and expect the items to follow, so both must be the same
        // object.
        QCOMPARE(JovConfig::instance(), m_config);
        MotionEffect::declareQML();
        m_engine = new QQmlApplicationEngine;
        auto *images = new JovImageProvider;
        auto *pages = new Lumo::TeskPdfImageProvider;
        m_engine->addImageProvider(QStringLiteral("ImageProvider"), images);
        m_engine->addImageProvider(QStringLiteral("PdfImageProvider"), pages);
        // The id manager gets the same two pointers, which stay valid only as long as the engine
        // that owns them.
        JovMediaItemIdManager::setImageProvider(images);
        JovMediaItemIdManager::setPdfProvider(pages);
        m_engine->loadData(HostDocument);
        // A document that fails to compile leaves no root object, so a broken host is caught here
        // and not in every later test.
        QCOMPARE(m_engine->rootObjects().size(), 1);
    }

    void cleanupTestCase()
    {
        // The engine goes first, taking window and providers with it while the configuration still
        // exists.
        delete m_engine;
        delete m_config;
    }

    void sourceUrls_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected"); // %1 stands for the item id
        QTest::newRow("local path") << "/Users/a/b.jpg" << false << 0
                                    << "image://ImageProvider/file:///Users/a/b.jpg?qmiid=%1";
        QTest::newRow("drive letter") << "C:/x.png" << false << 0 << "image://ImageProvider/file:///C:/x.png?qmiid=%1";
        QTest::newRow("space") << "/d/a b.jpg" << false << 0 << "image://ImageProvider/file:///d/a%20b.jpg?qmiid=%1";
        // Unencoded, '#' would begin the fragment and '?' the query, cutting the path short, and
        // '%' would be read as the start of an escape.
        QTest::newRow("hash") << "/d/a#b.jpg" << false << 0 << "image://ImageProvider/file:///d/a%23b.jpg?qmiid=%1";
        QTest::newRow("percent") << "/d/100%.jpg" << false << 0
                                 << "image://ImageProvider/file:///d/100%25.jpg?qmiid=%1";
        QTest::newRow("question mark") << "/d/why?.jpg" << false << 0
                                       << "image://ImageProvider/file:///d/why%3F.jpg?qmiid=%1";
        QTest::newRow("resource") << "qrc:/images/logo.svg" << false << 0
                                  << "image://ImageProvider/qrc:/images/logo.svg?qmiid=%1";
        QTest::newRow("blank node") << "" << false << 0 << "image://ImageProvider/?qmiid=%1";
        QTest::newRow("pdf page") << "/d/doc.pdf" << true << 2
                                  << "image://PdfImageProvider/file:///d/doc.pdf?p=2&qmiid=%1";
        QTest::newRow("pdf with hash and space") << "/d/a #1.pdf" << true << 0
                                                 << "image://PdfImageProvider/file:///d/a%20%231.pdf?p=0&qmiid=%1";
    }

    void sourceUrls()
    {
        QFETCH(QString, uri);
        QFETCH(bool, pdf);
        QFETCH(int, page);
        QFETCH(QString, expected);
        // Both branches of the conditional need one type, so the PDF item is held as a pointer to
        // its base from the start.
        std::unique_ptr<JovImageItem> item = pdf ? std::unique_ptr<JovImageItem>(new JovPdfItem)
                                                 : std::make_unique<JovImageItem>();
        // Without a node the URL carries no item id. The expected text is cut at its first '?',
        // and a PDF row gets its page back: page 2 gives "...doc.pdf?p=2". The cut is sound
        // because a '?' inside a name appears as %3F.
        QCOMPARE(item->getSourceUri(uri, page), expected.section('?', 0, 0) + (pdf ? "?p=" + QString::number(page) : ""));
        item->setMediaInfo(node(uri));
        // arg() fills the lowest-numbered marker alone: %1 takes the id, while %20, %25 or %3F,
        // which it sees as markers 20, 25 and 3, stay as they are.
        QCOMPARE(item->getSourceUri(uri, page), expected.arg(item->id()));
    }

    // Names that need encoding load through the real QML path, for both providers.
    void namesThatNeedEncodingLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("space") << "with space";
        QTest::newRow("hash") << "number #3";
        QTest::newRow("percent") << "100% sure";
        QTest::newRow("question mark") << "why?";
        // The %20 here is part of the file name. It has to reach the disk as those three
        // characters, not decoded to a space.
        QTest::newRow("all at once") << "a?b#c%20d e";
        QTest::newRow("not ascii") << "写真 é";
    }

    void namesThatNeedEncodingLoad()
    {
        QFETCH(QString, name);
        const QString image = path(name + ".png");
        const QString document = path(name + ".pdf");
        QVERIFY(writePng(image, Qt::red));
        QVERIFY(writePdf(document));
        for (const QString &file : { image, document }) {
            std::unique_ptr<JovImageItem> item = file.endsWith(".pdf")
                ? std::unique_ptr<JovImageItem>(new JovPdfItem)
                : std::make_unique<JovImageItem>();
            item->setMediaInfo(node(file));
            item->setEngine(m_engine);
            // The spies come before createVisualItem, because a signal sent before a spy exists is
            // not recorded.
            QSignalSpy ready(item.get(), &JovAbstractMediaItem::isContentReadyChanged);
            QSignalSpy errors(item.get(), &JovAbstractMediaItem::errorOccured);
            QQuickItem *view = item->createVisualItem();
            QVERIFY(view);
            // wait() counts a signal that arrives while it is waiting, so this also requires
            // readiness to come through the event loop and not from within createVisualItem.
            QVERIFY(ready.wait(5000));
            auto *picture = view->property("image").value<QQuickItem *>();
            QTRY_COMPARE(view->property("status").toInt(), 1); // Image.Ready
            QVERIFY(picture->property("sourceSize").toSize().width() > 0);
            QCOMPARE(errors.count(), 0);
        }
    }

    void becomesReadyWithinASecond()
    {
        QVERIFY(writePng(path("ready.png"), Qt::blue));
        auto item = makeItem<JovImageItem>(path("ready.png"));
        QSignalSpy ready(item.get(), &JovAbstractMediaItem::isContentReadyChanged);
        QElapsedTimer clock;
        clock.start();
        QQuickItem *view = item->createVisualItem();
        QVERIFY(view);
        // Name, parent and z of -3 are the values createImageItem in the host document hands out,
        // which shows that the view came from that factory.
        QCOMPARE(view->objectName(), item->baseItemId());
        QCOMPARE(view->parentItem()->objectName(), QString("rootContent"));
        QCOMPARE(view->z(), -3.0);
        QCOMPARE(view->property("itemObject").value<QObject *>(), item.get());
        QVERIFY(ready.wait(1000));
        // The clock was started before createVisualItem, so this limit covers creation and loading
        // together; the wait above covers just the time after creation.
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(item->isContentReady());
        qInfo("content ready after %lld ms", clock.elapsed());
    }

    void viewGoesWithTheItemAndTheIdIsReleased()
    {
        auto item = makeItem<JovImageItem>(path("ready.png"));
        QPointer<QQuickItem> view = item->createVisualItem();
        QVERIFY(view);
        // Copied, because the item is gone when the id is looked up again.
        const QString id = item->id();
        QVERIFY(JovMediaItemIdManager::isRegistered(id));
        item.reset();
        QVERIFY(!JovMediaItemIdManager::isRegistered(id));
        // The id is free as soon as the item is destroyed, but the view may go later through the
        // event loop, so the QPointer is polled until it clears itself.
        QTRY_VERIFY(view.isNull());
    }

    void loadErrorsReachTheItem()
    {
        auto item = makeItem<JovImageItem>(path("missing.png"));
        QSignalSpy ready(item.get(), &JovAbstractMediaItem::isContentReadyChanged);
        QSignalSpy errors(item.get(), &JovAbstractMediaItem::errorOccured);
        QVERIFY(item->createVisualItem());
        // it fails without ever counting as ready, and once, though the view reports it too
        QVERIFY(errors.wait(2000));
        // 3 is Image.Error. Waiting for the view to reach it before counting gives its own report
        // time to arrive, so the count of 1 covers both sources.
        QTRY_VERIFY(item->visualItem()->property("status").toInt() == 3);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(ready.count(), 0);
        QVERIFY(item->hasErrorOccured());
        // the image provider's reason, not the view's
        QCOMPARE(item->errorReason(), QStringLiteral("The image file cannot be opened: ") + path("missing.png"));
    }

    void blankNodeShowsTheBackground()
    {
        // The URL of a blank node has nothing before its query. The provider answers that with a
        // transparent square and no error, so the view becomes ready and its background shows
        // through.
        auto item = makeItem<JovImageItem>(QString());
        QSignalSpy ready(item.get(), &JovAbstractMediaItem::isContentReadyChanged);
        QSignalSpy errors(item.get(), &JovAbstractMediaItem::errorOccured);
        QQuickItem *view = item->createVisualItem();
        QVERIFY(view);
        QVERIFY(ready.wait(1000));
        QTRY_COMPARE(view->property("status").toInt(), 1);
        QCOMPARE(errors.count(), 0);
    }

    void noHostNoView()
    {
        JovImageItem item;
        item.setMediaInfo(node(path("ready.png")));
        // No engine is set yet, so there is no place to create a view.
        QVERIFY(item.createVisualItem() == nullptr);
        QQmlApplicationEngine empty;
        // An engine that has loaded no document has no root object, and so no content host with a
        // factory.
        item.setEngine(&empty);
        QVERIFY(item.createVisualItem() == nullptr);
        QVERIFY(!item.hasVisualItem());
    }

    void displayTime_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("extracting");
        QTest::addColumn<double>("seconds");
        QTest::newRow("setting") << "plain.png" << true << 10.0;
        // With extraction on, the 7 after "@t" is taken as seconds and replaces the configured
        // time; with it off, the same name gives the setting again.
        QTest::newRow("time in the name") << "shot@t7.png" << true << 7.0;
        QTest::newRow("time in the name, ignored") << "shot@t7.png" << false << 10.0;
    }

    void displayTime()
    {
        QFETCH(QString, name);
        QFETCH(bool, extracting);
        QFETCH(double, seconds);
        // The setting is in milliseconds and the view's durationSec in seconds: 10000 becomes
        // 10.0. Both settings are written for each row, before the item exists, so the rows do not
        // depend on their order.
        m_config->setDuration(10000);
        m_config->setExtractingDurationEmbeddedInName(extracting);
        QVERIFY(writePng(path(name), Qt::green));
        auto item = makeItem<JovImageItem>(path(name));
        QQuickItem *view = item->createVisualItem();
        QVERIFY(view);
        QCOMPARE(view->property("durationSec").toDouble(), seconds);
        QCOMPARE(view->property("effectScaling").toDouble(), m_config->motionEffect().scalingFactor());
    }

    void settingsReachTheView()
    {
        auto item = makeItem<JovImageItem>(path("ready.png"));
        QQuickItem *view = item->createVisualItem();
        QVERIFY(view);
        // The view already exists when the settings change, and the comparisons follow without a
        // wait, so the change has to reach it within the setter call.
        m_config->setBackgroundColor(QColor(10, 20, 30));
        QCOMPARE(view->property("color").value<QColor>(), QColor(10, 20, 30));
        m_config->setContentStretch(1);
        QCOMPARE(view->property("fillMode").toInt(), 1);
    }

    void playingStatesAndMotion()
    {
        // Chosen before the view is created, so that there is a motion whose status can be
        // followed.
        m_config->setMotionEffectType(MotionEffect::AnimationType_Scale);
        m_config->setDuration(10000);
        auto item = makeItem<JovImageItem>(path("ready.png"));
        QQuickItem *view = item->createVisualItem();
        QVERIFY(view);
        QSignalSpy started(item.get(), &JovAbstractMediaItem::started);
        item->setup();
        // The state is a set of bits: setup gives 1, start adds 4 to make 5, and pause adds 16 to
        // make 21.
        QCOMPARE(item->state(), 1u);
        item->start();
        QCOMPARE(item->state(), 5u); // the step operations keep the bits they do not name
        QCOMPARE(started.count(), 1);
        QCOMPARE(view->property("motionStatus").toInt(), int(MotionEffect::Status_Playing));
        item->pause();
        QCOMPARE(item->state(), 21u);
        QCOMPARE(view->property("motionStatus").toInt(), int(MotionEffect::Status_Paused));
        // Starting from pause leaves 16 set, so the state stays 21 and motionStatus is what shows
        // that playing has resumed.
        item->start();
        QCOMPARE(item->state(), 21u);
        QCOMPARE(view->property("motionStatus").toInt(), int(MotionEffect::Status_Playing));
        item->stop();
        // stop() replaces the whole value: none of 1, 4 and 16 is left beside 64.
        QCOMPARE(item->state(), 64u);
    }

    void largePictureInASmallWindow()
    {
        {
            // At one byte a pixel this picture takes 45 MB. The inner block frees it before the
            // first memory reading, as a later release could hide the growth being measured.
            QImage big(9000, 5000, QImage::Format_Grayscale8);
            big.fill(90);
            // The temporary painter ends with this statement, so the drawing is complete before
            // save().
            QPainter(&big).fillRect(0, 0, 4500, 5000, QColor(200, 200, 200));
            QVERIFY(big.save(path("big.jpg"), "JPEG", 60));
        }
        const qint64 before = residentBytes();
        auto item = makeItem<JovImageItem>(path("big.jpg"));
        QSignalSpy ready(item.get(), &JovAbstractMediaItem::isContentReadyChanged);
        QQuickItem *view = item->createVisualItem();
        QVERIFY(view);
        QVERIFY(ready.wait(10000));
        QTRY_COMPARE(view->property("status").toInt(), 1);
        auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(800, 600));
        // Lets the event loop and rendering run on a little, so that memory taken for showing the
        // picture is in the reading as well.
        QTest::qWait(100);
        const QSize decoded = view->property("image").value<QQuickItem *>()->property("sourceSize").toSize();
        // Counted at four bytes a pixel. The full 9000 x 5000 would be 180,000,000 bytes against a
        // limit of 52,428,800, so the test passes only if the decode was scaled down.
        const qint64 decodedBytes = qint64(decoded.width()) * decoded.height() * 4;
        // Where residentBytes() has no figure, both readings are -1 and the growth is 0, leaving
        // the decoded size as the effective check.
        const qint64 grown = residentBytes() - before;
        qInfo("9000x5000 JPEG in an 800x600 window: decoded %dx%d = %.1f MB; resident growth %.1f MB",
            decoded.width(), decoded.height(), decodedBytes / 1048576.0, grown / 1048576.0);
        QVERIFY(decoded.width() > 0);
        QVERIFY(decodedBytes < 50ll * 1024 * 1024);
        QVERIFY(grown < 50ll * 1024 * 1024);
    }
};

// Supplies main() with the application object that windows need. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestJovImageItem)
#include "tst_jovimageitem.moc"
