/*
 * Tests page counting through JovCommon::getPdfPageCount(), together with the process-wide cache
 * of records behind it. A record holds a page count with the size and modification time of the
 * file it was read from; while the file still matches, the count comes from the record, and
 * otherwise the document is read through the engine. Storing a record with another count than
 * before emits pageCountChanged. Since the age of a change matters too, the tests set modification
 * times themselves, relative to now.
 */
#include "JovCommon.h"
#include "PdfFixtures.h"
#include "TeskPdf.h"
#include "TeskPdfCache.h"

#include <QFile>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Lumo::TeskPdfCache;
using Pyra::JovCommon;

class TestTeskPdfCache : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Rewrites the file and moves its modification time on, as a later save would.
    static bool rewrite(const QString &file, int pages, int secondsLater)
    {
        if (!PdfFixtures::writePdf(file, pages))
            return false;
        QFile handle(file);
        // A file time can be set on an open file, and ReadWrite opens it without truncating what
        // was just written.
        return handle.open(QIODevice::ReadWrite)
            && handle.setFileTime(
                QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime);
    }

    static int count(const QString &file)
    {
        QString path = file;
        return JovCommon::getPdfPageCount(path);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void infoRecord()
    {
        const QDateTime time = QDateTime::currentDateTime();
        const TeskPdfCache::Info info { 3, 100, time };
        QVERIFY(!info.isNull());
        // Zero for either the count or the size makes a record null. In isMatch() the first form
        // compares the count too, as 3 against 4 shows; the second looks at size and time, down to
        // one millisecond.
        QVERIFY((TeskPdfCache::Info { 0, 100, time }).isNull());
        QVERIFY((TeskPdfCache::Info { 3, 0, time }).isNull());
        QVERIFY(TeskPdfCache::Info().isNull());
        QVERIFY(info.isMatch(TeskPdfCache::Info { 3, 100, time }));
        QVERIFY(!info.isMatch(TeskPdfCache::Info { 4, 100, time }));
        QVERIFY(info.isMatch(100, time));
        QVERIFY(!info.isMatch(100, time.addMSecs(1)));
    }

    void insertAnnouncesChangedCountsOnly()
    {
        QSignalSpy changed(TeskPdfCache::instance(), &TeskPdfCache::pageCountChanged);
        const QDateTime time = QDateTime::currentDateTime();
        TeskPdfCache::insertInfo("key", { 2, 10, time });
        QCOMPARE(changed.count(), 0); // the first record never announces
        // Same count with a new size and time: the record is replaced without a signal. The 5 that
        // follows is announced although its time is the older one, so it is the count that
        // decides.
        TeskPdfCache::insertInfo("key", { 2, 20, time.addSecs(1) });
        QCOMPARE(changed.count(), 0);
        TeskPdfCache::insertInfo("key", { 5, 30, time });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString("key"));
        QCOMPARE(changed.at(0).at(1).toUInt(), 5u);
        QCOMPARE(TeskPdfCache::getInfo("key").size, 30);
        TeskPdfCache::removeInfo("key");
        QVERIFY(TeskPdfCache::getInfo("key").isNull());
        QVERIFY(!TeskPdfCache::getInfo("key").modified.isValid());
    }

    void keyFromUrl()
    {
        // A local file gives its plain path, with the space unescaped, which is the form of key
        // the page counting uses; a web address keeps its whole text, query included.
        QCOMPARE(TeskPdfCache::getKeyFromUrl(QUrl::fromLocalFile("/tmp/a b.pdf")), QString("/tmp/a b.pdf"));
        QCOMPARE(TeskPdfCache::getKeyFromUrl(QUrl("https://example.org/x.pdf?p=1")),
            QString("https://example.org/x.pdf?p=1"));
    }

    void countsThroughTheEngineAndAnnouncesChangesOnce()
    {
        const QString file = path("doc.pdf");
        // Thirty seconds in the past counts as settled, so the file is read at once. The later -20
        // and -10 are settled too, but differ from the recorded time and force a new reading.
        QVERIFY(rewrite(file, 4, -30));
        QSignalSpy changed(TeskPdfCache::instance(), &TeskPdfCache::pageCountChanged);
        QCOMPARE(count(file), 4);
        QCOMPARE(TeskPdfCache::getInfo(file).count, 4u);
        QCOMPARE(changed.count(), 0);

        QVERIFY(rewrite(file, 6, -20));
        QCOMPARE(count(file), 6);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), file);
        QCOMPARE(changed.at(0).at(1).toUInt(), 6u);

        QCOMPARE(count(file), 6);
        QVERIFY(rewrite(file, 6, -10));
        QCOMPARE(count(file), 6);
        QCOMPARE(changed.count(), 1);
    }

    void unchangedFileIsNotReadAgain()
    {
        const QString file = path("cached.pdf");
        QVERIFY(rewrite(file, 2, -30));
        QCOMPARE(count(file), 2);
        TeskPdfCache::Info info = TeskPdfCache::getInfo(file);
        // A false count of 9 makes the source visible: it can come from nothing but the record,
        // while the document itself has 2 pages.
        info.count = 9;
        TeskPdfCache::insertInfo(file, info);
        QCOMPARE(count(file), 9);
        // a record without the file's stamp proves nothing
        TeskPdfCache::insertInfo(file, { 9, info.size, info.modified });
        // Size and time equal those of the file and the count is 9 again, but this record was
        // built from three values instead of being copied from a stored one, so the document is
        // read again.
        QCOMPARE(count(file), 2);
    }

    void documentNoLongerReadable()
    {
        const QString file = path("broken.pdf");
        // Just written, yet read at once, because there is no earlier count to fall back on.
        QVERIFY(rewrite(file, 3, 0));
        QCOMPARE(count(file), 3);
        QSignalSpy changed(TeskPdfCache::instance(), &TeskPdfCache::pageCountChanged);
        QVERIFY(PdfFixtures::writeFile(file, "%PDF-1.4 damaged beyond repair"));
        QFile handle(file);
        QVERIFY(handle.open(QIODevice::ReadWrite)
            && handle.setFileTime(QDateTime::currentDateTime().addSecs(-30), QFileDevice::FileModificationTime));
        handle.close();
        QCOMPARE(count(file), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(1).toUInt(), 0u);
    }

    void damagedDocumentIsReadOncePerChange_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("no objects") << QByteArray("%PDF-1.4\nnot really\n");
        QTest::newRow("objects of nothing") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nbroken");
    }

    // A count of 0 is trusted while the file stays as it is, as any count is: a good document
    // put in its place is read again, even with its size and modification time kept.
    void damagedDocumentIsReadOncePerChange()
    {
        QFETCH(QByteArray, damaged);
        const QString file = path(QStringLiteral("damaged-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(rewrite(file, 2, 0));
        QFile good(file);
        QVERIFY(good.open(QIODevice::ReadOnly));
        const QByteArray document = good.readAll();
        good.close();
        QVERIFY(document.size() > damaged.size());
        // Spaces pad the damaged file to the length of the good one: size and time are then equal
        // before and after the exchange, and neither can give it away.
        QVERIFY(PdfFixtures::writeFile(file, damaged + QByteArray(document.size() - damaged.size(), ' ')));
        const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
        const auto setTime = [&file](const QDateTime &at) {
            QFile handle(file);
            return handle.open(QIODevice::ReadWrite) && handle.setFileTime(at, QFileDevice::FileModificationTime);
        };
        QVERIFY(setTime(time));
        QCOMPARE(count(file), 0);
        QCOMPARE(count(file), 0);
        const QString staged = file + QStringLiteral(".new");
        QVERIFY(PdfFixtures::writeFile(staged, document));
        // QFile::rename() does not overwrite, hence the removal first. The path then names a
        // different file, instead of the old one with new content.
        QVERIFY(QFile::remove(file) && QFile::rename(staged, file));
        QVERIFY(setTime(time));
        QCOMPARE(QFileInfo(file).size(), qint64(document.size()));
        QCOMPARE(count(file), 2);
    }

    void headerCheck_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << QByteArray() << 2;
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << 2;
        QTest::newRow("CR LF") << QByteArray("\r\n") << 2;
        // The two rows above show that a few leading bytes do no harm; 1100 of them put the header
        // out of reach.
        QTest::newRow("header too far in") << QByteArray(1100, ' ') << 0;
    }

    // The header is looked for where the engine looks for it: a document it opens is counted.
    void headerCheck()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, pages);
        const QString file = path(QString("header-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(PdfFixtures::writePdf(file, 2));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray document = written.readAll();
        written.close();
        QVERIFY(PdfFixtures::writeFile(file, before + document));
        QCOMPARE(count(file), pages);
    }

    void nothingBeyondTheHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lower-case header") << QByteArray("%pdf-1.4\n%%EOF\n");
        QTest::newRow("leading bytes") << QByteArray(" %PDF-1.4\n%%EOF\n");
        QTest::newRow("short file") << QByteArray("%PD");
        QTest::newRow("empty") << QByteArray();
    }

    void nothingBeyondTheHeader()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QString("short-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(PdfFixtures::writeFile(file, bytes));
        QCOMPARE(count(file), 0);
    }

    // A document that changed is not read at every look while it may still be written: its last
    // count stands until it has kept still, judged by two looks when its time lies ahead.
    void changedDocumentIsReadOnceStill()
    {
        const QString file = path("written.pdf");
        QVERIFY(rewrite(file, 2, -30));
        QCOMPARE(count(file), 2);
        // An hour ahead, the time cannot show by its age that writing is over, so the old count of
        // 2 is returned at first.
        QVERIFY(rewrite(file, 5, 3600));
        QCOMPARE(count(file), 2);
        // The macro calls count() repeatedly, and it is these looks that let the file be seen
        // unchanged.
        QTRY_COMPARE_WITH_TIMEOUT(count(file), 5, 10000);
    }

    void countsUnderTheProcessWidePdfLock()
    {
        const QString file = path("locked.pdf");
        QVERIFY(rewrite(file, 3, 0));
        int counted = -1;
        QMutexLocker lock(Lumo::TeskPdf::globalLocker());
        // A second thread is needed: the lock is recursive and would let this one straight
        // through.
        std::unique_ptr<QThread> counter(QThread::create([&] { counted = count(file); }));
        counter->start();
        QVERIFY(!counter->wait(300)); // waits for the lock
        lock.unlock();
        QVERIFY(counter->wait(10000));
        QCOMPARE(counted, 3);
    }

    void nothingToCount()
    {
        QCOMPARE(count(QString()), 0);
        QCOMPARE(count(path("missing.pdf")), 0);
        QVERIFY(TeskPdfCache::getInfo(path("missing.pdf")).isNull());
    }
};

QTEST_MAIN(TestTeskPdfCache)
#include "tst_teskpdfcache.moc"
