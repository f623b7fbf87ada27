#pragma once

#include <QByteArray>

namespace Pyra {

// Reads the address of a property-list link file ("webloc", "fileloc"), binary or XML.
class JovWebLoc
{
public:
    // The address under the key "URL" as UTF-8, or an empty string when the file cannot be
    // read or holds none.
    [[nodiscard]] static QByteArray getUrlFromWebloc(const QByteArray &path);

    [[nodiscard]] static QByteArray urlFromBinaryPlist(const QByteArray &data);
    [[nodiscard]] static QByteArray urlFromXmlPlist(const QByteArray &data);

private:
    JovWebLoc() = delete;
};

} // namespace Pyra
