#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace Lumo {

// Image-provider URLs, written and read one way by every provider: the location is an encoded
// URL after "image://<provider>/", the parameters are its query.
class TeskProviderUrl
{
public:
    using QueryItems = QList<QPair<QString, QString>>;

    // A local path ("/..." or a drive letter) becomes a file URL; any other text is taken as a URL.
    [[nodiscard]] static QUrl locationUrl(const QString &location);
    // "image://<provider>/" followed by the encoded location URL with the items as its query.
    [[nodiscard]] static QString build(const QString &providerId, const QString &location, const QueryItems &items);
    // The part of the URL after "image://<provider>/", as QML hands it to a provider, split into
    // the location URL (without query) and the query.
    [[nodiscard]] static QUrl parse(const QString &requestId, QUrlQuery *query);
    // Decoded value of a key compared without regard to case; empty when absent.
    [[nodiscard]] static QString queryValue(const QUrlQuery &query, const QString &key, bool *found = nullptr);

private:
    TeskProviderUrl() = delete;
};

} // namespace Lumo
