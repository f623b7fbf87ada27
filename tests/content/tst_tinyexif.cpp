/*
 * Checks which orientation the EXIF reader reports for images built in memory. Qt encodes a small
 * picture, and the helpers assemble a TIFF block byte by byte and insert it into the JPEG as a
 * segment of its own. The expected value is 0 whenever the main image has no valid orientation, be
 * the data damaged, empty or of another format.
 */
#include "TinyEXIF.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

namespace {

QByteArray encoded(const char *format)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes 0x0112 as 12 01 in little-endian order and as 01 12 otherwise.
void put16(QByteArray &out, quint16 value, bool littleEndian)
{
    const char low = char(value & 0xff);
    const char high = char(value >> 8);
    out.append(littleEndian ? low : high);
    out.append(littleEndian ? high : low);
}

// Orders the two halves here and leaves the bytes within each to put16, so 8 becomes 08 00 00 00
// or 00 00 00 08.
void put32(QByteArray &out, quint32 value, bool littleEndian)
{
    put16(out, quint16(littleEndian ? value & 0xffff : value >> 16), littleEndian);
    put16(out, quint16(littleEndian ? value >> 16 : value & 0xffff), littleEndian);
}

// A JPEG with an EXIF block whose first directory holds only the orientation tag.
QByteArray jpegWithOrientation(quint16 orientation, bool littleEndian)
{
    QByteArray tiff = littleEndian ? QByteArray("II") : QByteArray("MM");
    put16(tiff, 42, littleEndian);
    // Offsets count from the start of the TIFF header, which is 8 bytes long, so the directory
    // follows directly.
    put32(tiff, 8, littleEndian);
    put16(tiff, 1, littleEndian); // one entry
    put16(tiff, 0x0112, littleEndian); // orientation
    put16(tiff, 3, littleEndian); // SHORT
    put32(tiff, 1, littleEndian);
    put16(tiff, orientation, littleEndian);
    // The value field is 4 bytes wide and a SHORT fills the first two, so the rest is padded.
    put16(tiff, 0, littleEndian);
    put32(tiff, 0, littleEndian); // no further directory

    // The explicit length keeps the two zero bytes, at which a plain string would end.
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes but not the marker: 6 + 26 + 2 = 34. JPEG stores it high
    // byte first, whatever order the TIFF block uses.
    put16(segment, quint16(app1.size() + 2), false);
    segment += app1;

    const QByteArray jpeg = encoded("JPEG");
    // The first two bytes are the start-of-image marker, which must stay in front.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A JPEG whose EXIF block has a main-image directory (with the orientation, or 0 for none) and a
// thumbnail directory with an orientation of its own.
QByteArray jpegWithThumbnailOrientation(quint16 mainOrientation, quint16 thumbnailOrientation)
{
    const bool le = true;
    QByteArray tiff("II");
    put16(tiff, 42, le);
    put32(tiff, 8, le);
    put16(tiff, 1, le);
    put16(tiff, mainOrientation ? 0x0112 : 0x0100, le); // orientation, or the image width
    put16(tiff, 3, le);
    put32(tiff, 1, le);
    put16(tiff, mainOrientation ? mainOrientation : 16, le);
    put16(tiff, 0, le);
    // Header 8, entry count 2, one entry of 12 and this offset of 4 bytes add up to 26. Another
    // entry above would move the second directory by 12.
    put32(tiff, 26, le); // the thumbnail's directory follows
    put16(tiff, 1, le);
    put16(tiff, 0x0112, le);
    put16(tiff, 3, le);
    put32(tiff, 1, le);
    put16(tiff, thumbnailOrientation, le);
    put16(tiff, 0, le);
    put32(tiff, 0, le);

    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    put16(segment, quint16(app1.size() + 2), false);
    segment += app1;
    const QByteArray jpeg = encoded("JPEG");
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

class TestTinyExif : public QObject
{
    Q_OBJECT

private slots:
    void orientation_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("orientation");
        QTest::newRow("jpeg, 6, Intel order") << jpegWithOrientation(6, true) << 6;
        QTest::newRow("jpeg, 8, Motorola order") << jpegWithOrientation(8, false) << 8;
        QTest::newRow("jpeg, 1") << jpegWithOrientation(1, true) << 1;
        QTest::newRow("jpeg, out of range") << jpegWithOrientation(9, true) << 0;
        QTest::newRow("jpeg without exif") << encoded("JPEG") << 0;
        QTest::newRow("png") << encoded("PNG") << 0;
        // 30 bytes hold 12 before the TIFF block and 18 of it, which ends just before the
        // orientation's value.
        QTest::newRow("exif block cut short") << jpegWithOrientation(6, true).left(30) << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("only the thumbnail has one") << jpegWithThumbnailOrientation(0, 6) << 0;
        QTest::newRow("main image and thumbnail differ") << jpegWithThumbnailOrientation(3, 6) << 3;
    }

    void orientation()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, orientation);
        const TinyEXIF::EXIFInfo info(
            reinterpret_cast<const uint8_t *>(data.constData()), unsigned(data.size()));
        QCOMPARE(int(info.Orientation), orientation);
    }

    void nullData()
    {
        // An empty QByteArray still hands out a valid pointer, so the null pointer needs this
        // test; the length of 100 shows that the pointer itself is checked.
        const TinyEXIF::EXIFInfo info(nullptr, 100);
        QCOMPARE(int(info.Orientation), 0);
    }
};

QTEST_MAIN(TestTinyExif)
#include "tst_tinyexif.moc"
