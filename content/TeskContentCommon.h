#pragma once

#include <QCryptographicHash>
#include <QString>

namespace Lumo {

class TeskContentCommon
{
public:
    // Lower-case hexadecimal hash of the file's bytes, read in chunks; empty when the file is
    // missing or cannot be read. With processEvents the calling thread's events run between chunks.
    [[nodiscard]] static QString getHash(
        const QString &path, QCryptographicHash::Algorithm algorithm, bool processEvents);

    static constexpr qint64 ChunkSize = 0x80000;
};

} // namespace Lumo
