#include "JovHeap.h"

#include <QtTest>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Pyra;

// The player's heap set-up in two steps: while the program starts, the library keeps its own
// rule for large blocks (the graphics driver frees hundreds of them), and from the second step
// on they are mapped on their own as with the one-step set-up. A process of its own, since the
// second step holds for the rest of the process.
class tst_JovHeapStart : public QObject
{
    Q_OBJECT

private slots:
    void mappedBlockSizeFixedInTheSecondStep();
};

void tst_JovHeapStart::mappedBlockSizeFixedInTheSecondStep()
{
#if !defined(__GLIBC__)
    QSKIP("the heap set-up is for the GNU C library");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer brings a heap of its own");
#else
    // the size of the graphics driver's blocks
    const size_t block = 144 * 1024;
    // a block of that size and back; whether it was mapped on its own
    const auto mappedAlone = [block] {
        const size_t before = mallinfo2().hblkhd;
        void *p = std::malloc(block);
        static_cast<volatile char *>(p)[0] = 1;
        const bool mapped = mallinfo2().hblkhd >= before + block;
        std::free(p);
        return mapped;
    };
    JovHeap::setUpHeaps();
    mappedAlone();
    // the library's own rule: the first one freed raised the size, the next ones come from the heap
    QVERIFY(!mappedAlone());
    QVERIFY(!mappedAlone());
    JovHeap::fixMappedBlockSize();
    // this one may still come from the heap's free top, which its free then gives back
    mappedAlone();
    QVERIFY(mappedAlone());
    QVERIFY(mappedAlone());
#endif
}

QTEST_GUILESS_MAIN(tst_JovHeapStart)
#include "tst_jovheapstart.moc"
