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
        QCOMPARE(TeskPdfCache::getKeyFromUrl(QUrl::fromLocalFile("/tmp/a b.pdf")), QString("/tmp/a b.pdf"));
        QCOMPARE(TeskPdfCache::getKeyFromUrl(QUrl("https://example.org/x.pdf?p=1")),
            QString("https://example.org/x.pdf?p=1"));
    }

    void countsThroughTheEngineAndAnnouncesChangesOnce()
    {
        const QString file = path("doc.pdf");
        QVERIFY(rewrite(file, 4, 0));
        QSignalSpy changed(TeskPdfCache::instance(), &TeskPdfCache::pageCountChanged);
        QCOMPARE(count(file), 4);
        QCOMPARE(TeskPdfCache::getInfo(file).count, 4u);
        QCOMPARE(changed.count(), 0);

        QVERIFY(rewrite(file, 6, 10));
        QCOMPARE(count(file), 6);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), file);
        QCOMPARE(changed.at(0).at(1).toUInt(), 6u);

        QCOMPARE(count(file), 6);
        QVERIFY(rewrite(file, 6, 20));
        QCOMPARE(count(file), 6);
        QCOMPARE(changed.count(), 1);
    }

    void unchangedFileIsNotReadAgain()
    {
        const QString file = path("cached.pdf");
        QVERIFY(rewrite(file, 2, 0));
        QCOMPARE(count(file), 2);
        const TeskPdfCache::Info info = TeskPdfCache::getInfo(file);
        TeskPdfCache::insertInfo(file, { 9, info.size, info.modified });
        QCOMPARE(count(file), 9);
    }

    void documentNoLongerReadable()
    {
        const QString file = path("broken.pdf");
        QVERIFY(rewrite(file, 3, 0));
        QCOMPARE(count(file), 3);
        QSignalSpy changed(TeskPdfCache::instance(), &TeskPdfCache::pageCountChanged);
        QVERIFY(PdfFixtures::writeFile(file, "%PDF-1.4 damaged beyond repair"));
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

    // A count of 0 is trusted while the file keeps its size and time, as any count is: a good
    // document written in its place with both kept is not read; with a new time it is.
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
        QVERIFY(PdfFixtures::writeFile(file, damaged + QByteArray(document.size() - damaged.size(), ' ')));
        const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
        const auto setTime = [&file](const QDateTime &at) {
            QFile handle(file);
            return handle.open(QIODevice::ReadWrite) && handle.setFileTime(at, QFileDevice::FileModificationTime);
        };
        QVERIFY(setTime(time));
        QCOMPARE(count(file), 0);
        QVERIFY(PdfFixtures::writeFile(file, document));
        QVERIFY(setTime(time));
        QCOMPARE(count(file), 0);
        QVERIFY(setTime(time.addSecs(1)));
        QCOMPARE(count(file), 2);
    }

    void headerCheck_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("lower-case header") << QByteArray("%pdf-1.4\n%%EOF\n") << true;
        QTest::newRow("leading bytes") << QByteArray(" %PDF-1.4\n%%EOF\n") << false;
        QTest::newRow("short file") << QByteArray("%PD") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void headerCheck()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, recorded);
        const QString file = path(QString("header-%1.pdf").arg(QTest::currentDataTag()));
        QVERIFY(PdfFixtures::writeFile(file, bytes));
        QCOMPARE(count(file), 0);
        QCOMPARE(TeskPdfCache::getInfo(file).size > 0, recorded);
    }

    void countsUnderTheProcessWidePdfLock()
    {
        const QString file = path("locked.pdf");
        QVERIFY(rewrite(file, 3, 0));
        int counted = -1;
        QMutexLocker lock(Lumo::TeskPdf::globalLocker());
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
