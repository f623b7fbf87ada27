/*
 * Calls the image provider directly, without a QML engine, and checks the pixels and sizes it
 * returns together with the signals that tell an item whether its picture was served or failed.
 * fileId builds the full image URL for a file and cuts it down to the id text QML would pass.
 * initTestCase writes the small JPEG, SVG and broken files that later tests read, while each
 * provider is local to one test, so its settings and pictures drawn ahead do not carry over.
 * requestImage hands back its result directly; waiting is needed just for the pool drawing in
 * svgDrawnAhead and for the file that is still being written.
 */
#include "JovFailedFiles.h"
#include "JovImageProvider.h"
#include "TeskProviderUrl.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <QtTest>

using Pyra::JovImageProvider;

namespace {

// JPEG bytes of the image with an EXIF block that holds only the orientation tag.
QByteArray jpegWithOrientation(const QImage &image, quint16 orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps red and blue close to their pure values, which the colour limits in
    // exifOrientationTurnsThePicture rely on.
    image.save(&buffer, "JPEG", 95);
    // TIFF block, little endian: header, one IFD entry (0x0112, SHORT, 1, value), no next IFD
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Low byte first, to match the "II" mark: 0x0112 is stored as 12 01. put32 keeps that order by
    // writing its low half first.
    auto put16 = [&tiff](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xffff)); put16(quint16(v >> 16)); };
    put16(1);
    put16(0x0112);
    put16(3);
    put32(1);
    put16(orientation);
    // A SHORT uses two of the entry's four value bytes. This zero pads the other two and keeps the
    // entry at its fixed 12 bytes.
    put16(0);
    put32(0);
    // The length is given outright because the text contains zero bytes, at which a plain C string
    // would end.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The length counts its own two bytes but not the marker: 6 bytes of "Exif" header and 26 of
    // TIFF make 32, so 34 is stored. It goes in high byte first (00 22), as JPEG requires whatever
    // order the TIFF block uses.
    const quint16 length = quint16(payload.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    // The first two bytes are the start-of-image marker, which must stay in front; the EXIF
    // segment goes between it and the rest of what save() wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A green rectangle that fills the drawing. arg() replaces both occurrences of its marker, so
// document and rectangle get the same size. svgDrawnAhead swaps the colour by its literal text
// "#00ff00".
QByteArray svg(int width, int height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"#00ff00\"/></svg>")
        .arg(width)
        .arg(height)
        .toUtf8();
}

// True only if every byte was taken. The file is closed on return, so a reader that follows sees
// the complete content.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The part of an image URL that QML hands to the provider.
QString requestIdOf(const QString &source)
{
    return QUrl(source).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
}

} // namespace

class TestJovImageProvider : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The item id travels as the qmiid parameter and should come back in the provider's signals.
    // Tests that must tell items apart pass their own instead of "I".
    QString fileId(const QString &name, const QString &itemId = QStringLiteral("I")) const
    {
        return requestIdOf(Lumo::TeskProviderUrl::build("ImageProvider", path(name), { { "qmiid", itemId } }));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Wide and in two colours, so that both size and direction of a turn show: 40 x 20 becomes
        // 20 x 40, and the place of the red half tells clockwise from anticlockwise.
        QImage halves(40, 20, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        QPainter(&halves).fillRect(0, 0, 20, 20, Qt::red);
        QVERIFY(write(path("turned.jpg"), jpegWithOrientation(halves, 6)));
        // The same picture with orientation 1, which asks for no turn, serves as the control.
        QVERIFY(write(path("plain.jpg"), jpegWithOrientation(halves, 1)));
        QVERIFY(write(path("wide.svg"), svg(400, 100)));
        // The suffixes are those of real formats while the content is not, so these fail in
        // decoding and not in opening.
        QVERIFY(write(path("broken.png"), "not an image at all"));
        QVERIFY(write(path("broken.svg"), "<svg"));
    }

    void exifOrientationTurnsThePicture()
    {
        JovImageProvider provider;
        QSignalSpy served(&provider, &JovImageProvider::imageRequested);
        QSize size;
        const QImage image = provider.requestImage(fileId("turned.jpg"), &size, QSize(-1, -1));
        QCOMPARE(image.size(), QSize(20, 40));
        QCOMPARE(size, QSize(20, 40));
        // a quarter turn clockwise brings the left (red) half to the top
        QVERIFY(qRed(image.pixel(10, 5)) > 200 && qBlue(image.pixel(10, 5)) < 60);
        // JPEG is lossy and blurs the border at row 20. The samples at rows 5 and 35 lie 15 rows
        // from it, and the limits 200 and 60 leave room for colour drift.
        QVERIFY(qBlue(image.pixel(10, 35)) > 200 && qRed(image.pixel(10, 35)) < 60);
        QCOMPARE(served.count(), 1);
        QCOMPARE(served.at(0).at(0).toString(), QString("I"));

        provider.setCorrectingImageOrientationWithExif(false);
        // With correction off the stored pixels come back as they are, 40 x 20, though the file
        // still carries its tag.
        QCOMPARE(provider.requestImage(fileId("turned.jpg"), &size, QSize(-1, -1)).size(), QSize(40, 20));
        QCOMPARE(provider.requestImage(fileId("plain.jpg"), &size, QSize(-1, -1)).size(), QSize(40, 20));
    }

    void orientationTable_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPoint>("redAt"); // where the stored top-left corner ends up
        QTest::newRow("1 unchanged") << 1 << QPoint(0, 0);
        QTest::newRow("2 mirrored") << 2 << QPoint(2, 0);
        QTest::newRow("3 half turn") << 3 << QPoint(2, 1);
        QTest::newRow("4 flipped") << 4 << QPoint(0, 1);
        // The corner stays at (0, 0) as it does for 1, so here it is the swapped size that tells
        // the two apart.
        QTest::newRow("5 transposed") << 5 << QPoint(0, 0);
        // A clockwise quarter turn of the 3 x 2 picture sends (x, y) to (1 - y, x), so the corner
        // (0, 0) lands at (1, 0), the top right of a 2 x 3 picture.
        QTest::newRow("6 quarter turn") << 6 << QPoint(1, 0);
        QTest::newRow("7 transversed") << 7 << QPoint(1, 2);
        QTest::newRow("8 three quarters") << 8 << QPoint(0, 2);
        QTest::newRow("0 no tag") << 0 << QPoint(0, 0);
    }

    void orientationTable()
    {
        QFETCH(int, orientation);
        QFETCH(QPoint, redAt);
        // Unequal sides and a single red pixel on white make each turn or mirroring visible in the
        // result.
        QImage stored(3, 2, QImage::Format_RGB32);
        stored.fill(Qt::white);
        stored.setPixel(0, 0, qRgb(255, 0, 0));
        const QImage upright = JovImageProvider::orientedImage(stored, orientation);
        QCOMPARE(upright.pixel(redAt), qRgb(255, 0, 0));
        // Orientations 5 to 8 swap width and height; the lower ones, 0 included, keep them.
        QCOMPARE(upright.size(), orientation >= 5 ? QSize(2, 3) : QSize(3, 2));
    }

    // The picture drawn ahead is what the first request of the file at the screens' size gets,
    // even when the file has changed since (the start-up logo is a resource and never does);
    // requests with a size of their own, and the ones after, draw the file again.
    void svgDrawnAhead()
    {
        QVERIFY(write(path("ahead.svg"), svg(400, 100)));
        JovImageProvider provider;
        QVERIFY(!provider.screensSize().isEmpty());
        provider.drawAhead(QUrl::fromLocalFile(path("ahead.svg")).toString());
        // drawn in green on the pool; then the file turns red
        QThreadPool::globalInstance()->waitForDone();
        // The colour now tells the source: green 255 at the centre means the picture drawn ahead,
        // green 0 means the file as it stands now.
        QVERIFY(write(path("ahead.svg"), svg(400, 100).replace("#00ff00", "#ff0000")));
        QSize size;
        // The centre is sampled because the drawing keeps its aspect and is centred, so places
        // near an edge can be transparent.
        const auto green = [](const QImage &image) {
            return qGreen(image.pixel(image.width() / 2, image.height() / 2));
        };

        // This comes first on purpose: a request with its own size must neither get the picture
        // drawn ahead nor use it up for the next one.
        const QImage sized = provider.requestImage(fileId("ahead.svg"), &size, QSize(200, 50));
        QCOMPARE(sized.size(), QSize(200, 50));
        QCOMPARE(green(sized), 0);
        const QImage first = provider.requestImage(fileId("ahead.svg"), &size, QSize(-1, -1));
        // wide.svg has the content ahead.svg had when it was drawn, so rendering it at the
        // screens' size must give the identical picture.
        QCOMPARE(first, JovImageProvider::renderSvg(path("wide.svg"), QSize(), provider.screensSize()));
        QCOMPARE(green(first), 255);
        const QImage second = provider.requestImage(fileId("ahead.svg"), &size, QSize(-1, -1));
        QCOMPARE(second.size(), first.size());
        QCOMPARE(green(second), 0);
    }

    void svgSizes_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("exact") << QSize(200, 100) << QSize(200, 100);
        // The drawing is 400 x 100, so width 200 gives height 200 * 100 / 400 = 50; the next row
        // goes the other way, from height 50 to width 200.
        QTest::newRow("width only keeps the aspect") << QSize(200, 0) << QSize(200, 50);
        QTest::newRow("height only keeps the aspect") << QSize(0, 50) << QSize(200, 50);
        // The screens' size is known only at run time. An invalid QSize() holds its place, and
        // svgSizes puts in the provider's value.
        QTest::newRow("unset: the screens' span") << QSize(-1, -1) << QSize();
        QTest::newRow("both zero: the screens' span") << QSize(0, 0) << QSize();
    }

    void svgSizes()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        JovImageProvider provider;
        if (!expected.isValid())
            expected = provider.screensSize();
        QVERIFY(!expected.isEmpty());
        QSize size;
        const QImage image = provider.requestImage(fileId("wide.svg"), &size, requested);
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
        if (requested == QSize(200, 100)) {
            // 400 x 100 drawn into 200 x 100 keeps its aspect: a centred band 50 high
            QCOMPARE(qAlpha(image.pixel(100, 10)), 0);
            // The scale is the smaller of 200/400 and 100/100, so the drawing is 200 x 50 and
            // starts at row (100 - 50) / 2 = 25. Row 10 lies above that band and is transparent,
            // row 50 is inside it.
            QCOMPARE(image.pixel(100, 50), qRgb(0, 255, 0));
        }
    }

    void screensSpan()
    {
        JovImageProvider provider;
        const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::right() is left + width - 1, so a screen of 800 x 600 at the origin spans 799 x
        // 599. A negative left or top is subtracted, which widens the span to the part before the
        // origin.
        QCOMPARE(provider.screensSize(), QSize(r.right() - qMin(0, r.left()), r.bottom() - qMin(0, r.top())));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("itemId");
        QTest::newRow("missing file") << fileId("missing.jpg", "X1") << "X1";
        QTest::newRow("undecodable") << fileId("broken.png", "X2") << "X2";
        QTest::newRow("invalid svg") << fileId("broken.svg", "X3") << "X3";
        QTest::newRow("missing svg") << fileId("missing.svg", "X4") << "X4";
        // The file exists and decodes elsewhere in these tests; it is the missing scheme that
        // makes this request fail.
        QTest::newRow("bare path without scheme") << path("plain.jpg") + "?qmiid=X5" << "X5";
        // Cutting at '?' removes the qmiid parameter, so the failure has to be reported with an
        // empty item id.
        QTest::newRow("no item id") << fileId("missing.jpg").section('?', 0, 0) << "";
    }

    void failures()
    {
        QFETCH(QString, id);
        QFETCH(QString, itemId);
        JovImageProvider provider;
        QSignalSpy served(&provider, &JovImageProvider::imageRequested);
        QSignalSpy failed(&provider, &JovImageProvider::imageFailed);
        // A starting value no picture here has, so the check for (-1, -1) proves that a failed
        // request writes the size.
        QSize size(7, 7);
        QVERIFY(provider.requestImage(id, &size, QSize(-1, -1)).isNull());
        QCOMPARE(size, QSize(-1, -1));
        // imageRequested is sent for a failed request too; imageFailed comes in addition and
        // carries the reason.
        QCOMPARE(served.count(), 1);
        QCOMPARE(served.at(0).at(0).toString(), itemId);
        // why it failed, for the item
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), itemId);
        const QString reason = failed.at(0).at(1).toString();
        QVERIFY2(reason.startsWith(QLatin1String("The ")), qPrintable(reason));
    }

    void japaneseTexts()
    {
        QVERIFY(TestSupport::installTranslation("ja"));
        const QString text = JovImageProvider::tr("The image file cannot be opened: %1").arg("x.png");
        // The translation is taken out before the comparison, because QCOMPARE returns from the
        // function on a mismatch and later tests would otherwise run with Japanese texts.
        TestSupport::installTranslation(QString());
        QCOMPARE(text, QString::fromUtf8("画像ファイルを開けません: x.png"));
    }

    void emptyIdGivesATransparentSquare()
    {
        JovImageProvider provider;
        QSignalSpy served(&provider, &JovImageProvider::imageRequested);
        QSize size(7, 7);
        const QImage image = provider.requestImage(QString(), &size, QSize(-1, -1));
        QCOMPARE(image.size(), QSize(100, 100));
        QCOMPARE(qAlpha(image.pixel(50, 50)), 0);
        // Unlike a failure, an empty id leaves the caller's size as it was.
        QCOMPARE(size, QSize(7, 7));
        QCOMPARE(served.count(), 1);
        QVERIFY(served.at(0).at(0).toString().isEmpty());
        // A query with nothing in front of it counts as an empty id as well, yet its item id is
        // still reported.
        QCOMPARE(provider.requestImage("?qmiid=B", &size, QSize(-1, -1)).size(), QSize(100, 100));
        QCOMPARE(served.at(1).at(0).toString(), QString("B"));
    }

    void resourceSvg()
    {
        JovImageProvider provider;
        QSize size;
        // Both spellings, with one slash and with three, name the same resource and have to be
        // accepted.
        for (const QString &id : { QStringLiteral("qrc:///testimages/logo.svg?qmiid=R"),
                 QStringLiteral("qrc:/testimages/logo.svg?qmiid=R") })
            QCOMPARE(provider.requestImage(id, &size, QSize(-1, -1)).size(), provider.screensSize());
    }

    // A picture another program is writing in place when it is asked for, its second half coming
    // within the still time: the request reads it again once it has kept still, and gives the whole
    // picture. A try whose writer the machine held back too long is made again.
    void pictureBeingWrittenIsReadOnceWhole()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        JovImageProvider provider;
        // A try counts only if the second half was written in time, which depends on the machine's
        // load, so up to five are made.
        for (int attempt = 0; attempt < 5; ++attempt) {
            QFile file(path("feed.png"));
            // Truncating removes what an earlier try left, so the reader meets half a picture
            // again.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(bytes.left(bytes.size() / 2)) > 0);
            // Without the flush the half could stay in QFile's buffer, out of the reader's sight.
            QVERIFY(file.flush());
            QElapsedTimer gap;
            gap.start();
            // requestImage blocks while it waits for the file to keep still, so it runs on a pool
            // thread and leaves this one free to fire the timer that writes the rest.
            QFuture<QImage> request = QtConcurrent::run([&provider, id = fileId("feed.png")] {
                QSize size;
                return provider.requestImage(id, &size, QSize(-1, -1));
            });
            // -1 means that the second half is not out yet. The timer's function runs on this
            // thread, inside the event loop of the QTRY below, so the variable needs no lock.
            qint64 restAfter = -1;
            QTimer::singleShot(50, Qt::PreciseTimer, this, [&] {
                if (file.write(bytes.mid(bytes.size() / 2)) > 0 && file.flush())
                    restAfter = gap.elapsed();
            });
            QTRY_VERIFY_WITH_TIMEOUT(request.isFinished() && restAfter >= 0, 30000);
            // A second half that came later than three quarters of StillMs is too close to the
            // limit for the result to mean anything, so that try is dropped.
            if (restAfter >= Pyra::JovFailedFiles::StillMs * 3 / 4)
                continue;
            QCOMPARE(request.result().size(), picture.size());
            QCOMPARE(request.result().pixelColor(200, 150), QColor(Qt::green));
            return;
        }
        // Five late writes show nothing about the provider either way, so the test is skipped and
        // not failed.
        QSKIP("the machine held the writer back at every try");
    }

    void largePicturesAreDecodedAtScreenSize()
    {
        QImage big(9000, 5000, QImage::Format_Grayscale8);
        big.fill(128);
        QVERIFY(big.save(path("big.jpg"), "JPEG", 50));
        // Frees the 45 MB source picture before the provider decodes the file.
        big = QImage();
        JovImageProvider provider;
        QSize size;
        const QImage image = provider.requestImage(fileId("big.jpg"), &size, QSize(-1, -1));
        const QSize screens = provider.decodeBound();
        QVERIFY(!screens.isEmpty());
        // covers the screens (cropping fill) and no more
        QVERIFY(image.width() >= screens.width() - 1 && image.height() >= screens.height() - 1);
        // One side fits and the other may overshoot, hence the "or". With a bound of 1600 x 900
        // the larger scale, 900/5000 = 0.18, gives 1620 x 900: the height matches and the extra
        // width is cropped.
        QVERIFY(image.width() <= screens.width() + 2 || image.height() <= screens.height() + 2);
        QVERIFY2(image.sizeInBytes() < 50 * 1024 * 1024, qPrintable(QString::number(image.sizeInBytes())));
        qInfo("decoded 9000x5000 JPEG at %dx%d: %lld bytes", image.width(), image.height(),
            qlonglong(image.sizeInBytes()));
        // an asked size bounds the decode as well, never upscaling
        QCOMPARE(provider.requestImage(fileId("big.jpg"), &size, QSize(900, 0)).size(), QSize(900, 500));
        QCOMPARE(provider.requestImage(fileId("plain.jpg"), &size, QSize(400, 400)).size(), QSize(40, 20));
    }
};

// Supplies main() with the application object through which the screens are read; without it
// primaryScreen() would have nothing to return.
QTEST_MAIN(TestJovImageProvider)
#include "tst_jovimageprovider.moc"
