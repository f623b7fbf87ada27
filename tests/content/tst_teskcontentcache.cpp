/*
 * Tests the image cache from single pages up to trimming in the background. Images are stored by
 * content path, page index and size key, and most paths under /none stand for contents without a
 * file; tests of hashes and changed files write real ones to a temporary folder. The corrector
 * works on another thread, so the trimming tests wait for it to be enabled, usually shorten its
 * interval, and poll for the result instead of expecting it at once.
 */
#include "PdfFixtures.h"
#include "TeskContentCache.h"
#include "TeskContentCacheCorrector.h"
#include "TeskContentCommon.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

using Lumo::TeskContentCache;
using Lumo::TeskContentCacheCorrector;
using Lumo::TeskContentCommon;
using Lumo::TeskContentPage;

namespace {

// ARGB32 takes four bytes per pixel with no row padding, so the byte totals expected below are
// exact: 100 x 100 gives 40000.
std::shared_ptr<QImage> image(int width, int height, QColor color = Qt::gray)
{
    auto made = std::make_shared<QImage>(width, height, QImage::Format_ARGB32);
    made->fill(color);
    return made;
}

const quint64 Bytes100 = 100 * 100 * 4; // one 100 x 100 image

// Stores six 100 x 100 images under "u1" ... "u6", oldest first.
void fillSix(TeskContentCache &cache)
{
    for (int i = 1; i <= 6; ++i) {
        cache.setImage(image(100, 100), QStringLiteral("/none/u%1.png").arg(i), 0, QSize());
        // Keeps the times of use apart, so that which image is oldest is never a tie.
        QTest::qSleep(2);
    }
}

} // namespace

class TestTeskContentCache : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class and deleted with it, so each test uses file names of its
    // own.
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A text that does not yield exactly two numbers is expected to give -1 x -1. That is also the
    // key of an image in its natural size, so the two cases cannot be told apart from the result.
    void sizeKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain") << "1920x1080" << QSize(1920, 1080);
        QTest::newRow("capital X") << "1920X1080" << QSize(1920, 1080);
        QTest::newRow("leading x") << "x1920x1080" << QSize(1920, 1080);
        QTest::newRow("one part") << "1920x" << QSize(-1, -1);
        QTest::newRow("three parts") << "1x2x3" << QSize(-1, -1);
        QTest::newRow("not numbers") << "axb" << QSize(-1, -1);
        QTest::newRow("natural") << "-1x-1" << QSize(-1, -1);
    }

    void sizeKeys()
    {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(TeskContentPage::stringToSize(text), size);
    }

    void sizeToText()
    {
        QCOMPARE(TeskContentPage::sizeToString(QSize(1920, 1080)), QString("1920x1080"));
        // A default QSize is -1 x -1, which is why passing QSize() to the cache means the natural
        // size.
        QCOMPARE(TeskContentPage::sizeToString(QSize()), QString("-1x-1"));
        QCOMPARE(TeskContentPage::maxDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
        QVERIFY(!TeskContentPage::minDateTime().isValid());
    }

    void pageLookups()
    {
        TeskContentPage page;
        const auto natural = image(3000, 2000);
        const auto large = image(1024, 768);
        const auto small = image(800, 600);
        page.setImage(natural, QSize());
        page.setImage(large, QSize(1024, 768));
        page.setImage(small, QSize(800, 600));
        QCOMPARE(page.count(), 3);
        QCOMPARE(page.getImage(), natural);
        // The natural 3000 x 2000 image is expected although 1024 x 768 would be large enough and
        // 800 x 600 fits exactly.
        QCOMPARE(page.getImageLarge(QSize(800, 600)), natural);
        QCOMPARE(page.getImageExactSize(QSize(800, 600)), small);
        QVERIFY(page.getImageExactSize(QSize(640, 480)) == nullptr);
        // The keys come in text order, '-' before '1' before '8', not in order of width.
        QCOMPARE(page.allImageInfos().keys(), QStringList({ "-1x-1", "1024x768", "800x600" }));
        QCOMPARE(
            page.totalBytes(), quint64(natural->sizeInBytes() + large->sizeInBytes() + small->sizeInBytes()));

        // Setting the time back by a minute makes this image the oldest without any sleeping.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
        page.setUsedTime(old, QSize(1024, 768));
        QString key;
        bool valid = false;
        QCOMPARE(page.oldestTime(&key, &valid), old);
        QVERIFY(valid);
        QCOMPARE(key, QString("1024x768"));
        // Taking hands the image over and drops it from the page together with its time of use.
        QCOMPARE(page.takeImage(QSize(1024, 768)), large);
        QVERIFY(!page.hasImage(QSize(1024, 768)));
        QVERIFY(!page.getUsedTime(QSize(1024, 768)).isValid());
    }

    // Replacing an image must subtract the old bytes before adding the new: the total goes from
    // 40000 to 80000, not to 120000. The signal follows changes of the total, not calls to
    // setImage().
    void storingTheSameKeyTwice()
    {
        TeskContentCache cache;
        QSignalSpy changed(&cache, &TeskContentCache::totalBytesChanged);
        cache.setImage(image(100, 100), "/none/a.pdf", 1, QSize(50, 50));
        QCOMPARE(cache.totalBytes(), Bytes100);
        QCOMPARE(changed.count(), 1);
        cache.setImage(image(100, 100), "/none/a.pdf", 1, QSize(50, 50));
        QCOMPARE(cache.imageCount(), 1);
        QCOMPARE(changed.count(), 1); // same size, same total
        cache.setImage(image(200, 100), "/none/a.pdf", 1, QSize(50, 50));
        QCOMPARE(cache.imageCount(), 1);
        QCOMPARE(cache.totalBytes(), 2 * Bytes100);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).toULongLong(), 2 * Bytes100);
    }

    void pageIndexes()
    {
        TeskContentCache cache;
        const auto still = image(10, 10);
        cache.setImage(still, "/none/still.png", 0, QSize());
        // With a single page stored, an index beyond it still finds that page.
        QCOMPARE(cache.getImage("/none/still.png", 5), still);
        QVERIFY(cache.hasImage("/none/still.png", 5));

        const auto last = image(20, 20);
        // The declared count and the stored pages differ on purpose: three pages are declared and
        // only 0 and 2 hold images. Index -1 means the last page, here 2, while getPageCount()
        // reports the two stored ones.
        cache.setContentPageCount("/none/doc.pdf", 3);
        cache.setImage(image(30, 30), "/none/doc.pdf", 0, QSize());
        cache.setImage(last, "/none/doc.pdf", 2, QSize());
        QCOMPARE(cache.getImage("/none/doc.pdf", -1), last);
        QVERIFY(cache.hasImage("/none/doc.pdf", -1));
        QVERIFY(!cache.hasImage("/none/doc.pdf", 1));
        // The 20 x 20 image covers 15 x 15 but is too narrow for 25 x 15, so the second request
        // finds nothing.
        QCOMPARE(cache.getImageLarge("/none/doc.pdf", 2, QSize(15, 15)), last);
        QVERIFY(cache.getImageLarge("/none/doc.pdf", 2, QSize(25, 15)) == nullptr);
        QCOMPARE(cache.getImageExactSize("/none/doc.pdf", -1, QSize(-1, -1)), last);
        QCOMPARE(cache.getContentPageCount("/none/doc.pdf"), 3);
        QCOMPARE(cache.getPageCount("/none/doc.pdf"), 2);
    }

    void removingAndTaking()
    {
        TeskContentCache cache;
        cache.setImage(image(100, 100), "/none/doc.pdf", 0, QSize());
        cache.setImage(image(100, 100), "/none/doc.pdf", 1, QSize());
        const auto sized = image(100, 100);
        cache.setImage(sized, "/none/doc.pdf", 1, QSize(10, 10));
        QCOMPARE(cache.imageCount(), 3);

        cache.removeImage("/none/doc.pdf", 0, QSize());
        QCOMPARE(cache.imageCount(), 2);
        QCOMPARE(cache.getPageCount("/none/doc.pdf"), 2); // the empty page stays
        QCOMPARE(cache.totalBytes(), 2 * Bytes100);
        cache.removeImage("/none/doc.pdf", 0, QSize()); // nothing left there
        cache.removeImage("/none/other.pdf", 0, QSize());
        QCOMPARE(cache.totalBytes(), 2 * Bytes100);

        QCOMPARE(cache.takeImage("/none/doc.pdf", 1, QSize(10, 10)), sized);
        // The first call gave the image away, so the second gets null and the total drops only
        // once.
        QVERIFY(cache.takeImage("/none/doc.pdf", 1, QSize(10, 10)) == nullptr);
        QCOMPARE(cache.imageCount(), 1);
        QCOMPARE(cache.totalBytes(), Bytes100);

        QSignalSpy changed(&cache, &TeskContentCache::totalBytesChanged);
        cache.clearAll();
        QCOMPARE(cache.imageCount(), 0);
        QVERIFY(cache.uriList().isEmpty());
        // Clearing reports the new total once, not once per image.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toULongLong(), 0ULL);
    }

    void hashesAndTimeStamps()
    {
        const QString file = path("photo.png");
        // The file has to exist before setImage(), since the expected hash and modification time
        // come from the disk.
        QVERIFY(image(40, 40)->save(file));
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString sha1 = QCryptographicHash::hash(source.readAll(), QCryptographicHash::Sha1).toHex();

        TeskContentCache cache;
        cache.setImage(image(40, 40), file, 0, QSize());
        QCOMPARE(cache.getHash(file), sha1);
        QCOMPARE(cache.getTimeStamp(file), QFileInfo(file).fileTime(QFileDevice::FileModificationTime));
        QCOMPARE(cache.getContentPageCount(file), 1);
        QCOMPARE(TeskContentCache::getHash(file, QCryptographicHash::Sha1), sha1);

        cache.setContentPageCount(path("missing.pdf"), 4); // an unknown content gets an entry
        QCOMPARE(cache.getContentPageCount(path("missing.pdf")), 4);
        QCOMPARE(cache.getPageCount(path("missing.pdf")), 0);
        QVERIFY(cache.getHash(path("missing.pdf")).isEmpty());
        QVERIFY(!cache.getTimeStamp(path("missing.pdf")).isValid());
        // Only the 40 x 40 image counts, 6400 bytes; an entry without images adds nothing.
        QCOMPARE(cache.totalBytes(), quint64(40 * 40 * 4));

        // Paths are expected in text order: "missing.pdf" comes first although it was added last.
        QCOMPARE(cache.uriList(), QStringList({ path("missing.pdf"), file }));

        // Hashes are compared without regard to case, so the upper-case form keeps the entry; the
        // forty zeros do not match and remove it along with its bytes.
        cache.removeUriIfNotMatchHash(file, sha1.toUpper());
        QVERIFY(cache.uriList().contains(file));
        cache.removeUriIfNotMatchHash(file, QString(40, '0'));
        QVERIFY(!cache.uriList().contains(file));
        QCOMPARE(cache.totalBytes(), 0ULL);
    }

    // Lookups of a path the cache has never seen give null, empty, invalid or zero results.
    void unknownContent()
    {
        TeskContentCache cache;
        QVERIFY(cache.getImage("/none/x.png", 0) == nullptr);
        QVERIFY(!cache.hasImage("/none/x.png", 0));
        QVERIFY(cache.getHash("/none/x.png").isEmpty());
        QVERIFY(!cache.getTimeStamp("/none/x.png").isValid());
        QCOMPARE(cache.getPageCount("/none/x.png"), 0);
        QCOMPARE(cache.getContentPageCount("/none/x.png"), 0);
    }

    void oldestImage()
    {
        TeskContentCache cache;
        // The outputs start with values that differ from the expected ones, which proves that an
        // empty cache resets page, size and validity instead of leaving them alone.
        QString uri = "unchanged";
        int page = 7;
        QSize size(5, 5);
        bool valid = true;
        QCOMPARE(cache.oldestTime(&uri, &page, &size, &valid), TeskContentPage::maxDateTime());
        QVERIFY(!valid);
        QCOMPARE(page, 0);
        QCOMPARE(size, QSize(-1, -1));

        cache.setImage(image(10, 10), "/none/b.pdf", 0, QSize(4, 3));
        QTest::qSleep(5);
        cache.setImage(image(10, 10), "/none/b.pdf", 2, QSize());
        // Leaves page 2 behind without an image; the search has to pass over it. The oldest image
        // is then page 0 of b.pdf, although a.pdf sorts first.
        cache.removeImage("/none/b.pdf", 2, QSize());
        cache.setImage(image(10, 10), "/none/a.pdf", 1, QSize());
        (void)cache.oldestTime(&uri, &page, &size, &valid);
        QVERIFY(valid);
        QCOMPARE(uri, QString("/none/b.pdf"));
        QCOMPARE(page, 0);
        QCOMPARE(size, QSize(4, 3));
    }

    void limits()
    {
        TeskContentCache cache;
        QCOMPARE(cache.maximumImageCount(), 20);
        QCOMPARE(cache.minimumImageCount(), 1);
        // This is 100 x 1024 x 1024 bytes.
        QCOMPARE(cache.maximumTotalBytes(), 104857600ULL);
        // The minimum cannot go below one, so zero leaves it at 1.
        cache.setMinimumImageCount(0);
        QCOMPARE(cache.minimumImageCount(), 1);
        cache.setMinimumImageCount(4);
        cache.setMaximumImageCount(9);
        cache.setMaximumTotalBytes(1000);
        QCOMPARE(cache.minimumImageCount(), 4);
        QCOMPARE(cache.maximumImageCount(), 9);
        QCOMPARE(cache.maximumTotalBytes(), 1000ULL);
        QCOMPARE(cache.corrector()->interval(), 10000);
    }

    void trimsByCount()
    {
        TeskContentCache cache;
        cache.setMaximumImageCount(3);
        fillSix(cache);
        // The corrector becomes enabled some time after the cache is constructed, hence the
        // polling.
        QTRY_VERIFY(cache.corrector()->enabled());
        cache.corrector()->setInterval(50);
        QTRY_COMPARE(cache.imageCount(), 3);
        // Eviction goes from the oldest: u1 to u3 are gone, u4 to u6 remain.
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(cache.getImage(QStringLiteral("/none/u%1.png").arg(i), 0) != nullptr, i > 3);
        QCOMPARE(cache.totalBytes(), 3 * Bytes100);
    }

    void readingKeepsAnImageFromEviction()
    {
        TeskContentCache cache;
        fillSix(cache);
        // Without this pause the read could carry the same time as the storing of u6.
        QTest::qSleep(2);
        QVERIFY(cache.getImage("/none/u1.png", 0) != nullptr);
        QTRY_VERIFY(cache.corrector()->enabled());
        // The limit is lowered only after the read. Six images were within the default of 20 until
        // now, so nothing was evicted before u1 was refreshed, and u2 is now the oldest.
        cache.setMaximumImageCount(5);
        cache.corrector()->setInterval(50);
        QTRY_COMPARE(cache.imageCount(), 5);
        QVERIFY(cache.getImage("/none/u1.png", 0) != nullptr);
        QVERIFY(cache.getImage("/none/u2.png", 0) == nullptr);
    }

    void trimsByBytes_data()
    {
        QTest::addColumn<quint64>("budget");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("left");
        // The budget is 140000 bytes: three images take 120000 and fit, a fourth would make
        // 160000.
        QTest::newRow("down below the budget") << quint64(3.5 * Bytes100) << 1 << 3;
        // The budget has room for one image, but the minimum of three takes precedence.
        QTest::newRow("never below the minimum") << Bytes100 << 3 << 3;
    }

    void trimsByBytes()
    {
        QFETCH(quint64, budget);
        QFETCH(int, minimum);
        QFETCH(int, left);
        TeskContentCache cache;
        QTRY_VERIFY(cache.corrector()->enabled());
        cache.setMaximumTotalBytes(budget);
        cache.setMinimumImageCount(minimum);
        fillSix(cache);
        // The interval stays at its default of 10000 here, yet the trim is expected within the
        // five seconds that QTRY_COMPARE waits.
        QTRY_COMPARE(cache.imageCount(), left);
        QCOMPARE(cache.getImage("/none/u6.png", 0) != nullptr, true);
        QCOMPARE(cache.getImage("/none/u1.png", 0) != nullptr, false);
    }

    void trimmingSwitchedOff()
    {
        TeskContentCache cache;
        QTRY_VERIFY(cache.corrector()->enabled());
        // Zero switches a limit off; it does not mean that nothing may be kept.
        cache.setMaximumImageCount(0);
        cache.setMaximumTotalBytes(0);
        cache.corrector()->setInterval(20);
        fillSix(cache);
        // Nothing is supposed to happen, so there is no condition to poll for; the wait spans many
        // intervals of 20.
        QTest::qWait(300);
        QCOMPARE(cache.imageCount(), 6);
    }

    void pausedAndResumedFromAnotherThread()
    {
        TeskContentCache cache;
        QTRY_VERIFY(cache.corrector()->enabled());
        cache.corrector()->setInterval(50);
        // Qt prints this warning when a timer is started or stopped from a thread it does not
        // belong to. The check has to be in place before stop() is called.
        QTest::failOnWarning(QRegularExpression("Timers cannot"));
        cache.corrector()->stop(); // from this thread, not the corrector's
        // The limit is exceeded while the corrector is stopped, so six images stay until start()
        // and then drop to two.
        cache.setMaximumImageCount(2);
        fillSix(cache);
        QTest::qWait(300);
        QCOMPARE(cache.imageCount(), 6);
        cache.corrector()->start();
        QTRY_COMPARE(cache.imageCount(), 2);
    }

    void dropsChangedFiles()
    {
        const QString file = path("changing.png");
        QVERIFY(image(8, 8, Qt::red)->save(file));
        TeskContentCache cache;
        cache.setImage(image(8, 8), file, 0, QSize());
        // A file that is missing both when stored and when checked has not changed, so its entry
        // must survive.
        cache.setImage(image(8, 8), path("never-there.png"), 0, QSize());
        QTRY_VERIFY(cache.corrector()->enabled());
        cache.corrector()->setInterval(50);
        QTest::qWait(200);
        QCOMPARE(cache.uriList().size(), 2); // unchanged file and a file that stays missing

        // The new colour alters the bytes of the file while its path and dimensions stay the same.
        QVERIFY(image(8, 8, Qt::blue)->save(file));
        QTRY_VERIFY(!cache.uriList().contains(file));
        QCOMPARE(cache.uriList(), QStringList { path("never-there.png") });
        QCOMPARE(cache.totalBytes(), quint64(8 * 8 * 4));
    }

    void trimsWhoeverCreatedTheCache()
    {
        // Created on a thread that ends at once and never runs an event loop.
        std::unique_ptr<TeskContentCache> cache;
        std::unique_ptr<QThread> maker(
            QThread::create([&] { cache = std::make_unique<TeskContentCache>(); }));
        maker->start();
        QVERIFY(maker->wait(5000));
        // The creating thread is gone before the cache is used, so trimming cannot depend on a
        // timer living in that thread.
        maker.reset();
        cache->setMaximumImageCount(2);
        fillSix(*cache);
        QTRY_VERIFY(cache->corrector()->enabled());
        cache->corrector()->setInterval(50);
        QTRY_COMPARE(cache->imageCount(), 2);
        // The budget now holds a single image, so adding u7 brings the count down to one.
        cache->setMaximumTotalBytes(Bytes100);
        cache->setImage(image(100, 100), "/none/u7.png", 0, QSize());
        QTRY_COMPARE(cache->imageCount(), 1);
    }

    void hashingLeavesTheCacheOpen()
    {
        // A file of a few chunks: events run between them, and then the cache must answer other threads.
        const QString file = path("large.png");
        QVERIFY(PdfFixtures::writeFile(file, QByteArray(3 * TeskContentCommon::ChunkSize, 'x')));
        TeskContentCache cache;
        bool otherThreadAnswered = false;
        bool checked = false;
        std::unique_ptr<QThread> other(QThread::create([&] { (void)cache.imageCount(); }));
        // This test runs no event loop of its own before the check, so the slot can only run from
        // events processed inside setImage(). If the cache were locked at that moment, the other
        // thread would block in imageCount() and the wait of three seconds would fail.
        QTimer::singleShot(0, this, [&] {
            other->start();
            otherThreadAnswered = other->wait(3000);
            checked = true;
        });
        cache.setImage(image(10, 10), file, 0, QSize());
        // Joins the thread even if the wait above timed out, because destroying a running QThread
        // aborts the program.
        other->wait();
        // Tells a slot that never ran apart from a cache that did not answer.
        QVERIFY(checked);
        QVERIFY(otherThreadAnswered);
        QCOMPARE(cache.getHash(file).size(), 40);
    }

    void hashOfFiles()
    {
        QVERIFY(TeskContentCommon::getHash(path("absent.bin"), QCryptographicHash::Sha1, false).isEmpty());
        // The 17 extra bytes force a second, partly filled chunk, so a hash that skipped the rest
        // or included unused buffer space would differ.
        const QByteArray bytes(TeskContentCommon::ChunkSize + 17, 'q');
        QVERIFY(PdfFixtures::writeFile(path("two-chunks.bin"), bytes));
        QCOMPARE(TeskContentCommon::getHash(path("two-chunks.bin"), QCryptographicHash::Sha1, true),
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()));
        // An MD5 digest has 16 bytes, written as 32 hexadecimal digits.
        QCOMPARE(
            TeskContentCommon::getHash(path("two-chunks.bin"), QCryptographicHash::Md5, false).size(), 32);
    }
};

QTEST_MAIN(TestTeskContentCache)
#include "tst_teskcontentcache.moc"
