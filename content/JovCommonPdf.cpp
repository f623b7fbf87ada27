// The PDF page count of Pyra::JovCommon lives with the PDF engine it needs.

#include "JovCommon.h"
#include "TeskPdf.h"
#include "TeskPdfCache.h"

#include <QFile>
#include <QMutexLocker>
#include <QUrl>

#include <limits>

namespace Pyra {

int JovCommon::getPdfPageCount(QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (!url.isLocalFile())
        return 0;
    const QString key = url.toLocalFile();
    const QFileInfo file(key);
    if (!file.exists())
        return 0;
    const qint64 size = file.size();
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);

    // a count taken from this very file is trusted, 0 too: a damaged document is read once a change
    const Lumo::TeskPdfCache::Info cached = Lumo::TeskPdfCache::getInfo(key);
    if (cached.modified.isValid() && cached.isMatch(size, modified))
        return int(cached.count);

    QFile pdfFile(key);
    if (!pdfFile.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = pdfFile.read(5);
    if (header.size() != 5 || header.compare("%PDF-", Qt::CaseInsensitive) != 0)
        return 0;
    if (!pdfFile.seek(0))
        return 0;
    const QByteArray bytes = pdfFile.readAll();
    pdfFile.close();
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return 0;

    QMutexLocker pdfLock(Lumo::TeskPdf::globalLocker());
    Lumo::TeskPdf pdf;
    // bytes without a single object hold no page; the engine keeps a little memory for every
    // document it fails to open, so it is not asked
    const bool hasObjects = bytes.indexOf("obj", 5) >= 0;
    const int count = hasObjects && pdf.load(bytes.constData(), int(bytes.size()), QString()) ? pdf.pageCount() : 0;
    Lumo::TeskPdfCache::insertInfo(key, { unsigned(qMax(count, 0)), size, modified });
    return count;
}

} // namespace Pyra
