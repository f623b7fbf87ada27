#pragma once

#include <QObject>
#include <QRect>

namespace Pyra {
class JovConfig;
}

// Turns the trackpad's pinch into a resize of the watched window that keeps its centre and aspect ratio.
class MacGestureEventFilter : public QObject
{
    Q_OBJECT
public:
    MacGestureEventFilter(QObject *parent, Pyra::JovConfig *config);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The receiver sets *enabled to true when a resize is allowed now.
    void tellCanResize(bool *enabled = nullptr);
    void gestureFinished();

private:
    void resizeStep(QObject *watched, double value);

    Pyra::JovConfig *m_config = nullptr;
    QRect m_startRect;
};
