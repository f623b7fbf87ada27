/*
 * Consumes native gesture events of a watched window or widget and turns zoom steps into new
 * geometry. The begin event stores the geometry in m_startRect, and each accepted zoom step
 * replaces it, so the steps build on one another. Pinning, or a refusal through tellCanResize,
 * lets the event pass on unhandled.
 */
#include "MacGestureEventFilter.h"

#include "JovConfig.h"

#include <QEvent>
#include <QNativeGestureEvent>
#include <QWidget>
#include <QWindow>

MacGestureEventFilter::MacGestureEventFilter(QObject *parent, Pyra::JovConfig *config)
    : QObject(parent)
    , m_config(config)
{
}

bool MacGestureEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (m_config && m_config->windowPinning())
        return QObject::eventFilter(watched, event);
    if (!event || event->type() != QEvent::NativeGesture)
        return QObject::eventFilter(watched, event);
    bool enabled = false;
    // The receiver writes through a pointer to a local, so it must be connected directly; with no
    // receiver the answer stays false.
    emit tellCanResize(&enabled);
    if (!enabled)
        return QObject::eventFilter(watched, event);

    const auto *gesture = static_cast<QNativeGestureEvent *>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        if (auto *window = qobject_cast<QWindow *>(watched))
            m_startRect = window->geometry();
        else if (auto *widget = qobject_cast<QWidget *>(watched))
            m_startRect = widget->geometry();
        else
            m_startRect = QRect();
        break;
    case Qt::ZoomNativeGesture:
        resizeStep(watched, gesture->value());
        break;
    default:
        break;
    }
    // From here the gesture counts as handled, even for types that change nothing.
    return true;
}

void MacGestureEventFilter::resizeStep(QObject *watched, double value)
{
    auto *window = qobject_cast<QWindow *>(watched);
    auto *widget = window ? nullptr : qobject_cast<QWidget *>(watched);
    if (!window && !widget)
        return;
    const double w = m_startRect.width();
    const double h = m_startRect.height();
    // a null start (no begin seen) has no aspect ratio to keep
    if (w <= 0 || h <= 0)
        return;
    double newWidth = 0;
    double newHeight = 0;
    // The longer side is scaled and the other follows from the ratio: 800 x 400 with value 0.25
    // becomes 1000 x 500.
    if (w > h) {
        newWidth = (1.0 + value) * w;
        newHeight = newWidth / (w / h);
    } else {
        newHeight = (1.0 + value) * h;
        newWidth = newHeight * (w / h);
    }
    const QSize minimum = window ? window->minimumSize() : widget->minimumSize();
    const QSize maximum = window ? window->maximumSize() : widget->maximumSize();
    // A step beyond a limit is dropped whole, as clamping one side would break the ratio;
    // m_startRect keeps the last accepted size.
    if (newWidth < minimum.width() || newHeight < minimum.height() || newWidth > maximum.width()
        || newHeight > maximum.height()) {
        return;
    }
    const int width = int(newWidth);
    const int height = int(newHeight);
    // QRect's right() is left + width - 1, hence width - 1 here: left 100 and width 800 have their
    // centre at 499, so width 1000 gets left 0.
    const int left = (m_startRect.left() + m_startRect.right()) / 2 - (width - 1) / 2;
    const int top = (m_startRect.top() + m_startRect.bottom()) / 2 - (height - 1) / 2;
    m_startRect = QRect(left, top, width, height);
    if (window)
        window->setGeometry(m_startRect);
    else
        widget->setGeometry(m_startRect);
}
