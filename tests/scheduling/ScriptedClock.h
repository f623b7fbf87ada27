#pragma once

#include "ZibScheduler.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>

#include <functional>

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
        if (const auto action = m_actions.take(m_readings))
            action();
        const QDateTime moment = m_script.at(qMin(m_readings, m_script.size() - 1));
        ++m_readings;
        return moment;
    }
    // Runs the action on the reader's thread just before the reading of that index (from 0) is answered:
    // between two evaluations of a scheduler.
    void beforeReading(int reading, const std::function<void()> &action)
    {
        QMutexLocker locker(&m_lock);
        m_actions.insert(reading, action);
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
    mutable QHash<int, std::function<void()>> m_actions;
    mutable int m_readings = 0;
};
