#pragma once

#include "ZibScheduler.h"

#include <QDateTime>
#include <QList>
#include <QMutex>

// Answers each reading with the next moment of its script, then keeps the last one.
class ScriptedClock : public Nerot::ZibClock
{
public:
    explicit ScriptedClock(const QList<QDateTime> &script)
        : m_script(script)
    {
    }
    QDateTime now() const override
    {
        QMutexLocker locker(&m_lock);
        const QDateTime moment = m_script.at(qMin(m_readings, m_script.size() - 1));
        ++m_readings;
        return moment;
    }
    // true once every moment of the script has been read
    [[nodiscard]] bool consumed() const
    {
        QMutexLocker locker(&m_lock);
        return m_readings > m_script.size();
    }

private:
    mutable QMutex m_lock;
    QList<QDateTime> m_script;
    mutable int m_readings = 0;
};
