// The PDF page count of Pyra::JovCommon lives with the PDF engine it needs.

#include "JovCommon.h"
#include "TeskPdfCache.h"

#include <QUrl>

namespace Pyra {

int JovCommon::getPdfPageCount(QString &path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    if (!url.isLocalFile())
        return 0;
    return Lumo::TeskPdfCache::pageCount(url.toLocalFile());
}

} // namespace Pyra
