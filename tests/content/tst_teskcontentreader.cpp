/*
 * Exercises the asynchronous content reader through its static functions and signals: a worker
 * reads pictures and PDF pages, the answer arrives as readyContent or failedToRead, and the image
 * is then fetched from a cache by path and page index. readAndWait() turns one such exchange into
 * a plain Outcome; cases that control the timing or the calling thread attach their own spies. The
 * reader is one process-wide instance, so its cache and limits carry over from test to test until
 * quit() drops them.
 */
#include "PdfFixtures.h"
#include "TeskContentReader.h"
#include "TeskPdf.h"
#include "TestSupport.h"

#include <QFile>
#include <QMutexLocker>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

using Lumo::TeskContentReader;

namespace {

// Keeps its initial values when no answer came in time. The size starts at (-2, -2) because a
// default QSize is (-1, -1): a test expecting QSize() then fails on a timeout instead of passing
// by accident.
struct Outcome
{
    bool ready = false;
    int pageIndex = 0;
    QSize size { -2, -2 };
    QString message;
    QList<int> pageCounts;
};

// Reads and waits for the reader's answer about uri.
Outcome readAndWait(const QString &uri, int pageIndex, const QSize &size = QSize())
{
    TeskContentReader *reader = TeskContentReader::globalInstance();
    QSignalSpy ready(reader, &TeskContentReader::readyContent);
    QSignalSpy failed(reader, &TeskContentReader::failedToRead);
    QSignalSpy counts(reader, &TeskContentReader::gotContentPageCount);
    TeskContentReader::read(uri, pageIndex, size);
    Outcome outcome;
    // Waiting runs the event loop, for at most ten seconds. Answers are not filtered by uri, so no
    // other read may be pending when this helper is called.
    if (!QTest::qWaitFor([&] { return ready.count() + failed.count() > 0; }, 10000))
        return outcome;
    for (const QList<QVariant> &count : qAsConst(counts)) {
        if (count.at(0).toString() == uri)
            outcome.pageCounts << count.at(1).toInt();
    }
    if (!ready.isEmpty()) {
        outcome.ready = true;
        outcome.pageIndex = ready.at(0).at(1).toInt();
        outcome.size = ready.at(0).at(2).toSize();
    } else {
        outcome.pageIndex = failed.at(0).at(1).toInt();
        outcome.message = failed.at(0).at(2).toString();
        outcome.size = failed.at(0).at(3).toSize();
    }
    return outcome;
}

} // namespace

class TestTeskContentReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(PdfFixtures::writePdf(path("three.pdf"), 3));
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(path("photo.png")));
        // The three text files fail at different points: the mp4 as an unsupported type, the png
        // while decoding and the pdf while opening. failures() checks the message of each.
        QVERIFY(PdfFixtures::writeFile(path("clip.mp4"), "not really a video"));
        QVERIFY(PdfFixtures::writeFile(path("broken.png"), "not really an image"));
        QVERIFY(PdfFixtures::writeFile(path("text.pdf"), "not really a document"));
    }

    void cleanupTestCase() { TeskContentReader::quit(); }

    void readerMadeOnAThreadThatEnds()
    {
        // An earlier reader is dropped first, so that the instance is really created on the
        // short-lived thread. A QObject belongs to the thread it was made on, and this one has to
        // go on answering after that thread has ended.
        TeskContentReader::quit();
        std::unique_ptr<QThread> maker(QThread::create([] { (void)TeskContentReader::globalInstance(); }));
        maker->start();
        QVERIFY(maker->wait(5000));
        const Outcome outcome = readAndWait(path("photo.png"), 0);
        QVERIFY(outcome.ready);
        QVERIFY(TeskContentReader::getImage(path("photo.png"), 0) != nullptr);
    }

    void pageBeyondTheEnd()
    {
        // Valid indexes are 0 to 2, so 3 is the first one past the end. The read fails, yet the
        // count found on the way is both announced and kept for getContentPageCount().
        const Outcome outcome = readAndWait(path("three.pdf"), 3);
        QVERIFY(!outcome.ready);
        QCOMPARE(outcome.pageCounts, QList<int>({ 3 }));
        QCOMPARE(
            outcome.message, QString("The specified page index is over page count. The page count is 3."));
        QCOMPARE(TeskContentReader::getContentPageCount(path("three.pdf")), 3);
    }

    void lastPage()
    {
        // -1 asks for the last page, here index 2. The answer repeats the -1 as given, while the
        // image can be fetched under either index.
        const Outcome outcome = readAndWait(path("three.pdf"), -1, QSize(300, 300));
        QVERIFY(outcome.ready);
        QCOMPARE(outcome.pageIndex, -1);
        QCOMPARE(outcome.size, QSize()); // pages are read at their natural size
        const std::shared_ptr<QImage> page = TeskContentReader::getImage(path("three.pdf"), 2);
        QVERIFY(page);
        // The requested 300 by 300 has no influence: the page comes out at 612 by 792, and (306,
        // 396) below is its centre.
        QCOMPARE(page->size(), QSize(612, 792));
        QCOMPARE(page->pixelColor(5, 5), QColor(Qt::white)); // opaque over white
        QCOMPARE(page->pixelColor(306, 396), PdfFixtures::pageColor(2));
        QCOMPARE(TeskContentReader::getImage(path("three.pdf"), -1), page);
        QVERIFY(TeskContentReader::getImage(path("three.pdf"), 0) == nullptr);
        // The cached 612 by 792 covers the 600 by 700 wanted here, so the same image is handed
        // out, not a copy: these comparisons with page compare pointers.
        QCOMPARE(TeskContentReader::getImageLarge(path("three.pdf"), 2, QSize(600, 700)), page);
        QCOMPARE(TeskContentReader::getImageExactSize(path("three.pdf"), 2, QSize()), page);
        QVERIFY(TeskContentReader::getCachedSize() >= quint64(page->sizeInBytes()));
    }

    void readsUnderTheProcessWidePdfLock()
    {
        const QString file = path("locked.pdf");
        QVERIFY(PdfFixtures::writePdf(file, 2));
        TeskContentReader *reader = TeskContentReader::globalInstance();
        QSignalSpy ready(reader, &TeskContentReader::readyContent);
        QSignalSpy failed(reader, &TeskContentReader::failedToRead);
        // The lock is taken before the request, so the worker cannot get ahead of it. It has to be
        // released before the long wait below, or no answer could arrive.
        QMutexLocker lock(Lumo::TeskPdf::globalLocker());
        TeskContentReader::read(file, 1);
        QTest::qWait(300); // the worker waits for the lock
        QCOMPARE(ready.count() + failed.count(), 0);
        lock.unlock();
        QVERIFY(ready.wait(10000));
        QVERIFY(failed.isEmpty());
        QVERIFY(TeskContentReader::getImage(file, 1));
    }

    void stillImageServedFromTheCache()
    {
        const QString file = path("photo.png");
        QVERIFY(readAndWait(file, 0).ready);
        const std::shared_ptr<QImage> first = TeskContentReader::getImage(file, 0);
        QVERIFY(first);
        QCOMPARE(first->size(), QSize(64, 48));
        QVERIFY(QFile::remove(file)); // the second read must not need the file
        QVERIFY(readAndWait(file, 0).ready);
        // A still image has no pages: index 7 yields the same cached object as index 0. The file
        // stays deleted from here on, so a later test cannot read photo.png from disk.
        QCOMPARE(TeskContentReader::getImage(file, 7), first);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("message");
        QTest::newRow("page index") << "three.pdf" << -2 << "pageIndex must be -1 or grater.";
        QTest::newRow("missing") << "gone.png" << 0 << "The file does not exist.";
        QTest::newRow("unsupported") << "clip.mp4" << 0 << "The content type is unsupported.";
        QTest::newRow("broken image")
            << "broken.png" << 0 << "An error occured while reading the image file.";
        QTest::newRow("not a pdf") << "text.pdf" << 0 << "The pdf file cannot be opened.";
    }

    void failures()
    {
        QFETCH(QString, file);
        QFETCH(int, pageIndex);
        QFETCH(QString, message);
        const Outcome outcome = readAndWait(path(file), pageIndex, QSize(10, 10));
        QVERIFY(!outcome.ready);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.pageIndex, pageIndex);
        QCOMPARE(outcome.size, QSize());
        QVERIFY(TeskContentReader::getImage(path(file), pageIndex) == nullptr);
    }

    void translatedMessages()
    {
        QVERIFY(TestSupport::installTranslation("ja"));
        const Outcome outcome = readAndWait(path("gone.pdf"), 0);
        // Switched back before the comparison, because a failing QCOMPARE leaves the function at
        // once and would otherwise carry Japanese messages into the tests that follow.
        TestSupport::installTranslation(QString());
        QCOMPARE(outcome.message, QString::fromUtf8("ファイルが存在しません。"));
    }

    void limitsReachTheCache()
    {
        // These limits outlive this test. When the whole class runs, the 7 stays set until
        // quitLeavesNothingBehind() calls quit(), which is why finding 20 there shows that the
        // limits are reset as well.
        TeskContentReader::setMaximumImageCount(7);
        TeskContentReader::setMinimumImageCount(2);
        TeskContentReader::setMaximumCacheSize(123456789);
        QCOMPARE(TeskContentReader::getMaximumImageCount(), 7);
        QCOMPARE(TeskContentReader::getMinimumImageCount(), 2);
        QCOMPARE(TeskContentReader::getMaximumCacheSize(), 123456789ULL);
        TeskContentReader::clearAllCache();
        QCOMPARE(TeskContentReader::getCachedSize(), 0ULL);
    }

    void firstReaderThreadEnded()
    {
        const QString file = path("late.png");
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(file));
        TeskContentReader *reader = TeskContentReader::globalInstance();
        QSignalSpy ready(reader, &TeskContentReader::readyContent);

        // The first read of the content comes from a thread that then ends.
        QThread first;
        auto *context = new QObject;
        // moveToThread() needs an object without a parent. Because context lives on that thread,
        // invokeMethod() queues the read there instead of running it here, and deleteLater is
        // handled as the thread finishes.
        context->moveToThread(&first);
        connect(&first, &QThread::finished, context, &QObject::deleteLater);
        first.start();
        QMetaObject::invokeMethod(context, [file] { TeskContentReader::read(file, 0); });
        QVERIFY(ready.wait(10000));
        first.quit();
        QVERIFY(first.wait(5000));

        // Readers on other threads still get their answers.
        ready.clear();
        TeskContentReader::read(file, 0);
        QVERIFY(ready.wait(10000));
        QCOMPARE(ready.at(0).at(0).toString(), file);
    }

    void quitLeavesNothingBehind()
    {
        QVERIFY(readAndWait(path("three.pdf"), 0).ready);
        // QPointer turns null once the object is destroyed, and the retrying check leaves time for
        // a deletion that follows quit() with some delay.
        QPointer<TeskContentReader> old = TeskContentReader::globalInstance();
        TeskContentReader::quit();
        TeskContentReader::quit(); // a second quit finds nothing to do
        QTRY_VERIFY(old.isNull());

        // The next use starts afresh, with an empty cache.
        QVERIFY(TeskContentReader::getImage(path("three.pdf"), 0) == nullptr);
        QCOMPARE(TeskContentReader::getMaximumImageCount(), 20);
        const Outcome outcome = readAndWait(path("three.pdf"), 1);
        QVERIFY(outcome.ready);
        QVERIFY(TeskContentReader::getImage(path("three.pdf"), 1));
    }
};

QTEST_MAIN(TestTeskContentReader)
#include "tst_teskcontentreader.moc"
