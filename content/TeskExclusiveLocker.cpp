/*
 * Gives out locks by name, one holder thread at a time, from a single process-wide table. A Locker
 * object takes its name on construction, waiting if another thread has it, and gives it back on
 * destruction. The table is guarded by one mutex, and releases wake waiters through one shared
 * condition.
 */
#include "TeskExclusiveLocker.h"

#include <QLoggingCategory>
#include <QMutexLocker>
#include <QThread>

Q_LOGGING_CATEGORY(lcExclusiveLocker, "vistrela.content.locker")

namespace Lumo {

TeskExclusiveLocker::Locker::Locker(const QString &name)
    : m_key(name)
{
    TeskExclusiveLocker::waitUntilLock(name);
    m_locked = true;
}

TeskExclusiveLocker::Locker::~Locker()
{
    if (m_locked)
        TeskExclusiveLocker::unlock(m_key);
}

TeskExclusiveLocker::TeskExclusiveLocker(QObject *parent)
    : QObject(parent)
{
}

TeskExclusiveLocker *TeskExclusiveLocker::instance()
{
    static TeskExclusiveLocker *locker = new TeskExclusiveLocker;
    return locker;
}

bool TeskExclusiveLocker::lock(const QString &name)
{
    return instance()->_lock(name);
}

void TeskExclusiveLocker::unlock(const QString &name)
{
    instance()->_unlock(name);
}

void TeskExclusiveLocker::waitUntilLock(const QString &name)
{
    instance()->_waitUntilLock(name);
}

// Must be called with m_mutex held. The owning thread may take a name again: two takes give depth
// 2 and need two unlocks.
bool TeskExclusiveLocker::take(const QString &name)
{
    Holder &holder = m_held[name];
    if (holder.depth > 0 && holder.thread != QThread::currentThreadId())
        return false;
    holder.thread = QThread::currentThreadId();
    ++holder.depth;
    return true;
}

bool TeskExclusiveLocker::_lock(const QString &name)
{
    QMutexLocker locker(&m_mutex);
    return take(name);
}

void TeskExclusiveLocker::_unlock(const QString &name)
{
    QMutexLocker locker(&m_mutex);
    const auto found = m_held.find(name);
    if (found == m_held.end())
        return;
    if (--found->depth > 0)
        return;
    m_held.erase(found);
    // All names share this condition, so every waiter wakes and tries take() again; those still
    // blocked go back to sleep.
    m_released.wakeAll();
    qCDebug(lcExclusiveLocker) << "unlocked.";
}

void TeskExclusiveLocker::_waitUntilLock(const QString &name)
{
    QMutexLocker locker(&m_mutex);
    if (take(name))
        return;
    qCDebug(lcExclusiveLocker) << "_waitUntilLock....";
    do {
        m_released.wait(&m_mutex);
    } while (!take(name));
    qCDebug(lcExclusiveLocker) << "_waitUntilLock...unlocked";
}

} // namespace Lumo
