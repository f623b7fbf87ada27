/*
 * Plays small generated media through a JovScreenManager and checks what it starts, in which
 * order, and what it reports. Two tests let setup() run the folder by itself; the other three call
 * the steps by name through invokeMethod: create, make next, make current, start. Each test
 * declares its fixture before its screen, so the screen is destroyed first and the engine it was
 * given outlives it. Results are read from signals, from the screen's item slots and, for the
 * start line, from the captured log, which initTestCase has to start beforehand.
 */
#include "JovAbstractMediaItem.h"
#include "JovLog.h"
#include "JovMediaInfo.h"
#include "JovMediaItemIdManager.h"
#include "JovScreenManager.h"
#include "LogCapture.h"
#include "ScreenFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include "TestSupport.h"

using namespace Pyra;

namespace {
// The type is taken from the caller and not from the file name, so a test can pair a real picture
// with a type that cannot be shown.
QSharedPointer<JovMediaInfo> nodeOf(const QString &uri, JovDefs::MediaType type)
{
    auto node = JovMediaInfo::createNode();
    node->setUri(uri);
    node->setType(type);
    return node;
}

// Encodes in memory; the buffer writes straight into the returned array, so the same bytes can be
// written to disk and compared later.
QByteArray pngBytes(const QColor &colour)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestJovScreenManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsAFolderInOrderWithHeadTransitions();
    void quitEmptiesEverySlotAndFinishesOnce();
    void contentThatNeverLoadsKeepsTheRequestOrder();
    void creationErrors_data();
    void creationErrors();
    void startLineOnlyForAnItemOnScreen_data();
    void startLineOnlyForAnItemOnScreen();
};

void TestJovScreenManager::initTestCase()
{
    // the logger lives on the thread that first asks for it: this one, not a content thread
    QVERIFY(LogCapture::start());
    // Called on the class before the first screen exists. The last test is the one that looks for
    // lines in the log.
    JovLog::setContentSwitchEnabled(true);
}

// Five starts are needed: the logo, the three pictures, and the first picture again, which shows
// that the folder wraps around.
void TestJovScreenManager::playsAFolderInOrderWithHeadTransitions()
{
    ScreenFixture fixture;
    const QString one = fixture.addPicture("1.png", Qt::red);
    const QString two = fixture.addPicture("2.png", Qt::green);
    const QString three = fixture.addPicture("3.png", Qt::blue);
    // A live update waiting beside 2.png is applied before 2.png is shown.
    const QByteArray updated = pngBytes(Qt::yellow);
    // Yellow replaces green, so the bytes of 2.png tell which picture was on disk when it started.
    QVERIFY(TestSupport::writeFile(two + "._qxu", updated));
    QVERIFY(fixture.load());

    JovScreenManager screen(&fixture.engine);
    QStringList started;
    QList<bool> withTransition;
    QByteArray twoWhenShown;
    // The slot samples the current item and the file at the moment of the start. Reading them
    // after the wait would show the state of a later item.
    connect(&screen, &JovScreenManager::mediaItemStarted, this, [&](QSharedPointer<JovMediaInfo> node) {
        started << node->uri();
        withTransition << (screen.currentItem() && screen.currentItem()->headTransitionItem() != nullptr);
        if (node->uri() == two) {
            QFile file(two);
            file.open(QIODevice::ReadOnly);
            twoWhenShown = file.readAll();
        }
    });
    screen.setup();
    // At least five, not exactly five: the folder keeps playing, and another start may come before
    // the condition is checked again.
    QTRY_VERIFY_WITH_TIMEOUT(started.size() >= 5, 20000);

    QVERIFY2(started.first().contains("vistrela_a08.svg"), qPrintable(started.first()));
    // Index 0 is the logo, so mid(1, 4) leaves 1.png, 2.png, 3.png and 1.png. The transition flags
    // are cut the same way.
    QCOMPARE(started.mid(1, 4), (QStringList{one, two, three, one}));
    QCOMPARE(withTransition.mid(1, 4), (QList<bool>{true, true, true, true}));
    QCOMPARE(twoWhenShown, updated);
    QVERIFY(!QFile::exists(two + "._qxu"));
    QCOMPARE(fixture.engine.rootContext()->contextProperty("screen_1").value<QObject *>(), &screen);

    // wait() counts only a signal that arrives while it runs, so this also requires quit() to
    // return before finished is emitted.
    QSignalSpy finished(&screen, &JovScreenManager::finished);
    screen.quit();
    QVERIFY(finished.wait(5000));
}

void TestJovScreenManager::quitEmptiesEverySlotAndFinishesOnce()
{
    ScreenFixture fixture;
    fixture.addPicture("a.png", Qt::red);
    fixture.addPicture("b.png", Qt::blue);
    QVERIFY(fixture.load());
    JovScreenManager screen(&fixture.engine);
    QSignalSpy started(&screen, &JovScreenManager::mediaItemStarted);
    QSignalSpy finished(&screen, &JovScreenManager::finished);
    screen.setup();
    // Two starts mean that one item has already taken over from another, so quit() has more than a
    // single fresh item to clear.
    QTRY_VERIFY_WITH_TIMEOUT(started.count() >= 2, 10000);

    screen.quit();
    // The whole flag set is compared: directly after quit() no other state may remain beside
    // Stopping.
    QCOMPARE(screen.state(), JovDefs::PlayingStates(JovDefs::PlayingState_Stopping));
    QVERIFY(finished.wait(5000));
    // Leaves time for a second finished signal, which the count below would then show.
    QTest::qWait(300);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(screen.state(), JovDefs::PlayingStates(JovDefs::PlayingState_Stopped));
    QVERIFY(!screen.currentItem() && !screen.previousItem() && !screen.nextItem() && !screen.createdItem());
    QVERIFY(!screen.contentManager());
}

void TestJovScreenManager::contentThatNeverLoadsKeepsTheRequestOrder()
{
    ScreenFixture fixture;
    QVERIFY(fixture.load());
    // Items made while no PDF provider is registered are never told that their page arrived, so
    // the creation waits its full bound.
    JovMediaItemIdManager::setPdfProvider(nullptr);
    JovScreenManager screen(&fixture.engine);
    const auto node = nodeOf(fixture.dir.filePath("content/never-ready.pdf"), JovDefs::MediaType_PDF);
    QStringList order;
    connect(&screen, &JovScreenManager::mediaItemCreated, this, [&] { order << "created"; });
    connect(&screen, &JovScreenManager::nextMediaItemChanged, this, [&] { order << "next"; });

    QElapsedTimer clock;
    clock.start();
    const auto queued = Qt::QueuedConnection;
    // A queued call is only posted here, so the check proves that the method and its argument
    // types match. It runs once the wait below turns the event loop.
    QVERIFY(QMetaObject::invokeMethod(&screen, "createMediaItem", queued, Q_ARG(QSharedPointer<JovMediaInfo>, node),
                                      Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false)));
    // arrives while the creation waits in its local event loop
    QTimer::singleShot(300, &screen, [&] {
        QMetaObject::invokeMethod(&screen, "changeNextMediaItem", queued,
                                  Q_ARG(QSharedPointer<JovMediaInfo>, node), Q_ARG(bool, false), Q_ARG(bool, false));
    });
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 9000);
    // The creation's local event loop can hold the wait beyond its own 9 s limit, so the real time
    // is checked as well.
    QVERIFY(clock.elapsed() < 10000);
    // The request for the next item is delivered during the creation, yet it must take effect only
    // after the item has been created.
    QCOMPARE(order, (QStringList{"created", "next"}));
    QVERIFY(screen.nextItem());
}

void TestJovScreenManager::creationErrors_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("code");

    // An image is a type that can be shown, so this row can fail only for want of the host. The
    // two rows below have the host and fail by their type.
    QTest::newRow("no content host") << false << int(JovDefs::MediaType_Image)
                                     << "A critical error occured. The 'rootContent' could not be found." << 5;
    QTest::newRow("text") << true << int(JovDefs::MediaType_Text) << "This media type is not supported." << 4;
    QTest::newRow("folder") << true << int(JovDefs::MediaType_Folder) << "This media type is not supported." << 4;
}

void TestJovScreenManager::creationErrors()
{
    QFETCH(bool, withDocument);
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(int, code);

    ScreenFixture fixture;
    if (withDocument)
        QVERIFY(fixture.load());
    JovScreenManager screen(&fixture.engine);
    QSignalSpy errors(&screen, &JovScreenManager::errorOccured);
    QSignalSpy created(&screen, &JovScreenManager::mediaItemCreated);
    // The file is a good picture in every row, which keeps its content from being the cause of the
    // error.
    const auto node = nodeOf(fixture.addPicture("x.png", Qt::red), JovDefs::MediaType(type));
    // Without a connection type the call runs directly in this thread, so the signals can be
    // counted as soon as it returns.
    QVERIFY(QMetaObject::invokeMethod(&screen, "createMediaItem", Q_ARG(QSharedPointer<JovMediaInfo>, node),
                                      Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false)));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), message);
    QCOMPARE(int(errors.first().at(1).value<JovCommon::ErrorCode>()), code);
    QCOMPARE(created.count(), 0);
    QVERIFY(!screen.createdItem());
}

void TestJovScreenManager::startLineOnlyForAnItemOnScreen_data()
{
    QTest::addColumn<QString>("name");
    // An empty array selects fixture.addPicture() in the test; other bytes are written to the file
    // as they are.
    QTest::addColumn<QByteArray>("bytes"); // none: a good picture
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("logged");
    QTest::newRow("picture") << "good.png" << QByteArray() << int(JovDefs::MediaType_Image) << true;
    QTest::newRow("damaged picture") << "text.png" << QByteArray("this is not a picture\n")
                                     << int(JovDefs::MediaType_Image) << false;
    QTest::newRow("PDF without pages") << "nopages.pdf" << QByteArray("%PDF-1.4\n") << int(JovDefs::MediaType_PDF)
                                       << false;
    QTest::newRow("video of noise") << "noise.mp4" << QByteArray(64 * 1024, 'x') << int(JovDefs::MediaType_Video)
                                    << false;
}

// Proof of play: an item that is started before its failure has reached the content manager
// (which then asks for the change as for any item) gets no start line; a good one gets it.
void TestJovScreenManager::startLineOnlyForAnItemOnScreen()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(bool, logged);
    ScreenFixture fixture;
    QVERIFY(fixture.load());
    QString path = QDir(fixture.contentFolder()).filePath(name);
    if (bytes.isEmpty())
        path = fixture.addPicture(name, Qt::red);
    else
        QVERIFY(TestSupport::writeFile(path, bytes));
    const auto node = nodeOf(path, JovDefs::MediaType(type));

    JovScreenManager screen(&fixture.engine);
    QSignalSpy errors(&screen, &JovScreenManager::mediaItemErrorOccured);
    QSignalSpy started(&screen, &JovScreenManager::mediaItemStarted);
    const auto arg = Q_ARG(QSharedPointer<JovMediaInfo>, node);
    // These four calls stand in for the walk and must keep this order, as each one takes up the
    // item that the one before it left in its slot.
    QVERIFY(QMetaObject::invokeMethod(&screen, "createMediaItem", arg, Q_ARG(bool, false), Q_ARG(bool, false),
                                      Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(&screen, "changeNextMediaItem", arg, Q_ARG(bool, false), Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(&screen, "changeCurrentMediaItem", arg, Q_ARG(bool, false)));
    QVERIFY(QMetaObject::invokeMethod(&screen, "startMediaItem", arg, Q_ARG(bool, true)));
    // The started signal comes in the failing rows too. Only the log line tells a shown item from
    // a failed one.
    QCOMPARE(started.count(), 1);
    QVERIFY(screen.currentItem());
    const QString line = QStringLiteral("Path: ") + QDir::toNativeSeparators(path);
    if (logged) {
        // The line is waited for, not read at once, because it may reach the log after the start
        // has returned.
        QVERIFY(LogCapture::waitFor(line));
        QVERIFY(errors.isEmpty());
        return;
    }
    // the picture is read on a loader thread: its failure may come after the start on a loaded machine
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 30000);
    QVERIFY(screen.currentItem()->hasErrorOccured());
    // a line would be on its way to the log by now
    QVERIFY2(!LogCapture::waitFor(line, 2000), qPrintable(LogCapture::lines().filter(name).join('\n')));
}

QTEST_MAIN(TestJovScreenManager)
#include "tst_jovscreenmanager.moc"
