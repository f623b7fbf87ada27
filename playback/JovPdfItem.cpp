/*
 * Builds the provider address of one PDF page, adding the item's id to the query once it has both
 * media info and an id.
 */
#include "JovPdfItem.h"

#include "JovDefs.h"
#include "TeskProviderUrl.h"

namespace Pyra {

JovPdfItem::JovPdfItem(QObject *parent)
    : JovImageItem(parent)
{
}

QString JovPdfItem::getSourceUri(const QString &path, int page) const
{
    Lumo::TeskProviderUrl::QueryItems items { { QStringLiteral("p"), QString::number(page) } };
    if (mediaInfo() && !id().isEmpty())
        items.append({ JovDefs::MediaItemId, id() });
    return Lumo::TeskProviderUrl::build(ProviderId, path, items);
}

} // namespace Pyra
