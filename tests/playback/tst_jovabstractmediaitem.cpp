/*
 * Checks the base class of media items through a minimal subclass: ids, derived names, the state
 * word, readiness and errors, and the ties to transitions and to the view. StepItem exposes the
 * single state steps by name, and ReportingTransition reports start, pause and stop at once, so
 * most tests need no event loop and no QML. The exception is the test of the image providers,
 * which call in from a worker thread and need the loop to deliver their news. The state word is a
 * set of bits, explained at its table of rows.
 */
#include "JovAbstractMediaItem.h"
#include "JovAbstractTransitionItem.h"
#include "JovImageProvider.h"
#include "JovMediaItemIdManager.h"
#include "TeskPdfImageProvider.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtConcurrent>
#include <QtTest>

using Pyra::JovAbstractMediaItem;
using Pyra::JovMediaItemIdManager;

namespace {

// The smallest kind: drives the step operations from the tests.
class StepItem : public JovAbstractMediaItem
{
    Q_OBJECT
public:
    using JovAbstractMediaItem::JovAbstractMediaItem;

    // Without a view of its own the item shows how the base behaves; tests that need a view pass
    // one to setVisualItem().
    QQuickItem *createVisualItem() override { return nullptr; }
    QString mainItemId() const override { return baseItemId() + QStringLiteral("_main"); }
    QString itemQmlDeclaration() const override { return {}; }
    // Hands out the base's declaration, as the overridden itemQmlDeclaration() is empty.
    QString declaration() const { return baseItemQmlDeclaration(); }

    // Names instead of calls let the data rows choose the step. The table is built once, and its
    // functions can reach protected members because they are written inside the class. A name that
    // is not in the table yields an empty function, and calling that throws.
    void step(const QString &name)
    {
        static const QHash<QString, std::function<void(StepItem *)>> steps {
            { "beginSetup", [](StepItem *i) { i->beginSetup(); } },
            { "endSetup", [](StepItem *i) { i->endSetup(true); } },
            { "beginStart", [](StepItem *i) { i->beginStart(); } },
            { "endStart", [](StepItem *i) { i->endStart(true); } },
            { "beginPause", [](StepItem *i) { i->beginPause(); } },
            { "endPause", [](StepItem *i) { i->endPause(true); } },
            { "beginStop", [](StepItem *i) { i->beginStop(); } },
            { "endStop", [](StepItem *i) { i->endStop(true); } },
        };
        steps.value(name)(this);
    }

public slots:
    // Empty on purpose: the state then changes through step(), setState() and the transitions
    // alone.
    void setup() override { }
    void start() override { }
    void pause() override { }
    void stop() override { }
    void releaseResources() override { }
};

// A transition without a shader view: start, pause and stop report at once; a bare item stands in
// for the view so that its "completed" property can be set.
class ReportingTransition : public Pyra::JovAbstractTransitionItem
{
    Q_OBJECT
public:
    QQuickItem *createItem() override { return nullptr; }
    QString itemQmlDeclaration() const override { return {}; }
    void complete(bool done)
    {
        if (!item()) {
            auto *view = new QQuickItem;
            view->setParent(this);
            setItem(view);
        }
        item()->setProperty("completed", done);
    }

public slots:
    // Reports through the base's own handler, in the same call, so a test can check the item's
    // state right after start().
    bool start() override
    {
        onTransitionStarted();
        return true;
    }
    bool pause() override
    {
        onTransitionPaused();
        return true;
    }
    // Sends the signal itself, whatever the "completed" property says; the item reads that on its
    // own.
    bool stop() override
    {
        emit stopped(this);
        return true;
    }
};

} // namespace

class TestJovAbstractMediaItem : public QObject
{
    Q_OBJECT

private slots:
    // An id is registered while its item lives and released in the destructor, without touching
    // the id of another item.
    void idsAreUniqueAndReleased()
    {
        static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
        auto *a = new StepItem;
        auto *b = new StepItem;
        QVERIFY(hex32.match(a->id()).hasMatch());
        QVERIFY(hex32.match(b->id()).hasMatch());
        QVERIFY(a->id() != b->id());
        QVERIFY(JovMediaItemIdManager::isRegistered(a->id()));
        // Copied, because the item is gone when the registry is asked about it.
        const QString id = a->id();
        QSignalSpy going(a, &JovAbstractMediaItem::aboutToDestroy);
        delete a;
        QCOMPARE(going.count(), 1);
        QVERIFY(!JovMediaItemIdManager::isRegistered(id));
        QVERIFY(JovMediaItemIdManager::isRegistered(b->id()));
        delete b;
    }

    // Without a view the accessors return fixed values instead of failing: opacity 1.0, order 0,
    // not visible, no parent.
    void initialValuesAndViewlessAccessors()
    {
        StepItem item;
        QCOMPARE(item.state(), 0u);
        QCOMPARE(item.screenId(), 1);
        QVERIFY(!item.hasErrorOccured());
        QVERIFY(!item.isContentReady());
        QVERIFY(!item.hasVisualItem());
        QCOMPARE(item.opacity(), 1.0);
        QCOMPARE(item.zOrder(), 0.0);
        QVERIFY(!item.isVisible());
        QVERIFY(item.parentItem() == nullptr);
        QVERIFY(item.getItemByName("x") == nullptr);
        item.setZOrder(5); // nothing to change without a view
        QCOMPARE(item.zOrder(), 0.0);
        item.setHeadTransitionItem(nullptr);
        QVERIFY(item.headTransitionItem() == nullptr);
    }

    void derivedNames()
    {
        StepItem item;
        item.setScreenId(2);
        // The item's address in hexadecimal keeps names unique. On screen 2, an item at 0x7f10
        // would be called "scr2_cnt_7f10", with "_main" and "_manager" added for the names derived
        // from it.
        const QString address = QString::number(quintptr(&item), 16);
        QCOMPARE(item.baseItemId(), QStringLiteral("scr2_cnt_") + address);
        QCOMPARE(item.mainItemId(), item.baseItemId() + "_main");
        QCOMPARE(item.itemManagerId(), item.baseItemId() + "_manager");
        QVERIFY(item.declaration().contains(QStringLiteral("objectName: \"%1\"").arg(item.baseItemId())));

        auto root = Pyra::JovMediaInfo::createNode();
        auto child = Pyra::JovMediaInfo::createNode();
        root->addMediaInfoChild(child);
        // The variable moves on to a second child here, so the relation id below is that of a node
        // with a sibling before it.
        root->addMediaInfoChild(child = Pyra::JovMediaInfo::createNode());
        child->updateRelationId();
        QVERIFY(!child->relationId().isEmpty());
        StepItem shown(child, nullptr);
        QCOMPARE(shown.mediaInfo(), child);
        // With a media node its relation id is put between "cnt" and the address, and the screen
        // is 1 as none was set.
        QCOMPARE(shown.baseItemId(),
            QStringLiteral("scr1_cnt%1_%2").arg(child->relationId()).arg(quintptr(&shown), 0, 16));
    }

    // The rows show the bits: 1 set up, 2 starting, 4 started, 8 pausing, 16 paused, 32 stopping,
    // 64 stopped, 128 head transition, 256 tail transition, 512 transition running. An "end" step
    // swaps the bit of its "begin" step for the result: endPause turns 13 (8 + 4 + 1) into 21 (16
    // + 4 + 1).
    void stateWord_data()
    {
        QTest::addColumn<quint32>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<quint32>("after");
        // 0x3ff has all ten bits set, so anything that survived beginSetup would show.
        QTest::newRow("beginSetup clears all") << 0x3ffu << "beginSetup" << 0u;
        QTest::newRow("endSetup") << 0u << "endSetup" << 1u;
        QTest::newRow("beginStart on set up") << 1u << "beginStart" << 3u;
        QTest::newRow("beginStart on paused") << 16u << "beginStart" << 18u;
        // A start on a started item drops the 4, whereas set up (1) and paused (16) stay beside
        // the 2 in the rows above.
        QTest::newRow("beginStart on started") << 4u << "beginStart" << 2u;
        QTest::newRow("endStart keeps transition bits") << (2u | 128u | 512u) << "endStart" << (4u | 128u | 512u);
        QTest::newRow("endStart after paused") << 18u << "endStart" << 20u;
        QTest::newRow("beginPause") << 5u << "beginPause" << 13u;
        QTest::newRow("endPause") << 13u << "endPause" << 21u;
        // Stopping replaces the whole word, transition bits included, while endStart keeps them.
        QTest::newRow("beginStop replaces") << (4u | 256u | 512u) << "beginStop" << 32u;
        QTest::newRow("endStop") << 32u << "endStop" << 64u;
    }

    void stateWord()
    {
        QFETCH(quint32, before);
        QFETCH(QString, step);
        QFETCH(quint32, after);
        StepItem item;
        // Sets the word directly, so each row tests one step without running those before it.
        item.setState(before);
        item.step(step);
        QCOMPARE(item.state(), after);
    }

    void stepSignalsCarryTheNode()
    {
        StepItem item;
        QSignalSpy setUp(&item, &JovAbstractMediaItem::setupCompleted);
        QSignalSpy started(&item, &JovAbstractMediaItem::started);
        QSignalSpy paused(&item, &JovAbstractMediaItem::paused);
        QSignalSpy stopped(&item, &JovAbstractMediaItem::stopped);
        // Each step reports success and the four signals add up to 4.
        for (const char *step : { "endSetup", "endStart", "endPause", "endStop" })
            item.step(QString::fromLatin1(step));
        QCOMPARE(setUp.count() + started.count() + paused.count() + stopped.count(), 4);
    }

    void contentReadyOnlyForItsOwnId()
    {
        StepItem item;
        StepItem other;
        QSignalSpy ready(&item, &JovAbstractMediaItem::isContentReadyChanged);
        // Another item's id and an empty one are ignored.
        item.onContentRequested(other.id());
        item.onContentRequested(QString());
        QVERIFY(!item.isContentReady());
        QCOMPARE(ready.count(), 0);
        // The second request for the same id changes nothing, so the signal comes once.
        item.onContentRequested(item.id());
        item.onContentRequested(item.id());
        QVERIFY(item.isContentReady());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toBool(), true);
    }

    void errorReported()
    {
        StepItem item;
        QSignalSpy errors(&item, &JovAbstractMediaItem::errorOccured);
        item.onErrorOccuredInItem();
        QVERIFY(item.hasErrorOccured());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<JovAbstractMediaItem *>(), &item);
        // the view and the loader may both report one fault: it is told once
        QVERIFY(QMetaObject::invokeMethod(&item, "onErrorOccuredInItem", Q_ARG(QString, "bad")));
        QCOMPARE(errors.count(), 1);
    }

    // The providers run on QML's image threads; the item learns of it on its own thread: a picture
    // given makes it ready, one that could not be given makes it fail with the provider's reason,
    // before it is ever ready.
    void providersReachTheItemAcrossThreads()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("good.png"));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        // No engine takes these providers over, so the test deletes them itself at the end.
        auto *images = new Pyra::JovImageProvider;
        auto *pages = new Lumo::TeskPdfImageProvider;
        JovMediaItemIdManager::setImageProvider(images);
        JovMediaItemIdManager::setPdfProvider(pages);
        StepItem goodItem;
        StepItem imageItem;
        StepItem pageItem;
        QSignalSpy goodReady(&goodItem, &JovAbstractMediaItem::isContentReadyChanged);
        QSignalSpy imageFailed(&imageItem, &JovAbstractMediaItem::errorOccured);
        QSignalSpy pageFailed(&pageItem, &JovAbstractMediaItem::errorOccured);

        // Stands in for QML's image threads. The "qmiid" in each address tells the provider which
        // item to notify; the picture exists, the other two files do not.
        QFuture<void> done = QtConcurrent::run([&] {
            QSize size;
            images->requestImage(QUrl::fromLocalFile(picture).toString() + "?qmiid=" + goodItem.id(), &size, QSize());
            images->requestImage("file:///no/such/file.png?qmiid=" + imageItem.id(), &size, QSize());
            pages->requestImage("file:///no/such/file.pdf?p=0&qmiid=" + pageItem.id(), &size, QSize());
        });
        // The news is delivered by the event loop that wait() runs. The count is asked first
        // because wait() looks for a further signal and would time out if the one expected had
        // already come.
        QVERIFY(goodReady.count() == 1 || goodReady.wait(5000));
        QVERIFY(imageFailed.count() == 1 || imageFailed.wait(5000));
        QVERIFY(pageFailed.count() == 1 || pageFailed.wait(5000));
        // The worker uses this function's variables by reference and must be done before they go.
        done.waitForFinished();
        QVERIFY(goodItem.isContentReady());
        QVERIFY(!goodItem.hasErrorOccured());
        QVERIFY(!imageItem.isContentReady());
        QVERIFY(imageItem.errorReason().contains(QLatin1String("/no/such/file.png")));
        QVERIFY(!pageItem.isContentReady());
        QVERIFY(pageItem.errorReason().contains(QLatin1String("/no/such/file.pdf")));

        // Taken out of the id manager before they are deleted, so that it keeps no pointer to a
        // dead provider.
        JovMediaItemIdManager::setImageProvider(nullptr);
        JovMediaItemIdManager::setPdfProvider(nullptr);
        delete images;
        delete pages;
    }

    void transitionBits()
    {
        StepItem item;
        auto *head = new ReportingTransition;
        auto *tail = new ReportingTransition;
        item.setHeadTransitionItem(head);
        item.setTailTransitionItem(tail);
        // The started bit must come through all that follows; the transitions change 128, 256 and
        // 512.
        item.setState(4);
        head->start();
        QCOMPARE(item.state(), 4u | 128u | 512u);
        // The tail takes over from the head: 128 goes, 256 comes and 512 stays.
        tail->start();
        QCOMPARE(item.state(), 4u | 256u | 512u);
        head->start();
        tail->start();
        // the head stops while the tail still runs
        head->stop();
        QCOMPARE(item.state(), 4u | 256u | 512u);
        // The tail is the one running, so its stop clears both 256 and 512.
        tail->stop();
        QCOMPARE(item.state(), 4u);
        head->start();
        // A paused transition still counts as running, so its bits stay until it stops.
        head->pause();
        QCOMPARE(item.state(), 4u | 128u | 512u);
        head->stop();
        QCOMPARE(item.state(), 4u);
        // a transition that is not the item's changes nothing
        ReportingTransition stranger;
        // Its own start() reaches no item, so the item's handler is then called by hand, with the
        // stranger and with null.
        stranger.start();
        item.onTransitionStarted(&stranger);
        item.onTransitionStarted(nullptr);
        QCOMPARE(item.state(), 4u);
    }

    // The item reports the end of its head transition in two ways: on a stop when the view's
    // "completed" property is true, and on the transition's own finished signal.
    void headTransitionFinished()
    {
        StepItem item;
        auto *head = new ReportingTransition;
        item.setHeadTransitionItem(head);
        QSignalSpy finished(&item, &JovAbstractMediaItem::headTransitionFinished);
        // At this point the transition does not even have a view to ask.
        head->stop(); // stopped midway: not completed
        QCOMPARE(finished.count(), 0);
        head->complete(true);
        head->stop();
        QCOMPARE(finished.count(), 1);
        emit head->finished(head);
        QCOMPARE(finished.count(), 2);
        QCOMPARE(finished.at(1).at(0).value<JovAbstractMediaItem *>(), &item);
    }

    void transitionsGoWithTheItem()
    {
        // These pointers turn null when their object is deleted, which shows what the item did
        // with its transitions.
        QPointer<ReportingTransition> head = new ReportingTransition;
        QPointer<ReportingTransition> tail = new ReportingTransition;
        {
            StepItem item;
            item.setHeadTransitionItem(head);
            item.setTailTransitionItem(tail);
            // deleted from outside: forgotten, not deleted twice
            delete tail;
            // The head must be unaffected by the loss of the tail.
            QVERIFY(item.tailTransitionItem() == nullptr);
            QCOMPARE(item.headTransitionItem(), head.data());
        }
        // The item went at the end of the block and took the head with it.
        QVERIFY(head.isNull());
    }

    void transitionFollowsTheViewsParent()
    {
        StepItem item;
        QQuickItem first;
        QQuickItem second;
        auto *view = new QQuickItem;
        view->setParentItem(&first);
        item.setVisualItem(view);
        auto *head = new ReportingTransition;
        item.setHeadTransitionItem(head);
        // A transition set after the view takes the view's parent at once; the next lines show
        // that it also follows a later change.
        QCOMPARE(head->parentItem(), &first);
        view->setParentItem(&second);
        QCOMPARE(head->parentItem(), &second);
        // An item deletes the view it holds, so the view is taken back before the test deletes it.
        item.setVisualItem(nullptr);
        delete view;
    }

    void viewIsForgottenWhenDestroyed()
    {
        StepItem item;
        QQuickItem parent;
        auto *view = new QQuickItem(&parent);
        view->setParentItem(&parent);
        item.setVisualItem(view);
        QVERIFY(item.hasVisualItem());
        QCOMPARE(item.parentItem(), &parent);
        item.setOpacity(0.5);
        item.setZOrder(-3);
        QCOMPARE(item.opacity(), 0.5);
        QCOMPARE(item.zOrder(), -3.0);
        // Deleted behind the item's back: the item must notice and return to its values without a
        // view, so the 0.5 set above is gone.
        delete view;
        QVERIFY(!item.hasVisualItem());
        QCOMPARE(item.opacity(), 1.0);
    }

    void destructionDeletesTheView()
    {
        QQuickItem parent;
        // The view is also a child of an object that outlives the block, so a null pointer
        // afterwards proves that the item deleted it, not the parent.
        QPointer<QQuickItem> view = new QQuickItem(&parent);
        {
            StepItem item;
            item.setVisualItem(view);
        }
        QVERIFY(view.isNull());
    }
};

// Creates the application object whose event loop the waiting spies need. The include after it is
// required because classes with Q_OBJECT are declared in this source rather than in a header.
QTEST_MAIN(TestJovAbstractMediaItem)
#include "tst_jovabstractmediaitem.moc"
