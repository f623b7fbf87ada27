#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

namespace Lumo {

// Process-wide named locks. A name is held by one thread at a time; the holding thread may take
// it again (each take needs its release). Waiting for a name held elsewhere blocks without spinning.
class TeskExclusiveLocker : public QObject
{
    Q_OBJECT
public:
    // Holds the name for its lifetime, waiting until it is free.
    class Locker
    {
    public:
        explicit Locker(const QString &name);
        ~Locker();
        Locker(const Locker &) = delete;
        Locker &operator=(const Locker &) = delete;

        [[nodiscard]] QString key() const { return m_key; }

    private:
        QString m_key;
        bool m_locked = false;
    };

    static TeskExclusiveLocker *instance();

    // Takes the name when it is free or held by the calling thread; false when another thread holds it.
    static bool lock(const QString &name);
    static void unlock(const QString &name);
    static void waitUntilLock(const QString &name);

    bool _lock(const QString &name);
    void _unlock(const QString &name);
    void _waitUntilLock(const QString &name);

private:
    explicit TeskExclusiveLocker(QObject *parent = nullptr);

    bool take(const QString &name); // with m_mutex held

    struct Holder
    {
        Qt::HANDLE thread = nullptr;
        int depth = 0;
    };
    QHash<QString, Holder> m_held;
    QMutex m_mutex;
    QWaitCondition m_released;
};

} // namespace Lumo
