/*
 * Checks the path from a PDF's address and query text to a rendered page: size fitting, page and
 * colour choice, signals, cached page counts, reading of local and downloaded data, and locking
 * between threads. initTestCase writes the shared PDFs into a temporary directory and builds one
 * provider; if it fails, Qt Test runs none of the tests. A function ending in _data fills a table,
 * and the function of the same name runs once per row. Tests that alter a file write one of their
 * own, so the shared PDFs stay as they were for the tests that follow.
 */
#include "LogCapture.h"
#include "PdfFixtures.h"
#include "TeskPdf.h"
#include "TeskPdfCache.h"
#include "TeskPdfImageProvider.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Lumo::TeskPdfCache;
using Lumo::TeskPdfImageProvider;

class TestTeskPdfImageProvider : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Shared by the tests that leave its settings alone; baseSize builds a provider of its own
    // because it changes the size that pages are fitted to.
    TeskPdfImageProvider *m_provider = nullptr;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The query is appended to the finished URL text. As part of the file name, its question mark
    // would be encoded by fromLocalFile and end up in the path.
    QString source(const QString &name, const QString &query) const
    {
        return QUrl::fromLocalFile(path(name)).toString() + query;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(LogCapture::start());
        QVERIFY(PdfFixtures::writePdf(path("letter.pdf"), 3));
        QVERIFY(PdfFixtures::writePdf(
            path("a4landscape.pdf"), 1, QPageSize(QPageSize::A4), QPageLayout::Landscape));
        QVERIFY(PdfFixtures::writeFile(path("text.pdf"), "plain text, no document"));
        // A page 0.001 wide and 500 high would be about 0.002 pixels wide at a height of 1080, so
        // the file is a PDF that still yields no image.
        QVERIFY(PdfFixtures::writeFile(path("thin.pdf"), PdfFixtures::handMadePdf({ QSizeF(0.001, 500) })));
        m_provider = new TeskPdfImageProvider(QQmlImageProviderBase::Image, {});
    }

    // Qt Test calls this even after initTestCase has stopped early; the pointer is then still null
    // and the delete does nothing.
    void cleanupTestCase() { delete m_provider; }

    void fitsThePageToTheScreen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("expected");
        // Letter measures 612 x 792 points, so at 1080 high it is 612 * 1080 / 792 = 834.5 wide,
        // cut to 834. In both rows the height sets the scale, as the width stays below 1920.
        QTest::newRow("letter") << "letter.pdf" << QSize(834, 1080);
        QTest::newRow("a4 landscape") << "a4landscape.pdf" << QSize(1528, 1080);
    }

    void fitsThePageToTheScreen()
    {
        QFETCH(QString, file);
        QFETCH(QSize, expected);
        // The expected sizes in the table hold only for this screen size.
        QCOMPARE(m_provider->screenSize(), QSize(1920, 1080));
        QSize size;
        const QImage image = m_provider->requestImage(source(file, "?p=0"), &size, QSize(-1, -1));
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
    }

    void requestedSize_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("none") << QSize(-1, -1) << QSize(834, 1080);
        // With both sides given the page's proportions are not kept.
        QTest::newRow("exact, stretched") << QSize(400, 300) << QSize(400, 300);
        // A side of 0 is derived from the fitted size of 834 x 1080: 417 * 1080 / 834 = 540 here,
        // and 540 * 834 / 1080 = 417 in the next row.
        QTest::newRow("width only") << QSize(417, 0) << QSize(417, 540);
        QTest::newRow("height only") << QSize(0, 540) << QSize(417, 540);
    }

    void requestedSize()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        QSize size;
        const QImage image = m_provider->requestImage(source("letter.pdf", QString()), &size, requested);
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
    }

    void choosesThePage_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("page");
        // letter.pdf has the pages 0 to 2, so 7 is brought down to 2, and -4 in the next row up to
        // 0.
        QTest::newRow("beyond the end") << "?p=7" << 2;
        QTest::newRow("negative") << "?p=-4" << 0;
        QTest::newRow("not a number") << "?p=x" << 0;
        QTest::newRow("key in capitals") << "?P=1" << 1;
        QTest::newRow("extra piece") << "?p=1=9" << 1;
        QTest::newRow("part without value") << "?p&c=white" << 0;
        QTest::newRow("later value wins") << "?p=2&p=1" << 1;
        // A value that is no number leaves the earlier one standing; it does not reset the page to
        // 0.
        QTest::newRow("later value that reads") << "?p=2&p=y" << 2;
    }

    void choosesThePage()
    {
        QFETCH(QString, query);
        QFETCH(int, page);
        QSize size;
        const QImage image = m_provider->requestImage(source("letter.pdf", query), &size, QSize(-1, -1));
        // The fixture's pages differ in the colour at their centre, so this pixel tells which page
        // was drawn.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), PdfFixtures::pageColor(page));
    }

    void background_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QColor>("color");
        QTest::newRow("default") << "?p=0" << QColor(Qt::white);
        QTest::newRow("red") << "?p=0&c=red" << QColor(Qt::red);
        QTest::newRow("blue") << "?c=blue" << QColor(Qt::blue);
    }

    void background()
    {
        QFETCH(QString, query);
        QFETCH(QColor, color);
        QSize size;
        const QImage image = m_provider->requestImage(source("letter.pdf", query), &size, QSize(-1, -1));
        // Two opposite corners are sampled, so a background that fills only part of the image is
        // noticed.
        QCOMPARE(image.pixelColor(3, 3), color);
        QCOMPARE(image.pixelColor(image.width() - 3, image.height() - 3), color);
    }

    void announcesTheItemOnceOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<bool>("rendered");
        QTest::newRow("item id") << "letter.pdf"
                                 << "?p=1&qmiid=item7"
                                 << "item7" << true;
        QTest::newRow("key in capitals") << "letter.pdf"
                                         << "?QMIID=item8&p=0"
                                         << "item8" << true;
        QTest::newRow("no item id") << "letter.pdf"
                                    << "?p=0" << QString() << true;
        QTest::newRow("missing file") << "missing.pdf"
                                      << "?p=0&qmiid=m"
                                      << "m" << false;
        QTest::newRow("not a pdf") << "text.pdf"
                                   << "?qmiid=t"
                                   << "t" << false;
        // Unlike the two rows above, this file exists and is a PDF; the request fails only because
        // of the page's size.
        QTest::newRow("page without width") << "thin.pdf"
                                            << "?qmiid=z"
                                            << "z" << false;
    }

    void announcesTheItemOnceOnEveryWayOut()
    {
        QFETCH(QString, file);
        QFETCH(QString, query);
        QFETCH(QString, itemId);
        QFETCH(bool, rendered);
        // The spy counts the announcements, while the list below records how they and the failures
        // follow each other, which separate spies could not show.
        QSignalSpy requested(m_provider, &TeskPdfImageProvider::imageRequested);
        QStringList order;
        connect(m_provider, &TeskPdfImageProvider::imageFailed, this, [&order](const QString &id, const QString &reason) {
            order << QStringLiteral("failed %1: %2").arg(id, reason);
        });
        connect(m_provider, &TeskPdfImageProvider::imageRequested, this,
            [&order](const QString &id) { order << QStringLiteral("requested %1").arg(id); });
        // No real image has this size, so after a failure it shows that the provider left the
        // caller's size untouched.
        QSize size(-5, -5);
        const QImage image = m_provider->requestImage(source(file, query), &size, QSize(-1, -1));
        // The lambdas refer to the local list and the provider outlives this function, so they
        // must be gone before a failing comparison returns early. The spy is a receiver of its own
        // and stays connected.
        disconnect(m_provider, nullptr, this, nullptr);
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested.at(0).at(0).toString(), itemId);
        QCOMPARE(!image.isNull(), rendered);
        if (!rendered) {
            QCOMPARE(size, QSize(-5, -5));
            // why, for the item's own error line, before the announcement
            QCOMPARE(order.size(), 2);
            QVERIFY2(order.first().startsWith(QStringLiteral("failed %1: ").arg(itemId))
                    && order.first().contains(path(file)),
                qPrintable(order.first()));
            QCOMPARE(order.last(), QStringLiteral("requested %1").arg(itemId));
        } else {
            // A rendered page leaves a single entry, so no failure was reported along with it.
            QCOMPARE(order, QStringList { QStringLiteral("requested %1").arg(itemId) });
        }
    }

    void recordsPageCountsInTheCache()
    {
        const QString file = path("changing.pdf");
        QVERIFY(PdfFixtures::writePdf(file, 2));
        QSize size;
        QVERIFY(!m_provider->requestImage(source("changing.pdf", QString()), &size, QSize(-1, -1)).isNull());
        QCOMPARE(TeskPdfCache::getInfo(file).count, 2u);
        QCOMPARE(TeskPdfCache::getInfo(file).size, QFileInfo(file).size());

        QVERIFY(PdfFixtures::writePdf(file, 5));
        // Created after the first request, so that only the change from 2 to 5 pages is counted
        // and not the first recording.
        QSignalSpy changed(TeskPdfCache::instance(), &TeskPdfCache::pageCountChanged);
        QVERIFY(!m_provider->requestImage(source("changing.pdf", "?p=4"), &size, QSize(-1, -1)).isNull());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), file);
        QCOMPARE(changed.at(0).at(1).toUInt(), 5u);
    }

    void pageCountLookup()
    {
        const QString file = path("lookup.pdf");
        QVERIFY(PdfFixtures::writePdf(file, 3));
        QCOMPARE(TeskPdfImageProvider::getPageCount(file), 3);
        // A plain path and a file URL are both accepted and lead to the same count.
        QCOMPARE(TeskPdfImageProvider::getPageCount(QUrl::fromLocalFile(file).toString()), 3);
        // An unchanged file is answered from the cache, even with a count of 0.
        TeskPdfCache::noteCount(file, TeskPdfCache::stampOf(file), 0);
        // The planted 0 is wrong on purpose: counting the file again would give 3.
        QCOMPARE(TeskPdfImageProvider::getPageCount(file), 0);
        // a file put in its place through a live update is counted anew, whatever its size and time
        const QString update = path("lookup.pdf._qxu");
        QVERIFY(PdfFixtures::writePdf(update, 3));
        const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
        for (const QString &name : { file, update }) {
            QFile handle(name);
            // ReadWrite keeps the content, and setFileTime needs an open file. Both files end up
            // with the same modification time, so the time cannot tell them apart after the swap.
            QVERIFY(handle.open(QIODevice::ReadWrite) && handle.setFileTime(before, QFileDevice::FileModificationTime));
        }
        // The file's time has just changed, so the wrong count is noted again with a stamp taken
        // now.
        TeskPdfCache::noteCount(file, TeskPdfCache::stampOf(file), 0);
        QCOMPARE(TeskPdfImageProvider::getPageCount(file), 0);
        // QFile::rename does not overwrite an existing file, so the old one is removed first.
        // After the swap the planted 0 must no longer be the answer.
        QVERIFY(QFile::remove(file) && QFile::rename(update, file));
        QCOMPARE(TeskPdfImageProvider::getPageCount(file), 3);
        // A count of 0 stands for a missing file as well as for one that is no PDF.
        QCOMPARE(TeskPdfImageProvider::getPageCount(path("nothing-here.pdf")), 0);
        QCOMPARE(TeskPdfImageProvider::getPageCount(path("text.pdf")), 0);
    }

    void queryParameters()
    {
        // The key z has no meaning here and must not disturb the values around it.
        const auto query
            = TeskPdfImageProvider::queryParamFromUrl(QUrl("file:///a/b.pdf?p=3&c=blue&qmiid=x1&z=9"));
        QCOMPARE(query.page, 3);
        QCOMPARE(query.color, QColor(Qt::blue));
        QCOMPARE(query.itemId, QString("x1"));
        const auto defaults = TeskPdfImageProvider::queryParamFromUrl(QUrl("file:///a/b.pdf"));
        QCOMPARE(defaults.page, 0);
        QCOMPARE(defaults.color, QColor(Qt::white));
        QVERIFY(defaults.itemId.isEmpty());
        // White stands in only for a missing c; a name that is no colour gives an invalid colour
        // instead.
        QVERIFY(!TeskPdfImageProvider::queryParamFromUrl(QUrl("file:///a.pdf?c=nocolour")).color.isValid());
    }

    void pageNumber_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("page");
        QTest::newRow("page") << "file:///a/b.pdf?p=3" << 3;
        QTest::newRow("capital key") << "file:///a/b.pdf?P=2" << 2;
        // Any part after the page makes this lookup give 0, whereas queryParamFromUrl reads page 3
        // from a query with further parts.
        QTest::newRow("item id after the page") << "file:///a/b.pdf?p=3&qmiid=x" << 0;
        QTest::newRow("no query") << "file:///a/b.pdf" << 0;
        QTest::newRow("other key") << "file:///a/b.pdf?c=red" << 0;
    }

    void pageNumber()
    {
        QFETCH(QString, url);
        QFETCH(int, page);
        QCOMPARE(TeskPdfImageProvider::pageNumberFromUrl(QUrl(url)), page);
    }

    void baseSize()
    {
        TeskPdfImageProvider provider;
        // Without a second argument no side drops below the current 1920 x 1080: the width of 1280
        // is raised to 1920, while 2000 exceeds 1080 and is kept.
        provider.setBaseSize(QSize(1280, 2000));
        QCOMPARE(provider.baseSize(), QSize(1920, 2000));
        // Passing false takes the size as it is, even when smaller, and screenSize follows it.
        provider.setBaseSize(QSize(800, 600), false);
        QCOMPARE(provider.baseSize(), QSize(800, 600));
        QCOMPARE(provider.screenSize(), QSize(800, 600));
    }

    void readsLocalData()
    {
        const auto pdf = TeskPdfImageProvider::readData(QUrl::fromLocalFile(path("letter.pdf")));
        QVERIFY(pdf != nullptr);
        QVERIFY(pdf->startsWith("%PDF-"));
        QCOMPARE(pdf->size(), QFileInfo(path("letter.pdf")).size());
        // Null covers content that is no PDF as well as a file that cannot be found, so the result
        // does not tell the two apart.
        QVERIFY(TeskPdfImageProvider::readData(QUrl::fromLocalFile(path("text.pdf"))) == nullptr);
        QVERIFY(TeskPdfImageProvider::readData(QUrl::fromLocalFile(path("missing.pdf"))) == nullptr);
    }

    void downloads()
    {
        QFile file(path("letter.pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        QTcpServer server;
        // No port is given, so the system picks a free one, which serverPort reports below.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // The server lives on the test's own thread, so it can answer only while readData lets
        // that thread handle events.
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nConnection: "
                              "close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Closes the connection only after the pending bytes have been written, so the
                // body arrives whole.
                socket->disconnectFromHost();
            });
        });
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/doc.pdf").arg(server.serverPort()));
        const auto pdf = TeskPdfImageProvider::readData(url);
        QVERIFY(pdf != nullptr);
        QCOMPARE(*pdf, body);
    }

    void stalledDownloadTimesOut()
    {
        QTcpServer server; // accepts and never answers
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QElapsedTimer timer;
        timer.start();
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/doc.pdf").arg(server.serverPort()));
        // The limit is 300 milliseconds. The bound of 10 seconds below is far wider, so that a
        // slow machine does not fail the test.
        QVERIFY(TeskPdfImageProvider::readData(url, 300) == nullptr);
        QVERIFY(timer.elapsed() < 10000);
    }

    void rendersUnderTheProcessWidePdfLock()
    {
        QImage image;
        // Taken before the thread starts, so the request cannot get past the lock first.
        QMutexLocker lock(Lumo::TeskPdf::globalLocker());
        std::unique_ptr<QThread> request(QThread::create([&] {
            QSize size;
            image = m_provider->requestImage(source("letter.pdf", "?p=1"), &size, QSize(-1, -1));
        }));
        request->start();
        QVERIFY(!request->wait(300)); // waits for the lock
        // Has to come before the next wait, as the request cannot finish while this thread holds
        // the lock.
        lock.unlock();
        QVERIFY(request->wait(10000));
        // The image is read only after the wait has confirmed that the thread writing it is done.
        QCOMPARE(image.size(), QSize(834, 1080));
    }

    void requestsFromSeveralThreads()
    {
        // The workers only count mismatches, because a failing QCOMPARE would merely return from
        // the lambda; the test thread judges the total at the end.
        QAtomicInt failures;
        auto work = [&](const QString &file, const QSize &expected) {
            // Page numbers run to 5, beyond the end of both files, so the later rounds repeat the
            // last page: page 2 of letter.pdf and page 0 of the other.
            for (int i = 0; i < 6; ++i) {
                QSize size;
                const QImage image = m_provider->requestImage(
                    source(file, "?p=" + QString::number(i)), &size, QSize(-1, -1));
                if (image.size() != expected)
                    failures.ref();
            }
        };
        // The two files have different fitted sizes, so a result mixed up between the threads
        // shows as a wrong size.
        std::unique_ptr<QThread> first(QThread::create(work, QStringLiteral("letter.pdf"), QSize(834, 1080)));
        std::unique_ptr<QThread> second(
            QThread::create(work, QStringLiteral("a4landscape.pdf"), QSize(1528, 1080)));
        first->start();
        second->start();
        QVERIFY(first->wait(60000));
        QVERIFY(second->wait(60000));
        QCOMPARE(failures.loadRelaxed(), 0);
    }
};

QTEST_MAIN(TestTeskPdfImageProvider)
#include "tst_teskpdfimageprovider.moc"
