#pragma once

#include <QString>

namespace Pyra {

// A small block of memory shared between processes, with a lock, named like a QSharedMemory key.
// Its system key is derived from the whole path of the name in the temp folder, so blocks of the
// same name under two temp folders never meet (QSharedMemory keys by a key file's inode, whose low
// 16 bits unrelated folders share). Every program that meets on a block uses this class.
class JovSharedBlock
{
public:
    enum Error { NoError, AlreadyExists, NotFound, Other };
    enum AccessMode { ReadOnly, ReadWrite };

    explicit JovSharedBlock(const QString &name = QString());
    ~JovSharedBlock();
    JovSharedBlock(const JovSharedBlock &) = delete;
    JovSharedBlock &operator=(const JovSharedBlock &) = delete;

    void setName(const QString &name);
    [[nodiscard]] QString name() const { return m_name; }
    // The system key of a name under this process's temp folder.
    [[nodiscard]] static int systemKey(const QString &name);

    // Makes the block, zero-filled, and attaches to it read-write; AlreadyExists when it is there.
    bool create(int size);
    bool attach(AccessMode mode = ReadWrite);
    // The last detach removes the block and its lock.
    bool detach();
    [[nodiscard]] bool isAttached() const { return m_data != nullptr; }
    // Waits while another process holds the lock; the end of a process releases what it held.
    bool lock();
    bool unlock();

    [[nodiscard]] void *data() { return m_readOnly ? nullptr : m_data; }
    [[nodiscard]] const void *constData() const { return m_data; }
    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] Error error() const { return m_error; }
    [[nodiscard]] QString errorString() const { return m_errorString; }

private:
    bool fail(Error error, const char *what);
    // The lock, made when missing.
    int semaphore();

    QString m_name;
    int m_key = 0;
    // An empty file "jovblock_<key in hex>" in the temp folder while the block exists, so that
    // whoever clears the folder away can find the block and its lock too.
    QByteArray m_markerPath;
    void *m_data = nullptr;
    int m_size = 0;
    bool m_readOnly = false;
    bool m_locked = false;
    Error m_error = NoError;
    QString m_errorString;
};

} // namespace Pyra
