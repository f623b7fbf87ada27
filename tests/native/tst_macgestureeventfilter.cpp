/*
 * Sends synthetic native gestures to a shown window that has the gesture filter installed and
 * checks what becomes of the window. Each row of pinch_data gives the start, the size limits, the
 * two conditions and the steps; pinch replays them and compares the geometry and two counters. One
 * counter tells how often the filter asked whether it may resize, the other how many gestures got
 * past it to the window.
 */
#include "JovConfig.h"
#include "MacGestureEventFilter.h"

#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWindow>
#include <QtTest>

namespace {

// Counts the gesture events that reach the window itself.
class GestureWindow : public QWindow
{
public:
    int gestures = 0;

protected:
    // A filter that returns true keeps the event from getting here, so the count stays 0 while
    // gestures are consumed.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::NativeGesture)
            ++gestures;
        return QWindow::event(event);
    }
};

struct Step
{
    Qt::NativeGestureType type;
    // For a zoom this is the change in scale: 0.1 makes the window 1.1 times as large, -0.5 halves
    // it.
    double value;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestMacGestureEventFilter : public QObject
{
    Q_OBJECT
private slots:
    void pinch_data();
    void pinch();
    void otherEventsPassOn();

private:
    static bool send(QWindow *window, const Step &step);
};

bool TestMacGestureEventFilter::send(QWindow *window, const Step &step)
{
    QNativeGestureEvent event(step.type, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10),
        QPointF(10, 10), QPointF(110, 110), step.value, QPointF());
    return QCoreApplication::sendEvent(window, &event);
}

void TestMacGestureEventFilter::pinch_data()
{
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("pinning");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QRect>("expected");
    // An unpinned window is asked about once for each gesture event, begin and end included; a
    // pinned one not at all.
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("reached");

    const QRect wide(100, 100, 1000, 500);
    const QSize noMin(0, 0);
    const QSize noMax(16777215, 16777215);
    const Step begin { Qt::BeginNativeGesture, 0 };
    const Step end { Qt::EndNativeGesture, 0 };
    const auto zoom = [](double v) { return Step { Qt::ZoomNativeGesture, v }; };

    // The centre (600, 350) stays put: the size becomes 1100 by 550, so the corner moves to 600 -
    // 550 = 50 and 350 - 275 = 75.
    QTest::newRow("pinch out") << wide << noMin << noMax << true << false
                               << QList<Step> { begin, zoom(0.1), end } << QRect(50, 75, 1100, 550) << 3 << 0;
    // 1.1 x 1.1 = 1.21 gives 1210 by 605, where adding would give only 1200 by 600; the top edge,
    // 350 - 302.5 = 47.5, is expected as 47.
    QTest::newRow("zooms of one gesture multiply")
        << wide << noMin << noMax << true << false << QList<Step> { begin, zoom(0.1), zoom(0.1) }
        << QRect(-5, 47, 1210, 605) << 3 << 0;
    QTest::newRow("tall window") << QRect(100, 100, 500, 1000) << noMin << noMax << true << false
                                 << QList<Step> { begin, zoom(0.1) } << QRect(75, 50, 550, 1100) << 2 << 0;
    QTest::newRow("pinch in") << wide << noMin << noMax << true << false << QList<Step> { begin, zoom(-0.5) }
                              << QRect(350, 225, 500, 250) << 2 << 0;
    // Half the size is 500 by 250, under the minimum: the step is dropped, not cut to 600 by 400.
    QTest::newRow("below the minimum") << wide << QSize(600, 400) << noMax << true << false
                                       << QList<Step> { begin, zoom(-0.5) } << wide << 2 << 0;
    // The width of 1100 alone breaks the limit of 1050; one side is enough to refuse the step.
    QTest::newRow("above the maximum") << wide << noMin << QSize(1050, 2000) << true << false
                                       << QList<Step> { begin, zoom(0.1) } << wide << 2 << 0;
    QTest::newRow("rotate and swipe do nothing")
        << wide << noMin << noMax << true << false
        << QList<Step> { begin, Step { Qt::RotateNativeGesture, 0.5 }, Step { Qt::SwipeNativeGesture, 1 } }
        << wide << 3 << 0;
    // With no begin there is nothing to scale from, yet the filter still asks and consumes the
    // event.
    QTest::newRow("zoom without begin") << wide << noMin << noMax << true << false
                                        << QList<Step> { zoom(0.1) } << wide << 1 << 0;
    QTest::newRow("while playing") << wide << noMin << noMax << false << false
                                   << QList<Step> { begin, zoom(0.1), end } << wide << 3 << 3;
    QTest::newRow("pinned window") << wide << noMin << noMax << true << true
                                   << QList<Step> { begin, zoom(0.1), end } << wide << 0 << 3;
}

void TestMacGestureEventFilter::pinch()
{
    QFETCH(QRect, start);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    QFETCH(bool, paused);
    QFETCH(bool, pinning);
    QFETCH(QList<Step>, steps);
    QFETCH(QRect, expected);
    QFETCH(int, asked);
    QFETCH(int, reached);

    Pyra::JovConfig config;
    config.setWindowPinning(pinning);
    GestureWindow window;
    window.setFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setMinimumSize(minimum);
    window.setMaximumSize(maximum);
    window.setGeometry(start);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The expected rectangles are worked out from start, so a window placed elsewhere has to fail
    // here first.
    QCOMPARE(window.geometry(), start);

    MacGestureEventFilter filter(nullptr, &config);
    int askedCount = 0;
    // The answer goes back through the pointer, so the slot must run inside the emit; a queued
    // call would answer too late.
    connect(&filter, &MacGestureEventFilter::tellCanResize, this, [&](bool *enabled) {
        ++askedCount;
        if (enabled)
            *enabled = paused;
    });
    window.installEventFilter(&filter);
    for (const Step &step : std::as_const(steps))
        send(&window, step);
    QCOMPARE(window.geometry(), expected);
    QCOMPARE(askedCount, asked);
    QCOMPARE(window.gestures, reached);
}

void TestMacGestureEventFilter::otherEventsPassOn()
{
    Pyra::JovConfig config;
    MacGestureEventFilter filter(nullptr, &config);
    int asked = 0;
    connect(&filter, &MacGestureEventFilter::tellCanResize, this, [&](bool *enabled) {
        ++asked;
        *enabled = true;
    });
    QObject plain;
    QEvent other(QEvent::User);
    QVERIFY(!filter.eventFilter(&plain, &other));
    QCOMPARE(asked, 0);
    // a gesture on an object that is no window is consumed and changes nothing
    QNativeGestureEvent begin(Qt::BeginNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(),
        QPointF(), QPointF(), 0, QPointF());
    QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(),
        QPointF(), QPointF(), 0.1, QPointF());
    // This needs a fresh config to leave pinning off: a pinned window's gestures are passed on
    // without asking.
    QVERIFY(filter.eventFilter(&plain, &begin));
    QVERIFY(filter.eventFilter(&plain, &zoom));
    QCOMPARE(asked, 2);
}

QTEST_MAIN(TestMacGestureEventFilter)
#include "tst_macgestureeventfilter.moc"
