#include "TeskProviderUrl.h"

#include <QRegularExpression>

namespace Lumo {

QUrl TeskProviderUrl::locationUrl(const QString &location)
{
    static const QRegularExpression drive(QStringLiteral("^([a-z]:)"), QRegularExpression::CaseInsensitiveOption);
    if (location.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(location);
    // Checked before parsing as a URL, which would take the drive letter for a scheme: "C:/a.pdf"
    // becomes "/C:/a.pdf" and then a file URL.
    if (drive.match(location).hasMatch())
        return QUrl::fromLocalFile(QLatin1Char('/') + location);
    return QUrl(location, QUrl::TolerantMode);
}

QString TeskProviderUrl::build(const QString &providerId, const QString &location, const QueryItems &items)
{
    QUrl url = locationUrl(location);
    if (!items.isEmpty()) {
        QUrlQuery query(url);
        // Encoding first keeps separators inside a value: "a&b" is stored as "a%26b" and does not
        // split into two parameters.
        for (const auto &item : items)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(item.first)),
                QString::fromUtf8(QUrl::toPercentEncoding(item.second)));
        url.setQuery(query);
    }
    return QStringLiteral("image://%1/%2").arg(providerId, url.toString(QUrl::FullyEncoded));
}

QUrl TeskProviderUrl::parse(const QString &requestId, QUrlQuery *query)
{
    QUrl url(requestId, QUrl::TolerantMode);
    if (query)
        *query = QUrlQuery(url);
    return url.adjusted(QUrl::RemoveQuery);
}

QString TeskProviderUrl::queryValue(const QUrlQuery &query, const QString &key, bool *found)
{
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &item : items) {
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return item.second;
        }
    }
    if (found)
        *found = false;
    return {};
}

} // namespace Lumo
