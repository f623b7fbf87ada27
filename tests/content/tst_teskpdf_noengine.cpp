/*
 * Runs the PDF wrapper where its engine cannot be found and checks that it degrades quietly: the
 * failure is logged, opening and loading return false, counts are 0, images are null, and closing
 * or shutting down can still be called. The page count of JovCommon gives 0 as well.
 */
#include "JovCommon.h"
#include "LogCapture.h"
#include "PdfFixtures.h"
#include "TeskPdf.h"

#include <QLibrary>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QtTest>

using Lumo::TeskPdf;

// The test executable lives where no Plugins/pdfium folder is found beside its folder.
class TestTeskPdfNoEngine : public QObject
{
    Q_OBJECT

private slots:
    void everyOperationGivesItsEmptyValue()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("two.pdf");
        QVERIFY(PdfFixtures::writePdf(file, 2));

        // Capture starts before the first TeskPdf object is made, so the message logged on loading
        // cannot be missed.
        QVERIFY(LogCapture::start());
        QMutexLocker lock(TeskPdf::globalLocker());
        TeskPdf pdf;
        QVERIFY(!pdf.isLibraryLoaded());
        QVERIFY(LogCapture::waitFor("The PDF engine cannot be loaded"));
        QVERIFY(!pdf.open(file, QString()));
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        auto bytes = std::make_shared<QByteArray>(source.readAll());
        QVERIFY(!pdf.load(bytes, QString()));
        // No engine means no engine error: 0 does not show here that opening succeeded.
        QCOMPARE(pdf.lastError(), 0UL);
        QCOMPARE(pdf.pageCount(), 0);
        QVERIFY(pdf.render() == nullptr);
        pdf.close();
        TeskPdf::InitLibrary();
        TeskPdf::DestroyLibrary();
        lock.unlock();

        QString path = file;
        QCOMPARE(Pyra::JovCommon::getPdfPageCount(path), 0);
    }
};

QTEST_MAIN(TestTeskPdfNoEngine)
#include "tst_teskpdf_noengine.moc"
