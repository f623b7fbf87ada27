/*
 * Produces PDF files for tests in two ways: painted through QPdfWriter, with a known colour per
 * page, or assembled byte by byte where exact page boxes matter. The latter returns bytes, which
 * writeFile() can put on disk.
 */
#include "PdfFixtures.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace PdfFixtures {

// Colours repeat after seven pages, so index 7 is red again. The index must not be negative, as
// the remainder would be negative too.
QColor pageColor(int pageIndex)
{
    static const QColor colors[]
        = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::black };
    return colors[pageIndex % 7];
}

bool writePdf(
    const QString &path, int pageCount, const QPageSize &pageSize, QPageLayout::Orientation orientation)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF()));
    // At 72 dpi one unit is one point: a portrait Letter page is 612 x 792, and its rectangle
    // starts at (153, 198) and measures 306 x 396.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 0; page < pageCount; ++page) {
        // begin() has already opened the first page.
        if (page > 0)
            writer.newPage();
        const QRect full = painter.viewport();
        const QRect middle(full.width() / 4, full.height() / 4, full.width() / 2, full.height() / 2);
        painter.fillRect(middle, pageColor(page));
    }
    return painter.end();
}

QByteArray handMadePdf(const QList<QSizeF> &mediaBoxes)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // Notes where the object starts, then numbers it by the length of the list. Numbers therefore
    // follow call order: catalog 1, page tree 2, pages from 3, which the references rely on.
    auto addObject = [&](const QByteArray &body) {
        offsets << pdf.size();
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray kids;
    for (int i = 0; i < mediaBoxes.size(); ++i)
        kids += QByteArray::number(3 + i) + " 0 R ";
    addObject("<< /Type /Catalog /Pages 2 0 R >>");
    addObject("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(mediaBoxes.size()) + " >>");
    for (const QSizeF &box : mediaBoxes) {
        addObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(box.width()) + ' '
            + QByteArray::number(box.height()) + "] >>");
    }
    const qsizetype xref = pdf.size();
    // The extra entry is the free object 0. Each entry must be exactly 20 bytes, hence the space
    // before the line feed.
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace PdfFixtures
