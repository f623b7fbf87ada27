#include "JovHeap.h"

#include <QtTest>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Pyra;

// The heap set-up of the player: large blocks stay mapped on their own, however large the
// blocks freed before them.
class tst_JovHeap : public QObject
{
    Q_OBJECT

private slots:
    void largeBlocksStayMapped_data();
    void largeBlocksStayMapped();
};

void tst_JovHeap::largeBlocksStayMapped_data()
{
    QTest::addColumn<int>("freedKiB");
    QTest::addColumn<int>("nextKiB");
    // a decoded picture, then a smaller one; a frame, then a texture's worth
    QTest::newRow("picture after picture") << 8 * 1024 << 2 * 1024;
    QTest::newRow("small after large") << 4 * 1024 << JovHeap::MappedBlockSize / 1024;
}

void tst_JovHeap::largeBlocksStayMapped()
{
#if !defined(__GLIBC__)
    QSKIP("the heap set-up is for the GNU C library");
#elif defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer brings a heap of its own");
#else
    QFETCH(int, freedKiB);
    QFETCH(int, nextKiB);
    JovHeap::setUp();
    void *freed = std::malloc(size_t(freedKiB) * 1024);
    QVERIFY(freed);
    static_cast<volatile char *>(freed)[0] = 1;
    std::free(freed);
    const size_t mappedBefore = mallinfo2().hblkhd;
    void *next = std::malloc(size_t(nextKiB) * 1024);
    QVERIFY(next);
    static_cast<volatile char *>(next)[0] = 1;
    const size_t mappedWith = mallinfo2().hblkhd;
    std::free(next);
    // left to itself the library would now serve the block from its heap, where it stays when freed
    QVERIFY2(mappedWith >= mappedBefore + size_t(nextKiB) * 1024,
             qPrintable(QStringLiteral("mapped %1 -> %2 bytes").arg(mappedBefore).arg(mappedWith)));
    QCOMPARE(mallinfo2().hblkhd, mappedBefore);
#endif
}

QTEST_GUILESS_MAIN(tst_JovHeap)
#include "tst_jovheap.moc"
