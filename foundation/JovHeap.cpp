#include "JovHeap.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Pyra {

void JovHeap::setUp()
{
    setUpHeaps();
    fixMappedBlockSize();
}

void JovHeap::setUpHeaps()
{
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, Arenas);
#endif
}

void JovHeap::fixMappedBlockSize()
{
#ifdef __GLIBC__
    // a fixed size also keeps the library from raising it after each large block it frees
    ::mallopt(M_MMAP_THRESHOLD, MappedBlockSize);
    // and the free top of a heap is given back from the same size on, as from the start; the
    // library raised that size too while the start freed its blocks
    ::mallopt(M_TRIM_THRESHOLD, MappedBlockSize);
#endif
}

void JovHeap::trimSoon()
{
#ifdef __GLIBC__
    static std::atomic<bool> pending { false };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || pending.exchange(true))
        return;
    QTimer::singleShot(TrimDelayMs, app, [] {
        pending = false;
        QThreadPool::globalInstance()->start([] { ::malloc_trim(0); });
    });
#endif
}

} // namespace Pyra
