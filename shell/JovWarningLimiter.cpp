#include "JovWarningLimiter.h"

#include <QTimer>

namespace Pyra {

JovWarningLimiter::JovWarningLimiter(Writer writer, const QString &summary, QObject *parent)
    : QObject(parent)
    , m_writer(std::move(writer))
    , m_summary(summary)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(DefaultInterval);
    connect(m_timer, &QTimer::timeout, this, &JovWarningLimiter::endInterval);
}

int JovWarningLimiter::interval() const
{
    return m_timer->interval();
}

void JovWarningLimiter::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void JovWarningLimiter::warn(const QString &text)
{
    if (m_timer->isActive()) {
        ++m_held;
        return;
    }
    m_writer(text);
    m_timer->start();
}

// Held lines are told as one, and the next interval holds back again; a quiet interval ends it.
void JovWarningLimiter::endInterval()
{
    if (m_held == 0)
        return;
    m_writer(m_summary.arg(m_held).arg(m_timer->interval() / 1000.0));
    m_held = 0;
    m_timer->start();
}

} // namespace Pyra
