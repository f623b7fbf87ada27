/*
 * Guards the destruction order inside PdfEngineDocument: the PDF object must go while the buffer
 * it was loaded from still exists.
 */
#include "PdfFixtures.h"
#include "pdfium/PdfEngineDocument.h"

#include <QPointer>
#include <QtTest>

class TestPdfEngineDocument : public QObject
{
    Q_OBJECT
private slots:
    void documentGoesBeforeItsBytes();
};

void TestPdfEngineDocument::documentGoesBeforeItsBytes()
{
    const QByteArray bytes = PdfFixtures::handMadePdf({ QSizeF(200, 100) });
    auto *document = new PdfEngineDocument;
    document->buffer.setData(bytes);
    QVERIFY(document->buffer.open(QIODevice::ReadOnly));
    document->pdf.load(&document->buffer);
    QCOMPARE(document->pdf.pageCount(), 1);

    // QPointer turns null once the buffer is destroyed, so the slot can tell which went first.
    const QPointer<QBuffer> buffer(&document->buffer);
    // Starts as true so that the test also fails if destroyed is never emitted.
    bool bufferLeftWhenDocumentWent = true;
    connect(&document->pdf, &QObject::destroyed, this, [&] { bufferLeftWhenDocumentWent = buffer.isNull(); });
    delete document;
    QVERIFY(!bufferLeftWhenDocumentWent);
}

QTEST_MAIN(TestPdfEngineDocument)
#include "tst_pdfenginedocument.moc"
