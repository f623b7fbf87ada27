/*
 * Tests the PDF wrapper against the real engine: where its libraries load from, opening from a
 * file or from memory, page counts, error codes and their texts, and rendering. A document has to
 * be opened or loaded before pages can be counted or rendered; without one the results are 0 and a
 * null image. Tests that open a document first take the process-wide lock, and declare it ahead of
 * the TeskPdf object so that the object is destroyed while the lock is still held.
 */
#include "PdfFixtures.h"
#include "TeskPdf.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Lumo::TeskPdf;

class TestTeskPdf : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes one page per box, at the box's size. An existing file of that name is overwritten, so
    // the rows of renderSizes() can share sized.pdf.
    QString handMade(const QString &name, const QList<QSizeF> &boxes)
    {
        const QString file = path(name);
        PdfFixtures::writeFile(file, PdfFixtures::handMadePdf(boxes));
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(PdfFixtures::writePdf(path("four.pdf"), 4));
        QVERIFY(PdfFixtures::writeFile(path("text.pdf"), "this is not a pdf document at all"));
    }

    // Qt Test runs this after each test function and data row, so a check that fails under the
    // Japanese translation cannot leave it installed for the next.
    void cleanup() { TestSupport::installTranslation(QString()); }

    void engineComesFromPluginsFolder()
    {
        TeskPdf pdf;
        QVERIFY(pdf.isLibraryLoaded());
        // The folder sits beside the executable's own: for a program in /opt/app/bin it is
        // /opt/app/Plugins/pdfium.
        const QString folder
            = QDir(QCoreApplication::applicationDirPath() + "/../Plugins/pdfium").absolutePath();
        QCOMPARE(TeskPdf::Library::pdfiumFolder(), folder);
        QCOMPARE(QFileInfo(TeskPdf::pdfiumLib()->fileName()).absolutePath(), folder);
        // Companions are loaded before the engine and stay loaded.
        for (const char *name : { "libc++.so", "libchrome_zlib.so", "libicuuc.so" })
            QVERIFY2(QLibrary(folder + '/' + name).isLoaded(), name);
    }

    void countsPagesFromFileAndMemory()
    {
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf fromFile(path("four.pdf"));
        // open() without arguments takes the path given to the constructor, which by itself opens
        // nothing, as withoutDocument() shows.
        QVERIFY(fromFile.open());
        QCOMPARE(fromFile.pageCount(), 4);
        QCOMPARE(fromFile.lastError(), 0UL);

        QFile file(path("four.pdf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto bytes = std::make_shared<QByteArray>(file.readAll());
        const QByteArray shared = *bytes; // a second owner of the same data
        TeskPdf fromMemory;
        QVERIFY(fromMemory.load(bytes, QString()));
        QCOMPARE(fromMemory.pageCount(), 4);
        bytes.reset(); // the object keeps its copy alive
        QVERIFY(fromMemory.render(3, QSize()) != nullptr);
    }

    void reportsEngineErrors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<unsigned long>("code");
        QTest::newRow("missing") << "missing.pdf" << 2UL;
        QTest::newRow("not a pdf") << "text.pdf" << 3UL;
    }

    void reportsEngineErrors()
    {
        QFETCH(QString, file);
        QFETCH(unsigned long, code);
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf pdf;
        QVERIFY(!pdf.open(path(file), QString()));
        QCOMPARE(pdf.lastError(), code);
        QCOMPARE(pdf.pageCount(), 0);
        QVERIFY(pdf.render() == nullptr);

        QFile source(path(file));
        // A missing file has no bytes, so arbitrary text takes their place. From memory nothing
        // can be missing, which is why both rows end in code 3 here.
        const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray("garbage");
        QVERIFY(!pdf.load(bytes.constData(), int(bytes.size()), QString()));
        QCOMPARE(pdf.lastError(), 3UL);
    }

    void errorMessages_data()
    {
        QTest::addColumn<unsigned long>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0UL << "No error.";
        QTest::newRow("1") << 1UL << "Unknown error.";
        QTest::newRow("2") << 2UL << "File not found or could not be opened.";
        QTest::newRow("3") << 3UL << "File not in PDF format or corrupted.";
        QTest::newRow("4") << 4UL << "Password required or incorrect password.";
        QTest::newRow("5") << 5UL << "Unsupported security scheme.";
        QTest::newRow("6") << 6UL << "Page not found or content error.";
        // 7 is past the last code with a text of its own and falls back to the text of code 1.
        QTest::newRow("7") << 7UL << "Unknown error.";
    }

    void errorMessages()
    {
        QFETCH(unsigned long, code);
        QFETCH(QString, text);
        QCOMPARE(TeskPdf::getErrorMessage(code), text);
    }

    void errorMessageTranslated()
    {
        QVERIFY(TestSupport::installTranslation("ja"));
        QCOMPARE(
            TeskPdf::getErrorMessage(3), QString::fromUtf8("ファイルがPDF形式でないか、破損しています。"));
    }

    void renderSizes_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("natural") << QSizeF(300, 400) << 1.0 << QSize() << QSize(300, 400);
        QTest::newRow("scale 2") << QSizeF(300, 400) << 2.0 << QSize() << QSize(600, 800);
        QTest::newRow("one dimension not positive")
            << QSizeF(300, 400) << 1.0 << QSize(100, 0) << QSize(300, 400);
        // The page keeps its proportions inside the requested box: the width allows a factor of
        // 150/300 = 0.5 and the height 900/400 = 2.25, so the smaller one gives 150 by 200.
        QTest::newRow("fitted") << QSizeF(300, 400) << 1.0 << QSize(150, 900) << QSize(150, 200);
        QTest::newRow("truncated") << QSizeF(300.7, 400.9) << 1.0 << QSize() << QSize(300, 400);
    }

    void renderSizes()
    {
        QFETCH(QSizeF, page);
        QFETCH(double, scale);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        const QString file = handMade("sized.pdf", { page });
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf pdf;
        QVERIFY(pdf.open(file, QString()));
        pdf.setScale(scale);
        // QSize() is (-1, -1) and counts as invalid, so such a row goes through render() without
        // arguments. (100, 0) is valid for Qt and therefore reaches the sized overload, which
        // treats it like no size.
        const TeskPdf::ImagePtr image = requested.isValid() ? pdf.render(0, requested) : pdf.render();
        QVERIFY(image != nullptr);
        QCOMPARE(image->size(), expected);
        QCOMPARE(image->format(), QImage::Format_ARGB32);
    }

    void rendersThePageAskedForOverTransparency()
    {
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf pdf;
        QVERIFY(pdf.open(path("four.pdf"), QString()));
        for (int page = 0; page < 4; ++page) {
            // Half of the natural 612 by 792, which puts the centre at (153, 198). The colour
            // there tells the pages apart, and the corner stays fully transparent because no white
            // background is painted.
            const TeskPdf::ImagePtr image = pdf.render(page, QSize(306, 396));
            QVERIFY(image != nullptr);
            QCOMPARE(image->size(), QSize(306, 396));
            QCOMPARE(image->pixelColor(153, 198), PdfFixtures::pageColor(page));
            QCOMPARE(qAlpha(image->pixel(2, 2)), 0);
        }
        QVERIFY(pdf.render(4, QSize()) == nullptr);
        // -1 is simply out of range here; the shorthand for the last page belongs to
        // TeskContentReader.
        QVERIFY(pdf.render(-1, QSize()) == nullptr);
    }

    void pageWithoutAreaGivesNoImage()
    {
        // The width of 0.001 is truncated to 0 pixels, just as renderSizes() expects 300.7 to
        // become 300, so there is nothing to draw on although the document has a page.
        const QString file = handMade("thin.pdf", { QSizeF(0.001, 500) });
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf pdf;
        QVERIFY(pdf.open(file, QString()));
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(pdf.render() == nullptr);
    }

    void withoutDocument()
    {
        TeskPdf pdf(path("four.pdf"));
        QCOMPARE(pdf.pageCount(), 0);
        QVERIFY(pdf.render() == nullptr);
        pdf.close();
        QVERIFY(pdf.filePath().isNull());
    }

    void closeEndsTheDocument()
    {
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf pdf;
        QVERIFY(pdf.open(path("four.pdf"), QString()));
        QCOMPARE(pdf.filePath(), path("four.pdf"));
        pdf.close();
        QVERIFY(pdf.filePath().isNull());
        QCOMPARE(pdf.pageCount(), 0);
        // open() closes what was open before
        QVERIFY(pdf.open(handMade("one.pdf", { QSizeF(100, 100) }), QString()));
        QVERIFY(pdf.open(path("four.pdf"), QString()));
        QCOMPARE(pdf.pageCount(), 4);
    }

    void globalLockIsOneRecursiveMutex()
    {
        QRecursiveMutex *mutex = TeskPdf::globalLocker();
        QVERIFY(mutex);
        QCOMPARE(TeskPdf::GlobalLocker::locker(), mutex);
        QCOMPARE(TeskPdf::GlobalLocker::getInstance(), mutex);
        QMutexLocker outer(mutex);
        // A plain mutex would deadlock on this second lock by the same thread. Recursion lets code
        // that holds the lock call functions that take it themselves.
        QMutexLocker inner(mutex);
    }

    void twoThreadsCountAndRender()
    {
        QVERIFY(PdfFixtures::writePdf(path("six.pdf"), 6, QPageSize(QPageSize::A4)));
        QAtomicInt failures;
        auto work = [&](const QString &file, int pages) {
            for (int round = 0; round < 15; ++round) {
                // Held for the whole round, from opening to the pixel check, and released between
                // rounds so that the two threads can take turns.
                QMutexLocker lock(TeskPdf::globalLocker());
                TeskPdf pdf;
                if (!pdf.open(file, QString()) || pdf.pageCount() != pages) {
                    failures.ref();
                    continue;
                }
                const int page = round % pages;
                const TeskPdf::ImagePtr image = pdf.render(page, QSize(200, 200));
                if (!image
                    || image->pixelColor(image->width() / 2, image->height() / 2)
                        != PdfFixtures::pageColor(page))
                    failures.ref();
            }
        };
        std::unique_ptr<QThread> first(QThread::create(work, path("four.pdf"), 4));
        std::unique_ptr<QThread> second(QThread::create(work, path("six.pdf"), 6));
        first->start();
        second->start();
        QVERIFY(first->wait(60000));
        QVERIFY(second->wait(60000));
        QCOMPARE(failures.loadRelaxed(), 0);
    }
};

QTEST_MAIN(TestTeskPdf)
#include "tst_teskpdf.moc"
