#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

// PDF files made by the tests. Every page written by writePdf is blank but for a filled
// rectangle over its middle half, coloured by pageColor(page index).
namespace PdfFixtures {

[[nodiscard]] QColor pageColor(int pageIndex);

bool writePdf(const QString &path, int pageCount, const QPageSize &pageSize = QPageSize(QPageSize::Letter),
    QPageLayout::Orientation orientation = QPageLayout::Portrait);

// A document written by hand with one empty page per media box (sizes in points).
[[nodiscard]] QByteArray handMadePdf(const QList<QSizeF> &mediaBoxes);

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace PdfFixtures
