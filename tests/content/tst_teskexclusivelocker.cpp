/*
 * Checks a lock that is taken by name: one thread at a time may hold a given name, and the same
 * thread may take it again. The names are process-wide; lock(), which answers at once,
 * waitUntilLock(), which blocks, and the scoped Locker all act on them. Since a holder gets its
 * own name again, a name the test thread may hold is probed from a second thread.
 */
#include "TeskExclusiveLocker.h"

#include <QAtomicInt>
#include <QThread>
#include <QtTest>

#include <ctime>

using Lumo::TeskExclusiveLocker;

namespace {

qint64 threadCpuMicroseconds()
{
    // This clock counts the processor time of the calling thread, so both readings have to be
    // taken on the thread being measured. 2 s and 500000 ns give 2000500.
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

class TestTeskExclusiveLocker : public QObject
{
    Q_OBJECT

private slots:
    void lockerExcludesOtherThreads()
    {
        QAtomicInt inside;
        QAtomicInt overlaps;
        auto work = [&] {
            for (int i = 0; i < 200; ++i) {
                TeskExclusiveLocker::Locker locker("/shared/file.pdf");
                // The value before the addition is returned: 0 means this thread is alone inside,
                // and anything else is an overlap. The yield invites another thread in while the
                // name is held.
                if (inside.fetchAndAddOrdered(1) != 0)
                    overlaps.ref();
                QThread::yieldCurrentThread();
                inside.fetchAndAddOrdered(-1);
            }
        };
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back(QThread::create(work));
            threads.back()->start();
        }
        for (auto &thread : threads)
            QVERIFY(thread->wait(30000));
        QCOMPARE(overlaps.loadRelaxed(), 0);
        QVERIFY(TeskExclusiveLocker::lock("/shared/file.pdf")); // everything was released
        TeskExclusiveLocker::unlock("/shared/file.pdf");
    }

    void waitingBlocksWithoutSpinningUntilUnlock()
    {
        QVERIFY(TeskExclusiveLocker::lock("name"));
        QAtomicInt taken;
        qint64 cpu = 0;
        // Starts as true, so that the final check fails unless lock() really returned false.
        bool triedWhileHeld = true;
        std::unique_ptr<QThread> waiter(QThread::create([&] {
            const qint64 before = threadCpuMicroseconds();
            triedWhileHeld = TeskExclusiveLocker::lock("name"); // held by another thread
            TeskExclusiveLocker::waitUntilLock("name");
            cpu = threadCpuMicroseconds() - before;
            taken.storeRelease(1);
            TeskExclusiveLocker::unlock("name");
        }));
        waiter->start();
        QTest::qWait(400);
        QCOMPARE(taken.loadAcquire(), 0);
        TeskExclusiveLocker::unlock("name");
        QVERIFY(waiter->wait(5000));
        QCOMPARE(taken.loadAcquire(), 1);
        QVERIFY(!triedWhileHeld);
        // The waiter is held up for about 400 ms; a busy loop would burn nearly that much, while a
        // blocking wait stays far below the 100 ms allowed.
        QVERIFY2(cpu < 100000, qPrintable(QString("waiting used %1 us of CPU").arg(cpu)));
    }

    void holderMayTakeItsNameAgain()
    {
        {
            TeskExclusiveLocker::Locker outer("again");
            QCOMPARE(outer.key(), QString("again"));
            TeskExclusiveLocker::Locker inner("again");
            QVERIFY(TeskExclusiveLocker::lock("again"));
            // Three takes are open at this point; this call ends one, and the two Lockers end
            // theirs as the block closes.
            TeskExclusiveLocker::unlock("again");
        }
        bool freeForOthers = false;
        std::unique_ptr<QThread> other(QThread::create([&] {
            freeForOthers = TeskExclusiveLocker::lock("again");
            TeskExclusiveLocker::unlock("again");
        }));
        other->start();
        QVERIFY(other->wait(5000));
        QVERIFY(freeForOthers);
    }

    void namesAreIndependentAndCaseSensitive()
    {
        TeskExclusiveLocker::Locker locker("Doc.pdf");
        bool otherName = false;
        bool otherCase = false;
        std::unique_ptr<QThread> other(QThread::create([&] {
            otherName = TeskExclusiveLocker::lock("other.pdf");
            otherCase = TeskExclusiveLocker::lock("doc.pdf");
            TeskExclusiveLocker::unlock("other.pdf");
            TeskExclusiveLocker::unlock("doc.pdf");
        }));
        other->start();
        QVERIFY(other->wait(5000));
        QVERIFY(otherName);
        QVERIFY(otherCase);
    }
};

QTEST_GUILESS_MAIN(TestTeskExclusiveLocker)
#include "tst_teskexclusivelocker.moc"
