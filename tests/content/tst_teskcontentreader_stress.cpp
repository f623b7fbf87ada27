/*
 * Puts the content reader under load from several threads while it is being shut down again and
 * again. Six Driver objects, on a thread apiece, read and look up random files from a timer, and
 * two of them also call quit(); the test thread reads and quits alongside. After about 1.5 seconds
 * the drivers are stopped, their threads end around a last quit(), and one ordinary read shows
 * that the reader still works.
 */
#include "PdfFixtures.h"
#include "TeskContentReader.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

using Lumo::TeskContentReader;

namespace {

// Reads, looks up and quits from its own thread's event loop.
class Driver : public QObject
{
    Q_OBJECT
public:
    Driver(const QStringList &uris, bool quits)
        : m_uris(uris)
        , m_quits(quits)
    {
    }

    QAtomicInt stop;
    QAtomicInt ticks;

public slots:
    void begin()
    {
        // A QTimer has to be started on the thread it lives on. begin() is invoked through the
        // driver's event loop after the move, whereas the constructor runs on the test thread.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &Driver::tick);
        timer->start(2);
    }

private:
    void tick()
    {
        if (stop.loadAcquire())
            return;
        const int n = ticks.fetchAndAddRelaxed(1);
        const QString &uri = m_uris.at(QRandomGenerator::global()->bounded(int(m_uris.size())));
        // The upper bound is excluded, giving -1, 0, 1 or 2. Index 2 lies past the end of the
        // two-page document, so failing reads are part of the mix.
        TeskContentReader::read(uri, QRandomGenerator::global()->bounded(-1, 3));
        (void)TeskContentReader::getImage(uri, 0);
        (void)TeskContentReader::getContentPageCount(uri);
        // n is the count before this tick, so 39, 79 and so on are the 40th and 80th ticks.
        if (m_quits && n % 40 == 39)
            TeskContentReader::quit();
    }

    const QStringList m_uris;
    const bool m_quits;
};

} // namespace

class TestTeskContentReaderStress : public QObject
{
    Q_OBJECT

private slots:
    void manyThreadsReadingAndQuitting()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList uris;
        for (int i = 0; i < 3; ++i) {
            const QString pdf = dir.filePath(QStringLiteral("doc%1.pdf").arg(i));
            QVERIFY(PdfFixtures::writePdf(pdf, 2 + i, QPageSize(QPageSize::A6)));
            QImage image(32 + i, 24, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            const QString png = dir.filePath(QStringLiteral("image%1.png").arg(i));
            QVERIFY(image.save(png));
            uris << pdf << png;
        }

        std::vector<std::unique_ptr<QThread>> threads;
        // Plain pointers: a driver is deleted when its thread finishes, so ticks and stop must be
        // touched before the threads are told to quit.
        std::vector<Driver *> drivers;
        for (int i = 0; i < 6; ++i) {
            auto thread = std::make_unique<QThread>();
            auto *driver = new Driver(uris, i < 2);
            driver->moveToThread(thread.get());
            connect(thread.get(), &QThread::finished, driver, &QObject::deleteLater);
            thread->start();
            QMetaObject::invokeMethod(driver, &Driver::begin);
            drivers.push_back(driver);
            threads.push_back(std::move(thread));
        }

        QElapsedTimer elapsed;
        elapsed.start();
        int rounds = 0;
        while (elapsed.elapsed() < 1500) {
            QTest::qWait(50);
            TeskContentReader::read(uris.at(rounds % uris.size()), 0);
            if (++rounds % 6 == 0)
                TeskContentReader::quit();
        }
        for (Driver *driver : drivers) {
            QVERIFY(driver->ticks.loadRelaxed() > 0);
            driver->stop.storeRelease(1);
        }
        // Half of the threads end before the last quit, half after it.
        for (int i = 0; i < 3; ++i) {
            // The first three threads include both quitting drivers.
            threads[i]->quit();
            QVERIFY(threads[i]->wait(30000));
        }
        TeskContentReader::quit();
        for (int i = 3; i < 6; ++i) {
            threads[i]->quit();
            QVERIFY(threads[i]->wait(30000));
        }
        QTest::qWait(100);

        // Afterwards the reader works as new.
        TeskContentReader *reader = TeskContentReader::globalInstance();
        QSignalSpy ready(reader, &TeskContentReader::readyContent);
        // Index 1 is image0.png, as the list alternates PDF and PNG.
        TeskContentReader::read(uris.at(1), 0);
        QVERIFY(ready.wait(10000));
        QVERIFY(TeskContentReader::getImage(uris.at(1), 0));
        QPointer<TeskContentReader> last = reader;
        TeskContentReader::quit();
        QTRY_VERIFY(last.isNull());
        threads.clear();
    }
};

QTEST_MAIN(TestTeskContentReaderStress)
#include "tst_teskcontentreader_stress.moc"
