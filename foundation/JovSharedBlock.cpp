/*
 * Shares a named block of System V memory between processes, with a semaphore under the same key
 * as its lock. The name is hashed to the key; one process calls create, others attach, and lock
 * and unlock bracket the access. The detach that leaves no attachment removes the block, the
 * semaphore and the marker file. Errors are kept in m_error and m_errorString.
 */
#include "JovSharedBlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

#include <fcntl.h>
#include <unistd.h>

namespace Pyra {

JovSharedBlock::JovSharedBlock(const QString &name)
{
    setName(name);
}

JovSharedBlock::~JovSharedBlock()
{
    detach();
}

void JovSharedBlock::setName(const QString &name)
{
    // Must come first, since detach finds the old block and marker through the old key and path.
    detach();
    m_name = name;
    m_key = name.isEmpty() ? 0 : systemKey(name);
    m_markerPath = name.isEmpty() ? QByteArray()
                                  : QFile::encodeName(QDir(QDir::tempPath()).filePath(
                                      QStringLiteral("jovblock_%1").arg(quint32(m_key), 8, 16, QLatin1Char('0'))));
}

// Takes the first four bytes of a SHA-256 over temp folder and name. The canonical path makes
// different links to one folder give the same key. The mask keeps the key a non-negative int;
// 0x80000000 would become 0 and so ends up as 1.
int JovSharedBlock::systemKey(const QString &name)
{
    const QDir temp(QDir::tempPath());
    const QString folder = temp.canonicalPath().isEmpty() ? temp.absolutePath() : temp.canonicalPath();
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(folder + QLatin1Char('/') + name),
                                                       QCryptographicHash::Sha256);
    quint32 key = 0;
    std::memcpy(&key, digest.constData(), sizeof(key));
    key &= 0x7fffffff;
    // 0 is IPC_PRIVATE, a block nobody else can find
    return key == 0 ? 1 : int(key);
}

bool JovSharedBlock::fail(Error error, const char *what)
{
    m_error = error;
    m_errorString = QStringLiteral("%1 %2: %3").arg(QLatin1String(what), m_name, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool JovSharedBlock::create(int size)
{
    if (m_key == 0 || isAttached() || size <= 0)
        return fail(Other, "cannot create");
    // IPC_EXCL makes an existing block an error, reported as AlreadyExists, and 0600 limits access
    // to the same user.
    const int id = ::shmget(key_t(m_key), size_t(size), IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0)
        return fail(errno == EEXIST ? AlreadyExists : Other, "cannot create");
    void *data = ::shmat(id, nullptr, 0);
    // shmat reports failure as -1, not null. The new block is removed again, otherwise it would
    // stay behind and the next create would find it existing.
    if (data == reinterpret_cast<void *>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return fail(Other, "cannot attach to");
    }
    m_data = data;
    m_size = size;
    m_readOnly = false;
    semaphore();
    const int marker = ::open(m_markerPath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (marker >= 0)
        ::close(marker);
    m_error = NoError;
    return true;
}

bool JovSharedBlock::attach(AccessMode mode)
{
    if (m_key == 0 || isAttached())
        return fail(Other, "cannot attach to");
    // Size 0 without IPC_CREAT only looks up an existing block; its real size is read from
    // IPC_STAT below.
    const int id = ::shmget(key_t(m_key), 0, 0);
    if (id < 0)
        return fail(errno == ENOENT ? NotFound : Other, "cannot find");
    struct shmid_ds info {};
    if (::shmctl(id, IPC_STAT, &info) != 0)
        return fail(Other, "cannot look at");
    const bool readOnly = mode == ReadOnly;
    void *data = ::shmat(id, nullptr, readOnly ? SHM_RDONLY : 0);
    if (data == reinterpret_cast<void *>(-1))
        return fail(Other, "cannot attach to");
    m_data = data;
    m_size = int(info.shm_segsz);
    m_readOnly = readOnly;
    m_error = NoError;
    return true;
}

bool JovSharedBlock::detach()
{
    if (!isAttached())
        return false;
    // Gives the semaphore back first, so others waiting in lock can go on.
    if (m_locked)
        unlock();
    ::shmdt(m_data);
    m_data = nullptr;
    m_size = 0;
    // only system calls from here: a process that ends at once detaches this way
    const int id = ::shmget(key_t(m_key), 0, 0);
    struct shmid_ds info {};
    // The own attachment is already gone, so a count of 0 means no process uses the block any
    // more.
    if (id >= 0 && ::shmctl(id, IPC_STAT, &info) == 0 && info.shm_nattch == 0) {
        ::shmctl(id, IPC_RMID, nullptr);
        const int semaphore = ::semget(key_t(m_key), 1, 0);
        if (semaphore >= 0)
            ::semctl(semaphore, 0, IPC_RMID);
        ::unlink(m_markerPath.constData());
    }
    return true;
}

int JovSharedBlock::semaphore()
{
    // Only the process that makes the semaphore sets it to 1, meaning free. One that finds it must
    // leave the value alone, or it would open a lock held by another.
    int id = ::semget(key_t(m_key), 1, IPC_CREAT | IPC_EXCL | 0600);
    if (id >= 0) {
        ::semctl(id, 0, SETVAL, 1);
        return id;
    }
    return ::semget(key_t(m_key), 1, 0);
}

bool JovSharedBlock::lock()
{
    if (!isAttached())
        return fail(Other, "cannot lock");
    const int id = semaphore();
    if (id < 0)
        return fail(Other, "cannot lock");
    // Waits until the value is above 0 and takes 1. SEM_UNDO has the kernel give it back if the
    // process ends while holding it. The lock is not recursive: a second lock() before unlock()
    // waits as well.
    struct sembuf operation { 0, -1, SEM_UNDO };
    while (::semop(id, &operation, 1) != 0) {
        if (errno != EINTR)
            return fail(Other, "cannot lock");
    }
    m_locked = true;
    return true;
}

bool JovSharedBlock::unlock()
{
    if (!m_locked)
        return false;
    m_locked = false;
    const int id = ::semget(key_t(m_key), 1, 0);
    // SEM_UNDO again, so that this +1 cancels the adjustment recorded by lock and nothing is added
    // at process exit.
    struct sembuf operation { 0, 1, SEM_UNDO };
    while (id >= 0 && ::semop(id, &operation, 1) != 0) {
        if (errno != EINTR)
            return fail(Other, "cannot unlock");
    }
    return id >= 0;
}

} // namespace Pyra
